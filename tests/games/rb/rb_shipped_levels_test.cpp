// RB's shipped levels, read from the built games archive: the counts and run
// lengths are there, every level has exactly one start, uses only the level
// characters, scores, and is re-solved with the game's own model within its
// difficulty's band of pushes; no resting cell the ball can reach traps it,
// and easy levels need a lost try from fewer of their cells than hard ones.
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "games/rb/rb_levels.h"
#include "games/rb/rb_solver.h"
#include "tests/games/game_fixtures.h"

TEST(RBShippedLevels, EveryLevelLoadsHasOneStartAndIsSolvableInItsBand) {
  std::string error;
  std::unique_ptr<CeIniParser> games = tovali::test::BuiltGamesLayout(&error);
  ASSERT_NE(games, nullptr) << error;
  SRBRunState run;
  run.g_RBCellSize = efcPoint{24, 24};
  CRBLevelChoice choice(games.get(), nullptr, &run, [] { return 0; });
  SRBTuning tuning;
  for (int32_t d = 0; d < 3; ++d) {
    SCOPED_TRACE("difficulty " + std::to_string(d));
    const int32_t count = choice.LevelCount(d);
    const SIniSectionInfo* runSection = games->FindSection(("rb_lev_" + std::to_string(d)).c_str());
    ASSERT_NE(runSection, nullptr);
    const int32_t runLength = runSection->GetInt("m_nFieldsCount", 0);
    EXPECT_GE(runLength, 1);
    EXPECT_GE(count, 3 * runLength) << "enough levels that runs vary";
    for (int32_t n = 0; n < count; ++n) {
      const std::string name = "rb_lev_l" + std::to_string(d) + "_" + std::to_string(n);
      SCOPED_TRACE(name);
      const SIniSectionInfo* level = games->FindSection(name.c_str());
      ASSERT_NE(level, nullptr);
      for (int k = 1; k <= tuning.fieldHeight; ++k) {
        const char* row = level->GetValue(("rbrow_" + std::to_string(k)).c_str());
        ASSERT_NE(row, nullptr) << k;
        EXPECT_EQ(std::strlen(row), static_cast<size_t>(tuning.fieldWidth)) << k;
        EXPECT_EQ(std::strspn(row, ".+<>^v*"), std::strlen(row)) << k;
      }
      CRBField field(&run, tuning.fieldWidth, tuning.fieldHeight, tuning.tries);
      ASSERT_EQ(field.LoadLevelRows(level, false), 1);
      EXPECT_EQ(field.StartCount(), 1);
      EXPECT_GT(level->GetInt("max_score", 0), 0);
      const SRBSolution solution = SolveRBLevel(*level, tuning, false);
      ASSERT_TRUE(solution.solvable);
      EXPECT_GE(static_cast<int32_t>(solution.pushes.size()), kRBPushBands[d].least);
      EXPECT_LE(static_cast<int32_t>(solution.pushes.size()), kRBPushBands[d].most);
      std::string toTrap;
      for (ERBDirection push : solution.toTrap) toTrap += RBPushLetter(push);
      EXPECT_EQ(solution.trappingCells, 0) << "the ball is trapped after the pushes " << toTrap;
      EXPECT_LE(solution.lostTryCells * 100, kRBLostTryPercent[d] * solution.restingCells)
          << solution.lostTryCells << " of " << solution.restingCells << " resting cells need a lost try";
      EXPECT_TRUE(RBSolutionFitsDifficulty(solution, d));
    }
  }
}
