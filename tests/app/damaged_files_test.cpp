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
#include "tests/support/temp_dir.h"

#if defined(TOVALI_PROGRAM) && defined(TOVALI_TEST_RES_DIR)
namespace {

namespace fs = std::filesystem;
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

// A copy of the build's resource folder in `name`, entry `entry` of
// `archive` damaged (none when empty).
std::string ResourceFolder(const std::string& name, const std::string& archive, const std::string& entry) {
  const std::string folder = TempPath(name + "/");
  fs::create_directories(folder);
  for (const auto& file : fs::directory_iterator(TOVALI_TEST_RES_DIR)) {
    const std::string fileName = file.path().filename().string();
    if (!file.is_regular_file() || (file.path().extension() != ".erc" && fileName != "KESTROTovali_en.txt")) continue;
    std::string bytes = ReadFile(file.path().string());
    if (fileName == archive) {
      const std::string damaged = tovali::test::DamageEntry(bytes, entry);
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

int Count(const std::string& text, const std::string& part) {
  int count = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++count;
  return count;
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

TEST(DamagedFiles, EachDamagedEntryIsNamedOnceAndTheGameGoesOnOnlyWhereItCan) {
  const std::string shell = "Shell_R_480x800.erc";
  struct Case {
    const char* what;
    std::string archive;
    const char* entry;
    bool returning;      // played by the player of a first start on sound archives
    int status;
    const char* after;   // a trace line that must follow the notice; null: none
  } cases[] = {
      {"a layout", shell, "HIGHSCORES_LAYOUT", false, 0, "trace: menu 20054 0"},
      {"a picture", shell, "IMG_BUTTON_NORMAL", false, 0, "trace: menu 20054 0"},
      {"a font", shell, "FONT_TEXT", false, 0, "trace: menu 20054 0"},
      {"the text table", "languages.erc", "EN_TXT", false, 0, "trace: menu 20054 0"},
      {"the assessment's layout", shell, "ASSESSMENT_LAYOUT", false, 1, "trace: box The game cannot go on"},
      {"the trainer's layout", shell, "TRAINER_LAYOUT", false, 1, nullptr},
      {"the daily training's layout", shell, "TRAINING_LAYOUT", true, 1, "trace: box The game cannot go on"},
  };
  const std::string sound = ResourceFolder("sound", "", "");
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const std::string data = TempPath(std::string("data_") + c.entry + "/");
    fs::create_directories(data);
    if (c.returning) {
      // The player left the game on the daily training, no run under way.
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
      ASSERT_GT(profile.SaveFile(file, path), 0);
    }
    const auto before = FolderState(data);
    const SRun run = RunProgram(ResourceFolder(c.entry, c.archive, c.entry), data, c.returning ? kReturning : kFirstStart);

    EXPECT_EQ(run.status, c.status) << run.output;
    const std::string named = "tovali: Damaged game files: The game's files are damaged: the part " +
                              std::string(c.entry) + " of " + c.archive + " cannot be read.";
    EXPECT_EQ(Count(run.output, named), 1) << run.output;
    EXPECT_EQ(Count(run.output, "trace: box Damaged game files\n"), 1) << run.output;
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

}  // namespace
#endif
