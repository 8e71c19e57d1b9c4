// The profile screen on the real main window: which rows it builds (gaps,
// missing names or files, the three-piece pieces), renaming, deleting,
// loading and creating.
#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "app/keyboard_wnd.h"
#include "gui/controls/image.h"
#include "app/error_box.h"
#include "online/profile_menu_wnd.h"
#include "online/profile_panels.h"
#include "tests/online/online_test_support.h"

namespace tovali::test {
namespace {

constexpr const char* kPlain = "top_cent_bottom_btn = 0";
constexpr const char* kThreePiece = "top_cent_bottom_btn = 1";
constexpr const char* kActionMenu = "top_cent_bottom_btn = 0\nuse_profile_action_menu = 1";

class ProfileScreenTest : public OnlineShellTest {
 protected:
  void Make(const char* style) { MakeOnlineMain(ProfileSections(style)); }
  CProfileMenuWnd* OpenScreen() {
    main_->ActivateMenu(IDM_PROFILES, 0);
    if (CurrentMenu() != IDM_PROFILES) return nullptr;
    return dynamic_cast<CProfileMenuWnd*>(main_->MenuManager()->GetCurrentMenu());
  }
  std::vector<int32_t> RowIndexes(CProfileMenuWnd& screen) {
    std::vector<int32_t> rows;
    for (int32_t i = 0; i < screen.GetItemCount(); ++i) rows.push_back(screen.GetItem(i).user_index);
    return rows;
  }
  // The ids of the list's items of one kind of window, in list order.
  std::vector<int32_t> ListIds(CProfileMenuWnd& screen, int32_t low, int32_t high) {
    std::vector<int32_t> ids;
    for (int32_t i = 0; i < screen.List().GetItemCount(); ++i) {
      CeWnd* item = screen.List().GetItem(i);
      if (IsValidWnd(item) && item->m_dwId >= low && item->m_dwId < high) ids.push_back(item->m_dwId);
    }
    return ids;
  }
  // Ann (1) and Bob (2), one of them loaded, and the screen opened.
  CProfileMenuWnd* OpenWithAnnAndBob(int32_t loaded) {
    MakePlayer(1, L"Ann");
    MakePlayer(2, L"Bob");
    EXPECT_EQ(main_->LoadUserSettings(loaded, 0), 0);
    return OpenScreen();
  }
  std::wstring Caption(const SProfileItem& item) {
    CString caption;
    if (CeButton* button = item.button.Get()) button->GetText(caption);
    return caption.GetString();
  }
  // Players 1 to 4, player 2 deleted; player 3 loaded.
  void MakeFourWithGap() {
    MakePlayer(1, L"Ann");
    MakePlayer(2, L"Bea");
    MakePlayer(3, L"Cid");
    MakePlayer(4, L"Dan");
    ASSERT_EQ(main_->DeleteUserProfile(2, 0), 0);
    ASSERT_EQ(main_->LoadUserSettings(3, 0), 0);
  }
};

TEST_F(ProfileScreenTest, RowsSkipTheGapAndPiecesFollowTheRowCount) {
  Make(kThreePiece);
  MakeFourWithGap();
  CProfileMenuWnd* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(RowIndexes(*screen), (std::vector<int32_t>{1, 3, 4}));
  EXPECT_EQ(ListIds(*screen, 2000, 2010), (std::vector<int32_t>{2001, 2003, 2004}));
  EXPECT_EQ(ListIds(*screen, 8000, 9000), (std::vector<int32_t>{8001, 8003, 8004}));
  EXPECT_EQ(ListIds(*screen, 6000, 7000), (std::vector<int32_t>{6001, 6003, 6004}));
  // Rows follow each other from the start offset, the gap below each.
  EXPECT_EQ(screen->GetItem(0).button->m_rcWnd.top, 5);
  EXPECT_EQ(screen->GetItem(1).button->m_rcWnd.top, 5 + 40 + 2);
  EXPECT_EQ(screen->GetItem(2).button->m_rcWnd.top, 5 + 2 * 42);
  // The loaded player is marked and selected.
  EXPECT_EQ(screen->GetItem(1).current, 1);
  ASSERT_NE(screen->GetSelectedItem(), nullptr);
  EXPECT_EQ(screen->GetSelectedItem()->user_index, 3);
}

TEST_F(ProfileScreenTest, SingleThreePieceProfileGetsADisabledBlankRow) {
  Make(kThreePiece);
  MakePlayer(1, L"Ann");
  CProfileMenuWnd* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  ASSERT_EQ(screen->GetItemCount(), 2);
  const SProfileItem& blank = screen->GetItem(1);
  EXPECT_EQ(blank.user_index, 2);
  EXPECT_TRUE(blank.name.IsEmpty());
  ASSERT_NE(blank.button.Get(), nullptr);
  EXPECT_EQ(blank.button->GetState(), CE_BS_DISABLED);
  // The blank row has no marker; it can never be selected.
  EXPECT_EQ(ListIds(*screen, 6000, 7000), (std::vector<int32_t>{6001}));
  EXPECT_EQ(screen->SelectProfile(2, 0, 0), 0);
}

TEST_F(ProfileScreenTest, NameWithoutFileAndFileWithoutNameAreNotListed) {
  Make(kPlain);
  MakePlayer(1, L"Ann");
  MakePlayer(2, L"Bea");
  std::filesystem::remove(DataDir() + "User_2.ino");
  MakePlayer(3, L"Cid");
  app_->Settings().DeleteKey("users", "3_name");
  CProfileMenuWnd* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(RowIndexes(*screen), (std::vector<int32_t>{1}));
}

TEST_F(ProfileScreenTest, RenamingTheLoadedPlayerChangesCaptionListAndName) {
  Make(kPlain);
  CProfileMenuWnd* screen = OpenWithAnnAndBob(2);
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(Caption(screen->GetItem(1)), L"[Bob]");
  EXPECT_EQ(Caption(screen->GetItem(0)), L"Ann");
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 2);
  screen->OnCommand(CMD_PROFILE_RENAME, nullptr);
  CKeyboardWnd* entry = NameEntry();
  ASSERT_NE(entry, nullptr);
  EXPECT_EQ(std::wstring(entry->m_strText.GetString()), L"Bob");
  EnterName(L"Robert");
  EXPECT_EQ(Caption(screen->GetItem(1)), L"[Robert]");
  EXPECT_EQ(std::wstring(GetActiveUser().name.GetString()), L"Robert");
  EXPECT_EQ(Listed(2), L"Robert");
  // The list is on disk at once.
  CGameSettings reread;
  CString id;
  ASSERT_EQ(reread.Load(GetDataPath(), &id), 1);
  EXPECT_EQ(std::wstring(reread.GetString("users", "2_name", L"").GetString()), L"Robert");
}

TEST_F(ProfileScreenTest, AnEmptyNewNameKeepsTheOldOne) {
  Make(kPlain);
  MakePlayer(1, L"Ann");
  CProfileMenuWnd* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 1);
  screen->OnCommand(CMD_PROFILE_RENAME, nullptr);
  EnterName(L"   ");
  EXPECT_EQ(Listed(1), L"Ann");
  EXPECT_EQ(Caption(screen->GetItem(0)), L"Ann");
}

