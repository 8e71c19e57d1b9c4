// The Sudoku cell and board: candidate lists, bounds and the text forms.
#include "games/sudoku/sudoku_board.h"

#include <gtest/gtest.h>

#include "foundation/result_codes.h"
#include "tests/games/sudoku/sudoku_test_support.h"

using sudoku_test::Text;

// Adding 2 a second time leaves the count at 3, so a digit already held is skipped. Any index
// outside 0..count-1, on either side, gives -1. RemoveCandidate returns 1 only when the digit was
// held, and removing 2 moves 9 down from index 2 to 1.
TEST(SudokuCell, CandidatesKeepTheirOrderWithoutRepeats) {
  CSudokuCell cell;
  for (int digit : {5, 2, 9, 2}) cell.AddCandidate(digit);
  ASSERT_EQ(cell.GetCandidateCount(), 3);
  EXPECT_EQ(cell.GetCandidate(0), 5);
  EXPECT_EQ(cell.GetCandidate(2), 9);
  EXPECT_EQ(cell.GetCandidate(3), -1);
  EXPECT_EQ(cell.GetCandidate(-1), -1);
  EXPECT_EQ(cell.RemoveCandidate(7), 0);
  EXPECT_EQ(cell.RemoveCandidate(2), 1);
  EXPECT_EQ(cell.HasCandidate(2), 0);
  EXPECT_EQ(cell.GetCandidate(1), 9);
}

// Row and column must each lie in 0..8. Any of the four off-board pairs gives nullptr, while a
// cell on the board reports its own row and column.
TEST(SudokuCart, GetCellRejectsPositionsOffTheBoard) {
  CSudokuCart board;
  for (auto [row, column] : {std::pair{9, 0}, {0, 9}, {-1, 0}, {0, -1}}) {
    EXPECT_EQ(board.GetCell(row, column), nullptr) << row << "," << column;
  }
  ASSERT_NE(board.GetCell(8, 8), nullptr);
  EXPECT_EQ(board.GetCell(4, 7)->m_nRow, 4);
  EXPECT_EQ(board.GetCell(4, 7)->m_nColumn, 7);
}

// Assignment writes into the target's existing cells rather than replacing them. A pointer taken
// before the copy therefore sees the copied value, the candidates and r31.
TEST(SudokuCart, AssignmentCopiesIntoTheSameCells) {
  CSudokuCart source;
  source.GetCell(2, 3)->m_nValue = 6;
  source.GetCell(2, 3)->AddCandidate(4);
  source.r31 = 7;
  CSudokuCart target;
  CSudokuCell* before = target.GetCell(2, 3);
  target = source;
  EXPECT_EQ(target.GetCell(2, 3), before);
  EXPECT_EQ(before->m_nValue, 6);
  EXPECT_EQ(before->GetCandidate(0), 4);
  EXPECT_EQ(target.r31, 7);
  // Emptied lists empty the target's too.
  source.GetCell(2, 3)->ClearCandidates();
  target = source;
  EXPECT_EQ(before->GetCandidateCount(), 0);
}

TEST(SudokuCart, FullTextRoundTripKeepsStatesCandidateOrderAndValues) {
  CSudokuCart board;
  board.GetCell(0, 0)->m_nValue = 7;
  board.GetCell(0, 0)->m_nState = SUDOKU_STATE_FIXED;
  for (int digit : {5, 2, 9}) board.GetCell(0, 1)->AddCandidate(digit);
  board.GetCell(0, 2)->m_nValue = 4;
  board.GetCell(0, 2)->m_nState = SUDOKU_STATE_WRONG;
  board.GetCell(8, 8)->m_nValue = 1;
  board.GetCell(8, 8)->m_nState = SUDOKU_STATE_RIGHT;
  board.GetCell(4, 4)->m_nState = 1;
  CString text = board.FormatCart();
  // Each cell is written as its value, then '<', its candidates in the order they were added, then
  // '|', its state and '>'; the first 17 characters cover cells (0, 0) to (0, 2).
  EXPECT_EQ(text.Mid(0, 17), CString(L"7<|2>0<529|0>4<|4"));

  CSudokuCart back;
  EXPECT_EQ(back.ParseCart(text), 1);
  EXPECT_EQ(back.FormatCart(), text);
  EXPECT_EQ(back.GetCell(0, 1)->GetCandidate(0), 5);
  EXPECT_EQ(back.GetCell(4, 4)->m_nState, 1);
  // -1 ("none") comes back as 0.
  EXPECT_EQ(back.GetCell(5, 5)->m_nValue, 0);
  // 81 - 3 matches the three cells given a value. (4, 4) has a state but no value.
  EXPECT_EQ(back.m_nOpenCount, 81 - 3);
}

