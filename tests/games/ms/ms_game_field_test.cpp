// MS's field window: the pen and keys of a player turned into moves, with
// the board, counters and end of play they lead to.
#include <gtest/gtest.h>

#include <cstdlib>
#include <vector>

#include "tests/games/ms/ms_window_support.h"

namespace tovali::test {
namespace {

using MSFieldTest = MSWindowTest;

TEST_F(MSFieldTest, FirstTapIsSafeInEitherMode) {
  struct Case {
    bool flagMode;
    int32_t row, column;
    const char* what;
  } cases[] = {{false, 0, 0, "open mode, corner"},
               {false, 3, 3, "open mode, middle"},
               {true, 6, 3, "flag mode, edge"}};
  for (const Case& c : cases) {
    MakeGame(0);
    if (c.flagMode) Bar().SetFlagMode();
    TapCell(c.row, c.column);
    const CMSField& field = Play().Field();
    int32_t bombs = 0;
    for (int32_t row = 0; row < 7; ++row) {
      for (int32_t column = 0; column < 7; ++column) {
        bombs += field.IsBomb(row, column) ? 1 : 0;
        if (std::abs(row - c.row) <= 1 && std::abs(column - c.column) <= 1) {
          EXPECT_FALSE(field.IsBomb(row, column)) << c.what;
        }
      }
    }
    EXPECT_EQ(bombs, 5) << c.what << ": easy plays 5 bombs";
    EXPECT_EQ(field.IsFlagged(c.row, c.column), c.flagMode) << c.what;
    EXPECT_EQ(field.IsOpened(c.row, c.column), !c.flagMode) << c.what;
    ResetGame();
  }
}

TEST_F(MSFieldTest, OpeningsCountRightMovesAndAnExplosionCostsButPlayGoesOn) {
  MakeGame(0);
  Board({"*......", ".......", ".......", ".......", ".......", ".......", "......*"});
  TapCell(3, 3);  // the flood opens everything but the two bombs' corners
  const int32_t opened = Play().m_nRightAnswersCount;
  EXPECT_EQ(opened, 47);
  EXPECT_TRUE(Play().IsOver()) << "every safe cell is open";

  ResetGame();
  MakeGame(0);
  Board({"*.*....", ".......", ".......", ".......", ".......", ".......", "......."});
  TapCell(0, 0);
  EXPECT_TRUE(Play().Field().IsExploded(0, 0));
  EXPECT_EQ(Play().m_nWrongAnswersCount, 1);
  EXPECT_FALSE(Play().IsOver()) << "one bomb of two: play goes on";
  EXPECT_EQ(game_->GetMinesLeft(), 1);
  TapCell(0, 0);  // an exploded bomb: nothing
  EXPECT_EQ(Play().m_nWrongAnswersCount, 1);
  TapCell(0, 2);
  EXPECT_TRUE(Play().IsOver()) << "as many bombs exploded as the board holds";
  EXPECT_EQ(info_.PlayerScore, 2 * -1200);
}

TEST_F(MSFieldTest, StrokeAcrossACellTogglesItsFlagWithoutSound) {
  MakeGame(0);
  Board({"*......", ".......", ".......", ".......", ".......", ".......", "......*"});
  const efcPoint at = CellCenter(2, 2);
  PenDown(at.x - 13, at.y);
  PenMove(at.x, at.y);
  PenUp(at.x + 13, at.y);  // 26 pixels: more than the gesture offset
  EXPECT_TRUE(Play().Field().IsFlagged(2, 2));
  EXPECT_EQ(Play().m_nRightAnswersCount, 0);
  EXPECT_EQ(game_->GetMinesLeft(), 1);
  PenDown(at.x, at.y - 13);
  PenUp(at.x, at.y + 13);
  EXPECT_FALSE(Play().Field().IsFlagged(2, 2));
}

TEST_F(MSFieldTest, TapOnASatisfiedNumberOpensAroundIt) {
  struct Case {
    const char* flagged;  // the cell flagged next to the number (1, 0)
    int32_t wrong;
    const char* what;
  } cases[] = {{"0 0", 0, "the bomb is flagged: the rest opens"},
               {"2 0", 1, "a wrong flag: the bomb goes off"}};
  for (const Case& c : cases) {
    MakeGame(0);
    Board({"*......", ".......", ".......", ".......", ".......", ".......", "......*"});
    TapCell(1, 0);  // a 1
    const int32_t row = c.flagged[0] - '0';
    Play().Field().SetFlag(row, 0);
    TapCell(1, 0);
    EXPECT_EQ(Play().m_nWrongAnswersCount, c.wrong) << c.what;
    EXPECT_TRUE(Play().Field().IsOpened(1, 1)) << c.what;
    EXPECT_TRUE(Play().Field().IsOpened(0, 1)) << c.what;
    ResetGame();
  }
}

TEST_F(MSFieldTest, ZoomedDragScrollsTheBoardAndSelectsNothing) {
  MakeGame(2);
  Board({"*..............", "...............", "...............", "...............",
         "...............", "...............", "...............", "...............",
         "...............", "...............", "...............", "...............",
         "...............", "...............", "..............*"});
  game_->ZoomIn();
  ASSERT_TRUE(Field().Theme().IsZoomed());
  // The window onto the board starts at (40, 40) of the field; 48-pixel cells.
  PenDown(200, 96 + 200);
  PenMove(150, 96 + 160);
  PenMove(100, 96 + 120);
  PenUp(100, 96 + 120);
  EXPECT_EQ(Play().m_nRightAnswersCount, 0) << "a drag opens nothing";
  EXPECT_EQ(Field().Theme().View().Scroll().x, -100);
  EXPECT_EQ(Field().Theme().View().Scroll().y, -80);
  // Cell (1, 2) now lies at 40 - 100 + 2 * 48 = 36 .. 84 across, 40 - 80 + 48 = 8 .. 56 down.
  Tap(60, 96 + 45);
  EXPECT_TRUE(Play().Field().IsOpened(1, 2));
}

TEST_F(MSFieldTest, KeyboardCursorStartsInTheMiddleAndHeldArrowsRepeat) {
  MakeGame(0);
  Board({"*......", ".......", ".......", ".......", ".......", ".......", "......*"});
  Frame();
  EXPECT_TRUE(Field().Theme().CursorShown()) << "the board shows where the keys act from its first frame";
  EXPECT_EQ(Field().Theme().View().Cursor(), (SMSCellPos{3, 3}));
  EXPECT_EQ(FocusLookFault(), "");
  game_->OnKeyDown(4);  // the first arrow already moves it
  EXPECT_EQ(Field().Theme().View().Cursor(), (SMSCellPos{3, 4}));
  std::vector<int32_t> columns;
  for (int32_t tick = 1; tick <= 14; ++tick) {
    Tick();
    columns.push_back(Field().Theme().View().Cursor().column);
  }
  // Held: the 11th tick moves it, then every third tick.
  EXPECT_EQ(columns, (std::vector<int32_t>{4, 4, 4, 4, 4, 4, 4, 4, 4, 4, 5, 5, 5, 6}));
  game_->OnKeyUp(4);
  Tick(5);
  EXPECT_EQ(Field().Theme().View().Cursor().column, 6);
  for (int32_t frame = 0; frame < 4; ++frame) {
    Frame();
    EXPECT_EQ(WholeRepaintDifference(), "") << "the cursor's animation steps by ticks, not by paints";
    EXPECT_EQ(FocusLookFault(), "") << "every phase of its animation is one look";
  }
  game_->OnKeyDown(4);  // wraps to the first column
  game_->OnKeyUp(4);
  EXPECT_EQ(Field().Theme().View().Cursor().column, 0);

  // After the trainer's box nothing may hold the focus: the keys still reach
  // the field, and so does the repeat.
  SetFocus(nullptr);
  game_->OnKeyDown(2);
  Tick(11);
  game_->OnKeyUp(2);
  EXPECT_EQ(Field().Theme().View().Cursor().row, 5);
  // Select opens the cell under the cursor (and, on this board, finishes it:
  // a finished board takes no more keys).
  game_->OnKeyDown(5);
  EXPECT_TRUE(Play().Field().IsOpened(5, 0));
}

TEST_F(MSFieldTest, FinishedBoardTakesNoMorePenAndReportsOnce) {
  MakeGame(0);
  Board({"*......", ".......", ".......", ".......", ".......", ".......", "......*"});
  TapCell(3, 3);
  ASSERT_TRUE(Play().IsOver());
  const SMiniGameInfo result = info_;
  EXPECT_EQ(Field().m_nStylusMode, 0);
  Play().Field().SetFlag(0, 0);  // a stale flag on a bomb, as a player could not set now
  game_->OnKeyDown(1);
  game_->OnKeyDown(5);  // the select key still arrives; the result stays
  EXPECT_EQ(info_.PlayerScore, result.PlayerScore);
  EXPECT_EQ(Play().m_cyclesToGameOver, 60) << "the pause is not started again";
}

}  // namespace
}  // namespace tovali::test
