// Ticks, the dirty-rectangle list and painting: merging, clipping, the
// painting order with own surfaces, effect windows, input-block countdowns
// and relayout.
#include <memory>

#include "foundation/result_codes.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

// Each test gets a probe root covering 0..480 by 0..800, the bound that invalidations below are
// clipped to, plus a log that the root and any window opened with it append to in call order.
class WindowPaintTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    root_ = std::make_unique<ProbeWnd>("root", &log_);
    ASSERT_EQ(root_->Open(nullptr, {0, 0, 480, 800}), 0);
    // Empties the root's dirty list after opening, so every test starts with no pending rectangles
    // whatever Open left there.
    root_->m_DirtyRects.SetSize(0);
  }
  void TearDown() override {
    root_.reset();
    GuiFixture::TearDown();
  }

  // Copies the root's pending rectangles out in list order, so a test can compare the whole list
  // with one vector; a count of zero gives an empty vector.
  std::vector<efcRect> Dirty() {
    const efcRect* rects = nullptr;
    int32_t count = root_->GetDirtyRects(&rects);
    return std::vector<efcRect>(rects, rects + count);
  }

  std::vector<std::string> log_;
  std::unique_ptr<ProbeWnd> root_;
};

TEST_F(WindowPaintTest, InvalidationsMergeWhenTheyOverlapOrTouch) {
  struct Case {
    const char* what;
    std::vector<efcRect> added;
    std::vector<efcRect> expected;
  };
  // In the fourth case the first three rectangles stay apart; then {9,0,51,5} overlaps the first
  // (x 9..10) and reaches the second (x 50..51), and {30,0,40,10} lies inside the union, so all
  // four become {0,0,60,10}. In the clipped case {-10,790,20,900} is cut to x 0..20 and y
  // 790..800, and the zero-width {5,5,5,20} adds nothing.
  const Case cases[] = {
      {"shared edge merges", {{0, 0, 10, 10}, {10, 0, 20, 10}}, {{0, 0, 20, 10}}},
      {"shared corner merges", {{0, 0, 10, 10}, {10, 10, 20, 20}}, {{0, 0, 20, 20}}},
      {"bridge merges three into one",
       {{0, 0, 10, 10}, {30, 0, 40, 10}, {5, 2, 35, 8}},
       {{0, 0, 40, 10}}},
      {"grown rectangle meets entries already passed",
       {{0, 0, 10, 10}, {50, 0, 60, 10}, {30, 0, 40, 10}, {9, 0, 51, 5}},
       {{0, 0, 60, 10}}},
      {"disjoint stay in order", {{0, 0, 10, 10}, {20, 20, 30, 30}},
       {{0, 0, 10, 10}, {20, 20, 30, 30}}},
      {"clipped to the root", {{-10, 790, 20, 900}}, {{0, 790, 20, 800}}},
      {"wholly outside adds nothing", {{500, 0, 600, 10}}, {}},
      {"empty adds nothing", {{5, 5, 5, 20}}, {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    // Each case starts from an empty list, so no rectangle from an earlier case can merge into it.
    root_->m_DirtyRects.SetSize(0);
    // Invalidate returns 0 even when the rectangle ends up adding nothing.
    for (const efcRect& r : c.added) EXPECT_EQ(root_->Invalidate(&r), 0);
    EXPECT_EQ(Dirty(), c.expected);
  }
}

TEST_F(WindowPaintTest, AMovedWindowLeavesItsOldAndItsNewPlaceDirty) {
  ProbeWnd panel("panel");
  ASSERT_EQ(panel.Open(root_.get(), {100, 100, 200, 150}), 0);
  ProbeWnd child("child");
  ASSERT_EQ(child.Open(&panel, {10, 10, 30, 20}), 0);
  root_->m_DirtyRects.SetSize(0);
  child.MoveWindow(60, 30);  // in the panel's coordinates
  // The child at (10,10,30,20) inside the panel at (100,100) sits at (110,110,130,120) on screen,
  // and after moving to (60,30) it sits at (160,130,180,140). Both places are listed, the old one
  // first, and they stay apart because they don't touch.
  EXPECT_EQ(Dirty(), (std::vector<efcRect>{{110, 110, 130, 120}, {160, 130, 180, 140}}));
  root_->m_DirtyRects.SetSize(0);
  const efcRect wider{0, 0, 50, 40};
  child.SetWindowRect(&wider);
  // The rectangle {0,0,50,40} puts the child at (100,100,150,140) on screen. The old place is
  // listed first, and because 150 < 160 the two stay separate.
  EXPECT_EQ(Dirty(), (std::vector<efcRect>{{160, 130, 180, 140}, {100, 100, 150, 140}}));
}

TEST_F(WindowPaintTest, AnExplicitRectangleIsInTheParentsCoordinates) {
  ProbeWnd panel("panel");
  panel.Open(root_.get(), {20, 30, 300, 300});
  ProbeWnd child("child");
  child.Open(&panel, {100, 50, 110, 60});
  root_->m_DirtyRects.SetSize(0);
  child.Invalidate();
  auto whole = Dirty();
  root_->m_DirtyRects.SetSize(0);
  efcRect same{100, 50, 110, 60};
  child.Invalidate(&same);
  EXPECT_EQ(Dirty(), whole);
  // The panel's origin is (20,30), so the child's rectangle (100,50,110,60) in panel coordinates
  // lands at (120,80,130,90), the same rectangle a whole-window invalidation gives.
  EXPECT_EQ(whole, (std::vector<efcRect>{{120, 80, 130, 90}}));
}

TEST_F(WindowPaintTest, InvalidatingWithoutAValidWindowOrRootFails) {
  auto gone = std::make_unique<ProbeWnd>("gone");
  gone->Open(root_.get(), {0, 0, 10, 10});
  // The pointer is kept past the window's destruction to check that InvalidateRect rejects a
  // pointer that no longer names a valid window.
  CeWnd* stale = gone.get();
  gone.reset();
  root_->m_DirtyRects.SetSize(0);
  EXPECT_EQ(InvalidateRect(stale, nullptr), CE_E_FAIL);
  EXPECT_EQ(InvalidateRect(nullptr, nullptr), CE_E_FAIL);
  ProbeWnd flat("flat");
  // A zero-height window: invalidating it succeeds but adds no rectangle.
  flat.Open(root_.get(), {0, 0, 10, 0});
  EXPECT_EQ(flat.Invalidate(), 0);
  EXPECT_TRUE(Dirty().empty());
  // With no root window set, even the former root's own Invalidate fails.
  SetRootWnd(nullptr);
  EXPECT_EQ(root_->Invalidate(), CE_E_FAIL);
}

TEST_F(WindowPaintTest, PaintDirtyPaintsOnlyWhenSomethingIsDirtyAndAlwaysEmptiesTheList) {
  efcRect screen{0, 0, 480, 800};
  log_.clear();
  // With nothing dirty, no window is asked to paint.
  EXPECT_EQ(root_->PaintDirty(Screen(), 0, 0, &screen, 0), 0);
  EXPECT_TRUE(log_.empty());
  efcRect area{5, 5, 6, 6};
  root_->Invalidate(&area);
  // A single dirty pixel is enough for the root to paint.
  EXPECT_EQ(root_->PaintDirty(Screen(), 0, 0, &screen, 0), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"root:paint"}));
  EXPECT_TRUE(Dirty().empty());
  EXPECT_GT(root_->m_DirtyRects.GetCapacity(), 0) << "kept, so the next frame's invalidation allocates nothing";
}

