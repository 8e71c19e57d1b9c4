// The difficulty rules of generated Sudoku puzzles and the generator. The
// rules table ("diflev_0".."diflev_5" of the games layout set) bounds the six
// technique counters per level; the generator takes givens away from a
// random solution along a symmetric pattern until the level's solve rates
// inside the table, in slices of steps so that no frame waits for a whole
// generation.
#pragma once

#include <cstdint>
#include <vector>

#include "games/sudoku/sudoku_pattern.h"

class CeIniParser;
class CSudokuPuzzle;
class ISudokuRandom;

class CSudokuRules {
 public:
  static constexpr int32_t kLevels = 6;

  // Ranges all 0, then the table of the layout set (none: all stay 0). The
  // set is kept for the generator's last resort, a bank puzzle.
  explicit CSudokuRules(const CeIniParser* layout = nullptr);

  // 1 when all six sections were read; loading stops at the first missing
  // section, which leaves that level and the later ones all zero.
  int32_t LoadRules(const CeIniParser* layout);
  // -2 level outside 0..5, -1 no puzzle, 1 every counter within its range
  // (bounds included), else 0.
  int32_t CheckRating(int32_t level, const CSudokuPuzzle* puzzle) const;
  // Whether a board rated at the level by its row is sure to be of that
  // level, and some board can be: the level's solve knows the level's own
  // technique (levels 0 to 2; past them a puzzle needs backtracking, which it
  // never does), the row asks for that technique at least once (singles at
  // level 1, subsets or line-box at level 2), which the techniques of the
  // level below never finish, and every range holds its minimum below its
  // maximum, with 0 in it for a technique the level's solve does not use.
  bool TellsLevelApart(int32_t level) const;

  // Rule 1..6 of a level: the range of r1, r2, r31, r32, r4, r5.
  void SetRange(int32_t level, int32_t rule, int32_t minimum, int32_t maximum);
  int32_t GetMin(int32_t level, int32_t rule) const { return m_Ranges[level][2 * (rule - 1)]; }
  int32_t GetMax(int32_t level, int32_t rule) const { return m_Ranges[level][2 * (rule - 1) + 1]; }
  const CeIniParser* GetLayout() const { return m_pLayout; }

 private:
  int32_t m_Ranges[kLevels][12] = {};
  const CeIniParser* m_pLayout = nullptr;
};

// What one generation took, for the measurement tool.
struct SSudokuGenerationStats {
  int32_t attempts = 0;  // starts with a new solution and pattern
  int32_t steps = 0;     // holes tried, over all attempts
};

// Attempts of 150 steps each; a seed then gives the same puzzle on every
// machine, whatever its speed.
constexpr int32_t kSudokuDefaultAttempts = 64;

// One generation, carried out a number of steps at a time: each step lays
// the pattern with one more hole onto the board and solves it once at the
// level. The steps and their draws are the same however the generation is
// sliced, so a seed gives the same puzzle whether it ran at once or over
// many frames. The rules, the puzzle and the random source must outlive it.
class CSudokuGenerator {
 public:
  enum class EState : int32_t { Working, Done, Failed };

  // Starts with the first attempt; a level whose row cannot tell it apart
  // (CSudokuRules::TellsLevelApart) fails at once, without a step.
  CSudokuGenerator(const CSudokuRules& rules, int32_t level, CSudokuPuzzle& puzzle, ISudokuRandom& random,
                   int32_t maxAttempts = kSudokuDefaultAttempts);
  CSudokuGenerator(const CSudokuGenerator&) = delete;
  CSudokuGenerator& operator=(const CSudokuGenerator&) = delete;

  // At most `steps` more steps; the state after them. Done: the puzzle rates
  // at the level; it has the level, one history frame, no candidates, and
  // the counters of its solve. Failed: no pattern rated at the level within
  // the attempts (or the row cannot tell the level apart); the play board is
  // then left as 81 open cells without history, never a board of another
  // level. While working, the board holds the attempt's solution.
  EState Run(int32_t steps);
  EState State() const { return state_; }
  const SSudokuGenerationStats& Stats() const { return stats_; }

 private:
  // A new solution, a new symmetry and a pattern without holes.
  void StartAttempt();
  void Step();
  void Finish();
  void Fail();

  const CSudokuRules& rules_;
  const int32_t level_;
  CSudokuPuzzle& puzzle_;
  ISudokuRandom& random_;
  const int32_t maxAttempts_;
  CSudokuPattern work_;
  std::vector<CSudokuPattern> snapshots_;
  int32_t attemptSteps_ = 0;
  SSudokuGenerationStats stats_;
  EState state_ = EState::Working;
};

// A whole generation at once (tools, tests): 1 when Done, 0 when Failed or
// when no puzzle or rules are given (nothing changes then).
int32_t GeneratePuzzle(const CSudokuRules* rules, int32_t level, CSudokuPuzzle* puzzle, ISudokuRandom& random,
                       int32_t maxAttempts = kSudokuDefaultAttempts, SSudokuGenerationStats* stats = nullptr);
