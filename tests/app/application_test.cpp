// The application object: the start-up rules (archive choice, manifest kinds,
// free space and memory), and the frame loop driven by the headless back end:
// tick carry, result codes, pen folding and which frames are presented.
#include "app/application.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "app/error_box.h"
#include "foundation/date_time.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/text.h"
#include "gui/screens/message_box.h"
#include "gui/window.h"
#include "platform/clock.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/options.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/occurrences.h"
#include "tests/support/temp_dir.h"

namespace {

using tovali::test::Occurrences;

struct SelectionCase {
  const char* what;
  int32_t width;
  int32_t height;
  std::vector<std::string> archives;
  int32_t result;
  std::vector<std::string> kept;
};

TEST(SelectResolutionArchives, ChoosesTheArchiveThatSuitsTheScreen) {
  const SelectionCase cases[] = {
      {"exact size wins over the turned one", 480, 800,
       {"/r/Games_R_480x800.erc", "/r/Games_R_800x480.erc", "/r/Sound.erc"}, 0,
       {"/r/Games_R_480x800.erc", "/r/Sound.erc"}},
      {"only the turned size: the display must turn", 800, 480, {"/r/Games_R_480x800.erc"}, -1,
       {"/r/Games_R_480x800.erc"}},
      {"largest fitting product", 480, 800,
       {"/r/Games_R_320x240.erc", "/r/Games_R_240x400.erc"}, 0, {"/r/Games_R_240x400.erc"}},
      {"equal products: the first found", 480, 800,
       {"/r/Games_R_200x300.erc", "/r/Games_R_300x200.erc"}, 0, {"/r/Games_R_200x300.erc"}},
      {"nothing fits: every archive stays", 480, 800,
       {"/r/Games_R_800x600.erc", "/r/Shell.erc", "/r/languages.erc"}, 0,
       {"/r/Games_R_800x600.erc", "/r/Shell.erc", "/r/languages.erc"}},
      {"no layout archive: every archive stays", 480, 800, {"/r/a.erc", "/r/b.erc"}, 0,
       {"/r/a.erc", "/r/b.erc"}},
      {"a size without height never fits", 480, 800, {"/r/Games_R_480.erc", "/r/x.erc"}, 0,
       {"/r/Games_R_480.erc", "/r/x.erc"}},
      {"the tag keeps the shell archive of the same size and the sound archive", 480, 800,
       {"/r/Shell_R_480x800.erc", "/r/Games_R_480x800.erc", "/r/SOUND.ERC", "/r/languages.erc"},
       0, {"/r/Shell_R_480x800.erc", "/r/Games_R_480x800.erc", "/r/SOUND.ERC"}},
  };
  for (const SelectionCase& c : cases) {
    std::vector<std::string> paths = c.archives;
    EXPECT_EQ(SelectResolutionArchives(c.width, c.height, &paths), c.result) << c.what;
    EXPECT_EQ(paths, c.kept) << c.what;
  }
}

TEST(Manifest, InoLettersAndTypeNames) {
  struct {
    const char* rest;
    int32_t kind;
  } const kinds[] = {{"", 255}, {" p", 1}, {"L", 2}, {"PA", 3}, {" a", 3}, {" x", 255}};
  for (const auto& k : kinds) EXPECT_EQ(InoFileKind(k.rest), k.kind) << "'" << k.rest << "'";
  EXPECT_EQ(ManifestSetIndex("Shell"), 0);
  EXPECT_EQ(ManifestSetIndex("GAMES"), 1);
  EXPECT_EQ(ManifestSetIndex("sound"), 2);
  EXPECT_EQ(ManifestSetIndex("music"), -1);
  EXPECT_EQ(ManifestSetIndex(nullptr), -1);
}

TEST(StartupChecks, SpaceAndMemoryLimitsAreStrict) {
  EXPECT_FALSE(IsEnoughFreeSpace(100));
  EXPECT_TRUE(IsEnoughFreeSpace(101));
  EXPECT_FALSE(IsEnoughFreeSpace(-1));
  EXPECT_FALSE(IsEnoughMemory(7815744, 7815744));
  EXPECT_TRUE(IsEnoughMemory(7815744, 7815745));
  EXPECT_EQ(RequiredMemoryForScreenClass(2), 7815744u);
  EXPECT_EQ(RequiredMemoryForScreenClass(4), 2097152u);
  EXPECT_EQ(RequiredMemoryForScreenClass(1), 4194304u);
}

TEST(PenCoordinates, LargeValuesFoldToNegative) {
  EXPECT_EQ(FoldPenCoordinate(65535), -1);
  EXPECT_EQ(FoldPenCoordinate(32767), 32767);
  EXPECT_EQ(FoldPenCoordinate(32768), -32768);
  EXPECT_EQ(FoldPenCoordinate(10), 10);
}

// A root window that counts its ticks and pen presses.
class ProbeWnd : public CeWnd {
 public:
  void OnTimer(int32_t) override { ++ticks; }
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent*) override {
    lastPen = pt;
    return 0;
  }
  int32_t ticks = 0;
  efcPoint lastPen{0, 0};
};

