// What Matches' field and bar show of the board (games/matches/matches_view.h).
#include "games/matches/matches_view.h"

#include "games/matches/matches_board.h"

namespace {

// Ticks a position must stay near an edge before the board scrolls again.
constexpr int32_t kEdgeScrollDelay = 10;

}  // namespace

// With smart scroll the grid is centred at once; without it position (0, 0) stays at the window's
// top-left for good, since every scrolling method returns early.
MatchesView::MatchesView(const SMatchesViewLayout& layout)
    : layout_(layout), view_{0, 0, layout.window.width, layout.window.height} {
  if (layout_.smartScroll) Centre();
}

efcPoint MatchesView::PointOf(int32_t x, int32_t y) const {
  return efcPoint{view_.left + layout_.step.width * x, view_.top + layout_.step.height * y};
}

// Sets the view directly, without SetScrollPos's margin limits: a window 240 wide and a grid of 12
// x 30 = 360 give left = 120 - 180 = -60, an overhang of 60 on each side.
void MatchesView::Centre() {
  if (!layout_.smartScroll) return;
  const efcSize grid = GridExtent();
  view_.left = layout_.window.width / 2 - grid.width / 2;
  view_.top = layout_.window.height / 2 - grid.height / 2;
  view_.right = view_.left + layout_.window.width;
  view_.bottom = view_.top + layout_.window.height;
}

bool MatchesView::SetScrollPos(int32_t left, int32_t top, bool force) {
  if (!layout_.smartScroll) return false;
  if (!force && left == view_.left && top == view_.top) return false;
  const efcSize grid = GridExtent();
  const int32_t width = layout_.window.width;
  const int32_t height = layout_.window.height;
  const efcRect& m = layout_.margins;
  // Never more empty space beyond the grid than the margins allow.
  if (left > m.left) {
    left = m.left;
  } else if (left + grid.width + m.right < width) {
    left = width - grid.width - m.right;
  }
  if (top > m.top) {
    top = m.top;
  } else if (top + grid.height + m.bottom < height) {
    top = height - grid.height - m.bottom;
  }
  view_ = efcRect{left, top, left + width, top + height};
  return true;
}

void MatchesView::ScrollToPos(int32_t x, int32_t y, EMatchesScroll mode) {
  if (!layout_.smartScroll) return;
  const int32_t sx = layout_.step.width;
  const int32_t sy = layout_.step.height;
  const efcPoint point = PointOf(x, y);
  int32_t dx = 0;
  int32_t dy = 0;
  // Within one step of an edge the board moves a step the other way, bringing the position inward;
  // the right and bottom tests come second, so they win in a window under two steps wide.
  if (point.x < sx) dx = sx;
  if (point.x > layout_.window.width - sx) dx = -sx;
  if (point.y < sy) dy = sy;
  if (point.y > layout_.window.height - sy) dy = -sy;
  // Away from every edge the delay goes back to 10, so a return to an edge counts it down again.
  if (dx == 0 && dy == 0) {
    edgeDelay_ = kEdgeScrollDelay;
    return;
  }
  const auto shift = [&] { SetScrollPos(view_.left + dx, view_.top + dy, true); };
  // Held at an edge: a pen event with delay -1 shifts and sets 10; ten ticks bring it to 0; the
  // next tick shifts and sets -1, so the next pen event shifts at once again.
  switch (mode) {
    case EMatchesScroll::kKeyboardMove:
      shift();
      edgeDelay_ = -1;
      break;
    case EMatchesScroll::kPenOrCursor:
      if (edgeDelay_ <= 0) {
        shift();
        edgeDelay_ = kEdgeScrollDelay;
      } else {
        --edgeDelay_;
      }
      break;
    case EMatchesScroll::kTick:
      if (edgeDelay_ == 0) {
        shift();
        edgeDelay_ = -1;
      } else if (edgeDelay_ > 0) {
        --edgeDelay_;
      }
      break;
  }
}

MatchesMiniMap::MatchesMiniMap(const SMatchesMiniMapLayout& layout)
    : layout_(layout), mark_{0, 0, layout.markSize.width, layout.markSize.height} {}

// The mark lies at minus the scaled view corner: grid 360, mini 120, view left -60 give a = -20
// and mark left 20. Its size is kept once set; a 0 x 0 mark takes the window's scaled size.
const efcRect& MatchesMiniMap::UpdateViewMark(const MatchesView& view) {
  const efcSize grid = view.GridExtent();
  const efcSize mini = Extent();
  if (grid.width <= 0 || grid.height <= 0) return mark_;
  const efcRect& v = view.View();
  const int32_t a = v.left * mini.width / grid.width;
  const int32_t b = v.top * mini.height / grid.height;
  int32_t width = mark_.right - mark_.left;
  int32_t height = mark_.bottom - mark_.top;
  if (width <= 0 || height <= 0) {
    width = (v.right - v.left) * mini.width / grid.width;
    height = (v.bottom - v.top) * mini.height / grid.height;
  }
  mark_ = efcRect{-a, -b, -a + width, -b + height};
  return mark_;
}

// The mark is renewed first so the hit test sees the current view. Inside it the anchor keeps the
// pen's offset in the mark. Elsewhere the tapped point goes to the window's centre: window 240,
// grid 360, mini 120, q.x 40 give left 0, then clamped.
void MatchesMiniMap::PenDown(efcPoint q, MatchesView* view) {
  UpdateViewMark(*view);
  if (q.x >= mark_.left && q.x <= mark_.right && q.y >= mark_.top && q.y <= mark_.bottom) {
    anchor_ = efcPoint{q.x - mark_.left, q.y - mark_.top};
    return;
  }
  const efcSize grid = view->GridExtent();
  const efcSize mini = Extent();
  if (mini.width > 0 && mini.height > 0) {
    const efcSize window = view->Layout().window;
    view->SetScrollPos(window.width / 2 - grid.width * q.x / mini.width,
                       window.height / 2 - grid.height * q.y / mini.height, false);
  }
  anchor_ = efcPoint{(mark_.right - mark_.left) / 2, (mark_.bottom - mark_.top) / 2};
}

// The mark's left becomes q.x - anchor.x, and the view's left minus its grid-scaled value:
// anchor.x 10, q.x 30, grid 360, mini 120 give -60. Unforced, so an unchanged spot does nothing.
void MatchesMiniMap::PenMove(efcPoint q, MatchesView* view) const {
  const efcSize grid = view->GridExtent();
  const efcSize mini = Extent();
  if (mini.width <= 0 || mini.height <= 0) return;
  view->SetScrollPos(grid.width * (anchor_.x - q.x) / mini.width, grid.height * (anchor_.y - q.y) / mini.height,
                     false);
}

// The sign of BtnAddOrDelMatches picks add (above 0), remove (below 0) or neither (0); turning
// takes presses only while a match is selected.
SMatchesBarButtons MatchesBarButtons(const MatchesBoard& board) {
  SMatchesBarButtons buttons;
  if (board.BtnAddOrDelMatches > 0) {
    buttons.addShown = true;
    buttons.addEnabled = board.CanAdd();
  } else if (board.BtnAddOrDelMatches < 0) {
    buttons.removeShown = true;
    buttons.removeEnabled = board.CanDelete();
  }
  buttons.turnEnabled = board.HasSelection();
  return buttons;
}
