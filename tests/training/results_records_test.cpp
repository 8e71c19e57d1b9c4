// The results bookkeeping on stores in memory: logs, statistics and the last
// three, the best three, the level rules and their queue, the assessment and
// training records, and the publish request.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "training/results_records.h"

namespace tovali::test {
namespace {

// Passed as the day to every CResultsRecords the fixture builds. The tests expect it back as
// last_play, as the key of a daily log line, as the first field of a training log line and as the
// date of a newly entered best row.
constexpr uint32_t kToday = 20261214;
// The game ID that the three fake variants share. The assessment record's key "901_res" and the
// statistics section's "ID" both come from it.
constexpr uint32_t kGame = 901;

// All state lives in the two stores, the registry and counter_. Records() builds a fresh
// CResultsRecords over them for each call, so one test step sees what the previous one wrote only
// through those stores.
class RecordsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    // The file index is kept because sections that tests add by hand must name it. A negative
    // index stops the test.
    profileFile_ = profile_.NewFile(1, -1);
    ASSERT_GE(profileFile_, 0);
    // The settings store gets a file of its own as well, since the best rows are written through
    // it.
    ASSERT_GE(settings_.GetParser().NewFile(1, -1), 0);
    // Easy, medium and hard of one game, L = (400, 600, 3, 0); only easy is
    // open. A second game opens once the level-up counter reaches 1.
    AddVariant("fake_easy", 9010, 0, {400, 600, 3, 0}, MGI_OPENED | MGI_AVAILABLE);
    // Every variant but fake_easy starts with no flags, so medium, hard and other_easy are neither
    // opened nor available until a level change reaches them.
    AddVariant("fake_medium", 9011, 1, {400, 600, 3, 0}, 0);
    AddVariant("fake_hard", 9012, 2, {400, 600, 3, 0}, 0);
    AddVariant("other_easy", 9020, 0, {400, 600, 3, 1}, 0, 902);
  }
  // The registry holds raw pointers made by AddVariant, including those added inside a test, and
  // each is deleted here.
  void TearDown() override {
    for (int32_t i = 0; i < games_.GetSize(); ++i) delete games_[i];
  }
  void AddVariant(const char* section, uint32_t mgid, int32_t diff, std::vector<int32_t> level, uint32_t flags,
                  uint32_t id = kGame) {
    auto* game = new SMiniGameDescription;
    game->mg_id = mgid;
    game->ID = id;
    game->section = section;
    game->diff = diff;
    game->flags = flags;
    game->name = CString(section);
    game->short_name = CString(section);
    // `level` must hold at least four values, because indexes 0 to 3 are read without a check.
    for (int i = 0; i < 4; ++i) game->level_up_param[i] = level[static_cast<size_t>(i)];
    games_.Add(game);
  }
  // Linear search by variant ID that returns nullptr when none matches. Callers dereference the
  // result directly, so they must pass an ID added in SetUp or in the test.
  SMiniGameDescription* Variant(uint32_t mgid) {
    for (int32_t i = 0; i < games_.GetSize(); ++i) {
      if (games_[i]->mg_id == mgid) return games_[i];
    }
    return nullptr;
  }
  // The run record of a variant, as the manager fills it.
  SMiniGameInfo Run(uint32_t mgid, int32_t score, uint32_t runFlags = MGF_TRAINING, uint32_t playerFlags = 0) {
    // Name, ShortName and BMDifArr take addresses inside the registry's description. The info must
    // not outlive games_, and later edits to the description show through it, which the assessment
    // test relies on.
    const SMiniGameDescription* game = Variant(mgid);
    SMiniGameInfo info;
    info.ID = game->ID;
    info.MGID = mgid;
    info.MGFlags = runFlags;
    info.ItemFlags = game->flags;
    info.Name = &game->name;
    info.ShortName = &game->short_name;
    info.IntGameName = game->section.c_str();
    info.Difficulty = game->diff;
    info.LevelUpParam = game->level_up_param;
    info.BMDifArr = &game->bm_dif_arr;
    info.PlayerScore = score;
    info.PlayerFlags = playerFlags;
    // The fixed distance 3, time 40 and pass count 2 are the "3 40 ... 2" fields in the expected
    // log and record strings.
    info.PlayerDistance = 3;
    info.PlayerTime = 40;
    info.PassGameCount = 2;
    return info;
  }
  // Defaults to player Ann with user 1, which the best-row expectations name.
  CResultsRecords Records(const wchar_t* name = L"Ann", int32_t user = 1) {
    return CResultsRecords(profile_, profileFile_, &settings_, kToday, SRecordsPlayer{user, CString(name)});
  }
  // Runs a training result with the shared level-up counter. Most callers ignore the returned
  // status.
  int32_t Train(uint32_t mgid, int32_t score, uint32_t playerFlags = 0) {
    return Records().UpdateTrainingResult(Run(mgid, score, MGF_TRAINING, playerFlags), games_, &counter_);
  }
  std::string Value(const char* section, const char* key) {
    const SIniSectionInfo* found = profile_.FindSection(section);
    const char* value = found != nullptr ? found->GetValue(key) : nullptr;
    return value != nullptr ? value : "<none>";
  }
  std::string Setting(const char* section, const char* key) {
    const SIniSectionInfo* found = settings_.GetParser().FindSection(section);
    const char* value = found != nullptr ? found->GetValue(key) : nullptr;
    return value != nullptr ? value : "<none>";
  }
  // Every record of a key, in order.
  std::vector<std::string> All(const CeIniParser& store, const char* section, const char* wanted) {
    std::vector<std::string> values;
    const SIniSectionInfo* found = store.FindSection(section);
    const char* key = nullptr;
    const char* value = nullptr;
    // EnumKeys starts at offset 0 and returns the next offset, and the loop stops at any value not
    // above 0. Repeated keys are collected in store order, so queue and log checks can compare
    // whole vectors.
    for (int offset = found != nullptr ? found->EnumKeys(&key, &value, 0) : 0; offset > 0;
         offset = found->EnumKeys(&key, &value, offset)) {
      if (std::string(key) == wanted) values.emplace_back(value);
    }
    return values;
  }
  // The level-change queue keeps each kind (dif_up, dif_down, level_up, all_done, remove) as a
  // repeated key.
  std::vector<std::string> Queue(const char* kind) { return All(profile_, kLevelQueueSection, kind); }
  // Row numbers start at 1. Each row is four keys: name, score, user_id and a fixed date that
  // differs from kToday, so a row written by the code under test can be told from one made here.
  void AddBestRow(int32_t row, const char* name, int32_t score, int32_t user) {
    const std::string section = "best_fake_easy";
    const std::string prefix = std::to_string(row);
    settings_.SetString(section.c_str(), (prefix + "_name").c_str(), CString(name));
    settings_.SetInt(section.c_str(), (prefix + "_score").c_str(), score);
    settings_.SetInt(section.c_str(), (prefix + "_user_id").c_str(), user);
    settings_.SetInt(section.c_str(), (prefix + "_date").c_str(), 20260101);
  }
  // Formats each row as "name score", with the name as ReadBestRows returns it, which may come
  // from the users section rather than from the row.
  std::vector<std::string> BestNames() {
    std::vector<std::string> names;
    for (const SBestRow& row : ReadBestRows(&settings_, "best_fake_easy")) {
      names.push_back(std::string(row.name.GetMultiByte()) + " " + std::to_string(row.score));
    }
    return names;
  }

