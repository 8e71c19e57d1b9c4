// The solver's work board: the play board as bit masks (one candidate mask
// per cell, one digit mask per row, column and box), so that a solve or a
// backtracking search allocates nothing. CSudokuPuzzle's solver operations
// (sudoku_puzzle.h) load the play board into one, run the techniques here and
// write the result back; the techniques keep the rules and the order of the
// human-style solve, so the counters they produce are those of the game's
// rating.
#pragma once

#include <cstdint>

class CSudokuCart;
class CSudokuCell;

// Bit d (1..9) of a mask stands for digit d.
constexpr uint16_t kSudokuAllDigits = 0x3FE;

// Index tables: the cells of each row, column and box (boxes row-major).
extern const int8_t kSudokuRowCells[9][9];
extern const int8_t kSudokuColumnCells[9][9];
extern const int8_t kSudokuBoxCells[9][9];
inline constexpr int8_t kSudokuBoxOf[81] = {
    0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1, 1, 1, 2, 2, 2, 0, 0, 0, 1, 1, 1, 2, 2, 2,
    3, 3, 3, 4, 4, 4, 5, 5, 5, 3, 3, 3, 4, 4, 4, 5, 5, 5, 3, 3, 3, 4, 4, 4, 5, 5, 5,
    6, 6, 6, 7, 7, 7, 8, 8, 8, 6, 6, 6, 7, 7, 7, 8, 8, 8, 6, 6, 6, 7, 7, 7, 8, 8, 8};
inline int32_t SudokuBoxOf(int32_t cell) { return kSudokuBoxOf[cell]; }

class CSudokuGrid {
 public:
  // From the board: values 1..9 of every cell, states, candidate lists.
  void Load(const CSudokuCart& board);
  // Back onto the board: values and states of the cells the solver placed or
  // opened, candidate lists (only removals keep the board's own order, so a
  // player's marks keep theirs), the open count and the counters.
  void Store(CSudokuCart& board) const;

  int32_t CanPlace(int32_t digit, int32_t row, int32_t column) const;
  void ComputeCandidates();
  void ClearAllCandidates();
  void CountOpen();
  // Puts the digit into the cell (state 2, no candidates) and takes it out of
  // the candidates of every peer; one open cell fewer.
  void Place(int32_t digit, int32_t cell);
  int32_t IsBoardValid() const;

  int32_t ApplySlicing();
  int32_t SliceBand(int32_t band);    // 1..3
  int32_t SliceStack(int32_t stack);  // 1..3
  int32_t ApplySingles();
  int32_t SinglesInColumns();
  int32_t SinglesInRows();
  int32_t SinglesInBoxes();
  int32_t ApplySubsets();
  // The subset rules on the open cells listed (indexes 0..80, in unit order).
  int32_t FindSubset(const int32_t* cells, int32_t count);
  int32_t ApplyLineBox();
  int32_t EliminateInRow(int32_t digit, int32_t row, int32_t from, int32_t to);
  int32_t EliminateInColumn(int32_t digit, int32_t column, int32_t from, int32_t to);
  // Depth-first search, the cell with the fewest digits left first, stopping
  // at the second solution. -1 invalid board, 0 none (the searched cells
  // left open), 1 unique (the board holds it), 2 two or more (the board
  // holds the second one met).
  int32_t ApplyBacktracking(int32_t state);

  int32_t SolveLevel(int32_t level);
  int32_t SolveFull();

  int8_t value[81];     // 1..9, 0 for none
  int32_t state[81];
  uint16_t cand[81];
  // Which of the board's cells hold a value, for CanPlace.
  uint16_t rowDigits[9];
  uint16_t columnDigits[9];
  uint16_t boxDigits[9];
  // Per box: the first filled cell holding each digit (-1 none), and the
  // mask of the digits its filled cells hold.
  int8_t filledFirst[9][10];
  uint16_t filledDigits[9];
  // Cells whose value the solver wrote, so Store leaves the others' as they
  // were (a board read from text has 0 where the engine writes -1).
  bool touched[81];
  // Set when every list was rebuilt in ascending order (a candidate pass or
  // clearing); otherwise the lists only lost digits.
  bool rebuilt;
  int32_t openCount;
  int32_t r1, r2, r31, r32, r4, r5;

 private:
  void RebuildDigits();
  // The search's steps: the digits the cell's units leave it, and a digit
  // put into or taken out of a cell with its units' masks.
  int32_t FreeDigits(int32_t cell) const {
    return kSudokuAllDigits & ~(rowDigits[cell / 9] | columnDigits[cell % 9] | boxDigits[kSudokuBoxOf[cell]]);
  }
  void PutDigit(int32_t cell, int32_t digit);
  void TakeDigit(int32_t cell);
  // Fills the `count` cells listed in `open` (which it reorders); counts the
  // solutions met, keeping the first in `kept`. True when it stopped at the
  // second, left on the board.
  bool Search(int32_t* open, int32_t count, int32_t fillState, int32_t* solutions, int8_t* kept);
  int32_t SinglesInUnit(const int32_t* cells);

  // The solves start again from slicing after every step, and most steps
  // change little: a scan that found nothing is not repeated on the same
  // input.
  // Slicing of a strip (bands 0..2, stacks 3..5) reads values, states and
  // the units' digits, never candidates. Per strip, the digits whose
  // outcome may have changed since it last placed nothing: a placement
  // touches every digit of its own band and stack, and its digit in the
  // others (through its row and column).
  uint16_t sliceStale_[6];
  void MarkPlaced(int32_t cell, int32_t digit);
  void MarkAllStale();
  // The subset rules of a unit read only its open cells' candidates, kept
  // per unit as the scan that found nothing saw them (open cells marked
  // with bit 15, filled ones 0).
  uint16_t subsetIdle_[27][9];
  int32_t SliceLines(const int32_t (&boxes)[3], bool rows, int32_t firstLine);
};
