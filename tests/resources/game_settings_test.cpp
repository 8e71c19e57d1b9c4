// The settings store over Game.ino and the framework context's options.
#include "resources/game_settings.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>

#include "platform/clock.h"
#include "platform/files.h"
#include "resources/app_context.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tools/respack/record_image.h"

using tovali::test::TempDir;
using tovali::test::TempPath;

namespace {

CString Folder() { return CString(tovali::test::Wide(TempDir()).c_str()); }

// Game.ino as a maintainer sees it (respack dump).
std::string Dump() {
  // The dump's error text is dropped: a dump that fails shows up only as an expected line not
  // being found in the returned text.
  std::string text;
  std::string error;
  tovali::respack::DumpRecordImage(tovali::test::ReadFile(TempPath("Game.ino")), &text, &error);
  return text;
}

// Reads the stored text of a key straight from the parser, bypassing the typed getters, and
// returns "<missing>" when either the section or the key is absent, so an absent key is never
// mistaken for an empty value.
std::string Raw(CGameSettings& settings, const char* section, const char* key) {
  SIniSectionInfo* found = settings.GetParser().FindSection(section);
  const char* value = found ? found->GetValue(key) : nullptr;
  return value ? value : "<missing>";
}

// Each test runs with the fake clock installed and removes it afterwards, so no test inherits
// another's clock.
class GameSettingsTest : public ::testing::Test {
 protected:
  void SetUp() override { EFakeClock::Install(); }
  void TearDown() override { EFakeClock::Uninstall(); }
};

}  // namespace

// A first load with no Game.ino makes a braced 38-character installation id; a second load of the
// saved file must return that same id and count the version's starts on from 1 to 2.
TEST_F(GameSettingsTest, FirstAndSecondRun) {
  CString guid;
  {
    CGameSettings settings;
    ASSERT_EQ(settings.Load(Folder(), &guid), 1);
    EXPECT_EQ(guid.GetLength(), 38);
    EXPECT_EQ(guid.GetAt(0), L'{');
    EXPECT_EQ(Raw(settings, "version", CGameSettings::VersionKey()), "1") << "counted in memory";
    EXPECT_TRUE(settings.WasCreated());
    EXPECT_TRUE(tovali::test::ReadFile(TempPath("Game.ino")).empty())
        << "nothing is written until the application knows its start succeeded";
    ASSERT_EQ(settings.Save(), 1);
    std::string dump = Dump();
    EXPECT_NE(dump.find("# scrambled"), std::string::npos);
    EXPECT_NE(dump.find("rand = 0"), std::string::npos);
    // The stored rand is replaced by 9 and saved, so the second load shows whether a start after a
    // version's first keeps it.
    settings.GetParser().FindSection("main")->DeleteKey("rand");
    settings.GetParser().FindSection("main")->SetUInt("rand", 9);
    ASSERT_EQ(settings.Save(), 1);
  }
  CGameSettings again;
  CString second;
  ASSERT_EQ(again.Load(Folder(), &second), 1);
  EXPECT_EQ(second, guid);
  EXPECT_EQ(Raw(again, "version", CGameSettings::VersionKey()), "2");
  EXPECT_EQ(Raw(again, "main", "rand"), "9") << "kept after the first start of a version";
}

// The file holds no rand key: the load adds it as 0, and the version counter read as 4 becomes 5.
TEST_F(GameSettingsTest, MissingRandIsWrittenAsZero) {
  tovali::test::WriteTempFile("Game.ino", tovali::test::RecordImage(
      "[main]\nguid = {X}\n[version]\nVersion 2.1 (3644) = 4\n", true, true));
  CGameSettings settings;
  CString guid;
  ASSERT_EQ(settings.Load(Folder(), &guid), 1);
  EXPECT_EQ(guid, CString(L"{X}"));
  EXPECT_EQ(Raw(settings, "main", "rand"), "0");
  EXPECT_EQ(Raw(settings, "version", CGameSettings::VersionKey()), "5");
}

