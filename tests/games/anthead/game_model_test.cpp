// AntHead's run model: difficulty rule, results and the saved run.
#include "games/anthead/anthead_game_model.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "foundation/result_codes.h"
#include "tests/games/results_check.h"
#include "tests/games/section_fixture.h"
#include "tests/games/test_random.h"

using tovali::test::EmptySection;
using tovali::test::SectionFromText;
using tovali::test::TestRandom;

namespace {

// Each run draws from its own TestRandom; because `random` is declared before `game`, it is built
// first, so `game` is handed a source that already exists. The constructor sets counts and
// geometry and expects 0 from both, which is how success reads here.
struct PlayedRun {
  explicit PlayedRun(uint32_t seed = 1) : random(seed), game(random.Source()) {
    EXPECT_EQ(game.Field().SetCounts({6, 6, 6, 5}), 0);
    EXPECT_EQ(game.Field().SetGeometry(440, 560, 36, 2), 0);
  }
  TestRandom random;
  CAntHead_GameModel game;
};

}  // namespace

// Only 0, 1 and 2 stand as given; 3 and -1 both play as 1.
TEST(AntHeadRun, DifficultyAboveTwoPlaysAsMedium) {
  struct Case {
    int32_t given, played;
  } cases[] = {{0, 0}, {1, 1}, {2, 2}, {3, 1}, {-1, 1}};
  for (const Case& c : cases) EXPECT_EQ(CAntHead_GameModel::PlayableDifficulty(c.given), c.played) << c.given;
}

// The window section holds three points for a right pick, three for a wrong pick and only two time
// penalties, so difficulty 2 has no penalty entry.
TEST(AntHeadRun, ScoreFromTheDifficultysArrays) {
  CeIniParser layouts;
  const SIniSectionInfo* window = SectionFromText(layouts,
                                                  "[ant_head_wnd]\n"
                                                  "points_good_move_arr = 3 100 200 300\n"
                                                  "points_wrong_move_arr = 3 -10 -20 -30\n"
                                                  "time_penalty_arr = 2 -1 -2\n",
                                                  "ant_head_wnd");
  ASSERT_NE(window, nullptr);
  struct Case {
    const char* what;
    int32_t difficulty, right, wrong;
    uint32_t ticks;
    int32_t ticksPerSecond;
    bool scored;
    int32_t score, time;
  } cases[] = {
      {"the worked example", 1, 5, 2, 95, 30, true, 954, 3},
      {"under a second pays one", 1, 5, 2, 29, 30, true, 958, 1},
      {"a missing penalty entry counts 0", 2, 1, 0, 300, 30, true, 300, 10},
      {"no clock rate: ticks stand", 0, 1, 0, 7, 0, true, 93, 7},
      {"no right pick: no score", 1, 0, 3, 95, 30, false, -1, 0},
      // 200 points and 86399 seconds at -2.
      {"a huge clock stops at the longest a run counts", 1, 1, 0, 0xFFFFFFFFu, 1, true, -172598, kMostPlaySeconds},
  };
  // Each case builds a fresh PlayedRun, so counters and clock never carry over from the case
  // before.
  for (const Case& c : cases) {
    PlayedRun run;
    run.game.ReadScoreArrays(window);
    run.game.m_nDifficulty = c.difficulty;
    run.game.Field().m_nMovesRight = c.right;
    run.game.Field().m_nMovesWrong = c.wrong;
    run.game.m_dwTimer = c.ticks;
    SAntHeadResult result = run.game.CalcResults(c.ticksPerSecond);
    EXPECT_EQ(result.scored, c.scored) << c.what;
    EXPECT_EQ(result.PlayerScore, c.score) << c.what;
    // Without a right pick, only the flag and the -1 score are checked.
    if (!c.scored) continue;
    EXPECT_EQ(result.PlayerDistance, c.score) << c.what;
    EXPECT_EQ(result.PlayerTime, c.time) << c.what;
    EXPECT_EQ(result.param[0], c.right) << c.what;
    EXPECT_EQ(result.param[1], c.wrong) << c.what;
  }
}