TEST_F(WindowPaintTest, OnlyTheDirtyRectanglesAreRepainted) {
  root_->fill = true;
  root_->fillColor = ERgb(128, 128, 128);
  ProbeWnd near("near", &log_), far("far", &log_), owned("owned", &log_), inOwned("inOwned", &log_);
  near.Open(root_.get(), {10, 10, 50, 50});
  near.fill = true;
  near.fillColor = ERgb(255, 0, 0);
  far.Open(root_.get(), {300, 300, 340, 340});
  far.fill = true;
  far.fillColor = ERgb(0, 0, 255);
  owned.Open(root_.get(), {100, 400, 200, 500}, CE_WF_SURFACE);
  inOwned.Open(&owned, {0, 0, 100, 100});
  inOwned.fill = true;
  inOwned.fillColor = ERgb(0, 255, 0);
  Frame();
  // kStale is written over the whole screen after the first frame. Any pixel the dirty paint
  // leaves alone keeps it, which shows exactly what was repainted.
  const ECOLOR kStale = ERgb(1, 2, 3);
  Screen()->FillRect(nullptr, kStale);

  // Two rectangles apart: one in the near window, one in the own surface.
  efcRect inNear{20, 20, 30, 30};
  root_->Invalidate(&inNear);
  efcRect inSurface{150, 450, 160, 460};
  // The two rectangles are far apart and neither touches the other, so they stay two list entries
  // and are painted one after the other.
  root_->Invalidate(&inSurface);
  log_.clear();
  efcRect screen{0, 0, 480, 800};
  root_->PaintDirty(Screen(), 0, 0, &screen, 0);

  // The first rectangle meets only the root and near; the second meets the root, owned and
  // inOwned. The far window meets neither, so it is never asked to paint.
  EXPECT_EQ(log_, (std::vector<std::string>{"root:paint", "near:paint", "root:paint", "owned:paint",
                                            "inOwned:paint"}))
      << "each rectangle paints the windows it meets, and only those";
  EXPECT_EQ(Pixel(20, 20), ERgb(255, 0, 0));
  EXPECT_EQ(Pixel(29, 29), ERgb(255, 0, 0));
  EXPECT_EQ(Pixel(19, 20), kStale) << "outside the rectangle, inside the window";
  EXPECT_EQ(Pixel(30, 29), kStale);
  // inOwned covers the own surface at screen (100,400,200,500), so (155,455), inside the second
  // rectangle, turns green through the composite.
  EXPECT_EQ(Pixel(155, 455), ERgb(0, 255, 0));
  EXPECT_EQ(Pixel(149, 455), kStale) << "the own surface is composited within the rectangle only";
  EXPECT_EQ(Pixel(60, 60), kStale) << "the root between the rectangles";
  EXPECT_EQ(Pixel(320, 320), kStale);
}