// The counter stored at 2147483647, the largest int32, is left there instead of overflowing;
// CountOneMore still adds one below that, so -2 gives -1.
TEST_F(GameSettingsTest, TheStartCounterStopsAtItsLargestValue) {
  tovali::test::WriteTempFile("Game.ino", tovali::test::RecordImage(
      "[main]\nguid = {X}\nrand = 0\n[version]\nVersion 2.1 (3644) = 2147483647\n", true, true));
  CGameSettings settings;
  CString guid;
  ASSERT_EQ(settings.Load(Folder(), &guid), 1);
  EXPECT_EQ(Raw(settings, "version", CGameSettings::VersionKey()), "2147483647");
  EXPECT_EQ(CountOneMore(-2), -1);
}

// A folder standing at "Game.ino.tmp" can be neither removed nor written;
// it once made every later save of Game.ino fail.
TEST_F(GameSettingsTest, AFolderAtTheTemporaryNameDoesNotBlockSaves) {
  // A folder created at the temporary name: both saves must still return 1 and write Game.ino.
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("Game.ino.tmp").c_str()), 1);
  CGameSettings settings;
  CString guid;
  ASSERT_EQ(settings.Load(Folder(), &guid), 1);
  testing::internal::CaptureStderr();
  ASSERT_EQ(settings.Save(), 1);
  settings.SetInt("s", "n", 5);
  ASSERT_EQ(settings.Save(), 1);
  std::string err = testing::internal::GetCapturedStderr();
  EXPECT_NE(err.find("Game.ino.tmp\" is a folder"), std::string::npos) << err;
  // The first and last positions of the warning match only when it was printed exactly once across
  // the two saves.
  EXPECT_EQ(err.find("is a folder"), err.rfind("is a folder")) << "said once:\n" << err;
  EXPECT_NE(Dump().find("n = 5"), std::string::npos);
  // The save's own working file must not be left behind once the save is done.
  EXPECT_EQ(EDataFile::GetAttributes(TempPath("Game.ino.tmp2").c_str()), 0u) << "nothing left behind";
  // rmdir removes the folder; EDataFile::Delete is used for plain files.
  rmdir(TempPath("Game.ino.tmp").c_str());
  EDataFile::Delete(TempPath("Game.ino").c_str());
}

