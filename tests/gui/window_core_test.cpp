// The window core: layer order, root election, messages and broadcasts,
// centring, own surfaces through release and restore, events, and the
// treatment of pointers to windows that no longer exist.
#include <memory>

#include "foundation/result_codes.h"
#include "gui/display.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

class WindowCoreTest : public GuiFixture {
 protected:
  // Each test starts with a parentless root window, 480 by 800, that writes to the shared log and
  // must open with result 0; otherwise the test stops here.
  void SetUp() override {
    GuiFixture::SetUp();
    root_ = std::make_unique<ProbeWnd>("root", &log_);
    ASSERT_EQ(root_->Open(nullptr, {0, 0, 480, 800}), 0);
  }
  // The root is destroyed before the base fixture tears down, so it never outlives the fixture's
  // own teardown.
  void TearDown() override {
    root_.reset();
    GuiFixture::TearDown();
  }

  std::vector<std::string> log_;
  std::unique_ptr<ProbeWnd> root_;
};

// Collects the children in index order, so a comparison checks both membership and the order the
// window keeps them in.
std::vector<CeWnd*> Children(const CeWnd& wnd) {
  std::vector<CeWnd*> out;
  for (int32_t i = 0; i < wnd.GetChildCount(); ++i) out.push_back(wnd.GetChild(i));
  return out;
}

// The fourth Open argument is the layer: children sort by ascending layer, and windows in the same
// layer stay in the order they were opened, so low2 lands before middle even though it was opened
// last.
TEST_F(WindowCoreTest, ChildrenSortByLayerAndKeepCreationOrderWithinALayer) {
  ProbeWnd low("low"), high("high"), middle("middle"), middle2("middle2"), low2("low2");
  low.Open(root_.get(), {0, 0, 10, 10}, 0, 0);
  high.Open(root_.get(), {0, 0, 10, 10}, 0, 1000);
  middle.Open(root_.get(), {0, 0, 10, 10}, 0, 10);
  middle2.Open(root_.get(), {0, 0, 10, 10}, 0, 10);
  low2.Open(root_.get(), {0, 0, 10, 10}, 0, 0);
  EXPECT_EQ(Children(*root_), (std::vector<CeWnd*>{&low, &low2, &middle, &middle2, &high}));
  // Depth counts from the root, so a direct child of the root has depth 1.
  EXPECT_EQ(middle.m_nDepth, 1);
  // Adding a child twice does not duplicate it.
  root_->AddChild(&middle);
  EXPECT_EQ(root_->GetChildCount(), 5);
}

// The root opened in SetUp is the first created window, so its creation number is 1.
TEST_F(WindowCoreTest, FirstParentlessWindowBecomesRootAndCreationNumbersGrow) {
  EXPECT_EQ(GetRootWnd(), root_.get());
  EXPECT_EQ(root_->m_nCreateNo, 1);
  ProbeWnd orphan("orphan");
  // An invalid parent counts as none; the root is already taken.
  auto gone = std::make_unique<ProbeWnd>("gone");
  CeWnd* stale = gone.get();
  gone.reset();
  // The parent passed here points to a freed window; Create must treat it as no parent without
  // reading that memory.
  orphan.Create(7, {0, 0, 5, 5}, stale, 0);
  EXPECT_EQ(orphan.m_pParent, nullptr);
  EXPECT_EQ(GetRootWnd(), root_.get());
  // gone was only constructed and never created, so orphan takes creation number 2 right after the
  // root.
  EXPECT_EQ(orphan.m_nCreateNo, 2);

  // Once the root is destroyed the next parentless window takes its place.
  Destroy(root_.get(), 0);
  ProbeWnd next("next");
  next.Open(nullptr, {0, 0, 480, 800});
  EXPECT_EQ(GetRootWnd(), &next);
}

TEST_F(WindowCoreTest, ConstructionDefaultsAndCreateFlags) {
  ProbeWnd w("w");
  EXPECT_EQ(w.m_dwTag, CE_WND_TAG);
  // A window that has only been constructed already carries these defaults but is not created, so
  // messages to it find no target and nothing is logged.
  EXPECT_EQ(w.m_nResult, 16);
  EXPECT_EQ(w.m_nClassType, CE_TYPE_WND);
  EXPECT_FALSE(w.IsCreated());
  EXPECT_EQ(SendMessage(&w, CEM_SHOW, nullptr, 0), CE_MSG_NO_TARGET);
  EXPECT_TRUE(log_.empty());
  // CE_WF_NO_STYLUS clears the stylus mode and CE_WF_TRANSPARENT sets the transparent flag; the
  // visible rect starts equal to the window rect, and the last argument becomes the id.
  w.Open(root_.get(), {10, 20, 30, 40}, CE_WF_NO_STYLUS | CE_WF_TRANSPARENT, 0, 5);
  EXPECT_EQ(w.m_nStylusMode, 0);
  EXPECT_EQ(w.m_bTransparent, 1);
  EXPECT_EQ(w.m_rcVisible, (efcRect{10, 20, 30, 40}));
  EXPECT_EQ(w.m_dwId, 5);
  EXPECT_TRUE(w.IsCreated());
  EXPECT_STREQ(GetClassTypeName(CE_TYPE_WND), "SimpleWnd");
  EXPECT_STREQ(GetClassTypeName(CE_TYPE_SLIDERBAR), "CeSliderBar");
  // A type number with no known name gives nullptr rather than a string.
  EXPECT_EQ(GetClassTypeName(116), nullptr);
}

