// Keys and focus: raw key classes and the key map, key routing through
// captures, the active window, the focus and the top window, key-up back to
// the window that took the key-down, the focus protocol and tab order.
#include <functional>
#include <memory>

#include "foundation/result_codes.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

constexpr int32_t kKeyA = 65;
constexpr int32_t kReturn = 13;

class WindowKeysTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    EKeyAssignments keys;
    EInputState::GetDefaultKeys(&keys);
    SetFrameworkKeys(keys);
    SetDefaultKeyMap(keys);
    root_ = std::make_unique<ProbeWnd>("root", &log_);
    ASSERT_EQ(root_->Open(nullptr, {0, 0, 480, 800}), 0);
    PushModal(nullptr);
  }
  void TearDown() override {
    root_.reset();
    GuiFixture::TearDown();
  }

  std::vector<std::string> log_;
  std::unique_ptr<ProbeWnd> root_;
};

TEST_F(WindowKeysTest, RawKeyClassesAndLogicalCodesOfTheDefaultKeys) {
  struct Case {
    int32_t deviceKey;
    int32_t rawClass;
    int32_t code;
  };
  const Case cases[] = {
      {EKEY_UP, 2, 1},    {EKEY_DOWN, 4, 2},  {EKEY_LEFT, 1, 3},    {EKEY_RIGHT, 3, 4},
      {kReturn, 5, 5},    {'Z', 6, CE_KEY_NONE}, {'X', 7, CE_KEY_NONE}, {'C', 8, CE_KEY_NONE},
      {EKEY_BACKSPACE, 257, CE_KEY_NONE},     {EKEY_ESCAPE, 260, CE_KEY_NONE},
      {'0', 0, 6},        {1, 263, CE_KEY_NONE}, {kKeyA, 0, CE_KEY_NONE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.deviceKey);
    EXPECT_EQ(GetRawKeyClass(c.deviceKey), c.rawClass);
    EXPECT_EQ(GetKeyCode(c.deviceKey), c.code);
  }
}

TEST_F(WindowKeysTest, TheKeyMapRefusesDuplicatesAndListsKeysByCode) {
  EXPECT_EQ(MapKey(EKEY_UP, 9), CE_E_FAIL);
  EXPECT_EQ(GetKeyCode(EKEY_UP), 1);
  EXPECT_EQ(MapKey(0, 9), CE_E_FAIL);
  EXPECT_EQ(MapKey(kKeyA, 0), CE_E_FAIL);
  EXPECT_EQ(MapKey('Z', 9), 0);
  EXPECT_EQ(MapKey(kKeyA, 9), 0);
  efcArray<unsigned short, unsigned short> keys;
  EXPECT_EQ(GetKeysOfCode(9, &keys), 0);
  ASSERT_EQ(keys.GetSize(), 2);
  EXPECT_EQ(keys[0], 'Z');
  EXPECT_EQ(keys[1], kKeyA);
  EXPECT_EQ(UnmapKey(EKEY_UP, 9), 3);
  EXPECT_EQ(GetKeyCode(kKeyA), CE_KEY_NONE);
  EXPECT_EQ(GetKeysOfCode(9, &keys), CE_E_FAIL);
  EXPECT_EQ(keys.GetSize(), 0);
  ClearKeyMap();
  EXPECT_EQ(GetKeyCode(EKEY_DOWN), CE_KEY_NONE);
}

TEST_F(WindowKeysTest, ACaptureWinsOverTheFocusAndGetsTheKeyUpAfterTheFocusMoved) {
  ProbeWnd capturer("cap", &log_), focus("focus", &log_), other("other", &log_);
  capturer.Open(root_.get(), {0, 0, 10, 10});
  focus.Open(root_.get(), {0, 0, 10, 10});
  other.Open(root_.get(), {0, 0, 10, 10});
  capturer.keyResult = 1;
  focus.keyResult = 1;
  other.keyResult = 1;
  EXPECT_EQ(AddKeyCapture(kReturn, &capturer), 1);
  EXPECT_NE(capturer.m_dwCreateFlags & CE_WF_KEY_CAPTURES, 0u);
  SetFocus(&focus);
  log_.clear();
  KeyDown(kReturn);
  SetFocus(&other);
  KeyUp(kReturn);
  EXPECT_EQ(log_, (std::vector<std::string>{"cap:rawdown 5 13", "focus:killfocus",
                                            "other:setfocus", "cap:rawup 5 13", "cap:keyup 5"}));
}