// Under a window's opaque ground nothing painted before it could show: a
// dirty rectangle is painted there from that window on, around it whole, and
// the frame is what a whole repaint draws.
TEST_F(WindowPaintTest, UnderAnOpaqueGroundOnlyThatWindowAndWhatLiesAboveArePainted) {
  root_->fill = true;
  root_->fillColor = ERgb(128, 128, 128);
  ProbeWnd behind("behind", &log_), dialog("dialog", &log_), inDialog("inDialog", &log_), above("above", &log_);
  behind.Open(root_.get(), {0, 0, 480, 800});
  behind.fill = true;
  behind.fillColor = ERgb(0, 0, 255);
  dialog.Open(root_.get(), {40, 100, 440, 700});
  dialog.fill = true;
  dialog.fillColor = ERgb(255, 255, 255);
  // The ground is given in the dialog's coordinates and covers the whole dialog, which is screen
  // (40,100,440,700).
  dialog.opaqueGround = {0, 0, 400, 600};
  inDialog.Open(&dialog, {10, 10, 50, 50});
  inDialog.fill = true;
  inDialog.fillColor = ERgb(255, 0, 0);
  above.Open(root_.get(), {200, 650, 260, 750});
  above.fill = true;
  above.fillColor = ERgb(0, 255, 0);
  Frame();
  // The starting frame must already equal a whole repaint, so any later difference comes from the
  // dirty paints.
  ASSERT_EQ(WholeRepaintDifference(), "");
  struct Case {
    const char* what;
    efcRect dirty;
    std::vector<std::string> painted;
  };
  // The corner case {20,90,60,120} splits into a band above the ground (y 90..100) and a band left
  // of it (x 20..40), each painting root then behind. Then comes the ground part, where inDialog
  // (screen 50..90 by 110..150) is met. The above case {210,680,220,720} reaches below the ground
  // (y 700..720), so above is painted in that band and again over the ground.
  const Case cases[] = {
      {"within the ground", {100, 200, 150, 250}, {"dialog:paint"}},
      {"across the ground's corner: two bands around it, then the ground",
       {20, 90, 60, 120},
       {"root:paint", "behind:paint", "root:paint", "behind:paint", "dialog:paint", "inDialog:paint"}},
      {"a window above the ground is painted over it too",
       {210, 680, 220, 720},
       {"root:paint", "behind:paint", "above:paint", "dialog:paint", "above:paint"}},
      {"outside the ground", {0, 0, 30, 30}, {"root:paint", "behind:paint"}},
  };
  const efcRect screen{0, 0, 480, 800};
  for (const Case& c : cases) {
    // PaintDirty empties the list after each paint, so every case paints only its own rectangle.
    root_->Invalidate(&c.dirty);
    log_.clear();
    root_->PaintDirty(Screen(), 0, 0, &screen, 0);
    // Resets the screen's clip rectangle before the whole-repaint comparison.
    Screen()->SetClipRect(nullptr);
    EXPECT_EQ(log_, c.painted) << c.what;
    EXPECT_EQ(WholeRepaintDifference(), "") << c.what;
  }
  dialog.Show(0);
  Frame();
  // Once the dialog is hidden, its ground no longer stops behind from showing at (100,200).
  EXPECT_EQ(Pixel(100, 200), ERgb(0, 0, 255)) << "a hidden window hides nothing";
  EXPECT_EQ(WholeRepaintDifference(), "");
}

