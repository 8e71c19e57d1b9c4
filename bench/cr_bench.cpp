// What a player's eyes cost while CR shows its objects: one frame of the demo
// field built from the shipped archives (background, tiles and borders
// blitted, then the objects), with the most objects a shipped level places
// (8), every one of them spinning or pulsing so each frame moves.
#include <benchmark/benchmark.h>

#include <cstring>
#include <string>

#include "app/application.h"
#include "bench/bench_support.h"
#include "games/cr/cr_windows.h"
#include "gui/display.h"
#include "gui/screens/background_painter.h"
#include "platform/memory.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/res_file.h"

namespace {

// Returns the parser's file index, or -1 when the archive is null or the id cannot be loaded; the
// loaded buffer is freed here only when the parser rejects it.
int AddLayout(CeResFile* archive, uint32_t id, CeIniParser* parser) {
  void* buffer = nullptr;
  uint32_t size = 0;
  if (archive == nullptr || !archive->LoadById(id, &buffer, &size)) return -1;
  int file = parser->AddFileFromMemory(static_cast<uint8_t*>(buffer), static_cast<int32_t>(size), L"mem", 3);
  if (file < 0) EMemFree(buffer);
  return file;
}

// Stops at the first failure: each of the three archives must register, then resource 20000 is
// read as a manifest whose "main" keys named "ino" give further layout ids, each added to the
// games ini; success also needs the "cr_game_wnd" section to exist.
bool OpenShippedGames() {
  for (const char* name : {"Games_R_480x800.erc", "Shell_R_480x800.erc", "Sound.erc"}) {
    const std::string path = std::string(TOVALI_BENCH_RES_DIR) + name;
    if (GetAppContext().m_Resource.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0) < 0) return false;
  }
  CeResFile* archive = GetAppContext().m_Resource.FindArchive(20000);
  CeIniParser manifest;
  if (AddLayout(archive, 20000, &manifest) < 0) return false;
  const SIniSectionInfo* main = manifest.FindSection("main");
  const char* key = nullptr;
  const char* value = nullptr;
  // EnumKeys hands back the next offset, or -1 when the keys run out; a missing "main" section
  // skips the loop.
  for (int offset = 0; main != nullptr && (offset = main->EnumKeys(&key, &value, offset)) != -1;) {
    // The value is parsed as base 10, so a non-numeric value asks for id 0.
    if (std::string(key) == "ino" && AddLayout(archive, static_cast<uint32_t>(std::strtoul(value, nullptr, 10)),
                                               &GetGamesIni()) < 0) {
      return false;
    }
  }
  return GetGamesIni().FindSection("cr_game_wnd") != nullptr;
}

void BM_CRDemoFieldFrame(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 250);
  EScreenDevice display;
  display.Open(EScreenConfig{}, nullptr);
  SetDisplay(&display);
  // The display is cleared before the skip so no state outlives the failed run.
  if (!OpenShippedGames()) {
    state.SkipWithError("the shipped archives cannot be read (are they built?)");
    ClearDisplay();
    return;
  }
  CeIniParser& games = GetGamesIni();
  CCR_FigureLibrary figures;
  figures.Load(games);
  // Eight objects over the grid, all four forms and colours, states 2 and 3.
  CCR_Round round(nullptr, nullptr);
  for (int32_t i = 0; i < 8; ++i) {
    // Cells step by four, wrapping by kCRCells; for example i = 5 gives cell 20 (when kCRCells
    // exceeds 20), form 2, colour 3, state 3 and start frame 5.
    CCR_FieldObject* object = round.PutBlank(i * 4 % kCRCells);
    object->m_bWrong = 0;
    object->m_nForm = 1 + i % 4;
    object->m_nColor = 1 + (i / 2) % 4;
    object->m_nState = 2 + i % 2;
    object->m_nStartFrame = i;
  }
  CCR_GridPictures pictures;
  CeWnd root;
  root.Create(0, efcRect{0, 0, 480, 800}, nullptr, 0);
  auto* field = new CCR_DemoField;
  CeGLSurface background;
  const SIniSectionInfo* window = games.FindSection("cr_game_wnd");
  // Short-circuit order: the pictures are built first, then the layout, and the background is
  // loaded last.
  if (pictures.Build(round, figures) != 0 || field->CreateFromLayout(IDW_CR_DEMO, nullptr, &root, 0) != 0 ||
      window == nullptr || !window->LoadSurface(&background, "back_img")) {
    state.SkipWithError("CR's demo field cannot be made from the shipped layout");
  } else {
    field->SetRound(&round, &pictures);
    if (const SIniSectionInfo* border = games.FindSection("cr_demo_field_border")) {
      PaintBackground(&background, border);
    }
    // The grid is laid out after the border is painted into the background it is measured against.
    field->LayoutGrid(&background);
    E2DSurface* screen = display.GetBackSurface();
    for (auto _ : state) {
      // Advancing the timer before each paint keeps every measured frame different.
      field->OnTimer(33);
      screen->Blit(0, 96, &background);
      field->Paint(screen, 0, 96, 0);
      benchmark::ClobberMemory();
    }
  }
  // Teardown runs on both paths, including the skip.
  field->DeleteWnd();
  pictures.Clear();
  root.Destroy(0);
  CeGLSprite::ClearCache();
  games.FreeAll();
  // Removing the archives lets a later run start from a fresh resource set.
  GetAppContext().m_Resource.RemoveAll();
  ClearDisplay();
}
BENCHMARK(BM_CRDemoFieldFrame);

}  // namespace
