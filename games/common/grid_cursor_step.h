// Where a board's keyboard cursor may go: the step of an arrow and the
// nearest resting place, over the cells a tap could act on. Plain functions
// with no window, so the boards' models (Pairs, Znax) move their cursors by
// them and tests drive them alone.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/geometry.h"

// Whether a cell of a board holds something a tap could act on; a board's
// cursor rests only on such cells, never on a place left empty.
using GridCellTest = std::function<bool(int32_t column, int32_t row)>;

// Where an arrow (dx, dy, one of them -1 or +1) takes a cursor standing at
// `from` on a board of width x height: the next usable cell along its row
// or column that way, round the edge as the boards always wrapped; when the
// line holds none, the nearest usable cell on that side of the cursor, so
// no card is ever out of reach; else where it stands.
efcPoint StepGridCursor(efcPoint from, int32_t dx, int32_t dy, int32_t width, int32_t height,
                        const GridCellTest& usable);
// The usable cell nearest to (column, row), itself when usable, of two as
// near the first as the board reads; `none` when no cell is usable.
efcPoint NearestGridCell(int32_t column, int32_t row, int32_t width, int32_t height,
                         const GridCellTest& usable, efcPoint none);
