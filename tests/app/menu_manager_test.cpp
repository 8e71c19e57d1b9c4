// The menu host: the factory's table, switching screens, the active menu kept
// in the profile between runs, the shadow and the daily-training form.
#include "app/menu_manager.h"

#include <gtest/gtest.h>

#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "app/application.h"
#include "foundation/result_codes.h"
#include "gui/screens/menu_wnd.h"
#include "app/error_box.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/res_file.h"
#include "tests/app/shell_test_support.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/gui/controls/controls_test_support.h"

namespace {

using tovali::test::ControlsTest;

using tovali::test::ShellLayout;

// A screen of a later part of the program: built from "test_screen", it
// writes down the parameters it was handed.
class TestScreen : public CeMenuWnd {
 public:
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override {
    CeMenuWnd::Create(id, rect, parent, flags);
    return LoadLayout(&GetShellIni(), "test_screen") != 0 ? CE_E_FAIL : 0;
  }
  void SetMenuParam(int32_t param) override {
    CeMenuWnd::SetMenuParam(param);
    params.push_back(param);
  }
  std::vector<int32_t> params;
};

// A screen whose layout cannot be loaded.
class BrokenScreen : public TestScreen {
 public:
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override {
    CeMenuWnd::Create(id, rect, parent, flags);
    return LoadLayout(&GetShellIni(), "no_such_screen") != 0 ? CE_E_FAIL : 0;
  }
};

CeMenuWnd* MakeBrokenScreen(int32_t, bool) { return new BrokenScreen; }

// A screen below the trainer's bar whose ground covers it ("opaque_screen").
class OpaqueScreen : public CeMenuWnd {
 public:
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override {
    CeMenuWnd::Create(id, rect, parent, flags);
    return LoadLayout(&GetShellIni(), "opaque_screen") != 0 ? CE_E_FAIL : 0;
  }
  efcRect OpaqueGround() const override { return efcRect{0, 0, GetWidth(), GetHeight()}; }
};

CeMenuWnd* MakeOpaqueScreen(int32_t, bool) { return new OpaqueScreen; }

std::vector<bool> g_forms;

CeMenuWnd* MakeTestScreen(int32_t, bool secondForm) {
  g_forms.push_back(secondForm);
  return new TestScreen;
}

constexpr const char* kScreens = R"(
[test_screen]
modal = 0
center = 0
[intro_wnd]
modal = 0
center = 0
)";

class MenuManagerTest : public ControlsTest {
 protected:
  void SetUp() override {
    ControlsTest::SetUp();
    OpenPictures();
    SetRootWnd(&root());
    PushModal(nullptr);
    for (int32_t id : {IDM_DIPLOMA, IDM_BRAIN_TRAIN, IDM_CALENDAR}) RegisterMenuScreen(id, &MakeTestScreen);
    g_forms.clear();
    profileFile_ = GetAppContext().m_Profile.NewFile(1, -1);
  }
  void TearDown() override {
    menu_.reset();
    FlushDestroyQueue();
    for (int32_t id : {IDM_DIPLOMA, IDM_BRAIN_TRAIN, IDM_CALENDAR}) RegisterMenuScreen(id, nullptr);
    GetAppContext().m_Profile.FreeAll();
    GetShellIni().FreeAll();
    ControlsTest::TearDown();
  }
  void MakeManager(const std::string& extra = "") {
    ShellLayout(kScreens + extra);
    menu_ = std::make_unique<CM_MenuManager>();
    ASSERT_EQ(menu_->Create(IDW_MENU_MANAGER, efcRect{0, 0, kScreenWidth, kScreenHeight}, &root(), 0), 0);
  }
  TestScreen* Current() { return static_cast<TestScreen*>(menu_->GetCurrentMenu()); }
  SIniSectionInfo* Saved() { return GetAppContext().m_Profile.FindSection("save_menu_manager"); }

  std::unique_ptr<CM_MenuManager> menu_;
  int profileFile_ = -1;
};

