// CC's generator on its hardest level (values 10 to 199, every operation,
// operands of 16 and more, no multiples of ten): the steps must come far
// faster than a player can answer, so a whole chain costs nothing.
#include <benchmark/benchmark.h>

#include <cstdint>

#include "bench/bench_support.h"
#include "foundation/date_time.h"
#include "games/cc/step_generator.h"

namespace {

void BM_CCHundredThousandHardSteps(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 50000);
  CCC_StepGenerator generator([] { return Random(); });
  SCCLevelParams hard;
  hard.m_nMinLevValue = 10;
  hard.m_nMaxLevValue = 199;
  hard.m_Ops = {0, 1, 2, 3};
  hard.m_nChainCount = 15;
  hard.m_nMinOperand = 3;
  generator.SetLevel(hard, 2);
  for (auto _ : state) {
    for (int step = 0; step < 100000; ++step) generator.GenerateStep();
    benchmark::DoNotOptimize(generator.m_nNextValue);
  }
}
BENCHMARK(BM_CCHundredThousandHardSteps)->Unit(benchmark::kMillisecond);

}  // namespace