TEST_F(WindowPaintTest, OneShotPaintOfAChildKeepsTheRootsPendingRepaints) {
  ProbeWnd screenWnd("screen", &log_), image("image", &log_);
  screenWnd.Open(root_.get(), {0, 0, 100, 100});
  image.Open(&screenWnd, {10, 10, 20, 20});
  root_->m_DirtyRects.SetSize(0);
  efcRect pending{200, 200, 210, 210};
  root_->Invalidate(&pending);
  log_.clear();
  efcRect clip{0, 0, 100, 100};
  // Painting the image directly paints only that window and leaves the root's pending rectangle in
  // the list.
  image.PaintDirty(Screen(), 0, 0, &clip, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"image:paint"}));
  EXPECT_EQ(Dirty(), (std::vector<efcRect>{pending}));
}

TEST_F(WindowPaintTest, HiddenAndOutOfViewSubtreesAreSkipped) {
  ProbeWnd hidden("hidden", &log_), inHidden("inHidden", &log_), far("far", &log_),
      inFar("inFar", &log_), shown("shown", &log_);
  hidden.Open(root_.get(), {0, 0, 50, 50});
  inHidden.Open(&hidden, {0, 0, 10, 10});
  far.Open(root_.get(), {600, 0, 700, 50});
  inFar.Open(&far, {0, 0, 10, 10});
  shown.Open(root_.get(), {0, 0, 50, 50});
  hidden.Show(0);
  log_.clear();
  Frame();
  // The hidden window and its child get neither timers nor paints. far and inFar, at x 600 past
  // the root's 480-pixel width, still tick but are not painted.
  EXPECT_EQ(log_, (std::vector<std::string>{"root:timer", "far:timer", "inFar:timer",
                                            "shown:timer", "root:paint", "shown:paint"}));
}

