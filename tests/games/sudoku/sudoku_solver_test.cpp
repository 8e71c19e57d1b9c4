// The human-style solver: each technique's rule on a board built to show it,
// and the two solves on complete, empty, broken, unique and ambiguous boards.
#include "games/sudoku/sudoku_solver.h"

#include <gtest/gtest.h>

#include "games/sudoku/sudoku_puzzle.h"
#include "tests/games/sudoku/sudoku_test_support.h"

using sudoku_test::BoardOf;
using sudoku_test::Values;

namespace {

// Needs backtracking after the techniques stall.
constexpr const char* kHardPuzzle =
    "800000000003600000070090200050007000000045700000100030001000068008500010090000400";
// The grid that both SolveFull and the search alone must leave for kHardPuzzle. The techniques
// stall on that puzzle, so SolveFull reports r5 as 1 for it.
constexpr const char* kHardSolution =
    "812753649943682175675491283154237896369845721287169534521974368438526917796318452";

// Marks a cell as a given: it stores the value and sets SUDOKU_STATE_FIXED. The open count is not
// updated, so tests that run slicing or the search call CountOpen after their fixes.
void Fix(CSudokuPuzzle& puzzle, int row, int column, int value) {
  CSudokuCell* cell = puzzle.m_CellsField.GetCell(row, column);
  cell->m_nValue = value;
  cell->m_nState = SUDOKU_STATE_FIXED;
}

// Clears the cell first, then adds the digits in the order written. That order is kept: the last
// test expects a removal from {9, 1, 5} to leave 9 then 5. An empty list leaves the cell with no
// candidates, which the line-box test uses to take a box out of play.
void SetCandidates(CSudokuPuzzle& puzzle, int row, int column, std::initializer_list<int> digits) {
  CSudokuCell* cell = puzzle.m_CellsField.GetCell(row, column);
  cell->ClearCandidates();
  for (int digit : digits) cell->AddCandidate(digit);
}

// Joins the six technique counters with single spaces, so one string compare checks them all. The
// level test checks all but the first by cutting at the first space.
std::string Counters(const CSudokuCart& board) {
  return std::to_string(board.r1) + " " + std::to_string(board.r2) + " " + std::to_string(board.r31) + " " +
         std::to_string(board.r32) + " " + std::to_string(board.r4) + " " + std::to_string(board.r5);
}

}  // namespace

// Levels -1 and 5 lie outside the used range, yet a full board still returns 1 for them. No
// technique places anything, so every counter stays zero.
TEST(SudokuSolver, CompleteBoardSolvesAtEveryLevelWithoutCounting) {
  for (int level : {-1, 0, 1, 2, 5}) {
    CSudokuPuzzle puzzle;
    puzzle.m_CellsField = BoardOf(sudoku_test::kSolution);
    EXPECT_EQ(puzzle.SolveLevel(level), 1) << level;
    EXPECT_EQ(Counters(puzzle.m_CellsField), "0 0 0 0 0 0") << level;
  }
  CSudokuPuzzle puzzle;
  puzzle.m_CellsField = BoardOf(sudoku_test::kSolution);
  EXPECT_EQ(puzzle.SolveFull(), 1);
  EXPECT_EQ(Counters(puzzle.m_CellsField), "0 0 0 0 0 0");
}

// With no givens the search finds more than one solution. SolveFull reports that as -1, and r5
// records it too.
TEST(SudokuSolver, EmptyBoardHasMoreThanOneSolution) {
  CSudokuPuzzle puzzle;
  EXPECT_EQ(puzzle.SolveFull(), -1);
  EXPECT_EQ(puzzle.m_CellsField.r5, -1);
}

