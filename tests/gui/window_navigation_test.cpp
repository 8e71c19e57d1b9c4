// The one navigation rule: the area keys move between a screen's areas in
// their fixed order and enter each at its first control as the screen reads,
// the arrows go to the nearest control their way within the area, a board
// keeps its arrows and gives its keys to the window it names, and a key with
// the focus on no member starts from the member last focused.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

// A screen keyed by the rule, as every screen and game is.
class ScreenWnd : public ProbeWnd {
 public:
  ScreenWnd() : ProbeWnd("screen") {}
  int32_t OnKeyDown(int32_t code) override { return NavigateByKey(code); }
  int32_t OnKeyUp(int32_t code) override { return CeWnd::OnKeyUp(code); }
};

// The screen below, its tab order built top bar first and the answers in
// reverse, as screens do: the areas and the reading order decide, not the
// order of building.
//
//   top bar   [m] [p] [h] [x]                      y   10..  70
//   board     [        board        ]              y  100.. 500
//   answers   [a1]          [a2]                   y  520.. 580
//             [a3]          [a4]                   y  600.. 660
//   bottom    [s1]                   [s2]          y  710.. 780
class NavigationTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    EKeyAssignments keys;
    EInputState::GetDefaultKeys(&keys);
    SetFrameworkKeys(keys);
    SetDefaultKeyMap(keys);
    MapKey('Z', CE_KEY_NEXT_AREA);
    MapKey(EKEY_TAB, CE_KEY_NEXT_AREA);
    MapKey(EKEY_BACK_TAB, CE_KEY_PREVIOUS_AREA);
    // Made after the fixture has reset the window world, which forgets
    // every window made before.
    screen_ = std::make_unique<ScreenWnd>();
    topBar_ = std::make_unique<ProbeWnd>("top bar");
    bar_ = std::make_unique<ProbeWnd>("bar");
    ASSERT_EQ(screen_->Open(nullptr, {0, 0, kScreenWidth, kScreenHeight}), 0);
    PushModal(nullptr);
    Activate(screen_.get());
    // The screen's own area is its place in an outer order: what it holds
    // does not inherit it.
    screen_->m_nTabArea = CE_TAB_AREA_BOARD;
    topBar_->Open(screen_.get(), {0, 0, kScreenWidth, 80});
    topBar_->m_nTabArea = CE_TAB_AREA_TOP_BAR;
    bar_->Open(screen_.get(), {0, 700, kScreenWidth, kScreenHeight});
    bar_->m_nTabArea = CE_TAB_AREA_BOTTOM;
    const char* top[] = {"m", "p", "h", "x"};
    for (int32_t i = 0; i < 4; ++i) Add(top[i], topBar_.get(), {10 + 70 * i, 10, 70 + 70 * i, 70});
    Add("board", screen_.get(), {0, 100, kScreenWidth, 500})->m_nTabArea = CE_TAB_AREA_BOARD;
    Add("a4", screen_.get(), {280, 600, 440, 660});
    Add("a3", screen_.get(), {40, 600, 200, 660});
    Add("a2", screen_.get(), {280, 520, 440, 580});
    Add("a1", screen_.get(), {40, 520, 200, 580});
    Add("s2", bar_.get(), {340, 10, 460, 80});
    Add("s1", bar_.get(), {20, 10, 140, 80});
  }
  void TearDown() override {
    controls_.clear();
    bar_.reset();
    topBar_.reset();
    screen_.reset();
    GuiFixture::TearDown();
  }

  ProbeWnd* Add(const std::string& name, CeWnd* parent, efcRect rect) {
    controls_.push_back(std::make_unique<ProbeWnd>(name));
    ProbeWnd* control = controls_.back().get();
    control->Open(parent, rect);
    screen_->AddTabStop(control);
    return control;
  }
  ProbeWnd* Control(const std::string& name) {
    for (auto& control : controls_) {
      if (control->name() == name) return control.get();
    }
    return nullptr;
  }
  // The screen's board, its keys given to `cursor`, made inside it here
  // and taking every key it hears.
  ProbeWnd* BoardTakenBy(ProbeWnd& cursor) {
    ProbeWnd* board = Control("board");
    cursor.Open(board, {10, 110, 50, 150});
    cursor.keyResult = 1;
    board->SetBoardKeys(&cursor);
    return board;
  }
  std::string Focus() {
    for (auto& control : controls_) {
      if (GetFocusWnd() == control.get()) return control->name();
    }
    return GetFocusWnd() == nullptr ? "none" : "other";
  }

  struct Step {
    const char* from;
    int32_t key;  // a device key, as the player presses it
    const char* to;
  };
  void Walk(const Step* steps, size_t count) {
    for (size_t i = 0; i < count; ++i) {
      const Step& step = steps[i];
      SCOPED_TRACE(std::string(step.from) + " key " + std::to_string(step.key));
      SetFocus(Control(step.from));
      KeyPress(step.key);
      EXPECT_EQ(Focus(), step.to);
    }
  }

  std::unique_ptr<ScreenWnd> screen_;
  std::unique_ptr<ProbeWnd> topBar_;
  std::unique_ptr<ProbeWnd> bar_;
  std::vector<std::unique_ptr<ProbeWnd>> controls_;
};

