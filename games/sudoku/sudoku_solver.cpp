// The human-style solver on bit masks: slicing, singles, subsets, line-box
// and backtracking, and the two solves that chain them. Each technique makes
// one change per application and the solves start again with slicing after
// every success, so the counters say how often each technique was needed.
#include "games/sudoku/sudoku_solver.h"

#include <bit>
#include <cstring>

#include "games/sudoku/sudoku_board.h"
#include "games/sudoku/sudoku_puzzle.h"

namespace {

// Digit masks are 10 bits wide; a table beats the library's popcount on
// processors the build may not assume to have the instruction.
struct SBitCounts {
  // One entry per 10-bit mask, holding its number of set bits; bits 1..9 are the digits and bit 0
  // is never set by Bit.
  uint8_t counts[1024];
};
// Built at compile time, so std::popcount runs only in constant evaluation and the program never
// needs the processor's instruction.
constexpr SBitCounts MakeBitCounts() {
  SBitCounts table{};
  for (int mask = 0; mask < 1024; ++mask) table.counts[mask] = static_cast<uint8_t>(std::popcount(static_cast<unsigned>(mask)));
  return table;
}
constexpr SBitCounts kBitCounts = MakeBitCounts();
// Only the low 10 bits are looked up; a caller's higher bits are ignored rather than read past the
// table.
inline int32_t Count(uint32_t mask) { return kBitCounts.counts[mask & 1023]; }
// Digit d sits at bit d, e.g. Bit(3) == 0x8, so kSudokuAllDigits-style masks use bits 1..9.
inline uint16_t Bit(int32_t digit) { return static_cast<uint16_t>(1u << digit); }

// The subset rules try the combinations of a group's cells in lexicographic
// order of positions (the first found is the one applied); listed here once
// as position masks, per group size 2..9 and combination size 2..5.
struct SCombinations {
  // 792 is the total over groups 2..9: 1 + 4 + 11 + 26 + 56 + 112 + 210 + 372 combinations of
  // sizes 2 up to min(group, 5).
  uint16_t masks[792];
  // first[count][size] is where that list starts and first[count][size + 1] where it ends, so
  // sizes up to 5 need indexes up to 6.
  int16_t first[10][7];  // [group size][combination size], and the end at size + 1
};
constexpr SCombinations MakeCombinations() {
  SCombinations table{};
  int32_t next = 0;
  for (int32_t count = 2; count <= 9; ++count) {
    // Groups of four or fewer cells go up to their own size; larger groups stop at combinations of
    // five.
    const int32_t largest = count <= 4 ? count : 5;
    for (int32_t size = 2; size <= largest; ++size) {
      table.first[count][size] = static_cast<int16_t>(next);
      int32_t index[5] = {};
      for (int32_t k = 0; k < size; ++k) index[k] = k;
      // Walks the combinations in lexicographic order, e.g. group 4, size 2: {0,1} {0,2} {0,3}
      // {1,2} {1,3} {2,3}, giving masks 0x3 0x5 0x9 0x6 0xA 0xC.
      for (;;) {
        uint32_t chosen = 0;
        for (int32_t k = 0; k < size; ++k) chosen |= 1u << index[k];
        table.masks[next++] = static_cast<uint16_t>(chosen);
        int32_t k = size - 1;
        while (k >= 0 && index[k] == count - size + k) --k;
        if (k < 0) break;
        ++index[k];
        // The positions after the moved one restart as a consecutive run, which keeps the order
        // lexicographic.
        for (int32_t m = k + 1; m < size; ++m) index[m] = index[m - 1] + 1;
      }
      // The end equals the start of the next size, so writing it here and there later stores the
      // same value.
      table.first[count][size + 1] = static_cast<int16_t>(next);
    }
  }
  return table;
}
constexpr SCombinations kCombinations = MakeCombinations();

}  // namespace

// Rows hold cells row * 9 + column, the index used for every per-cell array.
const int8_t kSudokuRowCells[9][9] = {
#define ROW(r) {r * 9 + 0, r * 9 + 1, r * 9 + 2, r * 9 + 3, r * 9 + 4, r * 9 + 5, r * 9 + 6, r * 9 + 7, r * 9 + 8}
    ROW(0), ROW(1), ROW(2), ROW(3), ROW(4), ROW(5), ROW(6), ROW(7), ROW(8)
#undef ROW
};
const int8_t kSudokuColumnCells[9][9] = {
#define COLUMN(c) {0 + c, 9 + c, 18 + c, 27 + c, 36 + c, 45 + c, 54 + c, 63 + c, 72 + c}
    COLUMN(0), COLUMN(1), COLUMN(2), COLUMN(3), COLUMN(4), COLUMN(5), COLUMN(6), COLUMN(7), COLUMN(8)
#undef COLUMN
};
// Boxes are numbered row by row from the top-left; each is listed by its top-left cell, so box 4
// starts at 30 and holds 30..32, 39..41, 48..50 in ascending order.
const int8_t kSudokuBoxCells[9][9] = {
#define BOX(first) {first, first + 1, first + 2, first + 9, first + 10, first + 11, first + 18, first + 19, first + 20}
    BOX(0), BOX(3), BOX(6), BOX(27), BOX(30), BOX(33), BOX(54), BOX(57), BOX(60)
#undef BOX
};