  CeIniParser profile_;
  int profileFile_ = -1;
  CGameSettings settings_;
  MiniGameRegistry games_;
  // The level-up counter that training updates raise through a pointer. It is never reset between
  // cases of one test unless a test does so itself.
  int32_t counter_ = 0;
};

TEST_F(RecordsTest, CountedScoresFillTheLastThreeAndTheAverages) {
  struct Step {
    int32_t score;
    const char* lres;
    const char* temp;
    const char* aver;
  };
  // lres is the count followed by the scores, newest first, at most three. For example, 500, 300,
  // 100 give "3 100 300 500" and an average of 900/3 = 300. The fourth score, 200, drops the
  // oldest 500: (200+100+300)/3 = 200. aver_score stays -1 until three scores are held.
  const std::vector<std::vector<Step>> sequences = {
      {{500, "1 500", "500", "-1"},
       {300, "2 300 500", "400", "-1"},
       {100, "3 100 300 500", "300", "300"},
       {200, "3 200 100 300", "200", "200"}},
      // The average truncates.
      {{100, "1 100", "100", "-1"}, {100, "2 100 100", "100", "-1"}, {101, "3 101 100 100", "100", "100"}},
  };
  for (const auto& sequence : sequences) {
    // Each sequence starts with no history. Because the section goes away, best_score ends at 101
    // and not at the first sequence's 500.
    profile_.RemoveSection(profile_.FindSectionIndex("stat_fake_easy"));
    for (const Step& step : sequence) {
      // The second argument is 1 for counted runs. The quick-play test passes 0 and sees the last
      // three and the averages stay at 0.
      ASSERT_EQ(Records().UpdateStats(Run(9010, step.score), 1), 1);
      EXPECT_EQ(Value("stat_fake_easy", "lres"), step.lres) << step.score;
      EXPECT_EQ(Value("stat_fake_easy", "temp_aver_score"), step.temp) << step.score;
      EXPECT_EQ(Value("stat_fake_easy", "aver_score"), step.aver) << step.score;
    }
  }
  EXPECT_EQ(Value("stat_fake_easy", "ID"), "901");
  EXPECT_EQ(Value("stat_fake_easy", "MGID"), "9010");
  EXPECT_EQ(Value("stat_fake_easy", "name"), "fake_easy");
  EXPECT_EQ(Value("stat_fake_easy", "last_play"), std::to_string(kToday));
  EXPECT_EQ(Value("stat_fake_easy", "best_score"), "101");
}

