// What Matches' field and bar show: the scrolled view and its margins, edge
// scrolling, the mini-map's mark, taps and drags, the bar's buttons.
#include "games/matches/matches_view.h"

#include <gtest/gtest.h>

#include "games/matches/matches_board.h"
#include "tests/games/game_fixtures.h"

namespace {

// A 400 x 400 window over a grid of 12 steps of 40 (480 x 480), margins 20.
SMatchesViewLayout Scrolling() {
  SMatchesViewLayout layout;
  layout.window = efcSize{400, 400};
  layout.step = efcSize{40, 40};
  layout.margins = efcRect{20, 20, 20, 20};
  layout.smartScroll = true;
  return layout;
}

}  // namespace

TEST(MatchesView, WithoutSmartScrollTheViewStays) {
  SMatchesViewLayout layout = Scrolling();
  layout.smartScroll = false;
  MatchesView view(layout);
  // Without smart scroll there is no centring: the view starts at offset 0, unlike the -40 of the
  // centred case below.
  EXPECT_EQ(view.View(), (efcRect{0, 0, 400, 400}));
  EXPECT_FALSE(view.SetScrollPos(-50, -50, true));
  view.ScrollToPos(12, 12, EMatchesScroll::kKeyboardMove);
  EXPECT_EQ(view.View(), (efcRect{0, 0, 400, 400}));
}

TEST(MatchesView, MarginsBoundTheEmptySpaceBeyondTheGrid) {
  MatchesView view(Scrolling());
  // The 480-pixel grid is 80 wider than the 400-pixel window, and half of that on each side gives
  // -40. The rect's right is always left + 400.
  EXPECT_EQ(view.View(), (efcRect{-40, -40, 360, 360})) << "centred";
  const struct {
    int32_t left, top;
    efcRect expected;
  } cases[] = {
      {100, 0, {20, 0, 420, 400}},            // left margin
      {-200, -300, {-100, -100, 300, 300}},   // right and bottom margins
      {-60, 15, {-60, 15, 340, 415}},         // within the margins
  };
  // The margins of 20 bound the offset. Its lowest value is -(480 - 400 + 20) = -100, so -200 and
  // -300 both stop there. Its highest is 20, so 100 stops there. Values between the bounds, such
  // as -60 and 15, are kept as they are.
  for (auto c : cases) {
    view.SetScrollPos(c.left, c.top, false);
    EXPECT_EQ(view.View(), c.expected) << c.left << "," << c.top;
  }
}

TEST(MatchesView, EdgeScrollingAtOnceThenEveryTenTicksUntilTheMarginStops) {
  MatchesView view(Scrolling());
  // Position 12 lies at 440, within one step of the right edge.
  view.ScrollToPos(12, 6, EMatchesScroll::kPenOrCursor);
  EXPECT_EQ(view.View().left, -80) << "one step at once";
  EXPECT_EQ(view.EdgeDelay(), 10);
  view.ScrollToPos(12, 6, EMatchesScroll::kPenOrCursor);
  EXPECT_EQ(view.View().left, -80) << "a pen move within the delay only counts down";
  EXPECT_EQ(view.EdgeDelay(), 9);
  int ticks = 0;
  // The loop is capped at 50 ticks, so a view that never moves ends the loop and fails the count
  // instead of hanging.
  while (view.View().left == -80 && ticks < 50) {
    view.ScrollToPos(12, 6, EMatchesScroll::kTick);
    ++ticks;
  }
  EXPECT_EQ(ticks, 10) << "the delay runs out, then the board moves";
  // Another 40-pixel step from -80 would reach -120, and the lower bound of -100 holds it there.
  EXPECT_EQ(view.View().left, -100) << "the right margin stops it";
  EXPECT_EQ(view.EdgeDelay(), -1) << "the next pen move scrolls at once";
  view.ScrollToPos(6, 6, EMatchesScroll::kTick);
  EXPECT_EQ(view.EdgeDelay(), 10) << "away from the edges the delay restarts";

  MatchesView keys(Scrolling());
  // Position 0 lies at -40 in the centred window, past the left edge. The first move scrolls to 0.
  // The second would reach 40 and is held at 20.
  keys.ScrollToPos(0, 6, EMatchesScroll::kKeyboardMove);
  keys.ScrollToPos(0, 6, EMatchesScroll::kKeyboardMove);
  EXPECT_EQ(keys.View().left, 20) << "keyboard moves scroll at once, up to the left margin";
}