// Game.ino's half of a save pair cut between its renames is the list that
// goes with the profile already in place: read when the caller found no
// profile's half left (the first rename happened), else left for removal.
// A half that fails its checks is never read nor removed: it is kept aside
// as a damaged Game.ino is, and Game.ino read; one that cannot be opened
// while it is the list to take stops the load as Game.ino would.
TEST_F(GameSettingsTest, APairsHalfIsReadOnlyWhenThePairsFirstRenameHappened) {
  const std::string old = tovali::test::RecordImage("[best_cr_easy]\n1_name = Ann\n1_score = 100\n", true, true);
  const std::string kept =
      tovali::test::RecordImage("[best_cr_easy]\n1_name = Ann\n1_score = 300\n2_name = Ann\n2_score = 100\n", true, true);
  // Dropping the last 9 bytes makes a half that fails its checks.
  const std::string cut = kept.substr(0, kept.size() - 9);
  // kTaken: the half is read; kLeft: Game.ino is read and the half is reported for removal;
  // kKeptAside: the half is moved to Game_error.err; kUnreadable: the load fails.
  enum class Fate { kTaken, kLeft, kKeptAside, kUnreadable };
  struct Case {
    const char* what;
    std::string half;
    bool pairCompleted;
    bool cannotOpen;
    Fate fate;
  };
  // pairCompleted is what the caller passes to Load: true when no profile's half was found,
  // meaning the first rename happened.
  const Case cases[] = {
      {"the profile is in place", kept, true, false, Fate::kTaken},
      {"the profile's half is still there", kept, false, false, Fate::kLeft},
      {"the half was cut short", cut, true, false, Fate::kKeptAside},
      {"a cut half beside the profile's", cut, false, false, Fate::kKeptAside},
      {"the list to take cannot be opened", kept, true, true, Fate::kUnreadable},
      {"a half never taken cannot be opened", kept, false, true, Fate::kLeft},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    tovali::test::WriteTempFile("Game.ino", old);
    tovali::test::WriteTempFile("Game.ino.pair", c.half);
    // Both the half and the temporary copy a load falls back on.
    for (const char* name : {"Game.ino.pair", "Game.ino.pair.tmp"}) {
      // Each name fails its next open once with EACCES, so the load cannot fall back on the
      // temporary copy either.
      if (c.cannotOpen) EFileFaults::FailNext(EFileOp::Open, 1, name, 0, EACCES);
    }
    CGameSettings settings;
    CString guid;
    // Only a list to take that cannot be opened fails the load; every other case loads.
    ASSERT_EQ(settings.Load(Folder(), &guid, c.pairCompleted), c.fate == Fate::kUnreadable ? 0 : 1);
    // Faults are cleared before the checks so the test's own file reads succeed.
    EFileFaults::Clear();
    EXPECT_EQ(tovali::test::ReadFile(TempPath("Game.ino")), old) << "the load writes nothing";
    EXPECT_EQ(settings.CompletedFromPair(), c.fate == Fate::kTaken);
    EXPECT_EQ(settings.LeftPair(), c.fate == Fate::kLeft ? TempPath("Game.ino.pair") : std::string());
    EXPECT_EQ(settings.IsUnreadable(), c.fate == Fate::kUnreadable);
    if (c.fate == Fate::kUnreadable) {
      EXPECT_EQ(settings.GetUnreadablePath(), CString(tovali::test::Wide(TempPath("Game.ino.pair")).c_str()));
      EXPECT_EQ(tovali::test::ReadFile(TempPath("Game.ino.pair")), c.half) << "left where it is";
      continue;
    }
    // 300 can only come from the half; 100 is Game.ino's own score.
    EXPECT_EQ(Raw(settings, "best_cr_easy", "1_score"), c.fate == Fate::kTaken ? "300" : "100");
    if (c.fate == Fate::kKeptAside) {
      EXPECT_EQ(settings.GetHalfMovedAside(), CString(tovali::test::Wide(TempPath("Game_error.err")).c_str()));
      EXPECT_EQ(tovali::test::ReadFile(TempPath("Game_error.err")), c.half) << "its bytes kept";
      // A half kept aside is moved away, so nothing remains at its old name.
      EXPECT_EQ(EDataFile::GetAttributes(TempPath("Game.ino.pair").c_str()), 0u);
      EXPECT_TRUE(settings.GetMovedAside().IsEmpty()) << "Game.ino itself is sound";
      EDataFile::Delete(TempPath("Game_error.err").c_str());
    } else {
      EXPECT_TRUE(settings.GetHalfMovedAside().IsEmpty());
      EXPECT_EQ(tovali::test::ReadFile(TempPath("Game.ino.pair")), c.half) << "the load removes nothing";
    }
  }
  EDataFile::Delete(TempPath("Game.ino.pair").c_str());
  EDataFile::Delete(TempPath("Game.ino").c_str());
}

// The judge sees the half's own "main" (its pair number, partner and
// installation, read back for the start's settling of the profiles'
// halves); a half the judge keeps aside, for whichever reason, is never
// read and never removed, but kept aside and marked with the verdict, so
// the start can say why.
TEST_F(GameSettingsTest, AHalfTheJudgeKeepsAsideIsKeptAsideUnread) {
  const std::string old = tovali::test::RecordImage("[best_cr_easy]\n1_name = Ann\n1_score = 100\n", true, true);
  // The half's main section carries the installation {9}, pair number 12 and partner 4, which the
  // judge and the ListHalf accessors must report back.
  const std::string half = tovali::test::RecordImage(
      "[main]\nguid = {9}\npair_token = 12\npair_partner = 4\n[best_cr_easy]\n1_name = Bo\n1_score = 900\n", true,
      true);
  // All four verdicts refuse the half, so the expected outcome is the same for each.
  for (EListHalf verdict : {EListHalf::kNotItsPartner, EListHalf::kOtherInstallation, EListHalf::kNoPartner,
                            EListHalf::kDamagedNumber}) {
    SCOPED_TRACE(static_cast<int>(verdict));
    tovali::test::WriteTempFile("Game.ino", old);
    tovali::test::WriteTempFile("Game.ino.pair", half);
    uint32_t judgedToken = 0;
    CGameSettings settings;
    CString guid;
    ASSERT_EQ(settings.Load(Folder(), &guid,
                            [&judgedToken, verdict](const SIniSectionInfo* main) {
                              judgedToken = main != nullptr ? main->GetUInt(kPairTokenKey, 0) : 0;
                              return verdict;
                            }),
              1);
    EXPECT_EQ(judgedToken, 12u);
    EXPECT_TRUE(settings.ListHalfRead());
    EXPECT_EQ(settings.ListHalfVerdict(), verdict);
    EXPECT_EQ(settings.ListHalfToken(), 12u);
    EXPECT_EQ(settings.ListHalfPartner(), 4);
    EXPECT_EQ(settings.ListHalfInstallation(), "{9}");
    // Every one of these refusing verdicts counts as the half not being its partner.
    EXPECT_TRUE(settings.HalfNotItsPartner());
    EXPECT_FALSE(settings.CompletedFromPair());
    EXPECT_EQ(settings.LeftPair(), std::string()) << "never removed";
    EXPECT_EQ(Raw(settings, "best_cr_easy", "1_score"), "100") << "Game.ino read";
    EXPECT_EQ(settings.GetHalfMovedAside(), CString(tovali::test::Wide(TempPath("Game_error.err")).c_str()));
    EXPECT_EQ(tovali::test::ReadFile(TempPath("Game_error.err")), half);
    EXPECT_EQ(EDataFile::GetAttributes(TempPath("Game.ino.pair").c_str()), 0u);
    EDataFile::Delete(TempPath("Game_error.err").c_str());
    EDataFile::Delete(TempPath("Game.ino").c_str());
  }
}