TEST_F(WindowKeysTest, ActiveWindowThenFocusThenTopWindow) {
  ProbeWnd active("active", &log_), focus("focus", &log_);
  active.Open(root_.get(), {0, 0, 10, 10});
  focus.Open(root_.get(), {0, 0, 10, 10});
  Activate(&active);
  SetFocus(&focus);
  log_.clear();
  KeyDown(kKeyA);  // nobody handles it; unmapped: only the top window hears the code 0xFFFF
  EXPECT_EQ(log_, (std::vector<std::string>{"active:rawdown 0 65", "focus:rawdown 0 65",
                                            "root:rawdown 0 65", "root:keydown 65535"}));
  focus.keyResult = 1;
  log_.clear();
  KeyDown(EKEY_DOWN);
  EXPECT_EQ(log_, (std::vector<std::string>{"active:rawdown 4 40", "active:keydown 2",
                                            "focus:rawdown 4 40", "focus:keydown 2"}));
  log_.clear();
  KeyUp(EKEY_DOWN);
  EXPECT_EQ(log_, (std::vector<std::string>{"focus:rawup 4 40", "focus:keyup 2"}));
}

TEST_F(WindowKeysTest, AButtonDeletedBetweenKeyDownAndKeyUpHearsNothing) {
  auto button = std::make_unique<ProbeWnd>("button", &log_);
  button->Open(root_.get(), {0, 0, 10, 10});
  button->keyResult = 1;
  SetFocus(button.get());
  KeyDown(kReturn);
  EXPECT_EQ(GetKeyDownRecordCount(), 1);
  button.reset();
  log_.clear();
  KeyUp(kReturn);
  EXPECT_TRUE(log_.empty());
}

// Presses that come quickly, several in one frame, each act once: none is
// dropped, also when the release of one moved the focus (Return on a Skip
// that hands the keys to a grid), and the next goes to the control focused
// then.
TEST_F(WindowKeysTest, ThreePressesInOneFrameActThreeTimes) {
  ProbeWnd skip("skip", &log_), grid("grid", &log_);
  // The root hears keys its controls leave: not what is looked at here.
  root_->wantKey = 0;
  skip.Open(root_.get(), {0, 0, 10, 10});
  grid.Open(root_.get(), {0, 10, 10, 20});
  skip.keyResult = 1;
  grid.keyResult = 1;
  skip.onKeyUp = [&] { SetFocus(&grid); };
  SetFocus(&skip);
  log_.clear();
  for (int i = 0; i < 3; ++i) KeyPress(kReturn);
  EXPECT_EQ(log_, (std::vector<std::string>{"skip:rawdown 5 13", "skip:keydown 5", "skip:rawup 5 13",
                                            "skip:keyup 5", "skip:killfocus", "grid:setfocus",
                                            "grid:rawdown 5 13", "grid:keydown 5", "grid:rawup 5 13",
                                            "grid:keyup 5", "grid:rawdown 5 13", "grid:keydown 5",
                                            "grid:rawup 5 13", "grid:keyup 5"}));
}

