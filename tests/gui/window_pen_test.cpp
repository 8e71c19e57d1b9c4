// Pen and wheel routing: hit order, edges and margins, pass-through windows,
// windows that look first, capture, stylus target, modal confinement and
// blocked windows.
#include <memory>

#include "foundation/result_codes.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

// Each test gets a probe root covering 0..480 by 0..800 and a shared log, and the modal stack is
// given a null top.
class WindowPenTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    root_ = std::make_unique<ProbeWnd>("root", &log_);
    ASSERT_EQ(root_->Open(nullptr, {0, 0, 480, 800}), 0);
    // A null modal top, so no window confines taps until a test pushes a box.
    PushModal(nullptr);
  }
  void TearDown() override {
    root_.reset();
    GuiFixture::TearDown();
  }

  std::vector<std::string> log_;
  std::unique_ptr<ProbeWnd> root_;
};

TEST_F(WindowPenTest, OverlappingSiblingsAreAskedInChildOrderOrTopmostFirstWithFlag8) {
  for (uint32_t flags : {0u, static_cast<uint32_t>(CE_WF_TOPMOST_HIT)}) {
    SCOPED_TRACE(flags);
    ProbeWnd parent("parent", &log_), lower("lower", &log_), upper("upper", &log_);
    parent.Open(root_.get(), {0, 0, 200, 200}, flags);
    lower.Open(&parent, {0, 0, 100, 100});
    upper.Open(&parent, {50, 50, 150, 150});
    log_.clear();
    EXPECT_EQ(PenDown(60, 60), 0);
    // lower sits at (0,0), so it gets (60,60) unchanged; upper sits at (50,50), so it gets
    // (10,10). In each pass the first window asked accepts, so only one is logged.
    EXPECT_EQ(log_, (std::vector<std::string>{flags ? "upper:down 10,10" : "lower:down 60,60"}));
  }
}

TEST_F(WindowPenTest, ARefusingWindowPassesThePenToTheNextSiblingThenToItsParent) {
  ProbeWnd parent("parent", &log_), lower("lower", &log_), upper("upper", &log_);
  parent.Open(root_.get(), {0, 0, 200, 200});
  lower.Open(&parent, {0, 0, 100, 100});
  upper.Open(&parent, {50, 50, 150, 150});
  lower.penResult = upper.penResult = CE_E_FAIL;
  log_.clear();
  PenDown(60, 60);
  // A refusal moves on to the next overlapping sibling, and after all children refuse the parent
  // gets the point. The parent accepts, so the root is never asked.
  EXPECT_EQ(log_, (std::vector<std::string>{"lower:down 60,60", "upper:down 10,10",
                                            "parent:down 60,60"}));
}