TEST_F(WindowCoreTest, ShowWithTheCurrentValueDoesNothing) {
  ProbeWnd w("w");
  w.Open(root_.get(), {10, 10, 20, 20});
  Frame();  // empties the dirty list
  const efcRect* rects = nullptr;
  // The window is already shown, so showing it again queues no dirty rect; hiding it queues its
  // whole rect.
  EXPECT_EQ(SendMessage(&w, CEM_SHOW, nullptr, 1), 0);
  EXPECT_EQ(root_->GetDirtyRects(&rects), 0);
  EXPECT_EQ(SendMessage(&w, CEM_SHOW, nullptr, 0), 0);
  EXPECT_EQ(w.m_bShown, 0);
  ASSERT_EQ(root_->GetDirtyRects(&rects), 1);
  EXPECT_EQ(rects[0], (efcRect{10, 10, 20, 20}));
}

TEST_F(WindowCoreTest, CenterWindowKeepsTheExactSize) {
  struct Case {
    const char* what;
    efcRect reference;
    efcRect window;
    int32_t axis;
    efcRect expected;
  };
  // Axis -1 centres horizontally only, 1 vertically only, 0 both, and the size never changes; with
  // width 5 in 0..10 the free 5 pixels split 3 left and 2 right, giving 3..8.
  const Case cases[] = {
      {"odd width in 0..10", {0, 0, 10, 10}, {0, 0, 5, 4}, -1, {3, 0, 8, 4}},
      {"vertical only", {0, 0, 10, 10}, {1, 0, 6, 5}, 1, {1, 3, 6, 8}},
      {"both axes", {0, 0, 10, 10}, {0, 0, 4, 4}, 0, {3, 3, 7, 7}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ProbeWnd reference("ref");
    reference.Open(root_.get(), c.reference);
    ProbeWnd w("w");
    w.Open(&reference, c.window);
    // A null reference means the window centres on its own parent.
    w.CenterWindow(nullptr, c.axis);
    EXPECT_EQ(w.m_rcWnd, c.expected);
  }
}

TEST_F(WindowCoreTest, CreateCentringCentresOnTheParentInRootCoordinates) {
  ProbeWnd panel("panel");
  panel.Open(root_.get(), {100, 100, 300, 200});
  ProbeWnd w("w");
  w.Open(&panel, {0, 0, 20, 10}, CE_WF_CENTER_H | CE_WF_CENTER_V);
  // The panel is 200 by 100, so a 20 by 10 child centres at 90..110 and 45..55; m_rcWnd holds
  // these panel-relative values, not root coordinates.
  EXPECT_EQ(w.m_rcWnd, (efcRect{90, 45, 110, 55}));
  // A sibling used as reference is compared in root coordinates too.
  ProbeWnd other("other");
  other.Open(root_.get(), {0, 0, 40, 40});
  w.CenterWindow(&other, 0);
  // other covers 0..40 in the root, so w centres at 10..30 and 15..25 there; GetScreenRect reports
  // the rect in root coordinates.
  EXPECT_EQ(w.GetScreenRect(), (efcRect{10, 15, 30, 25}));
}

TEST_F(WindowCoreTest, SendersAnswer256WithoutACreatedTarget) {
  ProbeWnd parentless("p");
  // A null target, a missing parent and a missing owner all give CE_MSG_NO_TARGET.
  EXPECT_EQ(SendMessage(nullptr, 1000, nullptr, 0), CE_MSG_NO_TARGET);
  EXPECT_EQ(parentless.SendToParent(1000, nullptr, 0), CE_MSG_NO_TARGET);
  EXPECT_EQ(parentless.NotifyOwner(1000, nullptr, 0), CE_MSG_NO_TARGET);

  ProbeWnd child("child", &log_), owner("owner", &log_);
  child.Open(root_.get(), {0, 0, 10, 10});
  owner.Open(root_.get(), {0, 0, 10, 10});
  owner.messageResult = 0;
  // The notify target takes the place of the parent while it is created.
  child.m_pNotify = &owner;
  EXPECT_EQ(child.NotifyOwner(20000, nullptr, 3), 0);
  EXPECT_EQ(owner.lastMessage, 20000);
  Destroy(&owner, 0);
  // After the notify target is destroyed, NotifyOwner falls back to the parent, here the root.
  child.NotifyOwner(20001, nullptr, 0);
  EXPECT_EQ(root_->lastMessage, 20001);
}

TEST_F(WindowCoreTest, BroadcastAnswerFourKeepsTheMessageFromTheSubtreeOnly) {
  ProbeWnd a("a", &log_), a1("a1", &log_), b("b", &log_), b1("b1", &log_);
  a.Open(root_.get(), {0, 0, 10, 10});
  a1.Open(&a, {0, 0, 5, 5});
  b.Open(root_.get(), {0, 0, 10, 10});
  b1.Open(&b, {0, 0, 5, 5});
  // Answering CE_MSG_STOP_SUBTREE skips only a's children; the broadcast still visits a itself and
  // b's subtree, and the overall result stays 0.
  a.messageResult = CE_MSG_STOP_SUBTREE;
  log_.clear();
  EXPECT_EQ(BroadcastMessage(20002, nullptr, 0), 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"root:msg 20002", "a:msg 20002", "b:msg 20002",
                                            "b1:msg 20002"}));
}

