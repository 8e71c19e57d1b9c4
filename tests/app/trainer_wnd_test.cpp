// The trainer window and its top bar: creation failures, the pause and play
// buttons (also in help mode), help, exit, what the bar shows while the box
// is open, the covering snapshot, focus given back to the game, the framed
// panel and the profile section the trainer keeps.
#include "app/trainer_wnd.h"

#include <string>

#include "foundation/result_codes.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "tests/app/trainer_test_support.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

using TrainerWndTest = TrainerTest;

// What the bar's buttons send, as a press delivers it.
void Press(CeButton* button) {
  ASSERT_NE(button, nullptr);
  button->NotifyOwner(CEM_COMMAND, button, button->m_dwId);
}

TEST_F(TrainerWndTest, CreationFailures) {
  struct Case {
    const char* layout;
    int32_t result;
  };
  const Case cases[] = {
      {"[other]\nx = 1\n", CE_E_LAYOUT},
      {"[trainer_wnd]\nrect = 0 0 480 96\nback_img = 11001\n", CE_E_FAIL},           // no games_back
      {"[trainer_wnd]\nrect = 0 0 480 96\nback_img = 11001\ngames_back = 999\n", CE_E_FAIL},
  };
  for (const Case& c : cases) {
    layout_.FreeAll();
    Layout(c.layout);
    CTrainerWnd trainer;
    EXPECT_EQ(trainer.CreateFromLayout(IDW_TRAINER, nullptr, &rootWnd(), 0), c.result) << c.layout;
  }
  CTrainerTopWnd bar;
  layout_.FreeAll();
  Layout("[trainer_wnd]\nrect = 0 0 480 96\n");
  EXPECT_EQ(bar.CreateFromLayout(IDW_TRAINER_TOP, nullptr, &rootWnd(), 0), CE_E_FAIL) << "no back_img";

  GetAppContext().m_Resource.RemoveAll();
  CTrainerWnd noResources;
  EXPECT_EQ(noResources.CreateFromLayout(IDW_TRAINER, nullptr, &rootWnd(), 0), CE_E_RESOURCE);
}

TEST_F(TrainerWndTest, PauseAndPlayAlternateOnlyWhileTheGameOffersIt) {
  MakeTrainer();
  host_.gameRunning = true;
  CeButton* pause = top().GetPauseButton();
  CeButton* play = top().GetPlayButton();
  ASSERT_NE(play, nullptr);

  top().SetHelpMode(0);
  EXPECT_TRUE(pause->m_bShown);
  EXPECT_EQ(pause->GetState(), CE_BS_DISABLED) << "visible but not usable";
  EXPECT_FALSE(play->m_bShown);

  top().SetHelpMode(1);
  EXPECT_EQ(pause->GetState(), CE_BS_NORMAL);
  host_.calls.clear();
  Press(pause);
  EXPECT_EQ(GetModalTop(), trainer_.get());
  EXPECT_FALSE(pause->m_bShown);
  EXPECT_TRUE(play->m_bShown);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"PauseGame", "PauseMenu"}));

  host_.calls.clear();
  Press(play);
  EXPECT_NE(GetModalTop(), trainer_.get());
  EXPECT_TRUE(pause->m_bShown);
  EXPECT_FALSE(play->m_bShown);
  EXPECT_EQ(host_.calls, (std::vector<std::string>{"ResumeGame", "HideGameField(0)", "ResumeMenu"}));
}

TEST_F(TrainerWndTest, PauseAsHelpTogglesTheGamesHelpAndHasNoPlayButton) {
  MakeTrainer("", "pause_as_help = 1");
  EXPECT_EQ(top().GetPlayButton(), nullptr);
  CeButton* pause = top().GetPauseButton();
  ASSERT_NE(pause, nullptr);
  EXPECT_EQ(pause->m_dwId, CMD_TRAINER_HELP);
  box().SetMsgText(1, Section("help_text"), 0);
  box().SetMsgNextBtn(1, 1, nullptr, L"OK", CMD_HELP_OK, 1, ETrainerButtonRole::kCloses);
  Press(pause);
  EXPECT_TRUE(box().IsShown());
  EXPECT_EQ(box().GetTopEntry(), 1);
  Press(pause);
  Tick(1);
  EXPECT_FALSE(box().IsShown());
}

