// The kill sweep: the whole program, headless, is brought to the moment
// something it must keep is handed to the saver (a game's last move, a name
// accepted, the day's last game), and from there killed at each step of the
// saver's work in turn: just before each file operation its thread makes
// (ESaver::SetStepHook), while the frames run on without waiting for it, as
// a window's do. The saver takes one step a frame, as on a slow disk, so
// that every frame shows what the disk held at one step; a kill comes
// after the frame before it was shown. After each kill the program is
// started again on what the disk holds, and the files are held to what the
// player had been shown:
//
// - lost: the run's results (the name's next screen, the day's end, the
//   assessment's mark) showed, yet the restart does not find it kept;
// - doubled: the run (or the mark) counted, or its row among the best
//   listed, twice;
// - torn: the files disagree: the best rows are not those the profile's
//   runs make, a pass counted without its run, or the list names a profile
//   that is not there (or lacked one, so that the restart listed it again).
//
// Then it is started a second time, as a player starts it the next day: the
// first restart completed what the kill cut and cleared what it left, so
// the second finds nothing to do, and nothing the first kept is undone by
// it, not even a setting saved in Game.ino alone between the two (torn:
// a pair's file left; lost: that setting or the first's start count gone).
//
// Each start is played once up to its moment in a process of its own, which
// then forks one child per kill, putting the data folder back before each.
#include <poll.h>
#include <signal.h>
#include <sys/mman.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "foundation/narrow_string.h"
#include "platform/application.h"
#include "platform/debug.h"
#include "platform/files.h"
#include "platform/headless.h"
#include "platform/options.h"
#include "platform/script.h"
#include "program/program_parts.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "tests/program/data_folder.h"
#include "tests/program/start_lines.h"

namespace fs = std::filesystem;

using tovali::test::Folder;
using tovali::test::PutBackFolder;
using tovali::test::ReadFolder;
using tovali::test::StartHeadlessIn;

