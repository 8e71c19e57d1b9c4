// The Sudoku score as a pure function of the run's counts and the tuning:
// the worked examples of the default coefficients, the coefficient
// set of each kind, and the 64-bit sum held to the 32-bit range.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>

#include "games/sudoku/sudoku_score.h"

namespace {

TEST(SudokuScore, DefaultCoefficientsScoreTheWorkedExamples) {
  const SSudokuTuning tuning;
  struct Case {
    const char* what;
    int32_t kind, seconds, mistakes, fills;
    int32_t score, distance, param1;
  };
  const Case cases[] = {
      {"medium, 300 s, 2 mistakes", 1, 300, 2, 0, 30000 - 3000 - 1600, 30000, 100000},
      {"hard, 600 s, 5 mistakes, one fill", 2, 600, 5, 1, 40000 - 6000 - 4000 - 2400, 40000, 1},
      {"easy, 2000 s: nothing left", 0, 2000, 0, 0, 0, 20000, 100000},
      {"kind 3 is scored hard and counts its fills", 3, 100, 0, 0, 40000 - 1000, 40000, 0},
      // No run takes less than the second its results panel prices.
      {"a kind out of range is scored hard too", 7, 0, 0, 2, 40000 - 10 - 4800, 40000, 2},
      {"a slow game goes below zero", 0, 3000, 0, 0, -10000, 20000, 100000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const SRunResult result = SudokuScore(tuning, c.kind, c.seconds, c.mistakes, c.fills);
    EXPECT_EQ(result.PlayerScore, c.score);
    EXPECT_EQ(result.PlayerDistance, c.distance);
    EXPECT_EQ(result.param[kSudokuMistakes], c.mistakes);
    EXPECT_EQ(result.param[kSudokuFillsBought], c.param1);
    // The results panel's solved line: one puzzle at the distance's worth.
    EXPECT_EQ(result.param[kSudokuPuzzlesSolved], 1);
    EXPECT_EQ(result.param[kSudokuPuzzleWorth], c.distance);
    EXPECT_EQ(result.PlayerTime, c.seconds > 0 ? c.seconds : 1);
  }
}

TEST(SudokuScore, EachKindReadsItsOwnCoefficients) {
  SSudokuTuning tuning;
  for (int32_t d = 0; d < 3; ++d) {
    tuning.levelCost[d] = 0;
    tuning.wrongCfx[d] = 0;
    tuning.timeCfx[d] = 0;
    tuning.pmCheatCost[d] = 0;
  }
  tuning.levelCost[0] = 1;  // easy cost
  tuning.wrongCfx[1] = 10;  // medium per mistake
  tuning.timeCfx[2] = 100;  // hard per second
  tuning.pmCheatCost[2] = 1000;  // hard per fill
  EXPECT_EQ(SudokuScore(tuning, 0, 5, 5, 5).PlayerScore, 1);
  EXPECT_EQ(SudokuScore(tuning, 1, 5, 5, 5).PlayerScore, 50);
  EXPECT_EQ(SudokuScore(tuning, 2, 5, 5, 5).PlayerScore, 500 + 5000);
}

TEST(SudokuScore, AHugeSumIsHeldToTheIntegerRangeInsteadOfWrapping) {
  SSudokuTuning tuning;
  constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
  EXPECT_EQ(SudokuScore(tuning, 0, kMax, kMax, kMax).PlayerScore, std::numeric_limits<int32_t>::min());
  tuning.levelCost[0] = kMax;
  tuning.timeCfx[0] = 10;
  EXPECT_EQ(SudokuScore(tuning, 0, 1000, 0, 0).PlayerScore, kMax);
}

}  // namespace
