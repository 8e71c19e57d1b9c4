// The extra menu: its buttons on a menu screen and during a game, the stop
// button's caption, and what its commands do to the box, the game and the
// screens.
#include "app/extra_menu.h"

#include "foundation/result_codes.h"
#include "resources/app_context.h"
#include "tests/app/trainer_test_support.h"

namespace tovali::test {
namespace {

// Layout sections the menu reads. The six screen buttons sit 30 high at tops 0 to 150, so the
// panel fits to 200 by 180. Help and stop both sit at top 0, and the panel itself must put stop
// below help. The window section has stop_BT and skip_BM but no stop_BM, so an assessment that is
// not a first start falls back to the stop button's own "Stop %ls" text.
const char kMenuSections[] = R"(
[ex_menu_wnd]
rect = 0 0 0 0
stop_BT = Stop the training
skip_BM = Skip the test
[ex_menu_brain_train_btn]
rect = 0 0 200 30
rel_ID = 11004 0 0 0
[ex_menu_brain_mark_btn]
rect = 0 30 200 30
rel_ID = 11004 0 0 0
[ex_menu_int_facts_btn]
rect = 0 60 200 30
rel_ID = 11004 0 0 0
[ex_menu_highscores_btn]
rect = 0 90 200 30
rel_ID = 11004 0 0 0
[ex_menu_my_awards_btn]
rect = 0 120 200 30
rel_ID = 11004 0 0 0
[ex_menu_profiles_btn]
rect = 0 150 200 30
rel_ID = 11004 0 0 0
[ex_menu_help_btn]
rect = 0 0 200 30
rel_ID = 11004 0 0 0
[ex_menu_stop_game_btn]
rect = 0 0 200 30
rel_ID = 11004 0 0 0
text = Stop %ls
[ex_menu_border_txt]
rect = 0 0 200 20
text = Menu
)";

// Each test starts with these sections laid out and a trainer made over them.
class ExtraMenuTest : public TrainerTest {
 protected:
  void SetUp() override {
    TrainerTest::SetUp();
    Layout(kMenuSections);
    MakeTrainer();
  }
  // The box's panel cast to the extra menu. The tests assert it is non-null before using it.
  CExMenuWnd* Panel() { return static_cast<CExMenuWnd*>(box().GetPanelWindow()); }
  // The scroller's items in their order, leaving out the panel itself. What remains is the buttons
  // the menu made, then its border text.
  std::vector<int32_t> ItemIds() {
    std::vector<int32_t> ids;
    CeScrollWnd* scroller = box().GetScroller();
    for (int32_t i = 0; i < scroller->GetItemCount(); ++i) {
      CeWnd* item = scroller->GetItem(i);
      if (item != Panel()) ids.push_back(item->m_dwId);
    }
    return ids;
  }
  CeButton* Item(int32_t id) { return static_cast<CeButton*>(box().GetScroller()->FindItemById(id)); }
  // Sends the panel the command a press of that button sends: the button as source and its id as
  // command.
  void Command(int32_t id) { SendMessage(Panel(), CEM_COMMAND, Item(id), id); }
};

// With no game, the six screens and the border. The panel is 200 wide (every button is 200) and
// 180 high (last top 150 plus 30). During a game, only help, stop and the border.
TEST_F(ExtraMenuTest, ShowsTheMainScreensOnAMenuAndHelpAndStopDuringAGame) {
  box().ShowMsg(TP_EX_MENU);
  ASSERT_NE(Panel(), nullptr);
  EXPECT_EQ(ItemIds(), (std::vector<int32_t>{CMD_EX_BRAIN_TRAIN, CMD_EX_BRAIN_MARK, CMD_EX_FACTS, CMD_EX_HIGHSCORES,
                                             CMD_EX_AWARDS, CMD_EX_PROFILES, IDC_EX_MENU_BORDER_TEXT}));
  EXPECT_EQ(Panel()->GetWidth(), 200) << "the panel takes the size of its controls";
  EXPECT_EQ(Panel()->GetHeight(), 180);
  box().CloseMsgBoxNow();

  host_.gameRunning = true;
  box().ShowMsg(TP_EX_MENU);
  EXPECT_EQ(ItemIds(), (std::vector<int32_t>{CMD_TRAINER_HELP, CMD_EX_STOP_GAME, IDC_EX_MENU_BORDER_TEXT}));
  EXPECT_GE(Item(CMD_EX_STOP_GAME)->m_rcWnd.top, Item(CMD_TRAINER_HELP)->m_rcWnd.bottom) << "stop below help";
}

// The caption's source follows the run flags. Training uses stop_BT as written. An assessment on
// first start uses skip_BM. An assessment otherwise, or quick play (flags 0), puts the game's name
// into the caption's %ls. Other conversions such as %d and %n stay as literal text, and a caption
// without %ls stays unchanged.
TEST_F(ExtraMenuTest, TheStopCaptionNamesWhatIsStopped) {
  struct Case {
    uint32_t runFlags;
    bool firstStart;
    const wchar_t* own;
    const wchar_t* caption;
  };
  const Case cases[] = {
      {RUN_FLAG_TRAINING, false, L"Stop %ls", L"Stop the training"},   // the section's text
      {RUN_FLAG_ASSESSMENT, true, L"Stop %ls", L"Skip the test"},      // first start
      {RUN_FLAG_ASSESSMENT, false, L"Stop %ls", L"Stop Ririd Ozaz"},   // "stop_BM" missing
      {0, false, L"Stop %ls", L"Stop Znax"},                           // quick play
      {0, false, L"Stop %d %n %ls", L"Stop %d %n Znax"},               // other conversions stay text
      {0, false, L"Stop", L"Stop"},
  };
  for (const Case& c : cases) {
    host_.runFlags = c.runFlags;
    GetAppContext().SetFirstStart(c.firstStart);
    box().ShowMsg(TP_EX_MENU);
    EXPECT_EQ(CString(Panel()->BuildStopCaption(CString(c.own)).GetString()), CString(c.caption));
    box().CloseMsgBoxNow();
  }
  // Clears first start so the real button below is captioned as a quick play, not as a skip.
  GetAppContext().SetFirstStart(false);

  host_.gameRunning = true;
  host_.runFlags = 0;
  box().ShowMsg(TP_EX_MENU);
  CString caption;
  Item(CMD_EX_STOP_GAME)->GetText(caption);
  EXPECT_EQ(caption, CString(L"Stop Znax"));
}

// Help acts only once the box holds a help text in slot 1; without one, the menu stays on top.
TEST_F(ExtraMenuTest, HelpShowsTheGamesHelpWhenThereIsOne) {
  host_.gameRunning = true;
  box().ShowMsg(TP_EX_MENU);
  Command(CMD_TRAINER_HELP);
  EXPECT_EQ(box().GetTopEntry(), TP_EX_MENU) << "no help text: nothing";

  box().SetMsgText(1, Section("help_text"), 0);
  Command(CMD_TRAINER_HELP);
  EXPECT_EQ(box().GetTopEntry(), 1);
  EXPECT_EQ(FirstItemText(), L"Help");
}

// The hook reads the box's stack at the moment the game is told it finished. A size of 0 shows the
// box had already closed. A tick later the box is hidden and the game window no longer has the
// focus.
TEST_F(ExtraMenuTest, StopClosesTheBoxBeforeTheGameEndsAndForgetsTheGameWindow) {
  host_.gameRunning = true;
  CeWnd game;
  game.Create(200, efcRect{0, 100, 100, 200}, &rootWnd(), 0);
  trainer_->SetActiveGameWnd(&game, 1);
  box().ShowMsg(TP_EX_MENU);
  int32_t stackWhenEnded = -1;
  host_.onGameFinished = [&] { stackWhenEnded = box().GetStackSize(); };
  Command(CMD_EX_STOP_GAME);
  EXPECT_EQ(host_.Count("OnGameFinished(1)"), 1);
  EXPECT_EQ(stackWhenEnded, 0) << "the box was already closing";
  EXPECT_EQ(trainer_->GetActiveGameWnd(), nullptr);
  Tick(1);
  EXPECT_FALSE(box().IsShown());
  EXPECT_NE(GetFocusWnd(), &game);
}

// Each screen button activates its screen with argument 0. The direction read at activation must
// be -1 (closing), or the box already gone. The tick before the command lets the box rest first.
TEST_F(ExtraMenuTest, EachMenuButtonClosesTheBoxBeforeActivatingItsScreen) {
  const std::pair<int32_t, int32_t> commands[] = {
      {CMD_EX_BRAIN_TRAIN, IDM_BRAIN_TRAIN}, {CMD_EX_BRAIN_MARK, IDM_BRAIN_MARK}, {CMD_EX_FACTS, IDM_FACTS},
      {CMD_EX_HIGHSCORES, IDM_HIGHSCORES},   {CMD_EX_AWARDS, IDM_AWARDS_LIST},    {CMD_EX_PROFILES, IDM_PROFILES}};
  for (const auto& [command, menu] : commands) {
    host_.menus.clear();
    box().ShowMsg(TP_EX_MENU);
    Tick(1);
    int32_t direction = 0;
    host_.onActivateMenu = [&] { direction = box().GetDirection(); };
    Command(command);
    ASSERT_EQ(host_.menus.size(), 1u) << command;
    EXPECT_EQ(host_.menus[0], std::make_pair(menu, 0)) << command;
    EXPECT_TRUE(direction == -1 || !box().IsShown()) << "closing before the screen is activated";
    Tick(1);
    EXPECT_FALSE(box().IsShown());
  }
}

// The list lies above the box's OK: Up enters it at its last row, Down leads
// nowhere.
TEST_F(ExtraMenuTest, UpFromTheBoxsButtonEntersTheMenuAtItsLastRow) {
  box().ShowMsg(TP_EX_MENU);
  Tick(1);
  CeButton* ok = box().GetRightButton();
  ASSERT_TRUE(ok->m_bShown);
  // Makes OK focusable so it can take and hand on the focus.
  ok->m_bFocusable = 1;
  // An earlier walk left the trainer's order stepping back (the list's stop
  // after the button's): the box's own walk must not follow it.
  trainer_->FocusTabStop(ok, 0);
  trainer_->FocusTabStop(box().GetScroller(), 0);
  SetFocus(ok);
  // Down from OK is handled (returns 1) but the focus stays on OK.
  EXPECT_EQ(box().OnKeyDown(CE_KEY_DOWN), 1);
  EXPECT_EQ(GetFocusWnd(), ok);
  EXPECT_EQ(box().OnKeyDown(CE_KEY_UP), 1);
  ASSERT_NE(GetFocusWnd(), nullptr);
  // Up enters the list at its last row: profiles, the last of the six screen buttons.
  EXPECT_EQ(GetFocusWnd()->m_dwId, static_cast<uint32_t>(CMD_EX_PROFILES));
}

// The menu opens on its first row with the focus shown, so the first Return
// acts once the box rests (not while it slides in); Escape closes it and
// does nothing else.
TEST_F(ExtraMenuTest, OpensOnItsFirstRowAndEscapeClosesItUntouched) {
  // Each case is the row the menu must open on: the first screen button on a menu screen, Help
  // during a game. Return is sent while the box slides in and must do nothing. After a tick the
  // box rests, BackOut closes it, and no screen opens and no game ends. Opened again and rested,
  // Return acts on the first row.
  SetDefaultKeyMap(GetFrameworkKeys());
  struct Case {
    const char* what;
    bool game;
    int32_t row;
  };
  const Case cases[] = {{"on a menu screen", false, CMD_EX_BRAIN_TRAIN}, {"during a game", true, CMD_TRAINER_HELP}};
  // Gives Help a text to show, so during a game the second Return opens it.
  box().SetMsgText(1, Section("help_text"), 0);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.gameRunning = c.game;
    host_.menus.clear();
    box().ShowMsg(TP_EX_MENU);
    ASSERT_NE(GetFocusWnd(), nullptr);
    EXPECT_EQ(GetFocusWnd()->m_dwId, static_cast<uint32_t>(c.row));
    EXPECT_EQ(GetFocusWnd(), Item(c.row));
    rootWnd().RouteKeyDown(EKEY_RETURN);
    RouteKeyUp(EKEY_RETURN);
    EXPECT_EQ(box().GetTopEntry(), TP_EX_MENU) << "a Return while it slides in acts on nothing";
    Tick(1);
    ASSERT_FALSE(box().IsSliding());
    EXPECT_TRUE(box().BackOut());
    Tick(1);
    EXPECT_FALSE(box().IsShown());
    EXPECT_TRUE(host_.menus.empty());
    EXPECT_EQ(host_.Count("OnGameFinished(1)"), 0);

    box().ShowMsg(TP_EX_MENU);
    Tick(1);
    rootWnd().RouteKeyDown(EKEY_RETURN);
    RouteKeyUp(EKEY_RETURN);
    if (c.game) {
      EXPECT_EQ(box().GetTopEntry(), 1) << "the game's help";
    } else {
      EXPECT_EQ(host_.menus, (std::vector<std::pair<int32_t, int32_t>>{{IDM_BRAIN_TRAIN, 0}}));
    }
    box().CloseMsgBoxNow();
  }
}

