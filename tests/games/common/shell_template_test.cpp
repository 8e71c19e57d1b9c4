// The shell template: the run's states in quick play, training and
// assessment runs, the trainer's messages and buttons, saving and restoring
// at each state, and the release of a finished game window.
#include <gtest/gtest.h>

#include <string>

#include "foundation/result_codes.h"
#include "app/trainer_host.h"
#include "tests/games/common/minigame_test_support.h"
#include "training/results_panel.h"

namespace tovali::test {
namespace {

class ShellTest : public MiniGameTest {
 protected:
  const STrainerMsgSlot& Slot(int32_t slot) { return *box().GetSlot(slot); }
  std::wstring Replacement(int32_t slot, const wchar_t* from) {
    for (const SScrollReplacer& r : Slot(slot).replacers) {
      if (r.from == from) return r.to.GetString();
    }
    return L"<none>";
  }
  std::wstring HeadText() { return top().GetHeadText()->m_strText.GetString(); }
  // A new manager, trainer, layout and profile for the next row of a table.
  void StartOver() {
    manager_.reset();
    trainer_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    GetAppContext().m_Profile.FreeAll();
    profileFile_ = GetAppContext().m_Profile.NewFile(1, -1);
  }
  void SetPasses(const char* section, uint32_t passes) {
    SIniSectionInfo* saved = AddProfileSection(section);
    saved->SetUInt("flags", 3);
    saved->SetUInt("pass_count", passes);
  }
};

TEST_F(ShellTest, QuickPlayRunsEveryStateAndReleasesTheGameWindowLater) {
  MakeManager();
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  EXPECT_EQ(Shell()->GetGameState(), GS_HELP);
  EXPECT_EQ(HeadText(), L"Fake");
  EXPECT_EQ(Slot(0).back.show, 1);
  EXPECT_STREQ(Slot(0).back.caption.GetString(), L"Back");
  Next();
  EXPECT_EQ(Shell()->GetGameState(), GS_READY);
  EXPECT_EQ(Replacement(0, L"@GAME"), L"Fake");
  EXPECT_EQ(Replacement(0, L"@BEST"), L"<none>");  // not a training run
  Next();
  ASSERT_EQ(Shell()->GetGameState(), GS_PLAY);
  FakeGameWnd* game = Game();
  ASSERT_NE(game, nullptr);
  EXPECT_EQ(game->m_dwId, kFakeGameWndId);
  EXPECT_EQ(trainer_->GetActiveGameWnd(), game);
  EXPECT_EQ(Slot(1).next.id, CMD_HELP_OK);
  // Back during play does nothing.
  Back();
  EXPECT_TRUE(manager_->IsGameRunning());

  // The game ends itself: no results panel and no best list yet, so the run
  // passes on to its end; nothing is deleted inside the game's own call.
  game->Finish(250);
  EXPECT_FALSE(manager_->IsGameRunning());
  EXPECT_EQ(manager_->finished, std::vector<int32_t>{0});
  EXPECT_EQ(FakeGameWnd::destroyed, 0);
  Tick(1);
  EXPECT_EQ(FakeGameWnd::destroyed, 1);
  EXPECT_EQ(trainer_->GetActiveGameWnd(), nullptr);
}

TEST_F(ShellTest, BackAbortsOnlyInHelpAndReady) {
  for (int32_t presses : {0, 1}) {
    MakeManager();
    ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
    for (int32_t i = 0; i < presses; ++i) Next();
    Back();
    EXPECT_FALSE(manager_->IsGameRunning()) << presses;
    EXPECT_EQ(manager_->finished, std::vector<int32_t>{1});
    EXPECT_EQ(FakeGameWnd::created, 0);
    StartOver();
  }
}

TEST_F(ShellTest, HelpIsSkippedFromTheFourthRunOfTheGame) {
  for (auto [passes, state] : {std::pair{2u, GS_HELP}, std::pair{3u, GS_READY}}) {
    SetPasses("fake_medium", passes);
    MakeManager();
    ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
    EXPECT_EQ(Shell()->GetGameState(), state) << passes;
    StartOver();
  }
}

TEST_F(ShellTest, AssessmentRunHasStopAndNoResults) {
  MakeManager();
  ASSERT_EQ(manager_->StartGame(9010, MGF_BRAIN_MARK), 0);
  EXPECT_EQ(HeadText(), L"Derur Ozevezi");
  EXPECT_STREQ(Slot(0).back.caption.GetString(), L"Stop");
  Next();
  Next();
  ASSERT_NE(Game(), nullptr);
  Game()->Finish(10);
  EXPECT_FALSE(manager_->IsGameRunning());
}

TEST_F(ShellTest, FirstStartModeHasNoLeftButton) {
  GetAppContext().SetFirstStart(true);
  MakeManager();
  ASSERT_EQ(manager_->StartGame(9010, MGF_TRAINING), 0);
  EXPECT_EQ(Slot(0).back.show, 0);
  Next();
  EXPECT_EQ(Slot(0).back.show, 0);
  // The training lines are still filled.
  EXPECT_NE(Replacement(0, L"@BEST"), L"<none>");
  GetAppContext().SetFirstStart(false);
}

TEST_F(ShellTest, ReadyMessagePlaceholdersInTrainingRuns) {
  // stat_ always, even for a run on the second tables.
  SIniSectionInfo* stat = AddProfileSection("stat_fake_medium");
  stat->SetInt("best_score", 321);
  stat->SetInt("last_score", 12);
  AddProfileSection("stat2_fake_medium")->SetInt("best_score", 999);
  struct Case {
    uint32_t mgid;
    const wchar_t* score;
    const wchar_t* blank;
  } cases[] = {
      {9010, L"<none>", L""},          // level-up score 10
      {9011, L"11\u00A0points", L"<none>"}, // 11
  };
  MakeManager();
  for (const Case& c : cases) {
    ASSERT_EQ(manager_->StartGame(c.mgid, MGF_TRAINING), 0);
    manager_->GetRunInfo()->PlayerFlags = PF_SECOND_TABLES;
    Next();
    EXPECT_EQ(Replacement(0, L"@SCORE"), c.score) << c.mgid;
    EXPECT_EQ(Replacement(0, L"@BLANK"), c.blank) << c.mgid;
    if (c.mgid == 9011) {
      EXPECT_EQ(Replacement(0, L"@BEST"), L"321\u00A0points");
      EXPECT_EQ(Replacement(0, L"@LAST"), L"12\u00A0points");
    }
  }
}

TEST_F(ShellTest, SaveAndRestoreAtEachLaterState) {
  for (int32_t state : {GS_PLAY, GS_RESULTS, GS_BEST_SCORES}) {
    MakeManager();
    ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
    Next();
    Next();
    SIniSectionInfo* section = AddProfileSection("save_mg_manager");
    section->Clear();
    section->SetInt("mg_game_state", state);
    section->SetInt("fake_level", 3);
    FakeGameWnd::loadedState = -1;
    Shell()->LoadGameState(section);
    if (state == GS_PLAY) {
      EXPECT_EQ(Shell()->GetGameState(), GS_PLAY);
      EXPECT_EQ(FakeGameWnd::loadedState, 3);
      EXPECT_FALSE(box().IsShown());  // closed at once, not sliding
    } else {
      // Results and best three pass on (nothing to show yet): the run ends,
      // and the live game window was retired first.
      EXPECT_FALSE(manager_->IsGameRunning()) << state;
    }
    StartOver();
  }
}

// A restart brings a run back into its saved state while the fresh start
// already stands at its help, or at its ready message when the help is
// skipped: the saved state is entered as itself, and a state with nothing
// to show passes on from there, never from the fresh start's state.
TEST_F(ShellTest, RestoreIntoEachStateFromAShellNotYetPlaying) {
  struct Case {
    const char* what;
    int32_t saved;
    uint32_t passes;      // 3 and more: the fresh start skipped its help
    bool resultsPanel;
    int32_t state;        // where the run stands afterwards, -1: it ended
    const char* message;  // the section the box shows then
  } cases[] = {
      {"help", GS_HELP, 0, false, GS_HELP, "fake_help"},
      {"ready", GS_READY, 0, false, GS_READY, "trainer_msg_ready_begin"},
      {"play, from the ready message", GS_PLAY, 3, false, GS_PLAY, nullptr},
      {"results shown", GS_RESULTS, 3, true, GS_RESULTS, "fake_show_results"},
      {"results without their panel", GS_RESULTS, 3, false, -1, nullptr},
      {"best three without a list, from the help", GS_BEST_SCORES, 0, false, -1, nullptr},
      {"finish", GS_FINISH, 3, false, -1, nullptr},
      {"lose", GS_LOSE, 3, false, GS_LOSE, "trainer_msg_lose"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    SetPasses("fake_easy", c.passes);
    MakeManager();
    ClearTrainerPanels();
    if (c.resultsPanel) {
      Layout("[mg_results_wnd]\nrect = 0 0 100 10\n");
      RegisterTrainerPanel(TP_RESULTS, &MakeResultsPanel);
    }
    ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
    SIniSectionInfo* section = AddProfileSection("save_mg_manager");
    section->Clear();
    section->SetInt("mg_game_state", c.saved);
    Shell()->LoadGameState(section);
    if (c.state < 0) {
      EXPECT_FALSE(manager_->IsGameRunning());
      EXPECT_EQ(manager_->finished, std::vector<int32_t>{0}) << "ended as played, not aborted";
      StartOver();
      continue;
    }
    ASSERT_TRUE(manager_->IsGameRunning());
    EXPECT_EQ(Shell()->GetGameState(), c.state);
    EXPECT_EQ(Game() != nullptr, c.state == GS_PLAY);
    if (c.message != nullptr) {
      EXPECT_EQ(Slot(0).section, GetGamesIni().FindSection(c.message));
      EXPECT_TRUE(box().IsShown());
    }
    if (c.state > GS_PLAY) {
      // Back leaves only the help and the ready message; Next moves on to
      // the run's end.
      Back();
      EXPECT_TRUE(manager_->IsGameRunning());
      while (manager_->IsGameRunning()) Next();
      EXPECT_EQ(manager_->finished, std::vector<int32_t>{0});
    }
    StartOver();
  }
}

TEST_F(ShellTest, DamagedSavedStateKeepsTheFreshStart) {
  MakeManager();
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  SIniSectionInfo* section = AddProfileSection("save_mg_manager");
  for (int32_t state : {-3, 7, 1000}) {
    section->Clear();
    section->SetInt("mg_game_state", state);
    EXPECT_EQ(Shell()->LoadGameState(section), 0) << state;
    EXPECT_EQ(Shell()->GetGameState(), GS_HELP) << state;
  }
  Next();
  EXPECT_EQ(Shell()->GetGameState(), GS_READY);
}

TEST_F(ShellTest, StateKeyAndGameDifferences) {
  TestShellTraits().stateKey = "pairs_game_state";
  TestShellTraits().noHelpBeforePlay = true;
  TestShellTraits().activeGameWnd = false;
  MakeManager();
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  EXPECT_EQ(Shell()->GetGameState(), GS_READY);  // no help before play
  Next();
  ASSERT_NE(Game(), nullptr);
  EXPECT_EQ(trainer_->GetActiveGameWnd(), nullptr);
  SIniSectionInfo* section = AddProfileSection("shell_state");
  EXPECT_EQ(Shell()->SaveGameState(section), 1);
  EXPECT_EQ(section->GetInt("pairs_game_state", -1), GS_PLAY);
  EXPECT_EQ(section->GetValue("mg_game_state"), nullptr);
}

TEST_F(ShellTest, OwnModeSkipsTheBestThreeAndAborts) {
  TestShellTraits().ownModeAborts = true;
  MakeManager();
  for (int32_t mode : {0, 1}) {
    ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
    Next();
    Next();
    ASSERT_NE(Game(), nullptr);
    manager_->GetRunInfo()->param[7] = mode;
    Game()->Finish(100);
    EXPECT_EQ(manager_->finished.back(), mode);
  }
}

TEST_F(ShellTest, GameWindowThatCannotBeMadeEndsTheRunAsAborted) {
  FakeGameWnd::failCreate = true;
  MakeManager();
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  Next();
  Next();
  EXPECT_FALSE(manager_->IsGameRunning());
  EXPECT_EQ(manager_->finished, std::vector<int32_t>{1});
  // The player was told why.
  CeWnd* errorBox = FindWndById(20004);
  ASSERT_NE(errorBox, nullptr);
  errorBox->DeleteWnd();
}

TEST_F(ShellTest, FinishedMessageWithoutAGameWindowStillAdvances) {
  MakeManager();
  ASSERT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  CeWnd sender;
  sender.Create(77, efcRect{0, 0, 1, 1}, recRoot_.get(), 0);
  EXPECT_EQ(Shell()->ProcessMessage(MSG_MG_FINISHED, &sender, 0), CE_MSG_HANDLED);
  EXPECT_EQ(Shell()->GetGameState(), GS_READY);
  EXPECT_EQ(Shell()->ProcessMessage(MSG_MG_FINISHED, nullptr, 0), CE_MSG_HANDLED);
  EXPECT_EQ(Shell()->GetGameState(), GS_READY);
  EXPECT_EQ(Shell()->NextGameState(GS_LOSE), 0);
  EXPECT_EQ(Shell()->GetGameState(), GS_LOSE);
}

}  // namespace
}  // namespace tovali::test