TEST_F(WindowKeysTest, OnlyTheNewestOfTwoCapturesIsAskedAndRoutingGoesOn) {
  ProbeWnd older("older", &log_), newer("newer", &log_), focus("focus", &log_);
  older.Open(root_.get(), {0, 0, 10, 10});
  newer.Open(root_.get(), {0, 0, 10, 10});
  focus.Open(root_.get(), {0, 0, 10, 10});
  older.keyResult = 1;
  focus.keyResult = 1;
  AddKeyCapture(kKeyA, &older);
  AddKeyCapture(kKeyA, &newer);
  AddKeyCapture(kKeyA, &newer);  // already present: not added twice
  EXPECT_EQ(GetKeyCaptureCount(), 2);
  SetFocus(&focus);
  log_.clear();
  KeyDown(kKeyA);
  // The root is the active window of the modal top here.
  EXPECT_EQ(log_, (std::vector<std::string>{"newer:rawdown 0 65", "root:rawdown 0 65",
                                            "focus:rawdown 0 65"}));
}

TEST_F(WindowKeysTest, BarriersAndGroupsHideOlderCaptures) {
  ProbeWnd hidden("hidden", &log_), barrier("barrier", &log_), group("group", &log_);
  hidden.Open(root_.get(), {0, 0, 10, 10});
  barrier.Open(root_.get(), {0, 0, 10, 10});
  group.Open(root_.get(), {0, 0, 10, 10});
  hidden.keyResult = 1;
  group.keyResult = 1;
  // Nobody took it: the root hears it as the active window, then as the top window.
  const std::vector<std::string> kRootOnly = {"root:rawdown 0 65", "root:rawdown 0 65",
                                              "root:keydown 65535"};
  AddKeyCapture(kKeyA, &hidden);
  AddKeyCapture(CE_KEYCAP_BARRIER, &barrier);
  log_.clear();
  KeyDown(kKeyA);
  EXPECT_EQ(log_, kRootOnly);

  // A group whose owner does not want keys is skipped as a whole, and the walk
  // goes on below it (here to the barrier again).
  AddKeyCapture(CE_KEYCAP_GROUP_BEGIN, &group);
  AddKeyCapture(kKeyA, &group);
  AddKeyCapture(CE_KEYCAP_GROUP_END, &group);
  group.wantKey = 0;
  log_.clear();
  KeyDown(kKeyA);
  EXPECT_EQ(log_, kRootOnly);
  group.wantKey = 1;
  log_.clear();
  KeyDown(kKeyA);
  EXPECT_EQ(log_, (std::vector<std::string>{"group:rawdown 0 65"}));

  EXPECT_EQ(RemoveKeyCapture(0, &group), 3);
  EXPECT_EQ(group.m_dwCreateFlags & CE_WF_KEY_CAPTURES, 0u);
  EXPECT_EQ(RemoveKeyCapture(kKeyA, nullptr), 1);
  EXPECT_EQ(RemoveKeyCapture(-1, nullptr), 1);
  EXPECT_EQ(AddKeyCapture(0, &group), 0);
}

TEST_F(WindowKeysTest, CharactersFollowTheSameOrderWithoutRecords) {
  ProbeWnd capturer("cap", &log_), focus("focus", &log_);
  capturer.Open(root_.get(), {0, 0, 10, 10});
  focus.Open(root_.get(), {0, 0, 10, 10});
  AddKeyCapture('q', &capturer);
  SetFocus(&focus);
  focus.keyResult = 1;
  log_.clear();
  Char('q');
  Char('w');
  EXPECT_EQ(log_, (std::vector<std::string>{"cap:char 113", "root:char 113", "focus:char 113",
                                            "root:char 119", "focus:char 119"}));
  EXPECT_EQ(GetKeyDownRecordCount(), 0);
}

TEST_F(WindowKeysTest, AnEffectOrBlockedWindowGetsNoKeysNotEvenAsTopWindow) {
  root_->m_bEffect = 1;
  log_.clear();
  KeyDown(kKeyA);
  Char('a');
  EXPECT_TRUE(log_.empty());
  root_->m_bEffect = 0;
  root_->BlockKeys(1);
  KeyDown(kKeyA);
  EXPECT_TRUE(log_.empty());
  Tick(2);
  log_.clear();
  KeyDown(kKeyA);
  EXPECT_FALSE(log_.empty());
}

