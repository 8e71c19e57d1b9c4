// MS's view arithmetic, without drawing: where the board lies in the normal
// view (centred in the field window) and in the zoomed view (scrolled inside
// a fixed view rectangle by dragging), which cell a pen up hits, and the
// keyboard cursor's walk. The theme that draws the cells holds one and asks
// it every paint, pen and key.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

struct SMSCellPos {
  int32_t row = -1;
  int32_t column = -1;
  bool operator==(const SMSCellPos& o) const { return row == o.row && column == o.column; }
};

// A stroke that moved more than this many pixels in the zoomed view is a
// drag, not a tap.
constexpr int32_t kMSDragTapLimit = 10;

class CMSView {
 public:
  // Cell sizes of the two views, and M, the widest gap the zoomed board may
  // leave between its edge and the view's.
  void SetCellSizes(const efcPoint& normal, const efcPoint& zoomed) {
    normalCell_ = normal;
    zoomedCell_ = zoomed;
  }
  void SetMaxBorderSpace(int32_t space) { maxBorderSpace_ = space; }
  // The zoomed view's rectangle, relative to the field window.
  void SetZoomRect(const efcRect& rect) { zoomRect_ = rect; }
  // Zooming in scrolls the board so a placed cursor shows in the view.
  void ZoomOn() {
    zoomed_ = true;
    KeepCursorInView();
  }
  void ZoomOff() { zoomed_ = false; }
  bool IsZoomed() const { return zoomed_; }

  // Top-left of cell (0, 0) in the normal view: the board centred in a
  // window of the given size painted at (x, y), the halves truncated toward
  // zero. Also kept for the next hit test.
  efcPoint PlaceNormal(int32_t x, int32_t y, int32_t windowWidth, int32_t windowHeight, int32_t columns, int32_t rows);
  // Top-left of cell (0, 0) in the zoomed view painted at (x, y).
  efcPoint ZoomedOrigin(int32_t x, int32_t y) const {
    return {x + zoomRect_.left + scroll_.x, y + zoomRect_.top + scroll_.y};
  }
  const efcPoint& Scroll() const { return scroll_; }

  void BeginDrag(int32_t x, int32_t y);
  // Scrolls the zoomed board with the pen; the normal view does not move.
  // A cursor the board carries out of the view comes to the nearest cell
  // that still shows whole, so the keys' place stays on screen.
  void Drag(int32_t x, int32_t y, int32_t columns, int32_t rows);
  // The cell under the pen at pen up, or (-1, -1): pen is where the cells
  // were painted (normal view), (x, y) relative to the field window (zoomed
  // view). A shared border pixel belongs to the upper or left cell. Hides
  // the cursor unless the stroke was a drag.
  SMSCellPos HitTest(int32_t x, int32_t y, const efcPoint& pen, int32_t columns, int32_t rows);

  // Logical keys 1-4 move the cursor (wrapping), 5 answers its cell. A
  // first key on a board whose cursor was never placed only puts it in the
  // middle. Only the select key with a cursor answers a cell. In the zoomed
  // view the board scrolls so the cursor's cell shows whole.
  SMSCellPos MoveCursor(int32_t key, int32_t columns, int32_t rows);
  // Shows the cursor where the next key acts: where it stood, or the middle
  // of the board when it was never placed, so the first arrow moves it.
  // True when that changed what is drawn.
  bool ShowCursor(int32_t columns, int32_t rows);
  const SMSCellPos& Cursor() const { return cursor_; }
  // The cursor's cell relative to the field window in the zoomed view (it
  // may lie outside the zoom rectangle); empty without a placed cursor.
  efcRect ZoomedCursorRect() const;
  bool m_bCursorShown = false;

 private:
  // Scrolls the zoomed board the least that brings the cursor's cell whole
  // into the view.
  void KeepCursorInView();

  efcPoint normalCell_;
  efcPoint zoomedCell_;
  int32_t maxBorderSpace_ = 0;
  efcRect zoomRect_;
  efcPoint scroll_;
  efcPoint normalOrigin_;
  efcPoint lastPen_;
  bool armed_ = false;
  int32_t dragDistance_ = 0;
  bool zoomed_ = false;
  SMSCellPos cursor_;
};