TEST_F(RecordsTest, QuickPlayOnANeverTrainedVariantChangesScoresAndBestOnly) {
  ASSERT_EQ(Records().UpdateStats(Run(9010, 250, MGF_FREE_PLAY), 0), 1);
  ASSERT_EQ(Records().UpdateStats(Run(9010, 120, MGF_FREE_PLAY), 0), 1);
  EXPECT_EQ(Value("stat_fake_easy", "last_score"), "120");
  EXPECT_EQ(Value("stat_fake_easy", "best_score"), "250");
  EXPECT_EQ(Value("stat_fake_easy", "aver_score"), "0");
  EXPECT_EQ(Value("stat_fake_easy", "temp_aver_score"), "0");
  EXPECT_EQ(Value("stat_fake_easy", "lres"), "0");
  EXPECT_EQ(Value("stat_fake_easy", "dif_up_progress"), "0");
  // Both quick-play scores enter the best table, higher first, even though neither counts toward
  // the averages.
  EXPECT_EQ(BestNames(), (std::vector<std::string>{"Ann 250", "Ann 120"}));
}

// A count of 9 exceeds the three slots, so all of lres reads as zeros. The one new score then
// gives "3 90 0 0" and an average of 90/3 = 30.
TEST_F(RecordsTest, DamagedLastThreeReadAsZeros) {
  profile_.GetSection(profile_.AddSection(profileFile_, "stat_fake_easy", 512))->SetValue("lres", "9 1 2 3 4 5 6 7 8 9");
  ASSERT_EQ(Records().UpdateStats(Run(9010, 90), 1), 1);
  EXPECT_EQ(Value("stat_fake_easy", "lres"), "3 90 0 0");
  EXPECT_EQ(Value("stat_fake_easy", "aver_score"), "30");
}

// Each run of the day adds another value under the same day key, as "score distance time passes".
// A negative score is logged unchanged.
TEST_F(RecordsTest, DailyLogKeepsEveryRunOfTheDay) {
  SMiniGameInfo info = Run(9010, 70, MGF_FREE_PLAY);
  ASSERT_EQ(Records().WriteDailyLog(info), 1);
  info.PlayerScore = -5;
  ASSERT_EQ(Records().WriteDailyLog(info), 1);
  EXPECT_EQ(All(profile_, "dlog_fake_easy", std::to_string(kToday).c_str()),
            (std::vector<std::string>{"70 3 40 2", "-5 3 40 2"}));
  EXPECT_EQ(Value("dlog_fake_easy", "diff"), "0");
  // The second tables.
  info.PlayerFlags = PF_SECOND_TABLES;
  // PF_SECOND_TABLES sends the log, the statistics and the best rows to the "dlog2_", "stat2_" and
  // "best2_" sections.
  ASSERT_EQ(Records().WriteDailyLog(info), 1);
  ASSERT_EQ(Records().UpdateStats(info, 0), 1);
  EXPECT_NE(profile_.FindSection("dlog2_fake_easy"), nullptr);
  EXPECT_NE(profile_.FindSection("stat2_fake_easy"), nullptr);
  EXPECT_NE(settings_.GetParser().FindSection("best2_fake_easy"), nullptr);
}