TEST_F(TrainerWndTest, HelpTogglesOnlyTheGamesHelp) {
  MakeTrainer();
  Press(top().GetHelpButton());
  EXPECT_FALSE(box().IsShown()) << "no help text";

  box().SetMsgText(1, Section("help_text"), 0);
  Prepare(0, "text_a");
  box().ShowMsg(0);
  Press(top().GetHelpButton());
  EXPECT_EQ(box().GetTopEntry(), 0) << "another message is shown: nothing";
  box().CloseMsgBoxNow();

  Press(top().GetHelpButton());
  EXPECT_EQ(box().GetTopEntry(), 1);
  Press(top().GetHelpButton());
  Tick(1);
  EXPECT_FALSE(box().IsShown());

  // The help text's OK answers the trainer with CMD_HELP_OK.
  box().SetMsgNextBtn(1, 1, nullptr, L"OK", CMD_HELP_OK, 1, ETrainerButtonRole::kCloses);
  box().ShowMsg(1);
  SendMessage(&box(), CEM_COMMAND, box().GetRightButton(), MSG_TRAINER_NEXT);
  Tick(1);
  EXPECT_FALSE(box().IsShown());
}

TEST_F(TrainerWndTest, PlayAnswersTheShownMessageAsNextAndCloses) {
  MakeTrainer();
  OwnerWnd target;
  target.Create(77, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
  Prepare(0, "text_a", &target, 1);
  Prepare(2, "text_b", &target, 2);
  // The target does what callers do on an answer: hide the box.
  struct HidingTarget : OwnerWnd {
    int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override {
      if (message == MSG_TRAINER_NEXT) msgBox->HideMsg();
      return OwnerWnd::ProcessMessage(message, p, n);
    }
    CTrainerMsgBox* msgBox = nullptr;
  } hiding;
  hiding.msgBox = &box();
  hiding.Create(78, efcRect{0, 0, 10, 10}, &rootWnd(), 0);
  box().SetMsgNextBtn(2, 1, &hiding, nullptr, 2, 0, ETrainerButtonRole::kForward);
  box().ShowMsg(0);
  box().ShowMsg(2);
  Press(top().GetPlayButton());
  ASSERT_EQ(hiding.Codes(), std::vector<int32_t>{MSG_TRAINER_NEXT});
  EXPECT_EQ(hiding.messages[0].p, 2);
  Tick(1);
  EXPECT_FALSE(box().IsShown()) << "the older message does not come back";
  EXPECT_TRUE(target.messages.empty());
}

TEST_F(TrainerWndTest, APausedGameShowsThePauseScreenOverTheWholeScreen) {
  Layout(R"(
[trainer_pause]
fill_color = 0 255 0 255
fill_rect = 100 300 100 100
)");
  MakeTrainer();
  host_.gameRunning = true;
  top().SetHelpMode(1);
  Frame(1);
  host_.calls.clear();
  Press(top().GetPauseButton());
  Frame(1);
  EXPECT_TRUE(trainer_->HasSnapshot());
  EXPECT_EQ(Pixel(150, 350), ERgb(0, 255, 0)) << "the pause panel, below the strip";
  EXPECT_EQ(WholeRepaintDifference(), "") << "a whole repaint draws the card too";
  EXPECT_EQ(host_.Count("HideGameField(1)"), 1) << "the field is not painted under it";
  Frame(1);
  EXPECT_EQ(host_.Count("HideGameField(1)"), 1) << "drawn once per pause";

  Press(top().GetPlayButton());
  Frame(1);
  EXPECT_FALSE(trainer_->HasSnapshot());
  EXPECT_EQ(host_.Count("HideGameField(0)"), 1);
}

// The card's picture keeps the strip alone: a board that starts just below
// the strip (AntHead's field, Matches' sticks) must not show above the card.
TEST_F(TrainerWndTest, ThePauseCardHidesEveryRowOfTheBoardBelowTheStrip) {
  ProbeWnd board("board");
  board.fill = true;
  board.fillColor = ERgb(255, 0, 0);
  ASSERT_EQ(board.Open(&rootWnd(), efcRect{0, 96, kScreenWidth, kScreenHeight}), 0);
  MakeTrainer();
  host_.gameRunning = true;
  top().SetHelpMode(1);
  Frame(1);
  ASSERT_EQ(Pixel(10, 100), ERgb(255, 0, 0)) << "the board shows while playing";
  Press(top().GetPauseButton());
  Frame(1);
  int32_t firstBoardRow = -1;
  for (int32_t y = 96; y < kScreenHeight && firstBoardRow < 0; ++y) {
    for (int32_t x : {0, kScreenWidth / 2, kScreenWidth - 1}) {
      if (Pixel(x, y) == ERgb(255, 0, 0)) firstBoardRow = y;
    }
  }
  EXPECT_EQ(firstBoardRow, -1) << "the board shows through the pause card";
  EXPECT_EQ(WholeRepaintDifference(), "");
}

// A box opened over the pause card (the options panel) and closed again
// leaves the card as it was: drawn over the game's own field, not over what
// the box left on the screen, and holding the keys on play until the game
// goes on.
TEST_F(TrainerWndTest, ABoxClosedOverThePauseCardGivesTheCardBackWithPlayFocused) {
  MakeTrainer("", "back_overshadow_transp = 255\nback_overshadow_color = 0 255 0 0");
  ProbeWnd field("field");
  field.fill = true;
  field.fillColor = ERgb(0, 0, 255);
  // Painted before the trainer, as the games manager's field is.
  ASSERT_EQ(field.Open(&rootWnd(), efcRect{0, 100, kScreenWidth, 190}, 0, -1), 0);
  rootWnd().AddTabStop(&field);
  trainer_->SetActiveGameWnd(&field, 1);
  host_.gameField = &field;
  host_.gameRunning = true;
  box().SetMsgHelpFlag(1, 1);  // a running game that can be paused
  Frame(1);
  Press(top().GetPauseButton());
  Frame(1);
  const ECOLOR card = Pixel(10, 150);
  ASSERT_NE(card, ERgb(0, 0, 255)) << "the card hides the field";
  EXPECT_EQ(GetFocusWnd(), top().GetPlayButton()) << "play takes the pause button's place";

  Prepare(0, "text_a");
  box().ShowMsg(0);
  SettleBox();
  Frame(1);
  EXPECT_NE(Pixel(10, 150), card) << "the box covers the card";
  box().HideMsg();
  SettleBox();
  for (int32_t i = 0; i < 3; ++i) {
    Frame(1);
    EXPECT_EQ(WholeRepaintDifference(), "") << "the card comes back in the frame the box goes";
  }
  EXPECT_EQ(Pixel(10, 150), card) << "the card again, neither the box nor the field";
  EXPECT_FALSE(field.m_bShown) << "the card hides the field again";
  EXPECT_TRUE(top().IsPaused());
  EXPECT_EQ(GetModalTop(), trainer_.get()) << "the card still holds the keys";
  EXPECT_EQ(GetFocusWnd(), top().GetPlayButton());

  host_.calls.clear();
  Press(top().GetPlayButton());
  EXPECT_EQ(host_.Count("ResumeGame"), 1);
  EXPECT_NE(GetModalTop(), trainer_.get());
  EXPECT_EQ(GetFocusWnd(), &field);
  host_.gameField = nullptr;
}

TEST_F(TrainerWndTest, ExitEndsTheProgram) {
  MakeTrainer();
  Press(top().GetExitButton());
  EXPECT_EQ(rootWnd().m_nResult, RESULT_EXIT);
}

TEST_F(TrainerWndTest, TheBarShowsTheExtraMenuAndCaptionOnlyWhenFree) {
  struct Case {
    bool gameRunning;
    bool boxShown;
    bool exMenu;
    bool caption;
  };
  const Case cases[] = {
      {false, false, true, true},
      {true, false, false, true},
      {false, true, false, false},
  };
  MakeTrainer();
  for (const Case& c : cases) {
    host_.gameRunning = c.gameRunning;
    if (c.boxShown) {
      Prepare(0, "text_a");
      box().ShowMsg(0);
    } else {
      top().SetPaused(0, 0);
    }
    EXPECT_EQ(top().GetExMenuButton()->m_bShown != 0, c.exMenu) << c.gameRunning << c.boxShown;
    EXPECT_EQ(top().GetHeadText()->m_bShown != 0, c.caption) << c.gameRunning << c.boxShown;
    box().CloseMsgBoxNow();
  }
}

TEST_F(TrainerWndTest, TheBoxCoversTheScreenWithADarkenedCopy) {
  MakeTrainer("", "back_overshadow_transp = 255\nback_overshadow_color = 0 0 0 0");
  ERect below{0, 400, kScreenWidth, 500};
  Screen()->FillRect(&below, ERgb(200, 200, 200));
  Prepare(0, "text_a");
  box().ShowMsg(0);
  host_.calls.clear();
  Frame(1);
  EXPECT_TRUE(trainer_->HasSnapshot());
  EXPECT_EQ(Pixel(10, 450), ERgb(0, 0, 0)) << "the screen behind is overshadowed";
  EXPECT_EQ(host_.Count("HideManagers(1)"), 1) << "nothing behind is painted";
  box().HideMsg();
  Frame(1);
  Frame(1);
  EXPECT_FALSE(trainer_->HasSnapshot());
  EXPECT_EQ(host_.Count("HideManagers(0)"), 1);
  EXPECT_EQ(trainer_->m_rcWnd, trainer_->GetSavedRect());
}

// The snapshot's pixels are kept for the next box: what it shows must still
// be the screen of its own moment, never the last box's copy.
TEST_F(TrainerWndTest, TheNextBoxCopiesTheScreenAnew) {
  MakeTrainer("", "back_overshadow_transp = 128\nback_overshadow_color = 0 0 0 0");
  ERect below{0, 400, kScreenWidth, 500};
  ECOLOR shown[2] = {0, 0};
  const ECOLOR grounds[2] = {ERgb(40, 40, 40), ERgb(240, 240, 240)};
  for (int round = 0; round < 2; ++round) {
    Screen()->FillRect(&below, grounds[round]);
    Prepare(0, "text_a");
    box().ShowMsg(0);
    Frame(1);
    ASSERT_TRUE(trainer_->HasSnapshot());
    shown[round] = Pixel(10, 450);
    box().HideMsg();
    Frame(1);
    Frame(1);
    EXPECT_FALSE(trainer_->HasSnapshot());
  }
  EXPECT_EQ(shown[0], ERgb(20, 20, 20)) << "half of the dark ground";
  EXPECT_EQ(shown[1], ERgb(120, 120, 120)) << "half of the light ground, not the last box's copy";
}

TEST_F(TrainerWndTest, FocusGoesBackToTheRememberedGameWindow) {
  MakeTrainer();
  CeWnd game;
  game.Create(200, efcRect{0, 100, 100, 200}, &rootWnd(), 0);
  rootWnd().AddTabStop(&game);
  trainer_->SetActiveGameWnd(&game, 1);
  Prepare(0, "text_a");
  box().ShowMsg(0);
  box().HideMsg();
  Tick(1);
  EXPECT_EQ(GetFocusWnd(), &game);
  EXPECT_EQ(rootWnd().GetTabStop(rootWnd().m_nTabPos), &game);

  trainer_->SetActiveGameWnd(nullptr, 0);
  SetFocus(nullptr);
  box().ShowMsg(0);
  box().HideMsg();
  Tick(1);
  EXPECT_EQ(GetFocusWnd(), &game) << "without a game window the current tab stop takes the focus";
}

// A screen hands its control over without asking for the focus (the
// training list, a fact's list): the closed box still leaves the focus on
// it, shown, never resting nowhere so that the next arrow rings the bar.
TEST_F(TrainerWndTest, AClosedBoxGivesTheScreensControlTheFocusItShows) {
  MakeTrainer();
  CeWnd screenControl;
  screenControl.Create(200, efcRect{0, 100, 100, 200}, &rootWnd(), 0);
  rootWnd().AddTabStop(&screenControl);
  trainer_->SetActiveGameWnd(&screenControl, 0);
  Prepare(0, "text_a");
  box().ShowMsg(0);
  box().HideMsg();
  Tick(1);
  EXPECT_EQ(GetFocusWnd(), &screenControl);
}

TEST_F(TrainerWndTest, AnActiveListHandsTheActivityBackBeforeTheGameGetsTheFocus) {
  MakeTrainer();
  CeWnd game;
  game.Create(200, efcRect{0, 100, 100, 200}, &rootWnd(), 0);
  CeScrollWnd list;
  list.Create(201, efcRect{0, 300, 200, 400}, &rootWnd(), 0);
  rootWnd().AddTabStop(&game);
  Activate(&list);
  ASSERT_EQ(GetActiveWnd(), &list);
  trainer_->SetActiveGameWnd(&game, 1);
  Prepare(0, "text_a");
  box().ShowMsg(0);
  box().HideMsg();
  Tick(1);
  EXPECT_NE(GetActiveWnd(), &list);
  EXPECT_EQ(GetFocusWnd(), &game);
}

TEST_F(TrainerWndTest, AThickBorderDrawsNestedOutlinesAndTheNextOneOutside) {
  Layout(R"(
[panel]
start_b_rect = 10 10 20 20
borders_count = 2
b1_color = 255 0 0 255
b1_thick = 3
b2_color = 0 0 255 255
)");
  E2DSurface surface;
  ASSERT_EQ(surface.Create(60, 60, E_PIXELFORMAT_XBGR), 0);
  surface.FillRect(nullptr, ERgb(255, 255, 255));
  EXPECT_EQ(CTrainerWnd::DrawPanel(&surface, Section("panel"), 5, 0), 1);
  const ECOLOR red = ERgb(255, 0, 0);
  const ECOLOR blue = ERgb(0, 0, 255);
  // Offset 5 across: the first outline's left column is x = 15.
  for (int32_t x : {15, 14, 13}) EXPECT_EQ(surface.GetPixel(x, 20), red) << x;
  EXPECT_EQ(surface.GetPixel(12, 20), blue);
  EXPECT_EQ(surface.GetPixel(11, 20), ERgb(255, 255, 255));
  EXPECT_EQ(surface.GetPixel(16, 20), ERgb(255, 255, 255)) << "outlines only";
  EXPECT_EQ(CTrainerWnd::DrawPanel(nullptr, Section("panel"), 0, 0), 0);
  EXPECT_EQ(CTrainerWnd::DrawPanel(&surface, nullptr, 0, 0), 0);
}

// A frame's thickness past its bound is damage: it is named, and the frame
// drawn no thicker than 64 pixels, or not at all for one below nothing.
TEST_F(TrainerWndTest, ADamagedBorderThicknessIsNamedAndHeldToItsBound) {
  struct Case {
    const char* thick;
    const char* named;
    int32_t drawn;  // outlines drawn
  } cases[] = {
      {"1000", "[panel] b1_thick: 1000 is outside 0..64; 64 is used", 64},
      {"-3", "[panel] b1_thick: -3 is outside 0..64; 0 is used", 0},
  };
  const ECOLOR red = ERgb(255, 0, 0);
  const ECOLOR white = ERgb(255, 255, 255);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.thick);
    layout_.FreeAll();
    Layout((std::string("[panel]\nstart_b_rect = 100 100 110 110\nborders_count = 1\nb1_color = 255 0 0 255\n") +
            "b1_thick = " + c.thick + "\n")
               .c_str());
    E2DSurface surface;
    ASSERT_EQ(surface.Create(200, 200, E_PIXELFORMAT_XBGR), 0);
    surface.FillRect(nullptr, white);
    EDebugClearCapture();
    EXPECT_EQ(CTrainerWnd::DrawPanel(&surface, Section("panel"), 0, 0), 1);
    EXPECT_NE(EDebugCaptured().find(c.named), std::string::npos) << EDebugCaptured();
    // The outlines grow outwards from the rectangle's left column, x = 100.
    if (c.drawn > 0) {
      EXPECT_EQ(surface.GetPixel(100 - (c.drawn - 1), 105), red);
    }
    EXPECT_EQ(surface.GetPixel(100 - c.drawn, 105), white);
  }
}