// The application without archives: the display opening opens the data
// folder and makes the main window at once, so the frame loop can be driven
// alone.
class LoopApp : public CMyApp {
 public:
  int32_t OnDisplayOpen(int32_t reserved, EScreenDevice* display) override {
    CAppCore::OnDisplayOpen(reserved, display);
    if (OpenDataFolder() != 0) return CE_E_FAIL;
    m_rcScreen = efcRect{0, 0, static_cast<int32_t>(display->GetWidth()),
                         static_cast<int32_t>(display->GetHeight())};
    SetAppState(APP_STATE_RUNNING);
    return 0;
  }
  ProbeWnd* probe = nullptr;

 protected:
  CeWnd* MakeMainWindow() override {
    probe = new ProbeWnd;
    return probe;
  }
};

class FrameLoopTest : public ::testing::Test {
 protected:
  void SetUp() override {
    tovali::test::ResetGuiWorld();
    EResetFolders();
    auto owned = std::make_unique<LoopApp>();
    app = owned.get();
    headless = std::make_unique<EHeadless>(std::move(owned));
    ASSERT_EQ(headless->Start(), 0);
    ASSERT_NE(app->probe, nullptr);
  }
  void TearDown() override {
    headless->Finish();
    headless.reset();
    tovali::test::ResetGuiWorld();
  }
  LoopApp* app = nullptr;
  std::unique_ptr<EHeadless> headless;
};

TEST_F(FrameLoopTest, TicksCarryTheRemainder) {
  headless->RunFrame(100);
  EXPECT_EQ(app->probe->ticks, 3);
  EXPECT_EQ(app->GetCarryMs(), 1u);
  headless->RunFrame(32);
  EXPECT_EQ(app->probe->ticks, 4);
  EXPECT_EQ(app->GetCarryMs(), 0u);
  headless->RunFrame(0);
  EXPECT_EQ(app->probe->ticks, 4);
  headless->RunFrame(3300);
  EXPECT_EQ(app->probe->ticks, 104);
}

TEST_F(FrameLoopTest, ResultCodesActedOnAreCleared) {
  CeWnd* root = app->GetCurrentWnd();
  root->m_nResult = CE_RESULT_NONE;
  headless->RunFrame(33);
  EXPECT_EQ(root->m_nResult, CE_RESULT_NONE);
  root->m_nResult = RESULT_SAVE_SETTINGS;
  headless->RunFrame(33);
  EXPECT_EQ(root->m_nResult, 0);
  EXPECT_NE(EDataFile::GetAttributes((EGetDataFolder() + "Game.ino").c_str()), 0u);
  EXPECT_TRUE(headless->IsRunning());
  root->m_nResult = RESULT_EXIT;
  headless->RunFrame(33);
  EXPECT_FALSE(headless->IsRunning());
  EXPECT_EQ(app->GetAppState(), APP_STATE_QUITTING);
}

