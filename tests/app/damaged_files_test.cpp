// The whole program on the build's archives with one entry damaged, headless
// and scripted as a player plays: every damage met is told in one box that
// names its archive and entry, before any other; the game goes on where it
// can, and where it cannot (no trainer, no assessment, no daily training) it
// ends with status 1 once a box is answered, writing nothing from then on.
#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fcntl.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

#include "resources/ini_parser.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/occurrences.h"
#include "tests/support/temp_dir.h"

#if defined(TOVALI_PROGRAM) && defined(TOVALI_TEST_RES_DIR)
namespace {

namespace fs = std::filesystem;
using tovali::test::Occurrences;
using tovali::test::ReadFile;
using tovali::test::TempPath;

struct SRun {
  int status = -1;
  std::string output;  // standard output and error
};

// Runs the program headless with --trace on `script` (its text).
SRun RunProgram(const std::string& res, const std::string& data, const std::string& script) {
  const std::string scriptPath = tovali::test::WriteTempFile("script.txt", script);
  const std::string outputPath = TempPath("output.txt");
  const pid_t child = fork();
  if (child == 0) {
    const int out = open(outputPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(out, 1);
    dup2(out, 2);
    execl(TOVALI_PROGRAM, TOVALI_PROGRAM, "--headless", "--trace", "--frames", "200", "--res-dir", res.c_str(),
          "--data-dir", data.c_str(), "--script", scriptPath.c_str(), static_cast<char*>(nullptr));
    _exit(127);
  }
  SRun run;
  int status = 0;
  if (child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status)) run.status = WEXITSTATUS(status);
  run.output = ReadFile(outputPath);
  return run;
}

// How an archive of the copy is damaged: the stored bytes of one entry, as
// a bad disk leaves them; the file cut inside its index, as a cut download
// leaves it; other bytes of the same length in its place; one value of a
// layout entry changed so that the layout still reads, as an edit leaves it;
// or, as a repack leaves it, one entry left out, or one byte of an entry
// changed under a stream that unpacks.
enum class EDamage { kEntry, kIndexCut, kOtherBytes, kValue, kRemoved, kChanged };

// The value kValue changes: `key` of `section` takes `value` (null: the key
// goes); a null `key`: the section's header names `value` instead, as a
// damaged header leaves it.
struct SValue {
  const char* section = nullptr;
  const char* key = nullptr;
  const char* value = nullptr;
};

// A copy of the build's resource folder in `name`, `archive` damaged as
// `damage` says (entry `entry` for kEntry and kValue; nothing when `archive`
// is empty).
std::string ResourceFolder(const std::string& name, const std::string& archive, EDamage damage,
                           const std::string& entry, const SValue& value = {}) {
  const std::string folder = TempPath(name + "/");
  fs::create_directories(folder);
  for (const auto& file : fs::directory_iterator(TOVALI_TEST_RES_DIR)) {
    const std::string fileName = file.path().filename().string();
    if (!file.is_regular_file() || (file.path().extension() != ".erc" && fileName != "KESTROTovali_en.txt")) continue;
    std::string bytes = ReadFile(file.path().string());
    if (fileName == archive) {
      std::string damaged;
      switch (damage) {
        case EDamage::kEntry: damaged = tovali::test::DamageEntry(bytes, entry); break;
        // The header and half an index record: the entry count promises more.
        case EDamage::kIndexCut: damaged = bytes.substr(0, 48 + 40); break;
        case EDamage::kOtherBytes:
          damaged = bytes;
          for (size_t i = 0; i < damaged.size(); ++i) damaged[i] = static_cast<char>((i * 7919u + 13u) >> 3);
          break;
        case EDamage::kValue:
          damaged = tovali::test::ChangeLayoutValue(bytes, entry, value.section, value.key, value.value);
          EXPECT_FALSE(damaged.empty()) << entry << " holds no [" << value.section << "] "
                                        << (value.key != nullptr ? value.key : "");
          break;
        case EDamage::kRemoved: damaged = tovali::test::RemoveEntry(bytes, entry); break;
        case EDamage::kChanged: damaged = tovali::test::ChangeEntryBytes(bytes, entry); break;
      }
      EXPECT_NE(damaged, bytes) << archive << " holds no entry " << entry;
      bytes = damaged;
    }
    tovali::test::WriteTempFile(name + "/" + fileName, bytes);
  }
  return folder;
}

// Names and bytes of the files of a data folder but its lock.
std::map<std::string, std::string> FolderState(const std::string& folder) {
  std::map<std::string, std::string> state;
  for (const auto& file : fs::directory_iterator(folder)) {
    if (file.path().filename() != "tovali.lock") state[file.path().filename().string()] = ReadFile(file.path().string());
  }
  return state;
}

// A new player's first start: the notice answered, the title's wait skipped,
// the trainer's welcome passed, a name typed; then a Return that answers a
// box that ends the game, where one came, and the close button.
constexpr const char* kFirstStart =
    "3 key Return\n8 tap 240 700\n25 key Return\n35 text Ann\n42 key Return\n60 key Return\n80 quit\n";
// A returning player: the notice answered, the title's wait skipped (the
// profile loads and its screen comes back), Returns for a box that ends the
// game, and the close button.
constexpr const char* kReturning = "3 key Return\n8 tap 240 700\n40 key Return\n50 key Return\n80 quit\n";

const std::string kShell = "Shell_R_480x800.erc";
const std::string kGames = "Games_R_480x800.erc";
const std::string kSounds = "Sound.erc";
const std::string kTexts = "languages.erc";
constexpr const char* kAssessment = "trace: menu 20054 0";

struct Case {
  const char* what;
  std::string archive;
  EDamage damage;
  const char* entry;   // kEntry's; the index otherwise
  bool returning;      // played by the player of a first start on sound archives
  int status;
  const char* after;   // a trace line that must follow the notice; null: none
  SValue value = {};   // kValue's change
  // The returning player's run left in play ("key = value" lines of
  // "save_mg_manager"); null: none, the daily training's screen is left.
  const char* savedRun = nullptr;
  const char* seen = nullptr;  // a trace line that must come, before or after
};

// Plays each case on its damaged copy: the damage is named, archive and
// entry (an archive's index where the archive itself does not read), once
// on standard error and in the box of damaged files, or, where the start
// cannot go on without it, in the box of a start that fails.
void PlayDamaged(const std::vector<Case>& cases) {
  int row = 0;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string part = c.entry != nullptr ? c.entry : "index";
    const std::string name = "row" + std::to_string(++row);
    const std::string data = TempPath("data_" + name + "/");
    fs::create_directories(data);
    if (c.returning) {
      // The player left the game on the daily training, no run under way.
      const std::string sound = ResourceFolder("sound", "", EDamage::kEntry, "");
      ASSERT_EQ(RunProgram(sound, data, kFirstStart).status, 0);
      CeIniParser profile;
      profile.SetScramble(1);
      const CString path(tovali::test::Wide(data + "User_1.ino").c_str());
      const int file = profile.LoadFile(path, -1);
      ASSERT_GE(file, 0);
      for (const char* section : {"save_mg_manager", "save_trainer", "save_menu_manager"}) {
        const int position = profile.FindSectionIndex(section);
        if (position >= 0) profile.RemoveSection(position);
      }
      SIniSectionInfo* saved = profile.GetSection(profile.AddSection(file, "save_menu_manager", 512));
      ASSERT_NE(saved, nullptr);
      ASSERT_GT(saved->SetUInt("m_dwCurActiveMenuID", 20150), 0);
      SIniSectionInfo* run =
          c.savedRun != nullptr ? profile.GetSection(profile.AddSection(file, "save_mg_manager", 512)) : nullptr;
      ASSERT_TRUE(c.savedRun == nullptr || run != nullptr);
      for (std::string lines = c.savedRun != nullptr ? c.savedRun : ""; !lines.empty();) {
        const size_t end = lines.find('\n');
        const std::string line = lines.substr(0, end);
        lines = end == std::string::npos ? "" : lines.substr(end + 1);
        const size_t equals = line.find(" = ");
        ASSERT_NE(equals, std::string::npos) << line;
        ASSERT_GT(run->SetValue(line.substr(0, equals).c_str(), line.substr(equals + 3).c_str()), 0);
      }
      ASSERT_GT(profile.SaveFile(file, path), 0);
    }
    const auto before = FolderState(data);
    const std::string res = ResourceFolder(name, c.archive, c.damage, part, c.value);
    const SRun run = RunProgram(res, data, c.returning ? kReturning : kFirstStart);

    EXPECT_EQ(run.status, c.status) << run.output;
    if (c.seen != nullptr) {
      EXPECT_NE(run.output.find(c.seen), std::string::npos) << run.output;
    }
    const std::string said = "tovali: the resource archive \"" + res + c.archive + "\" is damaged: " +
                             (c.entry != nullptr ? "its entry " + part + " (id " : std::string("its index cannot be read\n"));
    EXPECT_EQ(Occurrences(run.output, said), 1) << run.output;
    // The box says what is wrong as it is: a part left out is missing, one
    // whose bytes were changed differs, anything else cannot be read.
    const std::string wrong = c.damage == EDamage::kRemoved   ? "is missing."
                              : c.damage == EDamage::kChanged ? "differs from what the game was built with."
                                                              : "cannot be read.";
    const std::string named = "The game's files are damaged: the part " + part + " of " + c.archive + " " + wrong;
    // A damaged resource is never told as a save that failed.
    EXPECT_EQ(run.output.find("Error saving user profile"), std::string::npos) << run.output;
    // Without the shell's or the games' layouts the start cannot go on: its
    // own box says why, in the same words (on standard error the line above).
    const bool startFails = c.entry == nullptr && c.status != 0;
    if (startFails) {
      EXPECT_EQ(Occurrences(run.output, "trace: box The game cannot start\n"), 1) << run.output;
      EXPECT_EQ(FolderState(data), before) << "the data folder was written";
      continue;
    }
    EXPECT_EQ(Occurrences(run.output, "tovali: Damaged game files: " + named), 1) << run.output;
    EXPECT_EQ(Occurrences(run.output, "trace: box Damaged game files\n"), 1) << run.output;
    if (c.after != nullptr) {
      EXPECT_NE(run.output.find(c.after, run.output.find(named)), std::string::npos) << run.output;
    }
    // A run that ends on the damage leaves the files as they stood when it
    // began; a first start's new player is written before the end is known.
    if (c.status != 0 && c.entry != std::string("ASSESSMENT_LAYOUT")) {
      EXPECT_EQ(FolderState(data), before) << "the data folder was written";
    }
  }
}

