// CC's run: levels by difficulty and run, clock, score and the saved run.
#include "games/cc/cc_game_model.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "tests/games/game_fixtures.h"
#include "tests/games/results_check.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

using tovali::test::EmptySection;
using tovali::test::SectionFromText;
using tovali::test::TestRandom;

namespace {

// Sections 0, 1 and 4 are usable. cc_lev_2 has its max below its min and no chain count, and there
// are no sections for levels 3, 5 or above. m_Ops begins with the number of codes, so "4 0 1 2 3"
// lists four operations.
const char* const kLevels =
    "[cc_lev_0]\nm_nMinLevValue = 1\nm_nMaxLevValue = 20\nm_Ops = 2 0 1\nm_nChainCount = 10\n"
    "[cc_lev_1]\nm_nMinLevValue = 10\nm_nMaxLevValue = 99\nm_Ops = 4 0 1 2 3\nm_nChainCount = 12\nm_nMinOperand = 2\n"
    "[cc_lev_4]\nm_nMinLevValue = 100\nm_nMaxLevValue = 199\nm_Ops = 4 0 1 2 3\nm_nChainCount = 8\n"
    "[cc_lev_2]\nm_nMinLevValue = 50\nm_nMaxLevValue = 10\nm_Ops = 1 0\n";

// Tuning with one value per entry, so a test sees which set was taken.
SCCTuning DistinctTuning() {
  // Index b is one difficulty's set. Difficulty 1 gets right 101, wrong -51 and time -11, so a
  // coefficient read back shows which set it came from.
  SCCTuning tuning;
  for (int b = 0; b < 3; ++b) {
    tuning.right[b] = 100 + b;
    tuning.wrong[b] = -50 - b;
    tuning.time[b] = -10 - b;
  }
  return tuning;
}

struct PlayedRun {
  // Members initialise in declaration order. layouts comes before the level section found in it
  // and before game, and random is built before game takes its source.
  explicit PlayedRun(SCCTuning tuning = SCCTuning{}, uint32_t seed = 1)
      : levels(SectionFromText(layouts, kLevels, "cc_lev_0")), random(seed), game(&layouts, tuning, random.Source()) {}
  CeIniParser layouts;
  const SIniSectionInfo* levels;
  TestRandom random;
  CCC_GameModel game;
};

}  // namespace

// The default tuning's easy coefficients trace as 10 right × 100, 2 wrong × -50 and 46 seconds ×
// -10, giving 1000 - 100 - 460 = 440. With 40 wrong answers the score falls below zero and is
// reported as it is.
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
  // The steps accumulate at 30 ticks a second. The clock reads 1 before any tick and still after
  // 29, turns 2 on the 30th tick, and reads 3 after 30 more.
  for (const Step& step : steps) {
    for (int i = 0; i < step.ticks; ++i) score.Tick(30);
    EXPECT_EQ(score.m_nPlayTime, step.seconds);
  }
  score.Tick(0);
  EXPECT_EQ(score.m_nPlayTime, 3) << "no clock rate: no seconds";
}

// LevelNumber adds 3 for an assessment, so the medium assessment plays level 4. Its base
// difficulty and tuning set stay those of index 1 (right 101), while its bounds come from
// cc_lev_4, whose lowest value is 100. Difficulty 2 fails both ways: level 5 has no section and
// level 2 is unusable.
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
    // A failed start leaves nothing to compare, so the rest of the case is skipped.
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
  // Saving and loading a whole run report success as 1, whereas StartLevel reports it as 0.
  ASSERT_EQ(run.game.SaveGameState(section), 1);

  PlayedRun restored(DistinctTuning(), 9);
  ASSERT_EQ(restored.game.StartLevel(1, true), 0) << "the run's own level runs when its save is restored";
  const char* problem = nullptr;
  // Seed 9 differs from the saver's seed 3, so a matching next value shows that the step came from
  // the section.
  ASSERT_EQ(restored.game.LoadGameState(section, &problem), 1) << problem;
  EXPECT_EQ(restored.game.m_nDifficulty, 4);
  EXPECT_EQ(restored.game.Score().m_nRightCfx, 101) << "the restored level's coefficients";
  EXPECT_EQ(restored.game.Score().m_nPlayTime, 17);
  EXPECT_EQ(restored.game.Score().m_nRightAnswersCount, 3);
  EXPECT_EQ(restored.game.Score().m_nWrongAnswersCount, 2);
  EXPECT_EQ(restored.game.Field().m_nChainCount, 5);
  EXPECT_EQ(restored.game.Field().Generator().m_nNextValue, run.game.Field().Generator().m_nNextValue);

  // Level 4's chain is 8 and 5 steps remain, so 3 are done and the right count must be 3, which is
  // why a saved 4 is refused. Likewise 9 exceeds the chain of 8, and 5000 lies beyond level 4's
  // top of 199.
  struct Case {
    const char* what;
    const char* key;
    int32_t value;
  } damaged[] = {
      {"negative play time", "m_nPlayTime", -1},
      {"a clock past the longest a run counts", "m_nPlayTime", kMostPlaySeconds + 1},
      {"negative wrong answers", "m_nWrongAnswersCount", -3},
      {"right answers other than the steps done", "m_nRightAnswersCount", 4},
      {"a chain longer than the level's", "m_nChainCount", 9},
      {"a level without section", "m_nDifficulty", 9},
      {"another level than the run's", "m_nDifficulty", 1},
      {"a step beyond the level", "m_nCurValue", 5000},
  };
  // Each case saves the run afresh and swaps one key, deleting it first so that SetInt leaves a
  // single value. After the refusal the target keeps its fresh run: level 4, a clock at one second
  // and the full chain of 8.
  for (const Case& c : damaged) {
    CeIniParser copy;
    SIniSectionInfo* broken = EmptySection(copy);
    ASSERT_EQ(run.game.SaveGameState(broken), 1);
    broken->DeleteKey(c.key);
    broken->SetInt(c.key, c.value);
    PlayedRun target(DistinctTuning(), 5);
    ASSERT_EQ(target.game.StartLevel(1, true), 0);
    EXPECT_EQ(target.game.LoadGameState(broken, &problem), CE_E_FAIL) << c.what;
    EXPECT_EQ(target.game.m_nDifficulty, 4) << c.what;
    EXPECT_EQ(target.game.Score().m_nPlayTime, 1) << c.what;
    EXPECT_EQ(target.game.Field().m_nChainCount, 8) << c.what;
  }
  // A null section restores nothing and returns 0, which is neither the success value 1 nor
  // CE_E_FAIL.
  EXPECT_EQ(restored.game.LoadGameState(nullptr), 0);
}

