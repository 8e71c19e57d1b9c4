// The Sudoku cell and board, and the board's text forms.
#include "games/sudoku/sudoku_board.h"

#include "foundation/result_codes.h"
#include "resources/ini_parser.h"

CSudokuCell::CSudokuCell(const CSudokuCell& other)
    : m_nState(other.m_nState), m_nValue(other.m_nValue), m_nRow(other.m_nRow), m_nColumn(other.m_nColumn) {
  m_Candidates.Copy(other.m_Candidates);
}

CSudokuCell& CSudokuCell::operator=(const CSudokuCell& other) {
  if (this == &other) return *this;
  m_nState = other.m_nState;
  m_nValue = other.m_nValue;
  m_nRow = other.m_nRow;
  m_nColumn = other.m_nColumn;
  // Copy(empty) would keep the old elements; an empty source empties.
  if (other.m_Candidates.GetSize() == 0) {
    m_Candidates.SetSize(0);
  } else {
    m_Candidates.Copy(other.m_Candidates);
  }
  return *this;
}

// Returns 1 or 0 rather than bool, like the cart's other tests.
int32_t CSudokuCell::HasCandidate(int32_t digit) const { return m_Candidates.Find(digit) >= 0 ? 1 : 0; }

void CSudokuCell::AddCandidate(int32_t digit) {
  // The Find check keeps the list free of repeats, so RemoveCandidate's single removal clears a
  // digit entirely.
  if (m_Candidates.Find(digit) < 0) m_Candidates.Add(digit);
}

int32_t CSudokuCell::RemoveCandidate(int32_t digit) {
  int32_t index = m_Candidates.Find(digit);
  if (index < 0) return 0;
  m_Candidates.RemoveAt(index);
  return 1;
}

int32_t CSudokuCell::GetCandidate(int32_t index) const {
  if (index < 0 || index >= m_Candidates.GetSize()) return -1;
  return m_Candidates[index];
}

// Every cell starts open with value -1 and knows its own row and column; the counters keep their
// zero defaults.
CSudokuCart::CSudokuCart() { Reset(-1, SUDOKU_STATE_OPEN); }

CSudokuCart::CSudokuCart(const CSudokuCart& other) { *this = other; }

CSudokuCart& CSudokuCart::operator=(const CSudokuCart& other) {
  if (this == &other) return *this;
  // Cells are assigned one by one, not replaced, so pointers into this board stay valid.
  for (int32_t i = 0; i < 81; ++i) CellAt(i) = other.CellAt(i);
  m_nOpenCount = other.m_nOpenCount;
  int32_t counters[6];
  other.GetCounters(counters);
  SetCounters(counters);
  return *this;
}

void CSudokuCart::GetCounters(int32_t (&counters)[6]) const {
  counters[0] = r1;
  counters[1] = r2;
  counters[2] = r31;
  counters[3] = r32;
  counters[4] = r4;
  counters[5] = r5;
}

void CSudokuCart::SetCounters(const int32_t (&counters)[6]) {
  r1 = counters[0];
  r2 = counters[1];
  r31 = counters[2];
  r32 = counters[3];
  r4 = counters[4];
  r5 = counters[5];
}

CSudokuCell* CSudokuCart::GetCell(int32_t row, int32_t column) {
  // Cast to unsigned, -1 becomes huge, so a single comparison rejects negatives and 9 alike.
  if (static_cast<uint32_t>(row) > 8 || static_cast<uint32_t>(column) > 8) return nullptr;
  return &m_Cells[row][column];
}

const CSudokuCell* CSudokuCart::GetCell(int32_t row, int32_t column) const {
  if (static_cast<uint32_t>(row) > 8 || static_cast<uint32_t>(column) > 8) return nullptr;
  return &m_Cells[row][column];
}

void CSudokuCart::Reset(int32_t value, int32_t state) {
  for (int32_t row = 0; row < 9; ++row) {
    for (int32_t column = 0; column < 9; ++column) {
      CSudokuCell& cell = m_Cells[row][column];
      cell.m_nState = state;
      cell.m_nValue = value;
      cell.ClearCandidates();
      cell.m_nRow = row;
      cell.m_nColumn = column;
    }
  }
}

void CSudokuCart::CountOpen() {
  int32_t open = 0;
  for (int32_t i = 0; i < 81; ++i) open += CellAt(i).IsOpen() ? 1 : 0;
  m_nOpenCount = open;
}

