// Player profiles in a temporary data folder: create and load round trips,
// the "users" list, names, versions, damaged files moved aside, and files
// never deleted by a new profile.
#include "app/profiles.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "app/application.h"
#include "app/error_box.h"
#include "app/main_wnd.h"
#include "app/minigames_hook.h"
#include "app/pair_halves.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "platform/files.h"
#include "platform/options.h"
#include "resources/app_context.h"
#include "tests/app/fake_games_manager.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/temp_dir.h"

namespace {

class ProfilesTest : public tovali::test::GuiFixture {
 protected:
  void SetUp() override {
    GuiFixture::SetUp();
    // The temporary folder lives as long as the process: when the cases run in
    // one process, files of an earlier case (User_2.ino of CountOnlyRises) would
    // be moved aside by this case's new profiles.
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    ResetActiveUser();
    app = std::make_unique<CMyApp>();
    CString id;
    ASSERT_EQ(app->Settings().Load(GetDataPath(), &id), 1);
    GetAppContext().m_pSettings = &app->Settings();
    GetAppContext().m_pSettingsParser = &app->Settings().GetParser();
    main = std::make_unique<CMainWnd>();
  }
  void TearDown() override {
    main.reset();
    GetAppContext().m_Profile.FreeAll();
    app.reset();
    ResetActiveUser();
    GuiFixture::TearDown();
  }

  std::string ProfileFile(int index) { return DataDir() + "User_" + std::to_string(index) + ".ino"; }
  std::string ErrorFile(int index) { return DataDir() + "User_" + std::to_string(index) + "_error.err"; }
  bool Exists(const std::string& path) { return EDataFile::GetAttributes(path.c_str()) != 0; }
  CString ListedName(int index) {
    return app->Settings().GetString("users", (std::to_string(index) + "_name").c_str(), L"");
  }
  // The name Game.ino on disk gives the index.
  CString SavedListedName(int index) {
    CGameSettings saved;
    CString id;
    if (saved.Load(GetDataPath(), &id) != 1) return CString(L"<unreadable>");
    return saved.GetString("users", (std::to_string(index) + "_name").c_str(), L"");
  }
  CString ProfileValue(const char* section, const char* key) {
    CString text;
    if (SIniSectionInfo* s = GetAppContext().m_Profile.FindSection(section)) s->GetString(key, &text, 0);
    return text;
  }
  int32_t Create(int index, const wchar_t* name) {
    GetActiveUser().name = name;
    return main->LoadUserSettings(index, 1);
  }

