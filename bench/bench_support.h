// Budgets for benchmarks. A benchmark states its budget in its own body; the
// shared main prints every result beside its budget as met or missed. Budgets
// are information for the issue notes, never a CI gate.
//
// Two ways to state one:
//  - SetBudgetMicroseconds(state, 2000): the mean CPU time of one iteration
//    in the thread that runs it (a loaded machine stretches wall time, not
//    this), or the figure given by SetMeasuredMicroseconds; a wall-time
//    figure and its budget may be judged beside it
//    (SetMeasuredWallMicroseconds, SetWallBudgetMicroseconds).
//  - a pair of benchmarks named "<Name>_Ours" and "<Name>_Peer" measuring the
//    same work, with SetMaxRatio(state, 1.5) on the "_Ours" one: absolute times
//    drift on a shared machine, ratios hold.
//
// A figure taken over fresh processes (a screen change, a windowed start) is
// judged on the tail, not the middle: its 90th percentile over at least
// kFreshProcessRuns runs (Percentile, JudgedFigure).
#pragma once

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <vector>

namespace tovali::bench {

constexpr int kFreshProcessRuns = 15;
constexpr double kJudgedShare = 0.9;

// Nearest rank: the smallest of the values that at least `share` of them do
// not exceed (of 15 values, the 90th percentile is the second largest); 0
// for no values.
inline double Percentile(std::vector<double> values, double share) {
  if (values.empty()) return 0;
  std::sort(values.begin(), values.end());
  const double rank = std::ceil(share * static_cast<double>(values.size()));
  const size_t index = rank < 1 ? 0 : static_cast<size_t>(rank) - 1;
  return values[std::min(index, values.size() - 1)];
}

inline double JudgedFigure(const std::vector<double>& runs) { return Percentile(runs, kJudgedShare); }

inline void SetBudgetMicroseconds(benchmark::State& state, double microseconds) {
  state.counters["budget_us"] = benchmark::Counter(microseconds);
}

// A figure the benchmark works out itself (the worst of many frames, a share
// of a core) judged against the budget instead of the iteration's time.
inline void SetMeasuredMicroseconds(benchmark::State& state, double microseconds) {
  state.counters["measured_us"] = benchmark::Counter(microseconds);
}

// A second figure judged beside the first: the wall time of the same work,
// where a frame may wait on something that costs its thread no CPU.
inline void SetWallBudgetMicroseconds(benchmark::State& state, double microseconds) {
  state.counters["wall_budget_us"] = benchmark::Counter(microseconds);
}
inline void SetMeasuredWallMicroseconds(benchmark::State& state, double microseconds) {
  state.counters["wall_measured_us"] = benchmark::Counter(microseconds);
}

inline void SetMaxRatio(benchmark::State& state, double ratio) {
  state.counters["max_ratio"] = benchmark::Counter(ratio);
}

}  // namespace tovali::bench
