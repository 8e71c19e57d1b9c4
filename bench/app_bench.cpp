// The whole program, headless, on the build's archives: the start up to the
// first presented frame (in the process and as a whole process, headless and
// in a window), a window's idle cost, an idle frame once the first screen has settled
// (which must allocate nothing), the resident memory of a short run, and the
// busiest screen a player meets today, the name entry: a full repaint and a
// caret-blink frame. Later screens and game boards add their case here.
//
// Allocations are counted by replacing operator new and the C allocator of
// this executable: the window framework keeps its lists in malloc'ed arrays.
#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <filesystem>
#include <memory>
#include <sstream>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include <fcntl.h>
#include <spawn.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include "bench/allocation_counter.h"
#include "bench/bench_support.h"
#include "tests/support/headless_program.h"
#include "gui/controls/edit_box.h"
#include "gui/display.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "gui/window_registry.h"
#include "platform/application.h"
#include "platform/frame_log.h"
#include "platform/headless.h"
#include "platform/options.h"
#include "program/program_parts.h"
#include "resources/app_context.h"
#include "resources/res_file_built.h"

namespace {

// The intro's countdown (30 ticks), the trainer's welcome sliding in and a
// margin: after this many frames the first screen waits for the player.
constexpr uint64_t kSettleFrames = 120;

std::unique_ptr<EHeadless> StartProgram() {
#ifdef TOVALI_BENCH_BUILT_FILES
  SetBuiltFiles(BuiltFilesOfThisBuild());
#endif
  return tovali::test::StartHeadlessProgram(TOVALI_APP_BENCH_RES_DIR, "/tmp/tovali_app_bench_XXXXXX");
}

void FinishProgram(std::unique_ptr<EHeadless> driver) { tovali::test::FinishHeadlessProgram(std::move(driver)); }

// Peak resident set of this process in kB ("VmHWM" of /proc/self/status).
long PeakResidentKb() {
  FILE* status = std::fopen("/proc/self/status", "r");
  if (status == nullptr) return -1;
  char line[256];
  long kb = -1;
  while (std::fgets(line, sizeof line, status)) {
    if (std::strncmp(line, "VmHWM:", 6) == 0) kb = std::strtol(line + 6, nullptr, 10);
  }
  std::fclose(status);
  return kb;
}

// One run of ten seconds of frames on the first screen; the peak is read
// after it, so it covers the start and the run. Registered first: the peak
// of the process would otherwise hold the other benchmarks' runs.
void ResidentMemoryOfAHeadlessRun(benchmark::State& state) {
  long peakKb = -1;
  for (auto _ : state) {
    std::unique_ptr<EHeadless> driver = StartProgram();
    if (driver == nullptr) {
      state.SkipWithError("the program did not start (are the archives built?)");
      return;
    }
    driver->RunFrames(300);
    peakKb = PeakResidentKb();
    FinishProgram(std::move(driver));
  }
  state.counters["vmhwm_mb"] = benchmark::Counter(peakKb / 1024.0);
  state.counters["budget_mb"] = benchmark::Counter(60);
  if (peakKb > 60 * 1024) state.SkipWithError("peak resident memory above 60 MB");
}
BENCHMARK(ResidentMemoryOfAHeadlessRun)->Unit(benchmark::kMillisecond)->Iterations(1);

#ifdef TOVALI_APP_BENCH_PROGRAM
// The program in a real window for ten seconds of frames, in a process of its
// own so that its peak is its own: what a player's desktop pays. Needs a
// display (DISPLAY set; xvfb-run gives one).
void ResidentMemoryOfAWindowedRun(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display to open a window on (run under X or xvfb-run)");
    return;
  }
  char pattern[] = "/tmp/tovali_window_bench_XXXXXX";
  const char* data = mkdtemp(pattern);
  long peakKb = -1;
  for (auto _ : state) {
    pid_t child = fork();
    if (child == 0) {
      setenv("SDL_AUDIODRIVER", "dummy", 1);
      execl(TOVALI_APP_BENCH_PROGRAM, TOVALI_APP_BENCH_PROGRAM, "--frames", "300", "--res-dir",
            TOVALI_APP_BENCH_RES_DIR, "--data-dir", data ? data : "/tmp", static_cast<char*>(nullptr));
      _exit(127);
    }
    int status = 0;
    struct rusage usage {};
    if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
      state.SkipWithError("the windowed program did not run to its end");
      return;
    }
    peakKb = usage.ru_maxrss;
  }
  state.counters["vmhwm_mb"] = benchmark::Counter(peakKb / 1024.0);
  state.counters["budget_mb"] = benchmark::Counter(60);
  if (peakKb > 60 * 1024) state.SkipWithError("peak resident memory above 60 MB");
}
BENCHMARK(ResidentMemoryOfAWindowedRun)->Unit(benchmark::kMillisecond)->Iterations(1);
#endif

