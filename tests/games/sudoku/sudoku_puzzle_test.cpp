// The puzzle model: moves and what they report, pencil marks, history, the
// bank, saved state and random solutions.
#include "games/sudoku/sudoku_puzzle.h"

#include <gtest/gtest.h>

#include <set>

#include "foundation/result_codes.h"
#include "tests/games/sudoku/sudoku_test_support.h"

using sudoku_test::BoardOf;
using sudoku_test::Values;

namespace {

// The known puzzle as a level start: givens, solution, frame 0.
void StartKnownPuzzle(CSudokuPuzzle& puzzle) {
  // The solution is stored from the full grid before the board is replaced by the givens.
  // TruncateHistory(0) drops any frames, and PushFrame makes frame 0, so the level starts with one
  // frame.
  puzzle.m_CellsField = BoardOf(sudoku_test::kSolution);
  puzzle.StoreSolution();
  puzzle.m_CellsField = BoardOf(sudoku_test::kPuzzle);
  puzzle.TruncateHistory(0);
  puzzle.PushFrame();
}

// An efcPoint is column then row, while GetCell takes row then column, which is why the tests call
// GetCell(p.y, p.x).
constexpr efcPoint kOpen{2, 0};   // column 2, row 0: open, solution 4
constexpr efcPoint kGiven{0, 0};  // a given 5

// A puzzle with its givens changed: the known puzzle plus the solution's
// digits in the first `extra` open cells.
std::string WithExtraGivens(int extra) {
  // Both strings hold 81 digits with '0' for an open cell. With extra = 2, the first two '0's take
  // the solution's digits there.
  std::string text = sudoku_test::kPuzzle;
  for (size_t i = 0; i < text.size() && extra > 0; ++i) {
    if (text[i] == '0') {
      text[i] = sudoku_test::kSolution[i];
      --extra;
    }
  }
  return text;
}

std::string Bank(int count) {
  // Level 2 declares `count` puzzles but always has three sections. Puzzle n has r1 = n and n - 1
  // extra givens, so the drawn puzzle can be identified. In level 3, puzzle 1's difficulty differs
  // from its level, and puzzle 2's pattern is only four digits.
  std::string text = "[2_global]\npuzzles_count = " + std::to_string(count) + "\n";
  for (int n = 1; n <= 3; ++n) {
    text += "[2_puzzle" + std::to_string(n) + "]\ndifficulty = 2\nr1 = " + std::to_string(n) +
            "\npattern_value = " + WithExtraGivens(n - 1) + "\n";
  }
  text += "[3_global]\npuzzles_count = 2\n[3_puzzle1]\ndifficulty = 2\npattern_value = " +
          std::string(sudoku_test::kPuzzle) + "\n[3_puzzle2]\ndifficulty = 3\npattern_value = 1234\n";
  return text;
}

}  // namespace