TEST_F(ProfileScreenTest, DeletingTheLoadedPlayerEndsOnTheIntro) {
  Make(kPlain);
  CProfileMenuWnd* screen = OpenWithAnnAndBob(2);
  ASSERT_NE(screen, nullptr);
  screen->OnCommand(CMD_PROFILE_DELETE, nullptr);
  ASSERT_EQ(Box().GetTopEntry(), 0);
  SendMessage(screen, MSG_TRAINER_BACK, reinterpret_cast<void*>(intptr_t{CMD_PROFILE_DEL_YES}), 0);
  EXPECT_EQ(CurrentMenu(), IDM_INTRO);
  EXPECT_EQ(GetActiveUser().index, -1);
  EXPECT_FALSE(ProfileFileExists(2));
  EXPECT_TRUE(Listed(2).empty());
  EXPECT_EQ(app_->Settings().GetInt("users", "count", 0), 2);
}

TEST_F(ProfileScreenTest, DeletingAnotherPlayerRebuildsWithTheLoadedSelected) {
  Make(kPlain);
  CProfileMenuWnd* screen = OpenWithAnnAndBob(2);
  ASSERT_NE(screen, nullptr);
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 1);
  screen->OnCommand(CMD_PROFILE_DELETE, nullptr);
  SendMessage(screen, MSG_TRAINER_BACK, reinterpret_cast<void*>(intptr_t{CMD_PROFILE_DEL_YES}), 0);
  FlushDestroyQueue();
  auto* rebuilt = dynamic_cast<CProfileMenuWnd*>(main_->MenuManager()->GetCurrentMenu());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, screen);
  EXPECT_EQ(RowIndexes(*rebuilt), (std::vector<int32_t>{2}));
  ASSERT_NE(rebuilt->GetSelectedItem(), nullptr);
  EXPECT_EQ(rebuilt->GetSelectedItem()->user_index, 2);
  EXPECT_FALSE(ProfileFileExists(1));
  EXPECT_EQ(GetActiveUser().index, 2);
}

