// MS: what a player pays for at the first tap and while the board is
// zoomed. Placing the bombs of a hard board (15 x 15, 26 bombs) and opening
// the first cell with its flood should take well under a frame: budget
// 100 microseconds. A full repaint of the zoomed view of a hard board, with
// the shipped cell pictures, at most 1 millisecond.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/application.h"
#include "bench/bench_support.h"
#include "games/ms/ms_field.h"
#include "games/ms/ms_theme.h"
#include "gui/display.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/res_file.h"

namespace {

void BM_MSPlaceAndFloodHardBoard(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 100);
  uint32_t seed = 7;
  CMSField field([&seed] {
    return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 17) & 0x7FFF;
  });
  int64_t opened = 0;
  for (auto _ : state) {
    field.SetSize(15, 15);
    field.SetBombsCount(26);
    field.PlaceBombs(7, 7);
    field.ComputeCounts();
    field.OpenCell(7, 7);
    for (int32_t row = 0; row < 15; ++row)
      for (int32_t column = 0; column < 15; ++column) opened += field.IsOpened(row, column) ? 1 : 0;
  }
  state.counters["opened_per_tap"] =
      benchmark::Counter(static_cast<double>(opened) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_MSPlaceAndFloodHardBoard);

// The games layout set and the games archive as the start-up opens them.
bool OpenShippedGames() {
  const std::string path = std::string(TOVALI_MS_BENCH_RES_DIR) + "Games_R_480x800.erc";
  const std::wstring wide(path.begin(), path.end());
  if (GetAppContext().m_Resource.AddArchive(wide.c_str(), 0) < 0) return false;
  CeResFile archive;
  if (archive.Open(wide.c_str(), 0) != 1) return false;
  uint32_t first = 0, last = 0;
  void* buffer = nullptr;
  uint32_t size = 0;
  if (archive.GetIdRange(&first, &last) != 1 || !archive.LoadById(first, &buffer, &size))
    return false;
  CeIniParser manifest;
  if (manifest.AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size),
                                 L"manifest", 3) < 0) {
    EMemFree(buffer);
    return false;
  }
  const SIniSectionInfo* main = manifest.FindSection("main");
  if (main == nullptr) return false;
  // The ids first: the enumeration's texts do not outlive the next parse.
  std::vector<uint32_t> layouts;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = 0; (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
    if (std::string(key) == "ino")
      layouts.push_back(static_cast<uint32_t>(std::strtoul(value, nullptr, 10)));
  }
  for (uint32_t id : layouts) {
    // A buffer handed in is filled, not replaced: each entry gets its own.
    buffer = nullptr;
    size = 0;
    if (!archive.LoadById(id, &buffer, &size)) return false;
    if (GetGamesIni().AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size),
                                        L"games", 3) < 0) {
      EMemFree(buffer);
      return false;
    }
  }
  return true;
}

void BM_MSRepaintZoomedHardBoard(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1000);
  EScreenDevice display;
  display.Open(EScreenConfig{}, nullptr);
  SetDisplay(&display);
  CMSTheme theme;
  if (!OpenShippedGames() || theme.Load(1) != 0) {
    state.SkipWithError(
        "the shipped games archive or MS's theme cannot be loaded (build the archives first)");
    ClearDisplay();
    return;
  }
  uint32_t seed = 11;
  CMSField field([&seed] {
    return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 17) & 0x7FFF;
  });
  field.SetSize(15, 15);
  field.SetBombsCount(26);
  field.PlaceBombs(7, 7);
  field.ComputeCounts();
  field.OpenCell(7, 7);
  theme.ZoomOn();
  E2DSurface* screen = display.GetBackSurface();
  const efcRect fieldRect{0, 96, 480, 712};
  for (auto _ : state) {
    theme.Paint(screen, 0, 96, fieldRect, &field);
    benchmark::ClobberMemory();
  }
  theme.ReleaseSprites();
  CeGLSprite::ClearCache();
  GetGamesIni().FreeAll();
  ClearDisplay();
}
BENCHMARK(BM_MSRepaintZoomedHardBoard);

}  // namespace