TEST(MatchesView, MiniMapMarkTapAndDrag) {
  MatchesView view(Scrolling());
  SMatchesMiniMapLayout layout;
  layout.miniStep = efcSize{10, 10};
  MatchesMiniMap map(layout);
  // A miniStep of 10 against a step of 40 scales everything by a quarter: the offset -40 becomes
  // 10, and the 400-pixel window becomes 100.
  EXPECT_EQ(map.UpdateViewMark(view), (efcRect{10, 10, 110, 110})) << "the window scaled down";

  // The point (5, 100) lies left of the mark. Scaled up, it is board pixel (20, 400). Centring it
  // in the 400-pixel window wants offsets 200 - 20 = 180 and 200 - 400 = -200, which clamp to 20
  // and -100.
  map.PenDown(efcPoint{5, 100}, &view);
  EXPECT_EQ(view.View().left, 20) << "a tap outside the mark centres there (clamped)";
  EXPECT_EQ(view.View().top, -100) << "and the bottom margin holds";

  MatchesView dragged(Scrolling());
  MatchesMiniMap other(layout);
  other.PenDown(efcPoint{60, 60}, &dragged);
  EXPECT_EQ(dragged.View().left, -40) << "a press inside the mark moves nothing";
  // The pen moves 10 mini pixels, which is 40 board pixels. The offset drops from -40 to -80, the
  // mark moves from 10 to 20, and top is untouched.
  other.PenMove(efcPoint{70, 60}, &dragged);
  EXPECT_EQ(dragged.View().left, -80);
  EXPECT_EQ(dragged.View().top, -40);
  EXPECT_EQ(other.UpdateViewMark(dragged).left, 20) << "the mark follows the pen";
}

TEST(MatchesView, BarButtonsFollowTheBoard) {
  const std::string row = ".....-.......";
  auto layout = tovali::test::LayoutFromText("[matches_d0_lev_1]\nb6 = " + row + "\nadd = 2\ns0_0 = " + row +
                                             "\n[matches_d0_lev_2]\nb6 = " + row + "\ndel = 1\ns0_0 = " + row + "\n");
  SMatchesBoardOptions options;
  MatchesBoard board(layout.get(), options, [] { return 0; });
  ASSERT_EQ(board.InitLevel(0, 1), 0);
  // Level 1 of this layout has add = 2 and no del key, so only the add button is shown.
  SMatchesBarButtons buttons = MatchesBarButtons(board);
  EXPECT_TRUE(buttons.addShown && buttons.addEnabled);
  EXPECT_FALSE(buttons.removeShown);
  EXPECT_FALSE(buttons.turnEnabled) << "nothing selected";
  board.InsertMatch();
  board.InsertMatch();
  buttons = MatchesBarButtons(board);
  EXPECT_TRUE(buttons.addShown);
  EXPECT_FALSE(buttons.addEnabled) << "two adds of two";
  EXPECT_FALSE(buttons.removeShown) << "removing an added match is not offered";
  EXPECT_TRUE(buttons.turnEnabled);

  // Level 2 has del = 1 and no add key, so the remove button takes the shown place.
  ASSERT_EQ(board.InitLevel(0, 2), 0);
  buttons = MatchesBarButtons(board);
  EXPECT_TRUE(buttons.removeShown);
  EXPECT_FALSE(buttons.removeEnabled) << "enabled only with a selection";
  board.ToggleSelection();
  EXPECT_TRUE(MatchesBarButtons(board).removeEnabled);
}