TEST_F(FrameLoopTest, PenPositionsAreFolded) {
  // The platform never delivers such values; the fold is the application's own
  // guard, so the callback is called directly.
  app->OnStylusDown(65535, 32768);
  EXPECT_EQ(app->probe->lastPen.x, -1);
  EXPECT_EQ(app->probe->lastPen.y, -32768);
}

TEST_F(FrameLoopTest, OnlyRepaintedOrForcedFramesArePresented) {
  headless->RunFrames(3);
  headless->Backend().ResetPresentCount();
  headless->RunFrames(5);
  EXPECT_EQ(headless->PresentCount(), 0u) << "idle frames are not presented";

  app->OnRestore();
  headless->RunFrames(5);
  EXPECT_EQ(headless->PresentCount(), 1u) << "one whole frame after a restore";

  headless->Backend().ResetPresentCount();
  app->OnDisplayChange(nullptr);
  // The invalidation of the whole window is presented too; 31 frames in all.
  headless->RunFrames(40);
  EXPECT_EQ(headless->PresentCount(), 31u);

  headless->Backend().ResetPresentCount();
  for (int i = 0; i < 40; ++i) {
    efcRect r{i, i, i + 1, i + 1};
    app->GetCurrentWnd()->Invalidate(&r);
  }
  headless->RunFrame(33);
  EXPECT_EQ(headless->PresentCount(), 1u) << "more than 30 dirty rectangles still present";
}

TEST_F(FrameLoopTest, TheRepaintedRectanglesAreWhatIsPresented) {
  headless->RunFrames(3);
  auto presented = [&] {
    std::vector<std::vector<int32_t>> areas;
    for (const ERect& r : headless->LastPresentedAreas()) areas.push_back({r.left, r.top, r.right, r.bottom});
    return areas;
  };
  efcRect first{10, 10, 20, 20};
  efcRect second{100, 200, 150, 260};
  app->GetCurrentWnd()->Invalidate(&first);
  app->GetCurrentWnd()->Invalidate(&second);
  headless->RunFrame(33);
  EXPECT_EQ(presented(), (std::vector<std::vector<int32_t>>{{10, 10, 20, 20}, {100, 200, 150, 260}}));

  // Beyond the thirtieth, the rectangles are presented as one.
  for (int32_t i = 0; i < 35; ++i) {
    efcRect r{i * 10, 0, i * 10 + 5, 5};
    app->GetCurrentWnd()->Invalidate(&r);
  }
  headless->RunFrame(33);
  auto areas = presented();
  ASSERT_EQ(areas.size(), 30u);
  EXPECT_EQ(areas[28], (std::vector<int32_t>{280, 0, 285, 5}));
  EXPECT_EQ(areas[29], (std::vector<int32_t>{290, 0, 345, 5}));

  app->OnDisplayChange(nullptr);
  headless->RunFrame(33);
  EXPECT_EQ(presented(), (std::vector<std::vector<int32_t>>{{0, 0, 480, 800}})) << "a forced frame shows it all";
}

TEST_F(FrameLoopTest, StateMachineIgnoresRepeatsAndUnknownStates) {
  CeWnd* main = app->GetMainWnd();
  app->SetAppState(APP_STATE_RUNNING);
  app->SetAppState(3);
  EXPECT_EQ(app->GetAppState(), APP_STATE_RUNNING);
  EXPECT_EQ(app->GetMainWnd(), main);
}

// The games draw their random numbers from the application's generator once
// it is handed over; an application that goes takes it back, so a later
// draw (the next application's games, before it hands over its own) never
// reads the freed one (the sanitizers' build sees such a read).
TEST(Application, AnApplicationThatGoesTakesItsRandomGeneratorBack) {
  auto app = std::make_unique<CAppCore>();
  Random(app->Math());
  app.reset();
  for (int i = 0; i < 3; ++i) {
    const int32_t drawn = Random();
    EXPECT_GE(drawn, 0);
    EXPECT_LE(drawn, 32767);
  }
}