// The shipped pause card is see-through ("fill_transparent"): the picture
// under it must show through its fill, and a fill without the key is opaque.
TEST_F(TrainerWndTest, ThePanelsFillBlendsByItsTransparency) {
  Layout(R"(
[see_through]
fill_color = 0 0 200 0
fill_rect = 10 10 20 20
fill_transparent = 128
[opaque]
fill_color = 0 0 200 0
fill_rect = 10 10 20 20
)");
  struct Case {
    const char* section;
    bool blended;
  };
  for (const Case& c : {Case{"see_through", true}, Case{"opaque", false}}) {
    SCOPED_TRACE(c.section);
    E2DSurface surface;
    ASSERT_EQ(surface.Create(40, 40, E_PIXELFORMAT_XBGR), 0);
    surface.FillRect(nullptr, ERgb(200, 0, 0));
    EXPECT_EQ(CTrainerWnd::DrawPanel(&surface, Section(c.section), 0, 0), 1);
    const ECOLOR inside = surface.GetPixel(20, 20);
    if (c.blended) {
      EXPECT_NEAR(static_cast<int>(inside & 0xFF), 100, 2) << "the red picture shows through by half";
      EXPECT_NEAR(static_cast<int>((inside >> 16) & 0xFF), 100, 2);
    } else {
      EXPECT_EQ(inside, ERgb(0, 0, 200));
    }
    EXPECT_EQ(surface.GetPixel(5, 5), ERgb(200, 0, 0)) << "outside the fill";
  }
}