// A menu whose first row would stop the game (its Help missing) opens on
// OK: no first Return stops a game.
class ExtraMenuWithoutHelpTest : public ExtraMenuTest {
 protected:
  void SetUp() override {
    // Calls TrainerTest::SetUp directly, skipping ExtraMenuTest::SetUp, so the sections are laid
    // out only once, with the help section renamed.
    TrainerTest::SetUp();
    std::string sections = kMenuSections;
    const std::string help = "[ex_menu_help_btn]";
    sections.replace(sections.find(help), help.size(), "[ex_menu_no_help_btn]");
    Layout(sections.c_str());
    MakeTrainer();
  }
};

// With Help gone, the list holds only stop and the border. The focus goes to the box's right
// button, so a first Return does not stop the game.
TEST_F(ExtraMenuWithoutHelpTest, OpensOnOKWhenItsFirstRowWouldStopTheGame) {
  host_.gameRunning = true;
  box().ShowMsg(TP_EX_MENU);
  ASSERT_EQ(ItemIds(), (std::vector<int32_t>{CMD_EX_STOP_GAME, IDC_EX_MENU_BORDER_TEXT}));
  EXPECT_EQ(GetFocusWnd(), box().GetRightButton());
}

// The shortcut buttons have widths from 100 to 180. The test expects every one resized to 180, the
// widest.
const char kShortcutSections[] = R"(
[sp_menu_wnd]
rect = 0 0 0 0
[sp_menu_splitter_1_img]
image_rect = 100 0 200 4
image = 11006
[sp_menu_brain_train_btn]
rect = 0 0 100 30
rel_ID = 11004 0 0 0
[sp_menu_brain_mark_btn]
rect = 0 0 120 30
rel_ID = 11004 0 0 0
[sp_menu_int_facts_btn]
rect = 0 0 180 30
rel_ID = 11004 0 0 0
[sp_menu_bt_history_btn]
rect = 0 0 100 30
rel_ID = 11004 0 0 0
[sp_menu_bm_history_btn]
rect = 0 0 100 30
rel_ID = 11004 0 0 0
[sp_menu_my_awards_btn]
rect = 0 0 100 30
rel_ID = 11004 0 0 0
[sp_menu_profiles_btn]
rect = 0 0 100 30
rel_ID = 11004 0 0 0
[sp_menu_border_txt]
rect = 0 0 200 20
text = Shortcuts
)";