TEST(DamagedFiles, EachDamagedEntryIsNamedOnceAndTheGameGoesOnOnlyWhereItCan) {
  PlayDamaged({
      {"a layout", kShell, EDamage::kEntry, "HIGHSCORES_LAYOUT", false, 0, kAssessment},
      {"a picture", kShell, EDamage::kEntry, "IMG_BUTTON_NORMAL", false, 0, kAssessment},
      {"a font", kShell, EDamage::kEntry, "FONT_TEXT", false, 0, kAssessment},
      {"the text table", kTexts, EDamage::kEntry, "EN_TXT", false, 0, kAssessment},
      {"a sound", kSounds, EDamage::kEntry, "SOUND_BUTTON_PRESS", false, 0, kAssessment},
      {"the assessment's layout", kShell, EDamage::kEntry, "ASSESSMENT_LAYOUT", false, 1, "trace: box The game cannot go on"},
      {"the trainer's layout", kShell, EDamage::kEntry, "TRAINER_LAYOUT", false, 1, nullptr},
      {"the daily training's layout", kShell, EDamage::kEntry, "TRAINING_LAYOUT", true, 1, "trace: box The game cannot go on"},
  });
}

// Each of the four archives cut inside its index, or other bytes under its
// name: the text and sound archives are done without, the shell's and the
// games' end the start.
TEST(DamagedFiles, AnArchiveThatDoesNotReadIsNamedByItsIndex) {
  PlayDamaged({
      {"the text archive cut inside its index", kTexts, EDamage::kIndexCut, nullptr, false, 0, kAssessment},
      {"other bytes for the text archive", kTexts, EDamage::kOtherBytes, nullptr, false, 0, kAssessment},
      {"the sound archive cut inside its index", kSounds, EDamage::kIndexCut, nullptr, false, 0, kAssessment},
      {"other bytes for the sound archive", kSounds, EDamage::kOtherBytes, nullptr, false, 0, kAssessment},
      {"the shell archive cut inside its index", kShell, EDamage::kIndexCut, nullptr, false, 1, nullptr},
      {"other bytes for the shell archive", kShell, EDamage::kOtherBytes, nullptr, false, 1, nullptr},
      {"the games archive cut inside its index", kGames, EDamage::kIndexCut, nullptr, false, 1, nullptr},
      {"other bytes for the games archive", kGames, EDamage::kOtherBytes, nullptr, false, 1, nullptr},
  });
}

