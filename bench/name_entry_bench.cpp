// The name entry kept open and tapped: a new player's first start walked to
// the name entry by the real program, each run a fresh process, which then
// takes a round of taps, a thousand more, and the same round again. The
// frame log (platform/frame_log.h) times every frame; a round's figure is the
// 90th percentile of its frames (an idle part's the 95th, below), in the
// main thread's CPU time and in wall time, judged on the tail of the runs as
// every fresh-process figure is.
// What the thousand taps must not change is the round's cost: the round
// after them is judged against the round before them (within the noise of
// single frames), and the idle frames after them against the idle frames
// before. Headless always; in a window as well when there is a display
// (xvfb-run gives one), where presenting each frame counts too.
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <sstream>
#include <string>
#include <vector>

#include "bench/bench_support.h"

#ifndef TOVALI_NAME_ENTRY_BENCH_PROGRAM
// A build without the program: every case reports it.
#define TOVALI_NAME_ENTRY_BENCH_PROGRAM ""
#define TOVALI_NAME_ENTRY_BENCH_RES_DIR ""
#endif

namespace {

// A window's frames keep the display's pace, about two minutes a run: fewer
// of them.
int Runs(const std::string& mode) { return mode == "Window" ? 5 : tovali::bench::kFreshProcessRuns; }
constexpr int kManyTaps = 1000;
// The rounds measured before and after: six rounds of the pattern below,
// then idle frames with only the caret blinking.
constexpr int kRoundRepeats = 6;
constexpr int kIdleFrames = 90;
// An idle part's frames are judged on their 95th percentile, a round's on
// the 90th: the caret blinks about every tenth frame, so the 90th
// percentile of idle frames falls on the border between a blink and a still
// frame and flips between their costs from run to run, by one stray slow
// frame or one blink more or less in the part (a windowed blink costs ten
// times a still frame). The 95th lies among the blinks, the dearest idle
// frames, in every run.
constexpr double kIdleShare = 0.95;
// A tap presses on its frame and lifts on the next; the next tap comes two
// frames after that, while the key is still shown pressed.
constexpr int kFramesPerTap = 3;

// A round of taps on the shipped name entry that leaves its text as it
// found it: q w e r t y, shift and A, seven backspaces, the field, and the
// dimmed screen below the dialog (Enter and OK would close the entry).
struct Tap {
  int x;
  int y;
};
const std::vector<Tap>& RoundTaps() {
  static const std::vector<Tap> taps = [] {
    std::vector<Tap> round;
    for (int x : {32, 79, 125, 171, 217, 263}) round.push_back({x, 370});
    round.push_back({32, 486});
    round.push_back({32, 428});
    for (int i = 0; i < 7; ++i) round.push_back({447, 486});
    round.push_back({240, 235});
    round.push_back({240, 760});
    return round;
  }();
  return taps;
}

// The round's cost judged after the thousand taps: its figure before them
// times this, plus a little for single frames that cost tens of
// microseconds, where one stray microsecond is already a few percent.
constexpr double kNoiseRatio = 1.25;
constexpr double kNoiseFloorUs = 10;
// The parts before the taps: about twice their figures on a quiet machine.
// A window's frames present what they painted, which costs more than the
// painting; its idle figure is a blink's (0.6 to 0.75 ms of wall time).
struct Allowance {
  const char* mode;
  const char* part;
  double cpuUs;
  double wallUs;
};
constexpr Allowance kAllowances[] = {{"Headless", "RoundBefore", 120, 240},
                                     {"Headless", "IdleBefore", 25, 50},
                                     {"Window", "RoundBefore", 1800, 2400},
                                     {"Window", "IdleBefore", 1200, 1500}};

// The frames of each part of a run, by the script's frame numbers.
struct Part {
  std::string name;
  int first;
  int end;  // one past the last
};

struct Walk {
  std::string script;
  int entryOpen = 0;  // the frame from which the entry must stay open
  int frames = 0;     // the whole walk's
  std::vector<Part> parts;
};

Walk MakeWalk() {
  Walk walk;
  std::ostringstream script;
  // The title's wait skipped, the trainer's welcome answered: the entry.
  script << "3 tap 240 700\n15 tap 337 372\n";
  int frame = 60;
  walk.entryOpen = frame;
  auto taps = [&](int count) {
    for (int i = 0; i < count; ++i) {
      const Tap& tap = RoundTaps()[static_cast<size_t>(i) % RoundTaps().size()];
      script << frame << " tap " << tap.x << " " << tap.y << "\n";
      frame += kFramesPerTap;
    }
  };
  const int round = kRoundRepeats * static_cast<int>(RoundTaps().size());
  auto measured = [&](const char* when) {
    const int first = frame;
    taps(round);
    walk.parts.push_back({std::string("Round") + when, first, frame});
    walk.parts.push_back({std::string("Idle") + when, frame, frame + kIdleFrames});
    frame += kIdleFrames;
  };
  measured("Before");
  // Whole rounds, so that the round after starts from the same text.
  taps((kManyTaps + static_cast<int>(RoundTaps().size()) - 1) / static_cast<int>(RoundTaps().size()) *
       static_cast<int>(RoundTaps().size()));
  measured("After");
  script << frame << " quit\n";
  walk.script = script.str();
  walk.frames = frame + 1;
  return walk;
}

// One run's frames: CPU and wall microseconds and what changed, by frame.
struct Frame {
  double cpuUs = 0;
  double wallUs = 0;
  std::string what;
};

bool RunProgram(const std::vector<std::string>& arguments) {
  std::fflush(nullptr);
  const pid_t child = fork();
  if (child == 0) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    std::vector<char*> argv;
    for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
    argv.push_back(nullptr);
    execv(argv[0], argv.data());
    _exit(127);
  }
  int status = 0;
  return child > 0 && waitpid(child, &status, 0) == child && WIFEXITED(status) && WEXITSTATUS(status) == 0;
}

