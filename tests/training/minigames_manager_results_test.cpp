// The manager's side of a finished run on the shared fixture: OnGameFinished
// in every path, the level-change messages and their commit, the shell's
// best-three message with the publish request, and the registration of the
// results panel.
#include <gtest/gtest.h>

#include <string>
#include <utility>

#include "app/app_ids.h"
#include "app/value_units.h"
#include "gui/window_registry.h"
#include "platform/clock.h"
#include "resources/game_settings.h"
#include "tests/games/common/minigame_test_support.h"
#include "training/results_panel.h"
#include "training/results_records.h"
#include "training/training_parts.h"

namespace tovali::test {
namespace {

constexpr const char* kLevelTexts = R"(
[dif_down_trainer]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Down @DD
[dif_up_trainer]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Up @DU
show_trainer_sound = 40001
[level_up_trainer]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = New @LU
[all_done_trainer]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = Done @LU
)";

constexpr const char* kBestTexts = R"([trainer_msg_best_scores]
item_count = 1
1_type = 1 1 0 0 -1 40 0 0
1_value = @PL1 @PS1 @SCORE
highlight_new_score_font = 7
[com_game_texts]
publish_game_to_web = I scored @SCORES in @MG_NAME with @APP_NAME
dif_2 = hard
)";

class ResultsFlowTest : public MiniGameTest {
 protected:
  void SetUp() override {
    MiniGameTest::SetUp();
    ResetPointsUnitText();
    // The settings store lives in the application.
    app_ = std::make_unique<CAppCore>();
    ASSERT_GE(app_->Settings().GetParser().NewFile(1, -1), 0);
    EFakeClock::SetNow(2026, 12, 14, 10, 0, 0);
    GetActiveUser().index = 1;
    GetActiveUser().name = L"Ann";
  }
  void TearDown() override {
    MiniGameTest::TearDown();
    app_.reset();
  }
  CGameSettings& Settings() { return app_->Settings(); }
  // The program killed and started again on the same profile: a new manager
  // and trainer, the games' layouts read afresh.
  void RestartManager() {
    manager_.reset();
    trainer_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    MakeManager();
  }
  // A manager whose runs end on the results panel.
  void MakeManagerWithResults() {
    MakeManager();
    Layout("[mg_results_wnd]\nrect = 0 0 100 10\n");
    RegisterTrainerPanel(TP_RESULTS, &MakeResultsPanel);
  }
  // A table's next row starts from nothing the last one left: no manager,
  // trainer, layouts, panels, profile or best list.
  void StartNextCase() {
    manager_.reset();
    trainer_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    layout_.FreeAll();
    ClearTrainerPanels();
    GetAppContext().m_Profile.FreeAll();
    profileFile_ = GetAppContext().m_Profile.NewFile(1, -1);
    Settings().DeleteKey("best_fake_easy", nullptr);
  }
  const STrainerMsgSlot& Slot0() { return *box().GetSlot(0); }
  std::wstring Replacement(const wchar_t* from) {
    std::wstring found = L"<none>";
    for (const SScrollReplacer& r : Slot0().replacers) {
      if (r.from == from) found = r.to.GetString();
    }
    return found;
  }
  int32_t ReplacementFont(const wchar_t* from) {
    for (const SScrollReplacer& r : Slot0().replacers) {
      if (r.from == from) return r.type;
    }
    return -100;
  }
  std::string Value(const char* section, const char* key) {
    const SIniSectionInfo* found = ProfileSection(section);
    const char* value = found != nullptr ? found->GetValue(key) : nullptr;
    return value != nullptr ? value : "<none>";
  }
  int32_t LastResult() { return host_.menus.empty() ? -100 : host_.menus.back().second; }
  int32_t CountKeys(const char* section, const char* key) {
    const SIniSectionInfo* found = ProfileSection(section);
    int32_t count = 0;
    const char* name = nullptr;
    for (int offset = found != nullptr ? found->EnumKeys(&name, nullptr, 0) : -1; offset > 0;
         offset = found->EnumKeys(&name, nullptr, offset)) {
      if (name != nullptr && std::string(name) == key) ++count;
    }
    return count;
  }

  std::unique_ptr<CAppCore> app_;
};

