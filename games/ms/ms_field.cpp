// MS's minefield: placement, counts, flood opening, finished test, saved board.
#include "games/ms/ms_field.h"

#include <cstdlib>
#include <utility>
#include <vector>

#include "foundation/result_codes.h"
#include "resources/ini_parser.h"

namespace {

// A source that keeps refusing cells (always the block, always a bomb) would
// make the passes go on forever; after this many the rest of the bombs go to
// the first free cells.
constexpr int32_t kMaxPlacementPasses = 1000;

// True inside the three-by-three square centred on (row0, column0): the first tapped cell and its
// eight neighbours. With row0 = column0 = 2, rows 1 to 3 and columns 1 to 3 count, so (3, 1) is
// inside and (4, 2) is not.
bool InBlock(int32_t row, int32_t column, int32_t row0, int32_t column0) {
  return std::abs(row - row0) <= 1 && std::abs(column - column0) <= 1;
}

// Reads blank-separated decimals; false on anything else or a value outside
// 32 bits. The store's list reader fills a short list with zeros, which
// would pass a truncated board off as empty cells.
bool ReadNumbers(const char* text, size_t limit, std::vector<int32_t>* numbers) {
  const char* p = text;
  while (true) {
    while (*p == ' ' || *p == '\t') ++p;
    if (!*p) return true;
    // Checked before parsing, so a list with more numbers than the limit fails instead of being
    // cut short.
    if (numbers->size() >= limit) return false;
    char* end = nullptr;
    long long value = std::strtoll(p, &end, 10);
    // end == p means no digits were read. A number followed by anything but a blank, as in "12x",
    // fails.
    if (end == p || (*end && *end != ' ' && *end != '\t')) return false;
    // Rejects values such as 3000000000 that strtoll reads but int32_t cannot hold.
    if (value < INT32_MIN || value > INT32_MAX) return false;
    numbers->push_back(static_cast<int32_t>(value));
    p = end;
  }
}

}  // namespace

// random_ supplies the draws for bomb placement. owner_, when set, is called once for each cell
// the flood opens beyond the tapped one.
CMSField::CMSField(RandomSource random, OpenedSink owner) : random_(std::move(random)), owner_(std::move(owner)) {}

void CMSField::Clear() {
  m_Cells.SetSize(0);
  m_Queue.SetSize(0);
  // Width and height of -1 mark a cleared field, apart from the 0 by 0 board that SetSize accepts.
  m_nWidth = m_nHeight = -1;
  m_nBombsCount = m_nDestroyedBombsCount = m_nFlagsOnFieldCount = 0;
}

int CMSField::SetSize(int32_t rows, int32_t columns) {
  m_Cells.SetSize(0);
  // The cells are already emptied at this point, so a refused size leaves no cells while width and
  // height keep their earlier values.
  if (rows < 0 || columns < 0 || rows > kMSMaxSide || columns > kMSMaxSide) return CE_E_FAIL;
  m_nHeight = rows;
  m_nWidth = columns;
  m_Cells.SetSize(rows * columns);
  for (CMSFieldCell& cell : m_Cells) cell = CMSFieldCell{};
  m_nFlagsOnFieldCount = 0;
  m_nDestroyedBombsCount = 0;
  return 0;
}

// Clamps the count to at least kMSMinBombs and at most one less than the cells, so one cell always
// stays free. On a 9 by 9 board, a request of 100 becomes 80.
void CMSField::SetBombsCount(int32_t count) {
  m_nDestroyedBombsCount = 0;
  if (count < kMSMinBombs) count = kMSMinBombs;
  const int32_t most = m_Cells.GetSize() - 1;
  m_nBombsCount = count > most ? most : count;
}