  std::unique_ptr<CMyApp> app;
  std::unique_ptr<CMainWnd> main;
};

TEST_F(ProfilesTest, CreateThenLoadRoundTrips) {
  ASSERT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  EXPECT_TRUE(Exists(ProfileFile(1)));
  EXPECT_TRUE(ListedName(1) == L"Ann");
  EXPECT_EQ(app->Settings().GetInt("users", "count", 0), 1);
  EXPECT_FALSE(ProfileValue("main", "guid").IsEmpty());
  EXPECT_EQ(GetAppContext().m_Profile.FindSection("interesting_facts")->GetInt("last_opened_fact_index", 0), 3);

  EXPECT_EQ(main->LoadUserSettings(1, 0), PROFILE_LOADED) << "the active index is a no-op";
  ASSERT_EQ(main->CloseUser(), 0);
  EXPECT_EQ(GetActiveUser().index, -1);
  EXPECT_EQ(main->CloseUser(), CE_E_FAIL);

  ASSERT_EQ(main->LoadUserSettings(1, 0), PROFILE_LOADED);
  EXPECT_TRUE(GetActiveUser().name == L"Ann");
  EXPECT_EQ(GetAppContext().m_Profile.FindSection("version")->GetInt(CGameSettings::VersionKey(), 0), 2)
      << "one load counted at creation, one now";
}

TEST_F(ProfilesTest, CountOnlyRises) {
  app->Settings().SetInt("users", "count", 3);
  GetActiveUser().highestIndex = 3;
  ASSERT_EQ(Create(7, L"Seven"), PROFILE_CREATED);
  EXPECT_EQ(app->Settings().GetInt("users", "count", 0), 7);
  ASSERT_EQ(Create(2, L"Two"), PROFILE_CREATED);
  EXPECT_EQ(app->Settings().GetInt("users", "count", 0), 7);
}

TEST_F(ProfilesTest, GameIniNameWinsOverTheProfile) {
  ASSERT_EQ(Create(1, L"Old"), PROFILE_CREATED);
  main->CloseUser();
  app->Settings().SetString("users", "1_name", CString(L"New"));
  ASSERT_EQ(main->LoadUserSettings(1, 0), PROFILE_LOADED);
  EXPECT_TRUE(GetActiveUser().name == L"New");
  EXPECT_TRUE(ProfileValue("main", "name") == L"New");
}

TEST_F(ProfilesTest, DamagedFileIsMovedAsideUnderAFreeNameAndUnlisted) {
  tovali::test::WriteTempFile("data/User_4_error.err", "older error file");
  tovali::test::WriteTempFile("data/User_4.ino", "this is not a record file at all");
  app->Settings().SetString("users", "4_name", CString(L"Four"));
  EXPECT_EQ(main->LoadUserSettings(4, 0), PROFILE_UNREADABLE);
  EXPECT_FALSE(Exists(ProfileFile(4)));
  EXPECT_EQ(tovali::test::ReadFile(ErrorFile(4)), "older error file") << "never replaced";
  EXPECT_EQ(tovali::test::ReadFile(DataDir() + "User_4_error_2.err"), "this is not a record file at all");
  EXPECT_TRUE(ListedName(4).IsEmpty());
  EXPECT_TRUE(SavedListedName(4).IsEmpty()) << "the list on disk changed with it";
  EXPECT_EQ(GetActiveUser().index, -1);
}

// A folder where the error file would go once made the program delete the
// profile; now the profile goes to the next free name.
TEST_F(ProfilesTest, AFolderAtTheErrorNameNeverCostsTheProfile) {
  tovali::test::WriteTempFile("data/User_1.ino", "damaged");
  std::filesystem::create_directories(ErrorFile(1));
  EXPECT_EQ(main->LoadUserSettings(1, 0), PROFILE_UNREADABLE);
  EXPECT_EQ(tovali::test::ReadFile(DataDir() + "User_1_error_2.err"), "damaged");
}

// A profile that cannot be opened is not damaged: it stays where it is, with
// its name in the list, and nothing is written over it.
TEST_F(ProfilesTest, AProfileThatCannotBeOpenedIsLeftAlone) {
  std::filesystem::create_directories(ProfileFile(3));
  app->Settings().SetString("users", "3_name", CString(L"Three"));
  EXPECT_EQ(main->LoadUserSettings(3, 0), PROFILE_CANNOT_OPEN);
  EXPECT_TRUE(std::filesystem::is_directory(ProfileFile(3)));
  EXPECT_FALSE(Exists(ErrorFile(3)));
  EXPECT_TRUE(ListedName(3) == L"Three");
  main->SaveUserState(1, 1);
  EXPECT_TRUE(std::filesystem::is_directory(ProfileFile(3)));

  if (geteuid() != 0) {  // root reads a file of mode 000 all the same
    ASSERT_EQ(Create(5, L"Five"), PROFILE_CREATED);
    main->CloseUser();
    std::string five = tovali::test::ReadFile(ProfileFile(5));
    chmod(ProfileFile(5).c_str(), 0);
    EXPECT_EQ(main->LoadUserSettings(5, 0), PROFILE_CANNOT_OPEN);
    chmod(ProfileFile(5).c_str(), 0600);
    EXPECT_EQ(tovali::test::ReadFile(ProfileFile(5)), five);
    EXPECT_FALSE(Exists(ErrorFile(5)));
    EXPECT_TRUE(ListedName(5) == L"Five");
  }
}

// A save cut off before its rename leaves only "User_1.ino.tmp": that copy is
// the profile, with its name, not a reason to start a nameless one.
TEST_F(ProfilesTest, AProfileLeftOnlyAsItsTemporaryCopyIsLoaded) {
  ASSERT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  CString guid = ProfileValue("main", "guid");
  main->CloseUser();
  ASSERT_EQ(EDataFile::Rename((ProfileFile(1) + ".tmp").c_str(), ProfileFile(1).c_str()), 1);
  EXPECT_TRUE(ProfileOnDisk(1));
  ASSERT_EQ(main->LoadUserSettings(1, 0), PROFILE_LOADED);
  EXPECT_TRUE(GetActiveUser().name == L"Ann");
  EXPECT_TRUE(ProfileValue("main", "guid") == guid);
  EXPECT_TRUE(ListedName(1) == L"Ann");
  // Put in place by the load: a save, which makes its ".tmp" afresh, must
  // never stand on the only copy.
  EXPECT_TRUE(Exists(ProfileFile(1)));
  EXPECT_FALSE(Exists(ProfileFile(1) + ".tmp"));

  // A copy cut short is nobody's profile.
  tovali::test::WriteTempFile("data/User_2.ino.tmp", "cut sh");
  EXPECT_FALSE(ProfileOnDisk(2));
}

// A profile whose checks pass but which holds no name is still a player's
// progress: it is loaded under the name the list gives it, or listed under a
// stand-in, and never written over or kept aside.
TEST_F(ProfilesTest, ANamelessProfileKeepsItsProgress) {
  struct Case {
    const char* what;
    bool listed;
    bool withMain;  // a "main" section without "name", or none at all
    const wchar_t* name;
  } cases[] = {
      {"listed", true, true, L"Bob"},
      {"listed, without main", true, false, L"Bob"},
      {"not listed", false, true, L"Player 2"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    app->Settings().DeleteKey("users", nullptr);
    ASSERT_EQ(Create(2, L"Bob"), PROFILE_CREATED);
    CeIniParser& store = GetAppContext().m_Profile;
    if (c.withMain) {
      store.FindSection("main")->DeleteKey("name");
    } else {
      store.RemoveSection(store.FindSectionIndex("main"));
    }
    FindOrAddProfileSection(0, "stat_ms_easy")->SetInt("last_score", 77);
    main->SaveUserState(0, 1);
    main->CloseUser();
    if (!c.listed) app->Settings().DeleteKey("users", "2_name");

    ASSERT_EQ(main->LoadUserSettings(2, 0), PROFILE_LOADED);
    EXPECT_TRUE(GetActiveUser().name == c.name);
    EXPECT_TRUE(ProfileValue("stat_ms_easy", "last_score") == L"77");
    EXPECT_TRUE(SavedListedName(2) == c.name);
    main->CloseUser();
    EXPECT_FALSE(Exists(ErrorFile(2)));
    CeIniParser saved;
    saved.SetScramble(1);
    ASSERT_GE(saved.LoadFile(UserProfilePath(2), -1), 0);
    EXPECT_EQ(saved.FindSection("stat_ms_easy")->GetInt("last_score", 0), 77) << "the progress was written over";
    EXPECT_STREQ(saved.FindSection("main")->GetValue("name"), CUtf8String(CString(c.name)).GetText());
  }

  // Found at the start without a listing: listed under the stand-in, and
  // the player told.
  std::filesystem::remove_all(DataDir());
  std::filesystem::create_directories(DataDir());
  app->Settings().DeleteKey("users", nullptr);
  ASSERT_EQ(Create(3, L"Cid"), PROFILE_CREATED);
  GetAppContext().m_Profile.FindSection("main")->DeleteKey("name");
  main->SaveUserState(0, 1);
  main->CloseUser();
  const std::string before = tovali::test::ReadFile(ProfileFile(3));
  app->Settings().DeleteKey("users", nullptr);
  SPlayerListRecovery recovery = RecoverPlayerList();
  EXPECT_TRUE(ListedName(3) == L"Player 3");
  std::wstring notice = PlayerListNotice(CString(), recovery).GetString();
  EXPECT_NE(notice.find(L"User_3.ino held no name. It was listed as Player 3"), std::wstring::npos) << notice;
  EXPECT_EQ(tovali::test::ReadFile(ProfileFile(3)), before);
}

// A profile that cannot be opened (here its open refused, as for a file of
// mode 000), found at the start without a listing, is not damaged: it stays
// under its own name, and nothing says it was kept.
TEST_F(ProfilesTest, AnUnreadableProfileFoundAtTheStartStaysWhereItIs) {
  ASSERT_EQ(Create(4, L"Dan"), PROFILE_CREATED);
  main->CloseUser();
  const std::string before = tovali::test::ReadFile(ProfileFile(4));
  app->Settings().DeleteKey("users", nullptr);
  EFileFaults::FailNext(EFileOp::Open, 100, "User_4.ino", 0, EACCES);
  SPlayerListRecovery recovery = RecoverPlayerList();
  EFileFaults::Clear();
  EXPECT_TRUE(recovery.keptAside.empty());
  EXPECT_TRUE(PlayerListNotice(CString(), recovery).IsEmpty());
  EXPECT_EQ(tovali::test::ReadFile(ProfileFile(4)), before);
  EXPECT_FALSE(Exists(ErrorFile(4)));
  EXPECT_EQ(app->Settings().GetInt("users", "count", 0), 4) << "its number is still taken";
}

// Creating a profile closes the active one, which empties the active name:
// the name the player typed must survive that.
TEST_F(ProfilesTest, ANewProfileMadeWhileAnotherIsLoadedKeepsItsName) {
  ASSERT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  ASSERT_EQ(Create(2, L"Bob"), PROFILE_CREATED);
  EXPECT_TRUE(GetActiveUser().name == L"Bob");
  EXPECT_TRUE(ProfileValue("main", "name") == L"Bob");
  EXPECT_TRUE(SavedListedName(2) == L"Bob");
  EXPECT_TRUE(SavedListedName(1) == L"Ann");
}

// Game.ino can lose its list while the files stay: a new player asked for
// at a taken index is refused, and the player there keeps the file.
TEST_F(ProfilesTest, ANewProfileNeverTakesAnotherPlayersFile) {
  ASSERT_EQ(Create(1, L"First"), PROFILE_CREATED);
  main->CloseUser();
  std::string before = tovali::test::ReadFile(ProfileFile(1));
  app->Settings().DeleteKey("users", nullptr);
  EXPECT_EQ(Create(1, L"Second"), PROFILE_INDEX_TAKEN);
  EXPECT_EQ(tovali::test::ReadFile(ProfileFile(1)), before);
  EXPECT_FALSE(Exists(ErrorFile(1)));
  EXPECT_TRUE(ListedName(1).IsEmpty());
  EXPECT_EQ(NextProfileIndex(), 2);
}

// Above every listed index and every file while there is room; once the
// highest number is held, the lowest number nobody holds.
TEST_F(ProfilesTest, TheNextIndexIsAboveEveryListedIndexAndEveryFile) {
  struct Case {
    const char* what;
    const char* count;  // null: no "count"
    std::vector<int> listed;
    std::vector<std::string> files;
    int32_t expected;
  } cases[] = {
      {"nothing yet", nullptr, {}, {}, 1},
      {"count", "3", {}, {}, 4},
      {"a name above a lowered count", "1", {1, 5}, {}, 6},
      {"files the list lost", "0", {}, {"User_2.ino", "User_1.ino"}, 3},
      {"a copy cut short is nobody's profile", "0", {}, {"User_4.ino.tmp"}, 1},
      {"names that are no profile's", "2", {}, {"User_9_error.err", "User_09.ino", "User_x.ino"}, 3},
      {"numbers above the highest are nobody's", "0", {2147483647}, {"User_1000000000.ino"}, 1},
      {"a damaged count leaves room for one more", "2147483646", {}, {}, kHighestProfileIndex},
      {"count at the highest number: the lowest free", "999999999", {}, {}, 1},
      {"the highest number listed: the lowest free", "0", {kHighestProfileIndex, 1, 3}, {}, 2},
      {"the highest number's file: the lowest free", "0", {}, {"User_999999999.ino", "User_1.ino"}, 2},
      // Whatever stands at a profile's name, a copy cut short included, is
      // never made room for; a file kept aside holds no number.
      {"files and copies hold their numbers", "999999999", {2},
       {"User_1.ino", "User_3.ino.tmp", "User_4_error.err"}, 4},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove_all(DataDir());
    std::filesystem::create_directories(DataDir());
    app->Settings().DeleteKey("users", nullptr);
    if (c.count) app->Settings().SetString("users", "count", Utf8ToCString(c.count));
    for (int index : c.listed) app->Settings().SetString("users", (std::to_string(index) + "_name").c_str(), CString(L"P"));
    for (const std::string& file : c.files) tovali::test::WriteTempFile("data/" + file, "x");
    EXPECT_EQ(NextProfileIndex(), c.expected);
  }
  // A folder at a profile's name holds its number too.
  std::filesystem::remove_all(DataDir());
  std::filesystem::create_directories(DataDir() + "User_1.ino");
  app->Settings().DeleteKey("users", nullptr);
  app->Settings().SetString("users", "count", CString(L"999999999"));
  EXPECT_EQ(NextProfileIndex(), 2);
  std::filesystem::remove_all(DataDir());
  std::filesystem::create_directories(DataDir());
  // A complete profile left only as its ".tmp" copy is a player's.
  app->Settings().DeleteKey("users", nullptr);
  ASSERT_EQ(Create(7, L"Seven"), PROFILE_CREATED);
  main->CloseUser();
  app->Settings().DeleteKey("users", nullptr);
  ASSERT_EQ(EDataFile::Rename((ProfileFile(7) + ".tmp").c_str(), ProfileFile(7).c_str()), 1);
  EXPECT_EQ(NextProfileIndex(), 8);
  EXPECT_EQ(Create(7, L"Other"), PROFILE_INDEX_TAKEN);
}

// Game.ino damaged or cut off: the players on disk are listed again under
// their own names, a damaged profile is kept aside, and "count" rises above
// every file; the profiles themselves are not touched.
TEST_F(ProfilesTest, ThePlayerListIsRebuiltFromTheProfiles) {
  ASSERT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  ASSERT_EQ(Create(2, L"Bob"), PROFILE_CREATED);
  ASSERT_EQ(Create(4, L"Dan"), PROFILE_CREATED);
  ASSERT_EQ(Create(5, L"Eve"), PROFILE_CREATED);
  main->CloseUser();
  // Eve's save was cut off before its rename.
  ASSERT_EQ(EDataFile::Rename((ProfileFile(5) + ".tmp").c_str(), ProfileFile(5).c_str()), 1);
  const std::string ann = tovali::test::ReadFile(ProfileFile(1));
  const std::string bob = tovali::test::ReadFile(ProfileFile(2));
  tovali::test::WriteTempFile("data/User_3.ino", "damaged");
  // Game.ino starts afresh; Dan is still listed, "count" is behind.
  app->Settings().DeleteKey("users", nullptr);
  app->Settings().SetString("users", "4_name", CString(L"Dan"));
  app->Settings().SetInt("users", "count", 1);

  SPlayerListRecovery recovery = RecoverPlayerList();
  EXPECT_TRUE(recovery.changed);
  ASSERT_EQ(recovery.listed.size(), 3u);
  EXPECT_TRUE(recovery.listed[0] == L"Ann");
  EXPECT_TRUE(recovery.listed[1] == L"Bob");
  EXPECT_TRUE(recovery.listed[2] == L"Eve");
  EXPECT_TRUE(ListedName(1) == L"Ann");
  EXPECT_TRUE(ListedName(2) == L"Bob");
  EXPECT_TRUE(ListedName(3).IsEmpty());
  EXPECT_TRUE(ListedName(4) == L"Dan");
  EXPECT_EQ(app->Settings().GetInt("users", "count", 0), 5);
  EXPECT_EQ(tovali::test::ReadFile(ProfileFile(1)), ann);
  EXPECT_EQ(tovali::test::ReadFile(ProfileFile(2)), bob);
  EXPECT_EQ(tovali::test::ReadFile(ErrorFile(3)), "damaged");
  ASSERT_EQ(recovery.keptAside.size(), 1u);

  CString notice = PlayerListNotice(CString(L"Game_error.err"), recovery);
  std::wstring text = notice.GetString();
  EXPECT_NE(text.find(L"Game_error.err"), std::wstring::npos) << text;
  EXPECT_NE(text.find(L": Ann, Bob, Eve."), std::wstring::npos) << text;
  EXPECT_NE(text.find(L"User_3.ino is damaged. It was kept as User_3_error.err"), std::wstring::npos) << text;

  // A list that names everyone is left as it is.
  SPlayerListRecovery again = RecoverPlayerList();
  EXPECT_FALSE(again.changed);
  EXPECT_TRUE(PlayerListNotice(CString(), again).IsEmpty());
}

// A profile numbered past the highest number (an older build gave such
// numbers) cannot be offered: the start names it and leaves it where it is.
TEST_F(ProfilesTest, AProfileNumberedPastTheHighestIsNamedAndLeftAlone) {
  const std::vector<std::string> files = {"User_1000000000.ino", "User_99999999999.ino.tmp",
                                          "User_01000000000.ino", "User_1000000000_error.err"};
  for (const std::string& file : files) tovali::test::WriteTempFile("data/" + file, "old");
  SPlayerListRecovery recovery = RecoverPlayerList();
  EXPECT_FALSE(recovery.changed) << "nothing to list";
  std::wstring notice = PlayerListNotice(CString(), recovery).GetString();
  EXPECT_EQ(notice,
            L"The profile User_1000000000.ino has a number above 999999999, the highest a player can have: it "
            L"cannot be offered and was left as it is.\n"
            L"The profile User_99999999999.ino.tmp has a number above 999999999, the highest a player can have: "
            L"it cannot be offered and was left as it is.");
  for (const std::string& file : files) EXPECT_EQ(tovali::test::ReadFile(DataDir() + file), "old") << file;
  EXPECT_EQ(NextProfileIndex(), 1);
}

// A profile's load counter comes from its file: it stops at the largest
// value instead of turning negative.
TEST_F(ProfilesTest, TheLoadCounterStopsAtItsLargestValue) {
  ASSERT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  SIniSectionInfo* version = GetAppContext().m_Profile.FindSection("version");
  ASSERT_NE(version, nullptr);
  version->DeleteKey(CGameSettings::VersionKey());
  version->SetInt(CGameSettings::VersionKey(), INT32_MAX);
  main->CloseUser();
  ASSERT_EQ(main->LoadUserSettings(1, 0), PROFILE_LOADED);
  EXPECT_EQ(GetAppContext().m_Profile.FindSection("version")->GetInt(CGameSettings::VersionKey(), 0), INT32_MAX);
}

TEST_F(ProfilesTest, UnwritableNewProfileIsAFailureAndNotListed) {
  EFileFaults::FailNext(EFileOp::Rename, 10, ".ino");
  // Handed to the saver: the failure comes back at the next frame.
  EXPECT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  ReportFinishedSaves();
  EFileFaults::Clear();
  EXPECT_TRUE(ListedName(1).IsEmpty());
  EXPECT_EQ(app->Settings().GetInt("users", "count", 0), 0);
  EXPECT_TRUE(GetActiveUser().firstSavePending.empty());
}

// A player list that cannot be saved is said, as a profile that cannot be
// written is: the player must not believe it kept.
TEST_F(ProfilesTest, AListThatCannotBeSavedIsReported) {
  testing::internal::CaptureStderr();
  EFileFaults::FailNext(EFileOp::Rename, 10, "Game.ino");
  EXPECT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  ReportFinishedSaves();
  EFileFaults::Clear();
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Game.ino\" could not be written"), std::string::npos) << err;
}