#ifdef TOVALI_APP_BENCH_PROGRAM
// Starts the program with `arguments` in a process of its own, this
// process's environment with the variables of `env` set; `spawnUs`, when
// given, receives the monotonic clock just before the spawn, which execs at
// once (vfork-like: nothing of this process is copied first). The pid, or -1.
pid_t SpawnProgram(const std::vector<std::string>& arguments,
                   const std::vector<std::pair<const char*, const char*>>& env = {}, uint64_t* spawnUs = nullptr,
                   const char* program = TOVALI_APP_BENCH_PROGRAM) {
  std::vector<std::string> variables;
  for (char** variable = environ; *variable != nullptr; ++variable) {
    const std::string text = *variable;
    const bool replaced = std::any_of(env.begin(), env.end(), [&](const auto& set) {
      return text.compare(0, std::strlen(set.first) + 1, std::string(set.first) + "=") == 0;
    });
    if (!replaced) variables.push_back(text);
  }
  for (const auto& [name, value] : env) variables.push_back(std::string(name) + "=" + value);
  std::vector<char*> argv{const_cast<char*>(program)};
  for (const std::string& argument : arguments) argv.push_back(const_cast<char*>(argument.c_str()));
  argv.push_back(nullptr);
  std::vector<char*> envp;
  for (std::string& variable : variables) envp.push_back(variable.data());
  envp.push_back(nullptr);
  if (spawnUs != nullptr) *spawnUs = ERealMonotonicUs();
  pid_t child = -1;
  if (posix_spawn(&child, program, nullptr, nullptr, argv.data(), envp.data()) != 0) return -1;
  return child;
}

// The CPU time (user and system, every thread) of a child process to its
// end; -1 when it did not run to its end.
double ProcessCpuUs(pid_t child) {
  int status = 0;
  struct rusage usage {};
  if (child < 0 || wait4(child, &status, 0, &usage) != child || !WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    return -1;
  }
  auto us = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e6 + static_cast<double>(t.tv_usec); };
  return us(usage.ru_utime) + us(usage.ru_stime);
}

// The CPU time of a child process running the program with `arguments` to
// its end; -1 when it did not.
double ProgramCpuUs(const std::vector<std::string>& arguments,
                    const std::vector<std::pair<const char*, const char*>>& env = {}) {
  return ProcessCpuUs(SpawnProgram(arguments, env));
}

double Median(std::vector<double> values) {
  std::sort(values.begin(), values.end());
  return values[values.size() / 2];
}

std::string FreshDataFolder() {
  char pattern[] = "/tmp/tovali_process_bench_XXXXXX";
  const char* made = mkdtemp(pattern);
  return std::string(made ? made : "/tmp") + "/";
}

