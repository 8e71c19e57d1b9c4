// RB's ball on every tick: one push and the roll, step by step, across the
// widest field (18 cells at 12 pixels a tick, 35 steps) to the block at its
// far end. The model allocates nothing per step, so a whole roll should
// cost well under a microsecond a step: budget 1 microsecond.
// And what a player pays when the whole board is repainted (a level's
// start, a restored run): the 18 x 22 cells of a shipped hard level with
// its one-way cells, the ball and the direction arrows beside it, drawn with
// the shipped pictures, within 0.3 milliseconds.
#include <benchmark/benchmark.h>

#include "app/application.h"
#include "bench/bench_support.h"
#include "bench/shipped_games.h"
#include "games/rb/rb_field.h"
#include "games/rb/rb_game.h"
#include "games/rb/rb_theme.h"
#include "resources/ini_parser.h"
#include "tests/games/game_fixtures.h"

namespace {

void BM_RBMoveBallAcrossTheWidestField(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1);
  auto layout = tovali::test::LayoutFromText("[lev]\nrbrow_1 = *................+\nrbrow_2 = ..>..<..v..^..+...\n");
  SRBRunState run;
  run.g_RBCellSize = efcPoint{24, 24};
  CRBField field(&run, 18, 22, 10);
  field.LoadLevelRows(layout->FindSection("lev"), false);
  int64_t steps = 0;
  for (auto _ : state) {
    field.m_Ball = SRBBall{0, 0, 0, 0};
    field.Push(ERBDirection::kRight, 12, 12);
    while (field.MoveBall() == RB_BALL_ROLLING) ++steps;
  }
  state.counters["steps_per_roll"] = benchmark::Counter(static_cast<double>(steps) / static_cast<double>(state.iterations()));
}
BENCHMARK(BM_RBMoveBallAcrossTheWidestField);

void BM_RBRepaintHardBoard(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 300);
  tovali::bench::ShippedGamesScreen shipped(TOVALI_RB_BENCH_RES_DIR);
  CeIniParser profile;
  SRBGameOptions options;
  options.arrowDelay = 1;
  options.arrowOpacityStep = 255;
  CRBGame game(options, &GetGamesIni(), &profile, [] { return 0; });
  CRBTheme theme;
  if (!shipped.Opened() || theme.LoadFromLayout(GetGamesIni(), &game.Run()) != 0 || game.StartRun(2, true) != 0) {
    state.SkipWithError("the shipped games archive, RB's pictures or its hard levels cannot be loaded (build the archives first)");
    return;
  }
  // At rest long enough for the direction arrows to show in full.
  for (int32_t i = 0; i < 4; ++i) game.StepBall();
  state.counters["arrows_shown"] = game.ArrowsShown() ? 1 : 0;
  E2DSurface* screen = shipped.Screen();
  for (auto _ : state) {
    theme.PaintBoard(screen, 24, 136, *game.Field());
    theme.PaintPieces(screen, 24, 136, game, true);
    benchmark::ClobberMemory();
  }
  theme.ReleaseSprites();
}
BENCHMARK(BM_RBRepaintHardBoard);

}  // namespace
