// The difficulty rules table and the generator of levels 0 and 1.
#include "games/sudoku/sudoku_rules.h"

#include <algorithm>
#include <cstdio>

#include "games/sudoku/sudoku_pattern.h"
#include "games/sudoku/sudoku_puzzle.h"
#include "resources/ini_parser.h"

namespace {

// Steps of one attempt before it starts again with a new solution.
constexpr int32_t kStepsPerAttempt = 150;

// The rules 1 to 6 bound r1, r2, r31, r32, r4, r5; the level solve counts
// slicing at every level, singles from level 1, subsets and line-box from
// level 2, and never backtracking.
constexpr int32_t kFirstRuleNotUsed[3] = {2, 3, 6};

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

bool CSudokuRules::TellsLevelApart(int32_t level) const {
  if (level < 0 || level > 2) return false;
  for (int32_t rule = 1; rule <= 6; ++rule) {
    if (GetMin(level, rule) > GetMax(level, rule)) return false;
    if (rule >= kFirstRuleNotUsed[level] && (GetMin(level, rule) > 0 || GetMax(level, rule) < 0)) return false;
  }
  // The solve takes a level's own technique only where the techniques below
  // stall, so a count of it is proof the board is not of a lower level.
  if (level == 1) return GetMin(1, 2) >= 1;
  if (level == 2) return GetMin(2, 3) >= 1 || GetMin(2, 4) >= 1 || GetMin(2, 5) >= 1;
  return true;
}

CSudokuGenerator::CSudokuGenerator(const CSudokuRules& rules, int32_t level, CSudokuPuzzle& puzzle,
                                   ISudokuRandom& random, int32_t maxAttempts)
    : rules_(rules), level_(level), puzzle_(puzzle), random_(random), maxAttempts_(std::max(maxAttempts, 1)) {
  snapshots_.reserve(kStepsPerAttempt + 1);
  if (!rules_.TellsLevelApart(level_)) {
    Fail();
    return;
  }
  StartAttempt();
}

void CSudokuGenerator::StartAttempt() {
  work_.ChooseSymmetry(random_);
  work_.ClearBoxes();
  snapshots_.clear();
  snapshots_.push_back(work_);
  puzzle_.FillRandomSolution(random_);
  puzzle_.TruncateHistory(0);
  puzzle_.PushFrame();
  attemptSteps_ = 0;
  ++stats_.attempts;
}

CSudokuGenerator::EState CSudokuGenerator::Run(int32_t steps) {
  for (int32_t done = 0; done < steps && state_ == EState::Working; ++done) Step();
  return state_;
}

void CSudokuGenerator::Step() {
  if (work_.IsAllHoles() || attemptSteps_ >= kStepsPerAttempt) {
    if (stats_.attempts >= maxAttempts_) {
      Fail();
      return;
    }
    StartAttempt();
  }
  CSudokuPuzzle& p = puzzle_;
  work_.AddHole(random_);
  p.ApplyPattern(&work_);
  const int32_t solved = p.SolveLevel(level_);
  ++attemptSteps_;
  ++stats_.steps;
  if (solved == 1) {
    const int32_t rated = rules_.CheckRating(level_, &p);
    int32_t counters[6];
    p.m_CellsField.GetCounters(counters);
    // The frame holds the complete solution; it takes this solve's counters.
    p.RestoreCurrentFrame();
    p.m_CellsField.SetCounters(counters);
    p.StoreCurrentFrame();
    if (rated != 0) {
      Finish();
      return;
    }
    snapshots_.push_back(work_);
    return;
  }
  // Each failure in a row goes back one more successful step; with no step
  // left, back to the pattern without holes.
  p.RestoreCurrentFrame();
  if (snapshots_.empty()) {
    work_.ClearBoxes();
  } else {
    work_ = snapshots_.back();
    snapshots_.pop_back();
  }
}

// The board gets the pattern's givens, one frame and no candidates.
void CSudokuGenerator::Finish() {
  puzzle_.ApplyPattern(&work_);
  puzzle_.SetLevel(level_);
  puzzle_.TruncateHistory(0);
  puzzle_.ClearAllCandidates();
  puzzle_.PushFrame();
  snapshots_.clear();
  state_ = EState::Done;
}

// The last pattern the level's solve finished may rate far below the level
// (a board with one or two open cells when the level asks for techniques
// the patterns never need): no board is better than one that is not the
// level's. The caller decides what to deal instead.
void CSudokuGenerator::Fail() {
  puzzle_.ResetBoard(0);
  puzzle_.m_CellsField.CountOpen();
  puzzle_.TruncateHistory(0);
  snapshots_.clear();
  state_ = EState::Failed;
}

int32_t GeneratePuzzle(const CSudokuRules* rules, int32_t level, CSudokuPuzzle* puzzle, ISudokuRandom& random,
                       int32_t maxAttempts, SSudokuGenerationStats* stats) {
  if (!puzzle || !rules) return 0;
  CSudokuGenerator generator(*rules, level, *puzzle, random, maxAttempts);
  while (generator.Run(kStepsPerAttempt) == CSudokuGenerator::EState::Working) {
  }
  if (stats) *stats = generator.Stats();
  return generator.State() == CSudokuGenerator::EState::Done ? 1 : 0;
}
