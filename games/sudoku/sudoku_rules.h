// The difficulty rules of generated Sudoku puzzles and the generator. The
// rules table ("diflev_0".."diflev_5" of the games layout set) bounds the six
// technique counters per level; GeneratePuzzle takes givens away from a
// random solution along a symmetric pattern until the level's solve rates
// inside the table.
#pragma once

#include <cstdint>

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

// 1: a puzzle that rates at the level; it has the level, one history frame,
// no candidates, and the counters of its solve. 0: no puzzle or rules given
// (nothing changes), or no pattern rated at the level within the attempts:
// the play board is then left as 81 open cells without history, never a
// board of another level.
int32_t GeneratePuzzle(const CSudokuRules* rules, int32_t level, CSudokuPuzzle* puzzle, ISudokuRandom& random,
                       int32_t maxAttempts = kSudokuDefaultAttempts, SSudokuGenerationStats* stats = nullptr);
