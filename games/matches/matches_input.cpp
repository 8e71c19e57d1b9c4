// How pen and keys act on Matches' board (games/matches/matches_input.h).
#include "games/matches/matches_input.h"

#include <cstdlib>

namespace {

// Ticks a picked match waits before it follows the pen.
constexpr int32_t kHoldTicks = 5;
// Pen movement smaller than this on an axis is a shaking hand, not a drag.
constexpr int32_t kPenSlack = 3;

}  // namespace

MatchesInput::MatchesInput(MatchesBoard* board, MatchesView* view) : board_(board), view_(view) {}

void MatchesInput::Reset() {
  penDown_ = false;
  holdCountdown_ = -1;
  repeat_.Cancel();
}

bool MatchesInput::PenDown(efcPoint pen, const MatchesMaskTest& mask) {
  const efcRect& v = view_->View();
  const efcSize step = view_->Layout().step;
  // The pen is made relative to the view origin. Each candidate's box is two steps square: step 20
  // and x 3 give boxLeft 20*3 + 1 - 20 = 41 and a box reaching 81, inside which the mask decides.
  // A null mask hits nothing.
  const efcPoint p{pen.x - v.left, pen.y - v.top};
  const int32_t hit = board_->PickHit([&](const SMatchesItem& item) {
    const int32_t boxLeft = step.width * item.x + 1 - step.width;
    const int32_t boxTop = step.height * item.y + 1 - step.height;
    if (p.x < boxLeft || p.x > boxLeft + 2 * step.width || p.y < boxTop || p.y > boxTop + 2 * step.height) return false;
    return mask && mask(item, efcPoint{p.x - boxLeft, p.y - boxTop});
  });
  if (hit >= 0) {
    board_->GrabForPen(hit);
    const SMatchesItem& item = board_->Items()[hit];
    penDown_ = true;
    holdCountdown_ = kHoldTicks;
    view_->ScrollToPos(item.x, item.y, EMatchesScroll::kPenOrCursor);
    penStart_ = p;
    // The offset from the pen to the match's grid point keeps the grab point under the pen: step
    // 20, x 3 and pen 65 give -5.
    grabOffset_ = efcPoint{step.width * item.x - p.x, step.height * item.y - p.y};
    return true;
  }
  board_->ReleaseForPen();
  // Without smart scroll a miss takes no capture. With it the press drags the board, and the hold
  // is off so that PenMove takes its board branch.
  if (!view_->Layout().smartScroll) return false;
  // A press beside every match drags the board.
  penDown_ = true;
  holdCountdown_ = -1;
  penStart_ = p;
  lastPen_ = pen;
  return true;
}

void MatchesInput::DragSelected(efcPoint pen) {
  const efcRect& v = view_->View();
  const efcSize step = view_->Layout().step;
  if (view_->Layout().smartScroll) lastPen_ = pen;
  // Continuing the example with the view at 0, pen 87 gives 82: two pixels past column 4, less
  // than half a step, so the match goes to column 4.
  const efcPoint target = MatchesBoard::SnapToGrid(
      efcPoint{grabOffset_.x + pen.x - v.left, grabOffset_.y + pen.y - v.top}, step);
  if (board_->SetSelectedPos(target.x, target.y)) {
    const SMatchesItem& item = board_->Items()[board_->SelectedIndex()];
    view_->ScrollToPos(item.x, item.y, EMatchesScroll::kPenOrCursor);
  }
}

void MatchesInput::PenMove(efcPoint pen) {
  if (!penDown_) return;
  const bool smart = view_->Layout().smartScroll;
  if (board_->HasSelection() && holdCountdown_ >= 0) {
    const efcRect& v = view_->View();
    // During the hold a move counts only once the pen has gone more than kPenSlack pixels from the
    // press on both axes.
    if (std::abs(pen.x - v.left - penStart_.x) <= kPenSlack || std::abs(pen.y - v.top - penStart_.y) <= kPenSlack) {
      return;
    }
    if (holdCountdown_ > 0) {
      // Moved before the hold ran out: a swipe over the board, not a drag.
      if (smart) {
        board_->ClearSelection();
        holdCountdown_ = -1;
        view_->SetScrollPos(pen.x - penStart_.x, pen.y - penStart_.y, false);
      }
      return;
    }
    DragSelected(pen);
    return;
  }
  // Once the hold is over, or when a selection has no hold running, the match follows the pen.
  if (board_->HasSelection()) {
    DragSelected(pen);
    return;
  }
  if (smart) view_->SetScrollPos(pen.x - penStart_.x, pen.y - penStart_.y, false);
}