TEST(Application, InputBeforeTheMainWindowDoesNothing) {
  tovali::test::ResetGuiWorld();
  CMyApp app;
  app.OnStylusDown(5, 5);
  app.OnKeyDown(13, nullptr);
  EXPECT_EQ(app.Tick(33), 0);
  EXPECT_EQ(app.GetCurrentWnd(), nullptr);
}

// A start that cannot go on opens its window only to say why, with the
// folder concerned; the answer (a key, the pen, the window closed) ends the
// program with status 1, and nothing of the game was made.
TEST(Application, AStartWithoutArchivesShowsWhyThenEndsOnTheAnswer) {
  enum class Answer { kReturn, kEscape, kClose };
  for (Answer answer : {Answer::kReturn, Answer::kEscape, Answer::kClose}) {
    SCOPED_TRACE(static_cast<int>(answer));
    tovali::test::ResetGuiWorld();
    const std::string folder = tovali::test::TempPath("empty_res/");
    setenv("TOVALI_RES_DIR", folder.c_str(), 1);
    EDataFile::CreateFolder(tovali::test::TempPath("empty_res").c_str());
    EResetFolders();
    EHeadless headless(std::make_unique<CMyApp>());
    ASSERT_EQ(headless.Start(), 0);
    auto* app = static_cast<CMyApp*>(headless.App());
    EXPECT_NE(std::wstring(app->GetStartFailure().GetString()).find(CString(folder.c_str()).GetString()),
              std::wstring::npos);
    EXPECT_EQ(app->GetMainWnd(), nullptr) << "no part of the game is made";
    EXPECT_EQ(app->GetExitStatus(), 1);
    headless.RunFrames(3);
    ASSERT_TRUE(headless.IsRunning()) << "the box waits for its answer";
    CeWnd* top = GetModalTop();
    ASSERT_NE(top, nullptr);
    EXPECT_EQ(top->m_dwId, IDW_ERROR_BOX);
    switch (answer) {
      case Answer::kReturn: headless.Key(EKEY_RETURN); break;
      case Answer::kEscape: headless.Key(EKEY_ESCAPE); break;
      case Answer::kClose: headless.CloseWindow(); break;
    }
    headless.RunFrames(3);
    EXPECT_FALSE(headless.IsRunning());
    headless.Finish();
    EXPECT_EQ(headless.Loop().ExitStatus(), 1);
  }
  tovali::test::ResetGuiWorld();
  unsetenv("TOVALI_RES_DIR");
}

// A data folder that cannot be made is refused with the reason its making
// met, not with what the lock then finds (the folder missing): a parent that
// may not be written (injected, as root may write anywhere; and for real
// where the tests run as a user), a read-only file system.
TEST(Application, ADataFolderThatCannotBeMadeIsRefusedWithItsReason) {
  struct Case {
    const char* what;
    int injected;  // 0: the folder's parent really refuses it
    const char* reason;
  };
  std::vector<Case> cases = {{"no permission", EACCES, "Permission denied"},
                             {"a read-only file system", EROFS, "Read-only file system"}};
  if (geteuid() != 0) cases.push_back({"a parent that may not be written", 0, "Permission denied"});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tovali::test::ResetGuiWorld();
    const std::string parent = tovali::test::TempPath(std::string("closed_") + std::to_string(c.injected));
    std::filesystem::create_directories(parent);
    if (c.injected == 0) std::filesystem::permissions(parent, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    setenv("TOVALI_RES_DIR", TOVALI_TEST_RES_DIR, 1);
    setenv("TOVALI_DATA_DIR", (parent + "/data/").c_str(), 1);
    EResetFolders();
    if (c.injected != 0) EFileFaults::FailNext(EFileOp::CreateFolder, 1, "", 0, c.injected);
    testing::internal::CaptureStderr();
    EHeadless headless(std::make_unique<CMyApp>());
    ASSERT_EQ(headless.Start(), 0);
    const std::string said = testing::internal::GetCapturedStderr();
    EFileFaults::Clear();
    auto* app = static_cast<CMyApp*>(headless.App());
    const std::wstring failure = app->GetStartFailure().GetString();
    EXPECT_NE(failure.find(L": " + std::wstring(c.reason, c.reason + std::strlen(c.reason)) + L"."), std::wstring::npos)
        << said;
    EXPECT_EQ(failure.find(L"No such file"), std::wstring::npos) << said;
    EXPECT_EQ(app->GetExitStatus(), 1);
    headless.Finish();
    std::filesystem::permissions(parent, std::filesystem::perms::owner_all);
  }
  tovali::test::ResetGuiWorld();
  unsetenv("TOVALI_RES_DIR");
  setenv("TOVALI_DATA_DIR", tovali::test::TempPath("data").c_str(), 1);
}