TEST_F(TrainerWndTest, TheProfileKeepsAnEmptyTrainerSection) {
  MakeTrainer();
  CeIniParser& profile = GetAppContext().m_Profile;
  ASSERT_GE(profile.NewFile(0, 255), 0);
  EXPECT_EQ(trainer_->DeleteTrainerSection(), 0);
  EXPECT_EQ(trainer_->ResetTrainerSection(), 1);
  SIniSectionInfo* section = profile.FindSection("save_trainer");
  ASSERT_NE(section, nullptr);
  section->SetValue("stale", "1");
  EXPECT_EQ(trainer_->ResetTrainerSection(), 1);
  EXPECT_TRUE(profile.FindSection("save_trainer")->IsEmpty());
  EXPECT_EQ(trainer_->DeleteTrainerSection(), 1);
  EXPECT_EQ(profile.FindSection("save_trainer"), nullptr);
}

// The bar's buttons stand left to right as menu, pause, extra menu here:
// Left and Right walk them by where they stand, Up and Down lead nowhere.
TEST_F(TrainerWndTest, KeysWalkTheTopBarByWhereItsButtonsStand) {
  MakeTrainer();
  for (CeButton* b : {top().GetMenuButton(), top().GetExMenuButton(), top().GetPauseButton()}) b->m_bFocusable = 1;
  trainer_->NextTabStop(-1000);
  EXPECT_EQ(trainer_->OnKeyDown(CE_KEY_DOWN), 1);
  EXPECT_EQ(GetFocusWnd(), top().GetMenuButton()) << "nothing focused: the area's first control";
  const std::pair<int32_t, CeButton*> steps[] = {{CE_KEY_RIGHT, top().GetPauseButton()},
                                                 {CE_KEY_RIGHT, top().GetExMenuButton()},
                                                 {CE_KEY_UP, top().GetExMenuButton()},
                                                 {CE_KEY_LEFT, top().GetPauseButton()}};
  for (const auto& [key, focus] : steps) {
    EXPECT_EQ(trainer_->OnKeyDown(key), 1);
    EXPECT_EQ(GetFocusWnd(), focus) << "key " << key;
  }
  EXPECT_EQ(trainer_->OnKeyDown(CE_KEY_SELECT), 0);
}