TEST_F(NavigationTest, TabMovesByAreaInTheirOrderAndShiftTabBack) {
  const Step steps[] = {
      {"board", EKEY_TAB, "a1"},     {"a4", EKEY_TAB, "s1"},     {"s2", EKEY_TAB, "m"},
      {"h", EKEY_TAB, "board"},      {"board", EKEY_BACK_TAB, "m"}, {"x", EKEY_BACK_TAB, "s1"},
      {"s2", EKEY_BACK_TAB, "a1"},   {"a3", EKEY_BACK_TAB, "board"},
      // Z, the handheld's own next-area key, is Tab.
      {"a2", 'Z', "s1"},
  };
  Walk(steps, std::size(steps));
}

// The same keys land on the same control whichever control of an area was
// focused last: the area is entered at its first control, never at the last.
TEST_F(NavigationTest, AnAreaIsEnteredAtItsFirstControlNotTheOneFocusedLast) {
  for (const char* last : {"m", "p", "h", "x"}) {
    SCOPED_TRACE(last);
    screen_->FocusTabStop(Control(last), 1);
    SetFocus(Control("board"));
    KeyPress(EKEY_BACK_TAB);
    EXPECT_EQ(Focus(), "m");
  }
}

TEST_F(NavigationTest, ArrowsGoToTheNearestControlTheirWayWithinTheArea) {
  const Step steps[] = {
      {"a1", EKEY_RIGHT, "a2"}, {"a1", EKEY_DOWN, "a3"}, {"a4", EKEY_UP, "a2"},   {"a4", EKEY_LEFT, "a3"},
      // Nothing that way within the area: the focus stays, it never leaves
      // the area nor wraps.
      {"a1", EKEY_UP, "a1"},    {"a2", EKEY_RIGHT, "a2"}, {"a3", EKEY_DOWN, "a3"},
      {"m", EKEY_RIGHT, "p"},   {"h", EKEY_RIGHT, "x"},   {"x", EKEY_RIGHT, "x"},   {"p", EKEY_LEFT, "m"},
      {"m", EKEY_DOWN, "m"},    {"s1", EKEY_RIGHT, "s2"}, {"s2", EKEY_UP, "s2"},
  };
  Walk(steps, std::size(steps));
}

// Of two controls that way, the one level with the focus wins over one that
// is nearer but aside.
TEST_F(NavigationTest, AControlStraightAheadWinsOverANearerOneAside) {
  Add("aside", screen_.get(), {210, 590, 250, 600});
  SetFocus(Control("a3"));
  KeyPress(EKEY_RIGHT);
  EXPECT_EQ(Focus(), "a4");
}