TEST(SudokuPuzzle, EntriesReportWhatTheBoardWindowPlays) {
  struct Case {
    const char* name;
    efcPoint position;
    int digit;
    int showWrong;
    int state;
    ESudokuMoveSound sound;
    bool mistake;
  };
  // A wrong entry with showWrong at 0 is still marked wrong and counted as a mistake, but it
  // sounds like a right one.
  const Case cases[] = {
      {"right", kOpen, 4, 1, SUDOKU_STATE_RIGHT, ESudokuMoveSound::Good, false},
      {"wrong, shown", kOpen, 1, 1, SUDOKU_STATE_WRONG, ESudokuMoveSound::Wrong, true},
      {"wrong, hidden sounds right", kOpen, 1, 0, SUDOKU_STATE_WRONG, ESudokuMoveSound::Good, true},
      {"given stays", kGiven, 1, 1, SUDOKU_STATE_FIXED, ESudokuMoveSound::None, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSudokuPuzzle puzzle;
    StartKnownPuzzle(puzzle);
    const std::string before = Values(puzzle.m_CellsField);
    SSudokuMoveReport report;
    // Any in-range move returns 1, even on a given, whose value stays.
    EXPECT_EQ(puzzle.EnterValue(c.position, c.digit, SSudokuMoveRules{0, c.showWrong}, &report), 1);
    const CSudokuCell* cell = puzzle.m_CellsField.GetCell(c.position.y, c.position.x);
    EXPECT_EQ(cell->m_nState, c.state);
    EXPECT_EQ(report.sound, c.sound);
    EXPECT_EQ(report.mistake, c.mistake);
    // Every entry, even on a given, is a move: a frame and both flags.
    EXPECT_EQ(puzzle.GetFrameCount(), 2);
    EXPECT_EQ(puzzle.m_HistoryCurrentCart, 1);
    EXPECT_EQ(puzzle.m_bMoved, 1);
    EXPECT_EQ(puzzle.m_bChanged, 1);
    if (c.state == SUDOKU_STATE_FIXED) {
      EXPECT_EQ(Values(puzzle.m_CellsField), before);
    }
  }
}

TEST(SudokuPuzzle, MovesRefusePositionsAndDigitsOutOfRange) {
  CSudokuPuzzle puzzle;
  StartKnownPuzzle(puzzle);
  const SSudokuMoveRules rules;
  // Columns and rows run 0..8, and digits run 1..9. Each refusal returns -1, pushes no frame and
  // leaves m_bChanged at 0.
  EXPECT_EQ(puzzle.EnterValue({9, 0}, 1, rules), -1);
  EXPECT_EQ(puzzle.EnterValue({0, -1}, 1, rules), -1);
  EXPECT_EQ(puzzle.EnterValue(kOpen, 0, rules), -1);
  EXPECT_EQ(puzzle.TogglePencilmark(kOpen, 10, rules), -1);
  EXPECT_EQ(puzzle.EraseCell({-1, 0}, rules), -1);
  EXPECT_EQ(puzzle.GetFrameCount(), 1);
  EXPECT_EQ(puzzle.m_bChanged, 0);
}

TEST(SudokuPuzzle, PencilmarksToggleOnlyOnOpenCellsAndNotWhileAutomatic) {
  CSudokuPuzzle puzzle;
  StartKnownPuzzle(puzzle);
  SSudokuMoveReport report;
  // Candidates keep entry order. Toggling 7 again removes it, and 3 moves to index 0.
  EXPECT_EQ(puzzle.TogglePencilmark(kOpen, 7, {}, &report), 1);
  EXPECT_EQ(puzzle.TogglePencilmark(kOpen, 3, {}), 1);
  EXPECT_EQ(report.sound, ESudokuMoveSound::Pencilmark);
  const CSudokuCell* cell = puzzle.m_CellsField.GetCell(kOpen.y, kOpen.x);
  EXPECT_EQ(cell->GetCandidate(0), 7);
  EXPECT_EQ(cell->GetCandidate(1), 3);
  EXPECT_EQ(puzzle.TogglePencilmark(kOpen, 7, {}), 1);
  EXPECT_EQ(cell->GetCandidate(0), 3);
  // A given is not marked, but the move still counts.
  EXPECT_EQ(puzzle.TogglePencilmark(kGiven, 7, {}, &report), 1);
  EXPECT_EQ(puzzle.m_CellsField.GetCell(0, 0)->GetCandidateCount(), 0);
  EXPECT_EQ(report.sound, ESudokuMoveSound::Pencilmark);
  // Frame 0 plus the four toggles (7, 3, 7 and the one on the given) makes 5.
  EXPECT_EQ(puzzle.GetFrameCount(), 5);
  // When the first rules field is 1 (automatic marks), a toggle returns 0 and pushes no frame.
  EXPECT_EQ(puzzle.TogglePencilmark(kOpen, 7, SSudokuMoveRules{1, 0}), 0);
  EXPECT_EQ(puzzle.GetFrameCount(), 5);
}

TEST(SudokuPuzzle, EraseRulesUnderAutomaticMarks) {
  const SSudokuMoveRules automatic{1, 0};
  CSudokuPuzzle puzzle;
  StartKnownPuzzle(puzzle);
  // Erasing an open, empty cell under automatic marks is no move and returns 0. Erasing a given is
  // a move, but the 5 stays.
  EXPECT_EQ(puzzle.EraseCell(kOpen, automatic), 0);
  EXPECT_EQ(puzzle.GetFrameCount(), 1);

  EXPECT_EQ(puzzle.EraseCell(kGiven, automatic), 1);
  EXPECT_EQ(puzzle.m_CellsField.GetCell(0, 0)->m_nValue, 5);
  EXPECT_EQ(puzzle.GetFrameCount(), 2);

  // After the wrong 1 is erased, the cell is open with value -1 and shows the digits the givens
  // leave for column 2, row 0.
  puzzle.EnterValue(kOpen, 1, automatic);
  EXPECT_EQ(puzzle.EraseCell(kOpen, automatic), 1);
  const CSudokuCell* cell = puzzle.m_CellsField.GetCell(kOpen.y, kOpen.x);
  EXPECT_EQ(cell->m_nValue, -1);
  EXPECT_EQ(cell->m_nState, SUDOKU_STATE_OPEN);
  EXPECT_EQ(cell->GetCandidateCount(), 3) << "automatic marks are shown again: 1, 2, 4";

  // Without automatic marks, erasing clears the player's own mark.
  puzzle.TogglePencilmark({3, 0}, 2, {});
  EXPECT_EQ(puzzle.EraseCell({3, 0}, {}), 1);
  EXPECT_EQ(puzzle.m_CellsField.GetCell(0, 3)->GetCandidateCount(), 0);
}

TEST(SudokuPuzzle, AutomaticMarksKeepThePlayersOwn) {
  CSudokuPuzzle puzzle;
  StartKnownPuzzle(puzzle);
  // Turning automatic marks on shows the computed candidates 1, 2, 4 in place of the player's
  // marks. Turning them off brings back 9, 1 in the order they were entered.
  puzzle.TogglePencilmark(kOpen, 9, {});
  puzzle.TogglePencilmark(kOpen, 1, {});
  puzzle.SetAutoPencilmarks(1, 0);
  const CSudokuCell* cell = puzzle.m_CellsField.GetCell(kOpen.y, kOpen.x);
  EXPECT_EQ(cell->GetCandidate(0), 1);
  EXPECT_EQ(cell->GetCandidate(2), 4);
  puzzle.SetAutoPencilmarks(0, 0);
  ASSERT_EQ(cell->GetCandidateCount(), 2);
  EXPECT_EQ(cell->GetCandidate(0), 9);
  EXPECT_EQ(cell->GetCandidate(1), 1);
  puzzle.SetAutoPencilmarks(2, 0);
  EXPECT_EQ(cell->GetCandidateCount(), 2) << "other values do nothing";
}

TEST(SudokuPuzzle, FullBoardMatchesOnlyWithoutWrongEntries) {
  CSudokuPuzzle puzzle;
  StartKnownPuzzle(puzzle);
  EXPECT_EQ(puzzle.IsBoardFull(), 0);
  EXPECT_EQ(puzzle.MatchesSolution(), 0);
  // Index i is column i % 9 and row i / 9, and the digit is the character minus '0'.
  for (int32_t i = 0; i < 81; ++i) {
    if (sudoku_test::kPuzzle[i] == '0') puzzle.EnterValue({i % 9, i / 9}, sudoku_test::kSolution[i] - '0', {});
  }
  EXPECT_EQ(puzzle.IsBoardFull(), 1);
  EXPECT_EQ(puzzle.MatchesSolution(), 1);
  // A wrong digit keeps the board full but breaks the match with the solution.
  puzzle.EnterValue(kOpen, 1, {});
  EXPECT_EQ(puzzle.IsBoardFull(), 1);
  EXPECT_EQ(puzzle.MatchesSolution(), 0);
}

TEST(SudokuPuzzle, TruncateHistory) {
  CSudokuPuzzle puzzle;
  // With no frames there is nothing to cut, so the index is left as it is.
  puzzle.m_HistoryCurrentCart = 3;
  puzzle.TruncateHistory(0);
  EXPECT_EQ(puzzle.m_HistoryCurrentCart, 3) << "nothing to cut";
  StartKnownPuzzle(puzzle);
  // This makes 1 + 4 = 5 frames. Truncating to 2 keeps frames 0 and 1, and the index moves to the
  // last kept frame, 1. Truncating to 0 leaves index 0.
  for (int k = 0; k < 4; ++k) puzzle.PushFrame();
  puzzle.TruncateHistory(2);
  EXPECT_EQ(puzzle.GetFrameCount(), 2);
  EXPECT_EQ(puzzle.m_HistoryCurrentCart, 1);
  puzzle.TruncateHistory(0);
  EXPECT_EQ(puzzle.GetFrameCount(), 0);
  EXPECT_EQ(puzzle.m_HistoryCurrentCart, 0);
}

TEST(SudokuPuzzle, BankDrawsEveryPuzzleOfTheCount) {
  // With count 1, only puzzle 1 is ever drawn, although three sections exist. With count 3, thirty
  // draws from seed 7 reach all three, which r1 tells apart.
  for (int count : {1, 3}) {
    SCOPED_TRACE(count);
    auto layout = sudoku_test::LayoutFromText(Bank(count));
    sudoku_test::CTestRandom random(7);
    std::set<int> drawn;
    for (int k = 0; k < 30; ++k) {
      CSudokuPuzzle puzzle;
      ASSERT_EQ(puzzle.LoadBankPuzzle(layout.get(), 2, -1, random), 0);
      drawn.insert(puzzle.m_CellsField.r1);
      // The loaded puzzle holds the bank's solution, its own givens and a pencil-mark store reset
      // to -1.
      EXPECT_EQ(Values(puzzle.m_OriginalField), sudoku_test::kSolution);
      EXPECT_EQ(Values(puzzle.m_CellsField), WithExtraGivens(puzzle.m_CellsField.r1 - 1));
      EXPECT_EQ(puzzle.m_PencilmarksStore.GetCell(0, 0)->m_nValue, -1);
    }
    EXPECT_EQ(drawn.size(), static_cast<size_t>(count));
  }
}

TEST(SudokuPuzzle, BankFailuresLeaveAnEmptyBoard) {
  auto layout = sudoku_test::LayoutFromText(Bank(0));
  struct Case {
    const char* name;
    int level;
    int number;
  };
  const Case cases[] = {
      {"no puzzles to draw from", 2, -1}, {"number above the count", 2, 1}, {"no such level", 5, 1},
      {"difficulty differs", 3, 1},       {"damaged puzzle", 3, 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CSudokuPuzzle puzzle;
    StartKnownPuzzle(puzzle);
    sudoku_test::CTestRandom random;
    // Each failure empties the board to value 0 and open state, but keeps the solution and the
    // single frame.
    EXPECT_EQ(puzzle.LoadBankPuzzle(layout.get(), c.level, c.number, random), CE_E_FAIL);
    for (int32_t i = 0; i < 81; ++i) {
      EXPECT_EQ(puzzle.m_CellsField.CellAt(i).m_nValue, 0);
      EXPECT_EQ(puzzle.m_CellsField.CellAt(i).m_nState, SUDOKU_STATE_OPEN);
    }
    EXPECT_EQ(Values(puzzle.m_OriginalField), sudoku_test::kSolution) << "the solution stays";
    EXPECT_EQ(puzzle.GetFrameCount(), 1);
  }
}

TEST(SudokuPuzzle, SaveAndLoadKeepFramesIndexMarksAndSolution) {
  CSudokuPuzzle puzzle;
  StartKnownPuzzle(puzzle);
  puzzle.TogglePencilmark(kOpen, 9, {});
  puzzle.TogglePencilmark(kOpen, 1, {});
  puzzle.EnterValue({3, 0}, 1, {});
  puzzle.EnterValue({5, 0}, 9, {});
  puzzle.StorePencilmarks();
  // Frame 0 plus two marks and two entries makes 5. The marks at column 2, row 0 are read from the
  // store after the load.
  ASSERT_EQ(puzzle.GetFrameCount(), 5);

  CeIniParser parser;
  SIniSectionInfo* section = parser.GetSection(parser.AddSection(parser.NewFile(0, 3), "save", 512));
  ASSERT_EQ(puzzle.SaveState(section), 0);
  // A null section fails.
  EXPECT_EQ(puzzle.SaveState(nullptr), CE_E_FAIL);

  CSudokuPuzzle loaded;
  ASSERT_EQ(loaded.LoadState(section), 0);
  EXPECT_EQ(loaded.GetFrameCount(), 5);
  // The index loads as 4, the last of the five frames.
  EXPECT_EQ(loaded.m_HistoryCurrentCart, 4);
  EXPECT_EQ(loaded.m_CellsField.FormatCart(), puzzle.m_CellsField.FormatCart());
  EXPECT_EQ(loaded.GetFrame(2)->FormatCart(), puzzle.GetFrame(2)->FormatCart());
  EXPECT_EQ(loaded.m_PencilmarksStore.GetCell(0, 2)->GetCandidate(0), 9);
  EXPECT_EQ(loaded.m_PencilmarksStore.GetCell(0, 2)->GetCandidate(1), 1);
  EXPECT_EQ(Values(loaded.m_OriginalField), sudoku_test::kSolution);
  // The 9 at column 5 is wrong there, and its wrong state survives the save and load.
  EXPECT_EQ(loaded.m_CellsField.GetCell(0, 5)->m_nState, SUDOKU_STATE_WRONG);
}

TEST(SudokuPuzzle, DamagedSavesAreRefusedWhole) {
  CSudokuPuzzle source;
  StartKnownPuzzle(source);
  source.EnterValue(kOpen, 4, {});
  const std::string board = CUtf8String(source.m_CellsField.FormatCart()).GetText();
  const std::string solution = CUtf8String(source.m_OriginalField.FormatCart()).GetText();
  // An empty argument leaves its key out. A frame 0 writes two frames, the second always the board
  // with the right entry.
  auto save = [&](const std::string& cells, const std::string& index, const std::string& frame0,
                  const std::string& original) {
    std::string text = "[save]\n";
    if (!cells.empty()) text += "m_CellsField = " + cells + "\n";
    if (!frame0.empty()) text += "history_frame0 = " + frame0 + "\nhistory_frame1 = " + board + "\n";
    if (!index.empty()) text += "m_HistoryCurrentCart = " + index + "\n";
    if (!original.empty()) text += "m_OriginalField = " + original + "\n";
    return text;
  };
  struct Case {
    const char* name;
    std::string text;
    int result;
    int frames;
  };
  const Case cases[] = {
      {"sound", save(board, "1", board, solution), 0, 2},
      {"index past the frames that exist", save(board, "100000000", board, solution), 0, 2},
      {"negative index", save(board, "-1", board, solution), CE_E_FAIL, 0},
      {"no frame 0", save(board, "1", "", solution), CE_E_FAIL, 0},
      {"damaged board", save(board.substr(0, 40), "1", board, solution), CE_E_FAIL, 0},
      {"damaged frame", save(board, "1", "7<|9>", solution), CE_E_FAIL, 0},
      {"no solution", save(board, "1", board, ""), CE_E_FAIL, 0},
      {"incomplete solution", save(board, "1", board, board), CE_E_FAIL, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    auto layout = sudoku_test::LayoutFromText(c.text);
    CSudokuPuzzle puzzle;
    StartKnownPuzzle(puzzle);
    // The mark makes frame 2. On any failure, that frame and the marked board must remain: a
    // damaged save changes nothing.
    puzzle.TogglePencilmark({3, 0}, 6, {});
    const std::string before = CUtf8String(puzzle.m_CellsField.FormatCart()).GetText();
    EXPECT_EQ(puzzle.LoadState(layout->FindSection("save")), c.result);
    if (c.result == 0) {
      EXPECT_EQ(puzzle.GetFrameCount(), c.frames);
      EXPECT_EQ(puzzle.m_HistoryCurrentCart, c.frames - 1);
    } else {
      EXPECT_EQ(puzzle.GetFrameCount(), 2) << "the running game stays";
      EXPECT_EQ(CUtf8String(puzzle.m_CellsField.FormatCart()).GetText(), before);
    }
  }
}

TEST(SudokuPuzzle, RandomSolutionsAreCompleteGridsAndBecomeTheSolution) {
  // With seed 99, five fills give five different complete grids, and each one is also stored as
  // the solution.
  sudoku_test::CTestRandom random(99);
  std::set<std::string> seen;
  for (int k = 0; k < 5; ++k) {
    CSudokuPuzzle puzzle;
    puzzle.FillRandomSolution(random);
    EXPECT_TRUE(sudoku_test::IsCompleteGrid(puzzle.m_CellsField));
    EXPECT_EQ(Values(puzzle.m_OriginalField), Values(puzzle.m_CellsField));
    seen.insert(Values(puzzle.m_CellsField));
  }
  EXPECT_EQ(seen.size(), 5u);
}