namespace {

// What a start keeps, and so what its kills are held to.
enum class Kind {
  kRun,   // a game's run: its results, its record and its row among the best
  kDay,   // as kRun, and the day's end the run brings
  kName,  // a new player's name: the first start's next screen
  kMark,  // the assessment's last game: its record, and the mark it brings
};

// A line of the starts file, with what its kind keeps.
struct Start : tovali::test::SweepStart {
  Kind keeps = Kind::kRun;
};

struct Settings {
  std::string resDir;
  std::string work;
  std::string program;
  std::string startsFile;
  uint32_t every = 1;
  // --window N --display :D: N runs of each start in a real window instead
  // of the sweep (the figures of a window; not a CI test: it runs in real
  // time). --only NAME,...: those starts alone.
  uint32_t windowRuns = 0;
  std::string display;
  std::string only;
} g_settings;

struct Tally {
  uint64_t kills;
  uint64_t lost;
  uint64_t torn;
  uint64_t doubled;
  uint64_t shown;  // kills after what is kept had shown
};

// Shared by every process of the sweep (an anonymous shared mapping made
// before the first fork): what a killed child had shown before it died, and
// the sums over the starts.
struct Shared {
  int resultsShown;
  int keptShown;
  Tally total;
};
Shared* g_shared = nullptr;

void Emit(const std::string& line) {
  std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

// ---- what the disk holds ----

struct BestRow {
  int32_t score = 0;
  int32_t userId = 0;
  uint32_t date = 0;
  bool operator==(const BestRow& other) const = default;
};

struct Holdings {
  bool listRead = false;
  std::map<int32_t, std::string> listed;  // Game.ino's "users"
  std::vector<BestRow> best;
  int32_t player = 0;  // the one player the start is about
  bool profileRead = false;
  uint32_t runs = 0;       // records of the variant's daily log
  uint32_t passes = 0;     // the variant's "pass_count"
  BestRow lastRun;         // the last daily record, as its best row would be
  bool dayDone = false;    // "brain_train" "all_done"
  int32_t marks = 0;          // the assessments counted ("last_bm")
  uint32_t markRecords = 0;   // records of "bm_history"
  bool operator==(const Holdings& other) const = default;
};

bool Load(const std::string& path, CeIniParser* parser) {
  parser->SetScramble(1);
  return parser->LoadFile(Utf8ToCString(path.c_str()), -1) >= 0;
}

std::string Value(const SIniSectionInfo* section, const std::string& key) {
  const char* value = section != nullptr ? section->GetValue(key.c_str()) : nullptr;
  return value != nullptr ? value : "";
}

Holdings Read(const std::string& data, const Start& start, int32_t player) {
  Holdings held;
  CeIniParser list;
  held.listRead = Load(data + "/Game.ino", &list);
  if (const SIniSectionInfo* users = list.FindSection("users")) {
    const char* key = nullptr;
    const char* value = nullptr;
    for (int at = users->EnumKeys(&key, &value, 0); at > 0; at = users->EnumKeys(&key, &value, at)) {
      const int32_t index = std::atoi(key);
      if (index > 0 && std::string(key) == std::to_string(index) + "_name" && value != nullptr && *value != 0) {
        held.listed[index] = value;
      }
    }
  }
  if (start.keeps != Kind::kName) {
    const SIniSectionInfo* best = list.FindSection(("best_" + start.section).c_str());
    for (int row = 1; row <= 3 && best != nullptr; ++row) {
      const std::string at = std::to_string(row) + "_";
      if (Value(best, at + "name").empty()) break;
      held.best.push_back(BestRow{std::atoi(Value(best, at + "score").c_str()),
                                  std::atoi(Value(best, at + "user_id").c_str()),
                                  static_cast<uint32_t>(std::strtoul(Value(best, at + "date").c_str(), nullptr, 10))});
    }
  }
  held.player = player;
  if (held.player == 0) {
    for (const auto& [index, name] : held.listed) {
      if (name == start.section) held.player = index;
    }
  }
  if (held.player == 0) return held;
  CeIniParser profile;
  held.profileRead = Load(data + "/User_" + std::to_string(held.player) + ".ino", &profile);
  if (const SIniSectionInfo* log = profile.FindSection(("dlog_" + start.section).c_str())) {
    const char* key = nullptr;
    const char* value = nullptr;
    for (int at = log->EnumKeys(&key, &value, 0); at > 0; at = log->EnumKeys(&key, &value, at)) {
      if (key == nullptr || *key == 0 || std::strspn(key, "0123456789") != std::strlen(key)) continue;
      ++held.runs;
      held.lastRun = BestRow{std::max(std::atoi(value != nullptr ? value : "0"), 0), held.player,
                             static_cast<uint32_t>(std::strtoul(key, nullptr, 10))};
    }
  }
  held.passes = static_cast<uint32_t>(std::strtoul(Value(profile.FindSection(start.section.c_str()), "pass_count").c_str(),
                                                   nullptr, 10));
  held.dayDone = Value(profile.FindSection("brain_train"), "all_done") == "1";
  // "res" of "last_bm": date, mark, count, list.
  const std::string lastMark = Value(profile.FindSection("last_bm"), "res");
  int32_t date = 0;
  int32_t mark = 0;
  if (std::sscanf(lastMark.c_str(), "%d %d %d", &date, &mark, &held.marks) != 3) held.marks = 0;
  if (const SIniSectionInfo* history = profile.FindSection("bm_history")) {
    const char* key = nullptr;
    for (int at = history->EnumKeys(&key, nullptr, 0); at > 0; at = history->EnumKeys(&key, nullptr, at)) {
      held.markRecords += key != nullptr && std::strncmp(key, "res", 3) == 0 ? 1 : 0;
    }
  }
  return held;
}

// The best three after `run` joins `rows`: the highest scores above 0, an
// earlier row before a later one of the same score.
std::vector<BestRow> WithRun(std::vector<BestRow> rows, const BestRow& run) {
  rows.push_back(run);
  std::vector<BestRow> kept;
  std::vector<bool> taken(rows.size(), false);
  while (kept.size() < 3) {
    int pick = -1;
    for (size_t i = 0; i < rows.size(); ++i) {
      if (!taken[i] && rows[i].score > 0 && (pick < 0 || rows[i].score > rows[static_cast<size_t>(pick)].score)) {
        pick = static_cast<int>(i);
      }
    }
    if (pick < 0) break;
    taken[static_cast<size_t>(pick)] = true;
    kept.push_back(rows[static_cast<size_t>(pick)]);
  }
  return kept;
}

bool ProfileThere(const std::string& data, int32_t index) {
  CeIniParser profile;
  return Load(data + "/User_" + std::to_string(index) + ".ino", &profile);
}

// ---- the restart ----

// The program started again on the data folder, a few frames and out, as a
// player starting the game after the crash; its trace is kept in `log`.
bool Restart(const Start& start, const std::string& data, const std::string& log) {
  const std::string seed = std::to_string(start.seed);
  std::vector<std::string> args = {g_settings.program, "--headless", "--offline", "--trace", "--frames", "2",
                                   "--seed", seed, "--res-dir", g_settings.resDir, "--data-dir", data};
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    std::FILE* out = std::freopen(log.c_str(), "w", stderr);
    if (out == nullptr) _exit(126);
    dup2(fileno(stderr), STDOUT_FILENO);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::string ReadText(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// ---- one kill ----

// What the restart made of one state of the disk and of the screen.
struct Verdict {
  bool lost = false;
  bool torn = false;
  bool doubled = false;
  bool kept = false;  // the run or the name is on the disk
  std::string what;
};

Verdict JudgeRestart(const Start& start, const std::string& data, const Holdings& before);

// The state a kill left, as far as the restart sees it: the files (the
// lock aside) and what had shown. Kills at steps a few file operations
// apart often leave the same one, which the restart need see only once.
std::string StateOf(const std::string& data) {
  std::string state = std::to_string(g_shared->resultsShown) + std::to_string(g_shared->keptShown);
  for (const auto& [name, bytes] : ReadFolder(data)) {
    if (name == "tovali.lock") continue;
    state += name + '\0' + std::to_string(bytes.size()) + '\0' + bytes;
  }
  return state;
}

void Judge(const Start& start, const std::string& data, const Holdings& before, uint32_t step, Tally* tally) {
  static std::map<size_t, Verdict> judged;
  const std::string state = StateOf(data);
  const size_t key = std::hash<std::string>{}(state);
  auto found = judged.find(key);
  if (found == judged.end()) found = judged.emplace(key, JudgeRestart(start, data, before)).first;
  const Verdict& verdict = found->second;
  if (g_shared->resultsShown != 0 || g_shared->keptShown != 0) ++tally->shown;
  tally->lost += verdict.lost ? 1 : 0;
  tally->torn += verdict.torn ? 1 : 0;
  tally->doubled += verdict.doubled ? 1 : 0;
  if (verdict.lost || verdict.torn || verdict.doubled) {
    Emit("sweep: " + std::string(verdict.lost ? "lost" : verdict.doubled ? "doubled" : "torn") + ": " + start.name +
         ": killed at step " + std::to_string(step) + ":" + verdict.what);
  }
}

// The files a pair's save writes beside its own (its halves and their
// temporary copies) found in the folder, each after a blank.
std::string PairFilesIn(const std::string& data) {
  std::string found;
  for (const auto& [name, bytes] : ReadFolder(data)) {
    if (name.find(kSavePairSuffix) != std::string::npos) found += " " + name;
  }
  return found;
}

// A volume the player sets between the two restarts: not the default, so
// that a Game.ino brought back from before cannot hold it by chance.
constexpr uint32_t kVolumeSet = 37;

// The player sets the music volume on the options panel, which only
// Game.ino keeps, saved as the program saves it. False when there is no
// Game.ino to keep it; `starts`: the start count it held.
bool SetVolumeAsThePlayer(const std::string& data, int32_t* starts) {
  CeIniParser loaded;
  loaded.SetScramble(1);
  const CString path = Utf8ToCString((data + "/Game.ino").c_str());
  if (loaded.LoadFile(path, -1) < 0) return false;
  *starts = std::atoi(Value(loaded.FindSection("version"), CGameSettings::VersionKey()).c_str());
  // A loaded image is read-only: its sections are copied out to be changed,
  // as the program does, or a "settings" already there would keep its value.
  CeIniParser list;
  list.SetScramble(1);
  const int file = list.CopyAllSectionsFrom(&loaded, -1);
  if (file < 0) return false;
  SIniSectionInfo* settings = list.FindSection("settings");
  if (settings == nullptr) {
    const int at = list.AddSection(file, "settings", 512);
    settings = at >= 0 ? list.GetSection(at) : nullptr;
  }
  if (settings == nullptr) return false;
  settings->DeleteKey("music_vol");
  if (settings->SetUInt("music_vol", kVolumeSet) < 0) return false;
  return list.SaveFile(file, path) >= 0;
}

// The second start after a kill, on the folder the first left (`first`
// what it kept): nothing left to complete, nothing the first kept or the
// player set since undone, the start counted once.
void JudgeSecondStart(const Start& start, const std::string& copy, const Holdings& first, Verdict* verdict) {
  std::string left = PairFilesIn(copy);
  if (!left.empty()) {
    verdict->torn = true;
    verdict->what += " the restart left" + left + ";";
  }
  int32_t counted = 0;
  const bool set = SetVolumeAsThePlayer(copy, &counted);
  const std::string log = copy + "/../restart_second.log";
  if (!Restart(start, copy, log)) {
    verdict->torn = true;
    verdict->what += " the second restart failed:\n" + ReadText(log);
    return;
  }
  left = PairFilesIn(copy);
  if (!left.empty()) {
    verdict->torn = true;
    verdict->what += " the second restart left" + left + ";";
  }
  if (ReadText(log).find("trace: box Err:LoadGameSettings()") != std::string::npos) {
    verdict->torn = true;
    verdict->what += " the second restart still found the files to mend;";
  }
  CeIniParser list;
  list.SetScramble(1);
  if (set && list.LoadFile(Utf8ToCString((copy + "/Game.ino").c_str()), -1) >= 0) {
    const SIniSectionInfo* settings = list.FindSection("settings");
    const uint32_t volume = settings != nullptr ? settings->GetUInt("music_vol", 0) : 0;
    const int32_t starts = std::atoi(Value(list.FindSection("version"), CGameSettings::VersionKey()).c_str());
    if (volume != kVolumeSet) {
      verdict->lost = true;
      verdict->what += " the volume set after the first restart is undone by the second;";
    }
    if (starts != CountOneMore(counted)) {
      verdict->lost = true;
      verdict->what += " the second restart counts " + std::to_string(starts) + " starts, not " +
                       std::to_string(CountOneMore(counted)) + ";";
    }
  } else if (set) {
    verdict->torn = true;
    verdict->what += " the second restart left no Game.ino it could read;";
  }
  if (!(Read(copy, start, first.player) == first)) {
    verdict->torn = true;
    verdict->what += " the second restart changed what the first kept;";
  }
}

Verdict JudgeRestart(const Start& start, const std::string& data, const Holdings& before) {
  Verdict verdict;
  // The restart runs on a copy: the swept program holds the folder's lock.
  const std::string copy = data + "/../restart";
  const std::string log = data + "/../restart.log";
  std::error_code error;
  fs::remove_all(copy, error);
  fs::copy(data, copy, fs::copy_options::recursive, error);
  fs::remove(copy + "/tovali.lock", error);
  if (!Restart(start, copy, log)) {
    verdict.torn = true;
    verdict.what = " the restart failed:\n" + ReadText(log);
    return verdict;
  }
  const std::string restartTrace = ReadText(log);
  const Holdings after = Read(copy, start, before.player);
  const bool resultsShown = g_shared->resultsShown != 0;
  const bool keptShown = g_shared->keptShown != 0;
  bool& torn = verdict.torn;
  bool& doubled = verdict.doubled;
  bool& lost = verdict.lost;
  std::string& what = verdict.what;

  for (const auto& [index, name] : after.listed) {
    if (!ProfileThere(copy, index)) {
      torn = true;
      what += " the list names player " + std::to_string(index) + ", whose profile is not there;";
    }
  }
  if (restartTrace.find("were missing from Game.ino") != std::string::npos ||
      restartTrace.find("trace: box Err:LoadGameSettings()") != std::string::npos) {
    torn = true;
    what += " the restart listed a player again that the list had lost;";
  }
  if (start.keeps == Kind::kName) {
    uint32_t named = 0;
    for (const auto& [index, name] : after.listed) named += name == start.section ? 1 : 0;
    if (named > 1) {
      doubled = true;
      what += " the name is listed " + std::to_string(named) + " times;";
    }
    verdict.kept = named > 0 && after.player != 0 && after.profileRead;
    if (keptShown && !verdict.kept) {
      lost = true;
      what += " the next screen showed, yet the player is not kept;";
    }
  } else {
    const uint32_t runs = after.runs - std::min(after.runs, before.runs);
    const uint32_t passes = after.passes - std::min(after.passes, before.passes);
    if (runs > 1 || passes > 1) {
      doubled = true;
      what += " the run counted " + std::to_string(runs) + " times (" + std::to_string(passes) + " passes);";
    }
    if (runs != passes) {
      torn = true;
      what += " " + std::to_string(passes) + " passes beside " + std::to_string(runs) + " runs;";
    }
    verdict.kept = runs > 0;
    if (resultsShown && runs == 0) {
      lost = true;
      what += " its results showed, yet the run is not kept;";
    }
    if (start.keeps == Kind::kMark) {
      const int32_t marks = after.marks - std::min(after.marks, before.marks);
      if (marks > 1 || after.markRecords > before.markRecords + 1) {
        doubled = true;
        what += " the mark counted " + std::to_string(marks) + " times;";
      }
      if (marks > 0 && runs == 0) {
        torn = true;
        what += " the mark is kept without its last game's run;";
      }
      verdict.kept = marks > 0;
      if (keptShown && marks == 0) {
        lost = true;
        what += " the mark showed, yet it is not kept;";
      }
    }
    // An assessment's run enters no best list.
    const std::vector<BestRow> expected =
        runs == 1 && start.keeps != Kind::kMark ? WithRun(before.best, after.lastRun) : before.best;
    if (after.best != expected) {
      const size_t rowsOfRun = static_cast<size_t>(std::count(after.best.begin(), after.best.end(), after.lastRun));
      if (runs == 1 && rowsOfRun > 1) {
        doubled = true;
      } else {
        torn = true;
      }
      what += " the best rows (" + std::to_string(after.best.size()) + ") are not those its runs make (" +
              std::to_string(expected.size()) + ");";
    }
    if (start.keeps == Kind::kDay && keptShown && !after.dayDone) {
      lost = true;
      what += " the day's end showed, yet the day is not kept as done;";
    }
  }
  JudgeSecondStart(start, copy, after, &verdict);
  return verdict;
}

// ---- one start ----

// The child's side of the saver's steps: frames shown so far, the steps the
// saver took, the one it dies at.
std::atomic<uint64_t> g_framesShown{0};
std::atomic<bool> g_lockstep{true};
std::atomic<uint32_t> g_stepsTaken{0};
uint32_t g_killStep = 0;

void Nap() { std::this_thread::sleep_for(std::chrono::microseconds(100)); }

// On the saver's thread before each file operation: its K-th step waits
// for the K-th frame after the moment (so that what the frames showed
// meanwhile is known), then the process dies at the chosen one.
void OnSaverStep() {
  const uint32_t step = g_stepsTaken.load() + 1;
  while (g_lockstep.load() && g_framesShown.load() < step) Nap();
  if (step == g_killStep) kill(getpid(), SIGKILL);
  g_stepsTaken.store(step);
}

// After the K-th frame: the next one waits until the saver has taken its
// K-th step, or has nothing left to do, so that the saver keeps up one
// step a frame, as on a slow disk, and a frame that shows what the saves
// keep runs as soon as they are done.
void KeepPace() {
  const uint64_t shown = g_framesShown.load();
  while (g_stepsTaken.load() < shown && !ESaver::PendingPaths().empty()) Nap();
}

void NoteShown(const Start& start) {
  for (const std::string& line : EDebugCapturedLines()) {
    if (line.rfind("trace: ", 0) != 0) continue;
    const std::string what = line.substr(7);
    if (!start.results.empty() && what == start.results) g_shared->resultsShown = 1;
    if (!start.shown.empty() && what == start.shown) g_shared->keptShown = 1;
  }
  EDebugClearCapture();
}

// The child of one kill: the frames from the start's moment on, the saver
// killed at `step`. Ends with 0 when the saver's work ran out first (the
// frames run to the start's last).
[[noreturn]] void RunToKill(EHeadless& driver, const Start& start, uint32_t step) {
  alarm(60);
  driver.SetWaitForSaves(false);
  g_killStep = step;
  ESaver::SetStepHook(OnSaverStep);
  while (driver.IsRunning() && driver.Frame() < start.stop) {
    driver.RunFrame();
    NoteShown(start);
    g_framesShown.fetch_add(1);
    KeepPace();
  }
  // Whatever the frames handed is written before the child may call the
  // step never reached.
  g_lockstep.store(false);
  ESaver::WaitAll();
  std::fflush(nullptr);
  _exit(0);
}

[[noreturn]] void SweepFrom(const Start& start) {
  const std::string data =
      StartHeadlessIn(g_settings.work + "/" + start.name, start.fixture, g_settings.resDir, start.seed);
  std::error_code error;
  fs::remove(data + "/tovali.lock", error);
  std::vector<EScriptCommand> script;
  std::string problem;
  if (!EParseScript(start.script, start.name, &script, &problem)) {
    Emit("sweep: not-reached: " + start.name + ": " + problem);
    _exit(1);
  }
  EHeadless driver{std::unique_ptr<ClassEdge>(CreateApplication())};
  driver.AddScript(std::move(script));
  alarm(300);
  if (driver.Start() != 0) {
    Emit("sweep: not-reached: " + start.name + ": the program did not start");
    _exit(1);
  }
  while (driver.IsRunning() && driver.Frame() + 1 < start.arm) driver.RunFrame();
  ESaver::WaitAll();
  EDebugClearCapture();
  alarm(0);
  if (!driver.IsRunning()) {
    Emit("sweep: not-reached: " + start.name + ": the program ended before frame " + std::to_string(start.arm));
    _exit(1);
  }
  const Folder moment = ReadFolder(data);
  int32_t player = 0;
  if (start.keeps != Kind::kName) {
    const Holdings before = Read(data, start, 0);
    if (!before.listed.empty()) player = before.listed.begin()->first;
  }
  const Holdings before = Read(data, start, player);
  Tally tally{};
  uint32_t steps = 0;
  for (uint32_t step = 1; step < 5000; step += g_settings.every) {
    PutBackFolder(data, moment);
    g_shared->resultsShown = 0;
    g_shared->keptShown = 0;
    std::fflush(nullptr);
    const pid_t child = fork();
    if (child == 0) RunToKill(driver, start, step);
    int status = 0;
    if (child < 0 || waitpid(child, &status, 0) != child) {
      Emit("sweep: crash: " + start.name + ": cannot fork: " + std::strerror(errno));
      break;
    }
    if (WIFEXITED(status) && WEXITSTATUS(status) == 0) {
      // The saver's work ran out: what the disk holds at the end is judged
      // as a kill after its last step, the results shown by then.
      ++tally.kills;
      Judge(start, data, before, step, &tally);
      break;
    }
    if (!WIFSIGNALED(status) || WTERMSIG(status) != SIGKILL) {
      ++tally.torn;
      Emit("sweep: crash: " + start.name + ": step " + std::to_string(step) + ": the program ended with status " +
           std::to_string(status));
      continue;
    }
    steps = step;
    ++tally.kills;
    Judge(start, data, before, step, &tally);
  }
  PutBackFolder(data, moment);
  g_shared->total.kills += tally.kills;
  g_shared->total.lost += tally.lost;
  g_shared->total.torn += tally.torn;
  g_shared->total.doubled += tally.doubled;
  g_shared->total.shown += tally.shown;
  Emit("sweep: start " + start.name + ": " + std::to_string(tally.kills) + " kills (steps 1.." + std::to_string(steps) +
       "), " + std::to_string(tally.shown) + " after it showed; lost " + std::to_string(tally.lost) + ", torn " +
       std::to_string(tally.torn) + ", doubled " + std::to_string(tally.doubled));
  std::fflush(nullptr);
  _exit(tally.lost + tally.torn + tally.doubled == 0 ? 0 : 3);
}

// ---- in a real window ----

// What the window runs of one start came to.
struct WindowTally {
  uint64_t runs = 0;
  uint64_t shown = 0;        // killed after the results (the kept screen) showed
  uint64_t keptUnshown = 0;  // kept though killed before they showed
  uint64_t lostUnshown = 0;  // not kept, never shown: the player saw nothing kept
  uint64_t lost = 0;         // shown, yet not kept
  uint64_t torn = 0;
  uint64_t doubled = 0;
};

// Whether a frame log line ("FRAME \t CPU \t WALL [\t WHAT]...") shows `what`.
bool FrameShows(const std::string& line, const std::string& what) {
  if (what.empty()) return false;
  size_t at = 0;
  for (int field = 0; field < 3 && at != std::string::npos; ++field) at = line.find('\t', at + 1);
  while (at != std::string::npos) {
    const size_t end = line.find('\t', at + 1);
    if (line.compare(at + 1, end == std::string::npos ? std::string::npos : end - at - 1, what) == 0) return true;
    at = end;
  }
  return false;
}

uint64_t NowUs() {
  return static_cast<uint64_t>(
      std::chrono::duration_cast<std::chrono::microseconds>(std::chrono::steady_clock::now().time_since_epoch())
          .count());
}

// One run in a window: the program played from the start's folder by its
// script, its frames read as they are presented (--frame-log on a pipe),
// SIGKILL `delayMs` after the frame of the last move. Whether what it keeps
// had been presented goes to g_shared. False when the moment never came.
bool RunWindowOnce(const Start& start, const std::string& data, const std::string& scriptPath, uint32_t delayMs,
                   std::string* problem) {
  int pipeEnds[2];
  if (pipe(pipeEnds) != 0) {
    *problem = std::strerror(errno);
    return false;
  }
  const std::string seed = std::to_string(start.seed);
  std::vector<std::string> args = {g_settings.program, "--offline", "--trace", "--seed", seed, "--res-dir",
                                   g_settings.resDir, "--data-dir", data, "--script", scriptPath,
                                   "--frame-log", "/dev/fd/3"};
  const std::string log = data + "/../window.log";
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    close(pipeEnds[0]);
    if (dup2(pipeEnds[1], 3) != 3) _exit(126);
    if (std::freopen(log.c_str(), "w", stderr) == nullptr) _exit(126);
    dup2(fileno(stderr), STDOUT_FILENO);
    setenv("DISPLAY", g_settings.display.c_str(), 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (std::string& arg : args) argv.push_back(arg.data());
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipeEnds[1]);
  std::FILE* frames = fdopen(pipeEnds[0], "r");
  uint64_t killAt = 0;
  const uint64_t deadline = NowUs() + 240u * 1000000u;
  std::string pending;
  bool killed = false;
  auto take = [&](const std::string& line) {
    if (FrameShows(line, start.results)) g_shared->resultsShown = 1;
    if (FrameShows(line, start.shown)) g_shared->keptShown = 1;
    const uint64_t frame = std::strtoull(line.c_str(), nullptr, 10);
    if (killAt == 0 && line[0] != '#' && frame >= start.arm) killAt = NowUs() + delayMs * 1000u;
  };
  char buffer[4096];
  while (!killed) {
    const uint64_t now = NowUs();
    if (killAt != 0 && now >= killAt) {
      kill(child, SIGKILL);
      killed = true;
      break;
    }
    if (now >= deadline) break;
    pollfd wait{pipeEnds[0], POLLIN, 0};
    const int timeoutMs = killAt != 0 ? static_cast<int>((killAt - now + 999) / 1000) : 1000;
    if (poll(&wait, 1, timeoutMs) <= 0) continue;
    const ssize_t got = read(pipeEnds[0], buffer, sizeof buffer);
    if (got <= 0) break;
    pending.append(buffer, static_cast<size_t>(got));
    for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
      take(pending.substr(0, end));
      pending.erase(0, end + 1);
    }
  }
  if (!killed) kill(child, SIGKILL);
  int status = 0;
  waitpid(child, &status, 0);
  // A frame whose line was written before the kill had been presented.
  for (ssize_t got; (got = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) pending.append(buffer, static_cast<size_t>(got));
  for (size_t end = pending.find('\n'); end != std::string::npos; end = pending.find('\n')) {
    take(pending.substr(0, end));
    pending.erase(0, end + 1);
  }
  std::fclose(frames);
  if (!killed) *problem = "frame " + std::to_string(start.arm) + " never came:\n" + ReadText(log);
  return killed;
}

// Each start played `runs` times in a window, killed at delays spread evenly
// over 0..200 ms after its last move; every kill judged as the sweep's are.
int SweepWindow(const std::vector<Start>& starts) {
  WindowTally total;
  for (const Start& start : starts) {
    const std::string folder = g_settings.work + "/" + start.name;
    const std::string data = folder + "/data";
    std::error_code error;
    fs::remove_all(folder, error);
    fs::create_directories(folder);
    const std::string scriptPath = folder + "/script.txt";
    std::ofstream(scriptPath) << start.script << "\n";
    int32_t player = 0;
    if (start.keeps != Kind::kName && !start.fixture.empty()) {
      const Holdings first = Read(start.fixture, start, 0);
      if (!first.listed.empty()) player = first.listed.begin()->first;
    }
    const Holdings before =
        start.fixture.empty() ? Holdings{} : Read(start.fixture, start, player);
    WindowTally tally;
    for (uint32_t run = 0; run < g_settings.windowRuns; ++run) {
      fs::remove_all(data, error);
      fs::create_directories(data);
      fs::permissions(data, fs::perms::owner_all, error);
      if (!start.fixture.empty()) fs::copy(start.fixture, data, fs::copy_options::recursive, error);
      fs::remove(data + "/tovali.lock", error);
      const uint32_t delayMs = g_settings.windowRuns > 1 ? run * 200u / (g_settings.windowRuns - 1) : 0;
      g_shared->resultsShown = 0;
      g_shared->keptShown = 0;
      std::string problem;
      if (!RunWindowOnce(start, data, scriptPath, delayMs, &problem)) {
        Emit("window: not-reached: " + start.name + ": " + problem);
        ++tally.torn;
        continue;
      }
      fs::remove(data + "/tovali.lock", error);
      const Verdict verdict = JudgeRestart(start, data, before);
      const bool shown = start.keeps == Kind::kName || start.keeps == Kind::kMark ? g_shared->keptShown != 0
                                                                                : g_shared->resultsShown != 0;
      ++tally.runs;
      tally.shown += shown ? 1 : 0;
      tally.keptUnshown += !shown && verdict.kept ? 1 : 0;
      tally.lostUnshown += !shown && !verdict.kept ? 1 : 0;
      tally.lost += verdict.lost ? 1 : 0;
      tally.torn += verdict.torn ? 1 : 0;
      tally.doubled += verdict.doubled ? 1 : 0;
      if (verdict.lost || verdict.torn || verdict.doubled) {
        Emit("window: " + std::string(verdict.lost ? "lost" : verdict.doubled ? "doubled" : "torn") + ": " +
             start.name + ": killed " + std::to_string(delayMs) + " ms after the last move:" + verdict.what);
      }
    }
    Emit("window: start " + start.name + ": " + std::to_string(tally.runs) + " kills, " + std::to_string(tally.shown) +
         " after it showed; not shown: " + std::to_string(tally.keptUnshown) + " kept, " +
         std::to_string(tally.lostUnshown) + " not; lost " + std::to_string(tally.lost) + ", torn " +
         std::to_string(tally.torn) + ", doubled " + std::to_string(tally.doubled));
    total.runs += tally.runs;
    total.shown += tally.shown;
    total.keptUnshown += tally.keptUnshown;
    total.lostUnshown += tally.lostUnshown;
    total.lost += tally.lost;
    total.torn += tally.torn;
    total.doubled += tally.doubled;
  }
  Emit("window: " + std::to_string(starts.size()) + " starts, " + std::to_string(total.runs) + " kills, " +
       std::to_string(total.shown) + " after it showed; not shown: " + std::to_string(total.keptUnshown) + " kept, " +
       std::to_string(total.lostUnshown) + " not; lost " + std::to_string(total.lost) + ", torn " +
       std::to_string(total.torn) + ", doubled " + std::to_string(total.doubled));
  return total.lost + total.torn + total.doubled == 0 ? 0 : 1;
}

// The starts file's lines, each held to what its kind keeps.
bool ReadStarts(const std::string& path, std::vector<Start>* starts) {
  std::vector<tovali::test::SweepStart> lines;
  if (!tovali::test::ReadSweepStarts(path, &lines)) return false;
  for (const tovali::test::SweepStart& line : lines) {
    Start start;
    static_cast<tovali::test::SweepStart&>(start) = line;
    start.keeps = line.kind == "day"    ? Kind::kDay
                  : line.kind == "name" ? Kind::kName
                  : line.kind == "mark" ? Kind::kMark
                                        : Kind::kRun;
    starts->push_back(start);
  }
  return true;
}

bool ParseArguments(int argc, char** argv) {
  for (int i = 1; i < argc; ++i) {
    const std::string arg = argv[i];
    auto value = [&](std::string* out) {
      if (i + 1 >= argc) return false;
      *out = argv[++i];
      return true;
    };
    std::string text;
    if (arg == "--res-dir") {
      if (!value(&g_settings.resDir)) return false;
    } else if (arg == "--work") {
      if (!value(&g_settings.work)) return false;
    } else if (arg == "--program") {
      if (!value(&g_settings.program)) return false;
    } else if (arg == "--starts") {
      if (!value(&g_settings.startsFile)) return false;
    } else if (arg == "--window") {
      if (!value(&text)) return false;
      g_settings.windowRuns = static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10));
    } else if (arg == "--display") {
      if (!value(&g_settings.display)) return false;
    } else if (arg == "--only") {
      if (!value(&g_settings.only)) return false;
    } else if (arg == "--every") {
      if (!value(&text)) return false;
      g_settings.every = std::max<uint32_t>(1, static_cast<uint32_t>(std::strtoul(text.c_str(), nullptr, 10)));
    } else {
      return false;
    }
  }
  return !g_settings.resDir.empty() && !g_settings.work.empty() && !g_settings.program.empty() &&
         !g_settings.startsFile.empty();
}

}  // namespace

int main(int argc, char** argv) {
  if (!ParseArguments(argc, argv)) {
    std::fprintf(stderr,
                 "usage: %s --res-dir DIR --work DIR --program TOVALI --starts FILE [--every N]\n"
                 "       [--only NAME,...] [--window RUNS --display :N]\n",
                 argv[0]);
    return 2;
  }
  std::vector<Start> starts;
  if (!ReadStarts(g_settings.startsFile, &starts)) {
    std::fprintf(stderr, "kill sweep: cannot read the starts of %s\n", g_settings.startsFile.c_str());
    return 2;
  }
  void* mapped = mmap(nullptr, sizeof(Shared), PROT_READ | PROT_WRITE, MAP_SHARED | MAP_ANONYMOUS, -1, 0);
  if (mapped == MAP_FAILED) {
    std::perror("kill sweep: mmap");
    return 1;
  }
  g_shared = static_cast<Shared*>(mapped);
  std::memset(g_shared, 0, sizeof(Shared));
  tovali::test::KeepOnly(g_settings.only, &starts);
  if (g_settings.windowRuns > 0) return SweepWindow(starts);
  // One start at a time: a killed child's "what had shown" lives in the one
  // shared mapping, which two starts at once would overwrite for each other.
  const int failed =
      tovali::test::ForkEach(starts.size(), 1, [&starts](size_t at) { SweepFrom(starts[at]); }, "kill sweep");
  if (failed < 0) return 1;
  const Tally& total = g_shared->total;
  std::printf("sweep: %zu starts, %llu kills (%llu after what they keep showed): lost %llu, torn %llu, doubled %llu\n",
              starts.size(), static_cast<unsigned long long>(total.kills), static_cast<unsigned long long>(total.shown),
              static_cast<unsigned long long>(total.lost), static_cast<unsigned long long>(total.torn),
              static_cast<unsigned long long>(total.doubled));
  return failed == 0 ? 0 : 1;
}