// Of two controls level with the focus that way, the arrow stops at the
// nearer row, though the farther one lies more in line: a key never skips
// a row the player sees next. The gap along the arrow weighs far more than
// the offset across it.
//
//              [farther]             y 100..140
//                          [prev]    y 150..190
//   [           wide            ]    y 200..240
//   [next]                           y 250..290
//              [beyond]              y 330..370
TEST_F(NavigationTest, AnArrowStopsAtTheNearerRowThoughAFartherOneLiesMoreInLine) {
  Add("farther", screen_.get(), {200, 100, 280, 140});
  Add("prev", screen_.get(), {360, 150, 440, 190});
  Add("wide", screen_.get(), {40, 200, 440, 240});
  Add("next", screen_.get(), {40, 250, 120, 290});
  Add("beyond", screen_.get(), {200, 330, 280, 370});
  const Step steps[] = {{"wide", EKEY_DOWN, "next"}, {"wide", EKEY_UP, "prev"}};
  Walk(steps, std::size(steps));
}

TEST_F(NavigationTest, ABoardKeepsItsArrowsAndSelectAndTabLeavesIt) {
  ProbeWnd* board = Control("board");
  board->keyResult = 1;
  SetFocus(board);
  for (int32_t key : {EKEY_UP, EKEY_DOWN, EKEY_LEFT, EKEY_RIGHT}) {
    EXPECT_EQ(screen_->NavigateByKey(GetKeyCode(key)), CE_KEY_NOT_TAKEN);
    KeyPress(key);
    EXPECT_EQ(Focus(), "board");
  }
  EXPECT_EQ(screen_->NavigateByKey(CE_KEY_SELECT), CE_KEY_NOT_TAKEN);
  KeyPress(EKEY_TAB);
  EXPECT_EQ(Focus(), "a1");
}