// A whole start as a player's process pays it, the loader's mapping of the
// shared libraries included (which an in-process start never sees): the
// headless program up to its first frame, CPU time of all its threads, the
// median of the runs.
void StartOfTheProgramProcess(benchmark::State& state) {
  const std::string data = FreshDataFolder();
  std::vector<double> runs;
  for (auto _ : state) {
    const double cpu = ProgramCpuUs({"--headless", "--frames", "1", "--res-dir", TOVALI_APP_BENCH_RES_DIR,
                                     "--data-dir", data});
    if (cpu < 0) {
      state.SkipWithError("the program did not run to its end");
      return;
    }
    runs.push_back(cpu);
  }
  tovali::bench::SetBudgetMicroseconds(state, 100000);
  tovali::bench::SetMeasuredMicroseconds(state, Median(runs));
}
BENCHMARK(StartOfTheProgramProcess)->Unit(benchmark::kMillisecond)->Iterations(7);

// The CPU time process `pid` has used so far, every thread's (those that
// have ended included), in microseconds, to the scheduler's nanosecond
// (where /proc/PID/stat counts whole clock ticks); -1 when it cannot be read.
double ProcessCpuSoFarUs(pid_t pid) {
  clockid_t clock = 0;
  timespec used{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &used) != 0) return -1;
  return static_cast<double>(used.tv_sec) * 1e6 + static_cast<double>(used.tv_nsec) / 1e3;
}

// What a window waiting on its first screen costs while the player does
// nothing: the real program in a window (SDL's dummy audio driver, as a
// machine without a sound device has it), in CPU microseconds per second
// (5000 = half a percent of a core), every thread's CPU time read inside the
// process 6 s after its start and again 10 s later. A steady state: the
// start is behind it, and so is the sound output's close after 5 s of
// silence (audio_sdl.cpp). Timed inside one process, so the start's own
// variance stays out of it (the difference of whole runs of different
// lengths drowned the idle seconds in it). The median of three processes.
// Needs a display: SDL's dummy video driver polls for events every
// millisecond, which no desktop does.
void IdleWindow_CpuPerSecond(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display to open a window on (run under X or xvfb-run)");
    return;
  }
  const std::vector<std::pair<const char*, const char*>> env = {{"SDL_AUDIODRIVER", "dummy"}};
  const std::string data = FreshDataFolder();
  double perSecond = 0;
  for (auto _ : state) {
    std::vector<double> runs;
    for (int i = 0; i < 3; ++i) {
      // 18 s of frames at 30 a second: the program is still idling at the
      // second reading and ends by itself afterwards.
      const pid_t child =
          SpawnProgram({"--frames", "540", "--res-dir", TOVALI_APP_BENCH_RES_DIR, "--data-dir", data}, env);
      if (child < 0) {
        state.SkipWithError("the windowed program could not be started");
        return;
      }
      std::this_thread::sleep_for(std::chrono::seconds(6));
      const double settled = ProcessCpuSoFarUs(child);
      std::this_thread::sleep_for(std::chrono::seconds(10));
      const double later = ProcessCpuSoFarUs(child);
      if (ProcessCpuUs(child) < 0 || settled < 0 || later < 0) {
        state.SkipWithError("the windowed program did not run to its end");
        return;
      }
      runs.push_back(std::max(0.0, later - settled) / 10.0);
    }
    perSecond = Median(runs);
  }
  tovali::bench::SetBudgetMicroseconds(state, 5000);
  tovali::bench::SetMeasuredMicroseconds(state, perSecond);
}
BENCHMARK(IdleWindow_CpuPerSecond)->Unit(benchmark::kMillisecond)->Iterations(1);

// A windowed start as the player waits for it, from just before the exec to
// the end of the first present. The program writes its frame log into a
// pipe this process reads (the log's path is the last argument): the first
// frame's line is written right after its present, so the clock stops when
// that line arrives. `cpuUs`: the main thread's CPU time of frames 0 and 1
// (frame 0 counts from the process's beginning, the loader's work included);
// `processUs`: every thread's, to the exit. False when the program did not
// run to its first frame and end.
struct StartTimes {
  double wallUs = 0;
  double cpuUs = 0;
  double processUs = 0;
};

