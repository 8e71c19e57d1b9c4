// The Sudoku bottom bar on the headless fixture: the clock, the digit
// buttons and the tab order of a layout without one, the one-time button's
// kinds, the pencil check box, the pencil key and a restored pencil state.
#include <gtest/gtest.h>

#include "foundation/narrow_string.h"
#include "tests/games/sudoku/sudoku_window_support.h"

namespace tovali::test {
namespace {

class SudokuBottomTest : public SudokuWindowTest {
 protected:
  std::string ClockShown() { return CUtf8String(Bar().Clock().m_strText).GetText(); }
};

TEST_F(SudokuBottomTest, TheClockMovesEveryThirtyTicksWithUnlimitedMinutes) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame());
  EXPECT_EQ(ClockShown(), "0:00");
  // The tick that set the level up was the clock's first.
  Tick(28);
  EXPECT_EQ(Bar().m_nPlayTime, 0);
  Tick();
  EXPECT_EQ(Bar().m_nPlayTime, 1);
  EXPECT_EQ(ClockShown(), "0:01");
  Bar().m_nPlayTime = 3724;
  Tick(30);
  EXPECT_EQ(ClockShown(), "62:05");
}

TEST_F(SudokuBottomTest, AMissingDigitIsLeftOutOfTheButtonsAndTheTabOrder) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame(2, {{"sudoku_iphone_btn4", ""}}));
  ASSERT_EQ(Bar().Digits().size(), 8u);
  efcArray<CeWnd*, CeWnd*> stops;
  game_->GetTabStops(&stops);
  std::vector<int32_t> order;
  bool afterBoard = false;
  for (int32_t i = 0; i < stops.GetSize(); ++i) {
    if (afterBoard) order.push_back(stops[i]->m_dwId);
    afterBoard = afterBoard || stops[i] == &Board();
  }
  const std::vector<int32_t> expected = {20389, 20390, 20391, 20393, 20394, 20395, 20396, 20397,
                                         CMD_SUDOKU_PENCIL, CMD_SUDOKU_ERASER, CMD_SUDOKU_ONE_TIME_FILL};
  EXPECT_EQ(order, expected);
}

TEST_F(SudokuBottomTest, TheOneTimeFillShowsOnlyInHardGames) {
  for (int32_t kind : {0, 1, 2, 3}) {
    SCOPED_TRACE(kind);
    ASSERT_NO_FATAL_FAILURE(MakeGame(kind));
    // The bar alone: no level (and no generation) is needed to show it.
    EXPECT_EQ(Bar().SetMode(1, kind), 0);
    EXPECT_EQ(Bar().OneTimeFill().m_bShown != 0, kind == 2);
    EXPECT_TRUE(Bar().Eraser().m_bShown && Bar().PencilBox().m_bShown && Bar().Clock().m_bShown);
    ResetGame();
  }
}

TEST_F(SudokuBottomTest, PencilBoxAndPencilKeySwitchTheBoardsPencilMode) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame());
  CeCheckBox& box = Bar().PencilBox();
  const efcPoint press{26 + 60, 96 + 464 + 96 + 28};
  for (int32_t expected : {1, 0}) {
    game_->FocusTabStop(Bar().Digits().front().get(), 1);
    Tap(press.x, press.y);
    EXPECT_EQ(Bar().m_dwPencilOn, expected);
    EXPECT_EQ(Theme().m_bPencilMode, expected == 1);
    EXPECT_EQ(GetFocusWnd(), &Board()) << "the board takes the focus back";
  }
  // Key 8 at the game window: box and mode together.
  EXPECT_EQ(game_->OnKeyDown(8), 1);
  EXPECT_EQ(box.GetState(), CE_BS_PRESSED);
  EXPECT_TRUE(Theme().m_bPencilMode);
  // Disabled (automatic marks): the key sends the value it had.
  Bar().DisablePencil();
  game_->OnKeyDown(8);
  EXPECT_EQ(box.GetState(), CE_BS_DISABLED);
  EXPECT_EQ(Bar().m_dwPencilOn, 1);
  EXPECT_TRUE(Theme().m_bPencilMode);
}

TEST_F(SudokuBottomTest, ARestoredPencilStateChecksTheBoxAndTheBoardsMode) {
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame());
  SIniSectionInfo* saved = AddProfileSection("saved_bar");
  Bar().m_nPlayTime = 125;
  Bar().m_nSteps = 7;
  Bar().m_nMistakesLeft = 2;
  Bar().m_dwPencilOn = 1;
  ASSERT_EQ(Bar().SaveState(saved), 0);
  ResetGame();
  ASSERT_NO_FATAL_FAILURE(MakePlayingGame());
  SSudokuSavedRun run;
  Bar().FillSavedRun(&run);
  ASSERT_EQ(LoadSudokuSavedRun(saved, 1, &run, nullptr), 0);
  Bar().RestoreSavedRun(run);
  EXPECT_EQ(Bar().PencilBox().GetState(), CE_BS_PRESSED);
  EXPECT_TRUE(Theme().m_bPencilMode);
  EXPECT_EQ(Bar().m_nSteps, 7);
  EXPECT_EQ(Bar().m_nMistakesLeft, 2);
  EXPECT_EQ(Bar().m_nMistakesAll, kSudokuMistakeLimit);
  EXPECT_EQ(ClockShown(), "2:05");
  EXPECT_EQ(Bar().SaveState(nullptr), CE_E_FAIL);
  EXPECT_EQ(LoadSudokuSavedRun(nullptr, 1, &run, nullptr), CE_E_FAIL);
}

}  // namespace
}  // namespace tovali::test