TEST_F(ProfileScreenTest, NoKeepsEverything) {
  Make(kPlain);
  MakePlayer(1, L"Ann");
  CProfileMenuWnd* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 1);
  screen->OnCommand(CMD_PROFILE_DELETE, nullptr);
  SendMessage(screen, MSG_TRAINER_NEXT, reinterpret_cast<void*>(intptr_t{CMD_PROFILE_DEL_NO}), 0);
  EXPECT_TRUE(ProfileFileExists(1));
  EXPECT_EQ(Listed(1), L"Ann");
  EXPECT_EQ(CurrentMenu(), IDM_PROFILES);
}

TEST_F(ProfileScreenTest, LoadWaitsForTheNextTick) {
  Make(kPlain);
  CProfileMenuWnd* screen = OpenWithAnnAndBob(1);
  ASSERT_NE(screen, nullptr);
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 2);
  screen->OnCommand(CMD_PROFILE_LOAD, nullptr);
  EXPECT_EQ(GetActiveUser().index, 1);
  Tick(1);
  EXPECT_EQ(GetActiveUser().index, 2);
  EXPECT_EQ(CurrentMenu(), IDM_BRAIN_TRAIN);
}

// A damaged profile chosen here is kept aside and said; the game goes on
// with the player who was playing, on the list without the damaged one.
TEST_F(ProfileScreenTest, ChoosingADamagedProfileKeepsTheGameRunning) {
  Make(kPlain);
  CProfileMenuWnd* screen = OpenWithAnnAndBob(1);
  ASSERT_NE(screen, nullptr);
  std::filesystem::resize_file(DataDir() + "User_2.ino", 30);
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 2);
  screen->OnCommand(CMD_PROFILE_LOAD, nullptr);
  Tick(1);
  FlushDestroyQueue();
  EXPECT_EQ(FindWndById(IDW_ERROR_BOX), nullptr) << "no box that ends the game";
  EXPECT_NE(GetRootWnd()->m_nResult, RESULT_EXIT);
  EXPECT_NE(GetRootWnd()->m_nResult, RESULT_QUIT);
  EXPECT_TRUE(std::filesystem::exists(DataDir() + "User_2_error.err"));
  EXPECT_TRUE(Listed(2).empty());
  EXPECT_EQ(GetActiveUser().index, 1);
  ASSERT_EQ(CurrentMenu(), IDM_PROFILES);
  auto* rebuilt = dynamic_cast<CProfileMenuWnd*>(main_->MenuManager()->GetCurrentMenu());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_EQ(RowIndexes(*rebuilt), (std::vector<int32_t>{1}));
}

// A profile that cannot be opened (a folder where it was) is not damaged:
// nothing is moved, its player stays listed, and the player who was playing
// comes back on the profile screen.
TEST_F(ProfileScreenTest, AProfileThatCannotBeOpenedBringsThePreviousPlayerBack) {
  Make(kPlain);
  CProfileMenuWnd* screen = OpenWithAnnAndBob(1);
  ASSERT_NE(screen, nullptr);
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 2);
  std::filesystem::remove(DataDir() + "User_2.ino");
  std::filesystem::create_directory(DataDir() + "User_2.ino");
  screen->OnCommand(CMD_PROFILE_LOAD, nullptr);
  Tick(1);
  FlushDestroyQueue();
  EXPECT_EQ(FindWndById(IDW_ERROR_BOX), nullptr) << "no box that ends the game";
  EXPECT_NE(FindWndById(IDW_NOTICE_BOX), nullptr) << "the player is told";
  EXPECT_TRUE(std::filesystem::is_directory(DataDir() + "User_2.ino"));
  EXPECT_FALSE(std::filesystem::exists(DataDir() + "User_2_error.err"));
  EXPECT_EQ(Listed(2), L"Bob");
  EXPECT_EQ(GetActiveUser().index, 1);
  ASSERT_EQ(CurrentMenu(), IDM_PROFILES);
  auto* rebuilt = dynamic_cast<CProfileMenuWnd*>(main_->MenuManager()->GetCurrentMenu());
  ASSERT_NE(rebuilt, nullptr);
  EXPECT_NE(rebuilt, screen);
}

