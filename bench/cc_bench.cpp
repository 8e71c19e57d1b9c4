// CC's generator on the hardest shipped level (the widest range with every
// operation, operands of 16 and more, no multiples of ten), read from the
// archives the build made: the steps must come far faster than a player can
// answer, so a whole chain costs nothing.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <memory>
#include <string>

#include "bench/bench_support.h"
#include "foundation/date_time.h"
#include "games/cc/cc_game_model.h"
#include "tests/games/game_fixtures.h"

namespace {

void BM_CCHundredThousandHardSteps(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 50000);
  std::string error;
  std::unique_ptr<CeIniParser> games = tovali::test::BuiltGamesLayout(&error);
  if (!games) {
    state.SkipWithError(error.c_str());
    return;
  }
  // The hardest level: hard rules (level 2 or 5) over the widest range.
  CCC_GameModel model(games.get(), SCCTuning{}, [] { return Random(); });
  SCCLevelParams hardest;
  int32_t hardestLevel = -1;
  for (int32_t level : {2, 5}) {
    SCCLevelParams params;
    if (model.LoadLevelParams(level, &params) != 0 || CheckCCLevelParams(params) != nullptr) continue;
    if (hardestLevel < 0 || params.m_nMaxLevValue - params.m_nMinLevValue >
                                hardest.m_nMaxLevValue - hardest.m_nMinLevValue) {
      hardest = params;
      hardestLevel = level;
    }
  }
  if (hardestLevel < 0) {
    state.SkipWithError("no hard CC level in the archives");
    return;
  }
  CCC_StepGenerator generator([] { return Random(); });
  generator.SetLevel(hardest, hardestLevel);
  for (auto _ : state) {
    for (int step = 0; step < 100000; ++step) generator.GenerateStep();
    benchmark::DoNotOptimize(generator.m_nNextValue);
  }
}
BENCHMARK(BM_CCHundredThousandHardSteps)->Unit(benchmark::kMillisecond);

}  // namespace
