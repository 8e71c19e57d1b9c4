// The shell's error boxes: a save that fails is told on screen once per kind
// of failure, with the reason, and never while the main window closes; the
// notice of damaged game files is read before every other box, and a game
// that cannot go on without what the damage took ends on it, writing nothing.
#include "app/error_box.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cwchar>

#include "app/application.h"
#include "app/main_wnd.h"
#include "gui/screens/message_box.h"
#include "platform/files.h"
#include "resources/damaged_resources.h"
#include "resources/res_file.h"
#include "tests/app/shell_test_support.h"
#include "tests/resources/resource_fixtures.h"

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

// A whole save fails at each of its steps in turn, as a full or failing
// disk makes it fail: never reported as a save, the old file whole in its
// place, no temporary file left beside it, and the player told on screen.
// Each row fails where its step's failure is taken for success.
TEST_F(SaveFailureTest, EveryStepOfASaveThatFailsIsToldAndKeepsTheOldFile) {
  MakeMain();
  GetActiveUser().name = L"Ann";
  ASSERT_EQ(main_->LoadUserSettings(1, 1), PROFILE_CREATED);
  const std::string path = DataDir() + "User_1.ino";
  struct Step {
    const char* what;
    EFileOp op;
    uint32_t count;  // every attempt the save makes
    const char* suffix;
  } steps[] = {
      {"making the temporary file", EFileOp::Create, 2, "User_1.ino.tmp"},
      {"writing it", EFileOp::Write, 2, "User_1.ino.tmp"},
      {"flushing it", EFileOp::Close, 1, "User_1.ino.tmp"},
      {"closing it", EFileOp::CloseDescriptor, 1, "User_1.ino.tmp"},
      {"putting it in place", EFileOp::Rename, 1, "User_1.ino.tmp"},
      {"flushing the folder", EFileOp::SyncFolder, 1, ""},
  };
  int round = 0;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    ResetSaveFailureReports();
    const std::string old = tovali::test::ReadFile(path);
    ASSERT_FALSE(old.empty());
    // Something new to save, so the old bytes tell whether it went through.
    FindOrAddProfileSection(main_->ProfileFile(), "save_test")->SetInt("round", ++round);
    EFileFaults::FailNext(step.op, step.count, step.suffix, 0, EIO);
    testing::internal::CaptureStderr();
    main_->SaveUserState(1, 1);
    ReportFinishedSaves();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(EFileFaults::Injected(), step.count) << "the step was reached";
    EFileFaults::Clear();
    EXPECT_NE(said.find("User_1.ino\" could not be written: Input/output error"), std::string::npos) << said;
    EXPECT_EQ(tovali::test::ReadFile(path), old) << "the old file is kept whole";
    EXPECT_FALSE(std::filesystem::exists(path + ".tmp")) << "a temporary file was left";
    EXPECT_NE(TakeBoxText().find(L"User_1.ino could not be written (Input/output error)."), std::wstring::npos);

    // Once the disk works again, the same save goes through.
    main_->SaveUserState(1, 1);
    ReportFinishedSaves();
    EXPECT_NE(tovali::test::ReadFile(path), old);
    EXPECT_EQ(TakeBoxText(), L"<none>");
  }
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

class DamagedFilesNoticeTest : public ShellTest {
 protected:
  void SetUp() override {
    ShellTest::SetUp();
    ResetDamagedEntries();
    ResetDamagedFilesNotice();
  }
  void TearDown() override {
    ShellTest::TearDown();
    ResetDamagedEntries();
    ResetDamagedFilesNotice();
  }
  // The run meets a damaged entry, as a loader does.
  void MeetDamagedEntry() {
    const std::string bytes =
        DamageEntry(Archive({{10, std::string(4000, 'a'), "INI", "TRAINER_LAYOUT", true}}), "TRAINER_LAYOUT");
    const std::string path = WriteTempFile("Shell_R_480x800.erc", bytes);
    ASSERT_EQ(archive_.Open(Wide(path).c_str(), 0), 1);
    testing::internal::CaptureStderr();
    ASSERT_TRUE(ReportDamagedEntry(&archive_, 10, "does not load"));
    testing::internal::GetCapturedStderr();
  }
  CeMessageBox* TopBox() {
    CeWnd* top = GetModalTop();
    return IsValidWnd(top) && top->m_nClassType == CE_TYPE_MESSAGEBOX ? static_cast<CeMessageBox*>(top) : nullptr;
  }
  static std::wstring Head(CeMessageBox* box) { return box != nullptr ? box->HeadText().m_strText.GetString() : L"<none>"; }
  void Tick() {
    testing::internal::CaptureStderr();
    main_->OnTimer(33);
    said_ += testing::internal::GetCapturedStderr();
  }
  static void Answer(CeMessageBox* box) {
    ASSERT_NE(box, nullptr);
    SendMessage(box, CEM_COMMAND, nullptr, IDC_MSGBOX_FIRST);
    FlushDestroyQueue();
  }

  CeResFile archive_;
  std::string said_;
};