// The duplicate is caught before any technique or search runs. SolveFull fails with -1 and leaves
// every value as it was, and calling the search directly also gives -1.
TEST(SudokuSolver, DuplicateInAColumnFailsAtOnceAndChangesNoValue) {
  CSudokuPuzzle puzzle;
  puzzle.m_CellsField = BoardOf(sudoku_test::kPuzzle);
  Fix(puzzle, 8, 0, 5);  // 5 is already at the top of column 0
  const std::string before = Values(puzzle.m_CellsField);
  EXPECT_EQ(puzzle.IsBoardValid(), 0);
  EXPECT_EQ(puzzle.SolveFull(), -1);
  EXPECT_EQ(puzzle.m_CellsField.r5, -1);
  EXPECT_EQ(Values(puzzle.m_CellsField), before);
  EXPECT_EQ(puzzle.ApplyBacktracking(2), -1);
}

// Level 0 counts only in r1. Level 1 uses r1 and r2 to finish kPuzzle: 51 is its number of open
// cells, so each fill is one of those two steps. Placing a digit leaves its cell with no
// candidates. Level -1 returns 0 and changes no value.
TEST(SudokuSolver, LevelsUseOnlyTheirTechniques) {
  CSudokuPuzzle puzzle;
  puzzle.m_CellsField = BoardOf(sudoku_test::kPuzzle);
  puzzle.SolveLevel(0);
  const CSudokuCart& board = puzzle.m_CellsField;
  EXPECT_GT(board.r1, 0);
  EXPECT_EQ(Counters(board).substr(Counters(board).find(' ')), " 0 0 0 0 0");

  puzzle.m_CellsField = BoardOf(sudoku_test::kPuzzle);
  EXPECT_EQ(puzzle.SolveLevel(1), 1);
  EXPECT_EQ(Values(board), sudoku_test::kSolution);
  EXPECT_EQ(board.r31 + board.r32 + board.r4 + board.r5, 0);
  EXPECT_EQ(board.m_nOpenCount, 0);
  // Every hole was filled by slicing or by one single.
  EXPECT_EQ(board.r1 + board.r2, 51);
  for (int32_t i = 0; i < 81; ++i) EXPECT_EQ(board.CellAt(i).GetCandidateCount(), 0);

  puzzle.m_CellsField = BoardOf(sudoku_test::kPuzzle);
  EXPECT_EQ(puzzle.SolveLevel(-1), 0);
  EXPECT_EQ(Values(board), sudoku_test::kPuzzle);
}

