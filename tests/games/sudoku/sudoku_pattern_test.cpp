// Given-cell patterns: symmetry draws, half turns, composing and holes.
#include "games/sudoku/sudoku_pattern.h"

#include <gtest/gtest.h>

#include "tests/games/sudoku/sudoku_test_support.h"

namespace {

// The hole map of a box place (box row and column 1..3) as nine 0/1 digits.
std::string Place(const CSudokuPattern& pattern, int boxRow, int boxColumn) {
  // The digits run row by row through the box's three rows. The IsHole result is added to '0', so
  // a hole gives '1'. Box row 2, box column 3 covers grid rows 3..5 and columns 6..8.
  std::string cells;
  for (int r = 0; r < 3; ++r) {
    for (int c = 0; c < 3; ++c) cells += static_cast<char>('0' + pattern.IsHole(3 * (boxRow - 1) + r, 3 * (boxColumn - 1) + c));
  }
  return cells;
}

// Reversing the nine row-major digits is a half turn of the box: cell (r, c) moves to (2 - r, 2 -
// c), so "100000000" becomes "000000001".
std::string HalfTurned(const std::string& cells) { return std::string(cells.rbegin(), cells.rend()); }

}  // namespace

TEST(SudokuPattern, SymmetryThresholds) {
  // The upper bounds are inclusive: draws 0..400 give type 1, 401..800 give type 2 and 801..1199
  // give type 3.
  const std::pair<int, int> cases[] = {{0, 1}, {400, 1}, {401, 2}, {800, 2}, {801, 3}, {1199, 3}};
  for (auto [draw, type] : cases) EXPECT_EQ(CSudokuPattern::SymmetryFromDraw(draw), type) << draw;

  sudoku_test::CTestRandom random;
  // The test expects the draw 2001, which is 801 past 1200, to give type 3, the same type as draw
  // 801.
  random.randoms = {1200 + 801};
  random.rands = {49, 50, 0, 99};
  CSudokuPattern pattern;
  pattern.ChooseSymmetry(random);
  EXPECT_EQ(pattern.GetSymmetry(), 3);
  EXPECT_EQ(random.seeds, 1) << "the second stream is reseeded for each symmetry";
}

TEST(SudokuPattern, HalfTurnFromFiftyAndLayoutsSwapOnEveryCompose) {
  // Each entry belongs to one partner pair. The test shows 49 copies the box and 50 turns it.
  const int halfTurns[4] = {49, 50, 0, 0};
  CSudokuPattern pattern;
  pattern.SetSymmetry(1, halfTurns);
  // Clearing first leaves only the cells set below as holes, so each place string shows exactly
  // one digit.
  pattern.ClearBoxes();
  pattern.GetBox(0).cells[0][0] = 1;  // box 0: (1, 1), partner (1, 3)
  pattern.GetBox(1).cells[0][0] = 1;  // box 1: (1, 2), partner (3, 2)
  pattern.Compose();
  EXPECT_EQ(Place(pattern, 1, 1), "100000000");
  EXPECT_EQ(Place(pattern, 1, 3), "100000000") << "49 copies the box unchanged";
  EXPECT_EQ(Place(pattern, 1, 2), "100000000");
  EXPECT_EQ(Place(pattern, 3, 2), "000000001") << "50 turns it";
  // With a turning pair, each Compose swaps which place gets the stored layout and which gets the
  // turned one. Box 0's pair, which only copies, is not checked again.
  pattern.Compose();
  EXPECT_EQ(Place(pattern, 1, 2), "000000001") << "the stored box stayed turned";
  EXPECT_EQ(Place(pattern, 3, 2), "100000000");
}

TEST(SudokuPattern, EveryTypePlacesPartnersAsTheTableSays) {
  struct Case {
    int type;
    std::pair<int, int> places[4][2];
  };
  // Each row gives, for the four boxes, the place and its partner as (box row, box column). The
  // pairs (1,2)-(3,2) and (2,1)-(2,3) are the same in every type.
  const Case cases[] = {
      {1, {{{1, 1}, {1, 3}}, {{1, 2}, {3, 2}}, {{3, 1}, {3, 3}}, {{2, 1}, {2, 3}}}},
      {2, {{{1, 1}, {3, 3}}, {{1, 2}, {3, 2}}, {{1, 3}, {3, 1}}, {{2, 1}, {2, 3}}}},
      {3, {{{1, 1}, {3, 1}}, {{1, 2}, {3, 2}}, {{1, 3}, {3, 3}}, {{2, 1}, {2, 3}}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.type);
    // Every value is at least 50, so every pair turns and each partner must equal the half-turned
    // place.
    const int halfTurns[4] = {99, 99, 99, 99};
    CSudokuPattern pattern;
    pattern.SetSymmetry(c.type, halfTurns);
    pattern.ClearBoxes();
    // Cell (0,1) is marked in all five boxes, including box 4, the centre, which also gets (2,2).
    for (int box = 0; box < 5; ++box) pattern.GetBox(box).cells[0][1] = 1;
    pattern.GetBox(4).cells[2][2] = 1;
    pattern.Compose();
    for (int box = 0; box < 4; ++box) {
      auto [place, partner] = c.places[box];
      EXPECT_EQ(Place(pattern, partner.first, partner.second), HalfTurned(Place(pattern, place.first, place.second)));
      // This check keeps an empty pair from passing the half-turn comparison trivially.
      EXPECT_NE(Place(pattern, place.first, place.second), "000000000");
    }
    // The centre has no partner and shows its own layout: holes at places 1 and 8.
    EXPECT_EQ(Place(pattern, 2, 2), "010000001");
  }
}

TEST(SudokuPattern, HolesBoundsAndAllHoles) {
  const int halfTurns[4] = {0, 0, 0, 0};
  CSudokuPattern pattern;
  // Rows and columns run 0..8, and anything outside gives -1 rather than 0 or 1.
  EXPECT_EQ(pattern.IsHole(9, 0), -1);
  EXPECT_EQ(pattern.IsHole(0, -1), -1);
  pattern.SetSymmetry(2, halfTurns);
  pattern.ClearBoxes();
  EXPECT_EQ(pattern.IsHole(0, 0), 0);
  EXPECT_EQ(pattern.IsAllHoles(), 0);

  sudoku_test::CTestRandom random;
  // Box 4 (the centre): draws 4000..4999 choose it; nine holes fill it, a
  // tenth finds it full and only composes. A cell is drawn only while more
  // than one is left.
  for (int k = 0; k < 10; ++k) {
    random.randoms.push_back(4000);
    if (k < 8) random.randoms.push_back(0);
    pattern.AddHole(random);
  }
  EXPECT_EQ(Place(pattern, 2, 2), "111111111");
  EXPECT_EQ(Place(pattern, 1, 1), "000000000");
  // Type 2 mirrors boxes 0..3 into the other four places, so nine holes in each of them, with the
  // centre already full, make all 81 cells holes.
  for (int box = 0; box < 4; ++box) {
    for (int k = 0; k < 9; ++k) {
      random.randoms.push_back(box * 1000);
      if (k < 8) random.randoms.push_back(0);
      pattern.AddHole(random);
    }
  }
  EXPECT_EQ(pattern.IsAllHoles(), 1);
  pattern.ClearBoxes();
  EXPECT_EQ(pattern.IsAllHoles(), 0);
  EXPECT_EQ(pattern.IsHole(4, 4), 0);
}