// The highest number a player can get is listed, with ids that fit, and
// chosen like any other.
TEST_F(ProfileScreenTest, TheHighestProfileNumberIsListedAndChosen) {
  Make(kThreePiece);
  MakePlayer(1, L"Ann");
  MakePlayer(kHighestProfileIndex, L"Zed");
  ASSERT_EQ(main_->LoadUserSettings(1, 0), 0);
  CProfileMenuWnd* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(RowIndexes(*screen), (std::vector<int32_t>{1, kHighestProfileIndex}));
  EXPECT_EQ(ListIds(*screen, 8000 + kHighestProfileIndex, 8001 + kHighestProfileIndex),
            (std::vector<int32_t>{8000 + kHighestProfileIndex}));
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + kHighestProfileIndex);
  ASSERT_NE(screen->GetSelectedItem(), nullptr);
  EXPECT_EQ(screen->GetSelectedItem()->user_index, kHighestProfileIndex);
  screen->OnCommand(CMD_PROFILE_LOAD, nullptr);
  Tick(1);
  EXPECT_EQ(GetActiveUser().index, kHighestProfileIndex);
}

// "count" lowered by hand hides nobody: a listed name above it is a player.
TEST_F(ProfileScreenTest, NamesAboveALoweredCountAreListed) {
  Make(kPlain);
  MakePlayer(1, L"Ann");
  MakePlayer(2, L"Bob");
  app_->Settings().SetInt("users", "count", 1);
  CProfileMenuWnd* screen = OpenScreen();
  ASSERT_NE(screen, nullptr);
  EXPECT_EQ(RowIndexes(*screen), (std::vector<int32_t>{1, 2}));
}

// New profile keeps the player loaded while the welcome and the name entry
// ask: each way back (the welcome's Back, the entry's Cancel) lands on the
// profile screen with that player loaded and nothing written; a name given
// makes the new player, the one before saved and closed.
TEST_F(ProfileScreenTest, NewProfileCanBeLeftUntilANameIsGiven) {
  Make(kPlain);
  CProfileMenuWnd* screen = OpenWithAnnAndBob(2);
  ASSERT_NE(screen, nullptr);
  enum class Leave { kWelcomeBack, kEntryCancel };
  for (Leave leave : {Leave::kWelcomeBack, Leave::kEntryCancel}) {
    SCOPED_TRACE(leave == Leave::kWelcomeBack ? "the welcome's Back" : "the name entry's Cancel");
    auto* current = dynamic_cast<CProfileMenuWnd*>(main_->MenuManager()->GetCurrentMenu());
    ASSERT_NE(current, nullptr);
    current->OnCommand(CMD_PROFILE_CREATE, nullptr);
    ASSERT_EQ(CurrentMenu(), IDM_INTRO);
    EXPECT_EQ(GetActiveUser().index, 2) << "still loaded while asked";
    Tick(1);
    ASSERT_TRUE(WelcomeShown());
    ASSERT_NE(Box().GetLeftButton(), nullptr);
    EXPECT_TRUE(Box().GetLeftButton()->m_bShown) << "the welcome offers Back";
    if (leave == Leave::kWelcomeBack) {
      SendMessage(&Box(), CEM_COMMAND, Box().GetLeftButton(), MSG_TRAINER_BACK);
    } else {
      PressNext();
      CKeyboardWnd* entry = NameEntry();
      ASSERT_NE(entry, nullptr);
      ASSERT_NE(entry->GetCancelButton(), nullptr);
      EXPECT_TRUE(entry->GetCancelButton()->m_bShown);
      entry->GetEditBox()->SetText(L"Cid");
      entry->OnCommand(MSG_KEYBOARD_CANCEL, nullptr);
    }
    FlushDestroyQueue();
    EXPECT_EQ(CurrentMenu(), IDM_PROFILES);
    EXPECT_EQ(GetActiveUser().index, 2);
    EXPECT_EQ(std::wstring(GetActiveUser().name.GetString()), L"Bob");
    EXPECT_EQ(app_->Settings().GetInt("users", "count", 0), 2);
    EXPECT_FALSE(ProfileFileExists(3));
    EXPECT_EQ(Listed(1), L"Ann");
    EXPECT_EQ(Listed(2), L"Bob");
  }

  auto* current = dynamic_cast<CProfileMenuWnd*>(main_->MenuManager()->GetCurrentMenu());
  ASSERT_NE(current, nullptr);
  current->OnCommand(CMD_PROFILE_CREATE, nullptr);
  Tick(1);
  PressNext();
  EnterName(L"Cid");
  EXPECT_EQ(GetActiveUser().index, 3);
  EXPECT_EQ(std::wstring(GetActiveUser().name.GetString()), L"Cid");
  EXPECT_EQ(Listed(2), L"Bob");
  EXPECT_EQ(Listed(3), L"Cid");
  EXPECT_TRUE(ProfileFileExists(2));
}

