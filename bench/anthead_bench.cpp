// What a player waits for between two AntHead boards: generating a board to
// its quotas and placing it, for the most demanding level record (16
// creatures, every feature shown, three distractors sharing each) on the
// game's field. The repaint of the busiest board joins when the field window
// draws creatures.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_support.h"
#include "foundation/date_time.h"
#include "games/anthead/field_model.h"

namespace {

void BM_AntHeadBoardHardestRecord(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 5000);
  CAntHead_FieldModel board([] { return Random(); });
  board.SetCounts({6, 6, 6, 5});
  board.SetGeometry(440, 560, 36, 2);
  const int32_t gen[4] = {1234, 4, 16, 8};
  for (int i = 0; i < 4; ++i) {
    board.m_GenVar[i] = gen[i];
    board.m_QaGenVar[i] = 3;
  }
  for (auto _ : state) {
    board.GenerateField();
    benchmark::DoNotOptimize(board.ItemCount());
  }
}
BENCHMARK(BM_AntHeadBoardHardestRecord);

}  // namespace
