// IV's run: a saved game restores as a fresh one, and only from a section
// that is an IV run's; the clock stops at a day, and a run's panel adds up.
#include "games/iv/iv_run.h"

#include <gtest/gtest.h>

#include <string>

#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"
#include "tests/games/results_check.h"
#include "tests/games/section_fixture.h"

namespace {

using tovali::test::SectionFromText;

// IV keeps nothing of its own, so its run is the manager's keys and the
// shell's state: any other key is another game's run, which IV took in
// silence. Values are never read, so none is refused for its value.
TEST(IVRun, ASavedGameComesBackFreshOnlyFromAnIVRun) {
  const std::string own =
      "LevelUpCounter = 2\nIntGameName = iv_easy\nMGID = 1050\nMGFlags = 1\nDifficulty = 0\nPassGameCount = 1\n"
      "PlayerDistance = 0\nPlayerTime = -5\nPlayerScore = 0\nPlayerFlags = 0\nparam = 0 0 0 0 0 0 0 0\n"
      "RunRecorded = 1\nmg_game_state = 2\n";
  const struct {
    const char* what;
    std::string text;
    const char* refused;  // the key named, null when taken
  } rows[] = {
      {"IV's own run", own, nullptr},
      {"a run with no keys at all", "", nullptr},
      {"counters IV never saves", own + "m_nRight = 2147483647\n", "m_nRight"},
      {"another game's board", own + "m_nDifficulty = 0\nm_dwTimer = 30\n", "m_nDifficulty"},
      {"Pairs' state key", "IntGameName = iv_easy\npairs_game_state = 2\n", "pairs_game_state"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.what);
    CeIniParser store;
    const SIniSectionInfo* section = SectionFromText(store, "[save_mg_manager]\n" + row.text, "save_mg_manager");
    const char* problem = nullptr;
    EXPECT_EQ(CIV_Run::LoadState(section, "mg_game_state", &problem), row.refused == nullptr ? 1 : 0);
    if (row.refused != nullptr) {
      ASSERT_NE(problem, nullptr);
      EXPECT_STREQ(problem, row.refused);
    }
  }
  EXPECT_EQ(CIV_Run::LoadState(nullptr), 0);
}

TEST(IVRun, ClockCountsSecondsFromOneAndStopsAtADay) {
  CIV_Run run;
  run.Start(100, -50);
  for (int32_t tick = 0; tick < 29; ++tick) EXPECT_FALSE(run.Tick(30));
  EXPECT_TRUE(run.Tick(30));
  EXPECT_EQ(run.m_nSeconds, 2);
  run.m_nSeconds = kMostPlaySeconds;
  for (int32_t tick = 0; tick < 30; ++tick) run.Tick(30);
  EXPECT_EQ(run.m_nSeconds, kMostPlaySeconds);
}

// A game of eight questions with a wrong answer a frame for a whole day:
// the shipped panel's lines make its total at every difficulty.
TEST(IVRun, PanelOfALongRunAddsUp) {
  for (int32_t difficulty = 0; difficulty < 3; ++difficulty) {
    CIV_Run run;
    run.Start(100, -50);
    for (int32_t answer = 0; answer < 8; ++answer) run.CountRight();
    run.m_nWrong = kMostRunMoves;
    run.m_nSeconds = kMostPlaySeconds;
    const SRunResult result = run.Result();
    EXPECT_EQ(result.PlayerScore, 800 - 50 * kMostRunMoves);
    tovali::test::ExpectPanelAddsUp("iv_show_results", result, difficulty);
  }
}

}  // namespace