TEST_F(ProfileScreenTest, ActionPanelCommandsComeBackToTheScreen) {
  Make(kActionMenu);
  CProfileMenuWnd* screen = OpenWithAnnAndBob(1);
  ASSERT_NE(screen, nullptr);
  // The screen has no action buttons of its own.
  EXPECT_EQ(screen->GetActionButton(CMD_PROFILE_LOAD), nullptr);
  SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 2);
  ASSERT_EQ(Box().GetTopEntry(), TP_PROFILE_ACTIONS);
  CeWnd* load = BoxItem(CMD_PROFILE_ACT_LOAD);
  ASSERT_NE(load, nullptr);
  SendMessage(Box().GetPanelWindow(), CEM_COMMAND, load, CMD_PROFILE_ACT_LOAD);
  Tick(1);
  EXPECT_EQ(GetActiveUser().index, 2);
}

// The action panel's Rename closes the panel for the name entry; once the
// entry closes, OK or Cancel, the focus is back on the row that opened the
// panel, never nowhere.
TEST_F(ProfileScreenTest, AfterTheActionPanelsRenameTheFocusIsBackOnTheRowThatOpenedIt) {
  Make(kActionMenu);
  MakePlayer(1, L"Ann");
  MakePlayer(2, L"Bob");
  ASSERT_EQ(main_->LoadUserSettings(1, 0), 0);
  for (const bool confirm : {true, false}) {
    SCOPED_TRACE(confirm ? "OK" : "Cancel");
    CProfileMenuWnd* screen = OpenScreen();
    ASSERT_NE(screen, nullptr);
    SetDefaultKeyMap(GetFrameworkKeys());
    CeButton* row = screen->GetItem(1).button.Get();
    ASSERT_NE(row, nullptr);
    SetFocus(row);
    Frame();
    KeyPress(GetFrameworkKeys().key[kKeyEntrySelect]);
    Frame();
    ASSERT_EQ(Box().GetTopEntry(), TP_PROFILE_ACTIONS);
    CeWnd* rename = BoxItem(CMD_PROFILE_ACT_RENAME);
    ASSERT_NE(rename, nullptr);
    // Rename pressed on the panel, the focus on it.
    SetFocus(rename);
    SendMessage(Box().GetPanelWindow(), CEM_COMMAND, rename, CMD_PROFILE_ACT_RENAME);
    Frame();
    CKeyboardWnd* entry = NameEntry();
    ASSERT_NE(entry, nullptr) << "the name entry is up";
    if (confirm) {
      EnterName(L"Bea");
    } else {
      entry->OnCommand(MSG_KEYBOARD_CANCEL, nullptr);
    }
    Frame();
    Frame();
    EXPECT_EQ(NameEntry(), nullptr);
    EXPECT_EQ(GetFocusWnd(), screen->GetItem(1).button.Get()) << "the row that opened the panel";
    EXPECT_EQ(WholeRepaintDifference(), "");
    EXPECT_EQ(Caption(screen->GetItem(1)), confirm ? L"Bea" : L"Bea") << "Cancel keeps the name";
    main_->ActivateMenu(IDM_INTRO, 0);
    Frame();
  }
}

