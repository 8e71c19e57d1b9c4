// IV's run: a saved game restores as a fresh one whatever its section holds,
// the clock stops at a day, and a run's panel adds up.
#include "games/iv/iv_run.h"

#include <gtest/gtest.h>

#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"
#include "tests/games/results_check.h"
#include "tests/games/section_fixture.h"

namespace {

using tovali::test::SectionFromText;

TEST(IVRun, ASavedGameComesBackFreshWhateverItsSectionHolds) {
  CeIniParser store;
  const SIniSectionInfo* section = SectionFromText(
      store, "[save_mg_manager]\nm_nRight = 2147483647\nm_nSeconds = -5\nmg_game_state = 2\n", "save_mg_manager");
  EXPECT_EQ(CIV_Run::LoadState(section), 1);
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
