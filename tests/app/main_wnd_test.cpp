// The main window on the real shell: a part that cannot be made (error box,
// countdown, failed exit status), the player list it keeps in Game.ino,
// switching the active player from one profile to another, and being the
// shell every screen reaches while it lives.
#include "app/main_wnd.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/error_box.h"
#include "foundation/result_codes.h"
#include "gui/screens/message_box.h"
#include "tests/app/fake_games_manager.h"
#include "tests/app/shell_test_support.h"

namespace {

using namespace tovali::test;

using MainWndTest = ShellTest;

// The name Game.ino on disk gives an index.
std::wstring SavedName(int index) {
  CGameSettings saved;
  CString id;
  if (saved.Load(GetDataPath(), &id) != 1) return L"<unreadable>";
  return saved.GetString("users", (std::to_string(index) + "_name").c_str(), L"").GetString();
}

// Without the trainer's sections the trainer cannot be made: the player is
// shown why the game ends, it ends about two seconds later, and the run
// counts as failed.
TEST_F(MainWndTest, APartThatCannotBeMadeIsShownAndEndsTheRunAsAFailure) {
  ShellLayout(std::string(kIntroSections) + "[message_box]\n");
  // In the program the main window is the first window and so the root.
  SetRootWnd(nullptr);
  main_ = std::make_unique<CMainWnd>();
  ASSERT_EQ(main_->Create(IDW_MAIN, efcRect{0, 0, kScreenWidth, kScreenHeight}, nullptr, 0), 0);
  ASSERT_EQ(GetRootWnd(), main_.get()) << "the main window is the root, as in the program";
  EXPECT_EQ(GetTrainer(), nullptr);
  EXPECT_NE(main_->MenuManager(), nullptr) << "the other parts are still made";
  auto* box = static_cast<CeMessageBox*>(FindWndById(IDW_NOTICE_BOX));
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->BodyText().m_strText.GetString(), L"Error Create CTrainerWnd()");
  EXPECT_EQ(app_->GetExitStatus(), 1);
  EXPECT_EQ(main_->GetExitCountdown(), CMainWnd::kExitCountdownTicks);
  Tick(CMainWnd::kExitCountdownTicks);
  EXPECT_NE(main_->m_nResult, RESULT_EXIT);
  Tick(1);
  EXPECT_EQ(main_->m_nResult, RESULT_EXIT);
  delete box;  // nobody answered it
}

// A new player named, then everything saved (as a game's end and a day's
// end save): the profile and the list reach the disk, flushed, yet not one
// flush is made on the calling thread, which runs the frames.
TEST_F(MainWndTest, SavesReachTheDiskWithoutAFlushOnTheFramesThread) {
  MakeMain();
  ESaver::SetSynchronous(false);
  EFileFaults::Record(true);
  GetActiveUser().name = L"Ann";
  ASSERT_EQ(main_->LoadUserSettings(1, 1), PROFILE_CREATED);
  main_->SaveAll();
  SaveGameSettings();
  ESaver::WaitAll();
  const std::vector<EFileCall> calls = EFileFaults::Calls();
  ESaver::SetSynchronous(true);
  ReportFinishedSaves();
  bool profileFlushed = false;
  bool listFlushed = false;
  for (const EFileCall& call : calls) {
    if (call.op != EFileOp::Close && call.op != EFileOp::SyncFolder) continue;
    EXPECT_NE(call.thread, std::this_thread::get_id()) << call.path;
    // Saved together, each file is first made whole beside its own.
    profileFlushed |= call.op == EFileOp::Close && call.path.ends_with("User_1.ino.pair.tmp");
    listFlushed |= call.op == EFileOp::Close && call.path.ends_with("Game.ino.pair.tmp");
  }
  EXPECT_TRUE(profileFlushed && listFlushed);
  EXPECT_EQ(SavedName(1), L"Ann");
}

