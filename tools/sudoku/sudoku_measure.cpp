// Measures the Sudoku generator against a rules table: per level, how many
// attempts and steps a generation takes, its wall time (median, 99th
// percentile, worst), the CPU time of each slice of --slice steps (what one
// frame of the game pays), how often it fell back, and the distribution of
// the technique counters of the puzzles it made. Used to choose the ranges
// of res/layout/sudoku_rules.ini and the game's steps per frame; run it in a
// Release tree:
//
//   sudoku_measure RULES.ini [--levels 0,1] [--count 500] [--seed 1]
//                  [--slice 40] [--set LEVEL RULE MIN MAX]...
#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>

#include "games/sudoku/sudoku_puzzle.h"
#include "games/sudoku/sudoku_random.h"
#include "games/sudoku/sudoku_rules.h"
#include "tools/sudoku/sudoku_tool_support.h"

namespace {

struct SOverride {
  int level, rule, minimum, maximum;
};

void PrintDistribution(const char* name, const std::vector<int>& values) {
  std::map<int, int> counts;
  for (int value : values) ++counts[value];
  std::printf("    %-4s", name);
  for (auto [value, count] : counts) std::printf(" %d:%d", value, count);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 2) {
    std::fprintf(stderr,
                 "usage: %s RULES.ini [--levels 0,1] [--count N] [--seed S] [--slice STEPS] "
                 "[--set LEVEL RULE MIN MAX]...\n",
                 argv[0]);
    return 2;
  }
  std::vector<int> levels = {0, 1};
  int count = 500;
  int slice = 40;
  uint32_t seed = 1;
  std::vector<SOverride> overrides;
  for (int i = 2; i < argc; ++i) {
    if (!std::strcmp(argv[i], "--count") && i + 1 < argc) {
      count = std::atoi(argv[++i]);
    } else if (!std::strcmp(argv[i], "--slice") && i + 1 < argc) {
      slice = std::max(std::atoi(argv[++i]), 1);
    } else if (!std::strcmp(argv[i], "--seed") && i + 1 < argc) {
      seed = static_cast<uint32_t>(std::strtoul(argv[++i], nullptr, 10));
    } else if (!std::strcmp(argv[i], "--levels") && i + 1 < argc) {
      levels.clear();
      for (const char* p = argv[++i]; *p; ++p) {
        if (*p >= '0' && *p <= '9') levels.push_back(*p - '0');
      }
    } else if (!std::strcmp(argv[i], "--set") && i + 4 < argc) {
      overrides.push_back({std::atoi(argv[i + 1]), std::atoi(argv[i + 2]), std::atoi(argv[i + 3]), std::atoi(argv[i + 4])});
      i += 4;
    } else {
      std::fprintf(stderr, "error: unknown argument %s\n", argv[i]);
      return 2;
    }
  }
  auto layout = sudoku_tool::LoadLayout(argv[1]);
  if (!layout) return 1;
  CSudokuRules rules(layout.get());
  for (const SOverride& o : overrides) rules.SetRange(o.level, o.rule, o.minimum, o.maximum);

  for (int level : levels) {
    std::printf("level %d: rules", level);
    for (int rule = 1; rule <= 6; ++rule) std::printf(" [%d,%d]", rules.GetMin(level, rule), rules.GetMax(level, rule));
    std::printf("\n");
    CSudokuSeededRandom random(seed + static_cast<uint32_t>(level) * 7919u);
    std::vector<double> times;
    std::vector<double> slices;
    std::vector<double> attempts;
    std::vector<double> steps;
    std::vector<int> counters[6];
    std::vector<int> holes;
    int failures = 0;
    int unsolvable = 0;
    for (int k = 0; k < count; ++k) {
      CSudokuPuzzle puzzle;
      double start = sudoku_tool::NowMs();
      CSudokuGenerator generator(rules, level, puzzle, random);
      for (;;) {
        double sliceStart = sudoku_tool::CpuMs();
        CSudokuGenerator::EState state = generator.Run(slice);
        slices.push_back(sudoku_tool::CpuMs() - sliceStart);
        if (state != CSudokuGenerator::EState::Working) break;
      }
      times.push_back(sudoku_tool::NowMs() - start);
      const SSudokuGenerationStats& stats = generator.Stats();
      attempts.push_back(stats.attempts);
      steps.push_back(stats.steps);
      if (generator.State() != CSudokuGenerator::EState::Done) {
        ++failures;
        continue;
      }
      const CSudokuCart& board = puzzle.m_CellsField;
      int32_t values[6];
      board.GetCounters(values);
      for (int rule = 0; rule < 6; ++rule) counters[rule].push_back(values[rule]);
      holes.push_back(board.m_nOpenCount);
      // The made puzzle must solve at its level again.
      CSudokuPuzzle check;
      check.m_CellsField = puzzle.m_CellsField;
      if (check.SolveLevel(level) != 1) ++unsolvable;
    }
    std::printf("  time ms: median %.2f  p99 %.2f  max %.2f\n", sudoku_tool::Percentile(times, 50),
                sudoku_tool::Percentile(times, 99), sudoku_tool::Percentile(times, 100));
    std::printf("  slice of %d steps, CPU ms: median %.2f  p99 %.2f  max %.2f\n", slice,
                sudoku_tool::Percentile(slices, 50), sudoku_tool::Percentile(slices, 99),
                sudoku_tool::Percentile(slices, 100));
    std::printf("  attempts: median %.0f  p99 %.0f  max %.0f   steps: median %.0f  p99 %.0f\n",
                sudoku_tool::Percentile(attempts, 50), sudoku_tool::Percentile(attempts, 99),
                sudoku_tool::Percentile(attempts, 100), sudoku_tool::Percentile(steps, 50),
                sudoku_tool::Percentile(steps, 99));
    std::printf("  failures %d of %d, not solvable at the level %d\n", failures, count, unsolvable);
    const char* names[6] = {"r1", "r2", "r31", "r32", "r4", "r5"};
    for (int rule = 0; rule < 6; ++rule) PrintDistribution(names[rule], counters[rule]);
    PrintDistribution("open", holes);
  }
  return 0;
}
