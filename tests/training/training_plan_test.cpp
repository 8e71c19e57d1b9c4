// The daily training plan on an in-memory profile with today fixed: the day
// size, the day boundary, result intake, completion history, Vizaz Izaze,
// the hint, the level bar and the training diploma.
#include "training/training_plan.h"

#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "foundation/date_time.h"
#include "platform/clock.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tests/support/temp_dir.h"
#include "training/minigame_info.h"

namespace tovali::test {
namespace {

class PlanTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EFakeClock::Install();
    Today(2026, 12, 14);
    GetAppContext().m_Profile.FreeAll();
    GetAppContext().m_Profile.NewFile(1, -1);
  }
  void TearDown() override {
    GetAppContext().m_Profile.FreeAll();
    EFakeClock::Uninstall();
  }
  static void Today(int32_t y, int32_t m, int32_t d) { ASSERT_TRUE(EFakeClock::SetNow(y, m, d, 12, 0, 0)); }
  // A variant of game `id` at `diff`; `open` makes it opened and playable.
  SMiniGameDescription* Variant(uint32_t id, int32_t diff, bool open, int32_t needed = 4) {
    auto game = std::make_unique<SMiniGameDescription>();
    game->ID = id;
    game->mg_id = MakeMGID(id, diff);
    game->diff = diff;
    game->flags = open ? (MGI_OPENED | MGI_AVAILABLE) : 0;
    game->section = "g" + std::to_string(game->mg_id);
    game->level_up_param[1] = 600;
    game->level_up_param[2] = needed;
    game->level_up_param[3] = 2;
    games_.push_back(std::move(game));
    registry_.push_back(games_.back().get());
    return games_.back().get();
  }
  // n games, each with one opened easy variant.
  void OpenGames(int32_t n) {
    for (int32_t i = 0; i < n; ++i) Variant(101 + static_cast<uint32_t>(i), 0, true);
  }
  static SIniSectionInfo* Section(const char* name) { return GetAppContext().m_Profile.FindSection(name); }
  static SIniSectionInfo* Add(const char* name) {
    auto& store = GetAppContext().m_Profile;
    if (auto* found = store.FindSection(name)) return found;
    return store.GetSection(store.AddSection(0, name, 512));
  }
  static std::string Value(const char* section, const char* key) {
    const SIniSectionInfo* s = Section(section);
    const char* v = s ? s->GetValue(key) : nullptr;
    return v ? v : "(none)";
  }
  // Plays the game at `index` to the end with `result`, as the screen does.
  void Play(CTrainingPlan& plan, int32_t index, int32_t result) {
    SStartRequest start = plan.PrepareStart(*plan.GetItem(index));
    ASSERT_NE(start.mgid, 0u);
    if (result == 1) {
      std::string key = std::to_string(start.mgid) + "_mg_res";
      std::string record = std::to_string(start.mgid) + " 300 0 40 600 0 0 0";
      if (!Section("brain_train")->GetValue(key.c_str())) Section("brain_train")->SetValue(key.c_str(), record.c_str());
    }
    plan.TakeResult(result, registry_);
  }

  std::vector<std::unique_ptr<SMiniGameDescription>> games_;
  CTrainingPlan::Registry registry_;
};

// Records are read as strtol reads them: a record written by an older
// build, or damaged, gives the same numbers it always did.
TEST(ReadIntegers, ReadsAsTheCLibraryDoes) {
  struct Case {
    const char* text;
    std::vector<int32_t> expected;
  };
  const Case cases[] = {
      {"20090301 77 5 1", {20090301, 77, 5, 1}},
      {"  \t-12 +7\n3", {-12, 7, 3, 0}},
      {"99999999999 -99999999999", {INT32_MAX, INT32_MIN, 0, 0}},
      {"12abc 5", {12, 0, 0, 0}},   // the first field that is no number ends the reading
      {"- 5", {0, 0, 0, 0}},         // a sign alone is no number
      {"", {0, 0, 0, 0}},
  };
  for (const Case& c : cases) {
    int32_t values[4] = {-1, -1, -1, -1};
    EXPECT_TRUE(ReadIntegers(c.text, values, 4)) << c.text;
    EXPECT_EQ(std::vector<int32_t>(values, values + 4), c.expected) << c.text;
  }
  int32_t values[2] = {-1, -1};
  EXPECT_FALSE(ReadIntegers(nullptr, values, 2));
  EXPECT_EQ(values[0], 0);
}