// A pair number is read as the pair wrote it, digits alone; anything else
// at the key is damaged, never a half of an earlier version (which holds
// no key) nor a number read from its first digits.
TEST(PairNumber, OnlyDigitsAsWrittenAreANumber) {
  // 4294967295 is the largest uint32 and is accepted; 4294967296 is one past it and is damaged, as
  // are zero, a leading zero, signs, hex, trailing letters and an empty value.
  const struct {
    const char* main;  // the section's records
    EPairNumber kind;
    uint32_t number;
  } cases[] = {
      {"guid = {1}\n", EPairNumber::kAbsent, 0},
      {"pair_token = 5\n", EPairNumber::kNumber, 5},
      {"pair_token = 4294967295\n", EPairNumber::kNumber, 4294967295u},
      {"pair_token = 4294967296\n", EPairNumber::kDamaged, 0},
      {"pair_token = 0\n", EPairNumber::kDamaged, 0},
      {"pair_token = 05\n", EPairNumber::kDamaged, 0},
      {"pair_token = x\n", EPairNumber::kDamaged, 0},
      {"pair_token = 5x\n", EPairNumber::kDamaged, 0},
      {"pair_token = -5\n", EPairNumber::kDamaged, 0},
      {"pair_token = 0x5\n", EPairNumber::kDamaged, 0},
      {"pair_token =\n", EPairNumber::kDamaged, 0},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.main);
    CeIniParser parser;
    parser.SetScramble(1);
    const std::string path =
        tovali::test::WriteTempFile("pair_number.ino", tovali::test::RecordImage(std::string("[main]\n") + c.main, true, true));
    ASSERT_GE(parser.LoadFile(tovali::test::Wide(path).c_str(), -1), 0);
    // The output starts at 7, so every case proves that ReadPairNumber overwrites it, with 0
    // whenever no number is read.
    uint32_t number = 7;
    EXPECT_EQ(ReadPairNumber(parser.FindSection("main"), &number), c.kind);
    EXPECT_EQ(number, c.number);
  }
  uint32_t number = 7;
  // A null section counts as an absent key and still clears the output.
  EXPECT_EQ(ReadPairNumber(nullptr, &number), EPairNumber::kAbsent);
  EXPECT_EQ(number, 0u);
}