TEST_F(ResultsFlowTest, FinishedRunsAreRecordedByKind) {
  struct Case {
    const char* name;
    uint32_t flags;
    int32_t score;
    int32_t result;
    const char* section;  // a profile section the run must leave
    const char* key;
    const char* value;
  } cases[] = {
      {"quick play", MGF_FREE_PLAY, 250, MGR_SCORED, "stat_fake_easy", "last_score", "250"},
      {"quick play without score", MGF_FREE_PLAY, 0, MGR_NO_SCORE, "stat_fake_easy", "last_score", "0"},
      {"training", MGF_TRAINING, 120, MGR_SCORED, "brain_train", "9010_mg_res", "9010 120 0 0 10 0 0 0"},
      {"assessment", MGF_BRAIN_MARK, 80, MGR_SCORED, "brain_mark", "901_res", "9010 80 0 0 0 0 1 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MakeManager();
    AddProfileSection("brain_train");
    AddProfileSection("brain_mark");
    Play(9010, c.flags, c.score);
    EXPECT_FALSE(manager_->IsGameRunning());
    EXPECT_EQ(host_.menus.back(), std::make_pair(IDM_CURRENT, c.result));
    EXPECT_EQ(manager_->FindGame(9010)->pass_count, 1u);
    EXPECT_EQ(Value("dlog_fake_easy", "20261214"), std::to_string(c.score) + " 0 0 1");
    EXPECT_EQ(Value(c.section, c.key), c.value);
    EXPECT_EQ(ProfileSection("log_fake_easy") != nullptr, c.flags == MGF_TRAINING);
    EXPECT_EQ(Settings().GetString("best_fake_easy", "1_name", L"-") == L"Ann", c.score > 0 && c.flags != MGF_BRAIN_MARK);
    manager_.reset();
    trainer_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    layout_.FreeAll();
    GetAppContext().m_Profile.FreeAll();
    profileFile_ = GetAppContext().m_Profile.NewFile(1, -1);
    Settings().DeleteKey("best_fake_easy", nullptr);
  }
}

// A finished run is on disk before its results panel shows, so a kill
// there loses nothing; the save says it is recorded, so the run restored
// from it is not counted again, and the screen's take-back is saved too.
TEST_F(ResultsFlowTest, ARunIsSavedWhenItsPlayEndsAndCountedOnceAfterARestart) {
  FakeShell& shell = host_;
  struct Case {
    const char* name;
    uint32_t flags;
    int32_t score;
  } cases[] = {
      {"quick play", MGF_FREE_PLAY, 250},
      {"training", MGF_TRAINING, 120},
      {"a run scoring less than nothing", MGF_TRAINING, -40},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell.saves = 0;
    MakeManagerWithResults();
    AddProfileSection("brain_train");
    // What the save writes, as SaveAll has the manager write it.
    std::string savedState;
    std::string savedRecorded;
    shell.onSave = [&] {
      manager_->SaveGame();
      savedState = Value("save_mg_manager", "mg_game_state");
      savedRecorded = Value("save_mg_manager", "RunRecorded");
    };
    ASSERT_EQ(manager_->StartGame(9010, c.flags), 0);
    while (Shell()->GetGameState() < GS_PLAY) Next();
    Game()->Finish(c.score);
    ASSERT_EQ(Shell()->GetGameState(), GS_RESULTS);
    EXPECT_EQ(shell.saves, 1) << "saved before the results show";
    EXPECT_EQ(savedState, "3");
    EXPECT_EQ(savedRecorded, "1");
    EXPECT_EQ(Value("dlog_fake_easy", "20261214"), std::to_string(c.score) + " 0 0 1");

    // Killed on the results panel: the next start restores that save.
    shell.onSave = nullptr;
    manager_->SaveGame();
    RestartManager();
    ASSERT_EQ(manager_->RestoreGame(), 1);
    ASSERT_EQ(Shell()->GetGameState(), GS_RESULTS);
    EXPECT_TRUE(manager_->IsRunRecorded());
    EXPECT_TRUE(Shell()->IsRunRecorded()) << "the shell has the manager's answer for its best three";
    shell.saves = 0;
    while (Shell() != nullptr && manager_->IsGameRunning()) Next();
    EXPECT_EQ(shell.saves, 1) << "the take-back is saved";
    EXPECT_EQ(CountKeys("dlog_fake_easy", "20261214"), 1);
    EXPECT_EQ(manager_->FindGame(9010)->pass_count, 1u);
    if (c.flags == MGF_TRAINING) {
      EXPECT_EQ(CountKeys("log_fake_easy", "res"), 1);
    }
    EXPECT_EQ(Settings().GetString("best_fake_easy", "2_name", L"-") == L"-", true) << "one row of the run at most";

    StartNextCase();
  }
}

// A game that keeps its end on show (MS's finished board) has the run
// recorded and saved when its result is final, not when it finishes: a kill
// during the show loses nothing, and neither the finish, nor a restart from
// that save, nor a stop from the extra menu counts the run or its pass again.
TEST_F(ResultsFlowTest, ARunRecordedWhileItsEndShowsIsCountedOnce) {
  FakeShell& shell = host_;
  enum class Then { kFinish, kRestartThenFinish, kStop, kStopAtResults };
  struct Case {
    const char* name;
    Then then;
    int32_t result;  // the outcome the screen gets
  } cases[] = {
      {"the game finishes", Then::kFinish, MGR_SCORED},
      {"killed during the show, restarted, finished", Then::kRestartThenFinish, MGR_SCORED},
      {"stopped from the extra menu during the show", Then::kStop, MGR_ABORTED},
      {"stopped from the extra menu at the results", Then::kStopAtResults, MGR_ABORTED},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    shell.saves = 0;
    MakeManagerWithResults();
    AddProfileSection("brain_train");
    std::string savedState;
    std::string savedRecorded;
    shell.onSave = [&] {
      manager_->SaveGame();
      savedState = Value("save_mg_manager", "mg_game_state");
      savedRecorded = Value("save_mg_manager", "RunRecorded");
    };
    ASSERT_EQ(manager_->StartGame(9010, MGF_TRAINING), 0);
    while (Shell()->GetGameState() < GS_PLAY) Next();
    Game()->EndShowing(120);
    ASSERT_EQ(Shell()->GetGameState(), GS_PLAY) << "the game still shows its end";
    EXPECT_EQ(shell.saves, 1) << "saved when the result is final";
    EXPECT_EQ(savedState, "2");
    EXPECT_EQ(savedRecorded, "1");
    EXPECT_EQ(CountKeys("dlog_fake_easy", "20261214"), 1);
    EXPECT_EQ(CountKeys("log_fake_easy", "res"), 1);
    Game()->EndShowing(120);
    EXPECT_EQ(shell.saves, 1) << "a second notice of the same end records nothing";

    if (c.then == Then::kRestartThenFinish) {
      shell.onSave = nullptr;
      manager_->SaveGame();
      RestartManager();
      ASSERT_EQ(manager_->RestoreGame(), 1);
      ASSERT_EQ(Shell()->GetGameState(), GS_PLAY);
      EXPECT_TRUE(manager_->IsRunRecorded());
      shell.onSave = [&] {
        manager_->SaveGame();
        savedState = Value("save_mg_manager", "mg_game_state");
      };
    }
    if (c.then == Then::kStop) {
      manager_->OnGameFinished(1);
    } else {
      ASSERT_NE(Game(), nullptr);
      Game()->FinishGame(0);
      ASSERT_EQ(Shell()->GetGameState(), GS_RESULTS);
      EXPECT_EQ(savedState, "3") << "saved again with the results: a restart shows them, not the end";
      if (c.then == Then::kStopAtResults) {
        manager_->OnGameFinished(1);
      } else {
        while (Shell() != nullptr && manager_->IsGameRunning()) Next();
      }
    }
    EXPECT_FALSE(manager_->IsGameRunning());
    EXPECT_EQ(LastResult(), c.result);
    EXPECT_EQ(CountKeys("dlog_fake_easy", "20261214"), 1);
    EXPECT_EQ(CountKeys("log_fake_easy", "res"), 1);
    EXPECT_EQ(manager_->FindGame(9010)->pass_count, 1u);

    shell.onSave = nullptr;
    StartNextCase();
  }
}

// A game that records its run at its last move and finishes a frame later
// (CC, Sudoku) does not bring that end back: a kill in between restarts at
// the results, the run counted once.
TEST_F(ResultsFlowTest, ARunRecordedAtItsLastMoveComesBackAtItsResults) {
  FakeShell& shell = host_;
  MakeManagerWithResults();
  AddProfileSection("brain_train");
  std::string savedState;
  shell.onSave = [&] {
    manager_->SaveGame();
    savedState = Value("save_mg_manager", "mg_game_state");
  };
  ASSERT_EQ(manager_->StartGame(9010, MGF_TRAINING), 0);
  while (Shell()->GetGameState() < GS_PLAY) Next();
  FakeGameWnd::restoresItsEnd = false;
  Game()->EndShowing(120);
  ASSERT_EQ(Shell()->GetGameState(), GS_PLAY);
  EXPECT_EQ(savedState, "3") << "saved as the results it shows next, not as the play";
  EXPECT_EQ(Value("save_mg_manager", "fake_level"), "<none>") << "the ended play's own state is not kept";

  shell.onSave = nullptr;
  RestartManager();
  ASSERT_EQ(manager_->RestoreGame(), 1);
  EXPECT_EQ(Shell()->GetGameState(), GS_RESULTS);
  EXPECT_TRUE(manager_->IsRunRecorded());
  while (Shell() != nullptr && manager_->IsGameRunning()) Next();
  EXPECT_EQ(LastResult(), MGR_SCORED);
  EXPECT_EQ(CountKeys("dlog_fake_easy", "20261214"), 1);
  EXPECT_EQ(CountKeys("log_fake_easy", "res"), 1);
}

// A player change resets the manager with a recorded run still at its
// results: the old run's window goes with its player, and the next player's
// first run must be recorded all the same.
TEST_F(ResultsFlowTest, ARunLeftAtItsResultsByAPlayerChangeLeavesTheNextRunRecorded) {
  MakeManagerWithResults();
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  while (Shell()->GetGameState() < GS_PLAY) Next();
  Game()->Finish(250);
  ASSERT_EQ(Shell()->GetGameState(), GS_RESULTS);
  ASSERT_TRUE(manager_->IsRunRecorded());
  const CeWndRef oldRun(Shell());

  // The next player's profile, loaded as the profile screen loads it.
  GetAppContext().m_Profile.FreeAll();
  profileFile_ = GetAppContext().m_Profile.NewFile(1, -1);
  GetActiveUser().index = 2;
  GetActiveUser().name = L"Bob";
  manager_->Reset();
  FlushDestroyQueue();
  EXPECT_EQ(oldRun.Get(), nullptr) << "the last player's run window lives on";
  ASSERT_EQ(manager_->LoadGames(), 0);
  Play(9010, MGF_FREE_PLAY, 180);
  EXPECT_EQ(Value("dlog_fake_easy", "20261214"), "180 0 0 1");
  EXPECT_EQ(Value("stat_fake_easy", "last_score"), "180");
  EXPECT_EQ(LastResult(), MGR_SCORED);
}

// A save whose state has nothing left to show (here the run's end) ends the
// run inside the restore: its end opens the screen the run returns to, and
// the restore answers that no run goes on, so the caller leaves that screen
// shown instead of hiding it behind the empty manager.
TEST_F(ResultsFlowTest, ARestoreThatEndsTheRunAnswersThatNoneGoesOn) {
  MakeManagerWithResults();
  AddProfileSection("brain_train");
  ASSERT_EQ(manager_->StartGame(9010, MGF_TRAINING), 0);
  while (Shell()->GetGameState() < GS_PLAY) Next();
  Game()->Finish(120);
  ASSERT_EQ(Shell()->GetGameState(), GS_RESULTS);
  manager_->SaveGame();
  SIniSectionInfo* saved = ProfileSection("save_mg_manager");
  ASSERT_NE(saved, nullptr);
  saved->DeleteKey("mg_game_state");
  saved->SetInt("mg_game_state", GS_FINISH);
  RestartManager();
  host_.menus.clear();
  EXPECT_EQ(manager_->RestoreGame(), 0);
  EXPECT_FALSE(manager_->IsGameRunning());
  EXPECT_EQ(host_.menus, (std::vector<std::pair<int32_t, int32_t>>{{IDM_CURRENT, MGR_SCORED}}));
  EXPECT_EQ(ProfileSection("save_mg_manager"), nullptr);
}

TEST_F(ResultsFlowTest, AbortedRunCountsOnlyThePass) {
  MakeManager();
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  Back();
  EXPECT_EQ(LastResult(), MGR_ABORTED);
  EXPECT_EQ(manager_->FindGame(9010)->pass_count, 1u);
  EXPECT_EQ(ProfileSection("dlog_fake_easy"), nullptr);
  EXPECT_EQ(ProfileSection("stat_fake_easy"), nullptr);
}

// The pass count comes from the profile: at its largest it stays there, as
// the other counters do, instead of starting again at 0.
TEST_F(ResultsFlowTest, APassCountAtItsLargestStaysThere) {
  MakeManager();
  manager_->FindGame(9010)->pass_count = UINT32_MAX;
  manager_->FindGame(9011)->pass_count = 5;  // the same game: their sum stops too
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  ASSERT_NE(Shell(), nullptr);
  EXPECT_EQ(Shell()->GetGameInfo()->TotalPassCount, UINT32_MAX);
  Back();
  EXPECT_EQ(manager_->FindGame(9010)->pass_count, UINT32_MAX);
}

TEST_F(ResultsFlowTest, RunEndedWithoutTrainerOrRecordIsReleasedUnrecorded) {
  for (bool withTrainer : {false, true}) {
    SCOPED_TRACE(withTrainer ? "no record" : "no trainer");
    manager_.reset();
    trainer_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    layout_.FreeAll();
    FakeGameWnd::ResetCounts();
    MakeManager(GamesLayoutText(), withTrainer);
    ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
    if (withTrainer) Shell()->SetGameInfo(nullptr);
    manager_->OnGameFinished(0);
    EXPECT_EQ(LastResult(), 0);
    EXPECT_FALSE(manager_->IsGameRunning());
    EXPECT_EQ(manager_->GetCurrentGame(), nullptr);
    EXPECT_EQ(ProfileSection("dlog_fake_easy"), nullptr);
    EXPECT_EQ(manager_->FindGame(9010)->pass_count, 0u);
    // Released on the next tick, not left alive behind the screen.
    EXPECT_EQ(GetDestroyQueueCount() > 0, true);
    FlushDestroyQueue();
  }
}

// The screen a run returns to may show a message at once (the day
// complete): the box over it must not keep the darkened copy of the game
// the trainer took for the run's results.
TEST_F(ResultsFlowTest, TheGamesPictureGoesWithTheRun) {
  MakeManagerWithResults();
  ASSERT_EQ(manager_->StartGame(9010, MGF_TRAINING), 0);
  while (Shell() != nullptr && Shell()->GetGameState() < GS_PLAY) Next();
  ASSERT_NE(Game(), nullptr);
  Game()->Finish(120);
  ASSERT_TRUE(box().IsShown()) << "the results wait for Next";
  Frame(1);
  ASSERT_TRUE(trainer_->HasSnapshot());
  while (Shell() != nullptr && manager_->IsGameRunning()) Next();
  EXPECT_EQ(LastResult(), MGR_SCORED);
  EXPECT_FALSE(trainer_->HasSnapshot());
}

TEST_F(ResultsFlowTest, LevelChangesAreShownKindByKindThenCommitted) {
  MakeManager();
  Layout(kLevelTexts);
  AddProfileSection("stat_fake_easy");
  SIniSectionInfo* queue = AddProfileSection(kLevelQueueSection);
  queue->SetValue("level_up", "9012");
  queue->SetValue("dif_up", "9011");
  queue->SetValue("remove", "stat_fake_easy");
  queue->SetValue("dif_up", "9011");
  queue->SetValue("dif_up", "5555");  // names no variant: skipped
  ASSERT_EQ(manager_->HasLevelChanges(), 1);

  CeWnd target;
  EXPECT_EQ(manager_->ShowLevelChanges(0, &target), 1);
  EXPECT_EQ(Slot0().section, layout_.FindSection("dif_up_trainer"));
  EXPECT_EQ(Replacement(L"@DU"), L"- Fake");
  ASSERT_EQ(Slot0().effects.size(), 1u);
  EXPECT_EQ(Slot0().effects[0].kind, EFC_PLAY_MSG_SOUND);
  EXPECT_EQ(Slot0().next.id, IDC_LEVEL_CHANGES_NEXT);
  EXPECT_EQ(Slot0().next.target, &target);
  EXPECT_EQ(Slot0().back.show, 0);
  EXPECT_EQ(manager_->FindGame(9011)->flags, MGI_OPENED | MGI_AVAILABLE);

  EXPECT_EQ(manager_->ShowLevelChanges(1, nullptr), 2);
  EXPECT_EQ(Slot0().section, layout_.FindSection("level_up_trainer"));
  EXPECT_EQ(Slot0().next.target, manager_.get());
  EXPECT_NE(ProfileSection("stat_fake_easy"), nullptr);  // removed only by the commit

  EXPECT_EQ(manager_->ShowLevelChanges(2, nullptr), -1);
  EXPECT_EQ(ProfileSection(kLevelQueueSection), nullptr);
  EXPECT_EQ(ProfileSection("stat_fake_easy"), nullptr);
  EXPECT_EQ(manager_->HasLevelChanges(), 0);
  EXPECT_EQ(manager_->ShowLevelChanges(0, nullptr), -1);
}

TEST_F(ResultsFlowTest, DownAndMasteredChangeTheVariantsFlags) {
  MakeManager();
  Layout(kLevelTexts);
  SIniSectionInfo* queue = AddProfileSection(kLevelQueueSection);
  queue->SetValue("all_done", "9012");
  queue->SetValue("dif_down", "9010");
  EXPECT_EQ(manager_->ShowLevelChanges(0, nullptr), 1);
  EXPECT_EQ(Replacement(L"@DD"), L"- Fake");
  EXPECT_EQ(manager_->FindGame(9010)->flags, MGI_OPENED);
  EXPECT_EQ(manager_->FindGame(9010)->skill, -1);
  EXPECT_EQ(Slot0().effects.size(), 1u);  // the record without its sound id
  EXPECT_EQ(manager_->ShowLevelChanges(1, nullptr), 2);
  EXPECT_EQ(Slot0().section, layout_.FindSection("all_done_trainer"));
  EXPECT_EQ(manager_->FindGame(9012)->flags, MGI_OPENED | MGI_AVAILABLE | MGI_ALL_DONE);
  EXPECT_EQ(manager_->ShowLevelChanges(2, nullptr), -1);
  EXPECT_EQ(Value(kAllDoneDiplomaSection, "all_done"), "901");
}

TEST_F(ResultsFlowTest, BestThreeMessageShowsWhereTheScoreWillStand) {
  MakeManager(GamesLayoutText() + kBestTexts);
  Settings().SetString("best_fake_easy", "1_name", CString(L"Bo"));
  Settings().SetInt("best_fake_easy", "1_score", 500);
  Settings().SetString("best_fake_easy", "2_name", CString(L"Cy"));
  Settings().SetInt("best_fake_easy", "2_score", 300);
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  SMiniGameInfo* info = Shell()->GetGameInfo();
  info->PlayerScore = 400;
  info->TotalPassCount = 4;

  host_.mainWnd = false;
  ASSERT_EQ(Shell()->ShowBestScoresMsg(), 1);
  EXPECT_EQ(Slot0().section, GetGamesIni().FindSection("trainer_msg_best_scores"));
  EXPECT_EQ(Replacement(L"@PL1"), L"Bo" + std::wstring(74, L' '));
  EXPECT_EQ(Replacement(L"@PS1"), L"500");
  EXPECT_EQ(Replacement(L"@PL2"), L"Ann" + std::wstring(74, L' '));
  EXPECT_EQ(ReplacementFont(L"@PL2"), 7);
  EXPECT_EQ(ReplacementFont(L"@PS2"), 7);
  EXPECT_EQ(ReplacementFont(L"@PS3"), -1);
  EXPECT_EQ(Replacement(L"@PS3"), L"300");
  EXPECT_EQ(Replacement(L"@SCORE"), L"400\u00A0points");
  EXPECT_EQ(Replacement(L"@UNITS"), L"points");
  EXPECT_EQ(Settings().GetParser().FindSection(kPublishSection), nullptr);  // no main window

  // With the main window the request is written; the link waits for a
  // publish panel.
  host_.mainWnd = true;
  ASSERT_EQ(Shell()->ShowBestScoresMsg(), 1);
  SPublishRequest request;
  ASSERT_TRUE(ReadPublishRequest(Settings(), &request));
  EXPECT_EQ(request.type, PUBLISH_MINI_GAME);
  EXPECT_EQ(request.mgid, 9010u);
  EXPECT_EQ(request.score, 400);
  EXPECT_STREQ(request.msg.GetString(), L"I scored 400 points in Fake game easy with Tovali");
  EXPECT_EQ(Replacement(L"@PUBLISH"), L"<none>");
  RegisterTrainerPanel(TP_PUBLISH, [](int32_t) -> CTrainerPanel* { return nullptr; });
  ASSERT_EQ(Shell()->ShowBestScoresMsg(), 1);
  EXPECT_EQ(Replacement(L"@PUBLISH"), L"");

  // The difficulty's name, when the texts have one.
  manager_->GetRunInfo()->Difficulty = 2;
  ASSERT_EQ(Shell()->ShowBestScoresMsg(), 1);
  ASSERT_TRUE(ReadPublishRequest(Settings(), &request));
  EXPECT_STREQ(request.msg.GetString(), L"I scored 400 points in Fake hard with Tovali");
}

// Recorded before its best three shows, the run is in the list already:
// shown where it stands, not a second time, and the variant's first scored
// result still shows no best three.
TEST_F(ResultsFlowTest, BestThreeOfARecordedRunShowTheListAsItStands) {
  MakeManager(GamesLayoutText() + kBestTexts);
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  while (Shell()->GetGameState() < GS_PLAY) Next();
  Game()->Finish(400);
  EXPECT_FALSE(manager_->IsGameRunning()) << "the first scored result: no best three";

  Settings().DeleteKey("best_fake_easy", nullptr);
  Settings().SetString("best_fake_easy", "1_name", CString(L"Bo"));
  Settings().SetInt("best_fake_easy", "1_score", 500);
  Settings().SetInt("best_fake_easy", "1_user_id", 2);
  Settings().SetString("best_fake_easy", "2_name", CString(L"Ann"));
  Settings().SetInt("best_fake_easy", "2_score", 400);
  Settings().SetInt("best_fake_easy", "2_user_id", 1);
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  while (Shell()->GetGameState() < GS_PLAY) Next();
  Game()->Finish(400);
  ASSERT_EQ(Shell()->GetGameState(), GS_BEST_SCORES);
  EXPECT_EQ(Replacement(L"@PL1"), L"Bo" + std::wstring(74, L' '));
  EXPECT_EQ(ReplacementFont(L"@PL2"), -1) << "the earlier equal score keeps its place";
  EXPECT_EQ(Replacement(L"@PL3"), L"Ann" + std::wstring(74, L' '));
  EXPECT_EQ(ReplacementFont(L"@PL3"), 7);
  EXPECT_EQ(Replacement(L"@PS3"), L"400");
  EXPECT_EQ(Replacement(L"@PL4"), L"<none>");
}

TEST_F(ResultsFlowTest, BestThreeMessageIsSkipped) {
  MakeManager(GamesLayoutText() + kBestTexts);
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  SMiniGameInfo* info = Shell()->GetGameInfo();
  info->PlayerScore = 400;
  // The variant's first scored result: no list yet.
  EXPECT_EQ(Shell()->ShowBestScoresMsg(), 0);
  Settings().SetString("best_fake_easy", "1_name", CString(L"Bo"));
  Settings().SetInt("best_fake_easy", "1_score", 500);
  info->PlayerScore = 0;
  EXPECT_EQ(Shell()->ShowBestScoresMsg(), 0);
  info->PlayerScore = 400;
  info->MGFlags = MGF_BRAIN_MARK;
  EXPECT_EQ(Shell()->ShowBestScoresMsg(), 0);
  EXPECT_EQ(Settings().GetParser().FindSection(kPublishSection), nullptr);
}

TEST_F(ResultsFlowTest, TrainingPartsRegisterTheResultsPanel) {
  EXPECT_FALSE(HasTrainerPanel(TP_RESULTS));
  RegisterTrainingParts();
  EXPECT_TRUE(HasTrainerPanel(TP_RESULTS));
  EXPECT_FALSE(HasTrainerPanel(TP_AWARDS));
  // The extra menu is the trainer's own; kinds outside the panels are refused.
  EXPECT_EQ(RegisterTrainerPanel(TP_EX_MENU, &MakeResultsPanel), 0);
  EXPECT_EQ(RegisterTrainerPanel(0, &MakeResultsPanel), 0);
  EXPECT_EQ(RegisterTrainerPanel(-9, &MakeResultsPanel), 0);
  EXPECT_EQ(RegisterTrainerPanel(TP_RESULTS, nullptr), 1);
  EXPECT_FALSE(HasTrainerPanel(TP_RESULTS));
}

}  // namespace
}  // namespace tovali::test
