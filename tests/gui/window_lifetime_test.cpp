// Window lifetime and the modal stack: deferred destruction from inside a
// handler, the queue, teardown order, modal confinement bookkeeping,
// activation histories, and that no reference to a gone window survives.
#include <memory>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "resources/app_context.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

class WindowLifetimeTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    root_ = std::make_unique<ProbeWnd>("root", &log_);
    ASSERT_EQ(root_->Open(nullptr, {0, 0, 480, 800}), 0);
    PushModal(nullptr);
  }
  void TearDown() override {
    root_.reset();
    GuiFixture::TearDown();
  }

  std::vector<CeWnd*> Stack() {
    efcArray<CeWnd*, CeWnd*> stack;
    GetModalStack(&stack);
    return std::vector<CeWnd*>(stack.begin(), stack.end());
  }

  std::vector<std::string> log_;
  std::unique_ptr<ProbeWnd> root_;
};

TEST_F(WindowLifetimeTest, AHandlerDestroyingItsOwnScreenKeepsTheObjectUntilTheNextTick) {
  auto* screen = new ProbeWnd("screen", &log_);
  screen->Open(root_.get(), {0, 0, 100, 100});
  auto* button = new ProbeWnd("button", &log_);
  button->Open(screen, {10, 10, 20, 20});
  bool usedAfterDestroy = false;
  button->onPen = [&] {
    EXPECT_EQ(Destroy(screen, 1), 0);
    // The handler still runs on live objects.
    usedAfterDestroy = IsValidWnd(screen) && screen->m_bShown == 0 && !screen->IsCreated();
  };
  PenDown(15, 15);
  EXPECT_TRUE(usedAfterDestroy);
  EXPECT_EQ(root_->GetChildCount(), 0);
  EXPECT_EQ(SendMessage(screen, CEM_SHOW, nullptr, 1), CE_MSG_NO_TARGET);
  EXPECT_EQ(GetDestroyQueueCount(), 1);
  // Deleting is the creator's business for the child; the queue deletes the screen.
  delete button;
  Tick();
  EXPECT_EQ(GetDestroyQueueCount(), 0);
  EXPECT_FALSE(IsValidWnd(screen));
}

TEST_F(WindowLifetimeTest, AFrameTickOnAWindowThatQueuedItselfEndsWithTheFlush) {
  auto* w = new ProbeWnd("w", &log_);
  w->Open(root_.get(), {0, 0, 10, 10});
  Destroy(w, 1);
  log_.clear();
  EXPECT_EQ(w->FrameTick(kTickMs), 0);  // the flush deletes it; it is not ticked after
  EXPECT_FALSE(IsValidWnd(w));
  EXPECT_EQ(GetDestroyQueueCount(), 0);
}

TEST_F(WindowLifetimeTest, DestroyingTwiceQueuesOnce) {
  auto* w = new ProbeWnd("w");
  w->Open(root_.get(), {0, 0, 10, 10});
  Destroy(w, 1);
  Destroy(w, 1);
  EXPECT_EQ(GetDestroyQueueCount(), 1);
  FlushDestroyQueue();
  EXPECT_FALSE(IsValidWnd(w));
}

TEST_F(WindowLifetimeTest, AnUncreatedWindowCanBeHandedToTheQueue) {
  auto* w = new ProbeWnd("w");
  EXPECT_EQ(Destroy(w, 1), 0);
  FlushDestroyQueue();
  EXPECT_FALSE(IsValidWnd(w));
}

TEST_F(WindowLifetimeTest, AQueuedWindowDeletedByItsOwnerLeavesTheQueue) {
  auto* w = new ProbeWnd("w");
  w->Open(root_.get(), {0, 0, 10, 10});
  Destroy(w, 1);
  delete w;  // its owner got there first
  EXPECT_EQ(GetDestroyQueueCount(), 0);
  FlushDestroyQueue();
}

TEST_F(WindowLifetimeTest, DestroyingTheRootFlushesTheQueueAndLeavesNoRoot) {
  auto* queued = new ProbeWnd("queued");
  queued->Open(root_.get(), {0, 0, 10, 10});
  Destroy(queued, 1);
  Destroy(root_.get(), 0);
  EXPECT_FALSE(IsValidWnd(queued));
  EXPECT_EQ(GetRootWnd(), nullptr);
}