TEST_F(WindowPaintTest, AnEffectWindowPaintsOnlyItsOverlay) {
  ProbeWnd fx("fx", &log_), child("child", &log_);
  fx.Open(root_.get(), {0, 0, 50, 50}, CE_WF_PAINT_AFTER);
  child.Open(&fx, {0, 0, 10, 10});
  fx.m_bEffect = 1;
  log_.clear();
  efcRect screen{0, 0, 480, 800};
  // For an effect window, PaintTree calls neither its Paint, its children nor its after-children
  // pass, only its overlay.
  root_->PaintTree(Screen(), 0, 0, &screen, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"root:paint", "fx:overlay"}));
}

TEST_F(WindowPaintTest, OwnSurfacesCompositeOwnPictureChildrenAndAfterPictureWithTheKey) {
  // Root fills the screen grey; the panel has its own surface, draws nothing
  // itself (so its key colour lets grey through), and its child paints red.
  root_->fill = true;
  root_->fillColor = ERgb(128, 128, 128);
  ProbeWnd panel("panel", &log_), child("child", &log_);
  panel.Open(root_.get(), {100, 100, 200, 200}, CE_WF_SURFACE | CE_WF_PAINT_AFTER);
  child.Open(&panel, {10, 10, 30, 30});
  child.fill = true;
  child.fillColor = ERgb(255, 0, 0);
  log_.clear();
  Frame();
  // The panel's after-children pass runs once its child has painted into the surface.
  EXPECT_EQ(log_, (std::vector<std::string>{"root:timer", "panel:timer", "child:timer",
                                            "root:paint", "panel:paint", "child:paint",
                                            "panel:after"}));
  // The panel draws nothing itself, so at (105,105) the root's grey shows through the composite.
  EXPECT_EQ(Pixel(105, 105), ERgb(128, 128, 128));
  EXPECT_EQ(Pixel(115, 115), ERgb(255, 0, 0));
  // The child at panel (10..30) covers screen x 110..129. Its right edge is exclusive, so x 130 is
  // grey again.
  EXPECT_EQ(Pixel(129, 129), ERgb(255, 0, 0));
  EXPECT_EQ(Pixel(130, 130), ERgb(128, 128, 128));
  // The child painted into the panel's surface at the panel's origin.
  EXPECT_EQ(panel.m_Surface.GetPixel(15, 15), ERgb(255, 0, 0));
}

TEST_F(WindowPaintTest, ChildrenOfAnOwnSurfaceAreClippedInThatSurfacesCoordinates) {
  // The panel is only partly on screen: its visible part starts 50 pixels
  // into its surface. Clipping the child with the screen's coordinates would
  // cut off a child that lies beyond x = 100 of the surface.
  ProbeWnd panel("panel"), child("child");
  // The visible screen span x 0..200 is surface x 50..250, and the child at surface x 110..140
  // shows at screen x 60..90.
  panel.Open(root_.get(), {-50, 0, 200, 100}, CE_WF_SURFACE);
  child.Open(&panel, {110, 10, 140, 30});
  child.fill = true;
  child.fillColor = ERgb(0, 0, 255);
  Frame();
  // The child's visible rectangle is in the surface's coordinates and covers all of it; with
  // screen coordinates it would have been cut at x 100.
  EXPECT_EQ(child.m_rcVisible, (efcRect{110, 10, 140, 30}));
  EXPECT_EQ(panel.m_Surface.GetPixel(120, 20), ERgb(0, 0, 255));
  EXPECT_EQ(Pixel(70, 20), ERgb(0, 0, 255));
  // Screen x 40 is surface x 90, left of the child, so no blue is composited there.
  EXPECT_EQ(Pixel(40, 20), ERgb(0, 0, 0));
}

