// What a Matches player pays for on each accept: the check of the board
// against every solution, its mirrors and quarter turns, on the shipped
// level with the most solutions and a board that matches none of them (the
// whole list is compared).
#include <benchmark/benchmark.h>

#include <string>

#include "bench/bench_support.h"
#include "games/matches/matches_board.h"
#include "tests/games/game_fixtures.h"

namespace {

void BM_MatchesCheckSolutionOfTheBusiestLevel(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 50);
  std::string error;
  std::unique_ptr<CeIniParser> games = tovali::test::BuiltGamesLayout(&error);
  if (!games) {
    state.SkipWithError(error.c_str());
    return;
  }
  int32_t bestDifficulty = 0;
  int32_t bestLevel = 1;
  size_t most = 0;
  for (int32_t d = 0; d < 3; ++d) {
    for (int32_t n = 1;; ++n) {
      const SIniSectionInfo* section = games->FindSection(("matches_d" + std::to_string(d) + "_lev_" + std::to_string(n)).c_str());
      SMatchesLevel level;
      if (!section || !DecodeMatchesLevel(*section, &level, nullptr)) break;
      if (level.solutions.size() > most) {
        most = level.solutions.size();
        bestDifficulty = d;
        bestLevel = n;
      }
    }
  }
  SMatchesBoardOptions options;
  options.maxMoves = {1 << 30, 1 << 30, 1 << 30};
  MatchesBoard board(games.get(), options, [] { return 0; });
  if (board.InitLevel(bestDifficulty, bestLevel) != 0) {
    state.SkipWithError("level does not load");
    return;
  }
  for (auto _ : state) benchmark::DoNotOptimize(board.CheckSolution());
  state.counters["solutions"] = benchmark::Counter(static_cast<double>(most));
}
BENCHMARK(BM_MatchesCheckSolutionOfTheBusiestLevel);

}  // namespace