// The list on disk follows every change at once: a crash after the name
// entry must not leave a profile that Game.ino does not name.
TEST_F(ProfilesTest, TheListOnDiskFollowsEveryChange) {
  ASSERT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  EXPECT_TRUE(SavedListedName(1) == L"Ann");
  main->CloseUser();
  main->DeleteUserProfile(1, 0);
  EXPECT_TRUE(SavedListedName(1).IsEmpty());
}

// A profile and the list naming it go as a pair whose halves share one
// number, above any either file held before: the start after a kill knows a
// half's partner by it (a profile in place holding it has had its pair's
// first rename), and the list's half names its partner's number.
TEST_F(ProfilesTest, APairsHalvesShareANumberAboveAnyBefore) {
  const auto saved = [](const std::string& path, const char* key) {
    CeIniParser file;
    file.SetScramble(1);
    if (file.LoadFile(Utf8ToCString(path.c_str()), -1) < 0) return int64_t{-1};
    const SIniSectionInfo* found = file.FindSection("main");
    return found != nullptr ? int64_t{found->GetUInt(key, 0)} : int64_t{0};
  };
  const std::string list = DataDir() + "Game.ino";
  int64_t before = 0;
  const struct {
    const char* what;
    int index;
  } saves[] = {{"a new player", 1}, {"the player's state", 1}, {"another new player", 2}};
  for (const auto& save : saves) {
    SCOPED_TRACE(save.what);
    if (save.index == GetActiveUser().index) {
      main->SaveAll();
    } else {
      ASSERT_EQ(Create(save.index, L"Ann"), PROFILE_CREATED);
    }
    ESaver::WaitAll();
    const int64_t number = saved(ProfileFile(save.index), kPairTokenKey);
    EXPECT_GT(number, before);
    EXPECT_EQ(saved(list, kPairTokenKey), number);
    EXPECT_EQ(saved(list, kPairPartnerKey), save.index);
    before = number;
  }
}

