// The Sudoku grid: one cell (state, digit, the player's or the solver's
// candidate list) and the 9 x 9 board with its open-cell count, the six
// technique counters the solver fills, and the board's text forms, in which
// saved games and the puzzle bank keep their boards. No window, no globals.
#pragma once

#include <cstdint>

#include "foundation/array.h"
#include "foundation/cstring.h"

struct SIniSectionInfo;

// Cell states. Every test reads a state below 2 as open, 2 and up as filled.
constexpr int32_t SUDOKU_STATE_OPEN = 0;
constexpr int32_t SUDOKU_STATE_FIXED = 2;  // a given, or placed by the solver or generator
constexpr int32_t SUDOKU_STATE_RIGHT = 3;  // the player's entry, equal to the solution
constexpr int32_t SUDOKU_STATE_WRONG = 4;  // the player's entry, not the solution's digit

class CSudokuCell {
 public:
  CSudokuCell() = default;
  CSudokuCell(const CSudokuCell& other);
  CSudokuCell& operator=(const CSudokuCell& other);

  bool IsOpen() const { return m_nState < SUDOKU_STATE_FIXED; }

  int32_t HasCandidate(int32_t digit) const;
  // Appends the digit unless it is listed already; no range check.
  void AddCandidate(int32_t digit);
  // 1 when the first occurrence was removed, 0 when the digit was not listed.
  int32_t RemoveCandidate(int32_t digit);
  // -1 for an index outside the list.
  int32_t GetCandidate(int32_t index) const;
  const efcArray<int, int&>& GetCandidates() const { return m_Candidates; }
  int32_t GetCandidateCount() const { return m_Candidates.GetSize(); }
  void ClearCandidates() { m_Candidates.SetSize(0); }

  int32_t m_nState = SUDOKU_STATE_OPEN;
  // 1..9; -1 for none (new or erased cell); 0 also means none after a parse.
  int32_t m_nValue = -1;
  efcArray<int, int&> m_Candidates;  // in the order added, no repeats
  int32_t m_nRow = -1;
  int32_t m_nColumn = -1;
};

class CSudokuCart {
 public:
  CSudokuCart();
  // Both copy every cell's contents; assignment keeps the target's cells in
  // place, so pointers from GetCell stay valid.
  CSudokuCart(const CSudokuCart& other);
  CSudokuCart& operator=(const CSudokuCart& other);

  // Null when the row or the column, taken as unsigned, is above 8.
  CSudokuCell* GetCell(int32_t row, int32_t column);
  const CSudokuCell* GetCell(int32_t row, int32_t column) const;
  // Unchecked access by row-major index 0..80, for the engine's own loops.
  CSudokuCell& CellAt(int32_t index) { return m_Cells[index / 9][index % 9]; }
  const CSudokuCell& CellAt(int32_t index) const { return m_Cells[index / 9][index % 9]; }

  // Every cell gets this value and state, no candidates, its own position.
  // The open count and the counters are not touched.
  void Reset(int32_t value, int32_t state);
  // m_nOpenCount := cells whose state is below 2.
  void CountOpen();
  // From the stored count only: 1 when it is 0 or less.
  int32_t IsFull() const { return m_nOpenCount <= 0 ? 1 : 0; }

  void ClearCounters() { r1 = r2 = r31 = r32 = r4 = r5 = 0; }
  // The six counters in rule order: r1, r2, r31, r32, r4, r5.
  void GetCounters(int32_t (&counters)[6]) const;
  void SetCounters(const int32_t (&counters)[6]);

  // The full text form: per cell value "<" candidates "|" state ">".
  CString FormatCart() const;
  // Replaces the board by the one the text describes (full or compact
  // groups; missing cells stay open with value 0) and recounts. Only values
  // 1..9, candidates 1..9 and states 0..4 are taken; reading never passes
  // the text's end. Returns 1 when the text is exactly 81 well-formed groups
  // and nothing more, else 0 (the board then holds what could be read).
  int32_t ParseCart(const CString& text);
  // The counters r1..r5 and "pattern_value" of a bank section. CE_E_FAIL
  // without a section; otherwise 0 when the text parses as a whole board,
  // CE_E_FAIL when it does not (the board holds what was read).
  int32_t LoadFromSection(const SIniSectionInfo* section);

  int32_t m_nOpenCount = 0;
  int32_t r1 = 0;   // digits placed by slicing
  int32_t r2 = 0;   // singles applied
  int32_t r31 = 0;  // naked subsets applied
  int32_t r32 = 0;  // hidden subsets applied
  int32_t r4 = 0;   // line-box eliminations applied
  int32_t r5 = 0;   // backtracking: 0 not needed or none, 1 unique, -1 invalid or several

 private:
  CSudokuCell m_Cells[9][9];
};
