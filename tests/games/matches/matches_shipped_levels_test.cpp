// Matches' shipped levels, read from the built games archive: every counted
// level decodes with the game's own decoder, names its task, is not solved
// at the start, and lists only solutions the level's budget reaches (counted
// exactly: matches moved, added and removed between the start and the
// solution, which is cheap because solutions are absolute positions).
// Slanted matches must lie in the middle of a lattice square, where their
// pictures reach its corners; every difficulty offers triangles. A "largest
// number" level accepts exactly the boards within its moves that show the
// largest number: none refused, none beaten.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "games/matches/matches_board.h"
#include "games/matches/matches_numbers.h"
#include "tests/games/game_fixtures.h"

TEST(MatchesShippedLevels, EveryLevelDecodesAndItsSolutionsAreWithinBudget) {
  std::string error;
  std::unique_ptr<CeIniParser> games = tovali::test::BuiltGamesLayout(&error);
  ASSERT_NE(games, nullptr) << error;
  const SIniSectionInfo* counts = games->FindSection("matches_levs");
  ASSERT_NE(counts, nullptr);
  const auto slantedOffLattice = [](const MatchesTable& table) {
    for (int32_t i = 0; i < kMatchesGridSize * kMatchesGridSize; ++i) {
      const bool slanted = table[i] == 1 || table[i] == 7;
      if (slanted && ((i % kMatchesGridSize) % 2 == 0 || (i / kMatchesGridSize) % 2 == 0)) return true;
    }
    return false;
  };
  for (int32_t d = 0; d < 3; ++d) {
    int32_t withTriangles = 0;
    const int32_t count = counts->GetInt(("d" + std::to_string(d) + "_count").c_str(), 0);
    EXPECT_GE(count, 10) << "difficulty " << d;
    EXPECT_LE(count, 15) << "difficulty " << d;
    for (int32_t n = 1; n <= count; ++n) {
      const std::string name = "matches_d" + std::to_string(d) + "_lev_" + std::to_string(n);
      SCOPED_TRACE(name);
      const SIniSectionInfo* section = games->FindSection(name.c_str());
      ASSERT_NE(section, nullptr);
      SMatchesLevel level;
      ASSERT_TRUE(DecodeMatchesLevel(*section, &level, &error)) << error;
      EXPECT_FALSE(level.task.empty());
      EXPECT_GT(level.mips, 0);
      EXPECT_EQ(section->GetValue(("s" + std::to_string(level.solutions.size()) + "_no_mirror").c_str()), nullptr);
      for (int y = 0; y < 13; ++y) {
        EXPECT_EQ(section->GetValue(("s" + std::to_string(level.solutions.size()) + "_" + std::to_string(y)).c_str()),
                  nullptr)
            << "rows beyond \"solution_count\"";
      }
      const bool heads = level.testDirection;
      const MatchesTable start = TableOf(level.start, heads);
      const MatchesTable folded = TableOf(level.start, false);
      EXPECT_FALSE(slantedOffLattice(folded)) << "a slanted match of the start off a square's middle";
      if (std::find_if(folded.begin(), folded.end(), [](int8_t c) { return c == 1 || c == 7; }) != folded.end()) {
        ++withTriangles;
      }
      const int32_t moves = section->GetInt("move_budget", 0);
      if (level.task.find("largest_number") != std::string::npos) {
        const SMatchesBestNumbers best = LargestNumbersWithin(folded, moves);
        ASSERT_GT(best.value, 0);
        for (const MatchesTable& board : best.boards) {
          EXPECT_NE(std::find(level.acceptedTables.begin(), level.acceptedTables.end(), board),
                    level.acceptedTables.end())
              << "a board showing " << best.value << " is refused";
        }
        for (const SMatchesSolution& solution : level.solutions) {
          EXPECT_EQ(MatchesNumberOf(solution.table, MatchesBandTop(folded)), best.value) << "an accepted board is beaten";
        }
      }
      for (size_t s = 0; s < level.solutions.size(); ++s) {
        SCOPED_TRACE("solution " + std::to_string(s));
        EXPECT_FALSE(SolutionAccepts(level.solutions[s], start, heads)) << "solved at the start";
        if (!heads) {
          EXPECT_FALSE(slantedOffLattice(level.solutions[s].table)) << "a slanted match off a square's middle";
        }
        int32_t added = 0;
        int32_t removed = 0;
        for (size_t i = 0; i < start.size(); ++i) {
          if (start[i] == level.solutions[s].table[i]) continue;
          if (start[i] >= 0) ++removed;
          if (level.solutions[s].table[i] >= 0) ++added;
        }
        const int32_t moved = std::min(added, removed);
        EXPECT_LE(moved, moves);
        EXPECT_LE(added - moved, level.add);
        EXPECT_LE(removed - moved, level.del);
      }
    }
    EXPECT_GT(withTriangles, 0) << "difficulty " << d << " has no slanted matches";
  }
}