TEST_F(WindowLifetimeTest, ChildrenAreTornDownLastFirstAfterTheParentsOnDestroy) {
  ProbeWnd parent("parent", &log_), a("a", &log_), b("b", &log_), c("c", &log_);
  parent.Open(root_.get(), {0, 0, 100, 100});
  a.Open(&parent, {0, 0, 10, 10});
  b.Open(&parent, {0, 0, 10, 10});
  c.Open(&parent, {0, 0, 10, 10});
  log_.clear();
  Destroy(&parent, 0);
  EXPECT_EQ(log_, (std::vector<std::string>{"parent:destroy", "c:destroy", "b:destroy",
                                            "a:destroy"}));
  EXPECT_EQ(parent.GetChildCount(), 0);
  for (CeWnd* child : {static_cast<CeWnd*>(&a), static_cast<CeWnd*>(&b), static_cast<CeWnd*>(&c)}) {
    EXPECT_FALSE(child->IsCreated());
    EXPECT_EQ(child->m_pParent, nullptr);
    EXPECT_EQ(child->m_bShown, 0);
  }
  // A second Destroy of a destroyed window does nothing more.
  log_.clear();
  EXPECT_EQ(Destroy(&parent, 0), 0);
  EXPECT_TRUE(log_.empty());
}

TEST_F(WindowLifetimeTest, FocusCaptureAndStylusTargetDoNotOutliveTheirWindow) {
  ProbeWnd w("w");
  w.Open(root_.get(), {0, 0, 10, 10});
  SetFocus(&w);
  SetCapture(&w);
  SetStylusTarget(&w);
  AddKeyCapture(65, &w);
  // Even a window that refuses to give up the focus loses it when destroyed.
  w.killFocusResult = 0;
  Destroy(&w, 0);
  EXPECT_EQ(GetFocusWnd(), nullptr);
  EXPECT_EQ(GetCaptureWnd(), nullptr);
  EXPECT_EQ(GetStylusTarget(), nullptr);
  EXPECT_EQ(GetKeyCaptureCount(), 0);
  EXPECT_EQ(w.m_dwCreateFlags & CE_WF_KEY_CAPTURES, 0u);
}

TEST_F(WindowLifetimeTest, DeletingAWindowClearsEveryReferenceOtherWindowsHold) {
  ProbeWnd keeper("keeper");
  keeper.Open(root_.get(), {0, 0, 10, 10});
  auto doomed = std::make_unique<ProbeWnd>("doomed");
  doomed->Open(root_.get(), {0, 0, 10, 10});
  keeper.m_pNotify = doomed.get();
  keeper.AddTabStop(doomed.get());
  Activate(doomed.get());
  EXPECT_EQ(GetActiveWnd(), doomed.get());
  doomed.reset();
  EXPECT_EQ(keeper.m_pNotify, nullptr);
  EXPECT_EQ(keeper.m_TabStops.GetSize(), 0);
  EXPECT_EQ(GetActiveWnd(), nullptr);
  for (CeWnd* entry : root_->m_ActiveList) EXPECT_EQ(entry, root_.get());
}

TEST_F(WindowLifetimeTest, PushModalMovesAStackedWindowToTheTop) {
  ProbeWnd a("a"), b("b");
  a.Open(root_.get(), {0, 0, 10, 10});
  b.Open(root_.get(), {0, 0, 10, 10});
  PushModal(&a);
  PushModal(&b);
  PushModal(&a);
  EXPECT_EQ(Stack(), (std::vector<CeWnd*>{root_.get(), &b, &a}));
  EXPECT_EQ(GetModalTop(), &a);
  EXPECT_NE(a.m_dwCreateFlags & CE_WF_MODAL, 0u);
  EXPECT_EQ(GetActiveWnd(), &a);
}

TEST_F(WindowLifetimeTest, DestroyingTheModalTopFallsBackToTheLatestValidWindow) {
  ProbeWnd a("a"), c("c");
  a.Open(root_.get(), {0, 0, 10, 10});
  auto b = std::make_unique<ProbeWnd>("b");
  b->Open(root_.get(), {0, 0, 10, 10});
  c.Open(root_.get(), {0, 0, 10, 10});
  PushModal(&a);
  PushModal(b.get());
  PushModal(&c);
  b.reset();  // a stale entry below the top
  Destroy(&c, 0);
  EXPECT_EQ(GetModalTop(), &a);
  Destroy(&a, 0);
  EXPECT_EQ(GetModalTop(), root_.get());
  EXPECT_EQ(Stack(), (std::vector<CeWnd*>{root_.get()}));
}

