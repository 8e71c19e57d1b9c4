// Screen changes of the whole program as a player meets them: each walk runs
// in a process of its own, forked before anything of the program was made,
// so no picture, sprite, font or kept surface of an earlier walk is there,
// and the frame log (platform/frame_log.h) times every frame in the main
// thread's CPU time and in wall time. The walks:
//  - a new player's first start: the intro's hand-over, the name entry
//    opening, the name accepted;
//  - for every shipped game, a returning player's session: the title tapped
//    and the hand-over to the training screen (`Returning_IntroHandOver`,
//    timed in the first game's walk), the game started as the session's
//    first (`Start/<id>`), its help and ready messages answered
//    (`TrainerMessages/<id>`), a little play, then the window closed, which
//    saves the running game;
//  - the next session of that player: the title tapped, which restores the
//    saved game in the same frame as the intro hands over (`Restore/<id>`),
//    and the game's end through its results message and panel (`End/<id>`).
// A case's figure is its worst frame, in CPU and in wall time; each is
// judged on the 90th percentile of its runs (15, each walk in a fresh
// process), so that a tail of slow runs decides a case instead of hiding
// behind a median. The whole takes about half a minute of wall time on a
// quiet machine: some four hundred processes.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <map>
#include <memory>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/main_wnd.h"
#include "app/shell.h"
#include "app/trainer_wnd.h"
#include "bench/bench_support.h"
#include "tests/support/headless_program.h"
#include "platform/frame_log.h"
#include "platform/headless.h"
#include "platform/input.h"
#include "platform/options.h"
#include "program/program_parts.h"
#include "resources/res_file_built.h"
#include "training/minigame_base_wnd.h"
#include "training/minigame_info.h"
#include "training/minigames_manager.h"

#ifndef TOVALI_TRANSITIONS_BENCH_PROGRAM
// A build without the program or the packer: the returning player cannot be
// made, and every case reports it.
#define TOVALI_TRANSITIONS_BENCH_PROGRAM ""
#define TOVALI_TRANSITIONS_BENCH_RESPACK ""
#define TOVALI_TRANSITIONS_BENCH_SCRIPTS ""
#endif