TEST(DaySize, BothForms) {
  struct Case {
    int32_t playable;
    SDaySize first, second;
  } cases[] = {
      {0, {2, 2}, {2, 2}},   // an empty list still asks for two
      {1, {2, 2}, {2, 2}},
      {4, {2, 2}, {2, 2}},
      {5, {3, 2}, {3, 2}},
      {10, {5, 2}, {5, 2}},
      {11, {4, 3}, {5, 2}},  // h 6 -> a third, rounded up
      {12, {4, 3}, {5, 2}},
      {16, {4, 4}, {5, 2}},  // a third is 6 -> a quarter
      {18, {5, 4}, {5, 2}},
  };
  for (const Case& c : cases) {
    SDaySize first = CTrainingPlan::DaySize(ETrainingForm::First, c.playable);
    SDaySize second = CTrainingPlan::DaySize(ETrainingForm::Second, c.playable);
    EXPECT_EQ(first.items, c.first.items) << c.playable;
    EXPECT_EQ(first.subItems, c.first.subItems) << c.playable;
    EXPECT_EQ(second.items, c.second.items) << c.playable;
    EXPECT_EQ(second.subItems, 2) << c.playable;
  }
}

TEST_F(PlanTest, ListTakesTheHardestPlayableVariantAndKeepsRegistryOrder) {
  Variant(105, 0, true);
  Variant(101, 0, false);
  Variant(105, 1, true);
  Variant(105, 2, false);  // not opened: not taken
  Variant(101, 1, true);
  CTrainingPlan plan;
  ASSERT_EQ(plan.UpdateGamesList(registry_), 0);
  ASSERT_EQ(plan.GetCount(), 2);
  EXPECT_EQ(plan.GetItem(0)->ID, 105);
  EXPECT_EQ(plan.GetItem(0)->mg_id, 1051u);
  EXPECT_EQ(plan.GetItem(0)->max_dif, 1);
  EXPECT_EQ(plan.GetItem(1)->ID, 101);
  EXPECT_EQ(plan.GetItem(1)->mg_id, 1011u);
  EXPECT_EQ(plan.GetItem(1)->section, "g1011");

  // A locked game keeps its first variant's texts and no MGID.
  Variant(109, 0, false);
  plan.UpdateGamesList(registry_);
  EXPECT_EQ(plan.GetItem(2)->max_dif, -1);
  EXPECT_EQ(plan.GetItem(2)->mg_id, 0u);
}

TEST_F(PlanTest, DayBoundary) {
  OpenGames(5);
  CTrainingPlan plan;
  plan.UpdateGamesList(registry_);
  // No plan yet: one is made for today.
  EXPECT_EQ(plan.TryNewDay(registry_), EDayBoundary::NewPlan);
  EXPECT_EQ(Value("brain_train", "date"), "20261214");
  EXPECT_EQ(Value("brain_train", "train_items_count"), "3");
  EXPECT_EQ(Value("brain_train", "mg_count"), "5");
  EXPECT_EQ(plan.TryNewDay(registry_), EDayBoundary::SameDay);

  // Unfinished, several idle days later: form 1 asks, form 2 keeps the date.
  Play(plan, 0, 1);
  Today(2026, 12, 18);
  EXPECT_EQ(plan.TryNewDay(registry_), EDayBoundary::AskUnfinished);
  EXPECT_EQ(Value("brain_train", "date"), "20261214");
  CTrainingPlan second(ETrainingForm::Second);
  second.UpdateGamesList(registry_);
  EXPECT_EQ(second.TryNewDay(registry_), EDayBoundary::KeptUnfinished);
  EXPECT_EQ(Value("brain_train", "date"), "20261214");
  EXPECT_EQ(second.GetItem(0)->done, 1);
  // "Yes" makes a fresh plan for today.
  EXPECT_EQ(plan.CreateNewPlan(registry_), 1);
  EXPECT_EQ(Value("brain_train", "date"), "20261218");
  EXPECT_EQ(plan.DoneCount(), 0);
  EXPECT_EQ(plan.GetItem(0)->done, 0);

  // Complete: the next day replaces it silently.
  for (int32_t i = 0; i < 3; ++i) Play(plan, i, 1);
  ASSERT_TRUE(plan.IsComplete());
  Today(2026, 12, 19);
  EXPECT_EQ(plan.TryNewDay(registry_), EDayBoundary::NewPlan);
  EXPECT_EQ(Value("brain_train", "date"), "20261219");
}