std::map<int, Frame> ReadFrames(const std::string& log) {
  std::map<int, Frame> frames;
  std::ifstream in(log);
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream columns(line);
    std::string number, cpu, wall, what;
    if (!std::getline(columns, number, '\t') || !std::getline(columns, cpu, '\t') ||
        !std::getline(columns, wall, '\t')) {
      continue;
    }
    std::getline(columns, what);
    frames[std::atoi(number.c_str())] = {std::strtod(cpu.c_str(), nullptr), std::strtod(wall.c_str(), nullptr), what};
  }
  return frames;
}

struct Figure {
  std::vector<double> cpuUs;  // each run's 90th percentile
  std::vector<double> wallUs;
};

// Per mode ("Headless", "Window") and part, the runs' figures; a mode whose
// runs failed holds the reason instead.
struct Results {
  std::map<std::string, std::map<std::string, Figure>> figures;
  std::map<std::string, std::string> failed;
};

Results& Measured() {
  static Results results;
  return results;
}

void RunMode(const std::string& mode, const Walk& walk, const std::string& work) {
  const std::string script = work + "walk.txt";
  std::ofstream(script) << walk.script;
  for (int run = 0; run < Runs(mode); ++run) {
    const std::string data = work + "data/";
    std::filesystem::remove_all(data);
    std::filesystem::create_directories(data);
    std::filesystem::permissions(data, std::filesystem::perms::owner_all);
    const std::string log = work + "frames.tsv";
    std::vector<std::string> arguments = {TOVALI_NAME_ENTRY_BENCH_PROGRAM, "--offline", "--res-dir",
                                          TOVALI_NAME_ENTRY_BENCH_RES_DIR, "--data-dir", data,
                                          "--script", script, "--frame-log", log,
                                          "--frames", std::to_string(walk.frames)};
    if (mode == "Headless") arguments.push_back("--headless");
    if (!RunProgram(arguments)) {
      Measured().failed[mode] = "the program did not run to its end";
      return;
    }
    const std::map<int, Frame> frames = ReadFrames(log);
    // The entry stays open throughout: any other screen, or the profile
    // made by an Enter or OK, would measure something else.
    for (const auto& [number, frame] : frames) {
      if (number >= walk.entryOpen && (frame.what.find("menu ") != std::string::npos)) {
        Measured().failed[mode] = "the name entry closed at frame " + std::to_string(number);
        return;
      }
    }
    for (const Part& part : walk.parts) {
      std::vector<double> cpu, wall;
      for (int number = part.first; number < part.end; ++number) {
        auto found = frames.find(number);
        if (found == frames.end()) continue;
        cpu.push_back(found->second.cpuUs);
        wall.push_back(found->second.wallUs);
      }
      if (cpu.size() < static_cast<size_t>(part.end - part.first)) {
        Measured().failed[mode] = "frames of " + part.name + " are missing from the log";
        return;
      }
      Figure& figure = Measured().figures[mode][part.name];
      const double share = part.name.rfind("Idle", 0) == 0 ? kIdleShare : tovali::bench::kJudgedShare;
      figure.cpuUs.push_back(tovali::bench::Percentile(cpu, share));
      figure.wallUs.push_back(tovali::bench::Percentile(wall, share));
    }
  }
}

