// The Sudoku board window and its theme on the headless fixture: pen
// selection, keys with wrap and number choosing, the key repeat, what the
// theme draws and refuses, and the messages of an entry.
#include <gtest/gtest.h>

#include "tests/games/sudoku/sudoku_window_support.h"

namespace tovali::test {
namespace {

class SudokuBoardTest : public SudokuWindowTest {};

TEST_F(SudokuBoardTest, PenSelectsTheCellStrictlyInsideUnlessItIsGiven) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame());
  // Row 0 of the puzzle: 5 3 . . 7 . . . . ; (0, 2) is open, (0, 0) given.
  struct Case {
    const char* what;
    int32_t x, y;
    efcPoint selection;
  } const cases[] = {
      {"an open cell's middle", CellCenter(0, 2).x, CellCenter(0, 2).y, Cell(0, 2)},
      {"a given cell keeps the selection", CellCenter(0, 0).x, CellCenter(0, 0).y, Cell(0, 2)},
      {"the line between two cells selects neither", 24 + 3 * 48, CellCenter(1, 3).y, Cell(0, 2)},
      {"the line between two rows", CellCenter(1, 2).x, 112 + 48, Cell(0, 2)},
      {"the last open cell", CellCenter(8, 6).x, CellCenter(8, 6).y, Cell(8, 6)},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Theme().m_bChoosing = true;
    Tap(c.x, c.y);
    EXPECT_EQ(Theme().m_Selection, c.selection);
    EXPECT_FALSE(Theme().m_bChoosing) << "a press leaves number choosing";
    EXPECT_EQ(GetFocusWnd(), &Board());
  }
}

TEST_F(SudokuBoardTest, ArrowsWrapRoundTheBoardAndSelectChoosesADigitFromTheBar) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame());
  struct Case {
    int32_t key;
    efcPoint from, to;
  } const moves[] = {{1, Cell(0, 3), Cell(8, 3)}, {2, Cell(8, 3), Cell(0, 3)},
                     {3, Cell(4, 0), Cell(4, 8)}, {4, Cell(4, 8), Cell(4, 0)}};
  for (const auto& move : moves) {
    Theme().m_Selection = move.from;
    EXPECT_EQ(game_->OnKeyDown(move.key), 1);
    game_->OnKeyUp(move.key);
    EXPECT_EQ(Theme().m_Selection, move.to) << "key " << move.key;
  }
  // Select on the open cell (0, 2): choosing, and the focus on digit 1,
  // also when the window's tab position was left on the trainer's buttons.
  Theme().m_Selection = Cell(0, 2);
  game_->m_nTabPos = 0;
  EXPECT_EQ(game_->OnKeyDown(5), 1);
  EXPECT_TRUE(Theme().m_bChoosing);
  EXPECT_EQ(GetFocusWnd(), Bar().Digits().front().get());
  // While choosing, left from digit 1 offers 9 and up moves nothing.
  Board().HandleKey(3);
  EXPECT_EQ(Theme().m_nChosenDigit, 8);
  Board().HandleKey(4);
  EXPECT_EQ(Theme().m_nChosenDigit, 0);
  Board().HandleKey(1);
  EXPECT_EQ(Theme().m_Selection, Cell(0, 2));
  // The bar's digit 4 enters 4 and gives the board the focus back.
  Bar().ProcessMessage(CEM_COMMAND, Bar().Digits()[3].get(), CMD_SUDOKU_DIGIT_1 + 3);
  EXPECT_EQ(Puzzle().m_CellsField.GetCell(0, 2)->m_nValue, 4);
  EXPECT_FALSE(Theme().m_bChoosing);
  EXPECT_EQ(GetFocusWnd(), &Board());
  // With the keys alone: Select twice enters the chosen digit + 1.
  Theme().m_Selection = Cell(0, 3);
  Board().HandleKey(5);
  Board().HandleKey(4);
  Board().HandleKey(5);
  EXPECT_EQ(Puzzle().m_CellsField.GetCell(0, 3)->m_nValue, 2);
}

