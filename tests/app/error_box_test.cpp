// The shell's error boxes: a save that fails is told on screen once per kind
// of failure, with the reason, and never while the main window closes.
#include "app/error_box.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cwchar>

#include "app/application.h"
#include "app/main_wnd.h"
#include "gui/screens/message_box.h"
#include "platform/files.h"
#include "tests/app/shell_test_support.h"

namespace {

using namespace tovali::test;

class SaveFailureTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ResetSaveFailureReports();
  }
  void TearDown() override {
    ResetSaveFailureReports();
    ShellTest::TearDown();
  }
  // The box now on screen, taken away so the next one can be told apart.
  std::wstring TakeBoxText() {
    auto* box = static_cast<CeMessageBox*>(FindWndById(IDW_NOTICE_BOX));
    if (box == nullptr) return L"<none>";
    std::wstring text = box->HeadText().m_strText.GetString();
    text += L" | ";
    text += box->BodyText().m_strText.GetString();
    delete box;
    return text;
  }
};

TEST_F(SaveFailureTest, AProfileThatCannotBeSavedIsShownOncePerKindWithTheReason) {
  MakeMain();
  GetActiveUser().name = L"Ann";
  ASSERT_EQ(main_->LoadUserSettings(1, 1), PROFILE_CREATED);
  struct Case {
    const char* what;
    int error;
    const wchar_t* shown;  // a part of the box's text, or null: no box
  } cases[] = {
      {"a full disk", ENOSPC, L"Progress not saved | Your progress could not be saved: the disk is full."},
      {"a full quota is the same kind", EDQUOT, nullptr},
      {"no permission", EACCES, L"User_1.ino may not be written (no permission, or a read-only disk)."},
      {"a read-only disk is the same kind", EROFS, nullptr},
      {"anything else, in the system's words", EIO, L"User_1.ino could not be written (Input/output error)."},
      {"again", EISDIR, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    EFileFaults::FailNext(EFileOp::Rename, 1, "User_1.ino.tmp", 0, c.error);
    main_->SaveUserState(1, 1);
    // The saver's outcome reaches the player at the next frame.
    ReportFinishedSaves();
    EFileFaults::Clear();
    const std::wstring text = TakeBoxText();
    if (c.shown == nullptr) {
      EXPECT_EQ(text, L"<none>");
    } else {
      EXPECT_NE(text.find(c.shown), std::wstring::npos) << std::string(text.begin(), text.end());
    }
  }
  // The settings' save shares the kinds: the disk was said to be full.
  EFileFaults::FailNext(EFileOp::Rename, 1, "Game.ino.tmp", 0, ENOSPC);
  EXPECT_EQ(SaveGameSettings(), 1) << "handed to the saver";
  ReportFinishedSaves();
  EFileFaults::Clear();
  EXPECT_EQ(TakeBoxText(), L"<none>");
}

TEST_F(SaveFailureTest, TheSettingsAreToldAsTheProfileIs) {
  MakeMain();
  EFileFaults::FailNext(EFileOp::Rename, 1, "Game.ino.tmp", 0, EACCES);
  EXPECT_EQ(SaveGameSettings(), 1) << "handed to the saver";
  ReportFinishedSaves();
  EFileFaults::Clear();
  EXPECT_NE(TakeBoxText().find(L"Game.ino may not be written"), std::wstring::npos);
}

// The last save runs while the main window is destroyed: said on stderr
// only, nothing opened on windows that are going.
TEST_F(SaveFailureTest, NothingIsOpenedWhileTheMainWindowCloses) {
  MakeMain();
  GetActiveUser().name = L"Ann";
  ASSERT_EQ(main_->LoadUserSettings(1, 1), PROFILE_CREATED);
  testing::internal::CaptureStderr();
  EFileFaults::FailNext(EFileOp::Rename, 1, "User_1.ino.tmp", 0, ENOSPC);
  main_.reset();
  ReportFinishedSaves();
  EFileFaults::Clear();
  const std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("User_1.ino\" could not be written: No space left on device"), std::string::npos) << err;
  EXPECT_EQ(FindWndById(IDW_NOTICE_BOX), nullptr);
}

}  // namespace