// What a step shows (a run's results, a day's end, a name's next screen)
// is kept once it shows: the step waits until every save handed before it
// is on disk, runs in the order asked even behind a step still waiting, and
// not at all once its window went.
TEST_F(MainWndTest, AStepWaitingForItsSavesRunsOnlyOnceTheyAreOnDisk) {
  MakeMain();
  ESaver::SetSynchronous(false);
  const std::string path = DataDir() + "kept.txt";
  std::vector<std::string> ran;
  auto step = [&ran, &path](const char* name) {
    return [&ran, &path, name] {
      ran.push_back(std::string(name) + (std::filesystem::exists(path) ? "" : " unsaved"));
    };
  };
  ESaveRequest save;
  save.path = path;
  save.bytes = {'r', 'u', 'n'};
  auto owner = std::make_unique<CeWnd>();
  ASSERT_EQ(owner->Create(4711, efcRect{0, 0, 10, 10}, main_.get(), 0), 0);

  // Nothing waits: at once.
  main_->WhenSaved(owner.get(), step("at once"));
  EXPECT_EQ(ran, std::vector<std::string>{"at once unsaved"});
  ran.clear();

  ESaver::Hold(true);
  ESaver::Hand(save);
  main_->WhenSaved(owner.get(), step("results"));
  main_->WhenSaved(owner.get(), step("day's end"));
  Tick(3);
  EXPECT_TRUE(ran.empty()) << "the save is not on disk yet";
  ESaver::Hold(false);
  ESaver::WaitAll();
  // Its saves are done, but two steps wait for the next tick before it.
  main_->WhenSaved(owner.get(), step("name"));
  EXPECT_TRUE(ran.empty()) << "a later step never runs before an earlier one";
  Tick(1);
  EXPECT_EQ(ran, (std::vector<std::string>{"results", "day's end", "name"}));
  ran.clear();

  std::filesystem::remove(path);
  ESaver::Hold(true);
  ESaver::Hand(save);
  main_->WhenSaved(owner.get(), step("gone"));
  owner->Destroy(0);
  owner.reset();
  ESaver::Hold(false);
  ESaver::WaitAll();
  Tick(1);
  EXPECT_TRUE(ran.empty()) << "the window that asked went meanwhile";
  ESaver::SetSynchronous(true);
  ReportFinishedSaves();
}

TEST_F(MainWndTest, ThePlayerListOnDiskFollowsTheProfiles) {
  MakeMain();
  GetActiveUser().name = L"Ann";
  ASSERT_EQ(main_->LoadUserSettings(1, 1), PROFILE_CREATED);
  EXPECT_EQ(SavedName(1), L"Ann") << "saved with the profile, not at exit";

  // A profile whose file cannot be written is not listed at all: the saver
  // holds the list back behind it, and once its failure comes back the
  // player is taken off the list again and told.
  GetActiveUser().name = L"Bob";
  EFileFaults::FailNext(EFileOp::Create, 100, "User_2.ino.pair.tmp");
  EXPECT_EQ(main_->LoadUserSettings(2, 1), PROFILE_CREATED);
  EXPECT_EQ(SavedName(2), L"");
  ReportFinishedSaves();
  EFileFaults::Clear();
  EXPECT_EQ(SavedName(2), L"");
  EXPECT_EQ(Listed(2), L"");
  auto* box = static_cast<CeMessageBox*>(FindWndById(IDW_ERROR_BOX));
  ASSERT_NE(box, nullptr);
  EXPECT_STREQ(box->BodyText().m_strText.GetString(), L"Error saving user profile.\nExit game.");
  delete box;

  main_->CloseUser();
  main_->DeleteUserProfile(1, 1);
  EXPECT_EQ(SavedName(1), L"");
  EXPECT_TRUE(EDataFile::GetAttributes((DataDir() + "User_1_error.err").c_str()) != 0)
      << "a deleted player's file moved aside is kept";
}