// A board names the window that takes its keys (a game window its field):
// while the keys stand on the board, its arrows and select go there, press
// and release, and the focus stays; anywhere else they go their usual way,
// and Tab leaves the board.
TEST_F(NavigationTest, ABoardsKeysGoToTheWindowItNamesWhileTheKeysStandOnIt) {
  std::vector<std::string> log;
  ProbeWnd cursor("cursor", &log);
  ProbeWnd* board = BoardTakenBy(cursor);
  // Inside the board's area, but no board: it takes its own keys.
  Add("next", board, {400, 420, 470, 480});
  const std::vector<std::string> right{"cursor:keydown 4", "cursor:keyup 4"};
  const std::vector<std::string> select{"cursor:keydown 5", "cursor:keyup 5"};
  const std::vector<std::string> none;
  struct Case {
    const char* what;
    std::function<void()> place;
    int32_t key;
    std::vector<std::string> cursorHears;
    const char* focus;
  };
  const Case cases[] = {
      {"the board holds the focus", [&] { SetFocus(board); }, EKEY_RIGHT, right, "board"},
      {"select on the board", [&] { SetFocus(board); }, EKEY_RETURN, select, "board"},
      {"a window inside the board holds it", [&] { SetFocus(&cursor); }, EKEY_RIGHT, right, "other"},
      {"off the order, the board focused last",
       [&] {
         screen_->FocusTabStop(board, 1);
         SetFocus(screen_.get());
       },
       EKEY_RIGHT, right, "screen"},
      {"Tab leaves the board", [&] { SetFocus(board); }, EKEY_TAB, none, "a1"},
      {"another member holds it", [&] { SetFocus(Control("a1")); }, EKEY_RIGHT, none, "a2"},
      {"select on another member", [&] { SetFocus(Control("a1")); }, EKEY_RETURN, none, "a1"},
      {"a control in the board's area", [&] { SetFocus(Control("next")); }, EKEY_RETURN, none, "next"},
      // Last: the screen itself becomes the board.
      {"a board outside its own order holds the focus itself",
       [&] {
         screen_->FocusTabStop(Control("a1"), 1);
         screen_->SetBoardKeys(&cursor);
         SetFocus(screen_.get());
       },
       EKEY_RIGHT, right, "screen"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    c.place();
    log.clear();
    KeyPress(c.key);
    EXPECT_EQ(log, c.cursorHears);
    const std::string focus = GetFocusWnd() == screen_.get() ? "screen" : Focus();
    EXPECT_EQ(focus, c.focus);
  }
}

// The release goes where the press went: a board's cursor that took a press
// hears its release after the focus moved on (else its repeat would run on
// when it has the keys again), and hears none of a press it never took.
TEST_F(NavigationTest, ABoardKeysReleaseFollowsItsPress) {
  std::vector<std::string> log;
  ProbeWnd cursor("cursor", &log);
  ProbeWnd* board = BoardTakenBy(cursor);
  SetFocus(board);
  KeyDown(EKEY_RIGHT);
  KeyPress(EKEY_TAB);
  ASSERT_EQ(Focus(), "a1");
  KeyUp(EKEY_RIGHT);
  EXPECT_EQ(log, (std::vector<std::string>{"cursor:keydown 4", "cursor:keyup 4"}));
  log.clear();
  KeyPress(EKEY_DOWN);
  EXPECT_EQ(log, std::vector<std::string>{}) << "pressed on a1: the board heard neither";
}

TEST_F(NavigationTest, AnAreaWithNothingToFocusIsPassed) {
  Control("s1")->Show(0);
  Control("s2")->m_bFocusable = 0;
  const Step steps[] = {{"a2", EKEY_TAB, "m"}, {"m", EKEY_BACK_TAB, "a1"}};
  Walk(steps, std::size(steps));
}

TEST_F(NavigationTest, InTheOnlyAreaTheAreaKeysStay) {
  for (const char* name : {"board", "a1", "a2", "a3", "a4", "s1", "s2"}) Control(name)->Show(0);
  for (int32_t key : {EKEY_TAB, EKEY_BACK_TAB}) {
    SetFocus(Control("h"));
    KeyPress(key);
    EXPECT_EQ(Focus(), "h");
  }
}

// The pen, or a window outside the order, took the focus: a key goes on from
// the member the order focused last, and with none enters the first area.
TEST_F(NavigationTest, WithTheFocusOffTheOrderAKeyStartsFromTheMemberFocusedLast) {
  SetFocus(nullptr);
  KeyPress(EKEY_DOWN);
  EXPECT_EQ(Focus(), "board");
  screen_->FocusTabStop(Control("a1"), 1);
  SetFocus(screen_.get());
  KeyPress(EKEY_UP);
  EXPECT_EQ(Focus(), "a1") << "nothing above it: the focus shows there again";
  SetFocus(screen_.get());
  KeyPress(EKEY_RIGHT);
  EXPECT_EQ(Focus(), "a2");
  SetFocus(screen_.get());
  KeyPress(EKEY_TAB);
  EXPECT_EQ(Focus(), "s1");
}

TEST_F(NavigationTest, TheAreaOfAMemberIsItsOwnElseItsNearestAncestorsBelowTheContainer) {
  EXPECT_EQ(screen_->GetTabArea(Control("p")), CE_TAB_AREA_TOP_BAR);
  EXPECT_EQ(screen_->GetTabArea(Control("a1")), CE_TAB_AREA_MAIN);
  EXPECT_EQ(screen_->GetTabArea(Control("board")), CE_TAB_AREA_BOARD);
  EXPECT_EQ(screen_->GetTabArea(Control("s2")), CE_TAB_AREA_BOTTOM);
  ProbeWnd inner("inner");
  inner.Open(Control("a1"), {0, 0, 10, 10});
  SetFocus(&inner);
  EXPECT_EQ(screen_->FindFocusedTabStop(), Control("a1")) << "the member holding the focus";
}

}  // namespace
}  // namespace tovali::test
