// MS: what a player pays for at the first tap and while the board is
// zoomed. Placing the bombs of a hard board (15 x 15, 26 bombs) and opening
// the first cell with its flood should take well under a frame: budget
// 25 microseconds. A full repaint of the zoomed view of a hard board, with
// the shipped cell pictures, at most 0.25 milliseconds.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "app/application.h"
#include "bench/bench_support.h"
#include "bench/shipped_games.h"
#include "games/ms/ms_field.h"
#include "games/ms/ms_theme.h"
#include "resources/ini_parser.h"

namespace {

void BM_MSPlaceAndFloodHardBoard(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 25);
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

void BM_MSRepaintZoomedHardBoard(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 250);
  tovali::bench::ShippedGamesScreen shipped(TOVALI_MS_BENCH_RES_DIR);
  CMSTheme theme;
  if (!shipped.Opened() || theme.Load(1) != 0) {
    state.SkipWithError(
        "the shipped games archive or MS's theme cannot be loaded (build the archives first)");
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
  E2DSurface* screen = shipped.Screen();
  const efcRect fieldRect{0, 96, 480, 712};
  for (auto _ : state) {
    theme.Paint(screen, 0, 96, fieldRect, &field);
    benchmark::ClobberMemory();
  }
  theme.ReleaseSprites();
}
BENCHMARK(BM_MSRepaintZoomedHardBoard);

}  // namespace