TEST_F(PlanTest, ResultIntake) {
  OpenGames(5);
  CTrainingPlan plan;
  plan.UpdateGamesList(registry_);
  plan.TryNewDay(registry_);

  // No score or aborted: nothing counted, the game is selected again.
  plan.PrepareStart(*plan.GetItem(2));
  EXPECT_EQ(plan.TakeResult(2, registry_), 2);
  plan.PrepareStart(*plan.GetItem(2));
  EXPECT_EQ(plan.TakeResult(3, registry_), 2);
  EXPECT_EQ(plan.DoneCount(), 0);
  EXPECT_EQ(Section("bt_load_mg"), nullptr);

  SStartRequest start = plan.PrepareStart(*plan.GetItem(1));
  EXPECT_EQ(start.runFlags, MGF_TRAINING);
  EXPECT_EQ(Value("bt_load_mg", "MGID"), "1020");
  EXPECT_EQ(plan.TakeResult(1, registry_), 1);
  EXPECT_EQ(plan.DoneCount(), 1);
  EXPECT_EQ(Value("brain_train", "done_1_mgid"), "1020");
  EXPECT_EQ(plan.GetItem(1)->done, 1);

  // A done game goes as quick play and is never counted again.
  start = plan.PrepareStart(*plan.GetItem(1));
  EXPECT_EQ(start.runFlags, MGF_FREE_PLAY);
  EXPECT_EQ(Value("bt_load_mg", "qpMGID"), "1020");
  EXPECT_EQ(Value("bt_load_mg", "MGID"), "(none)");
  EXPECT_EQ(plan.TakeResult(1, registry_), 1);
  EXPECT_EQ(plan.DoneCount(), 1);

  // Reactivation without a recorded run selects the first game.
  EXPECT_EQ(plan.TakeResult(1, registry_), 0);
  EXPECT_EQ(plan.DoneCount(), 1);
}

TEST_F(PlanTest, RecordedRunSurvivesASaveAndRestore) {
  OpenGames(3);
  CTrainingPlan plan;
  plan.UpdateGamesList(registry_);
  plan.TryNewDay(registry_);
  plan.PrepareStart(*plan.GetItem(0));
  // The profile as a restarted program reads it back.
  const CString path(TempPath("plan_User_1.ino").c_str(), -1);
  ASSERT_EQ(GetAppContext().m_Profile.SaveFile(0, path), 1);
  GetAppContext().m_Profile.FreeAll();
  // As the main window loads a profile: read, then copied into owned sections.
  CeIniParser loaded;
  loaded.SetScramble(1);
  ASSERT_GE(loaded.LoadFile(path, -1), 0);
  ASSERT_GE(GetAppContext().m_Profile.CopyAllSectionsFrom(&loaded, -1), 0);
  CTrainingPlan restored;
  restored.UpdateGamesList(registry_);
  EXPECT_EQ(restored.TakeResult(1, registry_), 0);
  EXPECT_EQ(restored.DoneCount(), 1);
}