// A pair's number is above the number of both its files, whichever holds
// the higher: after Game.ino was made anew (a damaged one kept aside) the
// profile holds it, and a number it holds already would let the start take
// a list's half whose pair never reached its first rename. The profile is
// given the installation's id with it.
TEST_F(ProfilesTest, APairsNumberIsAboveTheNumbersOfBothItsFiles) {
  const auto saved = [](const std::string& path, const char* key) {
    CeIniParser file;
    file.SetScramble(1);
    if (file.LoadFile(Utf8ToCString(path.c_str()), -1) < 0) return std::string("<unreadable>");
    const SIniSectionInfo* found = file.FindSection("main");
    const char* value = found != nullptr ? found->GetValue(key) : nullptr;
    return std::string(value != nullptr ? value : "<missing>");
  };
  const struct {
    const char* what;
    const char* list;     // Game.ino's number (null: none, a Game.ino made anew)
    const char* profile;  // the profile's
    const char* next;     // the pair's
  } cases[] = {
      {"the list holds the higher", "9", "4", "10"},
      {"the profile holds the higher", "2", "7", "8"},
      {"Game.ino made anew", nullptr, "7", "8"},
      {"a damaged number in the list counts as none", "x", "3", "4"},
      {"a damaged number in the profile counts as none", "5", "99x", "6"},
  };
  SIniSectionInfo* list = app->Settings().GetParser().FindSection("main");
  ASSERT_NE(list, nullptr);
  const std::string guid = list->GetValue("guid");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    list->DeleteKey(kPairTokenKey);
    if (c.list != nullptr) list->ReplaceValue(kPairTokenKey, c.list);
    tovali::test::WriteTempFile(
        "data/User_1.ino", tovali::test::RecordImage(std::string("[main]\nname = Ann\npair_token = ") + c.profile + "\n",
                                                     true, true));
    ASSERT_EQ(main->LoadUserSettings(1, 0), PROFILE_LOADED);
    main->SaveAll();
    ESaver::WaitAll();
    EXPECT_EQ(saved(ProfileFile(1), kPairTokenKey), c.next);
    EXPECT_EQ(saved(DataDir() + "Game.ino", kPairTokenKey), c.next);
    EXPECT_EQ(saved(DataDir() + "Game.ino", kPairPartnerKey), "1");
    EXPECT_EQ(saved(ProfileFile(1), kPairInstallationKey), guid) << "who wrote the pair";
    ASSERT_EQ(main->CloseUser(), 0);
  }
}