TEST_F(GameSettingsTest, ADamagedFileIsKeptAsideBeforeANewOneIsWritten) {
  std::string damaged = tovali::test::RecordImage("[users]\ncount = 3\n1_name = Ann\n", true, true);
  // Flipping one byte near the end damages the image; the load still succeeds, with a new
  // installation id and the original bytes copied to Game_error.err.
  damaged[damaged.size() - 3] ^= 0x55;
  tovali::test::WriteTempFile("Game.ino", damaged);
  CGameSettings settings;
  CString guid;
  ASSERT_EQ(settings.Load(Folder(), &guid), 1);
  EXPECT_EQ(guid.GetLength(), 38) << "a new installation id";
  EXPECT_EQ(tovali::test::ReadFile(TempPath("Game_error.err")), damaged);
  ASSERT_EQ(settings.Save(), 1);
  EXPECT_NE(Dump().find("# checksum ok"), std::string::npos);

  // A second damaged file keeps the first one's copy: the kept player list
  // of the first damage is never replaced.
  tovali::test::WriteTempFile("Game.ino", "damaged again");
  CGameSettings again;
  ASSERT_EQ(again.Load(Folder(), &guid), 1);
  EXPECT_EQ(tovali::test::ReadFile(TempPath("Game_error.err")), damaged);
  // The second damaged file takes the next free name, _2, and GetMovedAside reports that copy.
  EXPECT_EQ(tovali::test::ReadFile(TempPath("Game_error_2.err")), "damaged again");
  EXPECT_EQ(again.GetMovedAside(), CString(tovali::test::Wide(TempPath("Game_error_2.err")).c_str()));
}

// A Game.ino that is there but cannot be opened is not damaged: the load
// fails, so that the start stops instead of writing a new file over it.
TEST_F(GameSettingsTest, AFileThatCannotBeOpenedFailsTheLoadAndStays) {
  // A folder standing at Game.ino exists but cannot be opened as a file.
  ASSERT_EQ(EDataFile::CreateFolder(TempPath("Game.ino").c_str()), 1);
  CGameSettings settings;
  CString guid;
  EXPECT_EQ(settings.Load(Folder(), &guid), 0);
  EXPECT_TRUE(settings.IsUnreadable());
  // No copy is kept aside, because a file that cannot be opened is not treated as damaged.
  EXPECT_EQ(EDataFile::GetAttributes(TempPath("Game_error.err").c_str()), 0u);
  EDataFile::Delete(TempPath("Game.ino").c_str());
  // Delete is tried first, then rmdir removes the folder itself.
  rmdir(TempPath("Game.ino").c_str());
}

TEST_F(GameSettingsTest, IntegersAreWrittenOnlyWhenTheyChange) {
  CGameSettings settings;
  CString guid;
  ASSERT_EQ(settings.Load(Folder(), &guid), 1);
  SIniSectionInfo* section = nullptr;
  ASSERT_EQ(settings.SetInt("s", "n", 5), 1);
  section = settings.GetParser().FindSection("s");
  // The section's end pointer is captured so the test can see whether the next SetInt changed the
  // section.
  const uint8_t* end = section->end;
  ASSERT_EQ(settings.SetInt("s", "n", 5), 1);
  EXPECT_EQ(section->end, end) << "the same value writes nothing";
  ASSERT_EQ(settings.SetInt("s", "n", -1), 1);
  EXPECT_EQ(Raw(settings, "s", "n"), "-1");
  EXPECT_EQ(settings.GetInt("s", "n", 0), -1) << "a negative value reads back as itself";

  // 0xFFFFFFFF equals the comparison's default, so nothing is stored, and GetUInt answers the
  // caller's default of 77 instead.
  ASSERT_EQ(settings.SetIntIfChanged("s", "u", 0xFFFFFFFFu), 1);
  EXPECT_EQ(Raw(settings, "s", "u"), "<missing>") << "the comparison's default is not written";
  EXPECT_EQ(settings.GetUInt("s", "u", 77), 77u);
  // A null section name is refused with 0.
  EXPECT_EQ(settings.SetInt(nullptr, "n", 1), 0);

  ASSERT_EQ(settings.SetString("s", "t", CString(L"one")), 1);
  ASSERT_EQ(settings.SetString("s", "t", CString(L"two")), 1);
  EXPECT_EQ(settings.GetString("s", "t", L"x"), CString(L"two"));
  EXPECT_EQ(settings.GetString("none", "t", L"x"), CString(L"x"));
  // Deleting from a section that does not exist still succeeds.
  EXPECT_EQ(settings.DeleteKey("none", "t"), 1);
  // A null key clears the section's keys: n reads as missing afterwards.
  EXPECT_EQ(settings.DeleteKey("s", nullptr), 1);
  EXPECT_EQ(Raw(settings, "s", "n"), "<missing>");
  // A null section name is refused with 0, as in SetInt.
  EXPECT_EQ(settings.DeleteKey(nullptr, "t"), 0);
}