// Cells that are not yet bombs and lie outside the block around the first tap are free. The count
// shrinks to the free cells. On a 3 by 3 board tapped in the middle every cell is in the block, so
// free is 0 and the bomb count becomes 0.
void CMSField::PlaceBombs(int32_t row, int32_t column) {
  const int32_t cells = m_Cells.GetSize();
  int32_t free = 0;
  for (int32_t index = 0; index < cells; ++index) {
    if (!InBlock(index / m_nWidth, index % m_nWidth, row, column) && !(m_Cells[index].flags & MS_CELL_BOMB)) ++free;
  }
  int32_t toPlace = m_nBombsCount < free ? m_nBombsCount : free;
  if (toPlace <= 0) {
    if (m_nBombsCount > 0) m_nBombsCount = 0;
    return;
  }
  m_nBombsCount = toPlace;
  // Refused cells are skipped without using up a bomb, so toPlace only drops when a bomb is really
  // placed.
  auto take = [&](int32_t index) {
    if (InBlock(index / m_nWidth, index % m_nWidth, row, column) || (m_Cells[index].flags & MS_CELL_BOMB)) return;
    m_Cells[index].flags |= MS_CELL_BOMB;
    --toPlace;
  };
  // Each pass is selection sampling: a cell takes a bomb when its draw in [0, remaining) falls
  // below toPlace. With 10 cells and 3 to place, the first cell is taken when the draw is 0, 1 or
  // 2. Draws that land on refused cells leave bombs over, so further passes run.
  for (int32_t pass = 0; toPlace > 0 && pass < kMaxPlacementPasses; ++pass) {
    int32_t remaining = cells;
    for (int32_t index = 0; index < cells; ++index) {
      // Every visited cell draws, also those that cannot take a bomb, so a
      // seeded source replays the same board.
      const int32_t draw = random_() % remaining;
      --remaining;
      if (draw < toPlace) take(index);
    }
  }
  // Once the pass limit is reached, the bombs still left go to the lowest-indexed free cells in
  // order.
  for (int32_t index = 0; index < cells && toPlace > 0; ++index) take(index);
}

// Bomb cells keep their zero count, and opened cells keep the count they already show.
void CMSField::ComputeCounts() {
  for (int32_t row = 0; row < m_nHeight; ++row) {
    for (int32_t column = 0; column < m_nWidth; ++column) {
      if (!(Cell(row, column).flags & (MS_CELL_BOMB | MS_CELL_OPENED))) CountNeighbourBombs(row, column);
    }
  }
}

int32_t CMSField::CountNeighbourBombs(int32_t row, int32_t column) {
  // A position off the board returns 0 and writes nothing.
  if (!Contains(row, column)) return 0;
  int32_t count = 0;
  for (const auto& step : kMSAround) count += IsBomb(row + step[0], column + step[1]) ? 1 : 0;
  m_Cells[row * m_nWidth + column].count = count;
  return count;
}

int32_t CMSField::GetCount(int32_t row, int32_t column) const {
  // -2 sets an off-board position apart from every real count, which lies between 0 and 8.
  return Contains(row, column) ? Cell(row, column).count : -2;
}

void CMSField::Set(int32_t row, int32_t column, int32_t bit, bool on) {
  if (!Contains(row, column)) return;
  int32_t& flags = m_Cells[row * m_nWidth + column].flags;
  flags = on ? (flags | bit) : (flags & ~bit);
}

void CMSField::SetFlag(int32_t row, int32_t column) {
  if (!Contains(row, column)) return;
  Set(row, column, MS_CELL_FLAG, true);
  ++m_nFlagsOnFieldCount;
}

void CMSField::ClearFlag(int32_t row, int32_t column) {
  if (!Contains(row, column)) return;
  Set(row, column, MS_CELL_FLAG, false);
  --m_nFlagsOnFieldCount;
}

// Returns CE_E_FAIL for an off-board, opened or flagged cell. A bomb is opened as exploded, adds
// to the destroyed count and returns MS_BOMB_EXPLODED. Any other cell starts the flood and returns
// 0.
int CMSField::OpenCell(int32_t row, int32_t column) {
  if (!Contains(row, column)) return CE_E_FAIL;
  CMSFieldCell& cell = m_Cells[row * m_nWidth + column];
  if (cell.flags & (MS_CELL_OPENED | MS_CELL_FLAG)) return CE_E_FAIL;
  if (cell.flags & MS_CELL_BOMB) {
    cell.flags |= MS_CELL_OPENED | MS_CELL_EXPLODED;
    ++m_nDestroyedBombsCount;
    return MS_BOMB_EXPLODED;
  }
  // Iterative, with the mark bit keeping each cell out of the queue after
  // its first time: the flood visits a cell at most once whatever the board.
  m_Queue.SetSize(0);
  cell.flags |= MS_CELL_OPENED | MS_CELL_MARK;
  m_Queue.Add(row * m_nWidth + column);
  // An index loop re-reads GetSize on every step, so it also reaches the cells that ExpandCell
  // appends during the flood.
  for (int32_t i = 0; i < m_Queue.GetSize(); ++i) ExpandCell(m_Queue[i]);
  // Only queued cells receive the mark, so clearing the queue's cells removes every mark.
  for (int32_t index : m_Queue) m_Cells[index].flags &= ~MS_CELL_MARK;
  m_Queue.SetSize(0);
  return 0;
}