TEST_F(TrainerWndTest, WhileTheBoxIsUpKeysWalkOnlyItsOwnButtons) {
  MakeTrainer();
  for (CeButton* b : {top().GetMenuButton(), top().GetExMenuButton(), top().GetPauseButton()}) b->m_bFocusable = 1;
  Prepare(0, "text_a");
  box().SetMsgBackBtn(0, 1, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box().ShowMsg(0);
  SettleBox();
  for (CeButton* b : {box().GetLeftButton(), box().GetRightButton()}) b->m_bFocusable = 1;
  SetFocus(nullptr);
  // The bar's buttons behind the box come first in the order: every key,
  // either way round, must land on the box's own controls instead.
  auto inBox = [this](CeWnd* wnd) {
    for (CeWnd* at = wnd; at != nullptr; at = at->GetParent()) {
      if (at == &box()) return true;
    }
    return false;
  };
  for (int32_t key : {CE_KEY_DOWN, CE_KEY_DOWN, CE_KEY_RIGHT, CE_KEY_UP, CE_KEY_LEFT, CE_KEY_NEXT_AREA,
                      CE_KEY_PREVIOUS_AREA}) {
    ASSERT_EQ(trainer_->OnKeyDown(key), 1);
    EXPECT_TRUE(inBox(GetFocusWnd())) << "key " << key;
  }
  // With the box gone the bar is in the walk again.
  box().CloseMsgBoxNow();
  trainer_->NextTabStop(-1000);
  EXPECT_EQ(trainer_->OnKeyDown(2), 1);
  EXPECT_EQ(GetFocusWnd(), top().GetMenuButton());
}

}  // namespace
}  // namespace tovali::test