// Each part's runs from the cheapest to the dearest, and the figure judged.
void PrintTable() {
  std::printf("Name entry, 90th percentile of a round's frames, 95th of an idle part's, us, each run a fresh process:\n");
  auto range = [](const std::vector<double>& runs) {
    const auto [least, most] = std::minmax_element(runs.begin(), runs.end());
    return std::to_string(static_cast<int>(*least)) + ".." + std::to_string(static_cast<int>(*most));
  };
  for (const auto& [mode, parts] : Measured().figures) {
    for (const auto& [part, figure] : parts) {
      std::printf("  %-9s %-12s CPU %-11s p90 %6.0f   wall %-11s p90 %6.0f\n", mode.c_str(), part.c_str(),
                  range(figure.cpuUs).c_str(), tovali::bench::JudgedFigure(figure.cpuUs), range(figure.wallUs).c_str(),
                  tovali::bench::JudgedFigure(figure.wallUs));
    }
  }
  for (const auto& [mode, why] : Measured().failed) std::printf("  %-9s %s\n", mode.c_str(), why.c_str());
  std::fflush(stdout);
}

void MeasureAll() {
  static bool measured = false;
  if (measured) return;
  measured = true;
  const std::string program = TOVALI_NAME_ENTRY_BENCH_PROGRAM;
  char pattern[] = "/tmp/tovali_name_entry_bench_XXXXXX";
  const char* made = program.empty() ? nullptr : mkdtemp(pattern);
  std::vector<std::string> modes = {"Headless"};
  if (std::getenv("DISPLAY") != nullptr || std::getenv("WAYLAND_DISPLAY") != nullptr) modes.push_back("Window");
  for (const std::string& mode : modes) {
    if (made == nullptr) {
      Measured().failed[mode] = "no program or no scratch folder";
      continue;
    }
    RunMode(mode, MakeWalk(), std::string(made) + "/");
  }
  if (made != nullptr) std::filesystem::remove_all(made);
  PrintTable();
}

void Report(benchmark::State& state, const std::string& mode, const std::string& part) {
  MeasureAll();
  for (auto _ : state) {
  }
  auto failed = Measured().failed.find(mode);
  if (failed != Measured().failed.end()) {
    state.SkipWithError(failed->second.c_str());
    return;
  }
  if (mode == "Window" && Measured().figures.count(mode) == 0) {
    state.SkipWithError("no display to open a window on (run under X or xvfb-run)");
    return;
  }
  const auto& parts = Measured().figures[mode];
  const auto figure = parts.find(part);
  if (figure == parts.end()) {
    state.SkipWithError("not measured");
    return;
  }
  const double cpu = tovali::bench::JudgedFigure(figure->second.cpuUs);
  const double wall = tovali::bench::JudgedFigure(figure->second.wallUs);
  double cpuBudget = 0;
  double wallBudget = 0;
  for (const Allowance& row : kAllowances) {
    if (mode == row.mode && part == row.part) {
      cpuBudget = row.cpuUs;
      wallBudget = row.wallUs;
    }
  }
  // After the taps: what the same part cost before them.
  const std::string after = "After";
  if (part.size() > after.size() && part.compare(part.size() - after.size(), after.size(), after) == 0) {
    const Figure& before = parts.at(part.substr(0, part.size() - after.size()) + "Before");
    cpuBudget = tovali::bench::JudgedFigure(before.cpuUs) * kNoiseRatio + kNoiseFloorUs;
    wallBudget = tovali::bench::JudgedFigure(before.wallUs) * kNoiseRatio + kNoiseFloorUs;
  }
  tovali::bench::SetBudgetMicroseconds(state, cpuBudget);
  tovali::bench::SetMeasuredMicroseconds(state, cpu);
  tovali::bench::SetWallBudgetMicroseconds(state, wallBudget);
  tovali::bench::SetMeasuredWallMicroseconds(state, wall);
}

const bool kRegistered = [] {
  for (const char* mode : {"Headless", "Window"}) {
    for (const char* part : {"RoundBefore", "RoundAfter", "IdleBefore", "IdleAfter"}) {
      benchmark::RegisterBenchmark((std::string("NameEntryTaps/") + mode + "/" + part).c_str(),
                                   [mode = std::string(mode), part = std::string(part)](benchmark::State& state) {
                                     Report(state, mode, part);
                                   })
          ->Iterations(1)
          ->Unit(benchmark::kMillisecond);
    }
  }
  return true;
}();

}  // namespace