// The shell's archive cut inside its index takes every layout away: the box
// of the start that fails names the archive and its index, not only the
// folder.
TEST(Application, AStartOnADamagedArchiveNamesItInItsBox) {
  tovali::test::ResetGuiWorld();
  const std::string res = tovali::test::TempPath("cut_res/");
  std::filesystem::create_directories(res);
  for (const auto& file : std::filesystem::directory_iterator(TOVALI_TEST_RES_DIR)) {
    if (file.path().extension() == ".erc") std::filesystem::copy_file(file.path(), res + file.path().filename().string());
  }
  std::filesystem::resize_file(res + "Shell_R_480x800.erc", 48 + 40);
  setenv("TOVALI_RES_DIR", res.c_str(), 1);
  EResetFolders();
  testing::internal::CaptureStderr();
  EHeadless headless(std::make_unique<CMyApp>());
  ASSERT_EQ(headless.Start(), 0);
  testing::internal::GetCapturedStderr();
  auto* app = static_cast<CMyApp*>(headless.App());
  EXPECT_EQ(std::wstring(app->GetStartFailure().GetString()),
            L"The game's files are damaged: the part index of Shell_R_480x800.erc cannot be read. Please reinstall "
            L"the game.");
  headless.Finish();
  tovali::test::ResetGuiWorld();
  unsetenv("TOVALI_RES_DIR");
}

// The close button on a full disk: the end's saves fail at once, without a
// second's pause before each retry, and the player, who has no screen left
// to read it on, is told in a box whose answer ends the program; a player
// told of a full disk already is not told again.
TEST(Application, QuittingOnAFullDiskTellsThePlayerOnceWithoutWaiting) {
  for (const bool toldBefore : {false, true}) {
    SCOPED_TRACE(toldBefore ? "told during the game" : "not told yet");
    tovali::test::ResetGuiWorld();
    ResetSaveFailureReports();
    setenv("TOVALI_RES_DIR", TOVALI_TEST_RES_DIR, 1);
    setenv("TOVALI_DATA_DIR", tovali::test::TempPath(toldBefore ? "told/" : "untold/").c_str(), 1);
    EResetFolders();
    EHeadless headless(std::make_unique<CMyApp>());
    ASSERT_EQ(headless.Start(), 0);
    headless.RunFrames(3);
    testing::internal::CaptureStderr();
    if (toldBefore) {
      ReportSaveFailure(CString(L"User_1.ino"), ENOSPC);
      headless.RunFrames(1);
    }
    EFileFaults::FailNext(EFileOp::Create, 100, ".tmp", 0, ENOSPC);
    const uint64_t slept = EFakeClock::SleptMs();
    headless.CloseWindow();
    headless.RunFrames(3);
    EXPECT_EQ(EFakeClock::SleptMs(), slept) << "a retry waited";
    EXPECT_EQ(EFileFaults::Injected(), 2u) << "Game.ino, tried twice";
    EFileFaults::Clear();
    if (toldBefore) {
      EXPECT_FALSE(headless.IsRunning());
    } else {
      ASSERT_TRUE(headless.IsRunning()) << "the box waits for its answer";
      auto* box = static_cast<CeMessageBox*>(GetModalTop());
      ASSERT_NE(box, nullptr);
      ASSERT_EQ(box->m_nClassType, CE_TYPE_MESSAGEBOX);
      EXPECT_EQ(std::wstring(box->HeadText().m_strText.GetString()), L"Progress not saved");
      EXPECT_EQ(std::wstring(box->BodyText().m_strText.GetString()),
                L"Your progress could not be saved as the game ends: the disk is full.");
      headless.Key(EKEY_RETURN);
      headless.RunFrames(3);
      EXPECT_FALSE(headless.IsRunning());
    }
    headless.Finish();
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_EQ(Occurrences(said, "Game.ino\" could not be written: No space left on device"), 1) << said;
  }
  tovali::test::ResetGuiWorld();
  ResetSaveFailureReports();
  unsetenv("TOVALI_RES_DIR");
  setenv("TOVALI_DATA_DIR", tovali::test::TempPath("data").c_str(), 1);
}