// Switching players saves the one who leaves (state and file) and keeps the
// names of both apart, whichever was made while the other was active.
TEST_F(MainWndTest, SwitchingProfilesSavesTheLeavingPlayer) {
  MakeMain();
  GetActiveUser().name = L"Ann";
  ASSERT_EQ(main_->LoadUserSettings(1, 1), PROFILE_CREATED);
  GetActiveUser().name = L"Bob";
  ASSERT_EQ(main_->LoadUserSettings(2, 1), PROFILE_CREATED);
  EXPECT_EQ(GetActiveUser().name, CString(L"Bob"));

  ASSERT_EQ(main_->LoadUserSettings(1, 0), PROFILE_LOADED);
  EXPECT_EQ(GetActiveUser().index, 1);
  EXPECT_EQ(GetActiveUser().name, CString(L"Ann"));
  CeIniParser bob;
  bob.SetScramble(1);
  ASSERT_GE(bob.LoadFile(UserProfilePath(2), -1), 0);
  ASSERT_NE(bob.FindSection("main"), nullptr);
  EXPECT_STREQ(bob.FindSection("main")->GetValue("name"), "Bob");
  EXPECT_NE(bob.FindSection("save_menu_manager"), nullptr) << "Bob's state was saved as he left";
  EXPECT_EQ(SavedName(1), L"Ann");
  EXPECT_EQ(SavedName(2), L"Bob");
}

// The trainer's box hides the screens behind it; a second hide while they
// are hidden must not take "hidden" for the state to bring back.
TEST_F(MainWndTest, ScreensHiddenTwiceComeBackShown) {
  SetMiniGamesManagerMaker([]() -> IMiniGamesManager* { return new FakeGamesManager; });
  MakeMain();
  SetMiniGamesManagerMaker(nullptr);
  ASSERT_NE(GetShell().Games(), nullptr);
  ASSERT_EQ(main_->MenuManager()->m_bShown, 1) << "the intro shows";
  main_->HideManagers(1);
  main_->HideManagers(1);
  EXPECT_EQ(main_->MenuManager()->m_bShown, 0);
  main_->HideManagers(0);
  EXPECT_EQ(main_->MenuManager()->m_bShown, 1);
  EXPECT_EQ(GetShell().Games()->m_bShown, 0) << "no game was showing";
}

// A screen of one colour, for telling which screen a picture shows.
class PlainScreen : public CeMenuWnd {
 public:
  explicit PlainScreen(ECOLOR colour) : colour_(colour) {}
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override {
    const ERect all{x, y, x + GetWidth(), y + GetHeight()};
    surface->FillRect(&all, colour_);
    CeMenuWnd::Paint(surface, x, y, param);
  }

 private:
  ECOLOR colour_;
};

