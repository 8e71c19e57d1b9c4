// The mini-games manager: the registry, starting and closing a run, saving
// and restoring a running game.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

#include "app/app_ids.h"
#include "foundation/result_codes.h"
#include "games/game_shells.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "tests/games/common/minigame_test_support.h"
#include "tests/games/game_fixtures.h"

namespace tovali::test {
namespace {

class ManagerTest : public MiniGameTest {
 protected:
  // Starts `game`'s easy run, brings it into play and saves it there, then
  // closes it: a run as a player who quits in play leaves it. Its own
  // assertions end only this call: callers check HasFatalFailure.
  void SaveEasyRunInPlay(CMiniGames_ManagerWnd& manager, uint32_t game) {
    ASSERT_EQ(manager.StartGame(MakeMGID(game, 0), MGF_FREE_PLAY), 0);
    CMiniGame_BaseWnd* shell = manager.GetGameWnd();
    for (int step = 0; step < 4 && shell->GetGameState() < GS_PLAY; ++step) {
      shell->ProcessMessage(MSG_TRAINER_NEXT, nullptr, 0);
    }
    ASSERT_EQ(shell->GetGameState(), GS_PLAY);
    Tick(2);
    ASSERT_EQ(manager.SaveGame(), 1);
    manager.CloseGame();
    FlushDestroyQueue();
  }
};

TEST_F(ManagerTest, NewProfileOpensTheDefaultListAndSkipsBadEntries) {
  MakeManager();
  // "nothing_here" has no section and "fake_bad" a difficulty of 4.
  ASSERT_EQ(manager_->GetGameCount(), 3);
  EXPECT_EQ(manager_->GetTotalGamesCount(), 3);
  const SMiniGameDescription* easy = manager_->GetGame(0);
  EXPECT_EQ(easy->mg_id, 9010u);
  EXPECT_EQ(easy->index, 1);
  EXPECT_EQ(easy->flags, MGI_OPENED | MGI_AVAILABLE);
  EXPECT_EQ(easy->skill, 10);
  EXPECT_EQ(easy->pass_count, 0u);
  EXPECT_EQ(easy->logo_img, 0x2Au);
  EXPECT_EQ(easy->bm_dif_arr.GetSize(), 8);
  EXPECT_STREQ(easy->short_name.GetString(), L"Fake");
  EXPECT_EQ(manager_->GetGame(1)->flags, 0u);
  EXPECT_EQ(manager_->GetGame(2)->mg_id, 9012u);
  EXPECT_EQ(manager_->GetGame(2)->index, 3 + 1);  // the dropped entry took a number too
}

TEST_F(ManagerTest, ProfileSectionsRuleOverTheDefaultList) {
  SIniSectionInfo* saved = AddProfileSection("fake_medium");
  saved->SetUInt("flags", 7);
  saved->SetInt("skill", 3);
  saved->SetUInt("pass_count", 4);
  MakeManager();
  const SMiniGameDescription* medium = manager_->FindGame(9011);
  ASSERT_NE(medium, nullptr);
  EXPECT_EQ(medium->flags, 7u);
  EXPECT_EQ(medium->skill, 3);
  EXPECT_EQ(medium->pass_count, 4u);
}

TEST_F(ManagerTest, MissingDefaultListOrRegistryFails) {
  MakeTrainer();
  GamesLayout("[mini_games]\ngame = fake_easy\n[fake_easy]\nmg_id = 9010\nID = 901\n");
  CMiniGames_ManagerWnd manager{GameShellTable(kFakeShellRows)};
  ASSERT_EQ(manager.Create(IDW_GAMES_MANAGER, efcRect{0, 0, 480, 700}, recRoot_.get(), 0), 0);
  EXPECT_EQ(manager.LoadGames(), CE_E_FAIL);
  EXPECT_EQ(manager.GetGameCount(), 0);

  GetGamesIni().FreeAll();
  GamesLayout("[other]\nkey = 1\n");
  CMiniGames_ManagerWnd without{GameShellTable(kFakeShellRows)};
  EXPECT_EQ(without.Create(IDW_GAMES_MANAGER, efcRect{0, 0, 480, 700}, recRoot_.get(), 0), CE_E_LAYOUT);
  EXPECT_TRUE(IsValidWnd(&without));
  EXPECT_EQ(without.LoadGames(), CE_E_FAIL);
}

TEST_F(ManagerTest, PregamesFileOpensCodesUpToItsDifficulty) {
  struct Case {
    const char* text;
    std::vector<int32_t> opened;  // appended after the default list
  } cases[] = {
      {"pregames = #MINE #PAIR #MED\n", {1070, 1120, 1071, 1121}},
      {"pregames = #NOPE #HARD\n", {}},
      {"pregames = #GUES\n", {1010}},
  };
  for (const Case& c : cases) {
    std::ofstream(DataDir() + "KestroTQ_Ex.ini") << c.text;
    GetGamesIni().FreeAll();
    manager_.reset();
    // The registry lists one variant per MGID the case may open.
    std::string registry = "def_opened_gmid_arr = 1 9010\n";
    std::string sections;
    for (int32_t mgid : {1010, 1070, 1071, 1120, 1121}) {
      registry += "game = v" + std::to_string(mgid) + "\n";
      sections += "[v" + std::to_string(mgid) + "]\nmg_id = " + std::to_string(mgid) + "\nID = " +
                  std::to_string(mgid / 10) + "\n";
    }
    GamesLayout("[mini_games]\n" + registry + sections);
    manager_ = std::make_unique<RecordingManager>();
    ASSERT_EQ(manager_->Create(IDW_GAMES_MANAGER, efcRect{0, 0, 480, 700}, recRoot_.get(), 0), 0);
    ASSERT_EQ(manager_->LoadGames(), 0);
    for (int32_t mgid : {1010, 1070, 1071, 1120, 1121}) {
      bool expected = std::find(c.opened.begin(), c.opened.end(), mgid) != c.opened.end();
      EXPECT_EQ(manager_->FindGame(static_cast<uint32_t>(mgid))->flags, expected ? 3u : 0u) << c.text << mgid;
    }
  }
  // The data folder outlives the test in this process: the next test's
  // player must not find the side file.
  std::remove((DataDir() + "KestroTQ_Ex.ini").c_str());
}

TEST_F(ManagerTest, HiddenCodeInTheNameOpensGamesAndRenames) {
  struct Case {
    const wchar_t* name;
    const wchar_t* renamed;
    uint32_t easy, hard;
  } cases[] = {
      {L"Annapvmzkh", L"Anna_EX3", 3, 3},
      {L"pvmzk", L"pvmzk", 0, 0},         // nothing follows the code
      {L"pvmzkx", L"Unknown_EX3", 3, 0},  // easy only
  };
  for (const Case& c : cases) {
    manager_.reset();
    GetGamesIni().FreeAll();
    GetActiveUser().name = c.name;
    GetActiveUser().index = 1;
    std::string registry = "def_opened_gmid_arr = 0\ngame = v1010\ngame = v1012\n";
    GamesLayout("[mini_games]\n" + registry + "[v1010]\nmg_id = 1010\nID = 101\n[v1012]\nmg_id = 1012\nID = 101\n");
    manager_ = std::make_unique<RecordingManager>();
    ASSERT_EQ(manager_->Create(IDW_GAMES_MANAGER, efcRect{0, 0, 480, 700}, recRoot_.get(), 0), 0);
    ASSERT_EQ(manager_->LoadGames(), 0);
    EXPECT_STREQ(GetActiveUser().name.GetString(), c.renamed);
    EXPECT_EQ(manager_->FindGame(1010)->flags, c.easy);
    EXPECT_EQ(manager_->FindGame(1012)->flags, c.hard);
  }
}

// A game beyond the twelve (the fake one here) is opened by the code its row
// in the table of shells brings, both from the side file and by the hidden
// code, with nothing added to the manager.
TEST_F(ManagerTest, CodeOfAGameBeyondTheTwelveComesFromItsRow) {
  struct Case {
    const char* sideFile;  // null: none, the hidden code in the name opens
    uint32_t easy, medium, hard;
  } cases[] = {
      {"pregames = #FAKE #MED\n", 3, 3, 0},
      {nullptr, 3, 3, 3},
  };
  for (const Case& c : cases) {
    manager_.reset();
    GetGamesIni().FreeAll();
    if (c.sideFile != nullptr) std::ofstream(DataDir() + "KestroTQ_Ex.ini") << c.sideFile;
    GetActiveUser().name = c.sideFile != nullptr ? L"Anna" : L"Annapvmzkh";
    GetActiveUser().index = 1;
    GamesLayout(GamesLayoutText("def_opened_gmid_arr = 0\n"));
    manager_ = std::make_unique<RecordingManager>();
    ASSERT_EQ(manager_->Create(IDW_GAMES_MANAGER, efcRect{0, 0, 480, 700}, recRoot_.get(), 0), 0);
    ASSERT_EQ(manager_->LoadGames(), 0);
    EXPECT_EQ(manager_->FindGame(9010)->flags, c.easy) << (c.sideFile ? c.sideFile : "hidden code");
    EXPECT_EQ(manager_->FindGame(9011)->flags, c.medium);
    EXPECT_EQ(manager_->FindGame(9012)->flags, c.hard);
    std::remove((DataDir() + "KestroTQ_Ex.ini").c_str());
  }
}

// The list of the games a new player starts with, its count above its
// numbers: held to the numbers there, so the games it names still open and
// the load goes on (it once failed, and the profile load with it); without
// the list nothing can be opened, and the load fails.
TEST_F(ManagerTest, TheOpenedListIsHeldToItsItems) {
  for (const char* list : {"def_opened_gmid_arr = 3 9010 9011\n", "def_opened_gmid_arr = 2147483647 9010 9011\n"}) {
    SCOPED_TRACE(list);
    manager_.reset();
    GetGamesIni().FreeAll();
    GamesLayout(GamesLayoutText(list));
    manager_ = std::make_unique<RecordingManager>();
    ASSERT_EQ(manager_->Create(IDW_GAMES_MANAGER, efcRect{0, 0, 480, 700}, recRoot_.get(), 0), 0);
    ASSERT_EQ(manager_->LoadGames(), 0);
    EXPECT_EQ(manager_->FindGame(9010)->flags, 3u);
    EXPECT_EQ(manager_->FindGame(9011)->flags, 3u);
    EXPECT_EQ(manager_->FindGame(9012)->flags, 0u);
  }
  manager_.reset();
  GetGamesIni().FreeAll();
  GamesLayout(GamesLayoutText(""));
  manager_ = std::make_unique<RecordingManager>();
  ASSERT_EQ(manager_->Create(IDW_GAMES_MANAGER, efcRect{0, 0, 480, 700}, recRoot_.get(), 0), 0);
  EXPECT_EQ(manager_->LoadGames(), CE_E_FAIL);
}

TEST_F(ManagerTest, StartRules) {
  MakeManager();
  EXPECT_EQ(manager_->StartGame(0, MGF_FREE_PLAY), 0);
  EXPECT_FALSE(manager_->IsGameRunning());
  EXPECT_EQ(manager_->StartGame(1040, MGF_FREE_PLAY), CE_E_FAIL);  // no such variant
  // A variant whose game has no shell in the table: the running game stays.
  GetGamesIni().FreeAll();
  manager_.reset();
  MakeManager(GamesLayoutText("def_opened_gmid_arr = 1 9010\ngame = orphan\n") + "[orphan]\nmg_id = 1040\nID = 104\n",
              false);
  EXPECT_EQ(manager_->StartGame(9010, MGF_FREE_PLAY), 0);
  CMiniGame_BaseWnd* first = manager_->GetGameWnd();
  EXPECT_EQ(manager_->StartGame(1040, MGF_FREE_PLAY), CE_E_FAIL);
  EXPECT_EQ(manager_->GetGameWnd(), first);

  // A second start replaces the shell; the first is released on the next tick.
  ASSERT_EQ(manager_->StartGame(9012, MGF_TRAINING), 0);
  EXPECT_NE(manager_->GetGameWnd(), first);
  EXPECT_EQ(manager_->GetRunFlags(), static_cast<uint32_t>(MGF_TRAINING));
  EXPECT_EQ(manager_->GetRunInfo()->MGID, 9012u);
  EXPECT_STREQ(manager_->GetCurrentGameName().GetString(), L"Fake");
  EXPECT_FALSE(IsValidWnd(first) && first->IsCreated());
  Tick(1);
  EXPECT_FALSE(IsValidWnd(first));

  EXPECT_EQ(manager_->CloseGame(), 0);
  EXPECT_FALSE(manager_->IsGameRunning());
  EXPECT_STREQ(manager_->GetCurrentGameName().GetString(), L"Game");
}

TEST_F(ManagerTest, RunRecordCountsPassesOfTheWholeGame) {
  for (auto [name, count] : {std::pair{"fake_easy", 2u}, std::pair{"fake_hard", 5u}}) {
    SIniSectionInfo* saved = AddProfileSection(name);
    saved->SetUInt("flags", 3);
    saved->SetUInt("pass_count", count);
  }
  MakeManager();
  ASSERT_EQ(manager_->StartGame(9012, MGF_FREE_PLAY), 0);
  const SMiniGameInfo* info = manager_->GetRunInfo();
  EXPECT_EQ(info->TotalPassCount, 7u);
  EXPECT_EQ(info->PassGameCount, 5u);
  EXPECT_EQ(info->Difficulty, 2);
  EXPECT_STREQ(info->IntGameName, "fake_hard");
  EXPECT_EQ(info->LevelUpParam[1], 500);
}

TEST_F(ManagerTest, SaveWritesVariantsCounterAndTheRunningGame) {
  MakeManager();
  manager_->SetLevelUpCounter(2);
  EXPECT_EQ(manager_->SaveGame(), 0);  // nothing runs
  SIniSectionInfo* saved = ProfileSection("save_mg_manager");
  ASSERT_NE(saved, nullptr);
  EXPECT_EQ(saved->GetInt("LevelUpCounter", -1), 2);
  EXPECT_EQ(saved->GetValue("MGID"), nullptr);
  ASSERT_NE(ProfileSection("fake_easy"), nullptr);
  EXPECT_EQ(ProfileSection("fake_easy")->GetUInt("flags", 0), 3u);

  ASSERT_EQ(manager_->StartGame(9010, MGF_TRAINING), 0);
  Next();  // help -> ready
  Next();  // ready -> play
  ASSERT_NE(Game(), nullptr);
  manager_->GetRunInfo()->param[3] = 42;
  EXPECT_EQ(manager_->SaveGame(), 1);
  saved = ProfileSection("save_mg_manager");
  EXPECT_EQ(saved->GetUInt("MGID", 0), 9010u);
  EXPECT_EQ(saved->GetUInt("MGFlags", 0), static_cast<uint32_t>(MGF_TRAINING));
  EXPECT_EQ(saved->GetInt("mg_game_state", -1), GS_PLAY);
  EXPECT_EQ(saved->GetInt("fake_level", -1), 7);
  int32_t param[8] = {};
  ASSERT_TRUE(saved->GetInt8("param", param));
  EXPECT_EQ(param[3], 42);
}

TEST_F(ManagerTest, RestoreBringsBackARunningGame) {
  MakeManager();
  ASSERT_EQ(manager_->StartGame(9010, MGF_TRAINING), 0);
  Next();
  Next();
  manager_->GetRunInfo()->PlayerScore = 120;
  manager_->SaveGame();
  manager_->CloseGame();
  Tick(1);
  FakeGameWnd::ResetCounts();

  EXPECT_EQ(manager_->RestoreGame(), 1);
  ASSERT_TRUE(manager_->IsGameRunning());
  EXPECT_EQ(Shell()->GetGameState(), GS_PLAY);
  EXPECT_EQ(FakeGameWnd::loadedState, 7);
  EXPECT_EQ(manager_->GetRunInfo()->PlayerScore, 120);
  EXPECT_EQ(ProfileSection("save_mg_manager"), nullptr);
  EXPECT_EQ(manager_->RestoreGame(), 0);
}

// A saved run whose MGID names no variant of the registry (edited, or
// saved by a build with other games) does not start, and is said so: the
// player's run is lost at the next save.
TEST_F(ManagerTest, RestoreOfAVariantThatCannotStartKeepsTheSection) {
  struct Row {
    const char* mgid;
    bool said;
  } rows[] = {{"1040", true}, {"0", true}, {"a run", true}};
  for (const Row& row : rows) {
    SCOPED_TRACE(row.mgid);
    manager_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    GetAppContext().m_Profile.FreeAll();
    profileFile_ = GetAppContext().m_Profile.NewFile(1, -1);
    SIniSectionInfo* saved = AddProfileSection("save_mg_manager");
    saved->SetInt("LevelUpCounter", 2);
    saved->SetValue("MGID", row.mgid);
    saved->SetUInt("MGFlags", 1);
    MakeManager();
    EDebugClearCapture();
    EXPECT_EQ(manager_->RestoreGame(), 0);
    EXPECT_EQ(EDebugCaptured().find("The saved game is refused (MGID names no game of this build)") !=
                  std::string::npos,
              row.said)
        << EDebugCaptured();
    EXPECT_EQ(manager_->GetLevelUpCounter(), 2);
    EXPECT_NE(ProfileSection("save_mg_manager"), nullptr);
    // The next save keeps only the counter.
    manager_->SaveGame();
    EXPECT_EQ(ProfileSection("save_mg_manager")->GetValue("MGID"), nullptr);
    EXPECT_EQ(ProfileSection("save_mg_manager")->GetInt("LevelUpCounter", 0), 2);
  }
}

// A run names its game twice, by its variant's section and by its MGID; a
// run saved in play by one game and edited to another game's MGID of the
// same difficulty is loaded by neither. Each of the twelve games' runs, on
// the build's games and layouts, is restored under another game's MGID (CC's
// under IV's and Geometry's, Znax's under Pairs', as they were found): the
// run is refused as every damaged manager key is, no game starts, and the
// run does not come back. Every run this program saves names its game both
// ways, so a run that lost either name is refused the same way.
TEST_F(ManagerTest, ASavedRunIsLoadedOnlyByItsOwnGame) {
  ASSERT_TRUE(AddBuiltArchives({"Games_R_480x800.erc", "Shell_R_480x800.erc", "Sound.erc"}));
  MakeTrainer();
  std::string error;
  ASSERT_TRUE(AddBuiltLayouts("Games_R_480x800.erc", &GetGamesIni(), &error)) << error;
  CMiniGames_ManagerWnd manager{GetGameShellTable()};
  ASSERT_EQ(manager.Create(IDW_GAMES_MANAGER, efcRect{0, 96, 480, 800}, recRoot_.get(), 0), 0);
  ASSERT_EQ(manager.LoadGames(), 0);

  struct Row {
    uint32_t saved;   // the game that saved the run
    uint32_t edited;  // the game whose MGID the run was given
  } const rows[] = {
      {GID_ANTHEAD, GID_CR}, {GID_CR, GID_CC},       {GID_CC, GID_IV},        {GID_CC, GID_GEOMETRY},
      {GID_IV, GID_MATCHES}, {GID_MATCHES, GID_MS},  {GID_MS, GID_NUMBERS},   {GID_NUMBERS, GID_RB},
      {GID_RB, GID_SUDOKU},  {GID_SUDOKU, GID_ZNAX}, {GID_ZNAX, GID_PAIRS},   {GID_PAIRS, GID_GEOMETRY},
      {GID_GEOMETRY, GID_ANTHEAD},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE("saved by " + std::to_string(row.saved) + ", MGID of " + std::to_string(row.edited));
    SaveEasyRunInPlay(manager, row.saved);
    ASSERT_FALSE(HasFatalFailure());
    SIniSectionInfo* saved = ProfileSection("save_mg_manager");
    ASSERT_NE(saved, nullptr);
    ASSERT_EQ(saved->ReplaceUInt("MGID", MakeMGID(row.edited, 0)), 1);
    EDebugClearCapture();
    EXPECT_EQ(manager.RestoreGame(), 0);
    EXPECT_FALSE(manager.IsGameRunning());
    EXPECT_NE(EDebugCaptured().find("The saved game is refused (IntGameName is not MGID's game); it does not restart."),
              std::string::npos)
        << EDebugCaptured();
    EXPECT_EQ(ProfileSection("save_mg_manager"), nullptr) << "refused, the run is taken";
    manager.CloseGame();
    FlushDestroyQueue();
  }

  // A CC run without its name under IV's or Geometry's MGID opened that
  // game; one without its MGID was dropped without a line.
  const struct {
    const char* removed;
    uint32_t edited;  // the MGID left, of this game (0: none)
  } lost[] = {{"IntGameName", GID_CC}, {"IntGameName", GID_IV}, {"IntGameName", GID_GEOMETRY}, {"MGID", 0}};
  for (const auto& row : lost) {
    SCOPED_TRACE(std::string(row.removed) + " removed, MGID of " + std::to_string(row.edited));
    SaveEasyRunInPlay(manager, GID_CC);
    ASSERT_FALSE(HasFatalFailure());
    SIniSectionInfo* saved = ProfileSection("save_mg_manager");
    ASSERT_EQ(saved->DeleteKey(row.removed), 1);
    if (row.edited != 0) {
      ASSERT_EQ(saved->ReplaceUInt("MGID", MakeMGID(row.edited, 0)), 1);
    }
    EDebugClearCapture();
    EXPECT_EQ(manager.RestoreGame(), 0);
    EXPECT_FALSE(manager.IsGameRunning());
    const std::string line = std::string("The saved game is refused (") + row.removed + " is missing); it does not restart.";
    EXPECT_NE(EDebugCaptured().find(line), std::string::npos) << EDebugCaptured();
    EXPECT_EQ(ProfileSection("save_mg_manager"), nullptr) << "refused, the run is taken";
    manager.CloseGame();
    FlushDestroyQueue();
  }
  // Without a run the section holds the level-up counter alone: nothing to
  // refuse, nothing said.
  ASSERT_EQ(manager.SaveGame(), 0);
  EDebugClearCapture();
  EXPECT_EQ(manager.RestoreGame(), 0);
  EXPECT_EQ(EDebugCaptured().find("refused"), std::string::npos) << EDebugCaptured();
  EXPECT_NE(ProfileSection("save_mg_manager"), nullptr);
}

// Past the manager, each game takes only a saved run of its own: a run that
// names another game's section and MGID both (edited whole, or saved by a
// build whose names differ) reaches that game's restore, which refuses it
// with a line and starts afresh. IV, Pairs and Geometry took any section in
// silence (IV keeps nothing, Pairs' state key is its own, Geometry's keys
// all had defaults). Every pair of the twelve games, on the build's games;
// the own runs of the three come back without a word.
TEST_F(ManagerTest, EveryGameRefusesAnotherGamesRunWithALine) {
  ASSERT_TRUE(AddBuiltArchives({"Games_R_480x800.erc", "Shell_R_480x800.erc", "Sound.erc"}));
  MakeTrainer();
  std::string error;
  ASSERT_TRUE(AddBuiltLayouts("Games_R_480x800.erc", &GetGamesIni(), &error)) << error;
  CMiniGames_ManagerWnd manager{GetGameShellTable()};
  ASSERT_EQ(manager.Create(IDW_GAMES_MANAGER, efcRect{0, 96, 480, 800}, recRoot_.get(), 0), 0);
  ASSERT_EQ(manager.LoadGames(), 0);
  const uint32_t games[] = {GID_ANTHEAD, GID_CR, GID_CC,     GID_IV,   GID_MATCHES, GID_MS,
                            GID_NUMBERS, GID_RB, GID_SUDOKU, GID_ZNAX, GID_PAIRS,   GID_GEOMETRY};
  for (uint32_t saver : games) {
    for (uint32_t taker : games) {
      SCOPED_TRACE("saved by " + std::to_string(saver) + ", restored by " + std::to_string(taker));
      SaveEasyRunInPlay(manager, saver);
      ASSERT_FALSE(HasFatalFailure());
      SIniSectionInfo* saved = ProfileSection("save_mg_manager");
      ASSERT_EQ(saved->ReplaceUInt("MGID", MakeMGID(taker, 0)), 1);
      ASSERT_EQ(saved->ReplaceString("IntGameName", CString(manager.FindGame(MakeMGID(taker, 0))->section.c_str())), 1);
      EDebugClearCapture();
      manager.RestoreGame();
      const std::string said = EDebugCaptured();
      const bool refused = said.find("LoadGameState") != std::string::npos || said.find("refused") != std::string::npos;
      if (saver != taker) {
        EXPECT_TRUE(refused) << "taken in silence";
      } else if (saver == GID_IV || saver == GID_PAIRS || saver == GID_GEOMETRY) {
        EXPECT_FALSE(refused) << said;
      }
      manager.CloseGame();
      FlushDestroyQueue();
    }
  }
}

TEST_F(ManagerTest, OldProfilesOpenVariantsByTheirCounter) {
  AddProfileSection("save_mg_manager")->SetInt("LevelUpCounter", 3);
  MakeManager();
  EXPECT_EQ(manager_->LoadUserProgress(1, 0), 0);
  EXPECT_EQ(manager_->FindGame(9012)->flags & 3u, 3u);  // its counter value is 3
  EXPECT_EQ(manager_->FindGame(9011)->flags, 0u);       // 0: never by the counter
}

// The manager's own keys of a saved run hold only what a run of the variant
// reaches: its flags, its difficulty, the variant's pass count, one level
// rule, a recorded run past its play, a clock within a day and a result
// whose panel adds up. Each row changes one key of a run saved as its play
// ended (three right answers at 10, recorded) and is restored, or refused
// whole: no game runs and the saved run is gone. The level-up counter stops
// at the registry's three variants.
TEST_F(ManagerTest, SavedRunHoldsOnlyWhatARunReaches) {
  const SGameShellEntry rows[] = {{kFakeGameId, "#FAKE", &MakeFakeShell, "fake_results", "mg_game_state"}};
  struct Row {
    const char* key;
    const char* value;
    bool restored;
  } cases[] = {
      {"MGFlags", "4", true},
      {"MGFlags", "3", false},
      {"MGFlags", "0", false},
      {"Difficulty", "1", false},
      {"PassGameCount", "3", true},  // the variant's count
      {"PassGameCount", "4", false},
      {"PlayerFlags", "2", true},
      {"PlayerFlags", "3", false},  // two level rules
      {"PlayerFlags", "16", false},
      {"RunRecorded", "2", false},
      {"mg_game_state", "1", false},  // recorded before its play
      {"PlayerTime", "86399", true},
      {"PlayerTime", "86400", false},
      {"PlayerTime", "-1", false},
      {"PlayerScore", "31", false},  // the lines make 30
      {"param", "4 0 0 0 0 0 0 0", false},
      {"param", "2147483647 0 0 0 0 0 0 0", false},
  };
  for (const Row& row : cases) {
    SCOPED_TRACE(std::string(row.key) + " = " + row.value);
    GetAppContext().m_Profile.FreeAll();
    profileFile_ = GetAppContext().m_Profile.NewFile(1, -1);
    AddProfileSection("fake_easy")->SetUInt("pass_count", 3);
    SIniSectionInfo* saved = AddProfileSection("save_mg_manager");
    const std::pair<const char*, const char*> keys[] = {
        {"LevelUpCounter", "3"}, {"IntGameName", "fake_easy"}, {"MGID", "9010"},      {"MGFlags", "2"},     {"Difficulty", "0"},
        {"PassGameCount", "3"},  {"PlayerScore", "30"}, {"PlayerTime", "12"}, {"PlayerDistance", "0"},
        {"PlayerFlags", "0"},    {"param", "3 0 0 0 0 0 0 0"}, {"RunRecorded", "1"}, {"mg_game_state", "2"},
    };
    for (const auto& [key, value] : keys) saved->SetValue(key, std::strcmp(key, row.key) == 0 ? row.value : value);
    manager_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    MakeTrainer();
    GamesLayout(GamesLayoutText() + "[fake_results]\nitems_count = 1\ni1_text = @P1\ni1_points_arr = 3 10 20 30\n");
    CMiniGames_ManagerWnd manager{GameShellTable(rows)};
    ASSERT_EQ(manager.Create(IDW_GAMES_MANAGER, efcRect{0, 96, 480, 800}, recRoot_.get(), 0), 0);
    ASSERT_EQ(manager.LoadGames(), 0);
    EXPECT_EQ(manager.SavedRunScreen(), std::strcmp(row.value, "4") == 0 && std::strcmp(row.key, "MGFlags") == 0
                                            ? IDM_BRAIN_MARK
                                        : std::strcmp(row.key, "MGFlags") == 0 ? 0
                                                                               : IDM_BRAIN_TRAIN);
    EXPECT_EQ(manager.RestoreGame(), row.restored ? 1 : 0);
    EXPECT_EQ(manager.IsGameRunning(), row.restored ? 1 : 0);
    EXPECT_EQ(manager.GetLevelUpCounter(), 3);
    EXPECT_EQ(ProfileSection("save_mg_manager"), nullptr) << "restored or refused, the saved run is taken";
    manager.CloseGame();
    FlushDestroyQueue();
  }

  // Each level rise counts a variant it opens: never more than the registry has.
  for (const int32_t counter : {3, 4, -1}) {
    GetAppContext().m_Profile.FreeAll();
    profileFile_ = GetAppContext().m_Profile.NewFile(1, -1);
    AddProfileSection("save_mg_manager")->SetInt("LevelUpCounter", counter);
    manager_.reset();
    FlushDestroyQueue();
    GetGamesIni().FreeAll();
    MakeManager();
    EXPECT_EQ(manager_->LoadUserProgress(1, 0), 0);
    EXPECT_EQ(manager_->GetLevelUpCounter(), counter == 3 ? 3 : 0) << counter;
    EXPECT_EQ(manager_->FindGame(9012)->flags & 3u, counter == 3 ? 3u : 0u) << counter << ": hard opens at 3";
  }
}

}  // namespace
}  // namespace tovali::test
