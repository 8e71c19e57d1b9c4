// Window pointers kept outside the framework: a button's previous capture
// and caption, the host's current screen, a screen's control table, a
// sliding panel's and a scrolling list's items. Each must stop naming its window when the window dies, also when a
// new window is then built at the very same address (which the address-only
// live check cannot tell apart).
#include <gtest/gtest.h>

#include <memory>
#include <new>
#include <string>
#include <utility>

#include "gui/controls/button.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "gui/screens/menu_manager_wnd.h"
#include "gui/screens/menu_wnd.h"
#include "gui/sliding_panel.h"
#include "resources/app_context.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/screens/screen_test_support.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

// Storage the test keeps, so that a second window can be built where the
// first one was (the sanitizers' allocator never hands an address out again
// soon enough to show this).
template <class Window>
class SameAddress {
 public:
  // Build constructs a Window by placement new in the single buffer, so every call returns the
  // same address. The previous window must be Killed first, since building over a live one never
  // runs its destructor.
  template <class... Args>
  Window* Build(Args&&... args) {
    return new (storage_) Window(std::forward<Args>(args)...);
  }
  // Kill runs only the destructor and frees nothing, so the next Build reuses exactly this
  // address. Nothing kills a window left in the buffer, so each test ends with Kill.
  void Kill(Window* wnd) { wnd->~Window(); }

 private:
  // Sized and aligned for one Window. It lives as long as the SameAddress object that holds it.
  alignas(Window) unsigned char storage_[sizeof(Window)];
};

// Counts the commands that reach OnCommand and keeps the last id, so a test can tell whether a
// message got through the screen's control table. Each command is answered with 1.
class CountingScreen : public CeMenuWnd {
 public:
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl*) override {
    ++commands;
    lastCommand = commandId;
    return 1;
  }
  int32_t commands = 0;
  int32_t lastCommand = 0;
};

// CreateMenu hands out the screen placed in next once and then clears it, so a second request
// yields null rather than the same screen again.
class Host : public CeMenuManagerWnd {
 public:
  CeMenuWnd* next = nullptr;
  CeMenuWnd* CreateMenu(int32_t) override { return std::exchange(next, nullptr); }
};

class WindowRefsTest : public GuiFixture {
 protected:
  // Each test gets an archive holding one sound entry and a 480 x 800 root window to parent its
  // windows.
  void SetUp() override {
    GuiFixture::SetUp();
    ASSERT_TRUE(OpenArchive({SoundEntry(1001)}));
    root_ = std::make_unique<ProbeWnd>("root");
    ASSERT_EQ(root_->Open(nullptr, {0, 0, 480, 800}), 0);
  }
  void TearDown() override {
    root_.reset();
    GetAppContext().m_Resource.RemoveAll();
    GuiFixture::TearDown();
  }
  std::unique_ptr<ProbeWnd> root_;
};

// The button keeps the window that held the capture before it. When that window dies and a new one
// appears at its address, releasing the stylus must leave no capture.
TEST_F(WindowRefsTest, AButtonDoesNotHandTheCaptureBackToANewWindowAtTheOldAddress) {
  SameAddress<ProbeWnd> place;
  ProbeWnd* first = place.Build("first");
  ASSERT_EQ(first->Open(root_.get(), {0, 0, 10, 10}), 0);
  CeButton button;
  ASSERT_EQ(button.CeWnd::Create(2, efcRect{100, 100, 160, 130}, root_.get(), 0), 0);
  button.SetState(CE_BS_NORMAL, 1);
  // The first window holds the capture when the stylus goes down, and the button then takes it
  // (checked just below).
  SetCapture(first);
  ASSERT_EQ(button.OnStylusDown(efcPoint{5, 5}, nullptr), 0);
  ASSERT_EQ(GetCaptureWnd(), &button);

  place.Kill(first);
  ProbeWnd* second = place.Build("second");
  ASSERT_EQ(second->Open(root_.get(), {0, 0, 10, 10}), 0);
  // Equal pointers prove the storage was reused. IsValidWnd then shows that the address check
  // alone cannot tell the new window from the dead one.
  ASSERT_EQ(second, first);
  ASSERT_TRUE(IsValidWnd(first)) << "the address alone passes for the new window";

  button.OnStylusUp(efcPoint{5, 5}, nullptr);
  // Null here means the button gave the capture back to nobody instead of to the new window.
  EXPECT_EQ(GetCaptureWnd(), nullptr);
  place.Kill(second);
}

