// The profile choice and the profile actions in the trainer's box, on the
// real main window: which players are offered, what a tap and "New Profile"
// do, and which actions the loaded player gets.
#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <ostream>

#include "app/error_box.h"
#include "app/profiles.h"
#include "foundation/result_codes.h"
#include "gui/screens/message_box.h"
#include "online/profile_panels.h"
#include "platform/files.h"
#include "resources/damaged_resources.h"
#include "tests/app/fake_games_manager.h"
#include "tests/online/online_test_support.h"

namespace tovali::test {
namespace {

class ProfilePanelsTest : public OnlineShellTest {
 protected:
  // Players 1 to 3, player 2 deleted: the list has a gap.
  void MakePlayersWithGap() {
    MakeOnlineMain();
    MakePlayer(1, L"Ann");
    MakePlayer(2, L"Bea");
    MakePlayer(3, L"Cid");
    ASSERT_EQ(main_->DeleteUserProfile(2, 0), 0);
  }
  CSelectProfileWnd* ShowChoice() {
    Box().ClearMsg(0);
    Box().ShowMsg(TP_SELECT_PROFILE);
    return dynamic_cast<CSelectProfileWnd*>(Box().GetPanelWindow());
  }
};

TEST_F(ProfilePanelsTest, ChoiceOffersListedPlayersWithFilesOnly) {
  MakePlayersWithGap();
  // A name without its file is not offered either.
  SetUsers(4, {{4, L"Dan"}});
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  std::vector<int32_t> commands;
  std::vector<std::wstring> names;
  for (CeButton* button : panel->GetProfileButtons()) {
    commands.push_back(button->m_dwId);
    CString caption;
    button->GetText(caption);
    names.emplace_back(caption.GetString());
  }
  EXPECT_EQ(commands, (std::vector<int32_t>{2001, 2003}));
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Ann", L"Cid"}));
  EXPECT_NE(BoxItem(IDW_SEL_PROFILE_TXT), nullptr);
  EXPECT_NE(BoxItem(IDW_PANEL_BORDER_TXT), nullptr);
  // The box's own button starts a new profile.
  ASSERT_NE(Box().GetRightButton(), nullptr);
}

// The choice opens on a row with its focus shown, so the first Return
// chooses: the current player's, else the first.
TEST_F(ProfilePanelsTest, TheChoiceOpensOnTheCurrentPlayerElseTheFirst) {
  MakePlayersWithGap();
  // As at the start: the trainer shows before its box offers the choice.
  ASSERT_NE(GetTrainer(), nullptr);
  GetTrainer()->Show(1);
  const std::pair<int32_t, uint32_t> cases[] = {{-1, 2001}, {3, 2003}, {2, 2001}};  // player 2 is not listed
  for (const auto& [current, row] : cases) {
    SCOPED_TRACE(current);
    GetActiveUser().index = current;
    ASSERT_NE(ShowChoice(), nullptr);
    ASSERT_NE(GetFocusWnd(), nullptr);
    EXPECT_EQ(GetFocusWnd()->m_dwId, row);
    Box().CloseMsgBoxNow();
  }
  GetActiveUser().index = -1;
}

TEST_F(ProfilePanelsTest, CommandsOutsideTheListAreIgnored) {
  MakePlayersWithGap();
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  for (intptr_t command : {intptr_t{2000}, intptr_t{2004}, intptr_t{1999}}) {
    SCOPED_TRACE(command);
    EXPECT_EQ(SendMessage(panel, CEM_COMMAND, nullptr, command), CE_MSG_NOT_HANDLED);
    EXPECT_EQ(GetActiveUser().index, -1);
  }
}

TEST_F(ProfilePanelsTest, TapLoadsThePlayerAndClosesTheBox) {
  MakePlayersWithGap();
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  SendMessage(panel, CEM_COMMAND, nullptr, 2003);
  EXPECT_EQ(GetActiveUser().index, 3);
  EXPECT_EQ(std::wstring(GetActiveUser().name.GetString()), L"Cid");
  EXPECT_EQ(Box().GetStackSize(), 0);
  EXPECT_TRUE(GetTrainer()->m_bShown);
  EXPECT_EQ(CurrentMenu(), IDM_BRAIN_TRAIN);
}

// A profile that cannot be loaded is told in its box; the choice comes back
// with the players left, and a new player is asked for only when nobody is.
struct FailedLoadCase {
  const char* what;
  bool onlyOne;  // Ann deleted first: nobody is left
  bool folder;   // a folder in its place (cannot be opened), else cut short
  std::vector<int32_t> offered;
};

std::ostream& operator<<(std::ostream& out, const FailedLoadCase& c) { return out << c.what; }

class FailedChoiceTest : public ProfilePanelsTest, public ::testing::WithParamInterface<FailedLoadCase> {};

TEST_P(FailedChoiceTest, AFailedLoadOffersThePlayersLeft) {
  const FailedLoadCase& c = GetParam();
  MakePlayersWithGap();
  if (c.onlyOne) {
    ASSERT_EQ(main_->DeleteUserProfile(1, 0), 0);
  }
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  if (c.folder) {
    std::filesystem::remove(DataDir() + "User_3.ino");
    std::filesystem::create_directory(DataDir() + "User_3.ino");
  } else {
    std::filesystem::resize_file(DataDir() + "User_3.ino", 30);
  }
  SendMessage(panel, CEM_COMMAND, nullptr, 2003);
  FlushDestroyQueue();
  EXPECT_EQ(GetActiveUser().index, -1);
  ASSERT_NE(FindWndById(IDW_NOTICE_BOX), nullptr) << "the player is told";
  EXPECT_EQ(FindWndById(IDW_ERROR_BOX), nullptr);
  EXPECT_EQ(std::filesystem::exists(DataDir() + "User_3_error.err"), !c.folder);
  if (c.offered.empty()) {
    EXPECT_EQ(CurrentMenu(), IDM_INTRO);
    EXPECT_EQ(main_->MenuManager()->GetCurrentMenu()->m_nMenuParam, INTRO_NEW_PROFILE);
    return;
  }
  EXPECT_EQ(GetModalTop(), FindWndById(IDW_NOTICE_BOX)) << "the box that says why is answered first";
  auto* again = dynamic_cast<CSelectProfileWnd*>(Box().GetPanelWindow());
  ASSERT_NE(again, nullptr) << "the choice is not offered again";
  std::vector<int32_t> commands;
  for (CeButton* button : again->GetProfileButtons()) commands.push_back(button->m_dwId);
  EXPECT_EQ(commands, c.offered);
}

INSTANTIATE_TEST_SUITE_P(Cases, FailedChoiceTest,
                         ::testing::Values(FailedLoadCase{"damaged", false, false, {2001}},
                                           FailedLoadCase{"cannot_be_opened", false, true, {2001}},
                                           FailedLoadCase{"damaged_nobody_left", true, false, {}}),
                         [](const ::testing::TestParamInfo<FailedLoadCase>& info) {
                           return std::string(info.param.what);
                         });

// A choice the program itself cannot carry out (here the chosen player's
// games registry fails) is reported in the box whose answer ends the game,
// never dropped without a word.
TEST_F(ProfilePanelsTest, AChoiceThatFailsInTheProgramIsReported) {
  SetMiniGamesManagerMaker([]() -> IMiniGamesManager* { return new FakeGamesManager; });
  MakePlayersWithGap();
  SetMiniGamesManagerMaker(nullptr);
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  FakeGamesManager::loadGamesResult = CE_E_FAIL;
  SendMessage(panel, CEM_COMMAND, nullptr, 2003);
  FakeGamesManager::loadGamesResult = 0;
  FlushDestroyQueue();
  auto* box = dynamic_cast<CeMessageBox*>(FindWndById(IDW_ERROR_BOX));
  ASSERT_NE(box, nullptr) << "the failed choice is not reported";
  EXPECT_STREQ(box->BodyText().m_strText.GetString(), L"Error loading the list of games.\nExit game.")
      << "nothing failed to save";
  EXPECT_NE(CurrentMenu(), IDM_BRAIN_TRAIN) << "the failed player's screens were opened";
}

// The same failure after a damaged file of the game was met (the registry
// refused what a damaged layout gave it): the box is the one that names the
// file, and its answer ends the game; no other box blames anything else.
TEST_F(ProfilePanelsTest, AChoiceThatFailsOnADamagedFileEndsOnTheBoxThatNamesIt) {
  SetMiniGamesManagerMaker([]() -> IMiniGamesManager* { return new FakeGamesManager; });
  MakePlayersWithGap();
  SetMiniGamesManagerMaker(nullptr);
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  ResetDamagedEntries();
  ResetDamagedFilesNotice();
  ReportDamagedLooseFile(CString(L"/res/KESTROTovali_en.txt"), "differs from what the game was built with");
  FakeGamesManager::loadGamesResult = CE_E_FAIL;
  SendMessage(panel, CEM_COMMAND, nullptr, 2003);
  FakeGamesManager::loadGamesResult = 0;
  FlushDestroyQueue();
  ShowDamagedFilesNotice();
  auto* box = dynamic_cast<CeMessageBox*>(FindWndById(IDW_ERROR_BOX));
  ASSERT_NE(box, nullptr) << "the failed choice is not reported";
  EXPECT_STREQ(box->BodyText().m_strText.GetString(),
               L"The game's files are damaged: KESTROTovali_en.txt differs from what the game was built with. "
               L"Please reinstall the game.");
  EXPECT_TRUE(AreSavesHeld()) << "the run ends on the damage, writing nothing";
  ResetDamagedEntries();
  ResetDamagedFilesNotice();
}

// A name Game.ino lists empty (edited by hand, a list cut short) is never
// offered as a blank row: the start lists the player again under the name
// the profile holds, else the stand-in, which the choice shows.
TEST_F(ProfilePanelsTest, AnEmptyListedNameIsNeverABlankRow) {
  MakeOnlineMain();
  MakePlayer(1, L"Ann");
  MakePlayer(2, L"Bea");  // the profile holds its name
  MakePlayer(3, L"Cid");  // the profile holds none
  MakePlayer(4, L"Dan");  // the profile cannot be opened at the start
  ASSERT_EQ(main_->LoadUserSettings(3, 0), 0);
  GetAppContext().m_Profile.FindSection("main")->DeleteKey("name");
  main_->SaveUserState(0, 1);
  ASSERT_EQ(main_->CloseUser(), 0);
  for (const char* key : {"2_name", "3_name", "4_name"}) {
    app_->Settings().DeleteKey("users", key);
    app_->Settings().SetString("users", key, L"");
  }
  // As the start does before its first screen.
  EFileFaults::FailNext(EFileOp::Open, 100, "User_4.ino", 0, EACCES);
  RecoverPlayerList();
  EFileFaults::Clear();
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  std::vector<std::wstring> names;
  for (CeButton* button : panel->GetProfileButtons()) {
    CString caption;
    button->GetText(caption);
    names.emplace_back(caption.GetString());
  }
  EXPECT_EQ(names, (std::vector<std::wstring>{L"Ann", L"Bea", L"Player 3", L"Player 4"}));
}

// A save cut off before its rename leaves the profile only as its ".tmp"
// copy: the player is offered all the same, and choosing him loads it and
// puts it in place.
TEST_F(ProfilePanelsTest, AProfileLeftAsItsTemporaryCopyIsOfferedAndLoaded) {
  MakePlayersWithGap();
  std::filesystem::rename(DataDir() + "User_3.ino", DataDir() + "User_3.ino.tmp");
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  std::vector<int32_t> commands;
  for (CeButton* button : panel->GetProfileButtons()) commands.push_back(button->m_dwId);
  EXPECT_EQ(commands, (std::vector<int32_t>{2001, 2003}));
  SendMessage(panel, CEM_COMMAND, nullptr, 2003);
  EXPECT_EQ(GetActiveUser().index, 3);
  EXPECT_EQ(std::wstring(GetActiveUser().name.GetString()), L"Cid");
  EXPECT_TRUE(std::filesystem::is_regular_file(DataDir() + "User_3.ino"));
  EXPECT_FALSE(std::filesystem::exists(DataDir() + "User_3.ino.tmp"));
}

// The highest profile number a player can get is offered and chosen like
// any other: its row's command fits.
TEST_F(ProfilePanelsTest, TheHighestProfileNumberIsOfferedAndChosen) {
  MakeOnlineMain();
  MakePlayer(1, L"Ann");
  MakePlayer(kHighestProfileIndex, L"Zed");
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  std::vector<int32_t> commands;
  for (CeButton* button : panel->GetProfileButtons()) commands.push_back(button->m_dwId);
  EXPECT_EQ(commands, (std::vector<int32_t>{2001, CMD_PROFILE_FIRST + kHighestProfileIndex}));
  SendMessage(panel, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + kHighestProfileIndex);
  EXPECT_EQ(GetActiveUser().index, kHighestProfileIndex);
  EXPECT_EQ(std::wstring(GetActiveUser().name.GetString()), L"Zed");
}

TEST_F(ProfilePanelsTest, NewProfileClosesTheLoadedOneAndAsksForAName) {
  MakePlayersWithGap();
  ASSERT_EQ(main_->LoadUserSettings(1, 0), 0);
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  SendMessage(&Box(), CEM_COMMAND, Box().GetRightButton(), MSG_TRAINER_NEXT);
  EXPECT_EQ(GetActiveUser().index, -1);
  EXPECT_EQ(CurrentMenu(), IDM_INTRO);
}

TEST_F(ProfilePanelsTest, ButtonsTakeTheLargestSizeCentredUnderTheHead) {
  MakePlayersWithGap();
  // A long name widens its button; the other follows.
  SetUsers(3, {{3, L"Cidonius Maximus"}});
  CSelectProfileWnd* panel = ShowChoice();
  ASSERT_NE(panel, nullptr);
  std::vector<CeButton*> buttons = panel->GetProfileButtons();
  ASSERT_EQ(buttons.size(), 2u);
  EXPECT_EQ(buttons[0]->GetWidth(), buttons[1]->GetWidth());
  EXPECT_EQ(buttons[0]->GetHeight(), buttons[1]->GetHeight());
  CeText* head = panel->GetHeadText();
  ASSERT_NE(head, nullptr);
  const int32_t headCentre = (head->m_rcWnd.left + head->m_rcWnd.right) / 2;
  for (CeButton* button : buttons) {
    EXPECT_LE(std::abs((button->m_rcWnd.left + button->m_rcWnd.right) / 2 - headCentre), 1);
  }
  // Each button sits below the one before, the layout's top as the gap.
  EXPECT_EQ(buttons[0]->m_rcWnd.top, head->m_rcWnd.bottom + 6);
  EXPECT_EQ(buttons[1]->m_rcWnd.top, buttons[0]->m_rcWnd.bottom + 6);
}

// The actions panel as the profile screen opens it: slot 0 with the
// profile's index, whether it is loaded, and its name.
struct ActionsCase {
  const char* what;
  int32_t current;
  std::vector<int32_t> buttons;
};

std::ostream& operator<<(std::ostream& out, const ActionsCase& c) { return out << c.what; }

class ProfileActionsTest : public OnlineShellTest, public ::testing::WithParamInterface<ActionsCase> {};

TEST_P(ProfileActionsTest, LoadedProfileHasNoLoadButton) {
  const ActionsCase& c = GetParam();
  MakeOnlineMain();
  Box().ClearMsg(0);
  Box().SetMsgValues(0, 3, c.current);
  Box().AddMsgParam(0, L"", L"Cid", -1);
  Box().SetMsgNextBtn(0, 1, &root(), L"Cancel", CMD_PROFILE_ACT_CANCEL, 1, ETrainerButtonRole::kRefuses);
  Box().ShowMsg(TP_PROFILE_ACTIONS);
  auto* panel = dynamic_cast<CProfileActionsWnd*>(Box().GetPanelWindow());
  ASSERT_NE(panel, nullptr);
  ASSERT_NE(panel->GetHeadText(), nullptr);
  EXPECT_EQ(std::wstring(panel->GetHeadText()->m_strText.GetString()), L"Do Cid");
  std::vector<int32_t> found;
  for (int32_t id : BoxItemIds()) {
    if (id >= CMD_PROFILE_ACT_LOAD && id <= CMD_PROFILE_ACT_DELETE) found.push_back(id);
  }
  EXPECT_EQ(found, c.buttons);
  // The first button sits directly below the head text.
  CeWnd* first = BoxItem(c.buttons.front());
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(first->m_rcWnd.top, panel->GetHeadText()->m_rcWnd.bottom + 6);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, ProfileActionsTest,
    ::testing::Values(ActionsCase{"other", 0, {CMD_PROFILE_ACT_LOAD, CMD_PROFILE_ACT_RENAME, CMD_PROFILE_ACT_DELETE}},
                      ActionsCase{"loaded", 1, {CMD_PROFILE_ACT_RENAME, CMD_PROFILE_ACT_DELETE}}),
    [](const ::testing::TestParamInfo<ActionsCase>& info) { return std::string(info.param.what); });

TEST_F(OnlineShellTest, ActionReachesTheBoxTargetWithItsCommand) {
  MakeOnlineMain();
  auto owner = std::make_unique<OwnerWnd>();
  OwnerWnd* target = owner.get();
  target->Create(77, efcRect{0, 0, 10, 10}, main_.get(), 0);
  Box().ClearMsg(0);
  Box().SetMsgValues(0, 1, 0);
  Box().AddMsgParam(0, L"", L"Ann", -1);
  Box().SetMsgNextBtn(0, 1, target, L"Cancel", CMD_PROFILE_ACT_CANCEL, 1, ETrainerButtonRole::kRefuses);
  Box().ShowMsg(TP_PROFILE_ACTIONS);
  CeWnd* rename = BoxItem(CMD_PROFILE_ACT_RENAME);
  ASSERT_NE(rename, nullptr);
  SendMessage(Box().GetPanelWindow(), CEM_COMMAND, rename, CMD_PROFILE_ACT_RENAME);
  ASSERT_FALSE(target->messages.empty());
  const OwnerWnd::Message& m = target->messages.back();
  EXPECT_EQ(m.message, MSG_TRAINER_NEXT);
  EXPECT_EQ(m.p, CMD_PROFILE_ACT_CANCEL);
  EXPECT_EQ(m.n, CMD_PROFILE_ACT_RENAME);
}

}  // namespace
}  // namespace tovali::test