TEST_F(WindowPaintTest, PaintTreePlainPaintsAnEffectWindowNormallyOnce) {
  ProbeWnd fx("fx", &log_);
  fx.Open(root_.get(), {0, 0, 50, 50});
  fx.m_bEffect = 1;
  log_.clear();
  efcRect clip{0, 0, 50, 50};
  // PaintTreePlain calls the effect window's Paint once, with no overlay, and leaves its effect
  // flag set.
  fx.PaintTreePlain(Screen(), 0, 0, &clip, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"fx:paint"}));
  EXPECT_EQ(fx.m_bEffect, 1);
}

TEST_F(WindowPaintTest, StylusAndKeyBlocksEndOnTheTickAfterTheirCount) {
  ProbeWnd w("w");
  w.Open(root_.get(), {0, 0, 50, 50});
  w.BlockStylus(2);
  w.BlockKeys(2);
  std::vector<int32_t> stylus;
  std::vector<int32_t> keys;
  for (int i = 0; i < 3; ++i) {
    Tick();
    stylus.push_back(w.m_nStylusMode);
    keys.push_back(w.m_bKeysEnabled);
  }
  // With a count of 2, input stays blocked after the first and second ticks and is given back on
  // the third.
  EXPECT_EQ(stylus, (std::vector<int32_t>{0, 0, 1}));
  EXPECT_EQ(keys, (std::vector<int32_t>{0, 0, 1}));
  // A hidden window's count stands still.
  w.BlockStylus(1);
  w.Show(0);
  // Three ticks while hidden leave the remaining count at 1.
  Tick(3);
  EXPECT_EQ(w.m_nStylusBlockTicks, 1);
}

TEST_F(WindowPaintTest, AWindowHidingItselfInOnTimerStopsItsChildrensTicks) {
  ProbeWnd w("w", &log_), child("child", &log_);
  w.Open(root_.get(), {0, 0, 50, 50});
  child.Open(&w, {0, 0, 10, 10});
  w.onTimer = [&] { w.Show(0); };
  log_.clear();
  Tick();
  // The window hides itself during its own OnTimer, so its child gets no timer in that tick.
  EXPECT_EQ(log_, (std::vector<std::string>{"root:timer", "w:timer"}));
}

TEST_F(WindowPaintTest, TheTickDeletesQueuedWindowsBeforeAnyTimer) {
  auto* queued = new ProbeWnd("queued", &log_);
  queued->Open(root_.get(), {0, 0, 10, 10});
  // The 1 queues the window rather than destroying it at once; the next tick removes it before any
  // OnTimer runs, so queued never logs a timer.
  Destroy(queued, 1);
  log_.clear();
  Tick();
  EXPECT_FALSE(IsValidWnd(queued));
  EXPECT_EQ(log_, (std::vector<std::string>{"root:timer"}));
}

TEST_F(WindowPaintTest, ARelayoutOfAHiddenWindowWaitsUntilItIsShown) {
  ProbeWnd w("w", &log_), child("child", &log_);
  w.Open(root_.get(), {0, 0, 50, 50}, CE_WF_RELAYOUT_NOTIFY);
  child.Open(&w, {0, 0, 10, 10});
  w.Show(0);
  log_.clear();
  // With w hidden, only the root reloads; w only records a pending relayout, and its child is not
  // reached.
  root_->Relayout(1);
  EXPECT_EQ(w.m_bRelayoutPending, 1);
  EXPECT_EQ(log_, (std::vector<std::string>{"root:reload"}));
  log_.clear();
  SendMessage(&w, CEM_SHOW, nullptr, 1);
  // Showing w through CEM_SHOW runs the pending relayout. OnRelayout is called because of
  // CE_WF_RELAYOUT_NOTIFY, then the child reloads before w itself, and the pending flag is
  // cleared.
  EXPECT_EQ(log_, (std::vector<std::string>{"w:msg 24", "w:onrelayout", "child:reload",
                                            "w:reload"}));
  EXPECT_EQ(w.m_bRelayoutPending, 0);
}

}  // namespace
}  // namespace tovali::test
