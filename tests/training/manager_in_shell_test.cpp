// The mini-games manager inside the real main window, reached by the trainer
// through the shell's own host rather than a stand-in: a game started under
// an open box shows behind it.
#include <gtest/gtest.h>

#include <memory>
#include <string>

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
IMiniGamesManager* MakeRecordingManager() { return new RecordingManager; }

class ManagerInShellTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    FakeGameWnd::ResetCounts();
    ClockGameWnd::ticks = 0;
    TestShellTraits() = FakeShellTraits();
    TestShellTraits().makeGameWnd = &MakeClockGameWnd;
    ResetMiniGameTuning();
    pictures_.clear();
    AddPicture(kGameBack, 480, 704);
    OpenPictures();
    // The fake game's background fills the screen below the trainer's strip.
    LoadGamesLayout(GamesLayoutText() + "[fake_trainer_back_img]\nimage_rect = 0 96 480 704\nimage = 12501\n");
    SetMiniGamesManagerMaker(&MakeRecordingManager);
    MakeMain();
    ASSERT_NE(g_pMiniGamesManager, nullptr);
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

// A question of the launching screen is open when the game starts (quick
// play, the assessment): the game's help then stands over the game's own
// background, darkened, not over a copy of the screen that asked.
TEST_F(ManagerInShellTest, AGameStartedUnderAnOpenBoxShowsBehindIt) {
  Box().ClearMsg(0);
  Box().SetMsgText(0, GetShellIni().FindSection("text_a"), 0);
  Box().SetMsgNextBtn(0, 1, nullptr, nullptr, 0, 1);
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

}  // namespace
}  // namespace tovali::test