bool TimeWindowedStart(const char* program, std::vector<std::string> arguments,
                       const std::vector<std::pair<const char*, const char*>>& env, StartTimes* times) {
  // Only the end the program writes is handed down to it.
  int ends[2] = {-1, -1};
  if (pipe2(ends, O_CLOEXEC) != 0) return false;
  fcntl(ends[1], F_SETFD, 0);
  arguments.push_back("/dev/fd/" + std::to_string(ends[1]));
  uint64_t spawnUs = 0;
  const pid_t child = SpawnProgram(arguments, env, &spawnUs, program);
  close(ends[1]);
  std::string text;
  uint64_t presentedUs = 0;
  char buffer[4096];
  for (ssize_t n; (n = read(ends[0], buffer, sizeof buffer)) > 0;) {
    const uint64_t now = ERealMonotonicUs();
    text.append(buffer, static_cast<size_t>(n));
    if (presentedUs == 0 && text.find("\n1\t") != std::string::npos) presentedUs = now;
  }
  close(ends[0]);
  times->processUs = ProcessCpuUs(child);
  int found = 0;
  times->cpuUs = 0;
  std::istringstream lines(text);
  for (std::string line; found < 2 && std::getline(lines, line);) {
    unsigned long long frame = 0, cpu = 0, wall = 0;
    if (line.empty() || line[0] == '#' || std::sscanf(line.c_str(), "%llu\t%llu\t%llu", &frame, &cpu, &wall) != 3) {
      continue;
    }
    if (frame != static_cast<unsigned long long>(found)) break;
    times->cpuUs += static_cast<double>(cpu);
    ++found;
  }
  times->wallUs = static_cast<double>(presentedUs - spawnUs);
  return child > 0 && times->processUs >= 0 && found == 2 && presentedUs != 0;
}

// The figures of one program's starts.
struct StartRuns {
  std::vector<double> cpu, wall, process;
  void Add(const StartTimes& times) {
    cpu.push_back(times.cpuUs);
    wall.push_back(times.wallUs);
    process.push_back(times.processUs);
  }
};

// A new player's windowed start up to its first picture: the real program in
// a process of its own with a real window (SDL's dummy audio driver, as a
// machine without a sound device has it), timed from just before its exec
// to the end of its first present (TimeWindowedStart). Judged on the 90th
// percentile of its starts, wall and main-thread CPU time; the whole
// process's CPU (every thread, to its exit) is shown beside them. A bare SDL
// window (sdl_window_start: the video subsystem, a window of the same size,
// one present) is started the same way after each start, taking turns with
// it at going first, so both meet the same load: its figures and the
// ratios of the 90th percentiles (ours to the bare window's) show what the
// game adds to what SDL and the window system take anyway. Needs a display.
void WindowedStartToFirstFrame(benchmark::State& state) {
  if (std::getenv("DISPLAY") == nullptr && std::getenv("WAYLAND_DISPLAY") == nullptr) {
    state.SkipWithError("no display to open a window on (run under X or xvfb-run)");
    return;
  }
  const std::vector<std::pair<const char*, const char*>> env = {{"SDL_AUDIODRIVER", "dummy"}};
  StartRuns ours, bare;
  bool bareFirst = false;
  for (auto _ : state) {
    const auto startOurs = [&] {
      const std::string data = FreshDataFolder();
      StartTimes times;
      const bool started = TimeWindowedStart(
          TOVALI_APP_BENCH_PROGRAM,
          {"--frames", "1", "--res-dir", TOVALI_APP_BENCH_RES_DIR, "--data-dir", data, "--frame-log"}, env,
          &times);
      std::filesystem::remove_all(data);
      if (started) ours.Add(times);
      return started;
    };
    const auto startBare = [&] {
#ifdef TOVALI_APP_BENCH_BARE_WINDOW
      StartTimes times;
      if (!TimeWindowedStart(TOVALI_APP_BENCH_BARE_WINDOW, {}, env, &times)) return false;
      bare.Add(times);
#endif
      return true;
    };
    const bool started = bareFirst ? startBare() && startOurs() : startOurs() && startBare();
    bareFirst = !bareFirst;
    if (!started) {
      state.SkipWithError("the windowed program or the bare SDL window did not run to its first frame");
      return;
    }
  }
  using tovali::bench::JudgedFigure;
  using tovali::bench::Percentile;
  tovali::bench::SetBudgetMicroseconds(state, 120000);
  tovali::bench::SetMeasuredMicroseconds(state, JudgedFigure(ours.cpu));
  tovali::bench::SetWallBudgetMicroseconds(state, 100000);
  tovali::bench::SetMeasuredWallMicroseconds(state, JudgedFigure(ours.wall));
  state.counters["cpu_p50_ms"] = benchmark::Counter(Percentile(ours.cpu, 0.5) / 1000);
  state.counters["wall_p50_ms"] = benchmark::Counter(Percentile(ours.wall, 0.5) / 1000);
  state.counters["process_cpu_ms"] = benchmark::Counter(Percentile(ours.process, 0.5) / 1000);
  if (!bare.wall.empty()) {
    state.counters["sdl_cpu_p90_ms"] = benchmark::Counter(JudgedFigure(bare.cpu) / 1000);
    state.counters["sdl_wall_p90_ms"] = benchmark::Counter(JudgedFigure(bare.wall) / 1000);
    state.counters["sdl_wall_p50_ms"] = benchmark::Counter(Percentile(bare.wall, 0.5) / 1000);
    state.counters["cpu_ratio"] = benchmark::Counter(JudgedFigure(ours.cpu) / JudgedFigure(bare.cpu));
    state.counters["wall_ratio"] = benchmark::Counter(JudgedFigure(ours.wall) / JudgedFigure(bare.wall));
  }
}
BENCHMARK(WindowedStartToFirstFrame)
    ->Unit(benchmark::kMillisecond)
    ->Iterations(tovali::bench::kFreshProcessRuns);
