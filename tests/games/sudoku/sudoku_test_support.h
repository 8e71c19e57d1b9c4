// Shared pieces of the Sudoku engine tests: a replayable random source, a
// layout set from ini text, a known puzzle with its solution, and the check
// that a generated puzzle is of its level.
#pragma once

#include <gtest/gtest.h>

#include <deque>
#include <memory>
#include <string>

#include "games/sudoku/sudoku_board.h"
#include "games/sudoku/sudoku_puzzle.h"
#include "games/sudoku/sudoku_random.h"
#include "games/sudoku/sudoku_rules.h"
#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "tests/resources/resource_fixtures.h"

namespace sudoku_test {

// Scripted draws first, then a fixed xorshift sequence for each stream.
class CTestRandom : public ISudokuRandom {
 public:
  explicit CTestRandom(uint32_t seed = 1) : m_nRandomState(seed | 1), m_nRandState(seed * 2654435761u | 1) {}
  int32_t Random() override {
    if (!randoms.empty()) {
      int32_t next = randoms.front();
      randoms.pop_front();
      return next;
    }
    return static_cast<int32_t>(Step(m_nRandomState) % 32768);
  }
  void SeedRand() override { ++seeds; }
  int32_t Rand() override {
    if (!rands.empty()) {
      int32_t next = rands.front();
      rands.pop_front();
      return next;
    }
    return static_cast<int32_t>(Step(m_nRandState) >> 1);
  }

  std::deque<int32_t> randoms;
  std::deque<int32_t> rands;
  int32_t seeds = 0;

 private:
  static uint32_t Step(uint32_t& x) {
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    return x;
  }
  uint32_t m_nRandomState;
  uint32_t m_nRandState;
};

// A games layout set made from ini text.
inline std::unique_ptr<CeIniParser> LayoutFromText(const std::string& text) {
  auto parser = std::make_unique<CeIniParser>();
  std::string image = tovali::test::RecordImage(text);
  uint8_t* block = tovali::test::OwnedCopy(image);
  if (parser->AddFileFromMemory(block, static_cast<int32_t>(image.size()), L"layout", 3) < 0) EMemFree(block);
  return parser;
}

inline CString Text(const std::string& text) { return CString(text.c_str(), static_cast<int32_t>(text.size())); }

// A puzzle with one solution that singles alone finish.
constexpr const char* kPuzzle =
    "530070000600195000098000060800060003400803001700020006060000280000419005000080079";
constexpr const char* kSolution =
    "534678912672195348198342567859761423426853791713924856961537284287419635345286179";

inline CSudokuCart BoardOf(const char* compact) {
  CSudokuCart board;
  board.ParseCart(Text(compact));
  return board;
}

inline std::string Values(const CSudokuCart& board) {
  std::string values;
  for (int32_t i = 0; i < 81; ++i) {
    int32_t value = board.CellAt(i).m_nValue;
    values += static_cast<char>('0' + (value > 0 ? value : 0));
  }
  return values;
}

// A valid complete grid: no digit twice in a row, column or box.
inline bool IsCompleteGrid(const CSudokuCart& board) {
  for (int32_t unit = 0; unit < 9; ++unit) {
    int32_t rows = 0, columns = 0, boxes = 0;
    for (int32_t k = 0; k < 9; ++k) {
      int32_t r = board.GetCell(unit, k)->m_nValue;
      int32_t c = board.GetCell(k, unit)->m_nValue;
      int32_t b = board.GetCell(3 * (unit / 3) + k / 3, 3 * (unit % 3) + k % 3)->m_nValue;
      if (r < 1 || r > 9 || c < 1 || c > 9 || b < 1 || b > 9) return false;
      rows |= 1 << r;
      columns |= 1 << c;
      boxes |= 1 << b;
    }
    if (rows != 0x3FE || columns != 0x3FE || boxes != 0x3FE) return false;
  }
  return true;
}

// Whether a generated puzzle is of the level asked, judged from its board
// alone and not from the counters it came with: its givens are the
// solution's, the level's techniques finish it, those of the level below do
// not, and its open cells (each one filled by a placement, r1 + r2) lie in
// what the level's row allows.
inline testing::AssertionResult IsPuzzleOfLevel(const CSudokuRules& rules, const CSudokuPuzzle& puzzle,
                                                int32_t level) {
  const CSudokuCart& board = puzzle.m_CellsField;
  int32_t open = 0;
  for (int32_t i = 0; i < 81; ++i) {
    const CSudokuCell& cell = board.CellAt(i);
    if (cell.IsOpen()) {
      ++open;
    } else if (cell.m_nValue != puzzle.m_OriginalField.CellAt(i).m_nValue) {
      return testing::AssertionFailure() << "given " << i << " is not the solution's";
    }
  }
  CSudokuPuzzle solved;
  solved.m_CellsField = board;
  if (solved.SolveLevel(level) != 1) {
    return testing::AssertionFailure() << "the techniques of level " << level << " do not finish it";
  }
  if (Values(solved.m_CellsField) != Values(puzzle.m_OriginalField)) {
    return testing::AssertionFailure() << "solved to another grid than its solution";
  }
  if (level > 0) {
    CSudokuPuzzle below;
    below.m_CellsField = board;
    if (below.SolveLevel(level - 1) == 1) {
      return testing::AssertionFailure() << "the techniques of level " << level - 1 << " finish it (" << open
                                         << " open cells)";
    }
  }
  const int32_t fewest = rules.GetMin(level, 1) + rules.GetMin(level, 2);
  const int32_t most = rules.GetMax(level, 1) + rules.GetMax(level, 2);
  if (open != solved.m_CellsField.r1 + solved.m_CellsField.r2 || open < fewest || open > most) {
    return testing::AssertionFailure() << open << " open cells, the row allows " << fewest << " to " << most;
  }
  return testing::AssertionSuccess();
}

}  // namespace sudoku_test