TEST_F(WindowKeysTest, AFocusWindowMayRefuseToLetGo) {
  ProbeWnd a("a", &log_), b("b", &log_);
  a.Open(root_.get(), {0, 0, 10, 10});
  b.Open(root_.get(), {0, 0, 10, 10});
  EXPECT_EQ(SetFocus(&a), 1);
  a.killFocusResult = 0;
  EXPECT_EQ(SetFocus(&b), 0);
  EXPECT_EQ(GetFocusWnd(), &a);
  a.killFocusResult = 1;
  EXPECT_EQ(SetFocus(nullptr), 0);
  EXPECT_EQ(GetFocusWnd(), nullptr);
}

TEST_F(WindowKeysTest, MoveFocusStepsThroughFocusableSiblingsAndWraps) {
  ProbeWnd a("a"), b("b"), c("c");
  a.Open(root_.get(), {0, 0, 10, 10});
  b.Open(root_.get(), {0, 0, 10, 10});
  c.Open(root_.get(), {0, 0, 10, 10});
  b.SetFocusable(0);
  SetFocus(&a);
  EXPECT_EQ(MoveFocus(1), 1);
  EXPECT_EQ(GetFocusWnd(), &c);
  EXPECT_EQ(MoveFocus(1), 1);
  EXPECT_EQ(GetFocusWnd(), &a);
  EXPECT_EQ(MoveFocus(-1), 1);
  EXPECT_EQ(GetFocusWnd(), &c);
  EXPECT_EQ(MoveFocus(0), 0);
  ProbeWnd only("only"), lone("lone");
  only.Open(root_.get(), {0, 0, 10, 10});
  lone.Open(&only, {0, 0, 5, 5});
  SetFocus(&lone);
  EXPECT_EQ(MoveFocus(1), 0);
}

class TabOrderTest : public WindowKeysTest {
 protected:
  void SetUp() override {
    WindowKeysTest::SetUp();
    for (int i = 0; i < 3; ++i) {
      stops_[i] = std::make_unique<ProbeWnd>("s" + std::to_string(i));
      stops_[i]->Open(root_.get(), {0, 0, 10, 10});
      root_->AddTabStop(stops_[i].get());
    }
  }
  void TearDown() override {
    for (auto& stop : stops_) stop.reset();
    WindowKeysTest::TearDown();
  }
  CeWnd* Stop(int i) { return stops_[i].get(); }

  std::unique_ptr<ProbeWnd> stops_[3];
};

TEST_F(TabOrderTest, StepsWrapAndSkipHiddenOrUnfocusableMembers) {
  root_->NextTabStop(1);
  EXPECT_EQ(GetFocusWnd(), Stop(0));
  stops_[1]->Show(0);
  root_->NextTabStop(1);
  EXPECT_EQ(GetFocusWnd(), Stop(2));
  root_->NextTabStop(1);
  EXPECT_EQ(GetFocusWnd(), Stop(0));
  EXPECT_EQ(root_->m_nPrevTabIndex, 2);
  EXPECT_EQ(root_->GetTabStops(nullptr), 2);
}

TEST_F(TabOrderTest, BackwardWithoutACurrentMemberStartsAtTheLast) {
  root_->NextTabStop(-1);
  EXPECT_EQ(GetFocusWnd(), Stop(2));
  EXPECT_EQ(root_->m_nTabIndex, 2);
}

TEST_F(TabOrderTest, AForwardStepAfterTheFocusMovedAwayReturnsToTheCurrentMember) {
  root_->NextTabStop(1);
  root_->NextTabStop(1);
  EXPECT_EQ(GetFocusWnd(), Stop(1));
  SetFocus(root_.get());
  root_->NextTabStop(1);
  EXPECT_EQ(GetFocusWnd(), Stop(1));
  root_->NextTabStop(1);
  EXPECT_EQ(GetFocusWnd(), Stop(2));
}