TEST_F(DamagedFilesNoticeTest, TheNoticeNamesTheEntryOnceAndIsReadBeforeEveryOtherBox) {
  MakeMain();
  Tick();
  EXPECT_EQ(TopBox(), nullptr) << "nothing to tell";
  MeetDamagedEntry();
  EXPECT_EQ(TopBox(), nullptr) << "a loader may meet the damage in a paint: the box waits for a tick";

  testing::internal::CaptureStderr();
  ShowShellErrorBox(IDW_NOTICE_BOX, L"Error", CString(L"Error Create CTrainerWnd()"));
  testing::internal::GetCapturedStderr();
  Tick();
  CeMessageBox* notice = TopBox();
  ASSERT_EQ(Head(notice), L"Damaged game files") << "above the box opened before it";
  EXPECT_EQ(std::wstring(notice->BodyText().m_strText.GetString()),
            L"The game's files are damaged: the part TRAINER_LAYOUT of Shell_R_480x800.erc cannot be read. "
            L"Please reinstall the game.");
  EXPECT_NE(said_.find("tovali: Damaged game files: "), std::string::npos) << said_;

  testing::internal::CaptureStderr();
  ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:Later()", CString(L"Said after the damage."));
  testing::internal::GetCapturedStderr();
  EXPECT_EQ(TopBox(), notice) << "above the box opened after it";
  EXPECT_EQ(GetFocusWnd(), &notice->FirstButton()) << "the next key answers the notice";
  Tick();
  EXPECT_EQ(TopBox(), notice) << "one notice a run";

  // Answered, it hands the keys to the box under it, then that one's to the last.
  Answer(notice);
  CeMessageBox* next = TopBox();
  ASSERT_NE(next, nullptr);
  EXPECT_NE(Head(next), L"Damaged game files");
  EXPECT_EQ(GetFocusWnd(), &next->FirstButton()) << std::string(Head(next).begin(), Head(next).end());
  Answer(next);
  CeMessageBox* last = TopBox();
  ASSERT_NE(last, nullptr);
  EXPECT_EQ(GetFocusWnd(), &last->FirstButton()) << std::string(Head(last).begin(), Head(last).end());
  Answer(last);
  Tick();
  EXPECT_EQ(TopBox(), nullptr) << "the notice is not shown again";
  EXPECT_FALSE(AreSavesHeld()) << "the game goes on where it can";
}

TEST_F(DamagedFilesNoticeTest, AGameThatCannotGoOnEndsOnTheNoticeWritingNothing) {
  enum class When { NoDamage, NoticeNotYetShown, NoticeUp, NoticeAnswered };
  struct Case {
    const char* what;
    When when;
    const wchar_t* endingBox;  // the head of the box whose answer ends the game; null: none
  } cases[] = {
      {"no damaged entry: nothing ends", When::NoDamage, nullptr},
      {"the notice opens as the end's box", When::NoticeNotYetShown, L"Damaged game files"},
      {"the notice up: its answer ends the game", When::NoticeUp, L"Damaged game files"},
      {"the notice answered: a box says the game cannot go on", When::NoticeAnswered, L"The game cannot go on"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDamagedEntries();
    ResetDamagedFilesNotice();
    app_->SetExitStatus(0);
    GetShellIni().FreeAll();
    MakeMain();
    if (c.when != When::NoDamage) MeetDamagedEntry();
    if (c.when == When::NoticeUp || c.when == When::NoticeAnswered) Tick();
    if (c.when == When::NoticeAnswered) Answer(TopBox());

    testing::internal::CaptureStderr();
    EndOnDamagedFiles();
    said_ += testing::internal::GetCapturedStderr();
    Tick();
    if (c.endingBox == nullptr) {
      EXPECT_EQ(TopBox(), nullptr);
      EXPECT_FALSE(AreSavesHeld());
      EXPECT_EQ(app_->GetExitStatus(), 0);
    } else {
      CeMessageBox* box = TopBox();
      ASSERT_EQ(Head(box), c.endingBox);
      EXPECT_TRUE(AreSavesHeld());
      EXPECT_EQ(app_->GetExitStatus(), 1);
      EXPECT_EQ(SaveGameSettings(), 0) << "nothing is written any more";
      EXPECT_FALSE(std::filesystem::exists(DataDir() + "Game.ino"));
      main_->m_nResult = 0;
      Answer(box);
      EXPECT_EQ(main_->m_nResult, RESULT_EXIT);
    }
    main_.reset();
    FlushDestroyQueue();
  }
}

// The box says what is wrong with the damaged part as it is: one that was
// read but differs from the build's is not "cannot be read", and a file
// that is not there has no part to name.
TEST(DamagedFilesText, TheWordsSayWhatIsWrong) {
  const struct {
    EDamageKind kind;
    bool wholeFile;
    const wchar_t* said;
  } cases[] = {
      {EDamageKind::kUnreadable, false,
       L"The game's files are damaged: the part PART of Shell.erc cannot be read. Please reinstall the game."},
      {EDamageKind::kDiffers, false,
       L"The game's files are damaged: the part PART of Shell.erc differs from what the game was built with. "
       L"Please reinstall the game."},
      {EDamageKind::kMissing, false,
       L"The game's files are damaged: the part PART of Shell.erc is missing. Please reinstall the game."},
      {EDamageKind::kUnreadable, true, L"The game's files are damaged: Shell.erc cannot be read. Please reinstall the game."},
      {EDamageKind::kDiffers, true,
       L"The game's files are damaged: Shell.erc differs from what the game was built with. Please reinstall the game."},
      {EDamageKind::kMissing, true, L"The game's files are damaged: Shell.erc is missing. Please reinstall the game."},
  };
  for (const auto& c : cases) {
    SDamagedEntry entry;
    entry.archive = CString(L"Shell.erc");
    entry.entry = "PART";
    entry.kind = c.kind;
    entry.wholeFile = c.wholeFile;
    EXPECT_STREQ(DamagedFilesText(entry).GetString(), c.said);
  }
}

}  // namespace