TEST_F(RecordsTest, NegativeTrainingScoreIsCountedAgainLaterThatDay) {
  // RecordTrainingRun counts a run only while this section exists, as the end of the test shows.
  profile_.AddSection(profileFile_, kTrainingRunsSection, 512);
  SMiniGameInfo info = Run(9011, -1);
  ASSERT_EQ(Records().RecordTrainingRun(info, games_, &counter_), 1);
  // The negative score is stored as 0 in the statistics and in the log, yet no day record is
  // written, so the game can still be counted that day.
  EXPECT_EQ(Value("stat_fake_medium", "last_score"), "0");
  EXPECT_EQ(Value("stat_fake_medium", "lres"), "1 0");
  EXPECT_EQ(All(profile_, "log_fake_medium", "res"),
            (std::vector<std::string>{std::to_string(kToday) + " 0 3 40 0 0 0 2"}));
  EXPECT_EQ(Variant(9011)->skill, -1);  // the average of fewer than three
  EXPECT_EQ(Setting("best_fake_medium", "1_name"), "<none>");
  EXPECT_EQ(profile_.FindSection(kLevelQueueSection), nullptr);
  EXPECT_EQ(Value(kTrainingRunsSection, "9011_mg_res"), "<none>");
  // No points at all leaves the game open for the day as well.
  ASSERT_EQ(Records().RecordTrainingRun(Run(9011, 0), games_, &counter_), 1);
  EXPECT_EQ(Value(kTrainingRunsSection, "9011_mg_res"), "<none>");

  // The record is "mgid score distance time", then 600, which is medium's level_up_param[1] and
  // reads back as levelUpScore.
  ASSERT_EQ(Records().RecordTrainingRun(Run(9011, 300), games_, &counter_), 1);
  EXPECT_EQ(Value(kTrainingRunsSection, "9011_mg_res"), "9011 300 3 40 600 0 0 0");
  SRunRecord record;
  ASSERT_TRUE(ReadTrainingRecord(profile_, 9011, &record));
  EXPECT_EQ(record.score, 300);
  EXPECT_EQ(record.levelUpScore, 600);
  // Counted once a day: a further run leaves the log as it was.
  EXPECT_EQ(Records().RecordTrainingRun(Run(9011, 500), games_, &counter_), 0);
  EXPECT_EQ(ReadTrainingLog(profile_, "log_fake_medium").size(), 3u);
  // Without the day's section nothing is counted.
  profile_.RemoveSection(profile_.FindSectionIndex(kTrainingRunsSection));
  // Without the day's section even a variant never played gets no log section.
  EXPECT_EQ(Records().RecordTrainingRun(Run(9012, 500), games_, &counter_), 0);
  EXPECT_EQ(profile_.FindSection("log_fake_hard"), nullptr);
}

