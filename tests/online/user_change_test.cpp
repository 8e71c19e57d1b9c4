// A player change that fails, driven from each of the three screens that
// change the player (the intro with its only player, the choice at the
// start, the profile screen): the player meets the same words and the same
// way back wherever they chose.
#include <gtest/gtest.h>

#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

#include "app/error_box.h"
#include "app/intro_wnd.h"
#include "app/profiles.h"
#include "gui/screens/message_box.h"
#include "online/profile_menu_wnd.h"
#include "online/profile_panels.h"
#include "tests/app/fake_games_manager.h"
#include "tests/online/online_test_support.h"

namespace tovali::test {
namespace {

enum class Screen { kIntro, kChoice, kProfiles };
enum class Failure { kDamaged, kProgram };
// Where the player lands after a profile that could not be used.
enum class WayBack { kNewPlayer, kChoiceAgain, kPreviousPlayer };

struct ChangeCase {
  const char* what;
  Screen screen;
  Failure failure;
  WayBack wayBack;  // for a damaged profile
};

std::ostream& operator<<(std::ostream& out, const ChangeCase& c) { return out << c.what; }

// The games' registry cannot be read: the program, not the profile, failed.
class BrokenRegistry : public FakeGamesManager {
 public:
  void ShowManager(int32_t) override {}
  int32_t LoadGames() override { return -1; }
};

class PlayerChangeTest : public OnlineShellTest {
 protected:
  // Bea (2) is the one chosen; Ann (1) is there too except for the intro,
  // which loads its only player without asking.
  void MakePlayers(bool withAnn) {
    CMainWnd maker;
    for (const auto& [index, name] : {std::pair{1, L"Ann"}, std::pair{2, L"Bea"}}) {
      if (index == 1 && !withAnn) continue;
      GetActiveUser().name = name;
      ASSERT_EQ(maker.LoadUserSettings(index, 1), PROFILE_CREATED);
      ASSERT_EQ(maker.CloseUser(), 0);
    }
  }
  void Fail(Failure failure) {
    if (failure == Failure::kDamaged) {
      std::filesystem::resize_file(DataDir() + "User_2.ino", 30);
    } else {
      // The main window deletes it; the shell here had no games.
      ASSERT_EQ(main_->ExchangeGamesManager(new BrokenRegistry), nullptr);
    }
  }
  void ChooseOnTheChoice(int32_t index) {
    auto* panel = dynamic_cast<CSelectProfileWnd*>(Box().GetPanelWindow());
    ASSERT_NE(panel, nullptr) << "the choice is offered";
    SendMessage(panel, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + index);
  }
  std::wstring BodyOf(int32_t id) {
    auto* box = static_cast<CeMessageBox*>(FindWndById(id));
    return box != nullptr ? std::wstring(box->BodyText().m_strText.GetString()) : L"(no box)";
  }
  // Ann chosen on the start's choice, then the profile screen as the extra
  // menu opens it.
  CProfileMenuWnd* AnnOnTheProfileScreen() {
    ChooseOnTheChoice(1);
    EXPECT_EQ(GetActiveUser().index, 1);
    main_->ActivateMenu(IDM_PROFILES, 0);
    return dynamic_cast<CProfileMenuWnd*>(main_->MenuManager()->GetCurrentMenu());
  }
};

class UserChangeTest : public PlayerChangeTest, public ::testing::WithParamInterface<ChangeCase> {};

TEST_P(UserChangeTest, AFailedLoadMeetsTheSamePolicyOnEveryScreen) {
  const ChangeCase& c = GetParam();
  MakePlayers(c.screen != Screen::kIntro);
  MakeOnlineMain(ProfileSections("top_cent_bottom_btn = 0"));
  if (c.screen == Screen::kIntro) Fail(c.failure);
  Tick(30);  // the intro decides
  if (c.screen == Screen::kChoice) {
    Fail(c.failure);
    ChooseOnTheChoice(2);
  } else if (c.screen == Screen::kProfiles) {
    CProfileMenuWnd* screen = AnnOnTheProfileScreen();
    ASSERT_NE(screen, nullptr);
    SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 2);
    Fail(c.failure);
    screen->OnCommand(CMD_PROFILE_LOAD, nullptr);
    Tick(1);
  }
  FlushDestroyQueue();

