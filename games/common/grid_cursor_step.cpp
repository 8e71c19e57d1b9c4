// The board cursors' steps: see grid_cursor_step.h.
#include "games/common/grid_cursor_step.h"

namespace {

int32_t DistanceSquared(int32_t dx, int32_t dy) { return dx * dx + dy * dy; }

}  // namespace

efcPoint StepGridCursor(efcPoint from, int32_t dx, int32_t dy, int32_t width, int32_t height,
                        const GridCellTest& usable) {
  // A zero step or an empty board leaves the cursor where it is.
  if ((dx == 0 && dy == 0) || width < 1 || height < 1) return from;
  efcPoint at = from;
  const int32_t steps = dx != 0 ? width : height;
  // The walk makes steps - 1 moves, so it never comes back to `from` itself. On a 4-wide row from
  // x 3 with dx +1, it tries 0, 1, 2.
  for (int32_t i = 1; i < steps; ++i) {
    at.x = (at.x + dx + width) % width;
    at.y = (at.y + dy + height) % height;
    if (usable(at.x, at.y)) return at;
  }
  efcPoint found = from;
  int32_t best = -1;
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t column = 0; column < width; ++column) {
      // The fallback only considers cells strictly past the cursor on the step's side; among
      // equally near cells, the first in row order wins.
      const bool beyond = (dx > 0 && column > from.x) || (dx < 0 && column < from.x) ||
                          (dy > 0 && row > from.y) || (dy < 0 && row < from.y);
      if (!beyond || !usable(column, row)) continue;
      const int32_t distance = DistanceSquared(column - from.x, row - from.y);
      if (best < 0 || distance < best) {
        best = distance;
        found = efcPoint{column, row};
      }
    }
  }
  return found;
}

efcPoint NearestGridCell(int32_t column, int32_t row, int32_t width, int32_t height,
                         const GridCellTest& usable, efcPoint none) {
  efcPoint found = none;
  int32_t best = -1;
  for (int32_t r = 0; r < height; ++r) {
    for (int32_t c = 0; c < width; ++c) {
      // Ties go to the first usable cell in row-major order, the top row first.
      if (!usable(c, r)) continue;
      const int32_t distance = DistanceSquared(c - column, r - row);
      if (best < 0 || distance < best) {
        best = distance;
        found = efcPoint{c, r};
      }
    }
  }
  return found;
}
