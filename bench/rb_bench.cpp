// RB's ball on every tick: one push and the roll, step by step, across the
// widest field (18 cells at 12 pixels a tick, 35 steps) to the block at its
// far end. The model allocates nothing per step, so a whole roll should
// cost well under a microsecond a step: budget 5 microseconds.
#include <benchmark/benchmark.h>

#include "bench/bench_support.h"
#include "games/rb/rb_field.h"
#include "tests/games/game_fixtures.h"

namespace {

void BM_RBMoveBallAcrossTheWidestField(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 5);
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

}  // namespace
