// The difficulty rules table and the generator of levels 0 and 1.
#include "games/sudoku/sudoku_rules.h"

#include <cstdio>
#include <vector>

#include "games/sudoku/sudoku_pattern.h"
#include "games/sudoku/sudoku_puzzle.h"
#include "resources/ini_parser.h"

namespace {

// Steps of one attempt before it starts again with a new solution.
constexpr int32_t kStepsPerAttempt = 150;
void SetStats(SSudokuGenerationStats* stats, int32_t attempts, int32_t steps) {
  if (!stats) return;
  stats->attempts = attempts;
  stats->steps = steps;
}

// The last steps of a generation: the board gets the pattern's givens, one
// frame and no candidates.
void Finish(CSudokuPuzzle& puzzle, const CSudokuPattern& pattern, int32_t level) {
  puzzle.ApplyPattern(&pattern);
  puzzle.SetLevel(level);
  puzzle.TruncateHistory(0);
  puzzle.ClearAllCandidates();
  puzzle.PushFrame();
}

}  // namespace

CSudokuRules::CSudokuRules(const CeIniParser* layout) : m_pLayout(layout) {
  if (layout) LoadRules(layout);
}

int32_t CSudokuRules::LoadRules(const CeIniParser* layout) {
  if (!layout) return 0;
  for (int32_t level = 0; level < kLevels; ++level) {
    char name[32];
    std::snprintf(name, sizeof(name), "diflev_%d", level);
    const SIniSectionInfo* section = layout->FindSection(name);
    if (!section) return 0;
    for (int32_t rule = 1; rule <= 6; ++rule) {
      char key[32];
      std::snprintf(key, sizeof(key), "rule%dmin", rule);
      m_Ranges[level][2 * (rule - 1)] = section->GetInt(key, 0);
      std::snprintf(key, sizeof(key), "rule%dmax", rule);
      m_Ranges[level][2 * (rule - 1) + 1] = section->GetInt(key, 0);
    }
  }
  return 1;
}

void CSudokuRules::SetRange(int32_t level, int32_t rule, int32_t minimum, int32_t maximum) {
  if (static_cast<uint32_t>(level) >= kLevels || rule < 1 || rule > 6) return;
  m_Ranges[level][2 * (rule - 1)] = minimum;
  m_Ranges[level][2 * (rule - 1) + 1] = maximum;
}

int32_t CSudokuRules::CheckRating(int32_t level, const CSudokuPuzzle* puzzle) const {
  if (static_cast<uint32_t>(level) > 5) return -2;
  if (!puzzle) return -1;
  int32_t counters[6];
  puzzle->m_CellsField.GetCounters(counters);
  for (int32_t rule = 0; rule < 6; ++rule) {
    if (counters[rule] < m_Ranges[level][2 * rule] || counters[rule] > m_Ranges[level][2 * rule + 1]) return 0;
  }
  return 1;
}

int32_t GeneratePuzzle(const CSudokuRules* rules, int32_t level, CSudokuPuzzle* puzzle, ISudokuRandom& random,
                       int32_t maxAttempts, SSudokuGenerationStats* stats) {
  if (!puzzle || !rules) return 0;
  if (maxAttempts < 1) maxAttempts = 1;
  CSudokuPuzzle& p = *puzzle;
  CSudokuPattern work;
  std::vector<CSudokuPattern> snapshots;
  snapshots.reserve(kStepsPerAttempt + 1);
  int32_t attempts = 0;
  int32_t totalSteps = 0;
  int32_t steps = 0;

  // A new solution, a new symmetry and a pattern without holes.
  auto start = [&]() {
    work.ChooseSymmetry(random);
    work.ClearBoxes();
    snapshots.clear();
    snapshots.push_back(work);
    p.FillRandomSolution(random);
    p.TruncateHistory(0);
    p.PushFrame();
    steps = 0;
    ++attempts;
  };

  start();
  for (;;) {
    if (work.IsAllHoles() || steps >= kStepsPerAttempt) {
      if (attempts >= maxAttempts) break;
      start();
    }
    work.AddHole(random);
    p.ApplyPattern(&work);
    const int32_t solved = p.SolveLevel(level);
    ++steps;
    ++totalSteps;
    if (solved == 1) {
      const int32_t rated = rules->CheckRating(level, &p);
      int32_t counters[6];
      p.m_CellsField.GetCounters(counters);
      // The frame holds the complete solution; it takes this solve's counters.
      p.RestoreCurrentFrame();
      p.m_CellsField.SetCounters(counters);
      p.StoreCurrentFrame();
      if (rated != 0) {
        Finish(p, work, level);
        SetStats(stats, attempts, totalSteps);
        return 1;
      }
      snapshots.push_back(work);
    } else {
      // Each failure in a row goes back one more successful step; with no
      // step left, back to the pattern without holes.
      p.RestoreCurrentFrame();
      if (snapshots.empty()) {
        work.ClearBoxes();
      } else {
        work = snapshots.back();
        snapshots.pop_back();
      }
    }
  }

  // Out of attempts. The last pattern the level's solve finished may rate
  // far below the level (a board with one or two open cells when the level
  // asks for techniques the patterns never need): no board is better than
  // one that is not the level's. The caller decides what to deal instead.
  p.ResetBoard(0);
  p.m_CellsField.CountOpen();
  p.TruncateHistory(0);
  SetStats(stats, attempts, totalSteps);
  return 0;
}
