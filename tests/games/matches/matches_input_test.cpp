// Pen and keys on Matches' board: tap and hold, drag with snapping, swipes
// over a scrolling board, arrow keys and their repeat.
#include "games/matches/matches_input.h"

#include <gtest/gtest.h>

#include "tests/games/game_fixtures.h"

namespace {

// The unit square with corners (4, 4) and (6, 6); steps of 40 pixels.
struct InputFixture {
  // The same smartScroll flag goes to the board options and to the view layout, so both agree on
  // whether the board scrolls.
  explicit InputFixture(bool smartScroll = false)
      : layout(tovali::test::LayoutFromText("[matches_d0_lev_1]\nb4 = .....-.......\nb5 = ....|.|......\n"
                                            "b6 = .....-.......\ns0_0 = -............\n")),
        board(layout.get(), SMatchesBoardOptions{{3}, smartScroll}, [] { return 0; }),
        view(ViewLayout(smartScroll)),
        input(&board, &view) {
    // Items exist only after InitLevel, so it runs here before any test reads Items().
    board.InitLevel(0, 1);
  }
  // The 20-pixel margins are the limit where View().left stops in the swipe test.
  static SMatchesViewLayout ViewLayout(bool smartScroll) {
    SMatchesViewLayout layout;
    layout.window = efcSize{400, 400};
    layout.step = efcSize{40, 40};
    layout.margins = efcRect{20, 20, 20, 20};
    layout.smartScroll = smartScroll;
    return layout;
  }
  // The point of a position in window pixels.
  efcPoint At(int32_t x, int32_t y) const { return view.PointOf(x, y); }
  // Members are built in declaration order, and that order is needed: the board keeps the parsed
  // layout, and the input takes the board and the view.
  std::unique_ptr<CeIniParser> layout;
  MatchesBoard board;
  MatchesView view;
  MatchesInput input;
};

// Takes every point inside a match's box as a hit.
const MatchesMaskTest kSolid = [](const SMatchesItem&, efcPoint) { return true; };

efcPoint Plus(efcPoint p, int32_t dx, int32_t dy) { return efcPoint{p.x + dx, p.y + dy}; }

}  // namespace

TEST(MatchesInput, TapSelectsAndHighlightsAtPenUp) {
  InputFixture f;
  // The press selects at once but highlights only at pen up; the 3-pixel offset stays inside item
  // 0 at (5, 4).
  EXPECT_TRUE(f.input.PenDown(Plus(f.At(5, 4), 3, 3), kSolid));
  ASSERT_EQ(f.board.SelectedIndex(), 0);
  EXPECT_EQ(f.board.Items()[0].flags, 0);
  f.input.PenUp(Plus(f.At(5, 4), 3, 3));
  EXPECT_EQ(f.board.Items()[0].flags, kMatchHighlighted);
}

// Tick returns true and highlights item 1 at (4, 5) on the sixth tick, and on none before it.
TEST(MatchesInput, HoldingStillHighlightsOnTheSixthTick) {
  InputFixture f;
  f.input.PenDown(f.At(4, 5), kSolid);
  for (int tick = 1; tick <= 5; ++tick) {
    f.input.Tick(true);
    EXPECT_EQ(f.board.Items()[1].flags, 0) << tick;
  }
  EXPECT_TRUE(f.input.Tick(true));
  EXPECT_EQ(f.board.Items()[1].flags, kMatchHighlighted);
}

TEST(MatchesInput, MasksDecideHitsAndMissesDropTheSelection) {
  InputFixture f;
  const MatchesMaskTest empty = [](const SMatchesItem&, efcPoint) { return false; };
  EXPECT_FALSE(f.input.PenDown(f.At(5, 4), empty)) << "nothing hit, nothing to drag on a fixed board";
  f.board.ToggleSelection();  // the cursor starts on (5, 4)
  ASSERT_TRUE(f.board.HasSelection());
  // A miss with a solid mask drops the selection and cursor mode but keeps the cursor where it
  // was.
  f.input.PenDown(f.At(0, 0), kSolid);
  EXPECT_FALSE(f.board.HasSelection());
  EXPECT_EQ(f.board.Cursor(), (efcPoint{5, 4}));
  EXPECT_FALSE(f.board.CursorMode());
  // The box of a match is two steps square around its point.
  const MatchesMaskTest corner = [](const SMatchesItem&, efcPoint inside) { return inside.x == 0 && inside.y == 0; };
  // 39 pixels up and left of (6, 5) is the box's first pixel, inside (0, 0), so item 2 is still
  // selected.
  f.input.PenDown(Plus(f.At(6, 5), -39, -39), corner);
  EXPECT_EQ(f.board.SelectedIndex(), 2);
}

