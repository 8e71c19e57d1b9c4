// The RB solver finds the fewest pushes, or that there is no way out.
#include "games/rb/rb_solver.h"

#include <gtest/gtest.h>

#include "tests/games/game_fixtures.h"

// Each case is one level written as "rbrow_N" keys under the section [lev]. The pushes are
// compared as letters from RBPushLetter. An unsolvable level must come back with no pushes at all.
TEST(RBSolver, FewestPushesOrNone) {
  struct Case {
    const char* what;
    const char* rows;
    bool solvable;
    const char* pushes;
  };
  const Case cases[] = {
      {"straight out", "rbrow_1 = *..>\n", true, "R"},
      {"down to a block, then along the row", "rbrow_1 = *\nrbrow_2 = ....>\nrbrow_3 = +\n", true, "DR"},
      {"the exit only from its side: a wall", "rbrow_1 = *..v\n", false, ""},
      {"a rotated level's arrows turn", "rbrow_18 = *\nrbrow_15 = ...\nrbrow_17 = .\nrbrow_16 = ^\n", true, "R"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto layout = tovali::test::LayoutFromText(std::string("[lev]\n") + c.rows);
    // Only the case whose description contains "rotated" is solved with rotation on. The others
    // use the rows as written, with default tuning.
    const bool rotate = std::string(c.what).find("rotated") != std::string::npos;
    const SRBSolution solution = SolveRBLevel(*layout->FindSection("lev"), SRBTuning{}, rotate);
    EXPECT_EQ(solution.solvable, c.solvable);
    std::string letters;
    for (ERBDirection push : solution.pushes) letters += RBPushLetter(push);
    EXPECT_EQ(letters, c.pushes);
  }
}

// Checks the solver's cell tallies: resting cells the ball can reach, cells that need a lost try,
// and cells that trap it. toTrap spells out the pushes that lead to a trap, and stays empty when
// nothing traps the ball.
TEST(RBSolver, CountsTrappingCellsAndCellsThatNeedALostTry) {
  struct Case {
    const char* what;
    const char* rows;
    int32_t resting;
    int32_t lostTry;
    int32_t trapping;
    const char* toTrap;
  };
  // Fields of 5 x 5 cells. In the walled ones the ball starts in the
  // middle row, right of it the exit: the middle row's cells reach it, but
  // the six cells above and below it the ball can rest on never lead back
  // into that row.
  const Case cases[] = {
      {"the start is the only resting cell", "rbrow_1 = *..>\n", 1, 0, 0, ""},
      {"walled rows above and below the exit's row trap the ball",
       "rbrow_1 = +++++\nrbrow_2 = +...+\nrbrow_3 = +.*.>\nrbrow_4 = +...+\nrbrow_5 = +++++\n", 8, 0, 6, "U"},
      {"a gap in the wall lets them out through a lost try",
       "rbrow_1 = +++.+\nrbrow_2 = +...+\nrbrow_3 = +.*.>\nrbrow_4 = +...+\nrbrow_5 = +++++\n", 8, 6, 0, ""},
  };
  // The walled cases are 5 by 5, so the tuning's field is set to that size to match the rows.
  SRBTuning tuning;
  tuning.fieldWidth = 5;
  tuning.fieldHeight = 5;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    auto layout = tovali::test::LayoutFromText(std::string("[lev]\n") + c.rows);
    const SRBSolution solution = SolveRBLevel(*layout->FindSection("lev"), tuning, false);
    ASSERT_TRUE(solution.solvable);
    EXPECT_EQ(solution.restingCells, c.resting);
    EXPECT_EQ(solution.lostTryCells, c.lostTry);
    EXPECT_EQ(solution.trappingCells, c.trapping);
    std::string letters;
    for (ERBDirection push : solution.toTrap) letters += RBPushLetter(push);
    EXPECT_EQ(letters, c.toTrap);
    EXPECT_EQ(RBSolutionFitsDifficulty(solution, 0), false) << "one push is too few for any difficulty";
  }
}

// Builds solutions by hand, so each case varies only the push count and the cell tallies; every
// push is kUp.
TEST(RBSolver, DifficultyTakesPushesTrapsAndLostTriesIntoAccount) {
  const auto solution = [](int32_t pushes, int32_t resting, int32_t lostTry, int32_t trapping) {
    SRBSolution s;
    s.solvable = true;
    s.pushes.assign(static_cast<size_t>(pushes), ERBDirection::kUp);
    s.restingCells = resting;
    s.lostTryCells = lostTry;
    s.trappingCells = trapping;
    return s;
  };
  // Worked shares for easy: 4 of 40 cells (10%) needing a lost try fits, but 5 of 40 (12.5%) does
  // not. A medium level with 10 of 40 cells (25%) still fits. Five pushes falls outside easy's
  // band, and difficulty 3 is refused outright.
  struct Case {
    const char* what;
    SRBSolution solution;
    int32_t difficulty;
    bool fits;
  } const cases[] = {
      {"easy, forgiving", solution(3, 40, 4, 0), 0, true},
      {"easy, too many cells need a lost try", solution(3, 40, 5, 0), 0, false},
      {"the same share is medium", solution(6, 40, 10, 0), 1, true},
      {"one trapping cell refuses any level", solution(10, 40, 0, 1), 2, false},
      {"pushes outside the band", solution(5, 40, 0, 0), 0, false},
      {"no difficulty beyond hard", solution(10, 40, 0, 0), 3, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(RBSolutionFitsDifficulty(c.solution, c.difficulty), c.fits);
  }
}
