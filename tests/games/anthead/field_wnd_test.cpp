// AntHead's field window: pen picks, the keyboard cursor on free and grid
// boards, the key repeat, the wrong-move frame, the end of a level, the
// drawing of creatures and the checks of the field's layout.
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

#include "foundation/result_codes.h"
#include "tests/games/anthead/anthead_test_support.h"

namespace tovali::test {
namespace {

// Target (shape 0, colour 0) at (50, 50) and a distractor 10 px to its right.
const std::vector<SBoardItem> kCloseBoard = {
    {{0, 0, 0, 0}, 0, 0, 0, 25, 25},
    {{1, 1, 1, 1}, 1, 0, 1, 30, 25},
    {{2, 2, 2, 2}, 2, 1, 0, 80, 80},
};

// A free board: one column at x = 100, creatures at y 60 (target), 20, 100.
const std::vector<SBoardItem> kColumnBoard = {
    {{0, 0, 0, 0}, 0, 0, 0, 50, 30},
    {{1, 1, 1, 1}, 1, 1, 1, 50, 10},
    {{2, 2, 2, 2}, 2, 1, 1, 50, 50},
};

// A grid board: (20, 20) target, (50, 20), (80, 20) and (20, 50).
const std::vector<SBoardItem> kGridBoard = {
    {{0, 0, 0, 0}, 0, 0, 0, 10, 10},
    {{1, 1, 1, 1}, 1, 1, 1, 25, 10},
    {{2, 2, 2, 2}, 2, 1, 1, 40, 10},
    {{1, 2, 1, 2}, 0, 1, 0, 10, 25},
};

class FieldTest : public AntHeadTest {
 protected:
  void SetUp() override {
    AntHeadTest::SetUp();
    ASSERT_EQ(MakeGame(), 0);
    Start(0);
  }
  int32_t Key(int32_t code) {
    const int32_t handled = Field().OnKeyDown(code);
    Field().OnKeyUp(code);
    return handled;
  }
  // Pen down and up on a point of the field.
  void TapField(int32_t x, int32_t y) { Tap(x, kWndTop + y); }
};

TEST_F(FieldTest, PenPicksTheTargetFirstWithinReach) {
  LoadBoard(kCloseBoard, kShape0Colour0, false);
  ASSERT_EQ(Field().Reach(), 14);  // the top antenna's larger side
  // 7 px from the target and 3 px from the distractor: the target wins.
  TapField(57, 50);
  EXPECT_EQ(Board().m_nMovesRight, 1);
  EXPECT_EQ(Board().m_nMovesWrong, 0);
}

TEST_F(FieldTest, PenGivesTheGameWindowBackTheKeys) {
  LoadBoard(kCloseBoard, kShape0Colour0, false);
  struct Case {
    int32_t x, y;
    int32_t right;
    const char* what;
  } cases[] = {
      {240, 450, 0, "a tap on the bar"},
      {50, 50, 1, "a tap on the target, which is picked too"},
  };
  for (const Case& c : cases) {
    Activate(recRoot_.get());
    SetFocus(recRoot_.get());
    ASSERT_NE(GetActiveWnd(), game_.get());
    TapField(c.x, c.y);
    EXPECT_EQ(GetActiveWnd(), game_.get()) << c.what;
    EXPECT_EQ(Board().m_nMovesRight, c.right) << c.what;
  }
  EXPECT_EQ(GetFocusWnd(), game_.get());
}

TEST_F(FieldTest, PenFarFromEveryCreatureOnlyClearsTheCursor) {
  LoadBoard(kCloseBoard, kShape0Colour0, false);
  Key(1);
  ASSERT_GE(Board().m_nCursor, 0);
  TapField(150, 20);
  EXPECT_EQ(Board().m_nCursor, -1);
  EXPECT_EQ(Board().m_nMovesRight + Board().m_nMovesWrong, 0);
  // A distractor alone within reach is a wrong pick.
  TapField(160, 160);
  EXPECT_EQ(Board().m_nMovesWrong, 1);
}

TEST_F(FieldTest, RightPickBringsTheNextBoardAndRestsThePen) {
  LoadBoard(kCloseBoard, kShape0Colour0, false);
  TapField(50, 50);
  ASSERT_EQ(Board().m_nMovesRight, 1);
  EXPECT_EQ(Board().m_nFieldsLeft, 1);
  // Pen input rests for 15 ticks: a tap on the new target is lost.
  const SAntHeadItem target = Board().Item(0);
  TapField(target.x, target.y);
  EXPECT_EQ(Board().m_nMovesRight, 1);
  Tick(16);
  TapField(target.x, target.y);
  EXPECT_EQ(Board().m_nMovesRight, 2);
}

TEST_F(FieldTest, SelectWithoutCursorDoesNothingAndFirstArrowOnlyPlacesIt) {
  LoadBoard(kColumnBoard, kShape0Colour0, false);
  EXPECT_EQ(Key(5), 1);
  EXPECT_EQ(Board().m_nMovesRight + Board().m_nMovesWrong, 0);
  // The field's centre is (100, 100): the creature at y 100 is nearest.
  Key(1);
  EXPECT_EQ(Board().m_nCursor, 2);
}

TEST_F(FieldTest, EveryBoardShowsItsCursorFromItsFirstTick) {
  LoadBoard(kColumnBoard, kShape0Colour0, false);
  Activate(game_.get());
  SetFocus(game_.get());
  // Where a first arrow used to put it: the creature nearest the centre.
  Tick(1);
  EXPECT_EQ(Board().m_nCursor, 2);
  // So the first arrow already moves it, and select picks where it stands.
  Key(1);
  EXPECT_EQ(Board().m_nCursor, 0);
  Key(5);
  ASSERT_EQ(Board().m_nMovesRight, 1);
  // The next board too, before any key.
  Tick(1);
  EXPECT_GE(Board().m_nCursor, 0);
  // Without the keys the board shows no cursor, and places none.
  LoadBoard(kColumnBoard, kShape0Colour0, false);
  Activate(recRoot_.get());
  SetFocus(recRoot_.get());
  Tick(1);
  EXPECT_EQ(Board().m_nCursor, -1);
}

struct SCursorStep {
  int32_t code;
  int32_t cursor;
  const char* what;
};

TEST_F(FieldTest, CursorWalksFreeAndGridBoardsByDirection) {
  struct Walk {
    const std::vector<SBoardItem>* board;
    bool grid;
    std::vector<SCursorStep> steps;
  } walks[] = {
      {&kColumnBoard, false,
       {
           {2, 2, "free: first press, nearest to the centre (y 100)"},
           {4, 2, "free: right, nothing beside the column: stays"},
           {2, 1, "free: down from the lowest wraps to the top (y 20)"},
           {2, 0, "free: down, y 60"},
           {3, 0, "free: left, nothing beside the column: stays"},
           {1, 1, "free: up, y 20"},
           {1, 2, "free: up from the top wraps to the lowest (y 100)"},
           {1, 0, "free: up, y 60"},
       }},
      {&kGridBoard, true,
       {
           {3, 2, "grid: first press, (80, 20) is nearest to the centre"},
           {3, 1, "grid: left, (50, 20)"},
           {3, 0, "grid: left, (20, 20) before (20, 50)"},
           {3, 2, "grid: nothing left of it, wraps to the row's far end"},
           {2, 3, "grid: down, (20, 50) is the only one below"},
           {2, 0, "grid: nothing below, wraps to the column's top"},
       }},
  };
  for (const Walk& walk : walks) {
    LoadBoard(*walk.board, kShape0Colour0, walk.grid);
    for (const SCursorStep& step : walk.steps) {
      Key(step.code);
      EXPECT_EQ(Board().m_nCursor, step.cursor) << step.what;
    }
  }
  Key(5);  // the cursor is on the target: a right pick
  EXPECT_EQ(Board().m_nMovesRight, 1);
}

TEST_F(FieldTest, HeldKeyRepeatsOnTheEleventhTickThenEverySixth) {
  LoadBoard(kColumnBoard, kShape0Colour0, false);
  Field().OnKeyDown(2);  // places the cursor
  std::vector<int32_t> moves;
  int32_t last = Board().m_nCursor;
  for (int32_t tick = 1; tick <= 23; ++tick) {
    Tick(1);
    if (Board().m_nCursor != last) moves.push_back(tick);
    last = Board().m_nCursor;
  }
  EXPECT_EQ(moves, (std::vector<int32_t>{11, 17, 23}));
  Field().OnKeyUp(2);
  Tick(12);
  EXPECT_EQ(Board().m_nCursor, last);
}

TEST_F(FieldTest, WrongMoveFrameShowsForItsTimePlusOneTick) {
  struct Case {
    const char* time;
    int32_t ticksShown;
  } cases[] = {{"wrong_move_time = 3", 4}, {"wrong_move_time = 0", 1}};
  for (const Case& c : cases) {
    ASSERT_EQ(MakeGame("wrong_move_time = 3", c.time), 0);
    Start(0);
    LoadBoard(kCloseBoard, kShape0Colour0, false);
    Frame();
    EXPECT_NE(Pixel(0, kWndTop + 100), 0x00FF0000u);
    TapField(160, 160);
    ASSERT_EQ(Board().m_nMovesWrong, 1);
    int32_t shown = 0;
    while (Field().WrongMoveCountdown() >= 0 && shown < 100) {
      // The frame's blue edge, two pixels wide, along the field's left side.
      Frame();
      if (Field().WrongMoveCountdown() >= 0) {
        EXPECT_EQ(Pixel(1, kWndTop + 100), 0x00FF0000u) << c.time;
      }
      ++shown;
    }
    EXPECT_EQ(shown, c.ticksShown) << c.time;
    Frame();
    EXPECT_NE(Pixel(1, kWndTop + 100), 0x00FF0000u) << c.time;
  }
}

TEST_F(FieldTest, LastRightPickEndsPlayBeforeAnyNewBoard) {
  // Easy: three boards. The player sees exactly three.
  int32_t boards = 1;
  while (Board().m_nFieldsLeft > 0) {
    Field().SelectItem(0);
    ++boards;
  }
  EXPECT_EQ(boards, 3);
  const SAntHeadItem lastTarget = Board().Item(0);
  const uint32_t lastFilter = Board().m_dwFeaturesFilter;
  recRoot_->messages.clear();
  Field().SelectItem(0);
  EXPECT_EQ(Board().m_nMovesRight, 3);
  // The board stays as it was and the run is over.
  EXPECT_EQ(Board().m_dwFeaturesFilter, lastFilter);
  EXPECT_EQ(Board().Item(0).features, lastTarget.features);
  EXPECT_EQ(Board().Item(0).x, lastTarget.x);
  std::vector<int32_t> codes = recRoot_->Codes();
  EXPECT_NE(std::find(codes.begin(), codes.end(), MSG_MG_FINISHED), codes.end());
  EXPECT_EQ(info_.param[0], 3);
}

TEST_F(FieldTest, CreaturesAreDrawnIntoTheBackgroundWithCachedBodies) {
  LoadBoard(kCloseBoard, kShape0Colour0, false);
  Frame();
  // The third creature: body colour 1, a texture spot in its middle, the
  // top antenna above it.
  const int32_t cx = 160;
  const int32_t cy = kWndTop + 160;
  EXPECT_TRUE(NearColour(Pixel(cx + 5, cy + 5), kCreatureColours[1])) << std::hex << Pixel(cx + 5, cy + 5);
  EXPECT_EQ(Pixel(cx, cy), 0x00000000u);
  EXPECT_EQ(Pixel(cx, cy - 12), kAntennaColour);
  EXPECT_EQ(Pixel(cx + 30, cy), kBackColour);
  // Bodies are made once per shape, colour and texture.
  EXPECT_EQ(Field().CachedBodies(), 3);
  game_->Invalidate();
  Frame();
  LoadBoard(kCloseBoard, kShape0Colour0, false);
  Frame();
  EXPECT_EQ(Field().CachedBodies(), 3);
}

TEST_F(FieldTest, CursorIsDrawnAroundItsCreatureWhileItBlinksOn) {
  LoadBoard(kColumnBoard, kShape0Colour0, false);
  Key(2);
  Frame();
  // The cursor frame (20 x 20) centred on (100, 100), under nothing else.
  EXPECT_EQ(Pixel(100 - 9, kWndTop + 100 - 9), kCursorColour);
  // The blink (value 1, low -2, high 2) hides it while it runs up again.
  bool hidden = false;
  for (int32_t tick = 0; tick < 12 && !hidden; ++tick) {
    Frame();
    hidden = Pixel(100 - 9, kWndTop + 100 - 9) != kCursorColour;
  }
  EXPECT_TRUE(hidden);
}

TEST_F(FieldTest, ImpossibleLayoutFailsTheGameWindow) {
  struct Case {
    const char* from;
    const char* to;
    const char* what;
  } cases[] = {
      {"rect = 0 0 200 200", "rect = 0 0 28 200", "the field is not wider than two creatures"},
      {"easy_gen_var = 1234 2 4 3", "easy_gen_var = 1234 2 0 3", "a level without creatures"},
      {"hard_gen_var = 1234 4 6 2", "hard_gen_var = 1234 4 6 0", "a level without boards"},
      {"shapes = 12005", "shapes = 12006", "shapes that are not masks"},
      {"shapes = 12005", "", "no shapes"},
      {"colors_count = 4", "colors_count = 1", "no colours"},
      {"colors_count = 4", "colors_count = 5", "a colour missing"},
      {"antennas_b = 12004", "", "an antenna picture missing"},
      {"pixel_size = 2", "pixel_size = 0", "pixel size 0"},
  };
  for (const Case& c : cases) EXPECT_NE(MakeGame(c.from, c.to), 0) << c.what;
  EXPECT_EQ(MakeGame(), 0);
}

}  // namespace
}  // namespace tovali::test