TEST_F(MenuManagerTest, OnlyTheTableIdsCanHaveScreens) {
  EXPECT_EQ(RegisterMenuScreen(12345, &MakeTestScreen), 0);
  EXPECT_EQ(RegisterMenuScreen(IDM_CURRENT, &MakeTestScreen), 0);
  MakeManager();
  for (int32_t id : {0, 12345, IDM_FACTS}) {
    EXPECT_EQ(menu_->CreateMenu(id), nullptr) << id << ": no screen of that id exists";
    EXPECT_FALSE(HasMenuScreen(id)) << id;
  }
  EXPECT_TRUE(HasMenuScreen(IDM_CALENDAR));
  EXPECT_TRUE(HasMenuScreen(IDM_INTRO));
}

TEST_F(MenuManagerTest, SwitchingKeepsTheScreenWhenNoNewOneCanBeHad) {
  MakeManager();
  EXPECT_EQ(menu_->ShowMenu(IDM_CURRENT, 3), CE_E_FAIL) << "no current screen yet";
  EXPECT_EQ(menu_->m_dwCurActiveMenuParam, 0);

  ASSERT_EQ(menu_->ShowMenu(IDM_DIPLOMA, DIPLOMA_BT), 0);
  TestScreen* first = Current();
  for (int32_t id : {0, 12345, IDM_FACTS}) {
    menu_->OpenMenu(id, 1);
    EXPECT_EQ(Current(), first) << id;
    EXPECT_EQ(menu_->m_dwCurActiveMenuID, IDM_DIPLOMA) << id;
  }
  ASSERT_EQ(menu_->ShowMenu(IDM_CURRENT, MGR_SCORED), 0);
  EXPECT_EQ(Current(), first);
  EXPECT_EQ(first->params, (std::vector<int32_t>{DIPLOMA_BT, MGR_SCORED}));

  ASSERT_EQ(menu_->ShowMenu(IDM_DIPLOMA, DIPLOMA_BM), 0);
  EXPECT_NE(Current(), first) << "the same id builds a fresh screen";
  EXPECT_TRUE(IsValidWnd(first)) << "the old one goes on a later tick";
  EXPECT_FALSE(first->m_bShown);
  Tick(1);
  EXPECT_FALSE(IsValidWnd(first));

  // A screen whose layout is missing is discarded; the current one stays.
  TestScreen* second = Current();
  RegisterMenuScreen(IDM_CALENDAR, &MakeBrokenScreen);
  EXPECT_EQ(menu_->ShowMenu(IDM_CALENDAR, 0), CE_E_FAIL);
  EXPECT_EQ(Current(), second);
  EXPECT_TRUE(second->m_bShown);
}

