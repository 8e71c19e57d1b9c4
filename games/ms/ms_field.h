// MS's minefield: the cells, the bombs placed around the first tap, the
// neighbour counts, opening with a flood over empty areas, flags, the
// finished test and the board's saved keys. No window and no drawing: the
// field window owns one per level, applies the player's moves to it and
// draws what it holds.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/array.h"

struct SIniSectionInfo;

// Bits of a cell's flags.
constexpr int32_t MS_CELL_OPENED = 1;
constexpr int32_t MS_CELL_BOMB = 2;
constexpr int32_t MS_CELL_FLAG = 4;
constexpr int32_t MS_CELL_EXPLODED = 8;  // an opened bomb: always with OPENED and BOMB
constexpr int32_t MS_CELL_MARK = 0x40;   // queued by a flood or pressed; never left between moves
constexpr int32_t MS_CELL_ALL_BITS = MS_CELL_OPENED | MS_CELL_BOMB | MS_CELL_FLAG | MS_CELL_EXPLODED | MS_CELL_MARK;

// What OpenCell answers when the cell held a bomb.
constexpr int32_t MS_BOMB_EXPLODED = 121212;

// The fewest bombs a board plays with (a layout asking 4 plays 5).
constexpr int32_t kMSMinBombs = 5;
// The largest side a board may have. The shipped boards are at most 15 x 15;
// the bound keeps a damaged layout or saved board from asking for millions
// of cells.
constexpr int32_t kMSMaxSide = 100;
// A cell's eight neighbours as (row, column) steps: the flood's order, and
// the order the counts look around.
constexpr int32_t kMSAround[8][2] = {{-1, 0}, {-1, 1}, {0, 1}, {1, 1}, {1, 0}, {1, -1}, {0, -1}, {-1, -1}};

struct CMSFieldCell {
  int32_t flags = 0;
  int32_t count = 0;  // bombs among the eight neighbours; bombs keep 0
};

class CMSField {
 public:
  // Draws 0..32767, as the program's Random does.
  using RandomSource = std::function<int32_t()>;
  // Told once for every cell a flood opens (the field window counts each
  // as a right move); the tapped cell itself is not told.
  using OpenedSink = std::function<void()>;

  explicit CMSField(RandomSource random, OpenedSink owner = {});

  // Back to a new board: no cells, W = H = -1, no bombs, counters 0.
  void Clear();
  // Empties the cells; CE_E_FAIL for a negative size or a side above
  // kMSMaxSide (the board is then left without cells). Clears the flag and
  // exploded counters, keeps the bomb count.
  int SetSize(int32_t rows, int32_t columns);
  // At least kMSMinBombs, at most W x H - 1; clears the exploded counter.
  void SetBombsCount(int32_t count);
  // Places m_nBombsCount bombs outside the 3 x 3 block around the first
  // tapped cell. When fewer cells lie outside the block than bombs are
  // asked, the board holds as many bombs as there are such cells and
  // m_nBombsCount says so.
  void PlaceBombs(int32_t row, int32_t column);
  void ComputeCounts();
  int32_t CountNeighbourBombs(int32_t row, int32_t column);

  // -2 outside the board.
  int32_t GetCount(int32_t row, int32_t column) const;
  bool IsOpened(int32_t row, int32_t column) const { return Has(row, column, MS_CELL_OPENED); }
  bool IsBomb(int32_t row, int32_t column) const { return Has(row, column, MS_CELL_BOMB); }
  bool IsFlagged(int32_t row, int32_t column) const { return Has(row, column, MS_CELL_FLAG); }
  bool IsExploded(int32_t row, int32_t column) const { return Has(row, column, MS_CELL_EXPLODED); }
  bool IsMarked(int32_t row, int32_t column) const { return Has(row, column, MS_CELL_MARK); }
  // Single bits; no counter changes.
  void SetOpened(int32_t row, int32_t column) { Set(row, column, MS_CELL_OPENED, true); }
  void SetBomb(int32_t row, int32_t column) { Set(row, column, MS_CELL_BOMB, true); }
  void SetMark(int32_t row, int32_t column) { Set(row, column, MS_CELL_MARK, true); }
  void ClearMark(int32_t row, int32_t column) { Set(row, column, MS_CELL_MARK, false); }
  // The flag bit and the flag counter. The rules call SetFlag only on a
  // closed unflagged cell and ClearFlag only on a flagged one.
  void SetFlag(int32_t row, int32_t column);
  void ClearFlag(int32_t row, int32_t column);

  // 0 when a safe cell opened (with its flood), MS_BOMB_EXPLODED when a bomb
  // blew up, CE_E_FAIL outside the board or on an opened or flagged cell.
  int OpenCell(int32_t row, int32_t column);
  // Every safe cell open, or as many bombs exploded as the board holds.
  bool IsFinished() const;

  // "FIELD_WIDTH", "FIELD_HEIGHT", the three counters and "ms_saved_field".
  // 0, or CE_E_FAIL without section or when a record cannot be written.
  int SaveState(SIniSectionInfo* section) const;
  // 0, or CE_E_FAIL without section or for a damaged board (the reason in
  // *problem): a size out of range, a cell list that is missing, shorter or
  // longer than the board or not numbers, flags outside the cell bits,
  // counts that disagree with the bombs, counters that disagree with the
  // cells. A refused board leaves this one as it was.
  int LoadState(const SIniSectionInfo* section, const char** problem = nullptr);

  // The bombs are still to be placed: the board has some to place and no
  // cell holds one yet.
  bool BombsToPlace() const;

  int32_t Width() const { return m_nWidth; }
  int32_t Height() const { return m_nHeight; }
  bool Contains(int32_t row, int32_t column) const {
    return row >= 0 && row < m_nHeight && column >= 0 && column < m_nWidth;
  }
  const CMSFieldCell& Cell(int32_t row, int32_t column) const { return m_Cells[row * m_nWidth + column]; }

  int32_t m_nBombsCount = 0;
  int32_t m_nDestroyedBombsCount = 0;
  int32_t m_nFlagsOnFieldCount = 0;

 private:
  bool Has(int32_t row, int32_t column, int32_t bit) const {
    return Contains(row, column) && (m_Cells[row * m_nWidth + column].flags & bit) != 0;
  }
  void Set(int32_t row, int32_t column, int32_t bit, bool on);
  void ExpandCell(int32_t index);

  RandomSource random_;
  OpenedSink owner_;
  int32_t m_nWidth = -1;
  int32_t m_nHeight = -1;
  efcArray<CMSFieldCell, const CMSFieldCell&> m_Cells;
  efcArray<int32_t, int32_t> m_Queue;
};