// A store never loaded has no file: Save has nothing to write and returns 1, getters answer their
// defaults, and setters fail.
TEST_F(GameSettingsTest, StoreWithoutAFileAnswersDefaults) {
  CGameSettings settings;
  EXPECT_EQ(settings.Save(), 1);
  EXPECT_EQ(settings.GetInt("settings", "music_vol", 50), 50);
  EXPECT_EQ(settings.SetInt("settings", "music_vol", 3), 0) << "no file to add the section to";
}

TEST_F(GameSettingsTest, ContextOptionsAndSaveCountdown) {
  CeAppContext& context = GetAppContext();
  // Before any store is attached, the context answers its built-in defaults and refuses every
  // write and save.
  EXPECT_EQ(context.GetMusicVolume(), 50u);
  EXPECT_EQ(context.GetSoundVolume(), 50u);
  EXPECT_EQ(context.GetBacklightAlwaysOn(), 1u);
  EXPECT_EQ(context.GetAllowInetConnect(), 0);
  EXPECT_EQ(context.SetMusicVolume(10), 0) << "nothing to write to";
  EXPECT_EQ(context.SaveOptions(), 0);

  CGameSettings settings;
  CString guid;
  ASSERT_EQ(settings.Load(Folder(), &guid), 1);
  // Both the store and its parser must be attached before the context's setters and SaveOptions
  // can write.
  context.m_pSettings = &settings;
  context.m_pSettingsParser = &settings.GetParser();
  EXPECT_EQ(context.SetMusicVolume(10), 1);
  EXPECT_EQ(context.GetMusicVolume(), 10u);
  EXPECT_EQ(context.SetAllowTrainerSlide(1), 1);
  // The stored choice is kept, but this getter always answers 0.
  EXPECT_EQ(context.GetAllowTrainerSlide(), 0) << "this platform never slides the trainer";
  EXPECT_EQ(Raw(settings, "settings", "allow_trainer_slide"), "1") << "the choice is still stored";

  SIniSectionInfo* main = settings.GetParser().FindSection("main");
  // The save_options time counts down 2, 1, 0 and starts again at 2; rand is reset to 0 on exactly
  // the saves that set the count to 2.
  const char* expected[] = {"2", "1", "0", "2"};
  for (int i = 0; i < 4; ++i) {
    main->DeleteKey("rand");
    main->SetUInt("rand", 5);
    ASSERT_EQ(context.SaveOptions(), 1);
    EXPECT_EQ(Raw(settings, "save_options", "time"), expected[i]) << i;
    EXPECT_EQ(Raw(settings, "main", "rand"), i == 0 || i == 3 ? "0" : "5") << i;
  }
  EXPECT_NE(Dump().find("music_vol = 10"), std::string::npos) << "SaveOptions writes the file";
  // Reset detaches the store, so later tests do not see this test's settings.
  context.Reset();
  EXPECT_EQ(context.m_pSettings, nullptr);
}

TEST_F(GameSettingsTest, AttachSetsOrientationFromTheScreen) {
  CeAppContext& context = GetAppContext();
  auto* application = reinterpret_cast<CAppCore*>(&context);  // only its address is kept
  SAppBinding binding;
  binding.frameRate = 25;
  // 480 by 800 sets layout flag 1, and 800 by 480 sets flag 2; the frame rate comes from the
  // binding, and the screen rectangle from the size.
  ASSERT_EQ(context.Attach(application, 480, 800, &binding), 1);
  EXPECT_EQ(context.m_nLayoutFlags, 1);
  EXPECT_EQ(context.m_nFrameRate, 25);
  EXPECT_EQ(context.m_rcScreen, (efcRect{0, 0, 480, 800}));
  ASSERT_EQ(context.Attach(application, 800, 480), 1);
  EXPECT_EQ(context.m_nLayoutFlags, 2);
  // A null application fails the attach and clears m_pApp, but leaves the layout flags as they
  // were.
  EXPECT_EQ(context.Attach(nullptr, 480, 800), 0);
  EXPECT_EQ(context.m_pApp, nullptr);
  EXPECT_EQ(context.m_nLayoutFlags, 2) << "nothing else changes";
}
