// The menu host: creating, replacing and reactivating screens, the order of
// the activation hooks, closing, pausing and the exit command.
#include "gui/screens/menu_manager_wnd.h"

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "gui/screens/menu_wnd.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/screens/screen_test_support.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

// Writes "head <id>" from UpdateHeadText and "param <n>" from SetMenuParam into a shared log, so
// the tests can check the order in which the host calls them.
class LoggingScreen : public CeMenuWnd {
 public:
  explicit LoggingScreen(std::vector<std::string>* log) : log_(log) {}
  void UpdateHeadText() override { log_->push_back("head " + std::to_string(m_dwId)); }
  void SetMenuParam(int32_t param) override {
    log_->push_back("param " + std::to_string(param));
    // The base call is what sets m_nMenuParam, which the tests read back.
    CeMenuWnd::SetMenuParam(param);
  }
  int32_t OnCommand(int32_t, CeMenuWndCtrl*) override { return 0; }

 private:
  std::vector<std::string>* log_;
};

// Knows menus 1 and 2; menu 3 fails to create.
class TestHost : public CeMenuManagerWnd {
 public:
  explicit TestHost(std::vector<std::string>* log) : log_(log) {}
  // Ids 1 and 2 give a screen that fills the host; id 3 deletes its screen and returns null, as a
  // failed creation; any other id gives null. created counts only the screens handed back.
  CeMenuWnd* CreateMenu(int32_t menuId) override {
    if (menuId != 1 && menuId != 2 && menuId != 3) return nullptr;
    auto* screen = new LoggingScreen(log_);
    efcRect rect{0, 0, GetWidth(), GetHeight()};
    if (menuId == 3 || screen->Create(menuId, rect, this, CE_WF_TOPMOST_HIT) != 0) {
      screen->DeleteWnd();
      return nullptr;
    }
    ++created;
    return screen;
  }
  int32_t created = 0;

 private:
  std::vector<std::string>* log_;
};

class MenuManagerTest : public GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    ASSERT_TRUE(OpenArchive({SoundEntry(1001)}));
    root_ = std::make_unique<ProbeWnd>("root");
    root_->Open(nullptr, {0, 0, 480, 800});
    // As the main window does whenever it opens a menu.
    PushModal(root_.get());
    host_ = std::make_unique<TestHost>(&log_);
    // The host is created with flags 0; the test below shows that it adds CE_WF_TOPMOST_HIT
    // itself.
    ASSERT_EQ(host_->Create(5, {0, 0, 480, 800}, root_.get(), 0), 0);
  }
  void TearDown() override {
    // The host is destroyed first, while its parent, the root, still exists.
    host_.reset();
    root_.reset();
    GetAppContext().m_Resource.RemoveAll();
    GuiFixture::TearDown();
  }

  std::vector<std::string> log_;
  std::unique_ptr<ProbeWnd> root_;
  std::unique_ptr<TestHost> host_;
};

TEST_F(MenuManagerTest, CreationNeedsTheResourceSet) {
  EXPECT_NE(host_->m_dwCreateFlags & CE_WF_TOPMOST_HIT, 0u);
  EXPECT_EQ(host_->m_nClassType, CE_TYPE_MENUMANAGER);
  // The fixture's archive holds sound 1001. Once the resource set is emptied, Create fails with
  // CE_E_RESOURCE and leaves the window uncreated.
  GetAppContext().m_Resource.RemoveAll();
  TestHost bare(&log_);
  EXPECT_EQ(bare.Create(6, {0, 0, 10, 10}, root_.get(), 0), CE_E_RESOURCE);
  EXPECT_FALSE(bare.IsCreated());
}

TEST_F(MenuManagerTest, ActivationCallsTheTitleHookBeforeTheParameter) {
  ASSERT_EQ(host_->ShowMenu(1, 42), 0);
  // The title hook runs before the parameter is handed over, and the new screen becomes the active
  // window.
  EXPECT_EQ(log_, (std::vector<std::string>{"head 1", "param 42"}));
  CeMenuWnd* screen = host_->GetCurrentMenu();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(screen->m_nMenuParam, 42);
  EXPECT_EQ(host_->m_dwCurActiveMenuID, 1);
  EXPECT_EQ(host_->m_dwCurActiveMenuParam, 42);
  EXPECT_EQ(GetActiveWnd(), screen);
}

