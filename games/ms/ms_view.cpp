// MS's view arithmetic: centring, zoomed scrolling, hit test, cursor.
#include "games/ms/ms_view.h"
#include "gui/key_codes.h"

#include <algorithm>
#include <cstdlib>

namespace {

// One axis of the zoomed drag: the board follows the pen, but its leading
// edge never comes M or more inside the view, nor its trailing edge M or
// more inside the opposite edge.
int32_t DragAxis(int32_t scroll, int32_t delta, int32_t boardSize, int32_t viewSize, int32_t space) {
  const int32_t candidate = scroll - delta;
  if (candidate < space) scroll = candidate;
  if (scroll + boardSize <= viewSize - space) scroll += delta;
  return scroll;
}

SMSCellPos FindCell(const efcPoint& origin, const efcPoint& cell, const efcPoint& pen, int32_t columns, int32_t rows) {
  // Both borders belong to a cell and the first match wins, so a shared
  // border pixel goes to the upper or left cell.
  for (int32_t row = 0; row < rows; ++row) {
    const int64_t top = origin.y + static_cast<int64_t>(row) * cell.y;
    if (pen.y < top || pen.y > top + cell.y) continue;
    for (int32_t column = 0; column < columns; ++column) {
      const int64_t left = origin.x + static_cast<int64_t>(column) * cell.x;
      if (pen.x >= left && pen.x <= left + cell.x) return {row, column};
    }
  }
  return {};
}

}  // namespace

efcPoint CMSView::PlaceNormal(int32_t x, int32_t y, int32_t windowWidth, int32_t windowHeight, int32_t columns,
                              int32_t rows) {
  normalOrigin_ = {x + (windowWidth - columns * normalCell_.x) / 2, y + (windowHeight - rows * normalCell_.y) / 2};
  return normalOrigin_;
}

void CMSView::BeginDrag(int32_t x, int32_t y) {
  lastPen_ = {x, y};
  armed_ = true;
  dragDistance_ = 0;
}

void CMSView::Drag(int32_t x, int32_t y, int32_t columns, int32_t rows) {
  if (!armed_ || !zoomed_) return;
  const int32_t dx = lastPen_.x - x;
  const int32_t dy = lastPen_.y - y;
  dragDistance_ += std::abs(dx) + std::abs(dy);
  scroll_.x = DragAxis(scroll_.x, dx, columns * zoomedCell_.x, zoomRect_.right - zoomRect_.left, maxBorderSpace_);
  scroll_.y = DragAxis(scroll_.y, dy, rows * zoomedCell_.y, zoomRect_.bottom - zoomRect_.top, maxBorderSpace_);
  lastPen_ = {x, y};
  if (cursor_.row < 0 || cursor_.column < 0) return;
  // One axis: the first and last cells that show whole; a view narrower
  // than a cell keeps the cursor where it is.
  auto follow = [](int32_t at, int32_t scroll, int32_t cell, int32_t view, int32_t count) {
    const int32_t first = std::max(0, (-scroll + cell - 1) / cell);
    const int32_t last = std::min(count - 1, (view - scroll) / cell - 1);
    return first <= last ? std::clamp(at, first, last) : at;
  };
  cursor_.column = follow(cursor_.column, scroll_.x, zoomedCell_.x, zoomRect_.right - zoomRect_.left, columns);
  cursor_.row = follow(cursor_.row, scroll_.y, zoomedCell_.y, zoomRect_.bottom - zoomRect_.top, rows);
}

SMSCellPos CMSView::HitTest(int32_t x, int32_t y, const efcPoint& pen, int32_t columns, int32_t rows) {
  if (armed_) {
    armed_ = false;
    lastPen_ = {x, y};
  }
  if (dragDistance_ > kMSDragTapLimit) return {};
  m_bCursorShown = false;
  if (zoomed_) return FindCell(ZoomedOrigin(0, 0), zoomedCell_, {x, y}, columns, rows);
  return FindCell(normalOrigin_, normalCell_, pen, columns, rows);
}

bool CMSView::ShowCursor(int32_t columns, int32_t rows) {
  const bool placed = cursor_.row >= 0 && cursor_.column >= 0;
  if (placed && m_bCursorShown) return false;
  if (!placed) cursor_ = {rows / 2, columns / 2};
  m_bCursorShown = true;
  KeepCursorInView();
  return true;
}

efcRect CMSView::ZoomedCursorRect() const {
  if (cursor_.row < 0 || cursor_.column < 0) return efcRect{0, 0, 0, 0};
  const efcPoint origin = ZoomedOrigin(0, 0);
  const int32_t left = origin.x + cursor_.column * zoomedCell_.x;
  const int32_t top = origin.y + cursor_.row * zoomedCell_.y;
  return efcRect{left, top, left + zoomedCell_.x, top + zoomedCell_.y};
}

void CMSView::KeepCursorInView() {
  if (!zoomed_ || cursor_.row < 0 || cursor_.column < 0) return;
  // One axis: the cell's place along it (from the board's edge) and the
  // view's length; a cell longer than the view shows from its start.
  auto axis = [](int32_t scroll, int32_t place, int32_t cell, int32_t view) {
    if (place + scroll + cell > view) scroll = view - cell - place;
    if (place + scroll < 0) scroll = -place;
    return scroll;
  };
  scroll_.x = axis(scroll_.x, cursor_.column * zoomedCell_.x, zoomedCell_.x, zoomRect_.right - zoomRect_.left);
  scroll_.y = axis(scroll_.y, cursor_.row * zoomedCell_.y, zoomedCell_.y, zoomRect_.bottom - zoomRect_.top);
}

SMSCellPos CMSView::MoveCursor(int32_t key, int32_t columns, int32_t rows) {
  if (key == CE_KEY_SELECT) {
    m_bCursorShown = true;
    return cursor_;
  }
  if (cursor_.row < 0 || cursor_.column < 0) {
    cursor_ = {rows / 2, columns / 2};
    m_bCursorShown = true;
    KeepCursorInView();
    return {};
  }
  m_bCursorShown = true;
  if (rows > 0 && columns > 0) {
    switch (key) {
      case CE_KEY_UP: cursor_.row = cursor_.row == 0 ? rows - 1 : cursor_.row - 1; break;
      case CE_KEY_DOWN: cursor_.row = cursor_.row >= rows - 1 ? 0 : cursor_.row + 1; break;
      case CE_KEY_LEFT: cursor_.column = cursor_.column == 0 ? columns - 1 : cursor_.column - 1; break;
      case CE_KEY_RIGHT: cursor_.column = cursor_.column >= columns - 1 ? 0 : cursor_.column + 1; break;
      default: break;
    }
  }
  KeepCursorInView();
  return {};
}