// Every game's layout: named at the start, before the game is ever asked for.
TEST(DamagedFiles, EveryGamesDamagedLayoutIsNamed) {
  std::vector<Case> cases;
  for (const char* layout : {"ANT_HEAD_LAYOUT", "CC_LAYOUT", "CR_LAYOUT", "GEOMETRY_LAYOUT", "IV_LAYOUT",
                             "MATCHES_LAYOUT", "MS_LAYOUT", "NUMBERS_LAYOUT", "PAIRS_LAYOUT", "RB_LAYOUT",
                             "SUDOKU_LAYOUT", "ZNAX_LAYOUT"}) {
    cases.push_back({layout, kGames, EDamage::kEntry, layout, false, 0, kAssessment});
  }
  PlayDamaged(cases);
}

// An entry the index lacks, or whose bytes are not the ones the build wrote
// under a stream that unpacks, of each kind: a font, a picture, a layout, a
// sound, the text table. Each is named as a damaged entry is (one missing
// when its archive opens, one changed at its first read), and the game goes
// on as it did before they were named.
TEST(DamagedFiles, AnEntryMissingOrChangedIsNamedWhateverItHolds) {
  PlayDamaged({
      {"the text font missing", kShell, EDamage::kRemoved, "FONT_TEXT", false, 0, kAssessment},
      {"the title's picture missing", kShell, EDamage::kRemoved, "IMG_INTRO_TITLE", false, 0, kAssessment},
      {"a layout missing", kShell, EDamage::kRemoved, "HIGHSCORES_LAYOUT", false, 0, kAssessment},
      {"a sound missing", kSounds, EDamage::kRemoved, "SOUND_BUTTON_PRESS", false, 0, kAssessment},
      {"the text table missing", kTexts, EDamage::kRemoved, "EN_TXT", false, 0, kAssessment},
      {"the button font changed", kShell, EDamage::kChanged, "FONT_BUTTON", false, 0, kAssessment},
      {"the title's picture changed", kShell, EDamage::kChanged, "IMG_INTRO_TITLE", false, 0, kAssessment},
      {"a game's layout changed", kGames, EDamage::kChanged, "GEOMETRY_LAYOUT", false, 0, kAssessment},
      {"a sound changed", kSounds, EDamage::kChanged, "SOUND_BUTTON_PRESS", false, 0, kAssessment},
      {"the text table changed", kTexts, EDamage::kChanged, "EN_TXT", false, 0, kAssessment},
  });
}