// ---------------------------------------------------------------------------
// Board in and out

void CSudokuGrid::Load(const CSudokuCart& board) {
  for (int32_t i = 0; i < 81; ++i) {
    const CSudokuCell& cell = board.CellAt(i);
    // Any value outside 1..9 reads as an empty cell.
    value[i] = static_cast<int8_t>(cell.m_nValue >= 1 && cell.m_nValue <= 9 ? cell.m_nValue : 0);
    state[i] = cell.m_nState;
    uint16_t mask = 0;
    const efcArray<int, int&>& list = cell.GetCandidates();
    for (int32_t k = 0; k < list.GetSize(); ++k) {
      // Candidates outside 1..9 are dropped from the mask.
      if (list[k] >= 1 && list[k] <= 9) mask |= Bit(list[k]);
    }
    cand[i] = mask;
    // Store writes a value back only for cells this grid changed.
    touched[i] = false;
  }
  rebuilt = false;
  // Every saved unit pattern becomes 0xFFFF, which ApplySubsets can never produce (open cells give
  // 0x8000 plus bits 1..9), so the first scan of each unit always runs.
  std::memset(subsetIdle_, 0xFF, sizeof(subsetIdle_));
  openCount = board.m_nOpenCount;
  r1 = board.r1;
  r2 = board.r2;
  r31 = board.r31;
  r32 = board.r32;
  r4 = board.r4;
  r5 = board.r5;
  RebuildDigits();
}

void CSudokuGrid::Store(CSudokuCart& board) const {
  for (int32_t i = 0; i < 81; ++i) {
    CSudokuCell& cell = board.CellAt(i);
    // A cleared cell is written back as -1.
    if (touched[i]) cell.m_nValue = value[i] > 0 ? value[i] : -1;
    cell.m_nState = state[i];
    // After a full recompute the list is rewritten in ascending digit order; otherwise only
    // removals happen.
    if (rebuilt) {
      cell.ClearCandidates();
      for (uint32_t digits = cand[i]; digits != 0; digits &= digits - 1) {
        int digit = std::countr_zero(digits);
        cell.m_Candidates.Add(digit);
      }
    } else {
      // Only removals: keep the list's own order.
      efcArray<int, int&>& list = cell.m_Candidates;
      // Walking backwards lets RemoveAt drop an entry without skipping the one after it.
      for (int32_t k = list.GetSize() - 1; k >= 0; --k) {
        if (list[k] >= 1 && list[k] <= 9 && !(cand[i] & Bit(list[k]))) list.RemoveAt(k);
      }
    }
  }
  board.m_nOpenCount = openCount;
  board.r1 = r1;
  board.r2 = r2;
  board.r31 = r31;
  board.r32 = r32;
  board.r4 = r4;
  board.r5 = r5;
}

void CSudokuGrid::MarkAllStale() {
  // Strips 0..2 are the bands and 3..5 the stacks; a set bit means slicing must look at that digit
  // there again.
  for (uint16_t& stale : sliceStale_) stale = kSudokuAllDigits;
}

void CSudokuGrid::MarkPlaced(int32_t cell, int32_t digit) {
  // The placed digit is new in one row, column and box, which can settle it in every strip.
  for (uint16_t& stale : sliceStale_) stale |= Bit(digit);
  // The cell's own band and stack change for every digit, since the cell is no longer free; cell /
  // 27 is the band, e.g. cell 40 is in band 1.
  sliceStale_[cell / 27] = kSudokuAllDigits;
  // Column / 3 gives the stack, so cell 40 (column 4) marks strip 4.
  sliceStale_[3 + cell % 9 / 3] = kSudokuAllDigits;
}

void CSudokuGrid::RebuildDigits() {
  MarkAllStale();
  // The first filled cell of each box holding each digit, row by row, which
  // slicing reads; placements only add to it.
  std::memset(filledFirst, -1, sizeof(filledFirst));
  std::memset(filledDigits, 0, sizeof(filledDigits));
  for (int32_t box = 0; box < 9; ++box) {
    for (int32_t k = 0; k < 9; ++k) {
      const int32_t cell = kSudokuBoxCells[box][k];
      const int32_t digit = value[cell];
      // Only fixed cells feed slicing, and a digit repeated in a box keeps its first cell in
      // row-by-row order.
      if (state[cell] < SUDOKU_STATE_FIXED || digit <= 0 || filledFirst[box][digit] >= 0) continue;
      filledFirst[box][digit] = static_cast<int8_t>(cell);
      filledDigits[box] |= Bit(digit);
    }
  }
  std::memset(rowDigits, 0, sizeof(rowDigits));
  std::memset(columnDigits, 0, sizeof(columnDigits));
  std::memset(boxDigits, 0, sizeof(boxDigits));
  for (int32_t i = 0; i < 81; ++i) {
    // Unlike filledFirst, the unit masks take every cell with a value, fixed or not.
    if (value[i] <= 0) continue;
    uint16_t bit = Bit(value[i]);
    rowDigits[i / 9] |= bit;
    columnDigits[i % 9] |= bit;
    boxDigits[SudokuBoxOf(i)] |= bit;
  }
}

