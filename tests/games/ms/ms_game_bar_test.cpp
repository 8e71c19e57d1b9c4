// MS's bottom bar: the mode pair, the zoom buttons, the clock and the mines
// left, as a player taps and plays.
#include <gtest/gtest.h>

#include "tests/games/ms/ms_window_support.h"

namespace tovali::test {
namespace {

using MSBarTest = MSWindowTest;

// The bar starts at y = 96 + 616 on the screen.
constexpr int32_t kBarTop = 96 + 616;

TEST_F(MSBarTest, ModePairSwitchesBetweenOpeningAndFlagging) {
  MakeGame(0);
  EXPECT_TRUE(Bar().FlagCheckBox().m_bShown);
  EXPECT_FALSE(Bar().FieldCheckBox().m_bShown);
  Tap(40, kBarTop + 40);  // the flag check box
  EXPECT_EQ(Play().m_bFlagMode, 1);
  EXPECT_TRUE(Bar().FieldCheckBox().m_bShown);
  EXPECT_FALSE(Bar().FlagCheckBox().m_bShown);
  Tick();
  EXPECT_EQ(Play().m_bFlagMode, 1) << "the hidden flag check box keeps the mode";
  Tap(40, kBarTop + 40);  // now the field check box
  Tick();
  EXPECT_EQ(Play().m_bFlagMode, 0);
  EXPECT_TRUE(Bar().FlagCheckBox().m_bShown);

  // Key 8 switches too, also in the zoomed view; a new level is in open mode.
  game_->ZoomIn();
  EXPECT_EQ(game_->OnKeyDown(8), 1);
  EXPECT_EQ(Play().m_bFlagMode, 1);
  EXPECT_TRUE(Field().Theme().IsZoomed());
  Tick();
  EXPECT_EQ(Play().m_bFlagMode, 1);
  game_->StartLevel(0, 0);
  EXPECT_EQ(Play().m_bFlagMode, 0);
  EXPECT_TRUE(Bar().FlagCheckBox().m_bShown);
}

// The zoomed view is the pen's magnifier: its cursor shows on the larger
// board as the board's focus look, kept in view when the pen drags the
// board; any key, the select key included, only brings the whole board back,
// as the unzoom button does, and neither moves the cursor nor opens a cell.
TEST_F(MSBarTest, ZoomButtonsSwapAndAnyKeyOnlyLeavesTheZoom) {
  MakeGame(2);
  ASSERT_GT(Play().Field().Width() * 48, 360) << "a board wider than the zoom view";
  Tap(130, kBarTop + 40);
  EXPECT_TRUE(Field().Theme().IsZoomed());
  EXPECT_TRUE(Bar().UnzoomButton().m_bShown);
  EXPECT_FALSE(Bar().ZoomButton().m_bShown);
  const efcRect view = Field().Theme().ZoomRect();
  const auto inView = [&] {
    const efcRect cell = Field().Theme().View().ZoomedCursorRect();
    return cell.left >= view.left && cell.top >= view.top && cell.right <= view.right && cell.bottom <= view.bottom;
  };
  // The pen drags the board: the cursor comes along to a cell still in view.
  const efcPoint scrolled = Field().Theme().View().Scroll();
  PenDown(240, 96 + 200);
  for (int32_t step = 1; step <= 10; ++step) PenMove(240 - 30 * step, 96 + 200 - 30 * step);
  PenUp(240 - 300, 96 + 200 - 300);
  Frame(1);
  EXPECT_NE(Field().Theme().View().Scroll(), scrolled) << "the pen moved the board";
  EXPECT_TRUE(Field().Theme().CursorShown());
  EXPECT_TRUE(inView()) << "after the drag";
  EXPECT_EQ(WholeRepaintDifference(), "");

  for (int32_t key : {2, 5}) {
    SCOPED_TRACE(key);
    if (!Field().Theme().IsZoomed()) Tap(130, kBarTop + 40);
    ASSERT_TRUE(Field().Theme().IsZoomed());
    const SMSCellPos cursor = Field().Theme().View().Cursor();
    EXPECT_EQ(game_->OnKeyDown(key), 1);
    game_->OnKeyUp(key);
    Frame(1);
    EXPECT_FALSE(Field().Theme().IsZoomed()) << "the key left the zoom";
    EXPECT_TRUE(Bar().ZoomButton().m_bShown);
    EXPECT_FALSE(Bar().UnzoomButton().m_bShown);
    EXPECT_EQ(Field().Theme().View().Cursor().row, cursor.row) << "and moved nothing";
    EXPECT_EQ(Field().Theme().View().Cursor().column, cursor.column);
    EXPECT_FALSE(Play().Field().IsOpened(cursor.row, cursor.column)) << "nor opened its cell";
    EXPECT_EQ(FocusLookFault(), "");
    EXPECT_EQ(WholeRepaintDifference(), "");
  }
}

TEST_F(MSBarTest, ClockAndMinesLeftFollowThePlay) {
  MakeGame(0);
  Board({"*.*....", ".......", ".......", ".......", ".......", ".......", "......."});
  Tick();
  EXPECT_TRUE(Bar().TimeText().m_strText == L"00:00:00");
  Tick(30);
  EXPECT_TRUE(Bar().TimeText().m_strText == L"00:00:01");
  EXPECT_TRUE(Bar().MinesText().m_strText == L"2") << "the bare number beside the bomb picture";
  Bar().SetFlagMode();
  TapCell(5, 5);
  TapCell(5, 6);
  TapCell(6, 6);
  Tick();
  EXPECT_TRUE(Bar().MinesText().m_strText == L"-1") << "more flags than bombs left";
  Bar().SetOpenMode();
  TapCell(0, 0);
  Tick();
  EXPECT_TRUE(Bar().MinesText().m_strText == L"-2");
  TapCell(0, 2);
  Tick();
  ASSERT_TRUE(Play().IsOver());
  EXPECT_TRUE(Bar().MinesText().m_strText == L"0") << "nothing left once play is over";
}

TEST_F(MSBarTest, DifficultyOutsideTheThreeScoresNothing) {
  MakeGame(5);
  EXPECT_EQ(Play().Field().Width(), -1) << "no board for an unknown difficulty";
  Play().m_nRightAnswersCount = 10;
  Play().m_nPlayTime = 100;
  EXPECT_EQ(Play().CalcScore(), 0);
}

}  // namespace
}  // namespace tovali::test
