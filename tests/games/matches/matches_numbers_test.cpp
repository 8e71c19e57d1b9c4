// Matches boards read as numbers: where digits may stand, what is no number,
// and the best boards a few moves reach.
#include "games/matches/matches_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Five level rows from row 4 down, '-' and '|' as in the level text.
MatchesTable Band(const std::vector<std::string>& rows, int32_t top = 4) {
  MatchesTable table;
  table.fill(-1);
  for (size_t r = 0; r < rows.size(); ++r) {
    for (size_t x = 0; x < rows[r].size(); ++x) {
      const int32_t code = DecodeMatchChar(rows[r][x], true);
      if (code >= 0) table[(top + r) * kMatchesGridSize + x] = static_cast<int8_t>(code);
    }
  }
  return table;
}

TEST(MatchesNumbers, ReadsDigitsWhereverTheyStandInTheBand) {
  struct Case {
    const char* what;
    std::vector<std::string> rows;
    int64_t value;
  };
  const Case cases[] = {
      {"3 and 4 in the level's places", {"...-.........", "....|.|.|....", "...-...-.....", "....|...|....", "...-........."}, 34},
      {"a 1 is a lone upright pair, even at the edge",
       {"...-.........", "....|.|.|...|", ".......-.....", "....|...|...|", "............."}, 741},
      {"lone pairs one cell apart, then a digit", {".......-.....", "..|.|.|.|....", ".......-.....", "..|.|.|.|....", ".......-....."}, 118},
      {"a digit starting at the left edge", {".-...........", "..|..........", ".............", "..|..........", "............."}, 7},
      {"two digits sharing a column", {"...-.-.......", "..|.|.|......", "...-.-.......", "..|.|.|......", "...-.-......."}, -1},
      {"half a 1", {".............", "....|........", ".............", ".............", "............."}, -1},
      {"segments that make no digit", {"...-.........", ".............", "...-.........", ".............", "...-........."}, -1},
      {"a flat match where an upright one goes", {"............-", ".............", ".............", ".............", "............."}, -1},
      {"nothing", {}, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(MatchesNumberOf(Band(c.rows), 4), c.value);
  }
  // A match outside the band is no part of any number.
  MatchesTable above = Band(cases[0].rows);
  above[2 * kMatchesGridSize + 5] = 2;
  EXPECT_EQ(MatchesNumberOf(above, 4), -1);
  EXPECT_EQ(MatchesNumberOf(Band(cases[0].rows, 6), 6), 34) << "the band moves with its top";
}

TEST(MatchesNumbers, BestBoardsWithinTheMoves) {
  const MatchesTable start =
      Band({"...-.........", "....|.|.|....", "...-...-.....", "....|...|....", "...-........."});
  const SMatchesBestNumbers none = LargestNumbersWithin(start, 0);
  EXPECT_EQ(none.value, 34);
  ASSERT_EQ(none.boards.size(), 1u);
  EXPECT_EQ(none.boards[0], start);
  // Two moves make the 3 a 7 and lay its two matches down as a third digit.
  const SMatchesBestNumbers two = LargestNumbersWithin(start, 2);
  EXPECT_EQ(two.value, 741);
  const MatchesTable sevenFourOne =
      Band({"...-.........", "....|.|.|...|", ".......-.....", "....|...|...|", "............."});
  EXPECT_NE(std::find(two.boards.begin(), two.boards.end(), sevenFourOne), two.boards.end());
  for (const MatchesTable& board : two.boards) EXPECT_EQ(MatchesNumberOf(board, 4), 741);
}

}  // namespace