TEST_F(WindowRefsTest, TheHostForgetsAScreenThatDiedWithoutIt) {
  Host host;
  ASSERT_EQ(host.Create(5, {0, 0, 480, 800}, root_.get(), 0), 0);
  SameAddress<CountingScreen> place;
  CountingScreen* first = place.Build();
  ASSERT_EQ(first->Create(1, {0, 0, 480, 800}, &host, 0), 0);
  // When ShowMenu asks the host to create screen 1, CreateMenu returns first.
  host.next = first;
  ASSERT_EQ(host.ShowMenu(1, 0), 0);
  ASSERT_EQ(host.GetCurrentMenu(), first);

  place.Kill(first);
  CountingScreen* second = place.Build();
  // The new screen is parented to the root, not the host, so the host has no rightful link to it.
  ASSERT_EQ(second->Create(2, {0, 0, 480, 800}, root_.get(), 0), 0);
  EXPECT_EQ(host.GetCurrentMenu(), nullptr);
  host.PauseMenu();
  // PauseMenu and CloseMenu act on the host's current screen. The new window keeping its tick flag
  // and its created state shows that neither call reached it.
  EXPECT_EQ(second->m_bTickChildren, 1) << "pausing reached the new window";
  host.CloseMenu(1);
  EXPECT_TRUE(second->IsCreated()) << "closing reached the new window";
  place.Kill(second);
}

TEST_F(WindowRefsTest, AScreensControlTableDoesNotNameANewWindowAtAnOldControlsAddress) {
  CountingScreen screen;
  ASSERT_EQ(screen.Create(7, {0, 0, 480, 800}, root_.get(), 0), 0);
  // With m_bOwnControls cleared, the screen is not left to end the button, whose storage belongs
  // to place.
  screen.m_bOwnControls = 0;
  SameAddress<CeButton> place;
  CeButton* first = place.Build();
  ASSERT_EQ(first->CeWnd::Create(0, efcRect{10, 10, 50, 30}, &screen, 0), 0);
  // The button is registered under key 600. A return of 1 means it was added.
  ASSERT_EQ(screen.AddControl(CE_TYPE_BUTTON, first, 600, 0, CE_BS_NORMAL, 1, 0), 1);
  // The id is read while the button lives. The second button is created with the same id, so only
  // the table's own link could still match it.
  const int32_t id = first->m_dwId;

  place.Kill(first);
  CeButton* second = place.Build();
  // Created with the old id under the same screen, it looks like the old control in every way
  // except its life.
  ASSERT_EQ(second->CeWnd::Create(id, efcRect{10, 10, 50, 30}, &screen, 0), 0);
  ASSERT_NE(screen.FindControl(600), nullptr);
  // The entry for key 600 stays, but its window reference reads null.
  EXPECT_EQ(screen.FindControl(600)->pWnd.Get(), nullptr);
  // A command from the new button with the old id goes unhandled, and OnCommand never runs.
  EXPECT_EQ(SendMessage(&screen, CEM_COMMAND, second, id), CE_MSG_NOT_HANDLED);
  EXPECT_EQ(screen.commands, 0);
  place.Kill(second);
}