#endif

// The start as a player's program makes it, the archives held to the
// build's table (every entry's checksum at its first unpack included). Its
// budget sits near what it measures (12.6 ms of CPU on a busy eight-core
// machine), so that a cost added to every start shows.
void StartUpToFirstPresentedFrame(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 18000);
  for (auto _ : state) {
    std::unique_ptr<EHeadless> driver = StartProgram();
    if (driver == nullptr) {
      state.SkipWithError("the program did not start (are the archives built?)");
      break;
    }
    while (driver->IsRunning() && driver->PresentCount() == 0) driver->RunFrame();
    state.PauseTiming();
    FinishProgram(std::move(driver));
    state.ResumeTiming();
  }
}
BENCHMARK(StartUpToFirstPresentedFrame)->Unit(benchmark::kMillisecond)->Iterations(20);

// Starts the program and lets the first screen settle.
std::unique_ptr<EHeadless> SettledProgram(benchmark::State& state) {
  std::unique_ptr<EHeadless> driver = StartProgram();
  if (driver == nullptr) {
    state.SkipWithError("the program did not start (are the archives built?)");
    return nullptr;
  }
  driver->RunFrames(kSettleFrames);
  driver->Backend().ResetPresentCount();
  return driver;
}

void ReportIdle(benchmark::State& state, uint64_t allocations, const EHeadless& driver) {
  state.counters["allocs_per_frame"] = benchmark::Counter(
      static_cast<double>(allocations) / static_cast<double>(state.iterations()));
  state.counters["presented"] = benchmark::Counter(driver.PresentCount());
}

// The application's own frame (ticks, dirty areas, painting, presenting)
// with nothing to repaint: it must neither allocate nor present.
void IdleFrame(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1.5);
  std::unique_ptr<EHeadless> driver = SettledProgram(state);
  if (driver == nullptr) return;
  ClassEdge* app = driver->App();
  EScreenDevice* display = driver->Display();
  uint64_t before = tovali::bench::AllocationCount();
  for (auto _ : state) {
    app->OnNextFrame(display, E_HEADLESS_FRAME_MS);
  }
  ReportIdle(state, tovali::bench::AllocationCount() - before, *driver);
  FinishProgram(std::move(driver));
}
BENCHMARK(IdleFrame)->Unit(benchmark::kMicrosecond);