// A cell with a positive count is the flood's edge and opens nothing around it. Around a zero
// cell, numbered neighbours open without joining the queue, and zero neighbours that are neither
// bombs nor flags open and join it.
void CMSField::ExpandCell(int32_t index) {
  const int32_t row = index / m_nWidth;
  const int32_t column = index % m_nWidth;
  if (m_Cells[index].count > 0) return;
  for (const auto& step : kMSAround) {
    const int32_t r = row + step[0];
    const int32_t c = column + step[1];
    if (!Contains(r, c)) continue;
    const int32_t next = r * m_nWidth + c;
    int32_t& flags = m_Cells[next].flags;
    if (flags & (MS_CELL_MARK | MS_CELL_OPENED)) continue;
    // A flagged numbered cell falls through to the next test and stays closed.
    if (m_Cells[next].count > 0 && !(flags & MS_CELL_FLAG)) {
      flags |= MS_CELL_OPENED;
      if (owner_) owner_();
      continue;
    }
    // Bombs keep count 0 because ComputeCounts never writes them, so they arrive here and are
    // skipped.
    if (flags & (MS_CELL_BOMB | MS_CELL_FLAG)) continue;
    flags |= MS_CELL_OPENED | MS_CELL_MARK;
    m_Queue.Add(next);
    if (owner_) owner_();
  }
}

// Finished when the explosions equal the bomb count, or when every cell is either opened or a
// bomb.
bool CMSField::IsFinished() const {
  if (m_nDestroyedBombsCount == m_nBombsCount) return true;
  for (const CMSFieldCell& cell : m_Cells) {
    if (!(cell.flags & (MS_CELL_OPENED | MS_CELL_BOMB))) return false;
  }
  return true;
}

// True only for the state before the first tap: a positive bomb count is set but no cell holds a
// bomb yet.
bool CMSField::BombsToPlace() const {
  if (m_nBombsCount <= 0) return false;
  for (const CMSFieldCell& cell : m_Cells) {
    if (cell.flags & MS_CELL_BOMB) return false;
  }
  return true;
}

// Each cell is saved as the pair (flags, count). The && chain stops at the first write that does
// not return 1 and reports CE_E_FAIL.
int CMSField::SaveState(SIniSectionInfo* section) const {
  if (!section) return CE_E_FAIL;
  efcArray<efcPoint, const efcPoint&> points;
  points.SetSize(m_Cells.GetSize());
  for (int32_t index = 0; index < m_Cells.GetSize(); ++index) {
    points[index] = {m_Cells[index].flags, m_Cells[index].count};
  }
  const auto put = [section](const char* key, int32_t value) { return section->ReplaceInt(key, value) == 1; };
  const bool written = put("FIELD_WIDTH", m_nWidth) && put("FIELD_HEIGHT", m_nHeight) &&
                       put("m_nBombsCount", m_nBombsCount) && put("m_nDestroyedBombsCount", m_nDestroyedBombsCount) &&
                       put("m_nFlagsOnFieldCount", m_nFlagsOnFieldCount) &&
                       section->ReplacePointList("ms_saved_field", points) == 1;
  return written ? 0 : CE_E_FAIL;
}