// The folder a start names is shown whole however long it is, over rows as
// wide as the box, and in letters a player reads, with the shipped layouts
// and without any.
TEST(Application, AStartThatFailsShowsALongFolderWholeAndReadably) {
  // With the temporary folder, over 120 characters, few of them slashes.
  const std::string longName = "a-folder-whose-name-goes-on-and-on-as-some-installations-do/and-then-on-and-on-and-on-again";
  struct Case {
    const char* what;
    bool archives;
  } cases[] = {{"with the layouts", true}, {"without archives", false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tovali::test::ResetGuiWorld();
    std::string res = TOVALI_TEST_RES_DIR;
    std::string named;  // the folder the reason names
    setenv("TOVALI_DATA_DIR", tovali::test::TempPath("data").c_str(), 1);
    if (c.archives) {
      // A data folder under a regular file cannot be made.
      tovali::test::WriteTempFile("a-file", "");
      named = tovali::test::TempPath("a-file/") + longName + "/";
      setenv("TOVALI_DATA_DIR", named.c_str(), 1);
    } else {
      res = tovali::test::TempPath("resources/" + longName + "/");
      std::filesystem::create_directories(res);
      named = res;
    }
    ASSERT_GE(named.size(), 120u);
    setenv("TOVALI_RES_DIR", res.c_str(), 1);
    EResetFolders();
    EHeadless headless(std::make_unique<CMyApp>());
    ASSERT_EQ(headless.Start(), 0);
    headless.RunFrames(2);
    auto* box = static_cast<CeMessageBox*>(GetModalTop());
    ASSERT_NE(box, nullptr);
    ASSERT_EQ(box->m_nClassType, CE_TYPE_MESSAGEBOX);
    CeText& body = box->BodyText();
    std::wstring shown;
    for (int32_t row = 0; row < body.GetRowCount(); ++row) {
      EXPECT_LE(body.GetRowWidth(body.GetRow(row)), body.GetWidth()) << "row " << row << " is cut";
      shown += body.GetRow(row).GetString();
    }
    EXPECT_NE(shown.find(std::wstring(named.begin(), named.end())), std::wstring::npos)
        << std::string(shown.begin(), shown.end());
    ASSERT_GT(body.GetRowCount(), 0);
    EXPECT_GE(body.GetTextHeight() / body.GetRowCount(), 20) << "rows of a size a player reads";
    headless.Finish();
  }
  tovali::test::ResetGuiWorld();
  unsetenv("TOVALI_RES_DIR");
  setenv("TOVALI_DATA_DIR", tovali::test::TempPath("data").c_str(), 1);
}

// Hosts that run the program more than once in one process (the start-up
// benchmark does): the second start reads its texts as the first did.
TEST(Application, ASecondStartInOneProcessLoadsTheLanguageAgain) {
  setenv("TOVALI_RES_DIR", TOVALI_TEST_RES_DIR, 1);
  for (int start = 1; start <= 2; ++start) {
    tovali::test::ResetGuiWorld();
    EResetFolders();
    EHeadless headless(std::make_unique<CMyApp>());
    ASSERT_EQ(headless.Start(), 0) << "start " << start;
    CeKestroLocalizer* localizer = GetLocalizer(0);
    ASSERT_NE(localizer, nullptr) << "start " << start;
    EXPECT_NE(localizer->Translate(L"intro_welcome_text"), CString(L"intro_welcome_text")) << "start " << start;
    headless.Finish();
  }
  tovali::test::ResetGuiWorld();
  unsetenv("TOVALI_RES_DIR");
}

// Opening the sound output waits until the first picture is up (the second
// frame), then gives the speaker the player's volume, which the session set
// while it was still closed (50 without settings; an opened speaker is at 64).
TEST(Application, TheSpeakerOpensOnceTheFirstPictureIsUpAtThePlayersVolume) {
  setenv("TOVALI_RES_DIR", TOVALI_TEST_RES_DIR, 1);
  tovali::test::ResetGuiWorld();
  EResetFolders();
  {
    EHeadless headless(std::make_unique<CMyApp>());
    ASSERT_EQ(headless.Start(), 0);
    auto* app = static_cast<CMyApp*>(headless.App());
    EFakeAudioBackend* audio = headless.FakeAudio();
    ASSERT_NE(audio, nullptr);
    EXPECT_EQ(audio->CountCalls("open"), 0) << "not in the start";
    headless.RunFrame();
    EXPECT_EQ(headless.PresentCount(), 1u);
    EXPECT_EQ(audio->CountCalls("open"), 0) << "not before the first picture";
    headless.RunFrame();
    EXPECT_EQ(audio->CountCalls("open"), 1);
    EXPECT_EQ(app->Speaker().GetVolume(), 50);
    headless.RunFrames(5);
    EXPECT_EQ(audio->CountCalls("open"), 1) << "once";
    headless.Finish();
  }
  tovali::test::ResetGuiWorld();
  unsetenv("TOVALI_RES_DIR");
}

// The shipped name entry, reached as a new player reaches it: a blink of its
// caret repaints and presents the caret's column of the edit box and nothing
// else.
TEST(Application, ACaretBlinkPresentsOnlyTheCaretsColumn) {
  setenv("TOVALI_RES_DIR", TOVALI_TEST_RES_DIR, 1);
  tovali::test::ResetGuiWorld();
  EResetFolders();
  {
    EHeadless headless(std::make_unique<CMyApp>());
    ASSERT_EQ(headless.Start(), 0);
    headless.Tap(240, 700, 3);   // past the title
    headless.Tap(337, 372, 15);  // the trainer's "Next"
    headless.RunFrames(40);
    CeEditBox* edit = nullptr;
    std::function<void(CeWnd*)> find = [&](CeWnd* wnd) {
      if (edit != nullptr || !IsValidWnd(wnd) || !wnd->m_bShown) return;
      if (wnd->m_nClassType == CE_TYPE_EDITBOX) edit = static_cast<CeEditBox*>(wnd);
      for (int32_t i = 0; i < wnd->GetChildCount(); ++i) find(wnd->GetChild(i));
    };
    find(GetRootWnd());
    ASSERT_NE(edit, nullptr) << "the name entry is open";
    const efcRect box = edit->GetScreenRect();

    int blinks = 0;
    for (int frame = 0; frame < 2 * 16 && blinks < 2; ++frame) {
      const uint32_t before = headless.PresentCount();
      headless.RunFrame();
      if (headless.PresentCount() == before) continue;
      ++blinks;
      ASSERT_EQ(headless.LastPresentedAreas().size(), 1u);
      const ERect area = headless.LastPresentedAreas()[0];
      EXPECT_EQ(area.top, box.top);
      EXPECT_EQ(area.bottom, box.bottom);
      EXPECT_GE(area.left, box.left);
      EXPECT_LE(area.right, box.right);
      EXPECT_LE(area.right - area.left, 4) << "a caret's width, not the box's";
    }
    EXPECT_EQ(blinks, 2) << "the caret goes off and on again within two periods";
    headless.Finish();
  }
  tovali::test::ResetGuiWorld();
  unsetenv("TOVALI_RES_DIR");
}

}  // namespace