// With L = (400, 600, 3, 0), the cases show that dif_up names the variant risen into, while
// dif_down and remove name the variant left and its statistics. Progress reaches 3 after three
// scores of at least 600, and it is -1 after a low average. An average exactly at half the down
// score (200) stays. A forced rise needs no score, but a forced drop needs a nonzero one.
TEST_F(RecordsTest, LevelRules) {
  struct Case {
    const char* name;
    uint32_t mgid;
    std::vector<int32_t> scores;
    uint32_t playerFlags;
    uint32_t itemFlags;
    const char* progress;
    std::vector<std::string> down, up, done, remove;
  } cases[] = {
      {"three high scores move up", 9011, {600, 700, 650}, 0, 0, "3", {}, {"9012"}, {}, {"stat_fake_medium"}},
      {"two are not enough", 9011, {600, 700}, 0, 0, "2", {}, {}, {}, {}},
      {"a low average moves down", 9011, {100, 100, 100}, 0, 0, "-1", {"9011"}, {}, {}, {"stat_fake_medium"}},
      {"never below easy", 9010, {100, 100, 100, 100}, 0, 0, "-1", {}, {}, {}, {}},
      // Low scores drop a level only while the average is below half the
      // down score, not merely below the down score.
      {"an average between half and the down score stays", 9011, {300, 300, 300}, 0, 0, "0", {}, {}, {}, {}},
      {"an average of exactly half stays", 9011, {200, 200, 200}, 0, 0, "0", {}, {}, {}, {}},
      {"forced up at no score", 9010, {0}, PF_FORCE_LEVEL_UP, 0, "0", {}, {"9011"}, {}, {"stat_fake_easy"}},
      {"forced down needs a score", 9011, {0}, PF_FORCE_LEVEL_DOWN, 0, "0", {}, {}, {}, {}},
      {"forced down", 9011, {50}, PF_FORCE_LEVEL_DOWN, 0, "0", {"9011"}, {}, {}, {"stat_fake_medium"}},
      {"no level rule", 9011, {600, 600, 600}, PF_NO_LEVEL_RULE, 0, "3", {}, {}, {}, {}},
      {"mastered", 9012, {600, 600, 600}, 0, MGI_ALL_DONE, "0", {}, {}, {}, {}},
      {"hard mastered", 9012, {600, 600, 600}, 0, 0, "3", {}, {}, {"9012"}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // Each case starts from an empty profile and needs a new file index. The settings store and
    // counter_ carry over between cases.
    profile_.FreeAll();
    profileFile_ = profile_.NewFile(1, -1);
    // The item flags apply only while this case's runs are made, because Run copies them into
    // ItemFlags. Resetting them afterwards keeps the next case plain.
    Variant(c.mgid)->flags = c.itemFlags;
    for (int32_t score : c.scores) {
      SMiniGameInfo info = Run(c.mgid, score, MGF_TRAINING, c.playerFlags);
      ASSERT_EQ(Records().UpdateTrainingResult(info, games_, &counter_), 1);
    }
    Variant(c.mgid)->flags = 0;
    EXPECT_EQ(Value(("stat_" + Variant(c.mgid)->section).c_str(), "dif_up_progress"), c.progress);
    EXPECT_EQ(Queue("dif_down"), c.down);
    EXPECT_EQ(Queue("dif_up"), c.up);
    EXPECT_EQ(Queue("all_done"), c.done);
    EXPECT_EQ(Queue("remove"), c.remove);
  }
}

// 400 is the average of 300, 400 and 500. The forced rise gives 601, one above the up score 600.
// The forced drop gives 399, one below the down score 400.
TEST_F(RecordsTest, SkillFollowsTheAverageOrTheForcedRule) {
  for (int32_t score : {300, 400, 500}) Train(9011, score);
  EXPECT_EQ(Variant(9011)->skill, 400);
  Train(9011, 0, PF_FORCE_LEVEL_UP);
  EXPECT_EQ(Variant(9011)->skill, 601);
  Train(9011, 10, PF_FORCE_LEVEL_DOWN | PF_NO_LEVEL_RULE);
  EXPECT_EQ(Variant(9011)->skill, 399);
}

// With all four level parameters at zero, high scores neither build progress nor queue a change.
TEST_F(RecordsTest, VariantWithoutLevelParametersKeepsItsLevel) {
  for (int i = 0; i < 4; ++i) Variant(9011)->level_up_param[i] = 0;
  for (int32_t score : {600, 700, 800}) Train(9011, score);
  EXPECT_EQ(Value("stat_fake_medium", "dif_up_progress"), "0");
  EXPECT_EQ(profile_.FindSection(kLevelQueueSection), nullptr);
}

// The rise into medium raises the counter to 1, which meets other_easy's fourth parameter, so 9020
// is queued as level_up. Medium's statistics are prepared with the best score carried over and its
// own diff, but without aver_score.
TEST_F(RecordsTest, RiseIntoANewVariantPreparesItsStatisticsAndOpensByTheCounter) {
  Train(9010, 700);
  Train(9010, 800);
  Train(9010, 900);
  EXPECT_EQ(counter_, 1);
  EXPECT_EQ(Queue("dif_up"), std::vector<std::string>{"9011"});
  EXPECT_EQ(Queue("level_up"), std::vector<std::string>{"9020"});
  EXPECT_EQ(Value("stat_fake_medium", "best_score"), "900");
  EXPECT_EQ(Value("stat_fake_medium", "diff"), "1");
  EXPECT_EQ(Value("stat_fake_medium", "aver_score"), "<none>");

  // The kinds come back in queue order. Commit empties the queue and carries out the queued
  // removal of easy's statistics.
  CResultsRecords records = Records();
  EXPECT_EQ(records.GetLevelChangeKinds(), (std::vector<ELevelChange>{LC_DIF_UP, LC_LEVEL_UP}));
  EXPECT_EQ(records.HasLevelChanges(), 1);
  records.CommitLevelChanges();
  EXPECT_EQ(profile_.FindSection(kLevelQueueSection), nullptr);
  EXPECT_EQ(profile_.FindSection("stat_fake_easy"), nullptr);
  EXPECT_NE(profile_.FindSection("stat_fake_medium"), nullptr);
}

// Only a variant opened by the rise counts toward opening other games: medium
// opened already (quick play reached it, say), so the rise into it opens
// nothing more.
TEST_F(RecordsTest, ARiseIntoAnOpenVariantDoesNotCountTowardOpeningOtherGames) {
  // Medium is already opened here, so the rise into it leaves the counter at 0.
  Variant(9011)->flags |= MGI_OPENED | MGI_AVAILABLE;
  for (int32_t score : {700, 800, 900}) Train(9010, score);
  EXPECT_EQ(Queue("dif_up"), std::vector<std::string>{"9011"});
  EXPECT_EQ(counter_, 0);
  EXPECT_TRUE(Queue("level_up").empty());
}

TEST_F(RecordsTest, AChangeWaitingToBeShownIsCountedAndQueuedOnce) {
  // A third game opens at the second rise: it must not open from further
  // results that only reach the first rise again on later days.
  AddVariant("third_easy", 9030, 0, {400, 600, 3, 2}, 0, 903);
  // The fourth and fifth scores arrive after the rise is already queued. They must not queue it or
  // count it a second time.
  for (int32_t score : {700, 800, 900, 700, 650}) Train(9010, score);
  EXPECT_EQ(counter_, 1);
  EXPECT_EQ(Queue("dif_up"), std::vector<std::string>{"9011"});
  EXPECT_EQ(Queue("level_up"), std::vector<std::string>{"9020"});
  EXPECT_EQ(Queue("remove"), std::vector<std::string>{"stat_fake_easy"});

  // Dropping the queue stands in for the changes having been shown. The drop from medium is then
  // queued once, although four low runs and a forced-looking 50 follow.
  profile_.RemoveSection(profile_.FindSectionIndex(kLevelQueueSection));
  for (int32_t score : {100, 100, 100, 100, 50}) Train(9011, score);
  EXPECT_EQ(Queue("dif_down"), std::vector<std::string>{"9011"});
  EXPECT_EQ(Queue("remove"), std::vector<std::string>{"stat_fake_medium"});
}

// A saved progress outside what the rules write is read as within it. The lowest int ends at -1
// after a bad run. Both the highest int and 99 end at 3, which is enough for the rise into hard.
TEST_F(RecordsTest, DamagedProgressReadsWithinWhatTheRulesWrite) {
  struct Case {
    const char* name;
    const char* saved;
    int32_t score;
    const char* progress;
    std::vector<std::string> up;
  } cases[] = {
      {"the lowest number, then a bad run: no rise", "-2147483648", 100, "-1", {}},
      {"the highest number, then a good run", "2147483647", 700, "3", {"9012"}},
      {"above the limit, then an ordinary run", "99", 450, "3", {"9012"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    profile_.FreeAll();
    profileFile_ = profile_.NewFile(1, -1);
    counter_ = 0;
    // Three preset scores of 100 give the new run a full history. With 450 the average is
    // (450+100+100)/3 = 216, above half the down score, so nothing drops.
    SIniSectionInfo* stats = profile_.GetSection(profile_.AddSection(profileFile_, "stat_fake_medium", 512));
    stats->SetValue("lres", "3 100 100 100");
    stats->SetValue("dif_up_progress", c.saved);
    Train(9011, c.score);
    EXPECT_EQ(Value("stat_fake_medium", "dif_up_progress"), c.progress);
    EXPECT_EQ(Queue("dif_up"), c.up);
    EXPECT_EQ(counter_, c.up.empty() ? 0 : 1);
  }
}

TEST_F(RecordsTest, CommitWritesTheDiplomaAndHasLevelChangesClearsRemovals) {
  SIniSectionInfo* queue = profile_.GetSection(profile_.AddSection(profileFile_, kLevelQueueSection, 512));
  queue->SetValue("all_done", "1102");
  queue->SetValue("all_done", "1102");
  CResultsRecords records = Records();
  // The duplicated queue entry yields one value, but commit still writes two diploma lines. Each
  // holds the game ID 110 taken from variant 1102.
  EXPECT_EQ(records.GetLevelChangeValues(LC_ALL_DONE), std::vector<uint32_t>{1102});
  records.CommitLevelChanges();
  EXPECT_EQ(All(profile_, kAllDoneDiplomaSection, "all_done"), (std::vector<std::string>{"110", "110"}));

  // Removals alone: carried out, nothing to show. A removal naming anything
  // but a statistics section (a damaged queue) takes nothing with it.
  profile_.AddSection(profileFile_, "stat_fake_easy", 512);
  // "main" is not a statistics section, so a removal naming it must leave it in place.
  profile_.AddSection(profileFile_, "main", 512);
  queue = profile_.GetSection(profile_.AddSection(profileFile_, kLevelQueueSection, 512));
  queue->SetValue("remove", "stat_fake_easy");
  queue->SetValue("remove", "main");
  // The same records object rereads the queue from the profile. Removals are carried out, yet the
  // answer is 0 and the queue section itself remains.
  EXPECT_EQ(records.HasLevelChanges(), 0);
  EXPECT_EQ(profile_.FindSection("stat_fake_easy"), nullptr);
  EXPECT_NE(profile_.FindSection("main"), nullptr);
  EXPECT_NE(profile_.FindSection(kLevelQueueSection), nullptr);
}

TEST_F(RecordsTest, BestThreeMerging) {
  struct Case {
    const char* name;
    int32_t score;
    std::vector<std::string> rows;
  } cases[] = {
      {"an equal score goes after", 300, {"A 500", "B 300", "C 300"}},
      {"no score enters nothing", 0, {"A 500", "B 300"}},
      {"a new top", 600, {"C 600", "A 500", "B 300"}},
  };
  for (const Case& c : cases) {
    // Empties best_fake_easy before each case so that each starts with exactly rows A and B.
    settings_.DeleteKey("best_fake_easy", nullptr);
    AddBestRow(1, "A", 500, 0);
    AddBestRow(2, "B", 300, 0);
    ASSERT_EQ(Records(L"C", 3).UpdateStats(Run(9010, c.score, MGF_FREE_PLAY), 0), 1);
    EXPECT_EQ(BestNames(), c.rows) << c.name;
  }
  // A full list drops its third row for a higher score.
  ASSERT_EQ(Records(L"D", 4).UpdateStats(Run(9010, 550, MGF_FREE_PLAY), 0), 1);
  EXPECT_EQ(BestNames(), (std::vector<std::string>{"C 600", "D 550", "A 500"}));
  EXPECT_EQ(Setting("best_fake_easy", "2_user_id"), "4");
  EXPECT_EQ(Setting("best_fake_easy", "2_date"), std::to_string(kToday));
}

TEST_F(RecordsTest, BestRowsCarryThePlayersCurrentNames) {
  AddBestRow(1, "Old", 500, 2);
  AddBestRow(2, "Gone", 400, 7);
  AddBestRow(3, "Guest", 300, 0);
  // Row user 2 takes its name from the users section. User 7 has no entry and user 0 marks no
  // player, so both keep their stored names.
  settings_.SetString("users", "2_name", CString(L"Renamed"));
  EXPECT_EQ(BestNames(), (std::vector<std::string>{"Renamed 500", "Gone 400", "Guest 300"}));
  // A gap ends the list, whatever follows it.
  settings_.GetParser().FindSection("best_fake_easy")->DeleteKey("2_name");
  EXPECT_EQ(BestNames(), std::vector<std::string>{"Renamed 500"});
  EXPECT_EQ(CResultsRecords::BestRowPosition(ReadBestRows(&settings_, "best_fake_easy"), 500), 1);
}

// The eight values are low/high bound pairs per difficulty: (100, 300), (150, 400) and (200, 500).
// Below the low bound lowers and above the high bound raises, clamped from 0 to 2. For example,
// difficulty 1 with 120 gives 0, and with 450 gives 2.
TEST_F(RecordsTest, AssessmentRecordAndNextDifficulty) {
  SMiniGameDescription* game = Variant(9011);
  for (int32_t v : {100, 300, 150, 400, 200, 500, 0, 0}) game->bm_dif_arr.Add(v);
  struct Case {
    int32_t difficulty;
    int32_t score;
    int32_t next;
  } cases[] = {{1, 120, 0}, {1, 450, 2}, {1, 300, 1}, {2, 600, 2}, {0, 50, 0}, {1, -10, 0},
               // Exactly on a bound of the row stays.
               {1, 400, 1}, {1, 150, 1}};
  for (const Case& c : cases) {
    SMiniGameInfo info = Run(9011, c.score, MGF_BRAIN_MARK);
    info.Difficulty = c.difficulty;
    EXPECT_EQ(CResultsRecords::NextAssessmentDifficulty(info), c.next) << c.difficulty << " " << c.score;
  }
  SMiniGameInfo info = Run(9011, 50, MGF_BRAIN_MARK);
  // Run(9011) has difficulty 1, so this edits that row's low bound. The score of 50 would lower
  // under the old bound of 150 but stays at 1 here.
  game->bm_dif_arr[2] = -1;  // a low bound of -1 never lowers
  EXPECT_EQ(CResultsRecords::NextAssessmentDifficulty(info), 1);
  // Variant 9012's own table was never filled, and a hard run on it expects difficulty 1.
  game->bm_dif_arr.SetSize(7);
  EXPECT_EQ(CResultsRecords::NextAssessmentDifficulty(Run(9012, 9999, MGF_BRAIN_MARK)), 1);

  // Recorded only in a running assessment, and only its first result.
  EXPECT_EQ(Records().RecordAssessmentRun(info), 0);
  profile_.AddSection(profileFile_, kAssessmentRunsSection, 512);
  EXPECT_EQ(Records().RecordAssessmentRun(info), 1);
  info.PlayerScore = 999;
  EXPECT_EQ(Records().RecordAssessmentRun(info), 0);
  EXPECT_EQ(Value(kAssessmentRunsSection, "901_res"), "9011 50 3 40 0 0 1 2");
  SRunRecord record;
  ASSERT_TRUE(ReadAssessmentRecord(profile_, 901, &record));
  EXPECT_EQ(record.nextDifficulty, 1);
  EXPECT_EQ(record.passCount, 2u);
}

// MGI_ALL_DONE makes the request name the next variant, 1103. The id combines the variant and the
// pass count: 1102 * 1000000 + 7 = 1102000007.
TEST_F(RecordsTest, PublishRequestOfAMiniGameResult) {
  AddVariant("sudoku_hard", 1102, 2, {0, 0, 0, 0}, MGI_ALL_DONE, 110);
  SMiniGameInfo info = Run(1102, 4321, MGF_FREE_PLAY);
  info.TotalPassCount = 7;
  SPublishRequest request = MakeMiniGamePublishRequest(info, CString(L"Hello"));
  EXPECT_EQ(request.mgid, 1103u);
  EXPECT_EQ(request.id, 1102000007u);
  info.ItemFlags = 0;
  EXPECT_EQ(MakeMiniGamePublishRequest(info, CString()).mgid, 1102u);

  settings_.SetString(kPublishSection, "stale", CString(L"x"));
  // Writing replaces the whole publish section, so a stale key from before is gone.
  ASSERT_EQ(WritePublishRequest(settings_, request), 1);
  EXPECT_EQ(Setting(kPublishSection, "stale"), "<none>");
  EXPECT_EQ(Setting(kPublishSection, "id"), "1102000007");
  SPublishRequest read;
  ASSERT_TRUE(ReadPublishRequest(settings_, &read));
  EXPECT_EQ(read.type, PUBLISH_MINI_GAME);
  EXPECT_EQ(read.score, 4321);
  EXPECT_EQ(read.mgid, 1103u);
  EXPECT_STREQ(read.msg.GetString(), L"Hello");
}

}  // namespace
}  // namespace tovali::test