// Every check runs on a separate field, and this field is overwritten only after all of them pass,
// so a refused load leaves it unchanged. problem names the key that failed.
int CMSField::LoadState(const SIniSectionInfo* section, const char** problem) {
  const char* unused = nullptr;
  if (!problem) problem = &unused;
  *problem = nullptr;
  auto refuse = [problem](const char* why) {
    *problem = why;
    return CE_E_FAIL;
  };
  if (!section) return refuse("no section");
  const int32_t width = section->GetInt("FIELD_WIDTH", 0);
  const int32_t height = section->GetInt("FIELD_HEIGHT", 0);
  if (width < 0 || height < 0 || width > kMSMaxSide || height > kMSMaxSide) return refuse("FIELD_WIDTH");
  const char* text = section->GetValue("ms_saved_field");
  if (!text) return refuse("ms_saved_field");
  const int32_t cells = width * height;
  std::vector<int32_t> numbers;
  // The list holds the cell count followed by one flags, count pair per cell. A 2 by 3 board needs
  // 13 numbers, starting with 6.
  if (!ReadNumbers(text, 1 + 2 * static_cast<size_t>(cells), &numbers) || numbers.empty() || numbers[0] != cells ||
      numbers.size() != 1 + 2 * static_cast<size_t>(cells)) {
    return refuse("ms_saved_field");
  }

  CMSField loaded(random_, owner_);
  if (loaded.SetSize(height, width) != 0) return refuse("FIELD_WIDTH");
  int32_t bombs = 0;
  int32_t exploded = 0;
  int32_t flags = 0;
  bool playedCells = false;
  for (int32_t index = 0; index < cells; ++index) {
    CMSFieldCell& cell = loaded.m_Cells[index];
    cell.flags = numbers[1 + 2 * index];
    cell.count = numbers[2 + 2 * index];
    // Bits outside MS_CELL_ALL_BITS refuse the load.
    if (cell.flags & ~MS_CELL_ALL_BITS) return refuse("ms_saved_field");
    // Marks never outlive a move.
    cell.flags &= ~MS_CELL_MARK;
    // An exploded cell must be both opened and a bomb.
    if ((cell.flags & MS_CELL_EXPLODED) && (cell.flags & (MS_CELL_OPENED | MS_CELL_BOMB)) != (MS_CELL_OPENED | MS_CELL_BOMB)) {
      return refuse("ms_saved_field");
    }
    // A bomb's count must be 0, as ComputeCounts leaves it.
    if ((cell.flags & MS_CELL_BOMB) && cell.count != 0) return refuse("ms_saved_field");
    bombs += (cell.flags & MS_CELL_BOMB) ? 1 : 0;
    exploded += (cell.flags & MS_CELL_EXPLODED) ? 1 : 0;
    flags += (cell.flags & MS_CELL_FLAG) ? 1 : 0;
    playedCells = playedCells || (cell.flags & MS_CELL_OPENED) != 0;
  }
  // A count is what the player reads the bombs from: one that disagrees
  // with its neighbours would mislead every move after the load.
  for (int32_t row = 0; row < height; ++row) {
    for (int32_t column = 0; column < width; ++column) {
      const CMSFieldCell& cell = loaded.Cell(row, column);
      if (cell.flags & MS_CELL_BOMB) continue;
      int32_t around = 0;
      for (const auto& step : kMSAround) around += loaded.IsBomb(row + step[0], column + step[1]) ? 1 : 0;
      if (cell.count != around) return refuse("ms_saved_field");
    }
  }
  loaded.m_nBombsCount = section->GetInt("m_nBombsCount", 0);
  loaded.m_nDestroyedBombsCount = section->GetInt("m_nDestroyedBombsCount", 0);
  loaded.m_nFlagsOnFieldCount = section->GetInt("m_nFlagsOnFieldCount", 0);
  // The saved counters must match what the cells actually hold.
  if (loaded.m_nDestroyedBombsCount != exploded) return refuse("m_nDestroyedBombsCount");
  if (loaded.m_nFlagsOnFieldCount != flags) return refuse("m_nFlagsOnFieldCount");
  // Before the first tap the board holds no bomb and no opened cell (flags
  // may stand: the stroke gesture sets them without a tap), and
  // its count is what the first tap places; after it the count is the
  // bombs the board holds.
  if (bombs == 0 && !playedCells) {
    // The upper bound is SetBombsCount's limit of one less than the cells.
    if (loaded.m_nBombsCount < 0 || (cells > 0 && loaded.m_nBombsCount > cells - 1)) return refuse("m_nBombsCount");
  } else if (loaded.m_nBombsCount != bombs) {
    return refuse("m_nBombsCount");
  }

  // Every check has passed, so the loaded board now replaces this one.
  m_nWidth = loaded.m_nWidth;
  m_nHeight = loaded.m_nHeight;
  m_Cells.SetSize(cells);
  for (int32_t index = 0; index < cells; ++index) m_Cells[index] = loaded.m_Cells[index];
  m_nBombsCount = loaded.m_nBombsCount;
  m_nDestroyedBombsCount = loaded.m_nDestroyedBombsCount;
  m_nFlagsOnFieldCount = loaded.m_nFlagsOnFieldCount;
  return 0;
}