TEST_F(WindowCoreTest, SendToIdAndFindersSearchTheSubtreeDepthFirst) {
  ProbeWnd a("a"), a1("a1"), b("b");
  a.Open(root_.get(), {0, 0, 10, 10}, 0, 0, 1);
  a1.Open(&a, {0, 0, 5, 5}, 0, 0, 7);
  b.Open(root_.get(), {0, 0, 10, 10}, 0, 0, 7);
  a1.messageResult = 0;
  // The search is depth first, so a1 under a is found before its sibling b with the same id, and b
  // never receives the message.
  EXPECT_EQ(root_->SendToId(7, 20003, nullptr, 0), 0);
  EXPECT_EQ(a1.lastMessage, 20003);
  EXPECT_EQ(b.lastMessage, 0);
  EXPECT_EQ(root_->SendToId(99, 20003, nullptr, 0), CE_MSG_NO_TARGET);
  EXPECT_EQ(FindWndById(7), &a1);
  EXPECT_EQ(FindWndByCreateNo(b.m_nCreateNo), &b);
  EXPECT_EQ(FindWndById(99), nullptr);
}

TEST_F(WindowCoreTest, MessagesCarryPointerSizedValues) {
  ProbeWnd w("w");
  w.Open(root_.get(), {0, 0, 10, 10});
  static const char kLink[] = "link";
  // The last argument is intptr_t, so a pointer passed through it comes back unchanged.
  SendMessage(&w, CEM_LINK, &w, reinterpret_cast<intptr_t>(kLink));
  EXPECT_EQ(reinterpret_cast<const char*>(w.lastN), kLink);
}

TEST_F(WindowCoreTest, ReleaseThenRestoreRemakesTheOwnSurface) {
  ProbeWnd w("w");
  // CE_WF_SURFACE gives the window its own surface sized to the window and filled with the colour
  // key.
  w.Open(root_.get(), {0, 0, 30, 20}, CE_WF_SURFACE);
  ASSERT_EQ(w.m_bHasSurface, 1);
  EXPECT_EQ(w.m_Surface.GetPixel(5, 5), E_COLOR_KEY);
  // Restore alone leaves a surface that still has pixels untouched.
  w.m_Surface.PutPixel(1, 1, ERgb(1, 2, 3));
  // With the surface still present, a restore leaves existing pixels alone and reports the message
  // as not handled.
  EXPECT_EQ(SendMessage(&w, CEM_RESTORE_GFX, nullptr, 0), CE_MSG_NOT_HANDLED);
  EXPECT_EQ(w.m_Surface.GetPixel(1, 1), ERgb(1, 2, 3));

  EXPECT_EQ(SendMessage(&w, CEM_RELEASE_GFX, nullptr, 0), CE_MSG_NOT_HANDLED);
  // Release empties the surface to width 0 but keeps m_bHasSurface set, which is what lets the
  // next restore rebuild it at the window's 30 by 20 size.
  EXPECT_EQ(w.m_Surface.GetWidth(), 0u);
  EXPECT_EQ(w.m_bHasSurface, 1);
  SendMessage(&w, CEM_RESTORE_GFX, nullptr, 0);
  EXPECT_EQ(w.m_Surface.GetWidth(), 30u);
  EXPECT_EQ(w.m_Surface.GetHeight(), 20u);
}