TEST_F(WindowPenTest, HitRectanglesIncludeTheirEdgesAndMargins) {
  struct Case {
    const char* what;
    efcRect margins;
    efcPoint tap;
    bool hits;
    efcPoint arrives;
  };
  // w covers (100,100,150,150), and its right and bottom edge lines still hit: tap (150,120)
  // arrives as (50,20). With 10-pixel margins, points arrive relative to the widened corner
  // (90,90), so (100,100) arrives as (10,10) and (90,90) as (0,0), while x 89 misses.
  const Case cases[] = {
      {"right edge line hits", {}, {150, 120}, true, {50, 20}},
      {"bottom edge line hits", {}, {120, 150}, true, {20, 50}},
      {"one past the edge misses", {}, {151, 120}, false, {}},
      {"margins widen: corner arrives at (10, 10)", {10, 10, 10, 10}, {100, 100}, true, {10, 10}},
      {"margins widen: 10 outside hits", {10, 10, 10, 10}, {90, 90}, true, {0, 0}},
      {"margins widen: 11 outside misses", {10, 10, 10, 10}, {89, 100}, false, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeWnd w("w", &log_);
    w.Open(root_.get(), {100, 100, 150, 150});
    w.m_rcHitMargin = c.margins;
    w.penCount = 0;
    PenDown(c.tap.x, c.tap.y);
    EXPECT_EQ(w.penCount, c.hits ? 1 : 0);
    if (c.hits) {
      EXPECT_EQ(w.lastPoint, c.arrives);
    }
  }
}

TEST_F(WindowPenTest, AWindowWithoutPenInputLetsTapsThroughWithItsChildren) {
  ProbeWnd beneath("beneath", &log_), glass("glass", &log_), inGlass("inGlass", &log_);
  beneath.Open(root_.get(), {0, 0, 100, 100});
  glass.Open(root_.get(), {0, 0, 100, 100}, CE_WF_NO_STYLUS | CE_WF_TOPMOST_HIT);
  inGlass.Open(&glass, {0, 0, 50, 50});
  // Flagging the root lets glass, the later sibling, be asked before beneath. CE_WF_NO_STYLUS then
  // sends the tap past glass and inGlass alike.
  root_->m_dwCreateFlags |= CE_WF_TOPMOST_HIT;
  log_.clear();
  PenDown(10, 10);
  EXPECT_EQ(log_, (std::vector<std::string>{"beneath:down 10,10"}));
}

TEST_F(WindowPenTest, ANegativeModeWindowIsAskedBeforeItsChildrenAndAgainAfter) {
  ProbeWnd list("list", &log_), item("item", &log_);
  list.Open(root_.get(), {0, 0, 100, 100});
  item.Open(&list, {0, 0, 50, 50});
  list.m_nStylusMode = -1;
  list.penResult = CE_E_FAIL;
  item.penResult = CE_E_FAIL;
  log_.clear();
  PenDown(10, 10);
  // With every window refusing, list is asked before its item and again after it, and the point
  // then falls to the root.
  EXPECT_EQ(log_, (std::vector<std::string>{"list:down 10,10", "item:down 10,10",
                                            "list:down 10,10", "root:down 10,10"}));
  list.penResult = 0;
  log_.clear();
  PenDown(10, 10);
  // Once list accepts on its first ask, its item is never asked.
  EXPECT_EQ(log_, (std::vector<std::string>{"list:down 10,10"}));
}

TEST_F(WindowPenTest, TheCaptureWindowGetsEveryEventInItsOwnCoordinates) {
  ProbeWnd panel("panel", &log_), button("button", &log_);
  panel.Open(root_.get(), {100, 100, 300, 300});
  button.Open(&panel, {10, 10, 50, 50});
  button.penResult = CE_E_FAIL;
  SetCapture(&button);
  log_.clear();
  EXPECT_EQ(PenMove(5, 700), 0);
  // The button's screen origin is (110,110), so (5,700) arrives as (-105,590). The button refuses,
  // yet no other window is asked and PenMove still returns 0.
  EXPECT_EQ(log_, (std::vector<std::string>{"button:move -105,590"}));
  SStylusEvent event{1, 2};
  EXPECT_EQ(root_->RouteWheel(efcPoint{1, 2}, &event, 0, 3), 0);
  // The wheel at (1,2) is also converted into the button's coordinates: (1-110, 2-110).
  EXPECT_EQ(log_.back(), "button:wheel 3 -109,-108");
}

TEST_F(WindowPenTest, SetCaptureAlwaysTellsTheHolderEvenWhenItTakesItAgain) {
  ProbeWnd a("a", &log_), b("b", &log_);
  a.Open(root_.get(), {0, 0, 10, 10});
  b.Open(root_.get(), {0, 0, 10, 10});
  SetCapture(&a);
  log_.clear();
  SetCapture(&a);
  SetCapture(&b);
  SetCapture(nullptr);
  // Taking capture again tells the holder "self", handing it over tells the old holder "other",
  // and releasing it tells the holder "none".
  EXPECT_EQ(log_, (std::vector<std::string>{"a:capturelost self", "a:capturelost other",
                                            "b:capturelost none"}));
  EXPECT_EQ(GetCaptureWnd(), nullptr);
}

// A probe that reports the scroll-window class type; scrollable is what the check installed in the
// test answers for it.
class ScrollProbe : public ProbeWnd {
 public:
  ScrollProbe(std::vector<std::string>* log) : ProbeWnd("list", log) {
    m_nClassType = CE_TYPE_SCROLLWND;
  }
  int32_t scrollable = 1;
};

TEST_F(WindowPenTest, ACaptureInsideAScrollableDraggingListGoesTheNormalWay) {
  ScrollProbe list(&log_);
  list.Open(root_.get(), {0, 0, 200, 200}, 0x10000);
  ProbeWnd button("button", &log_);
  button.Open(&list, {0, 0, 50, 50});
  SetCapture(&button);
  // Without the controls' scrollable check no list counts as scrollable.
  EXPECT_EQ(IsCaptureInScrollingList(&button), 0);
  // Once the check says the list scrolls, a capture inside it no longer wins: the move goes to the
  // list by hit testing.
  SetScrollableCheck([](CeWnd* wnd) { return static_cast<ScrollProbe*>(wnd)->scrollable; });
  EXPECT_EQ(IsCaptureInScrollingList(&button), 1);
  log_.clear();
  PenMove(100, 100);
  EXPECT_EQ(log_, (std::vector<std::string>{"list:move 100,100"}));
  list.scrollable = 0;
  log_.clear();
  PenMove(100, 100);
  // When the list stops being scrollable, the capturing button gets the move again.
  EXPECT_EQ(log_, (std::vector<std::string>{"button:move 100,100"}));
}

TEST_F(WindowPenTest, TheStylusTargetSeesEveryEventFirst) {
  ProbeWnd list("list", &log_), item("item", &log_), other("other", &log_);
  list.Open(root_.get(), {0, 0, 100, 100});
  item.Open(&list, {0, 0, 50, 50});
  other.Open(root_.get(), {200, 200, 300, 300});
  SetStylusTarget(&list);
  SetCapture(&other);
  log_.clear();
  PenDown(10, 10);    // pen down: through the target's hit tester
  PenMove(250, 250);  // the rest: straight to the target
  // The target's hit tester sends the pen down to item; the move goes straight to list, passing
  // over the capturing window.
  EXPECT_EQ(log_, (std::vector<std::string>{"item:down 10,10", "list:move 250,250"}));
}

TEST_F(WindowPenTest, AModalBoxConfinesTapsToItsSubtree) {
  ProbeWnd beneath("beneath", &log_), box("box", &log_), ok("ok", &log_);
  beneath.Open(root_.get(), {0, 0, 480, 800});
  box.Open(root_.get(), {100, 100, 300, 200}, 0, CE_LAYER_MESSAGE_BOX);
  ok.Open(&box, {10, 10, 50, 50});
  PushModal(&box);
  log_.clear();
  PenDown(5, 5);     // outside the box: the box itself gets the point
  PenDown(115, 115);
  // The box's origin is (100,100), so the outside tap arrives as (-95,-95); ok at box (10,10) gets
  // (115,115) as (5,5).
  EXPECT_EQ(log_, (std::vector<std::string>{"box:down -95,-95", "ok:down 5,5"}));
}

TEST_F(WindowPenTest, HiddenTargetCaptureAndModalTopArePassedOver) {
  ProbeWnd holder("holder", &log_), target("target", &log_), capture("capture", &log_),
      box("box", &log_), under("under", &log_);
  under.Open(root_.get(), {0, 0, 480, 800});
  holder.Open(root_.get(), {0, 0, 10, 10});
  target.Open(&holder, {0, 0, 10, 10});
  capture.Open(&holder, {0, 0, 10, 10});
  box.Open(&holder, {0, 0, 10, 10});
  SetStylusTarget(&target);
  SetCapture(&capture);
  PushModal(&box);
  holder.Show(0);  // a hidden ancestor hides all three
  log_.clear();
  PenDown(300, 300);
  // Target, capture and modal box are all hidden through holder, so the tap is routed by plain hit
  // testing to under.
  EXPECT_EQ(log_, (std::vector<std::string>{"under:down 300,300"}));
}

TEST_F(WindowPenTest, ABlockedWindowIgnoresThePenForItsTicks) {
  ProbeWnd w("w", &log_), child("child", &log_);
  w.Open(root_.get(), {0, 0, 100, 100});
  child.Open(&w, {0, 0, 50, 50});
  w.BlockStylus(3);
  int32_t reached = 0;
  // Each round taps once and then ticks, stopping as soon as the child gets the pen.
  for (int tick = 0; tick < 6; ++tick) {
    child.penCount = 0;
    PenDown(10, 10);
    if (child.penCount > 0) break;
    ++reached;
    Tick();
  }
  // Ignored before the first tick and after each of the three blocked ticks;
  // the fourth tick gives the pen back.
  EXPECT_EQ(reached, 4);
  // A blocked modal top is still chosen and the event reaches nobody.
  w.BlockStylus(3);
  PushModal(&w);
  log_.clear();
  // The blocked modal top still takes the tap, so no other window is asked, and PenDown returns
  // CE_E_FAIL.
  EXPECT_EQ(PenDown(300, 300), CE_E_FAIL);
  EXPECT_TRUE(log_.empty());
}

TEST_F(WindowPenTest, AnEffectWindowTakesNoPen) {
  ProbeWnd w("w", &log_);
  w.Open(root_.get(), {0, 0, 100, 100});
  w.m_bEffect = 1;
  log_.clear();
  PenDown(10, 10);
  // The effect window is skipped by hit testing and the root gets the point.
  EXPECT_EQ(log_, (std::vector<std::string>{"root:down 10,10"}));
}

TEST_F(WindowPenTest, AncestorHelpersAndWindowFromPoint) {
  ProbeWnd a("a"), b("b");
  a.Open(root_.get(), {10, 10, 200, 200}, 0, 0, 5);
  b.Open(&a, {10, 10, 50, 50}, 0, 0, 6);
  // FindAncestorOfType starts from the window itself; IsSelfOrAncestor with a null window matches
  // by id, and 5 is a's id.
  EXPECT_EQ(CeWnd::FindAncestorOfType(&b, CE_TYPE_WND), &b);
  EXPECT_EQ(CeWnd::FindAncestorOfType(&b, CE_TYPE_SCROLLWND), nullptr);
  EXPECT_EQ(IsSelfOrAncestor(&b, &a, -1), 1);
  EXPECT_EQ(IsSelfOrAncestor(&b, nullptr, 5), 1);
  EXPECT_EQ(IsSelfOrAncestor(&a, &b, -1), 0);
  // a covers 10..200 and b sits at a's (10,10), that is screen 20..60, so (25,25) finds b. Once a
  // is hidden, the point falls to the root.
  EXPECT_EQ(CeWnd::WindowFromPoint(root_.get(), efcPoint{25, 25}, 1), &b);
  EXPECT_EQ(CeWnd::WindowFromPoint(root_.get(), efcPoint{300, 300}, 1), root_.get());
  a.Show(0);
  EXPECT_EQ(CeWnd::WindowFromPoint(root_.get(), efcPoint{25, 25}, 1), root_.get());
}

}  // namespace
}  // namespace tovali::test