  if (c.failure == Failure::kProgram) {
    EXPECT_EQ(BodyOf(IDW_ERROR_BOX), L"Error loading the list of games.\nExit game.") << "nothing failed to save";
    auto* box = static_cast<CeMessageBox*>(FindWndById(IDW_ERROR_BOX));
    ASSERT_NE(box, nullptr);
    SendMessage(box->m_pNotify, CEM_MSGBOX_RESULT, box, IDOK);
    EXPECT_EQ(main_->m_nResult, RESULT_EXIT) << "the answer ends the game";
    return;
  }
  EXPECT_EQ(FindWndById(IDW_ERROR_BOX), nullptr) << "a damaged profile does not end the game";
  EXPECT_EQ(BodyOf(IDW_NOTICE_BOX), L"The profile User_2.ino is damaged. It was kept as User_2_error.err.");
  EXPECT_TRUE(std::filesystem::exists(DataDir() + "User_2_error.err"));
  EXPECT_TRUE(Listed(2).empty());
  switch (c.wayBack) {
    case WayBack::kNewPlayer:
      EXPECT_EQ(GetActiveUser().index, -1);
      EXPECT_EQ(CurrentMenu(), IDM_INTRO);
      EXPECT_EQ(main_->MenuManager()->GetCurrentMenu()->m_nMenuParam, INTRO_NEW_PROFILE);
      break;
    case WayBack::kChoiceAgain: {
      EXPECT_EQ(GetActiveUser().index, -1);
      EXPECT_EQ(GetModalTop(), FindWndById(IDW_NOTICE_BOX)) << "the box that says why is answered first";
      auto* again = dynamic_cast<CSelectProfileWnd*>(Box().GetPanelWindow());
      ASSERT_NE(again, nullptr) << "the choice is not offered again";
      std::vector<int32_t> rows;
      for (CeButton* row : again->GetProfileButtons()) rows.push_back(row->m_dwId);
      EXPECT_EQ(rows, std::vector<int32_t>{CMD_PROFILE_FIRST + 1});
      break;
    }
    case WayBack::kPreviousPlayer:
      EXPECT_EQ(GetActiveUser().index, 1);
      EXPECT_EQ(CurrentMenu(), IDM_PROFILES);
      break;
  }
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UserChangeTest,
    ::testing::Values(
        // Nobody was playing and nobody is left: a new player is asked for.
        ChangeCase{"intro_damaged", Screen::kIntro, Failure::kDamaged, WayBack::kNewPlayer},
        // Nobody was playing: the choice comes back with the players left.
        ChangeCase{"choice_damaged", Screen::kChoice, Failure::kDamaged, WayBack::kChoiceAgain},
        // The player who was playing comes back.
        ChangeCase{"profiles_damaged", Screen::kProfiles, Failure::kDamaged, WayBack::kPreviousPlayer},
        ChangeCase{"intro_program", Screen::kIntro, Failure::kProgram, WayBack::kNewPlayer},
        ChangeCase{"choice_program", Screen::kChoice, Failure::kProgram, WayBack::kNewPlayer},
        ChangeCase{"profiles_program", Screen::kProfiles, Failure::kProgram, WayBack::kNewPlayer}),
    [](const ::testing::TestParamInfo<ChangeCase>& info) { return std::string(info.param.what); });

// The loaded player chosen again (on the choice, or on the profile screen
// whose Load was pressed for another row and the player's own row chosen
// before the load ran) stays loaded: the screen they leave comes back, and
// what the game holds is never given up for the file on disk, even when the
// save of it just failed.
class SamePlayerTest : public PlayerChangeTest, public ::testing::WithParamInterface<Screen> {};

TEST_P(SamePlayerTest, TheLoadedPlayerChosenAgainComesBackToTheScreenTheyLeft) {
  MakePlayers(true);
  MakeOnlineMain(ProfileSections("top_cent_bottom_btn = 0"));
  Tick(30);  // the intro decides
  CProfileMenuWnd* screen = AnnOnTheProfileScreen();
  ASSERT_NE(screen, nullptr);
  // Played since the last save, which now fails.
  SIniSectionInfo* played = FindOrAddProfileSection(-1, "interesting_facts");
  played->DeleteKey("last_opened_fact_index");
  played->SetInt("last_opened_fact_index", 9);
  EFileFaults::FailNext(EFileOp::Create, 100, "User_1.ino.tmp");
  if (GetParam() == Screen::kChoice) {
    Box().ClearMsg(0);
    Box().ShowMsg(TP_SELECT_PROFILE);
    ChooseOnTheChoice(1);
  } else {
    SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 2);
    screen->OnCommand(CMD_PROFILE_LOAD, nullptr);
    SendMessage(screen, CEM_COMMAND, nullptr, CMD_PROFILE_FIRST + 1);
    Tick(1);
  }
  FlushDestroyQueue();
  EFileFaults::Clear();
  EXPECT_EQ(GetActiveUser().index, 1);
  EXPECT_EQ(CurrentMenu(), IDM_PROFILES) << "not the screen they left";
  EXPECT_EQ(Box().GetStackSize(), 0) << "the choice is left open";
  SIniSectionInfo* facts = GetAppContext().m_Profile.FindSection("interesting_facts");
  ASSERT_NE(facts, nullptr);
  EXPECT_EQ(facts->GetInt("last_opened_fact_index", 0), 9) << "what was played since the last save is lost";
}

INSTANTIATE_TEST_SUITE_P(Roads, SamePlayerTest, ::testing::Values(Screen::kChoice, Screen::kProfiles),
                         [](const ::testing::TestParamInfo<Screen>& info) {
                           return std::string(info.param == Screen::kChoice ? "choice" : "profile_screen");
                         });

}  // namespace
}  // namespace tovali::test