// The band is rows 0 to 2, and 5 sits in box (1, 1) at row 0. With a second 5 in box (1, 2) at row
// 1, box (1, 3) can take its 5 only in row 2. The fillers at (2, 6) and (2, 7) then leave (2, 8)
// as the one cell. Without them there are three cells, and slicing places nothing.
TEST(SudokuSolver, SlicingNeedsTheDigitInExactlyTwoBoxesOfTheBand) {
  struct Case {
    const char* name;
    bool second;     // 5 in box (1, 2), row 1
    bool third;      // 5 in box (1, 3) as well
    bool fillers;    // two cells of row 2 in box (1, 3) taken
    int placed;
  };
  const Case cases[] = {
      {"two boxes, one free cell", true, false, true, 1},
      {"two boxes, three free cells", true, false, false, 0},
      {"one box", false, false, true, 0},
      {"three boxes", true, true, true, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSudokuPuzzle puzzle;
    Fix(puzzle, 0, 0, 5);
    if (c.second) Fix(puzzle, 1, 3, 5);
    if (c.third) Fix(puzzle, 1, 8, 5);
    if (c.fillers) {
      Fix(puzzle, 2, 6, 1);
      Fix(puzzle, 2, 7, 2);
    }
    // Fix sets values directly, so the open count is recounted before the technique runs.
    puzzle.m_CellsField.CountOpen();
    EXPECT_EQ(puzzle.ApplySlicing(), c.placed);
    if (c.placed) {
      EXPECT_EQ(puzzle.m_CellsField.GetCell(2, 8)->m_nValue, 5);
      EXPECT_EQ(puzzle.m_CellsField.GetCell(2, 8)->m_nState, SUDOKU_STATE_FIXED);
    }
  }
}

// The first confinement found is box (1, 1)'s 1 in row 0. It removes nothing, yet ApplyLineBox
// stops there and returns 0. Once those candidates are cleared, box (1, 2)'s 2, confined to row 1,
// takes the 2 from (1, 8) and leaves 3 alone.
TEST(SudokuSolver, LineBoxEndsAtTheFirstConfinementEvenWhenItRemovesNothing) {
  CSudokuPuzzle puzzle;
  // Box (1, 1): 1 only in row 0, and row 0 holds no other 1: nothing to take.
  SetCandidates(puzzle, 0, 0, {1});
  SetCandidates(puzzle, 0, 1, {1});
  // Box (1, 2): 2 only in row 1, and (1, 8) outside it could lose its 2.
  SetCandidates(puzzle, 1, 3, {2});
  SetCandidates(puzzle, 1, 4, {2});
  SetCandidates(puzzle, 1, 8, {2, 3});
  EXPECT_EQ(puzzle.ApplyLineBox(), 0);
  EXPECT_EQ(puzzle.m_CellsField.GetCell(1, 8)->HasCandidate(2), 1);

  SetCandidates(puzzle, 0, 0, {});
  SetCandidates(puzzle, 0, 1, {});
  EXPECT_EQ(puzzle.ApplyLineBox(), 1);
  EXPECT_EQ(puzzle.m_CellsField.GetCell(1, 8)->HasCandidate(2), 0);
  EXPECT_EQ(puzzle.m_CellsField.GetCell(1, 8)->GetCandidate(0), 3);
}

// The five fixes leave 1, 2, 5 and 6 for cells 0 to 3. Digits 1 and 2 fit only (0, 0) and (0, 1),
// so the hidden pair strips 5 and 6 there; the return of 2 matches those two removals. The naked
// pair {5, 6} in cells 2 and 3 is left untouched, because FindSubset returns after the first
// subset that removes something.
TEST(SudokuSolver, HiddenPairComesBeforeTheNakedPairOfTheSameRow) {
  CSudokuPuzzle puzzle;
  const int rest[5] = {3, 4, 7, 8, 9};
  for (int column = 4; column < 9; ++column) Fix(puzzle, 0, column, rest[column - 4]);
  SetCandidates(puzzle, 0, 0, {1, 2, 5});
  SetCandidates(puzzle, 0, 1, {1, 2, 6});
  SetCandidates(puzzle, 0, 2, {5, 6});
  SetCandidates(puzzle, 0, 3, {5, 6});
  const CSudokuCart& board = puzzle.m_CellsField;
  const CSudokuCell* group[4] = {board.GetCell(0, 0), board.GetCell(0, 1), board.GetCell(0, 2), board.GetCell(0, 3)};
  EXPECT_EQ(puzzle.FindSubset(group, 4), 2);
  EXPECT_EQ(board.GetCell(0, 0)->HasCandidate(5), 0);
  EXPECT_EQ(board.GetCell(0, 1)->HasCandidate(6), 0);
  EXPECT_EQ(board.GetCell(0, 0)->GetCandidateCount(), 2);
  EXPECT_EQ(board.GetCell(0, 2)->GetCandidateCount(), 2) << "the naked pair is never reached";

  // A naked pair with no other cell in its group removes nothing.
  CSudokuPuzzle pair;
  SetCandidates(pair, 0, 0, {1, 2});
  SetCandidates(pair, 0, 1, {1, 2});
  const CSudokuCell* two[2] = {pair.m_CellsField.GetCell(0, 0), pair.m_CellsField.GetCell(0, 1)};
  EXPECT_EQ(pair.FindSubset(two, 2), 0);
}

// The easy puzzle is finished by the techniques, so r5 stays 0. The hard one needs the search, so
// r5 is 1. Both end with no open cell.
TEST(SudokuSolver, UniquePuzzlesSolveToTheirSolution) {
  struct Case {
    const char* puzzle;
    const char* solution;
    int backtracked;
  };
  for (const Case& c : {Case{sudoku_test::kPuzzle, sudoku_test::kSolution, 0}, Case{kHardPuzzle, kHardSolution, 1}}) {
    CSudokuPuzzle puzzle;
    puzzle.m_CellsField = BoardOf(c.puzzle);
    EXPECT_EQ(puzzle.SolveFull(), 1);
    EXPECT_EQ(Values(puzzle.m_CellsField), c.solution);
    EXPECT_EQ(puzzle.m_CellsField.r5, c.backtracked);
    EXPECT_EQ(puzzle.m_CellsField.m_nOpenCount, 0);
  }
}

// The search alone, on the givens: the count of solutions (stopping at two)
// and what it leaves on the board. Whatever order it fills the cells in, a
// unique puzzle must end on its solution and an open one on a full grid
// that keeps the givens.
TEST(SudokuSolver, SearchCountsSolutionsUpToTwo) {
  // The hard puzzle with its first given taken away has several solutions.
  std::string open = kHardPuzzle;
  // Removing the given at index 0 of kHardPuzzle opens the puzzle to more than one solution.
  open[0] = '0';
  // Two 8s in a row cannot be completed, though each unit alone is fine
  // before the search.
  std::string none = "000000000000000000000000000000000000000000000000000000000000000000000000000000000";
  // Row 0 holds 1 to 8, so (0, 8) must take 9. The 9 placed at row 4, column 8 makes that
  // impossible.
  none.replace(0, 8, "12345678");
  none[9 * 4 + 8] = '9';
  struct Case {
    const char* name;
    std::string givens;
    int expected;
    const char* solution;  // null: several, any full grid that keeps the givens; none, the givens
  };
  const Case cases[] = {
      {"unique, easy", sudoku_test::kPuzzle, 1, sudoku_test::kSolution},
      {"unique, hard", kHardPuzzle, 1, kHardSolution},
      {"several", open, 2, nullptr},
      {"none", none, 0, nullptr},
      {"complete", sudoku_test::kSolution, 0, sudoku_test::kSolution},
  };
  for (const Case& c : cases) {
    CSudokuPuzzle puzzle;
    puzzle.m_CellsField = BoardOf(c.givens.c_str());
    puzzle.m_CellsField.CountOpen();
    // The search returns the number of solutions, capped at 2. A board with no open cell returns
    // 0, not 1, and leaves the grid as it was.
    EXPECT_EQ(puzzle.ApplyBacktracking(SUDOKU_STATE_FIXED), c.expected) << c.name;
    const std::string values = Values(puzzle.m_CellsField);
    if (c.solution != nullptr) {
      EXPECT_EQ(values, c.solution) << c.name;
    } else if (c.expected == 2) {
      EXPECT_TRUE(sudoku_test::IsCompleteGrid(puzzle.m_CellsField)) << c.name << ": " << values;
      for (size_t i = 0; i < c.givens.size(); ++i) {
        if (c.givens[i] != '0') {
          EXPECT_EQ(values[i], c.givens[i]) << c.name << " cell " << i;
        }
      }
    } else {
      EXPECT_EQ(values, c.givens) << c.name << ": the searched cells are left open";
    }
  }
}

TEST(SudokuSolver, TwoSolutionsAreReportedAsAFailure) {
  // Open a rectangle of two digits that may swap: two solutions.
  CSudokuCart solution = BoardOf(sudoku_test::kSolution);
  int found = 0;
  for (int r1 = 0; r1 < 9 && !found; ++r1) {
    for (int r2 = r1 + 1; r2 < 3 * (r1 / 3) + 3 && !found; ++r2) {
      for (int c1 = 0; c1 < 9 && !found; ++c1) {
        for (int c2 = 3 * (c1 / 3) + 3; c2 < 9 && !found; ++c2) {
          int a = solution.GetCell(r1, c1)->m_nValue;
          int b = solution.GetCell(r1, c2)->m_nValue;
          if (solution.GetCell(r2, c1)->m_nValue == b && solution.GetCell(r2, c2)->m_nValue == a) {
            for (auto [r, c] : {std::pair{r1, c1}, {r1, c2}, {r2, c1}, {r2, c2}}) {
              solution.GetCell(r, c)->m_nValue = 0;
              solution.GetCell(r, c)->m_nState = SUDOKU_STATE_OPEN;
            }
            found = 1;
          }
        }
      }
    }
  }
  ASSERT_TRUE(found);
  CSudokuPuzzle puzzle;
  puzzle.m_CellsField = solution;
  EXPECT_EQ(puzzle.SolveFull(), -1);
  EXPECT_EQ(puzzle.m_CellsField.r5, -1);
}

// A search that finds no solution leaves (0, 8) open with value -1. SolveFull then returns 0 and
// r5 holds 0, which keeps "no solution" apart from the -1 given for several solutions.
TEST(SudokuSolver, NoSolutionLeavesTheSearchedCellsOpen) {
  CSudokuPuzzle puzzle;
  for (int column = 0; column < 8; ++column) Fix(puzzle, 0, column, column + 1);
  Fix(puzzle, 4, 8, 9);  // row 0 needs a 9 at (0, 8), which column 8 refuses
  puzzle.m_CellsField.CountOpen();
  EXPECT_EQ(puzzle.ApplyBacktracking(2), 0);
  EXPECT_EQ(puzzle.m_CellsField.GetCell(0, 8)->m_nValue, -1);
  EXPECT_EQ(puzzle.m_CellsField.GetCell(0, 8)->m_nState, SUDOKU_STATE_OPEN);
  EXPECT_EQ(puzzle.SolveFull(), 0);
  EXPECT_EQ(puzzle.m_CellsField.r5, 0);
}

// The first argument is the digit, then the row and column. A filled cell is refused, and so are
// row 9 and column -1, which lie off the board.
TEST(SudokuSolver, CanPlaceChecksBoundsTheCellAndItsUnits) {
  CSudokuPuzzle puzzle;
  puzzle.m_CellsField = BoardOf(sudoku_test::kPuzzle);
  EXPECT_EQ(puzzle.CanPlace(4, 0, 2), 1);
  EXPECT_EQ(puzzle.CanPlace(5, 0, 2), 0) << "row";
  EXPECT_EQ(puzzle.CanPlace(8, 0, 2), 0) << "box";
  EXPECT_EQ(puzzle.CanPlace(1, 0, 0), 0) << "filled cell";
  EXPECT_EQ(puzzle.CanPlace(1, 9, 0), 0);
  EXPECT_EQ(puzzle.CanPlace(1, 0, -1), 0);
}

// ComputeCandidates lists each cell's digits in ascending order, as shown for (0, 2). The
// EliminateInRow call takes 1 out of (4, 4) and returns 1, leaving 9 then 5 in the order the
// player set them.
TEST(SudokuSolver, CandidatePassKeepsAscendingOrderAndRemovalsKeepThePlayersOrder) {
  CSudokuPuzzle puzzle;
  puzzle.m_CellsField = BoardOf(sudoku_test::kPuzzle);
  puzzle.ComputeCandidates();
  const CSudokuCell* cell = puzzle.m_CellsField.GetCell(0, 2);
  ASSERT_EQ(cell->GetCandidateCount(), 3);
  EXPECT_EQ(cell->GetCandidate(0), 1);
  EXPECT_EQ(cell->GetCandidate(1), 2);
  EXPECT_EQ(cell->GetCandidate(2), 4);

  SetCandidates(puzzle, 4, 4, {9, 1, 5});
  EXPECT_EQ(puzzle.EliminateInRow(1, 4, 0, 2), 1);
  EXPECT_EQ(puzzle.m_CellsField.GetCell(4, 4)->GetCandidate(0), 9);
  EXPECT_EQ(puzzle.m_CellsField.GetCell(4, 4)->GetCandidate(1), 5);
}
