// The board cursors' step over the cells a tap could act on, on boards
// drawn as text ('#' a usable cell, '.' an empty place, 'C' the cursor).
#include "games/common/grid_cursor_step.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tovali::test {
namespace {

// Every character except '.' counts as usable, the 'C' included, so the cursor's own cell is
// usable.
struct TextBoard {
  explicit TextBoard(std::vector<std::string> lines) : rows(std::move(lines)) {}
  // The width comes from the first row, so all rows are expected to be the same length.
  int32_t Width() const { return static_cast<int32_t>(rows[0].size()); }
  int32_t Height() const { return static_cast<int32_t>(rows.size()); }
  // Finds the first 'C', scanning rows from the top, and gives {-1, -1} when there is none.
  efcPoint Cursor() const {
    for (int32_t row = 0; row < Height(); ++row) {
      const size_t column = rows[static_cast<size_t>(row)].find('C');
      if (column != std::string::npos) return efcPoint{static_cast<int32_t>(column), row};
    }
    return efcPoint{-1, -1};
  }
  GridCellTest Usable() const {
    // The lambda captures this, so the TextBoard must outlive the test it returns.
    return [this](int32_t column, int32_t row) {
      return rows[static_cast<size_t>(row)][static_cast<size_t>(column)] != '.';
    };
  }
  std::vector<std::string> rows;
};

// For example, {"##C", "###"} stepping right from (2,0) wraps to (0,0) in the same row, while
// "C...", "...#", "#..." has nothing to the right in row 0 and lands on (3,1).
TEST(GridCursorStep, ArrowsPassEmptyPlacesAndStayWhenNothingLiesThatWay) {
  struct Row {
    const char* what;
    std::vector<std::string> board;
    int32_t dx, dy;
    efcPoint to;
  } const rows[] = {
      {"the next cell of a full row", {"#C##"}, 1, 0, {2, 0}},
      {"round the edge of a full row", {"##C", "###"}, 1, 0, {0, 0}},
      {"over empty places along the row", {"C..#"}, 1, 0, {3, 0}},
      {"round the edge past empty places", {"#..C."}, 1, 0, {0, 0}},
      {"along the column", {"C.", "..", "#."}, 0, 1, {0, 2}},
      {"an empty line: the nearest usable cell that way", {"C...", "...#", "#..."}, 1, 0, {3, 1}},
      {"an empty line upwards: the nearest above", {"..#.", "#...", "...C"}, 0, -1, {2, 0}},
      {"nothing that way: it stays", {"#...", "...C"}, 1, 0, {3, 1}},
      {"nothing at all: it stays", {"..", ".C"}, -1, 0, {1, 1}},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    const TextBoard board(row.board);
    EXPECT_EQ(StepGridCursor(board.Cursor(), row.dx, row.dy, board.Width(), board.Height(),
                             board.Usable()),
              row.to);
  }
}

// From (1,2), the cell (0,2) one column away beats (3,0); on a board with no usable cell, the last
// argument comes back unchanged.
TEST(GridCursorStep, NearestCellIsItselfOrTheClosestUsableOne) {
  const TextBoard board({"...#", "....", "#..."});
  EXPECT_EQ(NearestGridCell(3, 0, 4, 3, board.Usable(), efcPoint{-1, -1}), (efcPoint{3, 0}))
      << "itself";
  EXPECT_EQ(NearestGridCell(1, 2, 4, 3, board.Usable(), efcPoint{-1, -1}), (efcPoint{0, 2}))
      << "the closest";
  const TextBoard empty({"..", ".."});
  EXPECT_EQ(NearestGridCell(1, 1, 2, 2, empty.Usable(), efcPoint{1, 1}), (efcPoint{1, 1}))
      << "none: as given";
}

}  // namespace
}  // namespace tovali::test