// ---------------------------------------------------------------------------
// Basics

int32_t CSudokuGrid::CanPlace(int32_t digit, int32_t row, int32_t column) const {
  // The unsigned cast rejects negative rows in the same test as rows above 8.
  if (static_cast<uint32_t>(row) > 8 || column < 0 || column > 8) return 0;
  if (digit < 1 || digit > 9) return 0;
  int32_t cell = row * 9 + column;
  // A filled cell never takes a digit, whatever the units hold.
  if (value[cell] > 0) return 0;
  uint16_t used = rowDigits[row] | columnDigits[column] | boxDigits[SudokuBoxOf(cell)];
  return (used & Bit(digit)) ? 0 : 1;
}

void CSudokuGrid::ComputeCandidates() {
  rebuilt = true;
  MarkAllStale();
  for (int32_t i = 0; i < 81; ++i) {
    cand[i] = 0;
    // Fixed cells keep no candidates and their state.
    if (state[i] >= SUDOKU_STATE_FIXED) continue;
    // A cell with a value but below fixed gets no candidates, yet its state still drops to open
    // below.
    if (value[i] <= 0) {
      uint16_t used = rowDigits[i / 9] | columnDigits[i % 9] | boxDigits[SudokuBoxOf(i)];
      cand[i] = static_cast<uint16_t>(kSudokuAllDigits & ~used);
    }
    state[i] = SUDOKU_STATE_OPEN;
  }
}

void CSudokuGrid::ClearAllCandidates() {
  rebuilt = true;
  std::memset(cand, 0, sizeof(cand));
}

void CSudokuGrid::CountOpen() {
  int32_t open = 0;
  // Counts every cell below fixed, filled or not.
  for (int32_t i = 0; i < 81; ++i) open += state[i] < SUDOKU_STATE_FIXED ? 1 : 0;
  openCount = open;
}

void CSudokuGrid::Place(int32_t digit, int32_t cell) {
  uint16_t bit = Bit(digit);
  value[cell] = static_cast<int8_t>(digit);
  state[cell] = SUDOKU_STATE_FIXED;
  touched[cell] = true;
  cand[cell] = 0;
  int32_t row = cell / 9;
  int32_t column = cell % 9;
  int32_t box = SudokuBoxOf(cell);
  rowDigits[row] |= bit;
  columnDigits[column] |= bit;
  boxDigits[box] |= bit;
  // Keeps the lowest cell index, which matches the row-by-row order RebuildDigits uses because box
  // cells ascend.
  if (filledFirst[box][digit] < 0 || filledFirst[box][digit] > cell) filledFirst[box][digit] = static_cast<int8_t>(cell);
  filledDigits[box] |= bit;
  // Place is only called on open cells, so each call takes exactly one off the count.
  --openCount;
  MarkPlaced(cell, digit);
  // The digit leaves every peer's candidates; the cell's own mask is already 0.
  for (int32_t k = 0; k < 9; ++k) {
    cand[kSudokuRowCells[row][k]] &= static_cast<uint16_t>(~bit);
    cand[kSudokuColumnCells[column][k]] &= static_cast<uint16_t>(~bit);
    cand[kSudokuBoxCells[box][k]] &= static_cast<uint16_t>(~bit);
  }
}

int32_t CSudokuGrid::IsBoardValid() const {
  for (const auto* units : {kSudokuRowCells, kSudokuColumnCells, kSudokuBoxCells}) {
    for (int32_t unit = 0; unit < 9; ++unit) {
      uint16_t seen = 0;
      for (int32_t k = 0; k < 9; ++k) {
        int32_t cell = units[unit][k];
        // Only fixed cells with a digit are checked, so an empty board is valid.
        if (state[cell] < SUDOKU_STATE_FIXED || value[cell] <= 0) continue;
        uint16_t bit = Bit(value[cell]);
        if (seen & bit) return 0;
        seen |= bit;
      }
    }
  }
  return 1;
}

// ---------------------------------------------------------------------------
// Slicing

namespace {

// The digits held by exactly two of the three boxes.
uint16_t InTwoOfThree(const uint16_t (&held)[3]) {
  // A digit counts when it is set in exactly two of the three masks, e.g. held in boxes 0 and 2
  // but not 1.
  return static_cast<uint16_t>((held[0] & held[1] & ~held[2]) | (held[0] & ~held[1] & held[2]) |
                               (~held[0] & held[1] & held[2]));
}

// The line of the missing box: between the two others' lines when they are
// two apart, else next to the larger one inside the band, else before the
// smaller one.
int32_t TargetLine(int32_t p, int32_t q, int32_t last) {
  int32_t low = p < q ? p : q;
  int32_t high = p < q ? q : p;
  if (high - low == 2) return low + 1;
  return high + 1 <= last ? high + 1 : low - 1;
}

}  // namespace

