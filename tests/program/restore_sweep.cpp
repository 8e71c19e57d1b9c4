// The restore sweep: every state a real run reaches and saves must come back.
// Each start of the games' scenarios (the kill sweep's starts: a real run of
// each game, played by its script from the training screen to its results)
// is played headless; from the first frame its game runs to the start's
// last frame, the sampled frames fork a child that saves the run as the
// program saves it on leaving (the manager's section of the profile),
// closes the game as the next session finds it closed, and brings the run
// back as the next start does. The child is judged:
//
// - refused: a line was said while the run came back (a refusal, a state
//   the game could not take, a fresh start), or the run did not run again;
// - differed: the run, saved again at once, is not the run that was saved
//   (the restore dropped or changed what it was given);
// - crash: the child died or hung.
//
// Sampled are every frame of a run's first `--head` frames (its start-up:
// help, ready message, a board being made, a countdown), every frame within
// `--around` frames after a trace line (a shell state, a level's end, any
// change the program names but a focus moved), and every `--every`th frame
// besides.
//
// The judge's own fixtures, one for each of its halves, which the sweep
// must report (restore_sweep_judge.cmake):
// - --damage KEY=VALUE writes the value into every saved run before it is
//   brought back: a value the restore names (refused), or one it drops
//   without a word (differed);
// - --say-after TEXT says the text in the second frame after the run came
//   back, as a run that comes back but cannot go on would;
// - --drop-run removes the saved run before it is brought back, as a save
//   lost on its way to the disk would: the next start finds no run, says
//   nothing and opens its screen (refused, by the run not running alone).
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/minigames_hook.h"
#include "app/shell.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/headless.h"
#include "platform/files.h"
#include "platform/script.h"
#include "program/program_parts.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "tests/program/data_folder.h"
#include "tests/program/start_lines.h"