TEST_F(PlanTest, DamagedCounterNeverWalksPastTheRecords) {
  OpenGames(2);
  CTrainingPlan plan;
  plan.UpdateGamesList(registry_);
  plan.TryNewDay(registry_);
  Section("brain_train")->DeleteKey("done_counter");
  Section("brain_train")->SetValue("done_counter", "2147483647");
  Section("brain_train")->SetValue("done_1_mgid", "1010");
  EXPECT_EQ(plan.UpdateGamesList(registry_), 0);
  EXPECT_EQ(plan.GetItem(0)->done, 1);
  // Counting on from a damaged counter stays in range.
  plan.PrepareStart(*plan.GetItem(1));
  plan.TakeResult(1, registry_);
  EXPECT_LE(plan.DoneCount(), 1001);
}

TEST_F(PlanTest, CompletionWritesTheHistoryOnce) {
  OpenGames(3);
  CTrainingPlan plan;
  plan.UpdateGamesList(registry_);
  plan.TryNewDay(registry_);
  Add("bt_history")->SetInt("last_tr_num", 6);
  Play(plan, 0, 1);
  EXPECT_EQ(plan.WriteCompletion(), 0);  // not complete yet
  Play(plan, 2, 1);
  ASSERT_EQ(plan.WriteCompletion(), 1);
  EXPECT_EQ(plan.WriteCompletion(), 0);
  EXPECT_EQ(Value("brain_train", "all_done"), "1");
  EXPECT_EQ(Value("bt_history", "last_tr_num"), "7");
  EXPECT_EQ(Value("bt_history", "d7"), "20261214 2");
  EXPECT_EQ(Value("bt_history", "g7_1"), "1010 300 0 40 600 0 0 0");
  EXPECT_EQ(Value("bt_history", "g7_2"), "1030 300 0 40 600 0 0 0");
  EXPECT_EQ(Value("bt_hdate", "20261214"), "1 7");
  EXPECT_EQ(Value("brain_train", "active_train"), "20261214 7 1 0");

  // A second training the same day (after a reset).
  plan.Reset();
  plan.UpdateGamesList(registry_);
  plan.TryNewDay(registry_);
  Play(plan, 0, 1);
  Play(plan, 1, 1);
  ASSERT_EQ(plan.WriteCompletion(), 1);
  EXPECT_EQ(Value("bt_hdate", "20261214"), "2 7");
  EXPECT_EQ(Value("brain_train", "active_train"), "20261214 8 2 0");
  EXPECT_EQ(Value("bt_history", "d8"), "20261214 2");
}

TEST_F(PlanTest, SecondFormHistoryCarriesVizazIzaze) {
  OpenGames(2);
  CTrainingPlan plan(ETrainingForm::Second);
  plan.UpdateGamesList(registry_);
  plan.TryNewDay(registry_);
  Play(plan, 0, 1);
  Play(plan, 1, 1);
  ASSERT_EQ(plan.WriteCompletion(85), 1);
  EXPECT_EQ(Value("bt_history", "d1"), "20261214 2 85 0");
  EXPECT_EQ(Value("bt_hdate", "20261214"), "1 1 85 0");
  EXPECT_EQ(Value("brain_train", "brain_power"), "85");
}

TEST_F(PlanTest, VizazIzaze) {
  Variant(101, 1, true, 4);
  Variant(102, 0, false);
  CTrainingPlan plan(ETrainingForm::Second);
  plan.UpdateGamesList(registry_);
  plan.TryNewDay(registry_);
  Add("stat_g1011")->SetInt("dif_up_progress", 2);  // 50 %
  const int32_t params[4] = {10, 20, 100, 5};
  EXPECT_EQ(plan.BrainPower(params), 20 + 10);  // not done yet
  plan.PrepareStart(*plan.GetItem(0));
  plan.TakeResult(1, registry_);

  struct Case {
    const char* record;
    int32_t expected;
  } cases[] = {
      {"1011 300 0 40 600 0 0 0", 85},   // divisor: the level-up score
      {"1011 300 150 40 1 0 0 0", 0},    // level-up score 1: the distance, 100 x 300 / 150
      {"1011 7000 0 40 0 0 0 0", 135},   // neither: 7000
  };
  cases[1].expected = 20 + 10 + 200 + 5;
  for (const Case& c : cases) {
    Section("brain_train")->DeleteKey("1011_mg_res");
    Section("brain_train")->SetValue("1011_mg_res", c.record);
    EXPECT_EQ(plan.BrainPower(params), c.expected) << c.record;
  }
}