// Open first lays out the shortcut sections and shows and rests a plain box on entry 0. It then
// builds the menu panel inside the box's scroller. Create returns 0 on success and CreateControls
// returns 1. The box is set as the panel's notify target, so its commands reach the box.
class ShortcutMenuTest : public ExtraMenuTest {
 protected:
  // Builds the shortcut menu in the box's scroller, as a panel would be.
  CSPMenuWnd* Open() {
    Layout(kShortcutSections);
    Prepare(0, "text_a");
    box().ShowMsg(0);
    Tick(1);
    CeScrollWnd* scroller = box().GetScroller();
    auto* panel = new CSPMenuWnd();
    EXPECT_EQ(panel->Create(IDW_EX_MENU, box().m_rcWnd, scroller, CE_WF_TOPMOST_HIT), 0);
    panel->m_pNotify = &box();
    scroller->AddItem(panel, 0, nullptr);
    EXPECT_EQ(panel->CreateControls(scroller, *box().GetSlot(0)), 1);
    return panel;
  }
};

// Seven buttons, all 180 by 30 and centred on the hidden splitter's centre. Each top is at or
// below the bottom of the one above, starting from the splitter.
TEST_F(ShortcutMenuTest, StacksButtonsOfEqualSizeCentredUnderTheSplitter) {
  CSPMenuWnd* panel = Open();
  ASSERT_EQ(panel->GetButtonCount(), 7);
  ASSERT_NE(panel->GetSplitter(), nullptr);
  EXPECT_FALSE(panel->GetSplitter()->m_bShown);
  const efcRect& splitter = panel->GetSplitter()->m_rcWnd;
  int32_t splitterCentre = (splitter.left + splitter.right) / 2;
  const CeWnd* previous = panel->GetSplitter();
  for (int32_t i = 0; i < panel->GetButtonCount(); ++i) {
    CeButton* button = panel->GetButton(i);
    EXPECT_EQ(button->GetWidth(), 180) << i;
    EXPECT_EQ(button->GetHeight(), 30) << i;
    EXPECT_EQ((button->m_rcWnd.left + button->m_rcWnd.right) / 2, splitterCentre) << i;
    EXPECT_GE(button->m_rcWnd.top, previous->m_rcWnd.bottom) << i;
    previous = button;
  }
}