TEST_F(SudokuBoardTest, AHeldArrowRepeatsOnTheEleventhTickThenEveryThirdOnlyWhileTheGameIsActive) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame());
  Theme().m_Selection = Cell(4, 0);
  game_->OnKeyDown(4);
  std::vector<int32_t> columns;
  for (int32_t tick = 1; tick <= 17; ++tick) {
    Tick();
    columns.push_back(Theme().m_Selection.x);
  }
  // Column 1 after the press; 2 on tick 11, 3 on tick 14, 4 on tick 17.
  EXPECT_EQ(columns[9], 1);
  EXPECT_EQ(columns[10], 2);
  EXPECT_EQ(columns[12], 2);
  EXPECT_EQ(columns[13], 3);
  EXPECT_EQ(columns[16], 4);
  // Another active window (a box over the game) holds the repeat.
  CeWnd other;
  other.Create(99, efcRect{0, 0, 10, 10}, recRoot_.get(), 0);
  Activate(&other);
  Tick(9);
  EXPECT_EQ(Theme().m_Selection.x, 4);
  Activate(game_.get());
  game_->OnKeyUp(4);
  Tick(9);
  EXPECT_EQ(Theme().m_Selection.x, 4) << "released: no more moves";
}

TEST_F(SudokuBoardTest, ThemeLoadsWithoutACursorButRefusesAPencilSheetOfEightFrames) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame());
  CSudokuTheme theme;
  EXPECT_EQ(theme.LoadTheme(1), 0);
  EXPECT_NE(theme.Sprite(CSudokuTheme::kCursor), nullptr);
  EXPECT_EQ(theme.LoadTheme(2), CE_E_FAIL) << "no such section";
  ResetGame();
  const std::string full = SudokuLayout();
  struct Case {
    const char* what;
    std::string from, to;
    int32_t result;
  } const cases[] = {
      {"no cursor", "numSelection = 14004\n", "", 0},
      {"eight pencil marks", "pencilmarks = 14008", "pencilmarks = 14012", CE_E_FAIL},
      {"eight wrong digits", "incorrectNumbers = 14007", "incorrectNumbers = 14012", CE_E_FAIL},
      {"no given digits", "predefinedNumbers = 14005\n", "", CE_E_FAIL},
      {"no bar coordinate", "barFirstCellCoord = 0 0\n", "", CE_E_FAIL},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    std::string text = full;
    text.replace(text.find(c.from), c.from.size(), c.to);
    GamesLayout(text);
    CSudokuTheme changed;
    EXPECT_EQ(changed.LoadTheme(1), c.result);
    EXPECT_EQ(changed.Sprite(CSudokuTheme::kCursor), nullptr);
    EXPECT_EQ(changed.IsLoaded(), c.result == 0);
    GetGamesIni().FreeAll();
  }
}

TEST_F(SudokuBoardTest, WrongEntriesLookWrongOnlyWhileWrongValuesAreShown) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame());
  // (0, 2) holds 4 in the solution: 1 is wrong.
  Theme().m_Selection = Cell(0, 2);
  Board().SetDigit(1);
  Theme().m_Selection = Cell(8, 8);
  const efcPoint at = CellCenter(0, 2);
  for (int32_t show : {1, 0}) {
    GameTuning<SSudokuTuning>().g_dwShowWrongValues = show;
    Board().Invalidate();
    Frame();
    EXPECT_EQ(Pixel(at.x, at.y) & 0xFF, show == 1 ? kWrongRed : kEnteredRed) << "show wrong values " << show;
  }
  // A given digit is drawn from its own sheet, frame digit - 1 (5 at (0, 0)).
  const efcPoint given = CellCenter(0, 0);
  EXPECT_EQ(Pixel(given.x, given.y) & 0xFF, kGivenRed + 4);
}

TEST_F(SudokuBoardTest, TheLastRightEntrySendsAStepThenTheSolutionOnTheNextTick) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame());
  const efcPoint last = FillAllButOne();
  Theme().m_Selection = last;
  const int32_t steps = Bar().m_nSteps;
  // A wrong digit first: a step and a mistake, not solved.
  Board().SetDigit(SolutionAt(last.y, last.x) % 9 + 1);
  EXPECT_EQ(Bar().m_nMistakesLeft, 1) << "the mistake is counted at once";
  Tick();
  EXPECT_EQ(Bar().m_nSteps, steps + 1);
  EXPECT_EQ(game_->m_nGameOverFlag, 0);
  Board().SetDigit(SolutionAt(last.y, last.x));
  EXPECT_EQ(game_->m_nGameOverFlag, 0) << "nothing before the tick";
  Tick();
  EXPECT_EQ(Bar().m_nSteps, steps + 2);
  EXPECT_EQ(game_->m_nGameOverFlag, 1);
  EXPECT_EQ(Bar().m_nMistakesLeft, 1);
}

}  // namespace
}  // namespace tovali::test
