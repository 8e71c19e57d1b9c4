// The table of saved bounds: a run is read whole or refused whole, naming
// the key refused, and a missing key is held to its row like a saved one.
#include "games/common/saved_counters.h"

#include <gtest/gtest.h>

#include <string>

#include "tests/games/section_fixture.h"

namespace tovali::test {
namespace {

TEST(SavedBounds, AllRowsHoldOrNothingIsTakenAndTheRefusalNamesItsKey) {
  struct Case {
    const char* what;
    const char* text;
    const char* refused;  // null: restored
    int32_t time;
    int32_t tries;
  } cases[] = {
      {"both at their bounds", "time = 86399\ntries = 3\n", nullptr, 86399, 3},
      {"both at their lows", "time = 0\ntries = 1\n", nullptr, 0, 1},
      {"a missing key takes its fallback", "time = 5\n", nullptr, 5, 2},
      {"the second past its bound", "time = 5\ntries = 4\n", "tries", -1, -1},
      {"the first below its bound", "time = -1\ntries = 4\n", "time", -1, -1},
      {"a clock at the top of the range", "time = 2147483647\ntries = 2\n", "time", -1, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CeIniParser store;
    const SIniSectionInfo* section = SectionFromText(store, std::string("[run]\n") + c.text, "run");
    ASSERT_NE(section, nullptr);
    // Both start at -1, so a table that is refused shows as untouched variables.
    int32_t time = -1;
    int32_t tries = -1;
    // time is held to 0..kMostPlaySeconds; tries to 1..3, with 2 used when its key is missing.
    const SSavedBound table[] = {{"time", 0, kMostPlaySeconds, &time}, {"tries", 1, 3, &tries, 2}};
    const char* problem = nullptr;
    // With time = -1 and tries = 4, both rows are out of range, but the refusal names time, the
    // first row in the table.
    EXPECT_EQ(LoadSavedBounds(section, table, &problem), c.refused ? CE_E_FAIL : 0);
    if (c.refused) {
      EXPECT_STREQ(problem, c.refused);
    } else {
      EXPECT_EQ(problem, nullptr);
    }
    EXPECT_EQ(time, c.time) << "a refused table writes nothing";
    EXPECT_EQ(tries, c.tries);
  }
  int32_t value = 7;
  // The fallback 5 lies outside the row's own range of 0..1.
  const SSavedBound row[] = {{"x", 0, 1, &value, 5}};
  const char* problem = nullptr;
  EXPECT_EQ(LoadSavedBounds(nullptr, row, &problem), CE_E_FAIL);
  EXPECT_NE(problem, nullptr);
  CeIniParser store;
  // The missing key falls back to 5, which is past the bound of 1, so the table is refused naming
  // x and value keeps its 7.
  EXPECT_EQ(LoadSavedBounds(EmptySection(store), row, &problem), CE_E_FAIL) << "a fallback is held to its row";
  EXPECT_STREQ(problem, "x");
  EXPECT_EQ(value, 7);
}

TEST(SavedBounds, CountersStopAtTheirMostAndScoresHoldTo32Bits) {
  int32_t seconds = kMostPlaySeconds - 1;
  // From one below the most, the first call reaches it and the second leaves it there.
  CountUpTo(seconds, kMostPlaySeconds);
  CountUpTo(seconds, kMostPlaySeconds);
  EXPECT_EQ(seconds, kMostPlaySeconds);
  int32_t top = 2147483647;
  // Without a limit argument, the counter stops at the largest int32_t instead of wrapping.
  CountUpTo(top);
  EXPECT_EQ(top, 2147483647);
  // A 64-bit score is held to the int32_t range at both ends, and values inside it pass through
  // unchanged.
  EXPECT_EQ(HeldScore(int64_t{2147483647} + 1), 2147483647);
  EXPECT_EQ(HeldScore(-int64_t{3000000000}), -2147483647 - 1);
  EXPECT_EQ(HeldScore(-42), -42);
}

}  // namespace
}  // namespace tovali::test