// A screen opened while the trainer's box stays up (an answer of the extra
// menu whose new screen asks a question as it is built) is what the box
// covers: its darkened copy shows the new screen, never the one that was
// left, and the new screen shows once the box closes.
TEST_F(MainWndTest, AScreenOpenedUnderTheTrainersBoxIsWhatTheBoxCovers) {
  const ECOLOR left = ERgb(200, 40, 40);
  const ECOLOR opened = ERgb(40, 200, 40);
  RegisterMenuScreen(IDM_FACTS, [](int32_t, bool) -> CeMenuWnd* { return new PlainScreen(ERgb(200, 40, 40)); });
  RegisterMenuScreen(IDM_AWARDS_LIST, [](int32_t, bool) -> CeMenuWnd* { return new PlainScreen(ERgb(40, 200, 40)); });
  struct Unregister {
    ~Unregister() {
      RegisterMenuScreen(IDM_FACTS, nullptr);
      RegisterMenuScreen(IDM_AWARDS_LIST, nullptr);
    }
  } unregister;
  SetMiniGamesManagerMaker([]() -> IMiniGamesManager* { return new FakeGamesManager; });
  MakeMain();
  SetMiniGamesManagerMaker(nullptr);
  const auto openBox = [this] {
    GetTrainer()->Show(1);
    Box().ClearMsg(0);
    Box().SetMsgText(0, GetShellIni().FindSection("intro_tr_f_start"), 0);
    Box().SetMsgNextBtn(0, 1, main_.get(), L"OK", 1, 1, ETrainerButtonRole::kCloses);
    Box().ShowMsg(0);
  };
  constexpr int32_t kBelowBoxX = 10;
  constexpr int32_t kBelowBoxY = 700;
  ASSERT_EQ(main_->ActivateMenu(IDM_FACTS, 0), 0);
  Frame(1);
  ASSERT_EQ(Pixel(kBelowBoxX, kBelowBoxY), left);
  openBox();
  Frame(1);
  const ECOLOR leftCovered = Pixel(kBelowBoxX, kBelowBoxY);
  ASSERT_NE(leftCovered, left) << "the box darkens the screen it covers";

  ASSERT_EQ(main_->ActivateMenu(IDM_AWARDS_LIST, 0), 0);
  Frame(1);
  const ECOLOR covered = Pixel(kBelowBoxX, kBelowBoxY);
  EXPECT_NE(covered, leftCovered) << "the screen that was left still shows under the box";
  EXPECT_EQ(WholeRepaintDifference(), "");

  Box().HideMsg();
  Frame(1);
  Frame(1);
  EXPECT_EQ(Pixel(kBelowBoxX, kBelowBoxY), opened) << "the new screen shows once the box closes";
  EXPECT_EQ(main_->MenuManager()->m_bShown, 1);
  // The copy was the new screen's own: a box opened over it afresh shows
  // the same.
  openBox();
  Frame(1);
  EXPECT_EQ(Pixel(kBelowBoxX, kBelowBoxY), covered);
  Box().HideMsg();
  Frame(1);
  Frame(1);
  EXPECT_EQ(Pixel(kBelowBoxX, kBelowBoxY), opened);
}

// Every screen reaches the shell through the main window while it lives; once
// it is gone the screens must find nothing, never the freed window.
TEST_F(MainWndTest, TheMainWindowIsTheShellOnlyWhileItLives) {
  SetMiniGamesManagerMaker([]() -> IMiniGamesManager* { return new FakeGamesManager; });
  MakeMain();
  SetMiniGamesManagerMaker(nullptr);
  IShell& shell = GetShell();
  EXPECT_EQ(&shell, static_cast<IShell*>(main_.get()));
  EXPECT_TRUE(shell.HasMainWnd());
  EXPECT_EQ(shell.ProfileFile(), 0) << "no profile yet";
  GetActiveUser().name = L"Ann";
  ASSERT_EQ(main_->LoadUserSettings(1, 1), PROFILE_CREATED);
  EXPECT_EQ(shell.ProfileFile(), main_->GetProfileFileIndex());
  EXPECT_EQ(shell.ActivateMenu(IDM_INTRO, 0), 0);

  SetRootWnd(nullptr);
  main_.reset();
  IShell& after = GetShell();
  EXPECT_FALSE(after.HasMainWnd());
  EXPECT_EQ(after.LoadUserSettings(1, 0), CE_E_FAIL);
  EXPECT_EQ(after.GetWebClient(0), nullptr);
  EXPECT_EQ(after.GetPublishWnd(), nullptr);
  EXPECT_EQ(after.Games(), nullptr);
  EXPECT_FALSE(after.HasGamesManager());
  EXPECT_EQ(after.GetShellLayout(), nullptr);
  EXPECT_EQ(after.ActivateMenu(IDM_INTRO, 0), CE_E_FAIL);
  EXPECT_EQ(after.StartMiniGame(1, 0), CE_E_FAIL);
  EXPECT_EQ(after.ProfileFile(), 0);
}

}  // namespace