TEST_F(WindowLifetimeTest, PushModalOfNullLeavesOnlyTheRoot) {
  ProbeWnd a("a");
  a.Open(root_.get(), {0, 0, 10, 10});
  PushModal(&a);
  SetFocus(&a);
  PushModal(nullptr);
  EXPECT_EQ(Stack(), (std::vector<CeWnd*>{root_.get()}));
  EXPECT_EQ(GetModalTop(), root_.get());
  EXPECT_EQ(GetActiveWnd(), root_.get());
  EXPECT_EQ(GetFocusWnd(), nullptr);
}

TEST_F(WindowLifetimeTest, ActivationHistoriesBelongToTheirModalRoot) {
  ProbeWnd box("box"), inBox("inBox"), screen1("s1"), screen2("s2");
  screen1.Open(root_.get(), {0, 0, 10, 10});
  screen2.Open(root_.get(), {0, 0, 10, 10});
  box.Open(root_.get(), {0, 0, 10, 10});
  inBox.Open(&box, {0, 0, 5, 5});
  Activate(&screen1);
  Activate(&screen2);
  Activate(&screen1);  // moved to the end, not duplicated
  EXPECT_EQ(root_->m_ActiveList.GetSize(), 3);
  EXPECT_EQ(GetActiveWnd(), &screen1);

  PushModal(&box);
  Activate(&inBox);
  EXPECT_EQ(GetActiveWnd(), &inBox);
  EXPECT_EQ(box.m_ActiveList.GetSize(), 2);
  ActivatePrevious();
  EXPECT_EQ(GetActiveWnd(), &box);
  // Only the modal root is left: it stays active and the focus is cleared.
  SetFocus(&inBox);
  ActivatePrevious();
  EXPECT_EQ(GetActiveWnd(), &box);
  EXPECT_EQ(GetFocusWnd(), nullptr);

  RemoveModal(&box);
  EXPECT_EQ(GetModalTop(), root_.get());
  ActivatePrevious();
  EXPECT_EQ(GetActiveWnd(), &screen2);
}

// A screen made active behind a modal window (built behind the trainer's
// box) leaves the focus the modal window holds; in the modal top itself, or
// once the modal window is gone, activation clears the focus as before.
TEST_F(WindowLifetimeTest, ActivatingBehindAModalWindowLeavesItsFocus) {
  ProbeWnd box("box"), answer("answer"), screen("screen");
  screen.Open(root_.get(), {0, 0, 10, 10});
  box.Open(root_.get(), {0, 0, 10, 10});
  answer.Open(&box, {0, 0, 5, 5});
  PushModal(&box);
  SetFocus(&answer);
  Activate(&screen);
  EXPECT_EQ(GetFocusWnd(), &answer);
  EXPECT_EQ(root_->m_pActiveWnd, &screen) << "active in its own modal root";
  Activate(&answer);
  EXPECT_EQ(GetFocusWnd(), nullptr);

  SetFocus(&answer);
  RemoveModal(&box);
  Activate(&screen);
  EXPECT_EQ(GetFocusWnd(), nullptr);
}

TEST_F(WindowLifetimeTest, ShutdownReleasesTheFrameworkStateInOrder) {
  // Each step looks at what the later steps have not released yet: the
  // press sound goes while the context still holds its data, the queued
  // windows are deleted after the context and before the modal stack and
  // the key tables.
  static std::vector<std::string>* order = nullptr;
  std::vector<std::string> calls;
  order = &calls;
  auto state = [] {
    return std::string(GetAppContext().m_strSessionId.IsEmpty() ? "no context" : "context") +
           (GetModalStack(nullptr) > 0 ? ", modal stack" : "") + (GetKeyCode(65) == 5 ? ", keys" : "");
  };
  static std::string (*describe)() = nullptr;
  describe = state;
  class QueuedWnd : public CeWnd {
   public:
    ~QueuedWnd() override { order->push_back("queue: " + describe()); }
  };
  GetAppContext().m_strSessionId = L"session";
  SetDefaultPressSoundRelease([] { order->push_back("press sound: " + describe()); });
  auto* queued = new QueuedWnd;
  queued->Create(0, {0, 0, 10, 10}, root_.get(), 0);
  PushModal(root_.get());
  Destroy(queued, 1);
  MapKey(65, 5);
  AddKeyCapture(66, root_.get());
  ShutdownFramework();
  EXPECT_EQ(calls, (std::vector<std::string>{"press sound: context, modal stack, keys",
                                             "queue: no context, modal stack, keys"}));
  EXPECT_FALSE(IsValidWnd(queued));
  EXPECT_EQ(GetModalStack(nullptr), 0);
  EXPECT_EQ(GetKeyCode(65), CE_KEY_NONE);
  EXPECT_EQ(GetKeyCaptureCount(), 0);
}

}  // namespace
}  // namespace tovali::test