namespace {

constexpr const char* kSaveSection = "save_mg_manager";

using Start = tovali::test::SweepStart;

struct Settings {
  std::string resDir;
  std::string work;
  std::string startsFile;
  std::string only;
  std::string damageKey;
  std::string damageValue;
  std::string sayAfter;
  bool dropRun = false;
  uint64_t head = 60;
  uint64_t around = 3;
  uint64_t every = 10;
  uint32_t jobs = 4;
} g_settings;

// What a child found, as its exit status.
enum Verdict : int { kCameBack = 0, kRefused = 10, kDiffered = 11, kNotSaved = 12 };

void Emit(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

using Keys = std::map<std::string, std::string>;

Keys ReadKeys(const SIniSectionInfo* section) {
  Keys keys;
  if (section == nullptr) return keys;
  const char* key = nullptr;
  const char* value = nullptr;
  for (int offset = section->EnumKeys(&key, &value, 0); offset > 0; offset = section->EnumKeys(&key, &value, offset)) {
    keys[key] = value != nullptr ? value : "";
  }
  return keys;
}

// What a game's restore settles on purpose rather than brings back:
// - Znax saves the cells of a removal still vanishing as empty and refills
//   them at once on its restore (games/znax/znax_board.cpp), so a run saved
//   with a refill due comes back refilled;
// - Matches lights the selected match on its restore whatever its saved
//   flag says, for no pen is down after a restart: a match saved while the
//   pen held it (unlit) comes back lit.
std::string AsCompared(const Keys& saved, const std::string& key, const std::string& value) {
  const auto game = saved.find("IntGameName");
  if (game == saved.end()) return value;
  if (game->second.rfind("znax_", 0) == 0) {
    const auto due = saved.find("NeedGenerateLevel");
    const bool refilled = due != saved.end() && due->second != "-1";
    if (refilled && (key == "NeedGenerateLevel" || key.rfind("cur_field_", 0) == 0)) return "(refilled)";
  }
  if (game->second.rfind("matches_", 0) == 0) {
    const auto selected = saved.find("SelectedItemIndex");
    if (selected != saved.end() && key == "match_" + selected->second) return value.substr(0, value.rfind(' '));
  }
  return value;
}

std::string Differences(const Keys& saved, const Keys& again) {
  std::string out;
  for (const auto& [key, value] : saved) {
    const auto found = again.find(key);
    if (found == again.end()) {
      out += " " + key + "=" + value + " (gone)";
    } else if (AsCompared(saved, key, found->second) != AsCompared(saved, key, value)) {
      out += " " + key + "=" + value + " (now " + found->second + ")";
    }
  }
  for (const auto& [key, value] : again) {
    if (!saved.count(key)) out += " " + key + "=" + value + " (new)";
  }
  return out;
}

std::string Listed(const Keys& keys) {
  std::string out;
  for (const auto& [key, value] : keys) out += " " + key + "=" + value;
  return out;
}

// Lines said since the capture was cleared, trace lines left out.
std::string SaidLines() {
  std::string said;
  for (const std::string& line : EDebugCapturedLines()) {
    if (line.rfind("trace: ", 0) == 0) continue;
    said += (said.empty() ? "" : " | ") + line;
  }
  return said;
}

// The child of one frame: the run saved, closed and brought back.
[[noreturn]] void CheckRestore(EHeadless& driver, const Start& start) {
  alarm(30);
  const std::string where = "restore: " + start.name + ": frame " + std::to_string(driver.Frame());
  IMiniGamesManager* games = GetShell().Games();
  CeIniParser& profile = GetAppContext().m_Profile;
  if (games == nullptr || games->SaveGame() != 1) {
    Emit(where + ": not-saved: the running game was not saved");
    _exit(kNotSaved);
  }
  SIniSectionInfo* section = profile.FindSection(kSaveSection);
  if (section != nullptr && !g_settings.damageKey.empty()) {
    section->DeleteKey(g_settings.damageKey.c_str());
    section->SetString(g_settings.damageKey.c_str(), CString(g_settings.damageValue.c_str()));
  }
  if (g_settings.dropRun) {
    const int position = profile.FindSectionIndex(kSaveSection);
    if (position >= 0) profile.RemoveSection(position);
    section = nullptr;
  }
  const Keys saved = ReadKeys(section);
  // The next session: nothing of this one runs.
  games->CloseGame();
  EDebugClearCapture();
  GetShell().RestoreUserScreens();
  std::string said = SaidLines();
  const bool running = games->IsGameRunning() != 0;
  // Every state sampled runs until its results are left (the sweep stops
  // before), so a run gone after its restore was not brought back.
  if (!said.empty() || !running) {
    Emit(where + ": refused: " + (said.empty() ? "the run does not run again" : said) + "; it held:" + Listed(saved));
    _exit(kRefused);
  }
  games->SaveGame();
  const std::string differed = Differences(saved, ReadKeys(profile.FindSection(kSaveSection)));
  if (!differed.empty()) {
    Emit(where + ": differed:" + differed);
    _exit(kDiffered);
  }
  // A state that comes back but cannot go on is no run either.
  driver.SetWaitForSaves(false);
  for (int frame = 0; frame < 3 && driver.IsRunning(); ++frame) {
    driver.RunFrame();
    if (frame == 1 && !g_settings.sayAfter.empty()) EDebugPrintUtf8(g_settings.sayAfter.c_str());
  }
  said = SaidLines();
  if (!said.empty()) {
    Emit(where + ": refused: after it came back: " + said);
    _exit(kRefused);
  }
  _exit(kCameBack);
}

struct Tally {
  uint64_t saved = 0;
  uint64_t refused = 0;
  uint64_t differed = 0;
  uint64_t crashed = 0;
  uint64_t first = 0;
  uint64_t last = 0;
};

[[noreturn]] void SweepStart(const Start& start) {
  alarm(600);
  const std::string data =
      tovali::test::StartHeadlessIn(g_settings.work + "/" + start.name, start.fixture, g_settings.resDir, start.seed);
  std::error_code error;
  std::filesystem::remove(data + "/tovali.lock", error);
  std::vector<EScriptCommand> script;
  std::string problem;
  if (!EParseScript(start.script, start.name, &script, &problem)) {
    Emit("restore: " + start.name + ": not-reached: " + problem);
    _exit(1);
  }
  EHeadless driver{std::unique_ptr<ClassEdge>(CreateApplication())};
  driver.AddScript(std::move(script));
  if (driver.Start() != 0) {
    Emit("restore: " + start.name + ": not-reached: the program did not start");
    _exit(1);
  }
  Tally tally;
  uint64_t playing = 0;     // frames the game has run
  uint64_t eventUntil = 0;  // the last frame sampled after a trace line
  while (driver.IsRunning() && driver.Frame() < start.stop) {
    driver.RunFrame();
    // The saves a frame hands over are on the disk before the child saves
    // its own, as a player's next frames find them.
    ESaver::WaitAll();
    for (const std::string& line : EDebugCapturedLines()) {
      // A focus moved by a key changes nothing a run saves.
      if (line.rfind("trace: ", 0) == 0 && line.rfind("trace: focus ", 0) != 0) {
        eventUntil = driver.Frame() + g_settings.around;
      }
    }
    EDebugClearCapture();
    if (!GetShell().IsGameRunning()) continue;
    ++playing;
    if (playing > g_settings.head && driver.Frame() > eventUntil && playing % g_settings.every != 0) continue;
    if (tally.first == 0) tally.first = driver.Frame();
    tally.last = driver.Frame();
    ++tally.saved;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) CheckRestore(driver, start);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
      Emit("restore: " + start.name + ": crash: cannot fork");
      ++tally.crashed;
      break;
    }
    if (!WIFEXITED(status)) {
      Emit("restore: " + start.name + ": frame " + std::to_string(driver.Frame()) +
           ": crash: the restored run died of signal " + std::to_string(WTERMSIG(status)));
      ++tally.crashed;
    } else if (WEXITSTATUS(status) == kRefused || WEXITSTATUS(status) == kNotSaved) {
      ++tally.refused;
    } else if (WEXITSTATUS(status) == kDiffered) {
      ++tally.differed;
    } else if (WEXITSTATUS(status) != kCameBack) {
      Emit("restore: " + start.name + ": frame " + std::to_string(driver.Frame()) + ": crash: status " +
           std::to_string(WEXITSTATUS(status)));
      ++tally.crashed;
    }
  }
  if (tally.saved == 0) {
    Emit("restore: " + start.name + ": not-reached: no frame ran a game");
    _exit(1);
  }
  Emit("restore: start " + start.name + ": " + std::to_string(tally.saved) + " saves (frames " +
       std::to_string(tally.first) + ".." + std::to_string(tally.last) + " of " + std::to_string(playing) +
       " in play); refused " + std::to_string(tally.refused) + ", differed " + std::to_string(tally.differed) +
       ", crashed " + std::to_string(tally.crashed));
  _exit(tally.refused + tally.differed + tally.crashed == 0 ? 0 : 3);
}

