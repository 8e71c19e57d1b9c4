// Entry of every benchmark executable: the console report, then a summary
// of each stated budget (see bench_support.h).
#include <benchmark/benchmark.h>

#ifdef TOVALI_BENCH_X11
#include <X11/Xlib.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <map>
#include <string>
#include <vector>

namespace {

struct Result {
  double microseconds = 0;
  double budget = 0;
  double maxRatio = 0;
  double wallMicroseconds = 0;
  double wallBudget = 0;
};

class BudgetReporter : public benchmark::ConsoleReporter {
 public:
  void ReportRuns(const std::vector<Run>& runs) override {
    ConsoleReporter::ReportRuns(runs);
    for (const Run& run : runs) {
      if (run.run_type != Run::RT_Iteration || run.error_occurred) continue;
      Result result;
      // CPU time of the benchmark's thread: wall time on a shared machine
      // says more about the neighbours than about the code. Adjusted times
      // are in the run's own unit; the multiplier turns seconds into it.
      double seconds = run.GetAdjustedCPUTime() /
                       benchmark::GetTimeUnitMultiplier(run.time_unit);
      result.microseconds = seconds * 1e6;
      auto measured = run.counters.find("measured_us");
      if (measured != run.counters.end()) result.microseconds = measured->second.value;
      auto budget = run.counters.find("budget_us");
      if (budget != run.counters.end()) result.budget = budget->second.value;
      auto wall = run.counters.find("wall_measured_us");
      if (wall != run.counters.end()) result.wallMicroseconds = wall->second.value;
      auto wallBudget = run.counters.find("wall_budget_us");
      if (wallBudget != run.counters.end()) result.wallBudget = wallBudget->second.value;
      auto ratio = run.counters.find("max_ratio");
      if (ratio != run.counters.end()) result.maxRatio = ratio->second.value;
      results_[run.benchmark_name()] = result;
    }
  }

  void Finalize() override {
    ConsoleReporter::Finalize();
    std::printf("\nBudgets:\n");
    for (const auto& [name, result] : results_) {
      if (result.budget > 0) {
        std::printf("  %-50s %10.1f us  budget %10.1f us  %s\n", name.c_str(),
                    result.microseconds, result.budget,
                    result.microseconds <= result.budget ? "met" : "MISSED");
      }
      if (result.wallBudget > 0) {
        const std::string wallName = name + " (wall)";
        std::printf("  %-50s %10.1f us  budget %10.1f us  %s\n", wallName.c_str(),
                    result.wallMicroseconds, result.wallBudget,
                    result.wallMicroseconds <= result.wallBudget ? "met" : "MISSED");
      }
      if (result.maxRatio > 0) {
        // "X_Ours[/args]" pairs with "X_Peer[/args]".
        std::string peer = name;
        auto at = peer.find("_Ours");
        if (at == std::string::npos) continue;
        peer.replace(at, 5, "_Peer");
        auto found = results_.find(peer);
        if (found == results_.end() || found->second.microseconds <= 0) {
          std::printf("  %-50s no peer result (%s)\n", name.c_str(), peer.c_str());
          continue;
        }
        double ratio = result.microseconds / found->second.microseconds;
        std::printf("  %-50s %6.2fx the peer  budget %4.2fx  %s\n", name.c_str(), ratio,
                    result.maxRatio, ratio <= result.maxRatio ? "met" : "MISSED");
      }
    }
  }

 private:
  std::map<std::string, Result> results_;
};

}  // namespace

int main(int argc, char** argv) {
  benchmark::Initialize(&argc, argv);
  if (benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
#ifdef TOVALI_BENCH_X11
  // Held to the exit, as a desktop session's own clients hold theirs. An X
  // server started without -noreset (xvfb-run's, or one started by hand)
  // resets itself whenever its last client leaves: it reloads its keymap and
  // GL, about 180 ms of server CPU, and the next client's connection waits
  // for that. Every windowed start measured here would otherwise pay for the
  // previous process's exit, which no player's display ever makes them do.
  Display* session = std::getenv("DISPLAY") != nullptr ? XOpenDisplay(nullptr) : nullptr;
#endif
  BudgetReporter reporter;
  benchmark::RunSpecifiedBenchmarks(&reporter);
  benchmark::Shutdown();
#ifdef TOVALI_BENCH_X11
  if (session != nullptr) XCloseDisplay(session);
#endif
  return 0;
}