void MatchesInput::PenUp(efcPoint pen) {
  if (penDown_) {
    if (board_->HasSelection()) {
      // Lifting the pen on a match completes the drop and highlights it, whether or not the hold
      // ran out.
      board_->SetSelectedHighlight(true);
    } else if (view_->Layout().smartScroll) {
      view_->SetScrollPos(pen.x - penStart_.x, pen.y - penStart_.y, false);
      // The board dragged away from the cursor: it comes along to the
      // nearest place still in view, where its look can be seen.
      const efcSize step = view_->Layout().step;
      const efcRect& v = view_->View();
      if (step.width > 0 && step.height > 0) {
        // Finds the first column whose pixel offset is not negative: offset -45 and step 20 give
        // (45 + 19) / 20 = 3. With left -45 and right 195 the last comes to (240 - 1 + 45) / 20 =
        // 14.
        const auto firstIn = [](int32_t offset, int32_t size) { return offset >= 0 ? 0 : (-offset + size - 1) / size; };
        const efcPoint first{firstIn(v.left, step.width), firstIn(v.top, step.height)};
        const efcPoint last{(v.right - v.left - 1 - v.left) / step.width, (v.bottom - v.top - 1 - v.top) / step.height};
        board_->KeepCursorWithin(first, last);
      }
    }
  }
  penDown_ = false;
  holdCountdown_ = -1;
}

int32_t MatchesInput::KeyDown(int32_t key) {
  efcPoint delta;
  switch (key) {
    case kMatchesKeyUp: delta = efcPoint{0, -1}; break;
    case kMatchesKeyDown: delta = efcPoint{0, 1}; break;
    case kMatchesKeyLeft: delta = efcPoint{-1, 0}; break;
    case kMatchesKeyRight: delta = efcPoint{1, 0}; break;
    // Select toggles at once and starts no repeat.
    case kMatchesKeySelect: board_->ToggleSelection(); return 1;
    default: return 0;
  }
  // The step is kept for the repeat, which Tick replays while the key stays down.
  repeatStep_ = delta;
  repeat_.Press(key);
  const bool moved = board_->Arrow(delta.x, delta.y);
  if (board_->HasSelection()) {
    const SMatchesItem& item = board_->Items()[board_->SelectedIndex()];
    // A moved match scrolls in keyboard-move mode, a moved cursor in pen-or-cursor mode.
    if (moved) view_->ScrollToPos(item.x, item.y, EMatchesScroll::kKeyboardMove);
  } else if (moved) {
    view_->ScrollToPos(board_->Cursor().x, board_->Cursor().y, EMatchesScroll::kPenOrCursor);
  }
  return 1;
}

int32_t MatchesInput::KeyUp(int32_t key) {
  if (key < kMatchesKeyUp || key > kMatchesKeySelect) return 0;
  repeat_.Cancel();
  return 1;
}

bool MatchesInput::Tick(bool active) {
  bool redraw = false;
  if (active) {
    // The repeat and edge scrolling run only while the window is active; the hold countdown below
    // runs regardless.
    const bool repeatNow = repeat_.Tick() != 0;
    if (board_->HasSelection()) {
      // A repeat moves the selected match, or the cursor when nothing is selected.
      if (repeatNow && board_->MoveSelected(repeatStep_.x, repeatStep_.y)) {
        const SMatchesItem& item = board_->Items()[board_->SelectedIndex()];
        view_->ScrollToPos(item.x, item.y, EMatchesScroll::kKeyboardMove);
        redraw = true;
      }
      const SMatchesItem& item = board_->Items()[board_->SelectedIndex()];
      if (view_->EdgeDelay() >= 0) view_->ScrollToPos(item.x, item.y, EMatchesScroll::kTick);
      // While the board scrolls under a resting pen, the match keeps
      // following the pen.
      if (view_->Layout().smartScroll && penDown_ && view_->EdgeDelay() < 0) PenMove(lastPen_);
    } else {
      if (board_->CursorMode() && view_->EdgeDelay() >= 0) {
        view_->ScrollToPos(board_->Cursor().x, board_->Cursor().y, EMatchesScroll::kTick);
      }
      if (repeatNow && board_->MoveCursor(repeatStep_.x, repeatStep_.y)) {
        view_->ScrollToPos(board_->Cursor().x, board_->Cursor().y, EMatchesScroll::kPenOrCursor);
        redraw = true;
      }
    }
  }
  if (holdCountdown_ >= 0) {
    // Set to 5 at pen-down, the countdown reaches 0 after five ticks, from which point a move
    // drags. On the sixth tick it reaches -1, which highlights the match. PenUp ends it early and
    // sets the highlight itself.
    --holdCountdown_;
    if (holdCountdown_ < 0) {
      board_->SetSelectedHighlight(true);
      redraw = true;
    }
  }
  return redraw;
}
