// The intro on the real shell (main window, menu host, trainer): the profile
// decision by the number of named profiles in Game.ino, cutting the intro
// short, the welcome, the name entry, and the new profile with its failures.
#include "app/intro_wnd.h"

#include <gtest/gtest.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/keyboard_wnd.h"
#include "app/main_wnd.h"
#include "app/menu_manager.h"
#include "app/profiles.h"
#include "app/trainer_wnd.h"
#include "gui/screens/message_box.h"
#include "platform/files.h"
#include "resources/app_context.h"
#include "tests/app/shell_test_support.h"
#include "tests/support/temp_dir.h"

namespace {

using namespace tovali::test;

using IntroTest = ShellTest;

TEST_F(IntroTest, FirstStartWelcomesAsksForANameAndWritesTheProfile) {
  MakeMain();
  EXPECT_FALSE(GetTrainer()->m_bShown) << "the intro picture alone";
  Tick(29);
  EXPECT_FALSE(Box().IsShown());
  Tick(1);
  ASSERT_TRUE(WelcomeShown());
  EXPECT_TRUE(GetTrainer()->m_bShown);
  EXPECT_FALSE(Box().GetSlot(0)->back.show);
  EXPECT_EQ(main_->MenuManager()->WantKey(0, 0, 0), 0) << "the box has the keys";

  PressNext();
  CKeyboardWnd* entry = NameEntry();
  ASSERT_NE(entry, nullptr);
  EXPECT_FALSE(Box().IsShown());
  EXPECT_TRUE(entry->GetOkButton()->m_bShown);
  EXPECT_FALSE(entry->GetCancelButton()->m_bShown) << "the first player cannot go back";

  EnterName(L" Ann ");
  EXPECT_EQ(GetActiveUser().index, 1);
  EXPECT_TRUE(ProfileFileExists(1));
  EXPECT_EQ(Listed(1), L"Ann");
  EXPECT_EQ(app_->Settings().GetInt("users", "count", 0), 1);
  Tick(1);
  EXPECT_EQ(NameEntry(), nullptr);
}

TEST_F(IntroTest, SeveralNamedProfilesAreOfferedAndANewOneTakesTheNextIndex) {
  SetUsers(3, {{1, L"Ann"}, {2, L""}, {3, L"Cy"}});
  MakeMain();
  EXPECT_EQ(Intro()->GetFirstNamedIndex(), 1);
  EXPECT_EQ(GetActiveUser().namedProfiles, 2) << "an empty name is not counted";
  Tick(30);
  EXPECT_FALSE(WelcomeShown()) << "the choice of profiles, not the welcome";
  EXPECT_EQ(NameEntry(), nullptr);
  EXPECT_EQ(GetActiveUser().index, -1);

  main_->ActivateMenu(IDM_INTRO, INTRO_NEW_PROFILE);
  Tick(1);
  ASSERT_TRUE(WelcomeShown()) << "a new profile skips the intro picture";
  PressNext();
  EnterName(L"Dee");
  EXPECT_EQ(GetActiveUser().index, 4);
  EXPECT_EQ(Listed(4), L"Dee");
  EXPECT_EQ(Listed(1), L"Ann");
}

// "count" comes from a file: a huge one is bounded by the names that are
// there instead of walked number by number, and never overflows the next
// index.
TEST_F(IntroTest, AHugeCountIsBoundedByTheNamesThatExist) {
  SetUsers(5, {{9999999, L"Zed"}, {3, L""}});
  SIniSectionInfo* users = app_->Settings().GetParser().FindSection("users");
  users->DeleteKey("count");
  users->SetValue("count", "2147483647");
  MakeMain();
  EXPECT_EQ(GetActiveUser().namedProfiles, 1);
  EXPECT_EQ(Intro()->GetFirstNamedIndex(), 9999999);
  EXPECT_EQ(GetActiveUser().highestIndex, kHighestProfileIndex - 1) << "room for one more index";
}

// Past a damaged "count" the last number is given; after it a new profile
// is refused with the reason, and the players there are offered again.
// The highest number is given like any other; after it a new player takes
// the lowest number nobody holds, and the players there keep theirs.
TEST_F(IntroTest, AfterTheLastProfileNumberANewPlayerTakesTheLowestFree) {
  {
    CMainWnd maker;
    GetActiveUser().name = L"Ann";
    ASSERT_EQ(maker.LoadUserSettings(1, 1), PROFILE_CREATED);
    maker.CloseUser();
  }
  SIniSectionInfo* users = app_->Settings().GetParser().FindSection("users");
  users->DeleteKey("count");
  users->SetValue("count", "2147483646");
  MakeMain();
  main_->ActivateMenu(IDM_INTRO, INTRO_NEW_PROFILE);
  Tick(1);
  PressNext();
  EnterName(L"Zed");
  EXPECT_EQ(GetActiveUser().index, kHighestProfileIndex);
  EXPECT_EQ(Listed(kHighestProfileIndex), L"Zed");

  main_->CloseUser();
  main_->ActivateMenu(IDM_INTRO, INTRO_NEW_PROFILE);
  Tick(1);
  PressNext();
  EnterName(L"Max");
  EXPECT_EQ(FindWndById(IDW_NOTICE_BOX), nullptr) << "numbers are free: nothing to refuse";
  EXPECT_EQ(GetActiveUser().index, 2);
  EXPECT_EQ(Listed(2), L"Max");
  EXPECT_EQ(Listed(1), L"Ann");
  EXPECT_EQ(Listed(kHighestProfileIndex), L"Zed");
  EXPECT_EQ(app_->Settings().GetInt("users", "count", 0), kHighestProfileIndex);
}

TEST_F(IntroTest, TheOnlyNamedProfileIsLoadedWithoutAsking) {
  {
    CMainWnd maker;
    GetActiveUser().name = L"Bo";
    ASSERT_EQ(maker.LoadUserSettings(2, 1), PROFILE_CREATED);
    maker.CloseUser();
  }
  SetUsers(2, {{1, L""}});
  MakeMain();
  Tick(30);
  EXPECT_EQ(GetActiveUser().index, 2);
  EXPECT_EQ(GetActiveUser().name, CString(L"Bo"));
  EXPECT_FALSE(Box().IsShown());
  EXPECT_EQ(NameEntry(), nullptr);
}

TEST_F(IntroTest, WithoutTheNameEntryTheProfileIsCalledUnknown) {
  MakeMain(false);
  Tick(30);
  PressNext();
  EXPECT_EQ(NameEntry(), nullptr);
  EXPECT_EQ(GetActiveUser().index, 1);
  EXPECT_EQ(Listed(1), L"Unknown") << "a nameless profile would never be offered again";
}

TEST_F(IntroTest, AProfileThatCannotBeWrittenEndsTheGameWithAMessage) {
  MakeMain();
  Tick(30);
  PressNext();
  EFileFaults::FailNext(EFileOp::Rename, 100, "User_1.ino");
  EFileFaults::FailNext(EFileOp::Create, 100);
  EnterName(L"Eve");
  // The profile's save fails on the saver's thread; the next frame learns it.
  ReportFinishedSaves();
  auto* box = static_cast<CeMessageBox*>(FindWndById(IDW_ERROR_BOX));
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->BodyText().m_strText.GetString(), L"Error saving user profile.\nExit game.");
  EXPECT_EQ(box->m_pNotify, main_.get());
  EFileFaults::Clear();
  SendMessage(box->m_pNotify, CEM_MSGBOX_RESULT, box, IDOK);
  EXPECT_EQ(main_->m_nResult, RESULT_EXIT);
}

TEST_F(IntroTest, NoFreeSpaceQuitsWithoutAProfile) {
  MakeMain();
  CIntroWnd::s_pfnCheckFreeSpace = [] { return 0; };
  Tick(30);
  PressNext();
  EnterName(L"Fay");
  EXPECT_EQ(main_->m_nResult, RESULT_QUIT);
  EXPECT_EQ(GetActiveUser().index, -1);
  EXPECT_FALSE(ProfileFileExists(1));
}

TEST_F(IntroTest, IntroTicksBelowOneCountAsOne) {
  ShellLayout("[intro_wnd]\nshow_intro_frames = 0\n");
  MakeMain();
  Tick(1);
  EXPECT_TRUE(WelcomeShown());
}

}  // namespace