TEST_F(ProfileScreenTest, ARowChosenBySelectHandsTheFocusOnFromTheList) {
  Make(kPlain);
  CProfileMenuWnd* screen = OpenWithAnnAndBob(1);
  ASSERT_NE(screen, nullptr);
  CeButton* row = screen->GetItem(1).button.Get();
  ASSERT_NE(row, nullptr);
  SetFocus(row);
  // The select key's click: the command, then the "move focus on" message.
  SendMessage(screen, CEM_COMMAND, nullptr, row->m_dwId);
  SetFocus(row);
  SendMessage(screen, CEM_KEY_COMMAND, nullptr, row->m_dwId);
  CeWnd* focus = GetFocusWnd();
  EXPECT_NE(focus, row);
  EXPECT_FALSE(focus != nullptr && focus->GetParent() == &screen->List()) << "the focus left the rows";
}

// Return on another player's row brings up Load and hands the focus to it,
// the forward action, with its ring in that frame; the foot is walked in the
// order it is drawn (Load, Rename, Delete, then New profile).
TEST_F(ProfileScreenTest, ReturnOnAnotherRowFocusesLoadFirstOfTheFoot) {
  Make(kPlain);
  CProfileMenuWnd* screen = OpenWithAnnAndBob(2);
  ASSERT_NE(screen, nullptr);
  CeButton* load = screen->GetActionButton(CMD_PROFILE_LOAD);
  CeButton* rename = screen->GetActionButton(CMD_PROFILE_RENAME);
  CeButton* remove = screen->GetActionButton(CMD_PROFILE_DELETE);
  CeButton* create = screen->GetActionButton(CMD_PROFILE_CREATE);
  ASSERT_TRUE(load != nullptr && rename != nullptr && remove != nullptr && create != nullptr);
  // The foot's buttons in the screen's tab order, those that can take the focus.
  auto foot = [&] {
    efcArray<CeWnd*, CeWnd*> stops;
    screen->GetTabStops(&stops);
    std::vector<CeWnd*> buttons;
    for (int32_t i = 0; i < stops.GetSize(); ++i) {
      if (stops[i] == load || stops[i] == rename || stops[i] == remove || stops[i] == create) {
        buttons.push_back(stops[i]);
      }
    }
    return buttons;
  };
  EXPECT_EQ(foot(), (std::vector<CeWnd*>{rename, remove, create})) << "no Load on the loaded player's row";

  SetDefaultKeyMap(GetFrameworkKeys());
  Frame();
  KeyPress(GetFrameworkKeys().key[kKeyEntryUp]);
  Frame();
  ASSERT_EQ(GetFocusWnd(), screen->GetItem(0).button.Get()) << "Up goes to Ann's row";
  KeyPress(GetFrameworkKeys().key[kKeyEntrySelect]);
  Frame();
  EXPECT_TRUE(load->IsShownRecursively());
  EXPECT_EQ(GetFocusWnd(), load);
  EXPECT_EQ(WholeRepaintDifference(), "");
  EXPECT_EQ(foot(), (std::vector<CeWnd*>{load, rename, remove, create}));
}

// The list of sixteen players, too long for its frame, with its arrows at
// `up` and `down`: the list's top and bottom.
class ProfileArrowsTest : public ProfileScreenTest {
 protected:
  std::pair<int32_t, int32_t> ListSpan(const char* up, const char* down) {
    MakeOnlineMain(ProfileSections(kPlain) + "[profile_scroll_up_btn]\nrect = " + up +
                   "\nrel_ID = 11004 0 0 0\n[profile_scroll_down_btn]\nrect = " + down + "\nrel_ID = 11004 0 0 0\n");
    for (int32_t i = 1; i <= 16; ++i) MakePlayer(i, L"Ann");
    EXPECT_EQ(main_->LoadUserSettings(1, 0), 0);
    CProfileMenuWnd* screen = OpenScreen();
    if (screen == nullptr) return {-1, -1};
    return {screen->List().m_rcWnd.top, screen->List().m_rcWnd.bottom};
  }
};

// Arrows above and below the list take their room from it.
TEST_F(ProfileArrowsTest, ArrowsOverTheListShortenIt) {
  EXPECT_EQ(ListSpan("20 60 30 60", "20 460 30 30"), std::make_pair(120, 461));
}

// Arrows in a column beside the list leave its rows where the layout put them.
TEST_F(ProfileArrowsTest, ArrowsBesideTheListKeepItsLength) {
  EXPECT_EQ(ListSpan("330 100 20 20", "330 480 20 20"), std::make_pair(100, 500));
}

}  // namespace
}  // namespace tovali::test