TEST_F(WindowCoreTest, WithoutADisplayAWindowHasNoSurface) {
  ClearDisplay();
  ProbeWnd w("w");
  // Without a display, Open with CE_WF_SURFACE still succeeds; the window simply has no surface.
  EXPECT_EQ(w.Open(root_.get(), {0, 0, 30, 20}, CE_WF_SURFACE), 0);
  EXPECT_EQ(w.m_bHasSurface, 0);
}

TEST_F(WindowCoreTest, SetWindowRectRemakesTheSurfaceOnlyOnASizeChange) {
  ProbeWnd w("w");
  w.Open(root_.get(), {0, 0, 30, 20}, CE_WF_SURFACE);
  w.m_Surface.PutPixel(0, 0, ERgb(9, 9, 9));
  efcRect moved{5, 5, 35, 25};
  // A move that keeps the 30 by 20 size leaves the surface and its pixels as they were.
  w.SetWindowRect(&moved);
  EXPECT_EQ(w.m_Surface.GetPixel(0, 0), ERgb(9, 9, 9));
  // ResizeSurface takes a position and a size: 5, 5, 40, 10 becomes the rect 5..45 by 5..15 and a
  // 40 by 10 surface.
  w.ResizeSurface(5, 5, 40, 10);
  EXPECT_EQ(w.m_rcWnd, (efcRect{5, 5, 45, 15}));
  EXPECT_EQ(w.m_Surface.GetWidth(), 40u);
  EXPECT_EQ(w.m_Surface.GetHeight(), 10u);
}

TEST_F(WindowCoreTest, EventsReachEachWindowOnceChildrenBeforeGrandchildren) {
  ProbeWnd a("a", &log_), b("b", &log_), a1("a1", &log_);
  a.Open(root_.get(), {0, 0, 10, 10});
  b.Open(root_.get(), {0, 0, 10, 10});
  // Dispatching to a window without children returns CE_E_FAIL.
  EXPECT_EQ(a.DispatchEvent(1, 2, 3, 4, 5), CE_E_FAIL);  // no children
  a1.Open(&a, {0, 0, 5, 5});
  log_.clear();
  EXPECT_EQ(root_->HandleEvent(1, 2, 3, 4, 5), CE_E_FAIL);
  // Events go level by level: the root, then both its children, then a1 under a.
  EXPECT_EQ(log_, (std::vector<std::string>{"root:event", "a:event", "b:event", "a1:event"}));
  b.eventResult = 0;
  // Once any window answers 0 the whole event returns 0; a hidden root returns CE_E_FAIL.
  EXPECT_EQ(root_->HandleEvent(1, 2, 3, 4, 5), 0);
  root_->m_bShown = 0;
  EXPECT_EQ(root_->HandleEvent(1, 2, 3, 4, 5), CE_E_FAIL);
}

TEST_F(WindowCoreTest, PointersToDeletedWindowsAreAbsentEverywhere) {
  auto doomed = std::make_unique<ProbeWnd>("doomed");
  doomed->Open(root_.get(), {0, 0, 10, 10}, 0, 0, 42);
  CeWnd* stale = doomed.get();
  doomed.reset();
  // Nothing below may read the freed memory (the sanitizer build checks).
  EXPECT_FALSE(IsValidWnd(stale));
  EXPECT_EQ(SendMessage(stale, CEM_SHOW, nullptr, 1), CE_MSG_NO_TARGET);
  EXPECT_EQ(InvalidateRect(stale, nullptr), CE_E_FAIL);
  EXPECT_EQ(Destroy(stale, 1), CE_E_FAIL);
  EXPECT_EQ(FindWndById(42), nullptr);
  EXPECT_EQ(root_->GetChildCount(), 0);
}

TEST_F(WindowCoreTest, AReferenceNeverPassesForANewWindowAtTheSameAddress) {
  // The second window is built in the same storage, at the same address as the first; the
  // destructors are called by hand because placement new created them.
  alignas(ProbeWnd) unsigned char storage[sizeof(ProbeWnd)];
  auto* first = new (storage) ProbeWnd("first");
  CeWndRef ref(first);
  EXPECT_EQ(ref.Get(), first);
  first->~ProbeWnd();
  EXPECT_EQ(ref.Get(), nullptr);
  auto* second = new (storage) ProbeWnd("second");
  EXPECT_EQ(static_cast<void*>(second), static_cast<void*>(first));
  EXPECT_TRUE(IsValidWnd(second));
  // The reference stays empty for the new window even though that window is valid and sits at the
  // old address.
  EXPECT_EQ(ref.Get(), nullptr);
  second->~ProbeWnd();
}

}  // namespace
}  // namespace tovali::test
