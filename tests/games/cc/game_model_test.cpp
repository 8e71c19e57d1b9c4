// CC's run: levels by difficulty and run, clock, score and the saved run.
#include "games/cc/cc_game_model.h"

#include <gtest/gtest.h>

#include <string>

#include "foundation/result_codes.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

using tovali::test::EmptySection;
using tovali::test::SectionFromText;
using tovali::test::TestRandom;

namespace {

const char* const kLevels =
    "[cc_lev_0]\nm_nMinLevValue = 1\nm_nMaxLevValue = 20\nm_Ops = 2 0 1\nm_nChainCount = 10\n"
    "[cc_lev_1]\nm_nMinLevValue = 10\nm_nMaxLevValue = 99\nm_Ops = 4 0 1 2 3\nm_nChainCount = 12\nm_nMinOperand = 2\n"
    "[cc_lev_4]\nm_nMinLevValue = 100\nm_nMaxLevValue = 199\nm_Ops = 4 0 1 2 3\nm_nChainCount = 8\n"
    "[cc_lev_2]\nm_nMinLevValue = 50\nm_nMaxLevValue = 10\nm_Ops = 1 0\n";

// Tuning with one value per entry, so a test sees which set was taken.
SCCTuning DistinctTuning() {
  SCCTuning tuning;
  for (int b = 0; b < 3; ++b) {
    tuning.right[b] = 100 + b;
    tuning.wrong[b] = -50 - b;
    tuning.time[b] = -10 - b;
  }
  return tuning;
}

struct PlayedRun {
  explicit PlayedRun(SCCTuning tuning = SCCTuning{}, uint32_t seed = 1)
      : levels(SectionFromText(layouts, kLevels, "cc_lev_0")), random(seed), game(&layouts, tuning, random.Source()) {}
  CeIniParser layouts;
  const SIniSectionInfo* levels;
  TestRandom random;
  CCC_GameModel game;
};

}  // namespace

TEST(CCRun, ScoreOfTheCompiledInCoefficients) {
  PlayedRun run;
  ASSERT_EQ(run.game.StartLevel(0, false), 0);
  CCC_ScoreModel& score = run.game.Score();
  score.m_nRightAnswersCount = 10;
  score.m_nWrongAnswersCount = 2;
  score.m_nPlayTime = 46;
  SRunResult result = run.game.Result();
  EXPECT_EQ(result.PlayerScore, 440);
  EXPECT_EQ(result.PlayerDistance, 440);
  EXPECT_EQ(result.PlayerTime, 46);
  EXPECT_EQ(result.param[0], 10);
  EXPECT_EQ(result.param[1], 2);
  score.m_nWrongAnswersCount = 40;
  EXPECT_EQ(run.game.Result().PlayerScore, 1000 - 2000 - 460) << "a negative score stands";
}

TEST(CCRun, ClockStartsAtOneSecond) {
  CCC_ScoreModel score;
  struct Step {
    int ticks;
    int32_t seconds;
  } steps[] = {{0, 1}, {29, 1}, {1, 2}, {30, 3}};
  for (const Step& step : steps) {
    for (int i = 0; i < step.ticks; ++i) score.Tick(30);
    EXPECT_EQ(score.m_nPlayTime, step.seconds);
  }
  score.Tick(0);
  EXPECT_EQ(score.m_nPlayTime, 3) << "no clock rate: no seconds";
}

TEST(CCRun, LevelCoefficientsAndRulesFollowTheRun) {
  struct Case {
    const char* what;
    int32_t difficulty;
    bool assessment;
    int result;
    int32_t level, base, right, lowest;
  } cases[] = {
      {"easy", 0, false, 0, 0, 0, 100, 1},
      {"medium", 1, false, 0, 1, 1, 101, 10},
      {"assessment medium plays level 4", 1, true, 0, 4, 1, 101, 100},
      {"a level without section", 2, true, CE_E_RESOURCE, -1, -1, 0, 0},
      {"a level a chain cannot use", 2, false, CE_E_RESOURCE, -1, -1, 0, 0},
      {"a difficulty beyond the levels", 7, false, CE_E_RESOURCE, -1, -1, 0, 0},
  };
  for (const Case& c : cases) {
    PlayedRun run(DistinctTuning());
    EXPECT_EQ(CCC_GameModel::LevelNumber(c.difficulty, c.assessment), c.difficulty + (c.assessment ? 3 : 0));
    EXPECT_EQ(run.game.StartLevel(c.difficulty, c.assessment), c.result) << c.what;
    if (c.result != 0) continue;
    EXPECT_EQ(run.game.m_nDifficulty, c.level) << c.what;
    EXPECT_EQ(run.game.Field().Generator().BaseDifficulty(), c.base) << c.what;
    EXPECT_EQ(run.game.Score().m_nRightCfx, c.right) << c.what;
    EXPECT_EQ(run.game.Field().Generator().Level().m_nMinLevValue, c.lowest) << c.what;
  }
}

TEST(CCRun, SavedRunRestoresLevelChainAndCounters) {
  PlayedRun run(DistinctTuning(), 3);
  ASSERT_EQ(run.game.StartLevel(1, true), 0);
  run.game.Score().m_nWrongAnswersCount = 2;
  run.game.Score().m_nRightAnswersCount = 3;
  run.game.Score().m_nPlayTime = 17;
  run.game.Field().m_nChainCount = 5;
  CeIniParser profile;
  SIniSectionInfo* section = EmptySection(profile);
  ASSERT_EQ(run.game.SaveGameState(section), 1);

  PlayedRun restored(DistinctTuning(), 9);
  ASSERT_EQ(restored.game.StartLevel(0, false), 0);
  const char* problem = nullptr;
  ASSERT_EQ(restored.game.LoadGameState(section, &problem), 1) << problem;
  EXPECT_EQ(restored.game.m_nDifficulty, 4);
  EXPECT_EQ(restored.game.Score().m_nRightCfx, 101) << "the restored level's coefficients";
  EXPECT_EQ(restored.game.Score().m_nPlayTime, 17);
  EXPECT_EQ(restored.game.Score().m_nRightAnswersCount, 3);
  EXPECT_EQ(restored.game.Score().m_nWrongAnswersCount, 2);
  EXPECT_EQ(restored.game.Field().m_nChainCount, 5);
  EXPECT_EQ(restored.game.Field().Generator().m_nNextValue, run.game.Field().Generator().m_nNextValue);

  struct Case {
    const char* what;
    const char* key;
    int32_t value;
  } damaged[] = {
      {"negative play time", "m_nPlayTime", -1},
      {"negative wrong answers", "m_nWrongAnswersCount", -3},
      {"a level without section", "m_nDifficulty", 9},
      {"a step beyond the level", "m_nCurValue", 5000},
  };
  for (const Case& c : damaged) {
    CeIniParser copy;
    SIniSectionInfo* broken = EmptySection(copy);
    ASSERT_EQ(run.game.SaveGameState(broken), 1);
    broken->DeleteKey(c.key);
    broken->SetInt(c.key, c.value);
    PlayedRun target(DistinctTuning(), 5);
    ASSERT_EQ(target.game.StartLevel(0, false), 0);
    EXPECT_EQ(target.game.LoadGameState(broken, &problem), CE_E_FAIL) << c.what;
    EXPECT_EQ(target.game.m_nDifficulty, 0) << c.what;
    EXPECT_EQ(target.game.Score().m_nPlayTime, 1) << c.what;
    EXPECT_EQ(target.game.Score().m_nRightCfx, 100) << c.what;
  }
  EXPECT_EQ(restored.game.LoadGameState(nullptr), 0);
}