// The name entry focuses its field with SetFocus: the first Tab must leave
// the field for the next member, not land on the field again.
TEST_F(TabOrderTest, AMemberFocusedDirectlyIsWhereTheWalkStands) {
  for (const int step : {1, -1}) {
    SCOPED_TRACE(step);
    root_->NextTabStop(-1000);
    SetFocus(Stop(1));
    root_->NextTabStop(step);
    EXPECT_EQ(GetFocusWnd(), Stop(1 + step));
  }
}

TEST_F(TabOrderTest, RefocusForgetAndFocusTabStop) {
  EXPECT_EQ(root_->FocusTabStop(Stop(1), 0), 1);
  EXPECT_EQ(GetFocusWnd(), nullptr);
  root_->NextTabStop(0);
  EXPECT_EQ(GetFocusWnd(), Stop(1));
  stops_[1]->Show(0);
  root_->NextTabStop(0);  // the current member is hidden: forgotten
  EXPECT_EQ(root_->m_nTabIndex, -1);
  EXPECT_EQ(root_->FocusTabStop(Stop(1), 1), 0);
  root_->NextTabStop(-1000);
  EXPECT_EQ(root_->m_nTabIndex, -1);
  EXPECT_EQ(root_->GetTabStop(99), Stop(2));
  EXPECT_EQ(FindTabOwner(Stop(0)), root_.get());
}

TEST_F(TabOrderTest, ADeletedMemberLeavesTheOrderAndTheWalkGoesOn) {
  root_->NextTabStop(1);  // s0 current
  stops_[1].reset();
  EXPECT_EQ(root_->m_TabStops.GetSize(), 2);
  root_->NextTabStop(1);
  EXPECT_EQ(GetFocusWnd(), Stop(2));
  root_->AddTabStop(Stop(0), 0);  // inserted after position 0
  EXPECT_EQ(root_->IndexOfTabStop(Stop(2)), 2);
  root_->RemoveTabStop(Stop(0));
  EXPECT_EQ(root_->m_TabStops.GetSize(), 2);
  EXPECT_EQ(root_->IndexOfTabStop(Stop(2)), 1);
  root_->ClearTabStops();
  EXPECT_EQ(root_->GetTabStop(0), nullptr);
}

// Whatever takes the focus away, the next tick puts it back on a control
// of the window on top: the member its tab order keeps, else its first.
TEST_F(TabOrderTest, AFocusThatWentAwayComesBackAtTheNextTick) {
  root_->FocusTabStop(Stop(1), 1);
  Activate(root_.get());
  ASSERT_EQ(GetFocusWnd(), nullptr);
  Tick();
  EXPECT_EQ(GetFocusWnd(), Stop(1)) << "an activation: the member kept";

  stops_[1]->Show(0);
  Tick();
  EXPECT_EQ(GetFocusWnd(), Stop(0)) << "hidden: the first member";

  stops_[1]->Show(1);
  SetFocus(Stop(2));
  Tick();
  EXPECT_EQ(GetFocusWnd(), Stop(2)) << "a focus that holds stays";

  root_->FocusTabStop(Stop(2), 1);
  stops_[2]->Destroy(0);
  ASSERT_EQ(GetFocusWnd(), nullptr);
  Tick();
  EXPECT_EQ(GetFocusWnd(), Stop(0)) << "destroyed: the first member";

  // Nothing left that could hold it: it stays nowhere.
  stops_[0]->Show(0);
  stops_[1]->Show(0);
  SetFocus(nullptr);
  Tick();
  EXPECT_EQ(GetFocusWnd(), nullptr);
}