// The pair's last rename (Game.ino.pair to Game.ino) failing for good
// while the profile's own saves go through: the later pair, held back
// behind the half left, gave the profile a newer number, which its next
// save alone put on disk. The half left is still the newest list, with the
// run's best row, and the next start takes it.
TEST_F(ProfilesTest, TheListsHalfLeftBehindAProfileThatMovedOnIsTakenNextStart) {
  ASSERT_EQ(app->Settings().Save(), 1);
  ASSERT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  ESaver::WaitAll();
  ReportFinishedSaves();
  // The run's best row, saved with the profile as a pair whose last rename
  // fails from now on (the half is made whole first: its own save renames
  // its temporary file to that name).
  EFileFaults::FailNext(EFileOp::Rename, 1000, "Game.ino.pair", 1, EIO);
  ASSERT_EQ(app->Settings().SetString("best_cr_easy", "1_score", CString(L"1498")), 1);
  main->SaveAll();
  ESaver::WaitAll();
  const std::string half = DataDir() + "Game.ino.pair";
  ASSERT_TRUE(Exists(half));
  // The next pair is held back behind the half (its rename fails again);
  // the profile's own save goes through with the number that pair gave.
  main->SaveAll();
  ESaver::WaitAll();
  main->SaveUserState(1, 1);
  ESaver::WaitAll();
  EXPECT_GT(EFileFaults::Injected(), 1u);
  EFileFaults::Clear();
  ReportFinishedSaves();
  CeIniParser profile;
  profile.SetScramble(1);
  CeIniParser left;
  left.SetScramble(1);
  ASSERT_GE(profile.LoadFile(UserProfilePath(1), -1), 0);
  ASSERT_GE(left.LoadFile(Utf8ToCString(half.c_str()), -1), 0);
  ASSERT_GT(profile.FindSection("main")->GetUInt(kPairTokenKey, 0), left.FindSection("main")->GetUInt(kPairTokenKey, 0))
      << "the profile on disk moved on past the half's number";

  // The next start.
  CGameSettings next;
  CString id;
  const ListHalfJudge judge = JudgeListHalf;
  ASSERT_EQ(next.Load(GetDataPath(), &id, judge), 1);
  EXPECT_TRUE(next.CompletedFromPair()) << "the program's own half is taken";
  EXPECT_TRUE(next.GetHalfMovedAside().IsEmpty());
  EXPECT_EQ(next.GetInt("best_cr_easy", "1_score", 0), 1498);
  EXPECT_EQ(SettlePairsLeft(next), std::vector<CString>{}) << "nothing is said";
  EXPECT_FALSE(Exists(DataDir() + "Game_error.err"));
}