// The same frame as the run loop drives it, network delivery included.
void IdleFrame_WholeLoop(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1.5);
  std::unique_ptr<EHeadless> driver = SettledProgram(state);
  if (driver == nullptr) return;
  uint64_t before = tovali::bench::AllocationCount();
  for (auto _ : state) {
    driver->RunFrame();
  }
  ReportIdle(state, tovali::bench::AllocationCount() - before, *driver);
  FinishProgram(std::move(driver));
}
BENCHMARK(IdleFrame_WholeLoop)->Unit(benchmark::kMicrosecond);

// The first shown window of a class in the tree, depth first.
CeWnd* FindShownOfType(CeWnd* wnd, int32_t classType) {
  if (!IsValidWnd(wnd) || !wnd->m_bShown) return nullptr;
  if (wnd->m_nClassType == classType) return wnd;
  for (int32_t i = 0; i < wnd->m_Children.GetSize(); ++i) {
    if (CeWnd* found = FindShownOfType(wnd->m_Children[i], classType)) return found;
  }
  return nullptr;
}

// A new player's first steps (as the first-start scenario walks them): the
// title's wait skipped, the trainer's welcome answered, and the name entry
// waiting with its caret blinking.
std::unique_ptr<EHeadless> ProgramAtNameEntry(benchmark::State& state, CeEditBox** edit) {
  std::unique_ptr<EHeadless> driver = StartProgram();
  if (driver == nullptr) {
    state.SkipWithError("the program did not start (are the archives built?)");
    return nullptr;
  }
  driver->Tap(240, 700, 3);
  driver->Tap(337, 372, 15);
  driver->RunFrames(40);
  CeWnd* found = FindShownOfType(GetRootWnd(), CE_TYPE_EDITBOX);
  if (found == nullptr) {
    state.SkipWithError("the name entry did not open");
    FinishProgram(std::move(driver));
    return nullptr;
  }
  *edit = static_cast<CeEditBox*>(found);
  return driver;
}

// Painting the whole name-entry screen into the back buffer, as a frame after
// the screen opens or the display changes does.
void NameEntry_FullRepaint(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 1000);
  CeEditBox* edit = nullptr;
  std::unique_ptr<EHeadless> driver = ProgramAtNameEntry(state, &edit);
  if (driver == nullptr) return;
  CeWnd* root = GetRootWnd();
  E2DSurface* back = driver->Display()->GetBackSurface();
  const efcRect screen{0, 0, static_cast<int32_t>(back->GetWidth()), static_cast<int32_t>(back->GetHeight())};
  for (auto _ : state) {
    root->Invalidate(nullptr);
    root->PaintDirty(back, 0, 0, &screen, 0);
    back->SetClipRect(nullptr);
  }
  FinishProgram(std::move(driver));
}
BENCHMARK(NameEntry_FullRepaint)->Unit(benchmark::kMicrosecond);

// The application's frame in which the caret blinks: the edit box's counter is
// set so that every tick turns the caret on or off, as every fifteenth does.
void NameEntry_CaretBlinkFrame(benchmark::State& state) {
  tovali::bench::SetBudgetMicroseconds(state, 20);
  CeEditBox* edit = nullptr;
  std::unique_ptr<EHeadless> driver = ProgramAtNameEntry(state, &edit);
  if (driver == nullptr) return;
  ClassEdge* app = driver->App();
  EScreenDevice* display = driver->Display();
  driver->Backend().ResetPresentCount();
  bool shown = true;
  uint64_t before = tovali::bench::AllocationCount();
  for (auto _ : state) {
    edit->m_nBlinkCount = shown ? 0 : -edit->m_nBlinkPeriod;
    shown = !shown;
    app->OnNextFrame(display, E_HEADLESS_FRAME_MS);
  }
  ReportIdle(state, tovali::bench::AllocationCount() - before, *driver);
  FinishProgram(std::move(driver));
}
BENCHMARK(NameEntry_CaretBlinkFrame)->Unit(benchmark::kMicrosecond);

}  // namespace