TEST(SudokuCart, CompactTextGivesFixedDigitsAndCountsOpenCells) {
  CSudokuCart board;
  EXPECT_EQ(board.ParseCart(Text(sudoku_test::kPuzzle)), 1);
  EXPECT_EQ(board.GetCell(0, 0)->m_nValue, 5);
  EXPECT_EQ(board.GetCell(0, 0)->m_nState, SUDOKU_STATE_FIXED);
  EXPECT_EQ(board.GetCell(0, 2)->m_nValue, 0);
  EXPECT_EQ(board.GetCell(0, 2)->m_nState, SUDOKU_STATE_OPEN);
  int zeros = 0;
  // The expected open count is the number of '0' characters in the compact text, one character per
  // cell.
  for (const char* p = sudoku_test::kPuzzle; *p; ++p) zeros += *p == '0';
  EXPECT_EQ(board.m_nOpenCount, zeros);
}

// Whatever the input, every cell must keep its value in 0..9 and its state in 0..4. The open count
// shows how far parsing got. "123" fills three cells and leaves 78 open. The 82-character text
// fills all 81 cells yet still reports failure.
TEST(SudokuCart, ShortMalformedAndOverlongTextsNeverReadPastTheEnd) {
  struct Case {
    const char* name;
    std::string text;
    int sound;
    int openCells;
  };
  const Case cases[] = {
      {"empty", "", 0, 81},
      {"short compact", "123", 0, 78},
      {"too long", std::string(81, '1') + "1", 0, 0},
      {"group without bar", "5<12", 0, 80},
      {"group without state", "5<12|", 0, 80},
      {"state out of range", std::string("5<|7>") + std::string(80, '0'), 0, 80},
      {"letter as value", "x" + std::string(80, '0'), 0, 81},
      {"letter as candidate", "0<1a|0>" + std::string(80, '0'), 0, 81},
      {"missing closing mark", "0<1|0" + std::string(80, '0'), 0, 81},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSudokuCart board;
    EXPECT_EQ(board.ParseCart(Text(c.text)), c.sound);
    EXPECT_EQ(board.m_nOpenCount, c.openCells);
    for (int32_t i = 0; i < 81; ++i) {
      const CSudokuCell& cell = board.CellAt(i);
      EXPECT_GE(cell.m_nValue, 0);
      EXPECT_LE(cell.m_nValue, 9);
      EXPECT_GE(cell.m_nState, 0);
      EXPECT_LE(cell.m_nState, 4);
    }
  }
}

// IsFull answers from m_nOpenCount, which only CountOpen refreshes. Reopening a cell changes the
// answer only after the recount.
TEST(SudokuCart, IsFullReadsTheStoredCount) {
  CSudokuCart board = sudoku_test::BoardOf(sudoku_test::kSolution);
  EXPECT_EQ(board.IsFull(), 1);
  board.GetCell(0, 0)->m_nState = SUDOKU_STATE_OPEN;
  EXPECT_EQ(board.IsFull(), 1) << "no recount";
  board.CountOpen();
  EXPECT_EQ(board.IsFull(), 0);
}

TEST(SudokuCart, LoadFromSectionReadsCountersAndBoard) {
  auto layout = sudoku_test::LayoutFromText(std::string("[entry]\nr1 = 3\nr2 = 4\nr31 = 1\nr5 = -1\npattern_value = ") +
                                            sudoku_test::kPuzzle + "\n[empty]\nr4 = 2\n");
  CSudokuCart board;
  // A null section fails with CE_E_FAIL before anything is read.
  EXPECT_EQ(board.LoadFromSection(nullptr), CE_E_FAIL);
  EXPECT_EQ(board.LoadFromSection(layout->FindSection("entry")), 0);
  EXPECT_EQ(board.r1, 3);
  EXPECT_EQ(board.r31, 1);
  // r32 is absent from the section and reads as 0.
  EXPECT_EQ(board.r32, 0);
  EXPECT_EQ(board.r5, -1);
  EXPECT_EQ(sudoku_test::Values(board), sudoku_test::kPuzzle);
  // Without "pattern_value": 81 open cells, reported as no whole board.
  EXPECT_EQ(board.LoadFromSection(layout->FindSection("empty")), CE_E_FAIL);
  EXPECT_EQ(board.m_nOpenCount, 81);
  // Counters are still taken from a section that lacks a board.
  EXPECT_EQ(board.r4, 2);
}