// With the fourth generator value set to 3, the loop keeps picking item 0 until play is over and
// three right picks are counted. The ASSERT_LT bound stops an endless loop if play never ends.
TEST(AntHeadRun, PlayEndsWithTheLevelsLastBoard) {
  PlayedRun run;
  run.game.Field().m_GenVar[3] = 3;
  ASSERT_EQ(run.game.StartLevel(0, 1), 0);
  int picks = 0;
  while (!run.game.IsGameOver() || run.game.Field().m_nMovesRight < 3) {
    ASSERT_LT(++picks, 10);
    run.game.Field().SelectItem(0);
  }
  EXPECT_EQ(run.game.Field().m_nMovesRight, 3);
}

// The picks give one right and one wrong move, and 95 ticks at 30 a second give the 3 seconds
// checked below.
TEST(AntHeadRun, SavedRunRestoresClockCountersAndBoard) {
  PlayedRun run(4);
  ASSERT_EQ(run.game.StartLevel(2, 1), 0);
  run.game.Field().SelectItem(0);
  run.game.Field().SelectItem(1);
  for (int i = 0; i < 95; ++i) run.game.Tick();
  CeIniParser profile;
  SIniSectionInfo* section = EmptySection(profile);
  ASSERT_EQ(run.game.SaveGameState(section), 1);
  ASSERT_EQ(run.game.SaveGameState(section), 1) << "saving again replaces the keys";

  // A different seed means the restored board's features can only have come from the save, not
  // from the same generator rerun.
  PlayedRun restored(8);
  ASSERT_EQ(restored.game.StartLevel(2, 1), 0) << "the run's own level runs when its save is restored";
  ASSERT_EQ(restored.game.LoadGameState(section), 1);
  EXPECT_EQ(restored.game.m_dwTimer, 95u);
  EXPECT_EQ(restored.game.m_nLevelNum, 1);
  EXPECT_EQ(restored.game.m_nDifficulty, 2);
  EXPECT_EQ(restored.game.Field().m_nMovesRight, 1);
  EXPECT_EQ(restored.game.Field().m_nMovesWrong, 1);
  ASSERT_EQ(restored.game.Field().ItemCount(), run.game.Field().ItemCount());
  EXPECT_EQ(restored.game.Field().Item(0).features, run.game.Field().Item(0).features);
  EXPECT_EQ(restored.game.CalcResults(30).PlayerTime, 3);

  // Both 5 and 1 differ from the running difficulty 2, so each load is refused with CE_E_FAIL,
  // names a problem, and leaves the model unchanged.
  for (int32_t difficulty : {5, 1}) {
    section->ReplaceInt("m_nDifficulty", difficulty);
    const char* problem = nullptr;
    EXPECT_EQ(restored.game.LoadGameState(section, &problem), CE_E_FAIL) << difficulty;
    EXPECT_NE(problem, nullptr) << difficulty;
    EXPECT_EQ(restored.game.m_nDifficulty, 2) << "a refused state changes nothing";
  }
  // A null section loads nothing and returns 0, not CE_E_FAIL.
  EXPECT_EQ(restored.game.LoadGameState(nullptr), 0);
}

// A run of the shipped easy level (five boards of eight creatures at most)
// and score arrays, with the saved run `keys` over its first board's save.
struct ShippedRun : PlayedRun {
  // Seed 4, then 300 ticks of play, then a save of the first board. Each pair in `keys` overwrites
  // one saved value, so a row changes only what it names.
  explicit ShippedRun(const std::vector<std::pair<const char*, int32_t>>& keys = {}, int32_t difficulty = 0)
      : PlayedRun(4) {
    game.Field().SetLevelSource(tovali::test::ShippedGamesSection("ant_head_game_field"), false);
    game.ReadScoreArrays(tovali::test::ShippedGamesSection("ant_head_wnd"));
    EXPECT_EQ(game.StartLevel(difficulty, 1), 0);
    for (int32_t tick = 0; tick < 300; ++tick) game.Tick();
    saved = EmptySection(store);
    game.SaveGameState(saved);
    for (const auto& [key, value] : keys) saved->ReplaceInt(key, value);
  }
  // `saved` points into `store`, so the parser must live as long as the struct.
  CeIniParser store;
  SIniSectionInfo* saved = nullptr;
};