int32_t CSudokuGrid::SliceBand(int32_t band) {
  // Band 1..3 covers boxes 0..2, 3..5 or 6..8 and starts at row 0, 3 or 6.
  const int32_t boxes[3] = {(band - 1) * 3, (band - 1) * 3 + 1, (band - 1) * 3 + 2};
  return SliceLines(boxes, true, 3 * (band - 1));
}

int32_t CSudokuGrid::SliceStack(int32_t stack) {
  // Stack 1..3 covers boxes {0,3,6}, {1,4,7} or {2,5,8} and starts at column 0, 3 or 6.
  const int32_t boxes[3] = {stack - 1, stack + 2, stack + 5};
  return SliceLines(boxes, false, 3 * (stack - 1));
}

// The three boxes of a band (lines are rows) or of a stack (lines are
// columns), the first line of the strip given.
int32_t CSudokuGrid::SliceLines(const int32_t (&boxes)[3], bool rows, int32_t firstLine) {
  // Same strip numbering as MarkPlaced: bands 0..2, stacks 3..5.
  const int32_t strip = (rows ? 0 : 3) + firstLine / 3;
  const uint16_t stale = sliceStale_[strip];
  // Nothing has changed in this strip since it last placed nothing, so it is skipped whole.
  if (stale == 0) return 0;
  int32_t placed = 0;
  const uint16_t held[3] = {filledDigits[boxes[0]], filledDigits[boxes[1]], filledDigits[boxes[2]]};
  for (uint16_t digits = InTwoOfThree(held); digits; digits = static_cast<uint16_t>(digits & (digits - 1))) {
    const int32_t digit = std::countr_zero(digits);
    // A digit whose inputs are as they were when it placed nothing places
    // nothing now, unless a placement earlier in this pass changed them.
    if (placed == 0 && (stale & Bit(digit)) == 0) continue;
    int32_t lines[2];
    int32_t holding = 0;
    int32_t missing = 0;
    // filledDigits and filledFirst are set together, so exactly two boxes hold the digit here and
    // both entries of lines are filled.
    for (int32_t k = 0; k < 3; ++k) {
      const int32_t cell = filledFirst[boxes[k]][digit];
      if (cell >= 0) {
        lines[holding++] = rows ? cell / 9 : cell % 9;
      } else {
        missing = k;
      }
    }
    const int32_t line = TargetLine(lines[0], lines[1], firstLine + 2);
    int32_t target = -1;
    int32_t qualifying = 0;
    // Visits the three cells where the target line crosses the missing box; missing box 1 gives
    // positions 3..5 along the line.
    for (int32_t across = 3 * missing; across < 3 * missing + 3; ++across) {
      const int32_t row = rows ? line : across;
      const int32_t column = rows ? across : line;
      const int32_t cell = row * 9 + column;
      if (state[cell] < SUDOKU_STATE_FIXED && value[cell] <= 0 && (FreeDigits(cell) & Bit(digit)) != 0) {
        ++qualifying;
        target = cell;
      }
    }
    // The digit is placed only when one cell of the three is left for it.
    if (qualifying == 1) {
      Place(digit, target);
      ++placed;
    }
  }
  // A strip that placed nothing is marked clean until a placement or a recompute marks it again.
  if (placed == 0) sliceStale_[strip] = 0;
  return placed;
}

