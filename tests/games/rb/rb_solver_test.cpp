// The RB solver finds the fewest pushes, or that there is no way out.
#include "games/rb/rb_solver.h"

#include <gtest/gtest.h>

#include "tests/games/game_fixtures.h"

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
    const bool rotate = std::string(c.what).find("rotated") != std::string::npos;
    const SRBSolution solution = SolveRBLevel(*layout->FindSection("lev"), SRBTuning{}, rotate);
    EXPECT_EQ(solution.solvable, c.solvable);
    std::string letters;
    for (ERBDirection push : solution.pushes) letters += RBPushLetter(push);
    EXPECT_EQ(letters, c.pushes);
  }
}