TEST_F(PlanTest, HintAvoidsRememberedGamesWhileOthersRemain) {
  OpenGames(4);
  CTrainingPlan plan(ETrainingForm::Second);
  plan.UpdateGamesList(registry_);
  // The least advanced game first: 101 has progress, 102..104 none.
  Add("stat_g1010")->SetInt("dif_up_progress", 3);
  std::vector<int32_t> named;
  for (int32_t i = 0; i < 4; ++i) named.push_back(plan.ChooseHint());
  // Four games, all on one difficulty: the memory holds three ids, so no id
  // comes back before three others were named.
  EXPECT_EQ(named[0], 102);
  EXPECT_EQ(named[1], 103);
  EXPECT_EQ(named[2], 104);
  EXPECT_EQ(named[3], 101);
  EXPECT_EQ(Value("bt_hints", "last"), "3 101 104 103");

  // Everything mastered: no hint, the memory stays.
  for (auto& game : games_) game->flags |= MGI_ALL_DONE;
  plan.UpdateGamesList(registry_);
  EXPECT_EQ(plan.ChooseHint(), 0);
  EXPECT_EQ(Value("bt_hints", "last"), "3 101 104 103");
}

TEST(LevelBar, Cells) {
  struct Case {
    const char* what;
    int32_t progress, needed, cells;
    SLevelBarCells expected;
  } cases[] = {
      {"1 % shows a half cell", 1, 100, 5, {1, 0, 1}},
      {"half way", 50, 100, 5, {50, 2, 1}},
      {"all the way", 4, 4, 5, {100, 5, 0}},
      {"beyond clamps", 9, 4, 5, {100, 5, 0}},
      {"negative progress", -1, 4, 5, {0, 0, 0}},
      {"nothing needed: 0 %", 3, 0, 5, {0, 0, 0}},
      {"negative needed: 0 %", 3, -2, 5, {0, 0, 0}},
      {"a damaged cell count is held to the most cells", 4, 4, 2147483647, {100, kMaxLevelBarCells, 0}},
  };
  for (const Case& c : cases) {
    SLevelBarCells got = LevelBarCells(c.progress, c.needed, c.cells);
    EXPECT_EQ(got.percent, c.expected.percent) << c.what;
    EXPECT_EQ(got.full, c.expected.full) << c.what;
    EXPECT_EQ(got.half, c.expected.half) << c.what;
  }
}

TEST_F(PlanTest, TrainingDiploma) {
  Variant(101, 0, true);
  Variant(101, 1, true);
  Variant(102, 0, true);
  SIniSectionInfo* diploma = Add("all_done_diploma");
  diploma->SetInt("all_done", 101);
  diploma->SetInt("all_done", 101);
  // Without "total_games_count" the registry's two games count.
  EXPECT_FALSE(TrainingDiplomaDue(0, 0, registry_));
  EXPECT_TRUE(TrainingDiplomaDue(0, 1, registry_));
  diploma->SetInt("all_done", 102);
  EXPECT_TRUE(TrainingDiplomaDue(0, 0, registry_));
  EXPECT_FALSE(TrainingDiplomaDue(0, 3, registry_));
  diploma->SetBool("bt_dimploma", 1);
  EXPECT_FALSE(TrainingDiplomaDue(0, 2, registry_));
}

}  // namespace
}  // namespace tovali::test