// The first history activates the calendar while the box is still on the stack (size 1), then
// turns the box to close (-1). The second history uses the same hook, which records 0: the box
// closed before the graphics screen was activated.
TEST_F(ShortcutMenuTest, HistoryOpensTheCalendarBeforeClosingOthersCloseFirst) {
  CSPMenuWnd* panel = Open();
  int32_t stackAtActivation = -1;
  host_.onActivateMenu = [&] { stackAtActivation = box().GetStackSize(); };
  SendMessage(panel, CEM_COMMAND, nullptr, CMD_SP_BT_HISTORY);
  ASSERT_EQ(host_.menus.size(), 1u);
  EXPECT_EQ(host_.menus[0], std::make_pair(IDM_CALENDAR, 0));
  EXPECT_EQ(stackAtActivation, 1) << "the box was still open";
  EXPECT_EQ(box().GetDirection(), -1);
  box().CloseMsgBoxNow();

  panel = Open();
  host_.menus.clear();
  SendMessage(panel, CEM_COMMAND, nullptr, CMD_SP_BM_HISTORY);
  ASSERT_EQ(host_.menus.size(), 1u);
  EXPECT_EQ(host_.menus[0], std::make_pair(IDM_GRAPHICS, 0));
  EXPECT_EQ(stackAtActivation, 0) << "closed first";
}