namespace {

// What every screen change must come to, on the 90th percentile of its
// runs: half a frame of the main thread's CPU (a loaded machine must still
// keep its 30 ticks a second) and no frame longer than one in wall time (a
// frame waiting for a worker shows here).
constexpr double kTargetCpuMs = 16;
constexpr double kTargetWallMs = 33;

// The shipped games, by their ids.
constexpr int kGameIds[] = {101, 102, 103, 105, 106, 107, 108, 109, 110, 111, 112, 114};

// Runs of every walk: the 90th percentile of 15 is the second worst, so one
// stray run on a busy machine does not decide a case, and two slow runs in
// fifteen do.
constexpr int kRuns = tovali::bench::kFreshProcessRuns;

// ---- in the walk's own process

// The frames of a case are marked in the frame log by notes: the frame that
// carries "bench case NAME" is the case's first, the one that carries
// "bench end NAME" the first after it.
void Measure(EHeadless& driver, const std::string& name, uint64_t frames, const std::function<void()>& before = {}) {
  EGetFrameLog().Note("bench case " + name);
  if (before) before();
  driver.RunFrames(frames);
  EGetFrameLog().Note("bench end " + name);
}

void Missed(const std::string& name) { EGetFrameLog().Note("bench missed " + name); }

// A message's buttons take the keys once an arrow has put the focus on one
// (Next first): one answer, and the frames that follow it.
void Answer(EHeadless& driver, const std::string& name) {
  driver.Key(EKEY_DOWN);
  driver.Key(EKEY_RETURN, driver.Frame() + 4);
  Measure(driver, name, 24);
}

CMiniGame_BaseWnd* RunningGame() {
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  return manager != nullptr ? manager->GetGameWnd() : nullptr;
}

// The program started on `data` as a new process would start it: headless,
// offline (a result is never published) and with fixed random numbers, so
// every run deals the same boards.
std::unique_ptr<EHeadless> StartProgram(const std::string& data) {
  tovali::test::ResetProgramWorld();
  EProcessOptions& options = EGetProcessOptions();
  options.resDir = TOVALI_APP_BENCH_RES_DIR;
  options.dataDir = data;
  options.offline = true;
  options.hasSeed = true;
  options.seed = 7;
  EResetFolders();
  InstallProgramParts();
#ifdef TOVALI_BENCH_BUILT_FILES
  SetBuiltFiles(BuiltFilesOfThisBuild());
#endif
  auto driver = std::make_unique<EHeadless>(std::unique_ptr<ClassEdge>(CreateApplication()));
  if (driver->Start() != 0) return nullptr;
  return driver;
}

// A new player's first steps, as the first-start scenario walks them.
void WalkFirstStart(const std::string& data) {
  std::unique_ptr<EHeadless> driver = StartProgram(data);
  if (driver == nullptr) return;
  driver->RunFrames(2);
  driver->Tap(240, 700, 3);
  Measure(*driver, "FirstStart_IntroHandOver", 12);
  driver->Tap(337, 372, driver->Frame() + 1);
  Measure(*driver, "FirstStart_NameEntryOpens", 10);
  driver->TypeText(u"Ann");
  driver->Key(EKEY_RETURN, driver->Frame() + 8);
  Measure(*driver, "FirstStart_NameAccepted", 40);
  tovali::test::FinishHeadlessProgram(std::move(driver));
}

// The title tapped and the training screen settled; its greeting, if the day
// shows one, closed. `measured`: the hand-over is a case.
void PassTitle(EHeadless& driver, bool measured) {
  driver.RunFrames(2);
  driver.Tap(240, 700, 3);
  if (measured) Measure(driver, "Returning_IntroHandOver", 30);
  driver.RunFrames(measured ? 30 : 60);
  if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().CloseMsgBoxNow();
  driver.RunFrames(10);
}

uint32_t GameMgid(int id) {
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  for (int32_t i = 0; manager != nullptr && manager->GetGame(i) != nullptr; ++i) {
    if (static_cast<int>(manager->GetGame(i)->ID) == id) return manager->GetGame(i)->mg_id;
  }
  return 0;
}

// The session's first game: started from the training screen, its messages
// answered, played a little; the window's close button then saves it.
void WalkGameStart(const std::string& data, int id) {
  const std::string tag = std::to_string(id);
  std::unique_ptr<EHeadless> driver = StartProgram(data);
  if (driver == nullptr) return;
  // One walk of each run times the hand-over to the training screen.
  PassTitle(*driver, id == kGameIds[0]);
  const uint32_t mgid = GameMgid(id);
  if (mgid != 0) {
    Measure(*driver, "Start/" + tag, 30, [mgid] { GetShell().StartMiniGame(mgid, MGF_TRAINING); });
  }
  if (RunningGame() == nullptr) {
    Missed("Start/" + tag);
    Missed("TrainerMessages/" + tag);
    tovali::test::FinishHeadlessProgram(std::move(driver));
    return;
  }
  for (int round = 0; round < 6 && RunningGame() != nullptr && RunningGame()->GetGameState() != GS_PLAY; ++round) {
    Answer(*driver, "TrainerMessages/" + tag);
  }
  driver->RunFrames(30);
  driver->CloseWindow();
  driver->RunFrames(2);
  tovali::test::FinishHeadlessProgram(std::move(driver));
}

// The next session: the saved game back with the intro's hand-over, then its
// end through the results.
void WalkGameRestore(const std::string& data, int id) {
  const std::string tag = std::to_string(id);
  std::unique_ptr<EHeadless> driver = StartProgram(data);
  if (driver == nullptr) return;
  driver->RunFrames(2);
  driver->Tap(240, 700, 3);
  Measure(*driver, "Restore/" + tag, 30);
  // The saved game, not another one the player's day might start.
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  CMiniGame_BaseWnd* game = RunningGame();
  if (game == nullptr || manager->GetCurrentGame() == nullptr ||
      static_cast<int>(manager->GetCurrentGame()->ID) != id) {
    Missed("Restore/" + tag);
    Missed("End/" + tag);
    tovali::test::FinishHeadlessProgram(std::move(driver));
    return;
  }
  driver->RunFrames(30);
  Measure(*driver, "End/" + tag, 24, [game] { game->NextGameState(GS_RESULTS); });
  for (int round = 0; round < 8; ++round) Answer(*driver, "End/" + tag);
  tovali::test::FinishHeadlessProgram(std::move(driver));
}

// ---- in the benchmark's process

// Runs `walk` in a child process with the frame log written to `log`; false
// when the child did not end well.
bool RunForked(const std::string& log, const std::function<void()>& walk) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    if (!EGetFrameLog().Open(log, nullptr)) _exit(3);
    walk();
    EGetFrameLog().Close();
    // The child's copy of the benchmark's own state is left as it is.
    _exit(0);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Runs a program to its end in `folder`; its standard output goes to `out`
// when given.
bool RunProgram(const std::string& folder, const std::vector<std::string>& arguments, std::string* out = nullptr) {
  int pipeEnds[2] = {-1, -1};
  if (out != nullptr && pipe(pipeEnds) != 0) return false;
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    // The scripts' screenshots land there, not where the benchmark was started.
    if (chdir(folder.c_str()) != 0) _exit(127);
    if (out != nullptr) {
      dup2(pipeEnds[1], 1);
      close(pipeEnds[0]);
      close(pipeEnds[1]);
    }
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  if (out != nullptr) {
    close(pipeEnds[1]);
    char buffer[4096];
    for (ssize_t n; (n = read(pipeEnds[0], buffer, sizeof buffer)) > 0;) out->append(buffer, static_cast<size_t>(n));
    close(pipeEnds[0]);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

// Private, as the program wants its data folder.
std::string MadeFolder(const std::string& parent, const std::string& name) {
  const std::string path = parent + name + "/";
  std::filesystem::remove_all(path);
  std::filesystem::create_directories(path);
  std::filesystem::permissions(path, std::filesystem::perms::owner_all);
  return path;
}

// A returning player, as the scenarios make one: the first start played by
// the real program, the first list forced (so that the first day's test is
// always the same), and the first day passed; the player then opens on the
// daily training.
bool MakeReturningPlayer(const std::string& data) {
  const std::string program = TOVALI_TRANSITIONS_BENCH_PROGRAM;
  const std::string scripts = TOVALI_TRANSITIONS_BENCH_SCRIPTS;
  const std::string work = data + "../";
  auto run = [&](const char* script, const char* frames) {
    return RunProgram(work, {program, "--headless", "--offline", "--frames", frames, "--res-dir",
                       TOVALI_APP_BENCH_RES_DIR, "--data-dir", data, "--script", scripts + script});
  };
  if (!run("first_start.txt", "50")) return false;
  std::string profile;
  if (!RunProgram(work, {TOVALI_TRANSITIONS_BENCH_RESPACK, "dump", data + "User_1.ino"}, &profile)) return false;
  const std::string text = work + "User_1.txt";
  std::ofstream(text) << profile << "\n[bm_list]\nnot_used_list = 1 1\n";
  if (!RunProgram(work, {TOVALI_TRANSITIONS_BENCH_RESPACK, "ini", text, data + "User_1.ino", "--header", "--scramble"})) {
    return false;
  }
  return run("pass_first_start.txt", "290");
}

struct Figure {
  double cpuMs = -1;
  double wallMs = -1;
};

// Each case's worst frame in one run's frame log; a case whose walk could
// not reach it is left out.
void ReadCases(const std::string& log, std::map<std::string, Figure>* cases) {
  std::ifstream in(log);
  std::set<std::string> open;
  std::set<std::string> missed;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<std::string> columns;
    std::istringstream split(line);
    for (std::string column; std::getline(split, column, '\t');) columns.push_back(column);
    if (columns.size() < 3) continue;
    for (size_t i = 3; i < columns.size(); ++i) {
      const std::string& note = columns[i];
      if (note.rfind("bench end ", 0) == 0) open.erase(note.substr(10));
      if (note.rfind("bench case ", 0) == 0) open.insert(note.substr(11));
      if (note.rfind("bench missed ", 0) == 0) missed.insert(note.substr(13));
    }
    if (columns[0] == "0") continue;
    const double cpuMs = std::strtod(columns[1].c_str(), nullptr) / 1000;
    const double wallMs = std::strtod(columns[2].c_str(), nullptr) / 1000;
    for (const std::string& name : open) {
      Figure& figure = (*cases)[name];
      figure.cpuMs = std::max(figure.cpuMs, cpuMs);
      figure.wallMs = std::max(figure.wallMs, wallMs);
    }
  }
  for (const std::string& name : missed) cases->erase(name);
}

// Per case, the worst frame of each run.
std::map<std::string, std::vector<Figure>>& Runs() {
  static std::map<std::string, std::vector<Figure>> runs;
  return runs;
}

// A case's runs in one figure each: the median, the judged 90th percentile
// and the worst, in CPU and in wall time.
struct Spread {
  Figure median;
  Figure judged;
  Figure worst;
};

Spread SpreadOf(const std::vector<Figure>& runs) {
  std::vector<double> cpu, wall;
  for (const Figure& run : runs) {
    cpu.push_back(run.cpuMs);
    wall.push_back(run.wallMs);
  }
  using tovali::bench::Percentile;
  return {{Percentile(cpu, 0.5), Percentile(wall, 0.5)},
          {tovali::bench::JudgedFigure(cpu), tovali::bench::JudgedFigure(wall)},
          {Percentile(cpu, 1), Percentile(wall, 1)}};
}

void PrintTable() {
  std::printf("Worst frame per screen change, ms, over %d fresh processes each: the median, the 90th percentile "
              "(judged against the budget) and the worst run\n",
              kRuns);
  std::printf("  %-28s %6s %6s %6s %6s    %6s %6s %6s %6s\n", "case", "CPU p50", "p90", "budget", "worst",
              "wall p50", "p90", "budget", "worst");
  for (const auto& [name, runs] : Runs()) {
    const Spread spread = SpreadOf(runs);
    std::printf("  %-28s %7.1f %6.1f %6.0f%s %6.1f    %8.1f %6.1f %6.0f%s %6.1f\n", name.c_str(), spread.median.cpuMs,
                spread.judged.cpuMs, kTargetCpuMs, spread.judged.cpuMs <= kTargetCpuMs ? " " : "!",
                spread.worst.cpuMs, spread.median.wallMs, spread.judged.wallMs, kTargetWallMs,
                spread.judged.wallMs <= kTargetWallMs ? " " : "!", spread.worst.wallMs);
  }
  std::fflush(stdout);
}

// The games to walk: all shipped ones, or those TOVALI_TRANSITIONS_GAMES
// lists ("105,112"), to look at one case alone under a profiler; a list
// leaves out the first start too.
std::vector<int> WalkedGames(bool* all) {
  const char* listed = std::getenv("TOVALI_TRANSITIONS_GAMES");
  *all = listed == nullptr || *listed == '\0';
  if (*all) return {std::begin(kGameIds), std::end(kGameIds)};
  std::vector<int> games;
  std::istringstream split(listed);
  for (std::string id; std::getline(split, id, ',');) {
    const int game = std::atoi(id.c_str());
    if (std::find(std::begin(kGameIds), std::end(kGameIds), game) != std::end(kGameIds)) games.push_back(game);
  }
  return games;
}

// Every walk, kRuns times. A run's walks share nothing but the returning
// player's folder, copied afresh for each game. TOVALI_TRANSITIONS_KEEP names
// a folder that keeps each game's data as the restoring walk found it (in
// <folder>/<id>/), for running that walk again by hand.
void WalkAll() {
  static bool walked = false;
  if (walked) return;
  walked = true;
  char pattern[] = "/tmp/tovali_transitions_bench_XXXXXX";
  const char* made = mkdtemp(pattern);
  if (made == nullptr) return;
  const std::string work = std::string(made) + "/";
  const std::string player = MadeFolder(work, "player");
  if (!MakeReturningPlayer(player)) {
    std::fprintf(stderr, "transitions_bench: the returning player could not be made\n");
    std::filesystem::remove_all(work);
    return;
  }
  const std::string log = work + "frames.tsv";
  auto collect = [&](bool ran) {
    std::map<std::string, Figure> cases;
    if (ran) ReadCases(log, &cases);
    for (const auto& [name, figure] : cases) Runs()[name].push_back(figure);
  };
  bool allGames = true;
  const std::vector<int> games = WalkedGames(&allGames);
  const char* keep = std::getenv("TOVALI_TRANSITIONS_KEEP");
  for (int run = 0; run < kRuns; ++run) {
    const std::string fresh = MadeFolder(work, "fresh");
    if (allGames) collect(RunForked(log, [&] { WalkFirstStart(fresh); }));
    for (int id : games) {
      const std::string data = MadeFolder(work, "game");
      std::filesystem::copy(player, data, std::filesystem::copy_options::recursive);
      std::filesystem::permissions(data, std::filesystem::perms::owner_all);
      collect(RunForked(log, [&] { WalkGameStart(data, id); }));
      if (keep != nullptr && *keep != '\0' && run == 0) {
        const std::string kept = std::string(keep) + "/" + std::to_string(id);
        std::filesystem::remove_all(kept);
        std::filesystem::create_directories(kept);
        std::filesystem::copy(data, kept, std::filesystem::copy_options::recursive);
      }
      collect(RunForked(log, [&] { WalkGameRestore(data, id); }));
    }
  }
  std::filesystem::remove_all(work);
  PrintTable();
}

void Report(benchmark::State& state, const std::string& name) {
  WalkAll();
  for (auto _ : state) {
  }
  auto found = Runs().find(name);
  if (found == Runs().end() || found->second.size() < kRuns) {
    state.SkipWithError("this screen change was not reached in every run");
    return;
  }
  const Spread spread = SpreadOf(found->second);
  tovali::bench::SetBudgetMicroseconds(state, kTargetCpuMs * 1000);
  tovali::bench::SetMeasuredMicroseconds(state, spread.judged.cpuMs * 1000);
  tovali::bench::SetWallBudgetMicroseconds(state, kTargetWallMs * 1000);
  tovali::bench::SetMeasuredWallMicroseconds(state, spread.judged.wallMs * 1000);
  state.counters["cpu_p50_ms"] = benchmark::Counter(spread.median.cpuMs);
  state.counters["wall_p50_ms"] = benchmark::Counter(spread.median.wallMs);
  state.counters["runs"] = benchmark::Counter(static_cast<double>(found->second.size()));
}

// The cases are registered before anything runs, one per shipped game and
// kind; a game missing from the build reports an error.
const bool kRegistered = [] {
  std::vector<std::string> names = {"FirstStart_IntroHandOver", "FirstStart_NameEntryOpens",
                                    "FirstStart_NameAccepted", "Returning_IntroHandOver"};
  for (const char* kind : {"Start", "TrainerMessages", "Restore", "End"}) {
    for (int id : kGameIds) names.push_back(std::string(kind) + "/" + std::to_string(id));
  }
  for (const std::string& name : names) {
    benchmark::RegisterBenchmark(("WorstFrame/" + name).c_str(),
                                 [name](benchmark::State& state) { Report(state, name); })
        ->Iterations(1)
        ->Unit(benchmark::kMillisecond);
  }
  return true;
}();

}  // namespace
