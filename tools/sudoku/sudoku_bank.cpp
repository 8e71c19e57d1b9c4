// The Sudoku puzzle bank: builds and checks res/layout/sudoku_bank.ini, the
// puzzles of the two hard levels that the game does not generate. Run in a
// Release tree:
//
//   sudoku_bank build OUT.ini [--count 150] [--seed 1]
//   sudoku_bank check BANK.ini
//
// Building: a random solution, a symmetric pattern whose holes grow while
// the full solve still finds exactly one solution, then the class: level 2
// when singles and slicing stall but subsets and line-box finish it, level 3
// when it needs backtracking. A puzzle is kept only when its full solve (run
// at every level start of the game) takes under 20 ms. Checking re-solves
// every entry: it parses as a whole board, has one solution, is of its
// level, and solves in time.
#include <cstdlib>
#include <cstring>
#include <set>

#include "games/sudoku/sudoku_pattern.h"
#include "games/sudoku/sudoku_puzzle.h"
#include "games/sudoku/sudoku_random.h"
#include "tools/sudoku/sudoku_tool_support.h"

namespace {

constexpr double kSolveLimitMs = 20.0;
constexpr int kFailuresBeforeStop = 24;

std::string Compact(const CSudokuCart& board) {
  std::string text;
  for (int32_t i = 0; i < 81; ++i) {
    const CSudokuCell& cell = board.CellAt(i);
    text += static_cast<char>('0' + (cell.IsOpen() || cell.m_nValue < 0 ? 0 : cell.m_nValue));
  }
  return text;
}

// 1 (singles suffice), 2 (subsets or line-box), 3 (backtracking) or 0 when
// the givens do not have exactly one solution.
int Classify(const CSudokuCart& givens, CSudokuCart* counters, double* solveMs) {
  CSudokuPuzzle puzzle;
  puzzle.m_CellsField = givens;
  double start = sudoku_tool::NowMs();
  int full = puzzle.SolveFull();
  *solveMs = sudoku_tool::NowMs() - start;
  *counters = puzzle.m_CellsField;
  if (full != 1) return 0;
  puzzle.m_CellsField = givens;
  if (puzzle.SolveLevel(1) == 1) return 1;
  puzzle.m_CellsField = givens;
  return puzzle.SolveLevel(2) == 1 ? 2 : 3;
}

// Givens of one random solution, thinned along a symmetric pattern while
// the solution stays unique.
CSudokuCart MakeUniquePuzzle(ISudokuRandom& random) {
  CSudokuPuzzle puzzle;
  puzzle.FillRandomSolution(random);
  CSudokuPattern pattern;
  pattern.ChooseSymmetry(random);
  pattern.ClearBoxes();
  CSudokuCart best = puzzle.m_OriginalField;
  int failures = 0;
  while (failures < kFailuresBeforeStop && !pattern.IsAllHoles()) {
    CSudokuPattern before = pattern;
    pattern.AddHole(random);
    puzzle.m_CellsField = puzzle.m_OriginalField;
    puzzle.ApplyPattern(&pattern);
    CSudokuCart givens = puzzle.m_CellsField;
    if (puzzle.SolveFull() == 1) {
      best = givens;
      failures = 0;
    } else {
      pattern = before;
      ++failures;
    }
  }
  best.ClearCounters();
  return best;
}

void WriteEntry(FILE* out, int level, int number, const std::string& compact, const CSudokuCart& counters) {
  std::fprintf(out, "\n[%d_puzzle%d]\ndifficulty = %d\npattern_value = %s\n", level, number, level, compact.c_str());
  std::fprintf(out, "r1 = %d\nr2 = %d\nr31 = %d\nr32 = %d\nr4 = %d\nr5 = %d\n", counters.r1, counters.r2,
               counters.r31, counters.r32, counters.r4, counters.r5);
}

int Build(const char* path, int count, uint32_t seed) {
  CSudokuSeededRandom random(seed);
  std::set<std::string> seen;
  std::vector<std::pair<std::string, CSudokuCart>> levels[4];
  int made = 0;
  double startMs = sudoku_tool::NowMs();
  while (static_cast<int>(levels[2].size()) < count || static_cast<int>(levels[3].size()) < count) {
    CSudokuCart givens = MakeUniquePuzzle(random);
    ++made;
    std::string compact = Compact(givens);
    if (!seen.insert(compact).second) continue;
    CSudokuCart counters;
    double solveMs = 0;
    int level = Classify(givens, &counters, &solveMs);
    if (level < 2 || solveMs >= kSolveLimitMs || static_cast<int>(levels[level].size()) >= count) continue;
    levels[level].emplace_back(compact, counters);
    if ((levels[2].size() + levels[3].size()) % 25 == 0) {
      std::fprintf(stderr, "%d made, level 2: %zu, level 3: %zu\n", made, levels[2].size(), levels[3].size());
    }
  }
  FILE* out = std::fopen(path, "w");
  if (!out) {
    std::fprintf(stderr, "error: cannot write %s\n", path);
    return 1;
  }
  std::fprintf(out,
               "# The Sudoku puzzle bank of the hard levels: level 2 needs subsets or\n"
               "# line-box, level 3 backtracking. Written by tools/sudoku/sudoku_bank (seed %u);\n"
               "# \"pattern_value\" holds the givens, \"0\" for a cell to fill; the counters\n"
               "# are those of the full solve, for information.\n",
               seed);
  for (int level = 2; level <= 3; ++level) {
    std::fprintf(out, "\n[%d_global]\npuzzles_count = %zu\n", level, levels[level].size());
  }
  for (int level = 2; level <= 3; ++level) {
    int number = 0;
    for (const auto& [compact, counters] : levels[level]) WriteEntry(out, level, ++number, compact, counters);
  }
  std::fclose(out);
  std::fprintf(stderr, "%d puzzles made in %.1f s, %zu + %zu kept\n", made, (sudoku_tool::NowMs() - startMs) / 1000,
               levels[2].size(), levels[3].size());
  return 0;
}

int Check(const char* path) {
  auto layout = sudoku_tool::LoadLayout(path);
  if (!layout) return 1;
  int faults = 0;
  double slowest = 0;
  for (int level = 2; level <= 3; ++level) {
    char name[48];
    std::snprintf(name, sizeof(name), "%d_global", level);
    const SIniSectionInfo* global = layout->FindSection(name);
    int count = global ? global->GetInt("puzzles_count", 0) : 0;
    if (count < 1) {
      std::printf("level %d: no puzzles\n", level);
      ++faults;
      continue;
    }
    for (int number = 1; number <= count; ++number) {
      std::snprintf(name, sizeof(name), "%d_puzzle%d", level, number);
      const SIniSectionInfo* entry = layout->FindSection(name);
      CSudokuCart givens;
      if (!entry || entry->GetInt("difficulty", -1) != level || givens.LoadFromSection(entry) != 0) {
        std::printf("%s: missing or damaged\n", name);
        ++faults;
        continue;
      }
      CSudokuCart counters;
      double solveMs = 0;
      int found = Classify(givens, &counters, &solveMs);
      slowest = std::max(slowest, solveMs);
      if (found != level || solveMs >= kSolveLimitMs) {
        std::printf("%s: class %d, solve %.2f ms\n", name, found, solveMs);
        ++faults;
      }
    }
    std::printf("level %d: %d puzzles\n", level, count);
  }
  std::printf("slowest full solve %.2f ms, %d faults\n", slowest, faults);
  return faults ? 1 : 0;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc >= 3 && !std::strcmp(argv[1], "build")) {
    int count = 150;
    uint32_t seed = 1;
    for (int i = 3; i + 1 < argc; i += 2) {
      if (!std::strcmp(argv[i], "--count")) count = std::atoi(argv[i + 1]);
      if (!std::strcmp(argv[i], "--seed")) seed = static_cast<uint32_t>(std::strtoul(argv[i + 1], nullptr, 10));
    }
    return Build(argv[2], count, seed);
  }
  if (argc == 3 && !std::strcmp(argv[1], "check")) return Check(argv[2]);
  std::fprintf(stderr, "usage: %s build OUT.ini [--count N] [--seed S] | check BANK.ini\n", argv[0]);
  return 2;
}