TEST_F(MenuManagerTest, SameIdMakesANewScreenWhileCurrentReusesIt) {
  ASSERT_EQ(host_->ShowMenu(1, 10), 0);
  CeMenuWnd* first = host_->GetCurrentMenu();
  // Showing the same id again builds a second screen instead of reusing the first.
  ASSERT_EQ(host_->ShowMenu(1, 11), 0);
  CeMenuWnd* second = host_->GetCurrentMenu();
  EXPECT_NE(second, first);
  EXPECT_EQ(host_->created, 2);
  // The old screen is hidden and detached now, deleted at the next tick.
  ASSERT_TRUE(IsValidWnd(first));
  EXPECT_EQ(first->m_bShown, 0);
  EXPECT_EQ(first->GetParent(), nullptr);
  Tick();
  EXPECT_FALSE(IsValidWnd(first));

  log_.clear();
  // CE_MENU_CURRENT reuses the current screen: nothing is created, both hooks run again, the id
  // stays 1 and only the parameter changes.
  ASSERT_EQ(host_->ShowMenu(CE_MENU_CURRENT, 12), 0);
  EXPECT_EQ(host_->GetCurrentMenu(), second);
  EXPECT_EQ(host_->created, 2);
  EXPECT_EQ(second->m_nMenuParam, 12);
  EXPECT_EQ(host_->m_dwCurActiveMenuID, 1) << "-1 keeps the id";
  EXPECT_EQ(host_->m_dwCurActiveMenuParam, 12);
  EXPECT_EQ(log_, (std::vector<std::string>{"head 1", "param 12"}));
}

TEST_F(MenuManagerTest, NoScreenToShowChangesNothing) {
  // 9 is unknown to CreateMenu and 3 fails to create. In both cases the current screen stays shown
  // and the saved id and parameter stay as they were.
  EXPECT_EQ(host_->ShowMenu(CE_MENU_CURRENT, 1), CE_E_FAIL) << "no current screen";
  ASSERT_EQ(host_->ShowMenu(2, 7), 0);
  CeMenuWnd* current = host_->GetCurrentMenu();
  for (int32_t unknown : {9, 3}) {
    SCOPED_TRACE(unknown);
    EXPECT_EQ(host_->ShowMenu(unknown, 8), CE_E_FAIL);
    EXPECT_EQ(host_->GetCurrentMenu(), current);
    EXPECT_EQ(current->m_bShown, 1);
    EXPECT_EQ(host_->m_dwCurActiveMenuID, 2);
    EXPECT_EQ(host_->m_dwCurActiveMenuParam, 7);
  }
}

TEST_F(MenuManagerTest, OpenMenuZeroDoesNothing) {
  ASSERT_EQ(host_->OpenMenu(1, 3), 0);
  CeMenuWnd* current = host_->GetCurrentMenu();
  log_.clear();
  // Id 0 neither creates a screen nor touches the parameter or the hooks.
  EXPECT_EQ(host_->OpenMenu(0, 99), 0);
  EXPECT_EQ(host_->GetCurrentMenu(), current);
  EXPECT_EQ(host_->m_dwCurActiveMenuParam, 3);
  EXPECT_TRUE(log_.empty());
  EXPECT_EQ(host_->OpenMenu(9, 1), 0) << "always 0, even when nothing opened";
}

TEST_F(MenuManagerTest, ExitCommandAsksTheParentToQuit) {
  ASSERT_EQ(host_->ShowMenu(1, 0), 0);
  CeMenuWnd* screen = host_->GetCurrentMenu();
  // What a screen does with a command it leaves to the host.
  EXPECT_EQ(screen->SendToParent(CEM_COMMAND, nullptr, CMD_EXIT), CE_MSG_HANDLED);
  EXPECT_EQ(root_->lastMessage, CMD_QUIT);
  EXPECT_EQ(root_->lastN, 0);

  root_->lastMessage = 0;
  EXPECT_EQ(SendMessage(host_.get(), CEM_COMMAND, nullptr, 1234), CE_MSG_HANDLED);
  EXPECT_EQ(root_->lastMessage, 0) << "other commands end at the host";
  EXPECT_EQ(SendMessage(host_.get(), CEM_RELEASED, nullptr, CMD_EXIT), CE_MSG_NOT_HANDLED);
  EXPECT_EQ(root_->lastMessage, 0);
}

