// What Matches' field and bar show of the board, window free: the view of a
// board that may be larger than its window ("use_smart_scroll": where grid
// position (0, 0) lies, how far the board may move off the window's edges,
// the edge scrolling while a match or the cursor nears an edge), the
// mini-map's view mark, its taps and drags, and which bar buttons show. The
// field window owns a MatchesView, the bar a MatchesMiniMap.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

class MatchesBoard;

struct SMatchesViewLayout {
  efcSize window;        // W, H of the field window
  efcSize step;          // "field_number_size": pixels between positions
  efcRect margins;       // "max_overboard_ltrb" as l, t, r, b
  bool smartScroll = false;
};

// Scrolling that a tick, a pen move or a key asks for.
enum class EMatchesScroll { kKeyboardMove = 0, kPenOrCursor = 1, kTick = -1 };

class MatchesView {
 public:
  explicit MatchesView(const SMatchesViewLayout& layout);

  // {left, top, right, bottom}: (left, top) is position (0, 0) in window
  // pixels; always the window's size.
  const efcRect& View() const { return view_; }
  efcSize GridExtent() const { return efcSize{12 * layout_.step.width, 12 * layout_.step.height}; }
  efcPoint PointOf(int32_t x, int32_t y) const;
  const SMatchesViewLayout& Layout() const { return layout_; }

  // The grid in the middle of the window (smart scroll only).
  void Centre();
  // Moves the view, then keeps the board within the margins; nothing
  // without smart scroll, or when unforced and unchanged. True when it moved.
  bool SetScrollPos(int32_t left, int32_t top, bool force);
  // Keeps a position in view: a step at once for a keyboard move; for the
  // pen or cursor at once and then every 10 ticks while the position stays
  // near an edge (the ticks count down the delay).
  void ScrollToPos(int32_t x, int32_t y, EMatchesScroll mode);
  int32_t EdgeDelay() const { return edgeDelay_; }

 private:
  SMatchesViewLayout layout_;
  efcRect view_;
  int32_t edgeDelay_ = -1;
};

struct SMatchesMiniMapLayout {
  efcSize miniStep;      // "field_number_size" of "matches_bottom"
  efcSize markSize;      // "mini_sel_rect_size"; 0 x 0: the window's scaled size
};

class MatchesMiniMap {
 public:
  explicit MatchesMiniMap(const SMatchesMiniMapLayout& layout);

  // The mark of the field's view in mini-map coordinates.
  const efcRect& UpdateViewMark(const MatchesView& view);
  // A pen down at q (relative to the mini-map's top-left): inside the mark it
  // grabs the mark, elsewhere it centres the view on the tapped point.
  void PenDown(efcPoint q, MatchesView* view);
  // The mark follows the pen and the board follows the mark.
  void PenMove(efcPoint q, MatchesView* view) const;
  const efcRect& Mark() const { return mark_; }

 private:
  efcSize Extent() const { return efcSize{12 * layout_.miniStep.width, 12 * layout_.miniStep.height}; }

  SMatchesMiniMapLayout layout_;
  efcRect mark_;
  efcPoint anchor_;
};

// Which edit buttons of the bar show and which take presses, renewed at
// every paint. Add and remove share one place and never show together.
struct SMatchesBarButtons {
  bool addShown = false;
  bool addEnabled = false;
  bool removeShown = false;
  bool removeEnabled = false;
  bool turnEnabled = false;
};

SMatchesBarButtons MatchesBarButtons(const MatchesBoard& board);