// Only the extra menu's sections are laid out here, with no sp_menu_wnd, so Create fails with
// CE_E_FAIL.
TEST_F(ShortcutMenuTest, WithoutItsSectionThePanelIsNotMade) {
  CSPMenuWnd panel;
  EXPECT_EQ(panel.Create(IDW_EX_MENU, efcRect{0, 0, 10, 10}, &rootWnd(), 0), CE_E_FAIL);
}

// With no children, the panel keeps its top-left and shrinks to nothing: 5,5,5,5.
TEST_F(ExtraMenuTest, FitToChildrenWithNoChildGivesAnEmptyPanel) {
  CeWnd scroller;
  scroller.Create(1, efcRect{0, 0, 100, 100}, &rootWnd(), 0);
  CeWnd panel;
  panel.Create(2, efcRect{5, 5, 50, 50}, &rootWnd(), 0);
  FitToChildren(&panel, &scroller);
  EXPECT_EQ(panel.m_rcWnd, (efcRect{5, 5, 5, 5}));

  CeWnd empty;
  empty.Create(3, efcRect{0, 0, 0, 10}, &scroller, 0);
  CeWnd a;
  a.Create(4, efcRect{10, 10, 30, 20}, &scroller, 0);
  CeWnd b;
  b.Create(5, efcRect{20, 40, 60, 50}, &scroller, 0);
  // The zero-width child is not counted. Children a and b span 10 to 60 across and 10 to 50 down,
  // a size of 50 by 40. From 5,5 that gives 55,45. If the empty child counted, the span would
  // start at 0 and the right edge would be 65.
  FitToChildren(&panel, &scroller);
  EXPECT_EQ(panel.m_rcWnd, (efcRect{5, 5, 55, 45}));
}

}  // namespace
}  // namespace tovali::test