// A screen the game cannot do without, lost to damaged files, ends the game;
// any other leaves the player where they were.
TEST_F(MenuManagerTest, AScreenTheGameNeedsLostToDamagedFilesEndsIt) {
  MakeManager();
  ASSERT_EQ(menu_->ShowMenu(IDM_DIPLOMA, 0), 0);
  struct Case {
    const char* what;
    int32_t id;
    bool damaged;
    bool ends;
  } cases[] = {
      {"the calendar", IDM_CALENDAR, true, false},
      {"the training without damage met", IDM_BRAIN_TRAIN, false, false},
      {"the training", IDM_BRAIN_TRAIN, true, true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDamagedEntries();
    ResetDamagedFilesNotice();
    CeResFile archive;
    if (c.damaged) {
      const std::string path = tovali::test::WriteTempFile(
          "d.erc", tovali::test::Archive({{1, "x", "INI", "TRAINING_LAYOUT"}}));
      ASSERT_EQ(archive.Open(tovali::test::Wide(path).c_str(), 0), 1);
      testing::internal::CaptureStderr();
      ReportDamagedEntry(&archive, 1, "does not load");
      testing::internal::GetCapturedStderr();
    }
    RegisterMenuScreen(c.id, &MakeBrokenScreen);
    testing::internal::CaptureStderr();
    EXPECT_EQ(menu_->ShowMenu(c.id, 0), CE_E_FAIL);
    testing::internal::GetCapturedStderr();
    EXPECT_EQ(AreSavesHeld(), c.ends);
  }
  ResetDamagedEntries();
  ResetDamagedFilesNotice();
}

TEST_F(MenuManagerTest, SavedMenuComesBackOnceWithItsParameter) {
  MakeManager();
  for (int32_t param : {DIPLOMA_BT, DIPLOMA_BM, DIPLOMA_BT_FROM_AWARDS, DIPLOMA_BM_FROM_AWARDS}) {
    ASSERT_EQ(menu_->ShowMenu(IDM_DIPLOMA, param), 0);
    ASSERT_EQ(menu_->SaveMenuState(), 1);
    menu_->CloseMenu(0);
    ASSERT_EQ(menu_->RestoreMenuState(), 1) << param;
    EXPECT_EQ(menu_->m_dwCurActiveMenuID, IDM_DIPLOMA);
    EXPECT_EQ(Current()->params.back(), param);
    EXPECT_EQ(Saved(), nullptr) << "the record lives only until the next restore";
    EXPECT_EQ(menu_->RestoreMenuState(), 0);
  }
}

// Only what play leaves is reopened: the parameters each screen is opened
// with or handed back by a run it started, and beside a saved game only the
// screen that started it.
TEST(SavedMenuTest, OnlyWhatPlayLeavesIsReopened) {
  const struct {
    int32_t id;
    int32_t param;
    int32_t runScreen;
    bool reopened;
  } cases[] = {
      {IDM_BRAIN_TRAIN, 0, 0, true},
      {IDM_BRAIN_TRAIN, MGR_ABORTED, IDM_BRAIN_TRAIN, true},
      {IDM_BRAIN_MARK, BRAIN_MARK_FIRST_START, 0, true},
      {IDM_FIRST_START, MGR_SCORED, IDM_BRAIN_MARK, true},
      {IDM_CALENDAR, CALENDAR_AFTER_TRAINING, 0, true},
      {IDM_DIPLOMA, DIPLOMA_BM_FROM_AWARDS, 0, true},
      {IDM_HIGHSCORES, 0, 0, true},
      {IDM_DIPLOMA, 0, 0, false},               // a diploma of no kind draws nothing
      {IDM_DIPLOMA, -7, 0, false},
      {IDM_BRAIN_TRAIN, MGR_ABORTED + 1, 0, false},
      {IDM_CALENDAR, MGR_SCORED, 0, false},     // the calendar starts no game
      {IDM_FACTS, 1, 0, false},
      {IDM_INTRO, 0, 0, false},                 // never saved
      {12345, 0, 0, false},
      {IDM_CALENDAR, 0, IDM_BRAIN_TRAIN, false},  // a game runs: its screen is saved with it
      {IDM_BRAIN_TRAIN, 0, IDM_BRAIN_MARK, false},
      {IDM_FIRST_START, 0, IDM_BRAIN_TRAIN, false},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(CheckSavedMenu(c.id, c.param, c.runScreen) == nullptr, c.reopened)
        << c.id << " " << c.param << " beside a game of " << c.runScreen;
  }
}

TEST_F(MenuManagerTest, RefusedSavedMenuIsGoneAndOpensNothing) {
  MakeManager();
  ASSERT_EQ(menu_->ShowMenu(IDM_DIPLOMA, DIPLOMA_BT), 0);
  TestScreen* shown = Current();
  for (int32_t param : {-7, 0}) {
    ASSERT_EQ(WriteSavedMenu(GetAppContext().m_Profile, profileFile_, IDM_DIPLOMA, param), 1);
    EXPECT_EQ(menu_->RestoreMenuState(), 0) << param;
    EXPECT_EQ(Saved(), nullptr) << param << ": the refusal does not repeat at the next start";
    EXPECT_EQ(Current(), shown) << param;
  }
  // Under a running game the screen is the one it returns to: another is
  // replaced by that one, a screen that did start it keeps its parameter.
  const struct {
    int32_t id, param, waiting, param_waiting;
  } covered[] = {
      {IDM_CALENDAR, 0, IDM_BRAIN_TRAIN, 0},
      {IDM_BRAIN_TRAIN, 99, IDM_BRAIN_TRAIN, 0},
      {IDM_BRAIN_TRAIN, MGR_SCORED, IDM_BRAIN_TRAIN, MGR_SCORED},
  };
  for (const auto& c : covered) {
    ASSERT_EQ(WriteSavedMenu(GetAppContext().m_Profile, profileFile_, c.id, c.param), 1);
    EXPECT_EQ(menu_->RestoreCoveredMenuState(IDM_BRAIN_TRAIN), 1) << c.id << " " << c.param;
    ASSERT_EQ(menu_->ShowMenu(IDM_CURRENT, MGR_ABORTED), 0);
    EXPECT_EQ(menu_->m_dwCurActiveMenuID, c.waiting) << c.id << " " << c.param;
    EXPECT_EQ(Current()->params.front(), c.param_waiting) << c.id << " " << c.param;
  }
}

TEST_F(MenuManagerTest, IntroAndUnbuildableScreensAreNotReopened) {
  MakeManager();
  ASSERT_EQ(menu_->ShowMenu(IDM_INTRO, 0), 0);
  ASSERT_EQ(menu_->SaveMenuState(), 1);
  ASSERT_NE(Saved(), nullptr);
  EXPECT_TRUE(Saved()->IsEmpty()) << "a run never restarts inside the intro";
  EXPECT_EQ(menu_->RestoreMenuState(), 0);
  EXPECT_EQ(Saved(), nullptr);

  // A screen that cannot be built: the record still goes, so the failure
  // does not repeat at every start.
  SIniSectionInfo* saved = GetAppContext().m_Profile.GetSection(
      GetAppContext().m_Profile.AddSection(profileFile_, "save_menu_manager", 512));
  saved->SetUInt("m_dwCurActiveMenuID", IDM_FACTS);
  EXPECT_EQ(menu_->RestoreMenuState(), 0);
  EXPECT_EQ(Saved(), nullptr);
  EXPECT_EQ(menu_->m_dwCurActiveMenuID, IDM_INTRO);
}

TEST_F(MenuManagerTest, ASavedScreenUnderARestoredGameIsBuiltWhenUncovered) {
  MakeManager();
  ASSERT_EQ(menu_->ShowMenu(IDM_BRAIN_TRAIN, 0), 0);
  ASSERT_EQ(menu_->SaveMenuState(), 1);
  ASSERT_EQ(menu_->ShowMenu(IDM_INTRO, 0), 0);
  g_forms.clear();
  ASSERT_EQ(menu_->RestoreCoveredMenuState(IDM_BRAIN_TRAIN), 1);
  EXPECT_TRUE(g_forms.empty()) << "nothing built while the game covers it";
  EXPECT_EQ(Saved(), nullptr) << "the record goes as with a plain restore";
  // Saved again while the game runs, it is still the screen to come back to.
  ASSERT_EQ(menu_->SaveMenuState(), 1);
  EXPECT_EQ(Saved()->GetUInt("m_dwCurActiveMenuID", 0), static_cast<uint32_t>(IDM_BRAIN_TRAIN));
  // The run's end hands it the outcome.
  ASSERT_EQ(menu_->ShowMenu(IDM_CURRENT, MGR_SCORED), 0);
  EXPECT_EQ(g_forms.size(), 1u);
  EXPECT_EQ(Current()->params, (std::vector<int32_t>{0, MGR_SCORED}));

  // A screen without a maker in this build is not left waiting (the
  // assessment's, which the facts screen gives way to beside its run).
  ASSERT_NE(Saved(), nullptr);
  Saved()->Clear();
  Saved()->SetUInt("m_dwCurActiveMenuID", IDM_FACTS);
  EXPECT_EQ(menu_->RestoreCoveredMenuState(IDM_BRAIN_MARK), 0);
  EXPECT_EQ(Saved(), nullptr);
  EXPECT_FALSE(menu_->IsMenuPending());
}

TEST_F(MenuManagerTest, SavingNeedsAProfile) {
  MakeManager();
  GetAppContext().m_Profile.FreeAll();
  ASSERT_EQ(menu_->ShowMenu(IDM_DIPLOMA, DIPLOMA_BT), 0);
  EXPECT_EQ(menu_->SaveMenuState(), 0);
}

TEST_F(MenuManagerTest, ShadowUnderTheCurrentScreen) {
  struct {
    const char* keys;
    ECOLOR expected;
  } const cases[] = {
      {"shadow_opacity = 0\nshadow_color = 10 20 30 0\n", ERgb(250, 250, 250)},
      {"shadow_opacity = 255\nshadow_color = 10 20 30 0\n", ERgb(10, 20, 30)},
      {"shadow_opacity = 300\n", ERgb(0, 0, 0)},
  };
  for (const auto& c : cases) {
    MakeManager(std::string("[m_manager]\n") + c.keys);
    Screen()->FillRect(nullptr, ERgb(250, 250, 250));
    menu_->Paint(Screen(), 0, 0, 0);
    EXPECT_EQ(Pixel(5, 5), ERgb(250, 250, 250)) << c.keys << ": nothing without a screen";
    ASSERT_EQ(menu_->ShowMenu(IDM_DIPLOMA, 0), 0);
    menu_->Paint(Screen(), 0, 0, 0);
    EXPECT_EQ(Pixel(5, 5), c.expected) << c.keys;
    menu_.reset();
    FlushDestroyQueue();
    GetShellIni().FreeAll();
  }
  MakeManager();
  EXPECT_EQ(menu_->GetShadowOpacity(), 128u);
  EXPECT_EQ(menu_->GetShadowColor(), 0u);
  ASSERT_EQ(menu_->ShowMenu(IDM_DIPLOMA, 0), 0);
  Screen()->FillRect(nullptr, ERgb(250, 250, 250));
  menu_->Paint(Screen(), 0, 0, 0);
  const ECOLOR blended = Pixel(5, 5);
  EXPECT_GT(blended & 0xFF, 100u);
  EXPECT_LT(blended & 0xFF, 150u);
}

// Under a screen with an opaque ground the shadow would only be painted
// over: it is left out there, and still shades what the screen leaves
// uncovered, within the area being painted.
TEST_F(MenuManagerTest, NoShadowUnderAnOpaqueGround) {
  RegisterMenuScreen(IDM_GRAPHICS, &MakeOpaqueScreen);
  MakeManager("[m_manager]\nshadow_opacity = 255\nshadow_color = 10 20 30 0\n"
              "[opaque_screen]\nrect = 0 96 480 704\nmodal = 0\ncenter = 0\n");
  ASSERT_EQ(menu_->ShowMenu(IDM_GRAPHICS, 0), 0);
  ASSERT_EQ(menu_->GetCurrentMenu()->m_rcWnd.top, 96);
  const ECOLOR ground = ERgb(250, 250, 250), shadow = ERgb(10, 20, 30);
  struct {
    const char* what;
    ERect clip;
  } const areas[] = {
      {"the whole screen", {0, 0, kScreenWidth, kScreenHeight}},
      {"an area across the screen's top edge", {100, 50, 300, 150}},
  };
  for (const auto& area : areas) {
    Screen()->FillRect(nullptr, ground);
    Screen()->SetClipRect(&area.clip);
    menu_->Paint(Screen(), 0, 0, 0);
    Screen()->SetClipRect(nullptr);
    EXPECT_EQ(Pixel(area.clip.left + 1, 95), shadow) << area.what << ": above the screen";
    EXPECT_EQ(Pixel(area.clip.left + 1, 96), ground) << area.what << ": under the screen";
    EXPECT_EQ(Pixel(area.clip.right - 1, area.clip.bottom - 1), ground) << area.what;
    if (area.clip.right < kScreenWidth) {
      EXPECT_EQ(Pixel(area.clip.right, 60), ground) << area.what << ": outside";
    }
  }
  RegisterMenuScreen(IDM_GRAPHICS, nullptr);
}

TEST_F(MenuManagerTest, TrainingFormIsChosenOnceAtCreation) {
  MakeManager("[b_train2_wnd]\nx = 1\n");
  EXPECT_TRUE(menu_->UsesSecondTrainingForm());
  GetShellIni().FreeAll();
  ShellLayout(kScreens);
  ASSERT_EQ(menu_->ShowMenu(IDM_BRAIN_TRAIN, 0), 0);
  EXPECT_EQ(g_forms, std::vector<bool>{true});
  EXPECT_EQ(menu_->WantKey(0, 0, 0), 1) << "no trainer: keys are welcome";
}

}  // namespace