CString CSudokuCart::FormatCart() const {
  // At most "9<123456789|4>" per cell: build the 8-bit text, widen once.
  char text[81 * 14 + 1];
  int32_t length = 0;
  for (int32_t i = 0; i < 81; ++i) {
    const CSudokuCell& cell = CellAt(i);
    // A value of -1 (none) is written as '0'; for example, an empty open cell with candidates 3
    // and 7 gives "0<37|0>".
    int32_t value = cell.m_nValue < 0 ? 0 : cell.m_nValue;
    // Values and states outside one digit come only from a caller's own
    // writes; they are clamped so each group stays one character wide and
    // the text reads back.
    text[length++] = static_cast<char>('0' + (value > 9 ? 0 : value));
    text[length++] = '<';
    // The k < 9 bound keeps each group within 14 characters even if the public list grew longer;
    // digits outside 1..9 are dropped.
    for (int32_t k = 0; k < cell.m_Candidates.GetSize() && k < 9; ++k) {
      int32_t digit = cell.m_Candidates[k];
      if (digit >= 1 && digit <= 9) text[length++] = static_cast<char>('0' + digit);
    }
    text[length++] = '|';
    int32_t state = cell.m_nState;
    text[length++] = static_cast<char>('0' + (state < 0 || state > 4 ? 0 : state));
    text[length++] = '>';
  }
  text[length] = 0;
  return CString(text, length);
}

int32_t CSudokuCart::ParseCart(const CString& text) {
  // Value 0 and the open state are what any cell the text never reaches keeps.
  Reset(0, SUDOKU_STATE_OPEN);
  const int32_t length = text.GetLength();
  // Masking keeps a signed char non-negative, so bytes above 127 compare as high values.
  auto at = [&](int32_t index) -> int32_t { return static_cast<int32_t>(text.GetAt(index)) & 0xFF; };
  bool sound = true;
  int32_t p = 0;
  for (int32_t i = 0; i < 81; ++i) {
    CSudokuCell& cell = CellAt(i);
    if (p >= length) {
      sound = false;  // the text ran out: the rest stays open
      break;
    }
    int32_t ch = at(p);
    // '1'..'9' fixes the cell; '0' leaves it open. '<' or any other character is unsound, since a
    // group must start with its value.
    if (ch != '<' && ch > '0') {
      if (ch <= '9') {
        cell.m_nValue = ch - '0';
        cell.m_nState = SUDOKU_STATE_FIXED;
      } else {
        sound = false;
      }
    } else if (ch != '0') {
      sound = false;  // a group must start with its value
    }
    // For a full group "5<37|2>" at p: q starts at p+2, adds 3 and 7, and stops at '|' (p+4). The
    // state is read at p+5, '>' is expected at p+6, and p moves to p+7. A compact group is the
    // lone digit, and p advances by 1.
    if (p + 1 < length && at(p + 1) == '<') {
      int32_t q = p + 2;
      while (q < length && at(q) != '|') {
        int32_t digit = at(q) - '0';
        if (digit >= 1 && digit <= 9) {
          cell.AddCandidate(digit);
        } else {
          sound = false;
        }
        ++q;
      }
      // q is at "|" or the end; the state and ">" follow.
      if (q + 1 < length) {
        int32_t state = at(q + 1) - '0';
        if (state >= 0 && state <= 4) {
          // The group's own state overrides the FIXED set from its value, so "5<|0>" leaves 5 in
          // an open cell.
          cell.m_nState = state;
        } else {
          sound = false;
        }
        if (q + 2 >= length || at(q + 2) != '>') sound = false;
        p = q + 3;
      } else {
        sound = false;
        // Jumping p to the end makes the next cell stop the loop as "ran out".
        p = length;
      }
    } else {
      ++p;
    }
  }
  // Characters left after 81 groups also make the text unsound.
  if (p < length) sound = false;
  // The states have changed, so the stored open count is rebuilt; IsFull reads only that count.
  CountOpen();
  return sound ? 1 : 0;
}

int32_t CSudokuCart::LoadFromSection(const SIniSectionInfo* section) {
  if (!section) return CE_E_FAIL;
  static const char* const kKeys[6] = {"r1", "r2", "r31", "r32", "r4", "r5"};
  int32_t counters[6];
  for (int32_t k = 0; k < 6; ++k) counters[k] = section->GetInt(kKeys[k], 0);
  // The counters are set before parsing, and ParseCart's Reset leaves them alone, so they survive
  // a failed parse. Missing keys give 0.
  SetCounters(counters);
  CString text;
  section->GetPlainString("pattern_value", &text);
  // An empty text is unsound: the board stays all open with value 0, and CE_E_FAIL is returned.
  return ParseCart(text) ? 0 : CE_E_FAIL;
}