TEST_F(ProfilesTest, SaveStateAndWriteFileAreSeparate) {
  ASSERT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  EDataFile::Delete(ProfileFile(1).c_str());
  main->SaveUserState(1, 0);
  EXPECT_NE(GetAppContext().m_Profile.FindSection("KestroBT"), nullptr);
  EXPECT_FALSE(Exists(ProfileFile(1)));
  main->SaveUserState(0, 1);
  EXPECT_TRUE(Exists(ProfileFile(1)));
}

TEST_F(ProfilesTest, OnlyAProfileOfAnEarlierVersionIsConverted) {
  auto* games = new tovali::test::FakeGamesManager;  // the main window deletes it
  main->ExchangeGamesManager(games);
  ASSERT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  EXPECT_EQ(games->conversions, 0) << "a new profile is of this version";
  SIniSectionInfo* version = GetAppContext().m_Profile.FindSection("version");
  ASSERT_NE(version, nullptr);
  version->Clear();
  version->SetInt("Version 1.9 (1200)", 4);
  main->SaveUserState(0, 1);
  ASSERT_EQ(main->CloseUser(), 0);

  ASSERT_EQ(main->LoadUserSettings(1, 0), PROFILE_LOADED);
  EXPECT_EQ(games->conversions, 1);
  ASSERT_EQ(main->CloseUser(), 0);
  // The load counted itself under this version: converted once only.
  ASSERT_EQ(main->LoadUserSettings(1, 0), PROFILE_LOADED);
  EXPECT_EQ(games->conversions, 1);
}

