// The mini-games manager inside the real main window, reached by the trainer
// through the main window itself rather than a stand-in: the pause button and
// the box stop and restart the running game's clock, a game started under an
// open box shows behind it, a profile's load leaves the facts of a current
// profile alone, and the screen under a restored run waits for its end.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/profiles.h"
#include "tests/app/shell_test_support.h"
#include "tests/games/common/minigame_test_support.h"

namespace tovali::test {
namespace {

constexpr uint32_t kGameBack = 12501;

// The fake game's field, counting the ticks it is given: its clock.
class ClockGameWnd : public FakeGameWnd {
 public:
  static inline int32_t ticks = 0;
  void OnTimer(int32_t tickMs) override {
    ++ticks;
    FakeGameWnd::OnTimer(tickMs);
  }
};

CMiniGame_BaseWnd* MakeClockGameWnd() { return new ClockGameWnd; }

// The daily training's place in the menus, held by a screen that counts its
// builds and the parameters it is handed.
class CountedScreen : public CeMenuWnd {
 public:
  static inline int32_t built = 0;
  static inline std::vector<int32_t> params;
  CountedScreen() { ++built; }
  void SetMenuParam(int32_t param) override {
    CeMenuWnd::SetMenuParam(param);
    params.push_back(param);
  }
};

CeMenuWnd* MakeCountedScreen(int32_t, bool) { return new CountedScreen; }
IMiniGamesManager* MakeRecordingManager() { return new RecordingManager; }

class ManagerInShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    FakeGameWnd::ResetCounts();
    ClockGameWnd::ticks = 0;
    TestShellTraits() = FakeShellTraits();
    TestShellTraits().makeGameWnd = &MakeClockGameWnd;
    ResetGameTuning();
    pictures_.clear();
    AddPicture(kGameBack, 480, 704);
    OpenPictures();
    // The fake game's background fills the screen below the trainer's strip.
    LoadGamesLayout(GamesLayoutText() + "[fake_trainer_back_img]\nimage_rect = 0 96 480 704\nimage = 12501\n");
    SetMiniGamesManagerMaker(&MakeRecordingManager);
    MakeMain();
    ASSERT_NE(GetShell().Games(), nullptr);
    GetActiveUser().name = L"Ann";
    ASSERT_EQ(main_->LoadUserSettings(1, 1), PROFILE_CREATED);
    // As the intro leaves the trainer once the player is in.
    Box().CloseMsgBoxNow();
    GetTrainer()->Show(1);
  }
  void TearDown() override {
    main_.reset();
    SetMiniGamesManagerMaker(nullptr);
    GetGamesIni().FreeAll();
    ShellTest::TearDown();
  }
  CTrainerTopWnd& Top() { return GetTrainer()->TopWnd(); }
  static void Press(CeButton* button) {
    ASSERT_NE(button, nullptr);
    button->NotifyOwner(CEM_COMMAND, button, button->m_dwId);
  }
  // The box's right button, as the player presses it.
  void Next() { SendMessage(&Box(), CEM_COMMAND, Box().GetRightButton(), MSG_TRAINER_NEXT); }
  // A quick-play run through its help and ready messages into play, the box
  // slid out.
  void PlayQuickly() {
    ASSERT_EQ(main_->StartMiniGame(9010, MGF_FREE_PLAY), 0);
    for (int32_t step = 0; step < 4 && FakeGameWnd::created == 0; ++step) {
      Next();
      Tick(1);
    }
    ASSERT_EQ(FakeGameWnd::created, 1) << "the game is in play";
    Tick(1);
    ASSERT_FALSE(Box().IsShown());
  }
  // The game clock's ticks over the next `ticks` ticks.
  int32_t ClockOver(int32_t ticks) {
    const int32_t before = ClockGameWnd::ticks;
    Tick(ticks);
    return ClockGameWnd::ticks - before;
  }
  SIniSectionInfo* Facts() { return GetAppContext().m_Profile.FindSection("interesting_facts"); }
};

// A run saved over the daily training, brought back as the next session
// brings it back: the screen it returns to is not built under it (its
// pictures would be made for nobody to see), and the run's end builds it and
// hands it the outcome. A run that cannot come back leaves the screen built
// and shown at once.
TEST_F(ManagerInShellTest, TheScreenUnderARestoredRunIsBuiltWhenTheRunEnds) {
  ASSERT_FALSE(HasMenuScreen(IDM_BRAIN_TRAIN));
  RegisterMenuScreen(IDM_BRAIN_TRAIN, &MakeCountedScreen);
  struct Unregister {
    ~Unregister() { RegisterMenuScreen(IDM_BRAIN_TRAIN, nullptr); }
  } unregister;
  for (const bool comesBack : {true, false}) {
    SCOPED_TRACE(comesBack ? "the run comes back" : "the run cannot start");
    ASSERT_EQ(main_->ActivateMenu(IDM_BRAIN_TRAIN, 0), 0);
    FakeGameWnd::ResetCounts();
    ASSERT_NO_FATAL_FAILURE(PlayQuickly());
    main_->SaveUserState(1, 0);
    if (!comesBack) {
      GetAppContext().m_Profile.FindSection("save_mg_manager")->ReplaceInt("MGID", 1040);
    }
    // The next session: nothing of this one runs.
    GetShell().Games()->CloseGame();
    CountedScreen::built = 0;
    CountedScreen::params.clear();

    ASSERT_EQ(main_->RestoreUserScreens(), 1);
    CM_MenuManager* menu = main_->MenuManager();
    if (!comesBack) {
      EXPECT_EQ(CountedScreen::built, 1);
      EXPECT_EQ(CountedScreen::params, (std::vector<int32_t>{0}));
      EXPECT_TRUE(menu->m_bShown);
      ASSERT_NE(menu->GetCurrentMenu(), nullptr);
      EXPECT_TRUE(menu->GetCurrentMenu()->m_bShown);
      continue;
    }
    ASSERT_TRUE(GetShell().Games()->IsGameRunning());
    EXPECT_EQ(CountedScreen::built, 0);
    EXPECT_FALSE(menu->m_bShown);
    EXPECT_EQ(menu->m_dwCurActiveMenuID, IDM_BRAIN_TRAIN);
    Tick(2);
    EXPECT_EQ(CountedScreen::built, 0) << "still covered";

    GetShell().Games()->OnGameFinished(1);
    EXPECT_EQ(CountedScreen::built, 1);
    EXPECT_EQ(CountedScreen::params, (std::vector<int32_t>{0, MGR_ABORTED}));
    EXPECT_TRUE(menu->m_bShown);
    ASSERT_NE(menu->GetCurrentMenu(), nullptr);
    EXPECT_TRUE(menu->GetCurrentMenu()->m_bShown);
    Tick(1);
  }
}