TEST_F(MenuManagerTest, PausedHostStartsNewScreensWithChildrenPaused) {
  ASSERT_EQ(host_->ShowMenu(1, 0), 0);
  EXPECT_EQ(host_->GetCurrentMenu()->m_bTickChildren, 1);
  // PauseMenu clears m_bTickChildren on the current screen, and screens shown while paused start
  // with it cleared.
  host_->PauseMenu();
  EXPECT_EQ(host_->GetCurrentMenu()->m_bTickChildren, 0);
  ASSERT_EQ(host_->ShowMenu(2, 0), 0);
  CeMenuWnd* screen = host_->GetCurrentMenu();
  EXPECT_EQ(screen->m_bTickChildren, 0);

  auto child = std::make_unique<ProbeWnd>("child");
  child->Open(screen, {0, 0, 10, 10});
  // While paused the child gets no timer ticks; after ResumeMenu, two ticks give two.
  Tick(2);
  EXPECT_EQ(child->timerCount, 0);
  host_->ResumeMenu();
  EXPECT_EQ(screen->m_bTickChildren, 1);
  Tick(2);
  EXPECT_EQ(child->timerCount, 2);
}

TEST_F(MenuManagerTest, ClosingDefersOrDeletesAtOnce) {
  ASSERT_EQ(host_->ShowMenu(1, 5), 0);
  CeMenuWnd* first = host_->GetCurrentMenu();
  // CloseMenu(1) defers: the screen is hidden, detached and deleted at the next tick; the id
  // returns to 0 and the parameter is kept.
  EXPECT_EQ(host_->CloseMenu(1), 0);
  EXPECT_EQ(host_->GetCurrentMenu(), nullptr);
  EXPECT_EQ(host_->m_dwCurActiveMenuID, 0);
  EXPECT_EQ(host_->m_dwCurActiveMenuParam, 5) << "the parameter is kept";
  ASSERT_TRUE(IsValidWnd(first)) << "alive until the next tick";
  EXPECT_EQ(first->m_bShown, 0);
  EXPECT_EQ(first->GetParent(), nullptr);
  Tick();
  EXPECT_FALSE(IsValidWnd(first));

  ASSERT_EQ(host_->ShowMenu(2, 0), 0);
  CeMenuWnd* second = host_->GetCurrentMenu();
  // CloseMenu(0) deletes the screen at once, and nothing is left in the destroy queue.
  EXPECT_EQ(host_->CloseMenu(0), 0);
  EXPECT_FALSE(IsValidWnd(second));
  EXPECT_EQ(GetDestroyQueueCount(), 0);
  EXPECT_EQ(host_->CloseMenu(0), 0) << "nothing to close";
}

TEST_F(MenuManagerTest, ShowManagerShowsAndHidesTheScreenWithIt) {
  ASSERT_EQ(host_->ShowMenu(1, 0), 0);
  CeMenuWnd* screen = host_->GetCurrentMenu();
  // The current screen is hidden and shown together with the host.
  host_->ShowManager(0);
  EXPECT_EQ(host_->m_bShown, 0);
  EXPECT_EQ(screen->m_bShown, 0);
  host_->ShowManager(1);
  EXPECT_EQ(host_->m_bShown, 1);
  EXPECT_EQ(screen->m_bShown, 1);
}