TEST_F(ProfilesTest, DeleteWithoutMoveRemovesTheFileAndName) {
  ASSERT_EQ(Create(2, L"Two"), PROFILE_CREATED);
  main->CloseUser();
  EXPECT_EQ(main->DeleteUserProfile(2, 0), 0);
  EXPECT_FALSE(Exists(ProfileFile(2)));
  EXPECT_FALSE(Exists(ErrorFile(2)));
  EXPECT_TRUE(ListedName(2).IsEmpty());
  EXPECT_EQ(app->Settings().GetInt("users", "count", 0), 2);
}

// The player's running game is part of what leaving a profile keeps: the
// manager's save goes into the profile, and the profile onto the disk.
class SavingManager : public tovali::test::FakeGamesManager {
 public:
  void ShowManager(int32_t) override {}
  int32_t SaveGame() override {
    if (SIniSectionInfo* saved = FindOrAddProfileSection(0, "save_mg_manager")) {
      saved->DeleteKey("running");
      saved->SetInt("running", 7);
    }
    return 1;
  }
  int32_t IsGameRunning() const override { return 1; }
  uint32_t GetRunFlags() const override { return 1; }
};

TEST_F(ProfilesTest, LeavingAProfileSavesItsRunningGame) {
  ASSERT_EQ(Create(1, L"Ann"), PROFILE_CREATED);
  SavingManager manager;
  IMiniGamesManager* before = main->ExchangeGamesManager(&manager);
  ASSERT_EQ(main->CloseUser(), 0);
  main->ExchangeGamesManager(before);
  CeIniParser saved;
  saved.SetScramble(1);
  ASSERT_GE(saved.LoadFile(UserProfilePath(1), -1), 0);
  SIniSectionInfo* game = saved.FindSection("save_mg_manager");
  ASSERT_NE(game, nullptr) << "the running game did not reach the file";
  EXPECT_EQ(game->GetInt("running", 0), 7);
}

}  // namespace