TEST_F(ManagerInShellTest, PauseStopsTheGameClockAndPlayRestartsIt) {
  PlayQuickly();
  EXPECT_EQ(ClockOver(3), 3);
  Press(Top().GetPauseButton());
  EXPECT_EQ(ClockOver(5), 0);
  Press(Top().GetPlayButton());
  EXPECT_EQ(ClockOver(2), 2);
}

// The help opened on a paused game closes onto the paused game: the clock
// still stands and the play button is still the way back.
TEST_F(ManagerInShellTest, APauseBeforeAMessageStaysAfterItCloses) {
  PlayQuickly();
  Press(Top().GetPauseButton());
  Press(Top().GetHelpButton());
  ASSERT_TRUE(Box().IsShown());
  EXPECT_EQ(Box().GetTopEntry(), 1) << "the game's help";
  EXPECT_EQ(ClockOver(2), 0);
  Next();
  EXPECT_EQ(ClockOver(3), 0);
  EXPECT_FALSE(Box().IsShown());
  EXPECT_TRUE(Top().IsPaused());
  ASSERT_NE(Top().GetPlayButton(), nullptr);
  EXPECT_TRUE(Top().GetPlayButton()->m_bShown);
  Press(Top().GetPlayButton());
  EXPECT_EQ(ClockOver(2), 2);
}

// A question of the launching screen is open when the game starts (quick
// play, the assessment): the game's help then stands over the game's own
// background, darkened, not over a copy of the screen that asked.
TEST_F(ManagerInShellTest, AGameStartedUnderAnOpenBoxShowsBehindIt) {
  Box().ClearMsg(0);
  Box().SetMsgText(0, GetShellIni().FindSection("text_a"), 0);
  Box().SetMsgNextBtn(0, 1, nullptr, nullptr, 0, 1, ETrainerButtonRole::kForward);
  Box().ShowMsg(0);
  ERect all{0, 0, kScreenWidth, kScreenHeight};
  Screen()->FillRect(&all, ERgb(200, 200, 200));
  Frame(1);
  const ECOLOR asked = Pixel(240, 500);
  ASSERT_EQ(ERed(asked), EBlue(asked)) << "the asking screen, grey and darkened";
  ASSERT_LT(ERed(asked), 200u);

  ASSERT_EQ(main_->StartMiniGame(9010, MGF_FREE_PLAY), 0);
  ASSERT_TRUE(Box().IsShown()) << "the game's help";
  Frame(1);
  const ECOLOR behind = Pixel(240, 500);
  EXPECT_GT(EBlue(behind), ERed(behind) + 20) << "the game's blue background, darkened";
  EXPECT_LT(EBlue(behind), 120u);
}

// A profile of this version keeps its facts on every load, also without the
// games manager's section; one of an earlier version is converted, which
// starts its facts again.
TEST_F(ManagerInShellTest, OnlyAnEarlierVersionsProfileHasItsFactsStartedAgain) {
  struct Case {
    const char* what;
    bool earlierVersion;
    int32_t facts;
  } cases[] = {
      {"this version, no manager's section", false, 7},
      {"an earlier version", true, 3},
  };
  for (const Case& c : cases) {
    SIniSectionInfo* facts = Facts();
    ASSERT_NE(facts, nullptr);
    facts->DeleteKey("last_opened_fact_index");
    facts->SetInt("last_opened_fact_index", 7);
    ASSERT_EQ(main_->CloseUser(), 0);
    // The file as such a player's device holds it.
    CeIniParser file;
    file.SetScramble(1);
    const int32_t index = file.LoadFile(UserProfilePath(1), -1);
    ASSERT_GE(index, 0) << c.what;
    const int position = file.FindSectionIndex("save_mg_manager");
    ASSERT_GE(position, 0) << c.what;
    file.RemoveSection(position);
    if (c.earlierVersion) {
      ASSERT_TRUE(file.RemoveSection(file.FindSectionIndex("version"))) << c.what;
      SIniSectionInfo* version = file.GetSection(file.AddSection(index, "version", 512));
      ASSERT_NE(version, nullptr) << c.what;
      ASSERT_GE(version->SetInt("Version 1.4 (2210)", 3), 0) << c.what;
    }
    ASSERT_EQ(file.SaveFile(index, UserProfilePath(1)), 1) << c.what;

    ASSERT_EQ(main_->LoadUserSettings(1, 0), PROFILE_LOADED) << c.what;
    ASSERT_NE(Facts(), nullptr) << c.what;
    EXPECT_EQ(Facts()->GetInt("last_opened_fact_index", 0), c.facts) << c.what;
  }
}

}  // namespace
}  // namespace tovali::test