// A layout that still reads but holds a value its reader refuses is as
// damaged as one that does not load, whatever the value: Numbers' variant
// without its short name (its row of the daily training stood there with no
// label), and Sudoku's background missing from its theme, met by a run left
// in play (its run ended in a box that named nothing).
TEST(DamagedFiles, ALayoutValueItsGameRefusesIsNamed) {
  PlayDamaged({
      {"Numbers' short name", kGames, EDamage::kValue, "NUMBERS_LAYOUT", false, 0, nullptr,
       {"numbers_easy", "short_name", nullptr}},
      {"Sudoku's background", kGames, EDamage::kValue, "SUDOKU_LAYOUT", true, 0, nullptr,
       {"sudoku_theme_1", "backImg", "-1"},
       "IntGameName = sudoku_easy\nMGID = 1100\nMGFlags = 1\nDifficulty = 0\nmg_game_state = 2\n"},
  });
}

// A section a game's window needs, its header damaged: the window cannot
// be made, and the layout that lacks the section is named, not only the
// box that says the window could not be made. The game window itself names
// the section it lacks (Sudoku's through the frame every game window
// follows, CR's its own); the shell's fallback names only the layout.
TEST(DamagedFiles, ASectionAGameNeedsThatItsLayoutLacksNamesTheLayout) {
  PlayDamaged({
      {"Sudoku's window section, in a restored run", kGames, EDamage::kValue, "SUDOKU_LAYOUT", true, 0, nullptr,
       {"sudoku_game_wnd", nullptr, "sudoku_game_wnX"},
       "IntGameName = sudoku_easy\nMGID = 1100\nMGFlags = 1\nDifficulty = 0\nmg_game_state = 2\n",
       ") lacks a section a window needs: no section [sudoku_game_wnd]\n"},
      {"CR's window section, in a restored run", kGames, EDamage::kValue, "CR_LAYOUT", true, 0, nullptr,
       {"cr_game_wnd", nullptr, "cr_game_wnX"},
       "IntGameName = cr_easy\nMGID = 1020\nMGFlags = 1\nDifficulty = 0\nmg_game_state = 2\n",
       ") lacks a section a window needs: no section [cr_game_wnd]\n"},
  });
}