TEST(MatchesInput, DraggedMatchSnapsAtHalfAStep) {
  InputFixture f;
  const efcPoint down = Plus(f.At(5, 4), 5, 5);
  f.input.PenDown(down, kSolid);
  f.input.PenMove(Plus(down, 30, 30));
  EXPECT_EQ(f.board.Items()[0].x, 5) << "before the hold runs out nothing moves";
  // Six ticks end the hold; from here moves drag the match by whole 40-pixel steps, rounded at 20
  // pixels.
  for (int i = 0; i < 6; ++i) f.input.Tick(true);
  f.input.PenMove(Plus(down, 19, 0));
  EXPECT_EQ(f.board.Items()[0].x, 5) << "less than half a step";
  f.input.PenMove(Plus(down, 20, 0));
  EXPECT_EQ(f.board.Items()[0].x, 6) << "half a step goes on";
  f.input.PenMove(Plus(down, 500, 0));
  // 500 pixels is 12.5 steps past column 5, clamped to 12.
  EXPECT_EQ(f.board.Items()[0].x, 12) << "clamped to the grid";
  f.input.PenUp(Plus(down, 500, 0));
  EXPECT_EQ(f.board.Items()[0].flags, kMatchHighlighted);
}

TEST(MatchesInput, QuickSwipeOnAScrollingBoardMovesTheBoard) {
  InputFixture f(true);
  const efcPoint down = Plus(f.At(5, 4), 2, 2);
  f.input.PenDown(down, kSolid);
  // One tick is short of the six-tick hold, so the next move swipes the board instead of dragging
  // the match.
  f.input.Tick(true);
  f.input.PenMove(Plus(down, 30, 30));
  EXPECT_FALSE(f.board.HasSelection()) << "the selection is dropped";
  EXPECT_EQ(f.view.View().left, -10) << "the board follows the pen";
  // A further 170 pixels would put View().left at 160; it stops at 20.
  f.input.PenMove(Plus(down, 200, 30));
  EXPECT_EQ(f.view.View().left, 20) << "up to the left margin";
  EXPECT_EQ(f.board.Items()[0].x, 5) << "the match stayed";
}

TEST(MatchesInput, ArrowKeysRepeatAfterElevenTicksThenEverySix) {
  InputFixture f;
  EXPECT_EQ(f.input.KeyDown(kMatchesKeyRight), 1);
  EXPECT_EQ(f.board.Cursor(), (efcPoint{6, 4}));
  int moves = 0;
  // Held, the key repeats on ticks 11, 17 and 23, so x ends at 9.
  for (int tick = 1; tick <= 23; ++tick) {
    f.input.Tick(true);
    if (f.board.Cursor().x != 6 + moves) {
      ++moves;
      EXPECT_TRUE(tick == 11 || tick == 17 || tick == 23) << tick;
    }
  }
  EXPECT_EQ(moves, 3);
  f.input.KeyUp(kMatchesKeyRight);
  f.input.Tick(true);
  EXPECT_EQ(f.board.Cursor().x, 9);

  EXPECT_EQ(f.input.KeyDown(kMatchesKeyLeft), 1);
  EXPECT_EQ(f.input.KeyDown(7), 0) << "not a field key";
  // Only KeyDown's own step remains, 9 to 8.
  f.input.Tick(false);
  EXPECT_EQ(f.board.Cursor().x, 8) << "no repeat while the game is not active";
}

// The cursor is the board's look: a board dragged away from it brings it
// along to the nearest position still in view, so the keys act where the
// player can see.
TEST(MatchesInput, ABoardDraggedAwayFromTheCursorKeepsItInView) {
  InputFixture f(true);
  // Six Left presses bring the cursor to (0, 6), the leftmost column.
  for (int i = 0; i < 6; ++i) f.input.KeyDown(kMatchesKeyLeft);
  f.input.KeyUp(kMatchesKeyLeft);
  ASSERT_EQ(f.board.Cursor(), (efcPoint{0, 6}));
  const MatchesMaskTest empty = [](const SMatchesItem&, efcPoint) { return false; };
  // The empty mask hits no match, yet on a scrolling board PenDown returns true, unlike on the
  // fixed board in the mask test.
  const efcPoint down{200, 380};
  ASSERT_TRUE(f.input.PenDown(down, empty)) << "a press beside every match drags the board";
  f.input.PenMove(Plus(down, -300, 0));
  f.input.PenUp(Plus(down, -300, 0));
  ASSERT_LT(f.view.View().left, 0) << "the board's left edge went out of view";
  const efcPoint at = f.At(f.board.Cursor().x, f.board.Cursor().y);
  EXPECT_GE(at.x, 0);
  EXPECT_LT(at.x, 40) << "the nearest position in view";
  EXPECT_EQ(f.board.Cursor().y, 6) << "a row already in view stays";
}
