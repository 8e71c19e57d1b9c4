// Player profiles in a temporary data folder: create and load round trips,
// the "users" list, names, versions, damaged files moved aside, and files
// never deleted by a new profile.
#include "app/profiles.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <memory>
#include <string>

#include "app/application.h"
#include "app/main_wnd.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "platform/files.h"
#include "platform/options.h"
#include "resources/app_context.h"
#include "tests/gui/fixture/gui_fixture.h"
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

TEST_F(ProfilesTest, DamagedFileIsMovedAsideAndUnlisted) {
  tovali::test::WriteTempFile("data/User_4_error.err", "older error file");
  tovali::test::WriteTempFile("data/User_4.ino", "this is not a record file at all");
  app->Settings().SetString("users", "4_name", CString(L"Four"));
  EXPECT_EQ(main->LoadUserSettings(4, 0), PROFILE_UNREADABLE);
  EXPECT_FALSE(Exists(ProfileFile(4)));
  EXPECT_EQ(tovali::test::ReadFile(ErrorFile(4)), "this is not a record file at all");
  EXPECT_TRUE(ListedName(4).IsEmpty());
  EXPECT_EQ(GetActiveUser().index, -1);
}

TEST_F(ProfilesTest, NewProfileKeepsAnExistingFileAside) {
  ASSERT_EQ(Create(1, L"First"), PROFILE_CREATED);
  main->CloseUser();
  std::string before = tovali::test::ReadFile(ProfileFile(1));
  // Game.ino lost its list: the next new player gets index 1 again.
  app->Settings().DeleteKey("users", nullptr);
  ASSERT_EQ(Create(1, L"Second"), PROFILE_CREATED);
  EXPECT_EQ(tovali::test::ReadFile(ErrorFile(1)), before);
  EXPECT_TRUE(ListedName(1) == L"Second");
}

TEST_F(ProfilesTest, UnwritableNewProfileIsAFailure) {
  EFileFaults::FailNext(EFileOp::Rename, 10);
  EXPECT_EQ(Create(1, L"Ann"), PROFILE_NOT_WRITTEN);
  EFileFaults::Clear();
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

TEST_F(ProfilesTest, DeleteWithoutMoveRemovesTheFileAndName) {
  ASSERT_EQ(Create(2, L"Two"), PROFILE_CREATED);
  main->CloseUser();
  EXPECT_EQ(main->DeleteUserProfile(2, 0), 0);
  EXPECT_FALSE(Exists(ProfileFile(2)));
  EXPECT_FALSE(Exists(ErrorFile(2)));
  EXPECT_TRUE(ListedName(2).IsEmpty());
  EXPECT_EQ(app->Settings().GetInt("users", "count", 0), 2);
}

}  // namespace