namespace {

// A run of the shipped easy level (a chain of ten steps) with the saved run
// `keys` over its first step's save.
struct ShippedRun {
  // Both the run that supplies the save and the fresh run it is loaded into use seed 6. ReplaceInt
  // overwrites each listed key of the first step's save before any load.
  explicit ShippedRun(const std::vector<std::pair<const char*, int32_t>>& keys = {}) : random(6) {
    std::string error;
    layouts = tovali::test::BuiltGamesLayout(&error);
    EXPECT_NE(layouts, nullptr) << error;
    game = std::make_unique<CCC_GameModel>(layouts.get(), SCCTuning{}, random.Source());
    EXPECT_EQ(game->StartLevel(0, false), 0);
    saved = EmptySection(store);
    game->SaveGameState(saved);
    for (const auto& [key, value] : keys) saved->ReplaceInt(key, value);
  }
  TestRandom random;
  std::unique_ptr<CeIniParser> layouts;
  // game is declared after layouts, so it is destroyed first while keeping only the raw layout
  // pointer. saved points into store, which is declared before it.
  std::unique_ptr<CCC_GameModel> game;
  CeIniParser store;
  SIniSectionInfo* saved = nullptr;
};

}  // namespace

// Every value a saved run holds, at the most a real easy run reaches and
// one past it: at the bound the chain comes back and, answered to its end,
// shows a panel that adds up; past it the run is refused naming the key,
// and the fresh chain of the run's level stays.
TEST(CCRun, EverySavedValueHoldsUpToWhatARunReachesAndNoFurther) {
  // A row restores only when the right count equals the steps done. A chain of 2 out of 10 leaves
  // 8 done, so 8 right answers load and the saved 0 is refused. Chain 0 with 10 right answers
  // loads already finished. A level mismatch is named by a phrase rather than a bare key, and this
  // includes level 3.
  struct Row {
    std::vector<std::pair<const char*, int32_t>> keys;
    const char* refused;  // the key named, or null: restored
  } rows[] = {
      {{{"m_nPlayTime", kMostPlaySeconds}}, nullptr},
      {{{"m_nPlayTime", kMostPlaySeconds + 1}}, "m_nPlayTime"},
      {{{"m_nPlayTime", 0}}, "m_nPlayTime"},  // the clock starts at one second
      {{{"m_nChainCount", 2}, {"m_nRightAnswersCount", 8}}, nullptr},
      {{{"m_nChainCount", 2}}, "m_nRightAnswersCount"},  // eight steps done, none counted
      {{{"m_nChainCount", 0}, {"m_nRightAnswersCount", 10}}, nullptr},  // ends as it loads
      {{{"m_nChainCount", 11}}, "m_nChainCount"},
      {{{"m_nWrongAnswersCount", kMostRunMoves}}, nullptr},
      {{{"m_nWrongAnswersCount", kMostRunMoves + 1}}, "m_nWrongAnswersCount"},
      {{{"m_nDifficulty", 1}}, "m_nDifficulty is not the run's"},
      {{{"m_nDifficulty", 3}}, "m_nDifficulty is not the run's"},  // the assessment's easy level
  };
  for (const Row& row : rows) {
    // The trace names only the first key of a row.
    SCOPED_TRACE(std::string(row.keys[0].first) + " = " + std::to_string(row.keys[0].second));
    ShippedRun saved(row.keys);
    ShippedRun run;
    const char* problem = nullptr;
    if (row.refused != nullptr) {
      EXPECT_EQ(run.game->LoadGameState(saved.saved, &problem), CE_E_FAIL);
      EXPECT_STREQ(problem, row.refused);
      EXPECT_EQ(run.game->m_nDifficulty, 0);
      EXPECT_EQ(run.game->Field().m_nChainCount, 10) << "the fresh chain stays";
      continue;
    }
    ASSERT_EQ(run.game->LoadGameState(saved.saved, &problem), 1) << (problem != nullptr ? problem : "");
    CCC_FieldModel& field = run.game->Field();
    // Answers every remaining step correctly by typing the digits of the next value, at most ten
    // times. Whatever chain a row restored, the right count then reaches 10.
    for (int32_t step = 0; step < 10 && field.m_nChainCount > 0; ++step) {
      for (char digit : std::to_string(field.Generator().m_nNextValue)) field.TypeDigit(digit - '0');
      field.CheckAnswer();
    }
    ASSERT_LE(field.m_nChainCount, 0);
    const SRunResult result = run.game->Result();
    EXPECT_EQ(result.param[kCCRightAnswers], 10);
    tovali::test::ExpectPanelAddsUp("cc_show_results", result, 0);
  }
}