TEST_F(WindowRefsTest, ASlidingPanelNeitherFindsNorDeletesANewWindowAtAnOldItemsAddress) {
  auto panel = std::make_unique<CeMovableMenu>();
  ASSERT_EQ(panel->CreatePanel(1, {0, 0, 200, 300}, root_.get(), 0, 0), 0);
  SameAddress<ProbeWnd> place;
  ProbeWnd* first = place.Build("first");
  // The last Open argument, 9, is the id that FindItem and RemoveItem look up below.
  ASSERT_EQ(first->Open(root_.get(), {0, 0, 10, 10}, 0, 0, 9), 0);
  ASSERT_EQ(panel->AddItem(first), 0);

  place.Kill(first);
  ProbeWnd* second = place.Build("second");
  ASSERT_EQ(second->Open(root_.get(), {0, 0, 10, 10}, 0, 0, 9), 0);
  EXPECT_EQ(panel->FindItem(9), nullptr);
  // CE_MSG_NO_TARGET is what RemoveItem answers for an id it holds no live item for.
  EXPECT_EQ(panel->RemoveItem(9), CE_MSG_NO_TARGET);
  panel.reset();  // deletes its items: the new window is none of them
  // The panel deleted its items on reset, yet the new window is still valid.
  EXPECT_TRUE(IsValidWnd(second));
  place.Kill(second);
}

TEST_F(WindowRefsTest, AListNeitherFindsNorDestroysANewWindowAtAnOldItemsAddress) {
  CeScrollWnd list;
  ASSERT_EQ(list.Create(3, efcRect{0, 0, 200, 300}, root_.get(), 0), 0);
  SameAddress<ProbeWnd> place;
  ProbeWnd* first = place.Build("first");
  ASSERT_EQ(first->Open(root_.get(), {0, 0, 100, 20}, 0, 0, 9), 0);
  // The item is found by id 9 while it lives.
  ASSERT_EQ(list.AddItem(first, 0, nullptr), 0);
  ASSERT_EQ(list.FindItemById(9), first);

  place.Kill(first);
  ProbeWnd* second = place.Build("second");
  ASSERT_EQ(second->Open(root_.get(), {0, 0, 100, 20}, 0, 0, 9), 0);
  EXPECT_EQ(list.FindItemById(9), nullptr);
  // The dead item's slot reads null rather than handing out the new window.
  EXPECT_EQ(list.GetItem(0), nullptr);
  // Refreshing the visible items must step over the dead entry without touching the new window.
  list.UpdateVisibleItems();
  list.RemoveAllItems(1);  // destroys its items: the new window is none of them
  // Runs the deferred destruction now, so the checks below see its outcome.
  FlushDestroyQueue();
  EXPECT_TRUE(IsValidWnd(second));
  EXPECT_TRUE(second->IsCreated());
  // The new window keeps its parent, so the list neither destroyed it nor adopted it.
  EXPECT_EQ(second->GetParent(), root_.get());
  place.Kill(second);
}

TEST_F(WindowRefsTest, AButtonDoesNotWriteItsCaptionIntoANewWindowAtTheOldCaptionsAddress) {
  CeButton button;
  ASSERT_EQ(button.CeWnd::Create(2, efcRect{100, 100, 160, 130}, root_.get(), 0), 0);
  SameAddress<CeText> place;
  CeText* first = place.Build();
  ASSERT_EQ(first->Create(4, efcRect{0, 0, 50, 20}, root_.get(), 0, L"old", 0, CE_ALIGN_LEFT, 0), 0);
  // The text window becomes the button's caption window.
  button.SetTextWnd(first);

  place.Kill(first);
  CeText* second = place.Build();
  ASSERT_EQ(second->Create(5, efcRect{0, 0, 50, 20}, root_.get(), 0, L"other", 0, CE_ALIGN_LEFT, 0), 0);
  button.SetText(L"new", -1);
  // SetText writes into the caption window, so the new window must still read "other".
  EXPECT_EQ(second->m_strText, CString(L"other"));
  CString caption;
  button.GetText(caption);
  EXPECT_NE(caption, CString(L"other")) << "the button read the new window's text as its caption";
  // SetTextWnd returns the previous caption window. Null shows the dead one was forgotten.
  EXPECT_EQ(button.SetTextWnd(nullptr), nullptr) << "the old caption is gone, not handed back";
  place.Kill(second);
}

}  // namespace
}  // namespace tovali::test