// The registry's list of the games a new player starts with, its count
// above its items: named by its layout, held to the items there, and the
// new player is made and plays (it once ended the game with a save error,
// though nothing failed to save).
TEST(DamagedFiles, TheOpenedGamesCountAboveItsItemsIsNamedAndHeld) {
  PlayDamaged({
      {"a count one above its items", kGames, EDamage::kValue, "MINI_GAMES_LAYOUT", false, 0, nullptr,
       {"mini_games", "def_opened_gmid_arr", "3 1010 1020"}, nullptr, kAssessment},
      {"a count of 2147483647", kGames, EDamage::kValue, "MINI_GAMES_LAYOUT", false, 0, nullptr,
       {"mini_games", "def_opened_gmid_arr", "2147483647 1010 1020"}, nullptr, kAssessment},
  });
}

// A file the build wrote taken out of the resource folder is named by its
// file name at the start, whether or not anything reads it: without the
// sounds, the text archive or the loose text the game goes on (as it did,
// without a word); without the shell's or the games' archive the start
// fails naming it.
TEST(DamagedFiles, AFileOfTheBuildMissingIsNamed) {
  const struct {
    std::string file;
    int status;
  } cases[] = {{kSounds, 0}, {kTexts, 0}, {"KESTROTovali_en.txt", 0}, {kShell, 1}, {kGames, 1}};
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.file);
    const std::string name = "missing" + std::to_string(++row);
    const std::string res = ResourceFolder(name, "", EDamage::kEntry, "");
    ASSERT_TRUE(fs::remove(res + c.file));
    const std::string data = TempPath("data_" + name + "/");
    fs::create_directories(data);
    const SRun run = RunProgram(res, data, kFirstStart);
    EXPECT_EQ(run.status, c.status) << run.output;
    EXPECT_EQ(Occurrences(run.output, "tovali: the resource archive \"" + res + c.file + "\" is damaged: it is missing\n"), 1)
        << run.output;
    if (c.status != 0) {
      // The start's own box says why, in the same words.
      EXPECT_EQ(Occurrences(run.output, "trace: box The game cannot start\n"), 1) << run.output;
      continue;
    }
    EXPECT_EQ(Occurrences(run.output, "tovali: Damaged game files: The game's files are damaged: " + c.file +
                                          " is missing. Please reinstall the game.\n"),
              1)
        << run.output;
    EXPECT_EQ(Occurrences(run.output, "trace: box Damaged game files\n"), 1) << run.output;
    EXPECT_NE(run.output.find(kAssessment), std::string::npos) << run.output;
  }
}