bool ParseArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    if (arg == "--drop-run") {
      g_settings.dropRun = true;
      continue;
    }
    if (i + 1 >= argc) return false;
    const std::string value = argv[++i];
    const auto number = [&value]() { return std::max<uint64_t>(1, std::strtoull(value.c_str(), nullptr, 10)); };
    if (arg == "--res-dir") {
      g_settings.resDir = value;
    } else if (arg == "--work") {
      g_settings.work = value;
    } else if (arg == "--starts") {
      g_settings.startsFile = value;
    } else if (arg == "--only") {
      g_settings.only = value;
    } else if (arg == "--head") {
      g_settings.head = number();
    } else if (arg == "--around") {
      g_settings.around = number();
    } else if (arg == "--every") {
      g_settings.every = number();
    } else if (arg == "--jobs") {
      g_settings.jobs = static_cast<uint32_t>(number());
    } else if (arg == "--damage") {
      const size_t equals = value.find('=');
      if (equals == std::string::npos || equals == 0) return false;
      g_settings.damageKey = value.substr(0, equals);
      g_settings.damageValue = value.substr(equals + 1);
    } else if (arg == "--say-after") {
      g_settings.sayAfter = value;
    } else {
      return false;
    }
  }
  return !g_settings.resDir.empty() && !g_settings.work.empty() && !g_settings.startsFile.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseArguments(argc, argv)) {
    std::fprintf(stderr,
                 "usage: %s --res-dir DIR --work DIR --starts FILE [--only NAME,...] [--head N] [--around N]\n"
                 "       [--every N] [--jobs N] [--damage KEY=VALUE] [--say-after TEXT]\n"
                 "       [--drop-run]\n",
                 argv[0]);
    return 2;
  }
  std::vector<Start> starts;
  if (!tovali::test::ReadSweepStarts(g_settings.startsFile, &starts)) {
    std::fprintf(stderr, "restore sweep: cannot read the starts of %s\n", g_settings.startsFile.c_str());
    return 2;
  }
  // A new player's name runs no game.
  std::erase_if(starts, [](const Start& start) { return start.kind == "name"; });
  tovali::test::KeepOnly(g_settings.only, &starts);
  if (starts.empty()) {
    std::fprintf(stderr, "restore sweep: no starts\n");
    return 2;
  }
  const int failed = tovali::test::ForkEach(
      starts.size(), g_settings.jobs, [&starts](size_t at) { SweepStart(starts[at]); }, "restore sweep");
  if (failed < 0) return 1;
  std::printf("restore sweep: %zu starts, %d with runs that did not come back\n", starts.size(), failed);
  return failed == 0 ? 0 : 1;
}