// A screen opened under a window that covers it is built only when it is
// uncovered, with what it would have been handed at once.
TEST_F(MenuManagerTest, AScreenLeftForLaterIsBuiltWhenFirstUncovered) {
  struct Case {
    const char* what;
    std::function<void(CeMenuManagerWnd&)> uncover;
    std::vector<std::string> expected;
  };
  const Case cases[] = {
      {"the host shown", [](CeMenuManagerWnd& host) { host.ShowManager(1); }, {"head 2", "param 7"}},
      {"a run's outcome handed to the current screen",
       [](CeMenuManagerWnd& host) { EXPECT_EQ(host.ShowMenu(CE_MENU_CURRENT, 9), 0); },
       {"head 2", "param 7", "head 2", "param 9"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ASSERT_EQ(host_->ShowMenu(1, 0), 0);
    CeMenuWnd* covered = host_->GetCurrentMenu();
    // Both created and the log are reset, so each check below counts only the screen left for
    // later.
    host_->created = 0;
    log_.clear();
    host_->ShowMenuWhenUncovered(2, 7);
    EXPECT_EQ(host_->created, 0);
    EXPECT_TRUE(host_->IsMenuPending());
    EXPECT_EQ(host_->GetCurrentMenu(), nullptr);
    EXPECT_EQ(host_->m_dwCurActiveMenuID, 2) << "saved as the current screen meanwhile";
    EXPECT_EQ(host_->m_dwCurActiveMenuParam, 7);
    // Leaving a screen for later hides the current one and creates nothing, even though the id and
    // parameter are already saved.
    EXPECT_EQ(covered->m_bShown, 0) << "the screen before goes as a switch lets it go";
    host_->ShowManager(0);
    EXPECT_EQ(host_->created, 0) << "hiding uncovers nothing";
    // In the second case the screen is first built with parameter 7 and then reactivated with 9,
    // so the log holds both pairs.
    c.uncover(*host_);
    EXPECT_EQ(host_->created, 1);
    EXPECT_FALSE(host_->IsMenuPending());
    ASSERT_NE(host_->GetCurrentMenu(), nullptr);
    EXPECT_EQ(host_->GetCurrentMenu()->m_dwId, 2u);
    EXPECT_EQ(log_, c.expected);
    // The tick deletes the replaced screens before the next case.
    Tick();
  }
}

TEST_F(MenuManagerTest, AScreenLeftForLaterGivesWayOrLeavesNoneWhenItCannotBeBuilt) {
  // A screen shown directly replaces the one left for later, and showing the host afterwards
  // builds nothing more.
  host_->ShowMenuWhenUncovered(2, 7);
  ASSERT_EQ(host_->ShowMenu(1, 3), 0);
  host_->ShowManager(1);
  EXPECT_EQ(host_->created, 1) << "another screen took its place: it is never built";
  EXPECT_EQ(host_->GetCurrentMenu()->m_dwId, 1u);

  host_->ShowMenuWhenUncovered(2, 7);
  // Closing drops the screen left for later as well.
  host_->CloseMenu(0);
  EXPECT_FALSE(host_->IsMenuPending());
  EXPECT_EQ(host_->ShowMenu(CE_MENU_CURRENT, 1), CE_E_FAIL) << "closed: nothing to build";
  EXPECT_EQ(host_->created, 1);

  // When the screen left for later fails to build, no screen is current and the saved id returns
  // to 0.
  host_->ShowMenuWhenUncovered(3, 0);  // fails to create
  EXPECT_EQ(host_->ShowMenu(CE_MENU_CURRENT, 1), CE_E_FAIL);
  EXPECT_EQ(host_->GetCurrentMenu(), nullptr);
  EXPECT_EQ(host_->m_dwCurActiveMenuID, 0) << "no screen is current";
  EXPECT_FALSE(host_->IsMenuPending());
}

TEST_F(MenuManagerTest, PenEventsReachingTheHostAreConsumed) {
  // The host covers the root at 100,100 and consumes the tap, so the root sees no pen event.
  Tap(100, 100);
  EXPECT_EQ(root_->penCount, 0);
}

TEST_F(MenuManagerTest, DestroyingTheHostDeletesItsScreenAtOnce) {
  ASSERT_EQ(host_->ShowMenu(1, 0), 0);
  CeMenuWnd* screen = host_->GetCurrentMenu();
  EXPECT_EQ(host_->SaveMenuState(), 0);
  EXPECT_EQ(host_->RestoreMenuState(), 0);
  // Destroying the host deletes its screen at once instead of at the next tick.
  host_.reset();
  EXPECT_FALSE(IsValidWnd(screen));
}

}  // namespace
}  // namespace tovali::test