// The loose text, read when the text archive cannot serve, stops at a 0
// unit: one in its middle, or a lost byte-order mark that leaves its UTF-16
// read as 8-bit text, names the file itself, never a layout whose texts it
// lost.
TEST(DamagedFiles, TheLooseTextThatStopsEarlyIsNamedNotALayout) {
  const std::string built = ReadFile(std::string(TOVALI_TEST_RES_DIR) + "/KESTROTovali_en.txt");
  ASSERT_GT(built.size(), 100u);
  std::string zeroUnit = built;
  const size_t middle = built.size() / 2 & ~static_cast<size_t>(1);
  zeroUnit[middle] = '\0';
  zeroUnit[middle + 1] = '\0';
  std::string lostMark = built;
  lostMark[1] = 'x';
  const struct {
    const char* what;
    std::string bytes;
  } cases[] = {{"a 0 unit in its middle", zeroUnit}, {"the mark's second byte changed", lostMark}};
  int row = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string name = "loose" + std::to_string(++row);
    const std::string res = ResourceFolder(name, "", EDamage::kEntry, "");
    ASSERT_TRUE(fs::remove(res + kTexts));
    tovali::test::WriteTempFile(name + "/KESTROTovali_en.txt", c.bytes);
    const std::string data = TempPath("data_" + name + "/");
    fs::create_directories(data);
    const SRun run = RunProgram(res, data, kFirstStart);
    EXPECT_EQ(Occurrences(run.output, "tovali: the resource archive \"" + res +
                                          "KESTROTovali_en.txt\" is damaged: it differs from what the game was built with\n"),
              1)
        << run.output;
    EXPECT_EQ(run.output.find("_LAYOUT (id"), std::string::npos) << "a layout was blamed: " << run.output;
  }
}

// A help section's count far past its items: the help still opens with the
// items it has, at once, and its layout is named.
TEST(DamagedFiles, AHelpCountPastItsItemsIsNamedAndTheHelpOpens) {
  PlayDamaged({
      {"AntHead's help, count 2147483647", kGames, EDamage::kValue, "ANT_HEAD_LAYOUT", false, 0, nullptr,
       {"ant_head_help", "item_count", "2147483647"}, nullptr, "trace: trainer ant_head_help\n"},
  });
}

// Each kind of window made from a section it cannot do without, that
// section's header damaged: the layout that should hold it is named.
TEST(DamagedFiles, ASectionAWindowNeedsThatItsLayoutLacksNamesTheLayout) {
  PlayDamaged({
      {"a help section", kGames, EDamage::kValue, "ANT_HEAD_LAYOUT", false, 0, nullptr,
       {"ant_head_help", nullptr, "ant_head_helX"}},
      {"a screen", kShell, EDamage::kValue, "SCREENS_LAYOUT", false, 0, nullptr, {"intro_wnd", nullptr, "intro_wnX"}},
      {"the trainer's box", kShell, EDamage::kValue, "TRAINER_LAYOUT", false, 0, nullptr,
       {"trainer_msgbox", nullptr, "trainer_msgboX"}},
      {"a message of the trainer", kShell, EDamage::kValue, "ASSESSMENT_LAYOUT", false, 0, nullptr,
       {"f_start_tr_1", nullptr, "f_start_tr_X"}},
  });
}

}  // namespace
#endif