// Escape's way back: a screen names its Back once; the window on top
// answers for the whole tree under it, and a key a window captures or a
// text field holds is left to them.
TEST_F(WindowKeysTest, EscapePressesTheWayBackOfWhatIsOnTop) {
  struct Case {
    const char* what;
    std::function<void(ProbeWnd& screen, ProbeWnd& back, ProbeWnd& box)> setUp;
    bool pressed;
  };
  const Case cases[] = {
      {"a screen's named Back, found from the root", [](ProbeWnd&, ProbeWnd&, ProbeWnd&) {}, true},
      {"a Back that is hidden backs out of nothing",
       [](ProbeWnd&, ProbeWnd& back, ProbeWnd&) { back.Show(0); }, false},
      {"a hidden screen is not the one shown",
       [](ProbeWnd& screen, ProbeWnd&, ProbeWnd&) { screen.Show(0); }, false},
      {"a Back that takes no focus (disabled) backs out of nothing",
       [](ProbeWnd&, ProbeWnd& back, ProbeWnd&) { back.m_bFocusable = 0; }, false},
      // What the player cannot yet see at rest is not answered: a key
      // pressed for the screen before cannot act on the one sliding in.
      {"a Back whose keys are off (held while its box slides in) backs out of nothing",
       [](ProbeWnd&, ProbeWnd& back, ProbeWnd&) { back.m_bKeysEnabled = 0; }, false},
      {"a Back still in its own slide or fade backs out of nothing",
       [](ProbeWnd&, ProbeWnd& back, ProbeWnd&) { back.m_bEffect = 1; }, false},
      {"a box on top without a way back keeps the screen's Back from Escape",
       [](ProbeWnd&, ProbeWnd&, ProbeWnd& box) { PushModal(&box); }, false},
      {"a window capturing Escape answers it itself",
       [](ProbeWnd&, ProbeWnd&, ProbeWnd& box) { AddKeyCapture(EKEY_ESCAPE, &box); }, false},
      {"a text field with the focus takes Escape back a character",
       [](ProbeWnd&, ProbeWnd&, ProbeWnd& box) {
         box.m_nClassType = CE_TYPE_EDITBOX;
         SetFocus(&box);
       },
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeWnd screen("screen", &log_), back("back", &log_), box("box", &log_);
    screen.Open(root_.get(), {0, 0, 480, 800});
    back.Open(&screen, {0, 700, 480, 800});
    box.Open(root_.get(), {0, 0, 100, 100}, 0, CE_LAYER_MESSAGE_BOX);
    back.keyResult = 1;
    screen.SetWayBack(&back);
    c.setUp(screen, back, box);
    log_.clear();
    EXPECT_EQ(PressWayBack(EKEY_ESCAPE), c.pressed);
    const std::vector<std::string> press{"back:keydown 5", "back:keyup 5"};
    EXPECT_EQ(log_ == press, c.pressed);
    RemoveKeyCapture(0, &box);
    RemoveModal(&box);
  }
}

TEST_F(WindowKeysTest, TheWayBackOfTheTopmostShownWindowAnswersAndADeadOneIsForgotten) {
  ProbeWnd screen("screen", &log_), strip("strip", &log_);
  // Made before the screen: its layer, not the order of making, puts it on top.
  strip.Open(root_.get(), {0, 0, 480, 100}, 0, CE_LAYER_TRAINER_TOP);
  screen.Open(root_.get(), {0, 0, 480, 800});
  auto screenBack = std::make_unique<ProbeWnd>("screenBack", &log_);
  screenBack->Open(&screen, {0, 700, 100, 800});
  ProbeWnd stripBack("stripBack", &log_);
  stripBack.Open(&strip, {0, 0, 10, 10});
  screen.SetWayBack(screenBack.get());
  strip.SetWayBack(&stripBack);
  EXPECT_EQ(root_->GetWayBack(), &stripBack) << "the strip lies over the screen";
  strip.Show(0);
  EXPECT_EQ(root_->GetWayBack(), screenBack.get());
  // The screen's Back goes; a window made where it was is not taken for it.
  screenBack->Destroy(0);
  screenBack.reset();
  ProbeWnd newcomer("newcomer", &log_);
  newcomer.Open(&screen, {0, 700, 100, 800});
  EXPECT_EQ(root_->GetWayBack(), nullptr);
  EXPECT_FALSE(PressWayBack(EKEY_ESCAPE));
}

}  // namespace
}  // namespace tovali::test
