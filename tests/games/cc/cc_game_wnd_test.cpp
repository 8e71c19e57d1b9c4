// CC's game window and bar through the real shell and manager on the
// headless fixture: the level a run plays, the pad in the tab order, typed
// keys, the arrow keys' walk over the pad, the focus after pen input, the
// result when the chain is done, a level that cannot start, and a saved run.
#include "games/cc/cc_game_wnd.h"

#include <gtest/gtest.h>

#include "app/trainer_wnd.h"
#include "platform/input.h"
#include "tests/games/cc/cc_window_support.h"

namespace tovali::test {
namespace {

using CCGameTest = CCWindowTest;

TEST_F(CCGameTest, RunPlaysTheLevelOfItsDifficultyAndKind) {
  struct Case {
    const char* what;
    uint32_t mgid;
    uint32_t flags;
    int32_t level;
  };
  const Case cases[] = {
      {"quick play, easy", 1030, MGF_FREE_PLAY, 0},
      {"training, hard", 1032, MGF_TRAINING, 2},
      {"assessment, medium: level 4", 1031, MGF_BRAIN_MARK, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeCCManager();
    StartPlay(c.mgid, c.flags);
    CCCGameWnd* game = Game();
    EXPECT_EQ(game->m_dwId, IDW_CC_GAME);
    EXPECT_EQ(game->m_nDifficulty, c.level);
    EXPECT_EQ(game->Model()->Field().Generator().BaseDifficulty(), c.level % 3);
    EXPECT_EQ(Field()->m_dwId, IDW_CC_FIELD);
    EXPECT_EQ(game->Bar()->m_dwId, IDW_CC_BOTTOM);
    cc_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    trainer_.reset();
  }
}

TEST_F(CCGameTest, PadFollowsTheTopBarInTheTabOrderWithItsCaptions) {
  MakeCCManager();
  StartPlay();
  CCCGameWnd* game = Game();
  const std::vector<CeButton*>& pad = Field()->Pad();
  ASSERT_EQ(pad.size(), 11u);
  // 1..9, then 0 under 7, then backspace, after the top bar's buttons.
  const int32_t first = game->IndexOfTabStop(pad[1]);
  for (int32_t d = 1; d <= 9; ++d) EXPECT_EQ(game->IndexOfTabStop(pad[d]), first + d - 1) << d;
  EXPECT_EQ(game->IndexOfTabStop(pad[0]), first + 9);
  EXPECT_EQ(game->IndexOfTabStop(pad[10]), first + 10);
  EXPECT_EQ(game->PadFirst(), first);
  EXPECT_EQ(game->PadLast(), first + 8);
  for (int32_t d = 0; d <= 9; ++d) {
    CString caption;
    pad[d]->GetText(caption);
    EXPECT_EQ(std::wstring(caption.GetString()), std::wstring(1, static_cast<wchar_t>(L'0' + d)));
  }
  EXPECT_EQ(Field()->CentreButton(), pad[5]);
}

TEST_F(CCGameTest, KeyboardDigitsTypeLikeThePadWithoutPressingIt) {
  MakeCCManager();
  StartPlay();
  const std::string step = StepText();
  // As the desktop and a script's text deliver a digit: key down, the
  // character, key up. The digit is typed once.
  KeyDown('7');
  Char('7', '7');
  KeyUp('7');
  EXPECT_EQ(Answers().m_TypedDigits, std::vector<int32_t>{7});
  EXPECT_EQ(Field()->Pad()[7]->GetState(), CE_BS_NORMAL);
  // Backspace and Delete take a digit back.
  KeyPress(EKEY_BACKSPACE);
  EXPECT_TRUE(Answers().m_TypedDigits.empty());
  Char('4', '4');
  KeyPress(EKEY_DELETE);
  EXPECT_TRUE(Answers().m_TypedDigits.empty());
  EXPECT_EQ(StepText(), step);
  // Other characters type nothing.
  Char('x', 'X');
  EXPECT_TRUE(Answers().m_TypedDigits.empty());
}

TEST_F(CCGameTest, ArrowKeysWalkThePadAsAThreeColumnGrid) {
  MakeCCManager();
  StartPlay();
  CCCGameWnd* game = Game();
  const std::vector<CeButton*>& pad = Field()->Pad();
  EXPECT_EQ(GetFocusWnd(), pad[5]) << "the level starts with the keys on the pad's centre, not on the window";
  struct Case {
    int32_t from;  // digit, 10 backspace
    int32_t code;
    int32_t to;
  };
  const Case cases[] = {
      {5, 1, 2}, {5, 2, 8}, {5, 3, 4}, {5, 4, 6},   // the centre's neighbours
      {0, 1, 7}, {10, 1, 8}, {7, 2, 0}, {8, 2, 10},  // the last row
      {9, 2, 10}, {0, 4, 10}, {4, 1, 1},             // 9's way down
      {9, 4, 9}, {1, 1, 1},                          // the pad's edges: nothing that way
  };
  for (const Case& c : cases) {
    ASSERT_TRUE(game->FocusTabStop(pad[c.from], 1));
    EXPECT_EQ(game->OnKeyDown(c.code), 1);
    EXPECT_EQ(GetFocusWnd(), pad[c.to]) << "from " << c.from << " key " << c.code;
  }
  EXPECT_FALSE(game->IsPenMode());
  EXPECT_EQ(game->OnKeyDown(7), 0);
  // After pen input the first arrow already walks from the centre, where the
  // player knows the focus to be: no press is spent only showing it.
  const Case afterPen[] = {{5, 2, 8}, {5, 1, 2}, {5, 3, 4}, {5, 4, 6}};
  for (const Case& c : afterPen) {
    game->ProcessMessage(MSG_CC_FOCUS_PAD, nullptr, 0);
    EXPECT_EQ(game->OnKeyDown(c.code), 1);
    EXPECT_EQ(GetFocusWnd(), pad[c.to]) << "first key " << c.code << " after pen input";
  }
}

TEST_F(CCGameTest, FocusGoesBackToThePadCentreAfterPenInputOnly) {
  MakeCCManager();
  StartPlay();
  CCCGameWnd* game = Game();
  const std::vector<CeButton*>& pad = Field()->Pad();
  TapPad(3);
  EXPECT_EQ(Answers().m_TypedDigits, std::vector<int32_t>{3});
  Frame();
  EXPECT_EQ(GetFocusWnd(), pad[5]);
  EXPECT_EQ(game->m_nTabPos, game->IndexOfTabStop(pad[5]));
  EXPECT_EQ(GetTrainer()->GetActiveGameWnd(), pad[5]);
  // A button clicked with the select key keeps the focus.
  EKeyAssignments keys;
  EInputState::GetDefaultKeys(&keys);
  SetDefaultKeyMap(keys);
  SetFocus(pad[2]);
  KeyPress(EKEY_RETURN);
  EXPECT_EQ(Answers().m_TypedDigits, (std::vector<int32_t>{3, 2}));
  Frame();
  Frame();
  EXPECT_EQ(GetFocusWnd(), pad[2]);
}

TEST_F(CCGameTest, ChainDoneWritesTheResultAndFinishesOnTheNextTick) {
  MakeCCManager();
  StartPlay(1031);  // two answers needed
  TypeNumber("00");  // wrong: two digits, 0
  ShowAndJudge();
  ASSERT_EQ(Game()->Model()->Score().m_nWrongAnswersCount, 1);
  for (int32_t answer = 0; answer < 2; ++answer) {
    TypeNumber(std::to_string(Answer()));
    ASSERT_EQ(CCShell()->GetGameState(), GS_PLAY);
    ShowAndJudge();
  }
  SMiniGameInfo* info = cc_->GetRunInfo();
  ASSERT_NE(info, nullptr);
  const int32_t seconds = info->PlayerTime;
  EXPECT_GE(seconds, 1);
  EXPECT_EQ(info->param[0], 2);
  EXPECT_EQ(info->param[1], 1);
  EXPECT_EQ(info->PlayerScore, 2 * 100 - 50 - 10 * seconds);
  EXPECT_EQ(info->PlayerDistance, info->PlayerScore);
  EXPECT_EQ(CCShell()->GetGameState(), GS_PLAY);
  // Until the window finishes, the pad keeps the focus on show and types
  // nothing more.
  EXPECT_TRUE(GetFocusWnd() != nullptr && GetFocusWnd()->IsShownRecursively());
  TypeNumber("12");
  EXPECT_EQ(info->param[0], 2);
  EXPECT_EQ(info->param[1], 1);
  EXPECT_TRUE(Answers().m_TypedDigits.empty());
  Tick();
  // The result is in: the shell went on past play (the run ends when no
  // results panel can show).
  EXPECT_TRUE(cc_->GetGameWnd() == nullptr || CCShell()->GetGameState() > GS_PLAY);
  EXPECT_TRUE(cc_->finished.empty() || cc_->finished == std::vector<int32_t>{0});
}

TEST_F(CCGameTest, ClockCountsSecondsFromOneWhileTheGameTicks) {
  MakeCCManager();
  StartPlay();
  CCC_ScoreModel& score = Game()->Model()->Score();
  const int32_t before = score.m_nPlayTime;
  EXPECT_GE(before, 1);
  Tick(30);
  EXPECT_EQ(score.m_nPlayTime, before + 1);
  CCShell()->StopGameTimer();
  Tick(90);
  EXPECT_EQ(score.m_nPlayTime, before + 1);
}

TEST_F(CCGameTest, LevelThatCannotStartEndsTheRunWithAnError) {
  struct Case {
    const char* what;
    std::string games;
  };
  std::string noButtons = CCGamesLayout();
  noButtons.replace(noButtons.find("[cc_lev_buttons]"), 16, "[cc_lev_buttonz]");
  const Case cases[] = {
      {"no level section", CCGamesLayout("[cc_lev_1]\nm_nMinLevValue = 10\nm_nMaxLevValue = 99\nm_Ops = 1 0\n")},
      {"no pad section", noButtons},
      {"bounds the wrong way round",
       CCGamesLayout("[cc_lev_0]\nm_nMinLevValue = 50\nm_nMaxLevValue = 10\nm_Ops = 1 0\nm_nChainCount = 3\n")},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    MakeCCManager(c.games);
    ASSERT_EQ(cc_->StartGame(1030, MGF_FREE_PLAY), 0);
    CCShell()->ProcessMessage(MSG_TRAINER_NEXT, nullptr, 0);
    CCShell()->ProcessMessage(MSG_TRAINER_NEXT, nullptr, 0);
    EXPECT_EQ(cc_->finished, std::vector<int32_t>{1}) << "the run is aborted, not left without a game";
    // The player was told why.
    CeWnd* errorBox = FindWndById(20004);
    ASSERT_NE(errorBox, nullptr);
    errorBox->DeleteWnd();
    cc_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    trainer_.reset();
  }
}

TEST_F(CCGameTest, SavedRunComesBackWithItsStepAndCounters) {
  MakeCCManager();
  StartPlay();
  TypeNumber("00");
  ShowAndJudge();
  TypeNumber(std::to_string(Answer()));
  ShowAndJudge();
  Tick(45);
  TypeNumber("1");  // a typed digit is not kept
  const std::string step = CUtf8String(Answers().Generator().m_sBuf).GetText();
  CCC_ScoreModel saved = Game()->Model()->Score();
  SIniSectionInfo* section = AddProfileSection("save_mg_manager");
  ASSERT_EQ(CCShell()->SaveGameState(section), 1);

  // A new run of the same variant takes the saved one over.
  cc_.reset();
  FlushDestroyQueue();
  MakeCCManager(CCGamesLayout());
  StartPlay();
  ASSERT_EQ(CCShell()->LoadGameState(section), 1);
  EXPECT_EQ(GetFocusWnd(), Field()->CentreButton()) << "the restored pad holds the keys where its ring shows";
  EXPECT_EQ(CUtf8String(Answers().Generator().m_sBuf).GetText(), step);
  EXPECT_EQ(StepText(), step + "?");
  EXPECT_TRUE(Answers().m_TypedDigits.empty());
  EXPECT_EQ(Answers().m_nChainCount, 2);
  CCC_ScoreModel& score = Game()->Model()->Score();
  EXPECT_EQ(score.m_nPlayTime, saved.m_nPlayTime);
  EXPECT_EQ(score.m_nRightAnswersCount, 1);
  EXPECT_EQ(score.m_nWrongAnswersCount, 1);
  SettleSlide();
  EXPECT_EQ(EditGlyphs(), step + "?");
  // The restored step takes its answer.
  TypeNumber(std::to_string(Answer()));
  ShowAndJudge();
  EXPECT_EQ(score.m_nRightAnswersCount, 2);
}

// A chain saved after its last answer, before the tick that takes its end,
// ends as it is restored, with the answers it holds.
TEST_F(CCGameTest, ChainSavedAfterItsLastAnswerEndsAsItIsRestored) {
  MakeCCManager();
  StartPlay(1031);  // two answers needed
  TypeNumber(std::to_string(Answer()));
  Frame();
  SIniSectionInfo* section = AddProfileSection("save_mg_manager");
  ASSERT_EQ(CCShell()->SaveGameState(section), 1);
  section->ReplaceInt("m_nChainCount", 0);
  section->ReplaceInt("m_nRightAnswersCount", 2);

  cc_.reset();
  FlushDestroyQueue();
  MakeCCManager(CCGamesLayout());
  StartPlay(1031);
  ASSERT_EQ(CCShell()->LoadGameState(section), 1);
  SMiniGameInfo* info = cc_->GetRunInfo();
  ASSERT_NE(info, nullptr);
  EXPECT_EQ(info->param[0], 2) << "the result is taken at once";
  Tick();
  EXPECT_TRUE(cc_->GetGameWnd() == nullptr || CCShell()->GetGameState() > GS_PLAY);
}

TEST_F(CCGameTest, DamagedSavedChainKeepsTheFreshLevel) {
  MakeCCManager();
  StartPlay();
  const std::string fresh = StepText();
  SIniSectionInfo* section = AddProfileSection("save_mg_manager");
  section->SetInt("mg_game_state", GS_PLAY);
  section->SetInt("m_nDifficulty", 0);
  section->SetValue("m_sBuf", "50+5=");
  section->SetInt("m_nChainCount", 3);
  section->SetInt("m_nCurValue", 50);
  section->SetInt("m_nOperand", 5);
  section->SetInt("m_nNextValue", 56);  // the arithmetic is wrong
  section->SetInt("m_nOp", 0);
  EXPECT_EQ(CCShell()->LoadGameState(section), 0);
  EXPECT_EQ(StepText(), fresh);
  EXPECT_EQ(CCShell()->GetGameState(), GS_PLAY);
}

}  // namespace
}  // namespace tovali::test