// Every value a saved run holds, at the most a real easy run reaches and
// one past it: at the bound the run comes back and, played to its last
// board, shows a panel that adds up; past it the run is refused naming the
// key, and the fresh level of the run's difficulty stays.
TEST(AntHeadRun, EverySavedValueHoldsUpToWhatARunReachesAndNoFurther) {
  // Leaving only m_nFieldsLeft at 0 claims the last board while the saved right picks stay at 0,
  // and the load names m_nMovesRight as the value that does not fit.
  struct Row {
    std::vector<std::pair<const char*, int32_t>> keys;
    const char* refused;  // the key named, or null: restored
  } rows[] = {
      {{{"m_dwTimer", kMostRunTicks}}, nullptr},
      {{{"m_dwTimer", kMostRunTicks + 1}}, "m_dwTimer"},
      {{{"m_nLevelNum", 0}}, nullptr},
      {{{"m_nLevelNum", 2}}, "m_nLevelNum"},
      {{{"m_nFieldsLeft", 0}, {"m_nMovesRight", 4}}, nullptr},  // the last of five boards
      {{{"m_nFieldsLeft", 5}}, "m_nFieldsLeft"},
      {{{"m_nFieldsLeft", 0}}, "m_nMovesRight"},  // four boards made, none picked
      {{{"m_nMovesWrong", kMostRunMoves}}, nullptr},
      {{{"m_nMovesWrong", kMostRunMoves + 1}}, "m_nMovesWrong"},
      {{{"ItemsCount", 9}}, "ItemsCount"},
      {{{"m_nDifficulty", 1}}, "m_nDifficulty is not the run's"},
  };
  // Each row saves one run and loads it into a second, fresh run of the same difficulty. A refusal
  // must leave that fresh run's difficulty and boards left as they were.
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.keys[0].first) + " = " + std::to_string(row.keys[0].second));
    ShippedRun saved(row.keys);
    ShippedRun run;
    const int32_t freshLeft = run.game.Field().m_nFieldsLeft;
    const char* problem = nullptr;
    if (row.refused != nullptr) {
      EXPECT_EQ(run.game.LoadGameState(saved.saved, &problem), CE_E_FAIL);
      EXPECT_STREQ(problem, row.refused);
      EXPECT_EQ(run.game.m_nDifficulty, 0);
      EXPECT_EQ(run.game.Field().m_nFieldsLeft, freshLeft) << "the fresh level stays";
      continue;
    }
    ASSERT_EQ(run.game.LoadGameState(saved.saved, &problem), 1) << (problem != nullptr ? problem : "");
    EAntHeadPick pick = EAntHeadPick::kNone;
    // At most five picks of item 0. A save set to the last board ends at the first pick, and a
    // fresh one ends at the fifth.
    for (int32_t board = 0; board < 5 && pick != EAntHeadPick::kRightLastBoard; ++board) {
      pick = run.game.Field().SelectItem(0);
    }
    ASSERT_EQ(pick, EAntHeadPick::kRightLastBoard);
    const SAntHeadResult result = run.game.CalcResults(30);
    // Either way the run adds up to five right picks, one for each board, which the results panel
    // must total.
    EXPECT_EQ(result.param[0], 5) << "a right pick a board";
    tovali::test::ExpectPanelAddsUp("ant_head_show_results", result, 0);
  }
}