// Returns the placements of the first strip that places any, bands before stacks, so r1 counts
// digits placed, not passes.
int32_t CSudokuGrid::ApplySlicing() {
  for (int32_t band = 1; band <= 3; ++band) {
    int32_t placed = SliceBand(band);
    if (placed > 0) return placed;
  }
  for (int32_t stack = 1; stack <= 3; ++stack) {
    int32_t placed = SliceStack(stack);
    if (placed > 0) return placed;
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Singles

int32_t CSudokuGrid::SinglesInUnit(const int32_t* cells) {
  // Filled cells carry no candidates, so the union of the others is that of
  // the unit's open cells; prefix and suffix unions give it for each cell.
  uint16_t masks[9];
  // Filled cells take part as empty masks.
  for (int32_t k = 0; k < 9; ++k) masks[k] = state[cells[k]] < SUDOKU_STATE_FIXED ? cand[cells[k]] : 0;
  uint16_t after[10];
  after[9] = 0;
  for (int32_t k = 8; k >= 0; --k) after[k] = static_cast<uint16_t>(after[k + 1] | masks[k]);
  uint16_t before = 0;
  for (int32_t k = 0; k < 9; ++k) {
    const int32_t cell = cells[k];
    if (state[cell] < SUDOKU_STATE_FIXED) {
      const uint16_t own = cand[cell];
      // Naked single: the cell has one candidate left.
      if (Count(own) == 1) {
        Place(std::countr_zero(own), cell);
        return 1;
      }
      // Hidden single: digits of this cell that no other open cell of the unit holds, e.g. own
      // {2,5} with 5 elsewhere leaves {2}.
      const uint16_t left = static_cast<uint16_t>(own & ~(before | after[k + 1]));
      if (Count(left) == 1) {
        Place(std::countr_zero(left), cell);
        // One placement ends the scan; the unions are stale afterwards, so it does not go on.
        return 1;
      }
    }
    before |= masks[k];
  }
  return 0;
}

namespace {
template <typename Table>
void UnitCells(const Table& table, int32_t unit, int32_t* out) {
  // Copies the 8-bit table row into the int array SinglesInUnit takes.
  for (int32_t k = 0; k < 9; ++k) out[k] = table[unit][k];
}
}  // namespace

int32_t CSudokuGrid::SinglesInColumns() {
  int32_t cells[9];
  for (int32_t column = 0; column < 9; ++column) {
    UnitCells(kSudokuColumnCells, column, cells);
    if (SinglesInUnit(cells)) return 1;
  }
  return 0;
}

int32_t CSudokuGrid::SinglesInRows() {
  int32_t cells[9];
  for (int32_t row = 0; row < 9; ++row) {
    UnitCells(kSudokuRowCells, row, cells);
    if (SinglesInUnit(cells)) return 1;
  }
  return 0;
}

int32_t CSudokuGrid::SinglesInBoxes() {
  int32_t cells[9];
  for (int32_t box = 0; box < 9; ++box) {
    UnitCells(kSudokuBoxCells, box, cells);
    if (SinglesInUnit(cells)) return 1;
  }
  return 0;
}

int32_t CSudokuGrid::ApplySingles() {
  // Columns, then rows, then boxes; the first unit with a single decides.
  if (SinglesInColumns()) return 1;
  if (SinglesInRows()) return 1;
  return SinglesInBoxes();
}

// ---------------------------------------------------------------------------
// Subsets

int32_t CSudokuGrid::FindSubset(const int32_t* cells, int32_t count) {
  // A group of zero or one cell has no subset to find.
  if (count <= 1) return 0;
  if (count > 9) count = 9;
  const int32_t largest = count <= 4 ? count : 5;
  // The union of every subset of the group's cells, by position bit mask:
  // each combination then reads its own union and that of the cells
  // outside it in one step.
  uint16_t unionOf[512];
  // One bit per cell of the group, e.g. 5 cells give 0x1F.
  const uint32_t all = (1u << count) - 1;
  unionOf[0] = 0;
  for (uint32_t set = 1; set <= all; ++set) {
    // Each set's union is that of the set without its lowest cell plus that cell, e.g. set 0x6 =
    // unionOf[0x4] | cand of cell 1.
    unionOf[set] = static_cast<uint16_t>(unionOf[set & (set - 1)] | cand[cells[std::countr_zero(set)]]);
  }
  for (int32_t size = 2; size <= largest; ++size) {
    const int32_t end = kCombinations.first[count][size + 1];
    for (int32_t next = kCombinations.first[count][size]; next < end; ++next) {
      const uint32_t chosen = kCombinations.masks[next];
      uint16_t together = unionOf[chosen];
      // A union no larger than the combination is naked, including a union smaller than it.
      if (Count(together) <= size) {
        // Naked: these digits belong to the combination's cells.
        bool removed = false;
        for (int32_t k = 0; k < count; ++k) {
          if (chosen & (1u << k)) continue;
          uint16_t& mask = cand[cells[k]];
          if (mask & together) {
            mask = static_cast<uint16_t>(mask & ~together);
            removed = true;
          }
        }
        // A naked subset counts only when some other cell lost a candidate; otherwise the search
        // goes on.
        if (removed) return 1;
      } else {
        // Hidden: the digits found nowhere else in the group.
        uint16_t only = static_cast<uint16_t>(together & ~unionOf[all ^ chosen]);
        // Here the union is larger than size while only has size digits, so the cells always lose
        // at least one candidate.
        if (Count(only) == size) {
          for (int32_t k = 0; k < count; ++k) {
            if (chosen & (1u << k)) cand[cells[k]] &= only;
          }
          // 2 marks a hidden subset, counted as r32 by the solves.
          return 2;
        }
      }
    }
  }
  return 0;
}

int32_t CSudokuGrid::ApplySubsets() {
  // Indexes the 27 units in scan order, rows then columns then boxes, into subsetIdle_.
  int32_t scanned = 0;
  for (const auto* units : {kSudokuRowCells, kSudokuColumnCells, kSudokuBoxCells}) {
    for (int32_t unit = 0; unit < 9; ++unit, ++scanned) {
      int32_t group[9];
      int32_t count = 0;
      uint16_t seen[9];
      for (int32_t k = 0; k < 9; ++k) {
        int32_t cell = units[unit][k];
        const bool open = state[cell] < SUDOKU_STATE_FIXED;
        // Bit 15 marks an open cell, so an open cell with no candidates differs from a filled one.
        seen[k] = open ? static_cast<uint16_t>(0x8000 | cand[cell]) : 0;
        if (open) group[count++] = cell;
      }
      // The unit is exactly as it was when it last found nothing.
      if (std::memcmp(seen, subsetIdle_[scanned], sizeof seen) == 0) continue;
      int32_t result = FindSubset(group, count);
      if (result > 0) return result;
      // Nothing found changes nothing: the same candidates find nothing again.
      std::memcpy(subsetIdle_[scanned], seen, sizeof seen);
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Line-box

int32_t CSudokuGrid::EliminateInRow(int32_t digit, int32_t row, int32_t from, int32_t to) {
  // Row or digit out of range removes nothing.
  if (static_cast<uint32_t>(row) > 8 || digit < 1 || digit > 9) return 0;
  uint16_t bit = Bit(digit);
  int32_t removed = 0;
  for (int32_t column = 0; column < 9; ++column) {
    // The range from..to is spared only when both ends are set; a negative end clears the whole
    // row.
    if (from >= 0 && to >= 0 && column >= from && column <= to) continue;
    uint16_t& mask = cand[row * 9 + column];
    if (mask & bit) {
      mask = static_cast<uint16_t>(mask & ~bit);
      removed = 1;
    }
  }
  return removed;
}

int32_t CSudokuGrid::EliminateInColumn(int32_t digit, int32_t column, int32_t from, int32_t to) {
  if (static_cast<uint32_t>(column) > 8 || digit < 1 || digit > 9) return 0;
  uint16_t bit = Bit(digit);
  int32_t removed = 0;
  for (int32_t row = 0; row < 9; ++row) {
    // Same rule as EliminateInRow, with rows as the spared range.
    if (from >= 0 && to >= 0 && row >= from && row <= to) continue;
    uint16_t& mask = cand[row * 9 + column];
    if (mask & bit) {
      mask = static_cast<uint16_t>(mask & ~bit);
      removed = 1;
    }
  }
  return removed;
}

int32_t CSudokuGrid::ApplyLineBox() {
  for (int32_t box = 0; box < 9; ++box) {
    const int32_t firstRow = (box / 3) * 3;
    const int32_t firstColumn = (box % 3) * 3;
    for (int32_t digit = 1; digit <= 9; ++digit) {
      uint16_t bit = Bit(digit);
      uint32_t rows = 0;
      uint32_t columns = 0;
      for (int32_t k = 0; k < 9; ++k) {
        if (cand[kSudokuBoxCells[box][k]] & bit) {
          // k / 3 is the row inside the box and k % 3 its column.
          rows |= 1u << (k / 3);
          columns |= 1u << (k % 3);
        }
      }
      // The digit has no candidate in this box.
      if (rows == 0) continue;
      // The first confinement ends the technique, whether or not it removed
      // anything: the rating counts applications, not scans.
      if (Count(rows) == 1) {
        // The result is what the elimination removed: 0 when the rest of the row held no candidate
        // for the digit.
        return EliminateInRow(digit, firstRow + std::countr_zero(rows), firstColumn, firstColumn + 2);
      }
      if (Count(columns) == 1) {
        return EliminateInColumn(digit, firstColumn + std::countr_zero(columns), firstRow, firstRow + 2);
      }
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Backtracking

void CSudokuGrid::PutDigit(int32_t cell, int32_t digit) {
  // Backtracking keeps only the values and unit masks; candidates and slicing data are rebuilt
  // afterwards.
  const uint16_t bit = Bit(digit);
  value[cell] = static_cast<int8_t>(digit);
  rowDigits[cell / 9] |= bit;
  columnDigits[cell % 9] |= bit;
  boxDigits[SudokuBoxOf(cell)] |= bit;
}

void CSudokuGrid::TakeDigit(int32_t cell) {
  // The digit appears once in each of its units during the search, so clearing its bits undoes
  // PutDigit exactly.
  const uint16_t bit = static_cast<uint16_t>(~Bit(value[cell]));
  value[cell] = 0;
  rowDigits[cell / 9] &= bit;
  columnDigits[cell % 9] &= bit;
  boxDigits[SudokuBoxOf(cell)] &= bit;
}

bool CSudokuGrid::Search(int32_t* open, int32_t count, int32_t fillState, int32_t* solutions, int8_t* kept) {
  // Every open cell is filled; the first solution is copied to kept, the second stops the search.
  if (count == 0) {
    ++*solutions;
    if (*solutions == 2) return true;
    std::memcpy(kept, value, 81);
    return false;
  }
  // The cell with the fewest digits left goes first: a cell with none ends
  // this branch at once, a cell with one costs no branching at all.
  int32_t best = 0;
  int32_t bestCount = 10;
  // The scan stops early once a cell with a single free digit is found.
  for (int32_t k = 0; k < count && bestCount > 1; ++k) {
    const int32_t free = Count(static_cast<uint32_t>(FreeDigits(open[k])));
    if (free < bestCount) {
      bestCount = free;
      best = k;
    }
  }
  if (bestCount == 0) return false;
  const int32_t cell = open[best];
  // The chosen cell moves to the end, so the first count - 1 entries are the cells still open.
  open[best] = open[count - 1];
  open[count - 1] = cell;
  // Digits are tried in ascending order.
  for (uint32_t free = static_cast<uint32_t>(FreeDigits(cell)); free != 0; free &= free - 1) {
    PutDigit(cell, std::countr_zero(free));
    state[cell] = fillState;
    // The second solution stops the search where it stands: the board holds it.
    if (Search(open, count - 1, fillState, solutions, kept)) return true;
    TakeDigit(cell);
    state[cell] = SUDOKU_STATE_OPEN;
  }
  return false;
}

int32_t CSudokuGrid::ApplyBacktracking(int32_t fillState) {
  // A board with a repeated fixed digit returns -1 before anything is cleared.
  if (!IsBoardValid()) return -1;
  int32_t open[81];
  int32_t count = 0;
  // Every non-fixed cell is emptied and marked touched, so Store writes the outcome back.
  for (int32_t i = 0; i < 81; ++i) {
    if (state[i] >= SUDOKU_STATE_FIXED) continue;
    open[count++] = i;
    value[i] = 0;
    state[i] = SUDOKU_STATE_OPEN;
    cand[i] = 0;
    touched[i] = true;
  }
  RebuildDigits();
  // No open cell: 0, with the board unchanged.
  if (count == 0) return 0;

  int32_t solutions = 0;
  int8_t kept[81];
  const bool stopped = Search(open, count, fillState, &solutions, kept);
  MarkAllStale();
  // 2 means at least two solutions; the board then holds the second one filled in.
  if (stopped) return 2;
  // A unique solution is restored from kept into the open cells; with none found they stay empty
  // and 0 is returned.
  if (solutions == 1) {
    for (int32_t k = 0; k < count; ++k) {
      value[open[k]] = kept[open[k]];
      state[open[k]] = fillState;
    }
    RebuildDigits();
  }
  return solutions;
}

// ---------------------------------------------------------------------------
// The two solves

int32_t CSudokuGrid::SolveLevel(int32_t level) {
  // Starts from fresh candidates, so the board's own candidate lists do not affect the rating.
  ComputeCandidates();
  CountOpen();
  r1 = r2 = r31 = r32 = r4 = r5 = 0;
  for (;;) {
    // Level 0 uses slicing only, level 1 adds singles, level 2 and up add subsets and line-box; a
    // negative level applies nothing.
    if (level >= 0) {
      int32_t placed = ApplySlicing();
      if (placed > 0) {
        r1 += placed;
        // Every success starts again from slicing, so the counters record how often each harder
        // technique was needed.
        continue;
      }
    }
    if (level > 0 && ApplySingles()) {
      ++r2;
      continue;
    }
    if (level <= 1) break;
    int32_t subset = ApplySubsets();
    if (subset == 1) {
      ++r31;
      continue;
    }
    if (subset >= 2) {
      ++r32;
      continue;
    }
    // A confinement that removed nothing returns 0 and ends the solve like a technique that found
    // nothing.
    if (ApplyLineBox() == 1) {
      ++r4;
      continue;
    }
    break;
  }
  // The work board's candidates are all cleared, so Store empties every cell's list.
  ClearAllCandidates();
  CountOpen();
  return openCount == 0 ? 1 : 0;
}

int32_t CSudokuGrid::SolveFull() {
  ComputeCandidates();
  CountOpen();
  r1 = r2 = r31 = r32 = r4 = r5 = 0;
  // A repeated fixed digit gives -1 with r5 = -1 and no technique applied.
  if (!IsBoardValid()) {
    ClearAllCandidates();
    r5 = -1;
    return -1;
  }
  bool failed = false;
  for (;;) {
    int32_t placed = ApplySlicing();
    if (placed > 0) {
      r1 += placed;
    } else if (ApplySingles()) {
      ++r2;
    } else if (int32_t subset = ApplySubsets(); subset > 0) {
      if (subset == 1) {
        ++r31;
      } else {
        ++r32;
      }
    } else if (ApplyLineBox() == 1) {
      ++r4;
    } else {
      // Backtracking is the last resort and ends the loop whatever it returns.
      int32_t result = ApplyBacktracking(SUDOKU_STATE_FIXED);
      // 0 covers both a full board and no solution; CountOpen below tells them apart.
      if (result == 0 || result == 1) {
        r5 += result;
      } else {
        // Several solutions (or an invalid board) make the solve fail.
        failed = true;
      }
      break;
    }
    // A filled board ends the loop without trying further techniques.
    if (openCount <= 0) break;
  }
  ClearAllCandidates();
  if (failed) {
    r5 = -1;
    return -1;
  }
  CountOpen();
  return openCount == 0 ? 1 : 0;
}

// ---------------------------------------------------------------------------
// The puzzle's solver operations: each loads the play board into a work
// board, runs there and writes the result back.

namespace {

template <typename Operation>
int32_t OnPlayBoard(CSudokuCart& board, Operation operation) {
  // Each call starts a new grid, so the slicing and subset memos never outlive one operation.
  CSudokuGrid grid;
  grid.Load(board);
  int32_t result = operation(grid);
  grid.Store(board);
  return result;
}

}  // namespace

int32_t CSudokuPuzzle::SolveLevel(int32_t level) {
  return OnPlayBoard(m_CellsField, [level](CSudokuGrid& grid) { return grid.SolveLevel(level); });
}

int32_t CSudokuPuzzle::SolveFull() {
  return OnPlayBoard(m_CellsField, [](CSudokuGrid& grid) { return grid.SolveFull(); });
}

int32_t CSudokuPuzzle::ApplySlicing() {
  return OnPlayBoard(m_CellsField, [](CSudokuGrid& grid) { return grid.ApplySlicing(); });
}

int32_t CSudokuPuzzle::ApplySingles() {
  return OnPlayBoard(m_CellsField, [](CSudokuGrid& grid) { return grid.ApplySingles(); });
}

int32_t CSudokuPuzzle::ApplySubsets() {
  return OnPlayBoard(m_CellsField, [](CSudokuGrid& grid) { return grid.ApplySubsets(); });
}

int32_t CSudokuPuzzle::FindSubset(const CSudokuCell* const* group, int32_t count) {
  // A null group or negative count finds nothing and leaves the board untouched.
  if (!group || count < 0) return 0;
  int32_t cells[9];
  int32_t listed = 0;
  // At most nine cells are taken; any beyond are ignored.
  for (int32_t k = 0; k < count && listed < 9; ++k) {
    const CSudokuCell* cell = group[k];
    // Every cell must be the board's own cell at its row and column, otherwise 0 and no change.
    if (!cell || m_CellsField.GetCell(cell->m_nRow, cell->m_nColumn) != cell) return 0;
    cells[listed++] = cell->m_nRow * 9 + cell->m_nColumn;
  }
  return OnPlayBoard(m_CellsField, [&](CSudokuGrid& grid) { return grid.FindSubset(cells, listed); });
}

int32_t CSudokuPuzzle::ApplyLineBox() {
  return OnPlayBoard(m_CellsField, [](CSudokuGrid& grid) { return grid.ApplyLineBox(); });
}

int32_t CSudokuPuzzle::EliminateInRow(int32_t digit, int32_t row, int32_t from, int32_t to) {
  return OnPlayBoard(m_CellsField,
                     [&](CSudokuGrid& grid) { return grid.EliminateInRow(digit, row, from, to); });
}

int32_t CSudokuPuzzle::EliminateInColumn(int32_t digit, int32_t column, int32_t from, int32_t to) {
  return OnPlayBoard(m_CellsField,
                     [&](CSudokuGrid& grid) { return grid.EliminateInColumn(digit, column, from, to); });
}

int32_t CSudokuPuzzle::ApplyBacktracking(int32_t state) {
  return OnPlayBoard(m_CellsField, [state](CSudokuGrid& grid) { return grid.ApplyBacktracking(state); });
}

int32_t CSudokuPuzzle::CanPlace(int32_t digit, int32_t row, int32_t column) const {
  // Read-only: the grid is loaded but never stored back.
  CSudokuGrid grid;
  grid.Load(m_CellsField);
  return grid.CanPlace(digit, row, column);
}

void CSudokuPuzzle::ComputeCandidates() {
  // The operation's result is discarded.
  OnPlayBoard(m_CellsField, [](CSudokuGrid& grid) {
    grid.ComputeCandidates();
    return 0;
  });
}

void CSudokuPuzzle::ClearAllCandidates() {
  // Works on the cells directly, without a grid, so values and counters stay as they are.
  for (int32_t i = 0; i < 81; ++i) m_CellsField.CellAt(i).ClearCandidates();
}

void CSudokuPuzzle::RemoveFromPeers(int32_t digit, int32_t row, int32_t column) {
  if (static_cast<uint32_t>(row) > 8 || static_cast<uint32_t>(column) > 8) return;
  // Each call takes one off the open count, whether or not the cell was open.
  --m_CellsField.m_nOpenCount;
  for (int32_t k = 0; k < 9; ++k) {
    m_CellsField.GetCell(row, k)->RemoveCandidate(digit);
    m_CellsField.GetCell(k, column)->RemoveCandidate(digit);
    // The box is walked from its top-left cell, e.g. row 4, column 7 covers rows 3..5 and columns
    // 6..8.
    m_CellsField.GetCell(3 * (row / 3) + k / 3, 3 * (column / 3) + k % 3)->RemoveCandidate(digit);
  }
}

int32_t CSudokuPuzzle::IsBoardValid() const {
  CSudokuGrid grid;
  // Read-only, like CanPlace.
  grid.Load(m_CellsField);
  return grid.IsBoardValid();
}
