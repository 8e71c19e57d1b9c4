// Numbers' board: see numbers_board.h.
#include "games/numbers/numbers_board.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <vector>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"

namespace {

// A level starts with this many moves; each right move uses one, so LoadState requires the saved
// moves left to equal this less the right moves done.
constexpr int32_t kMovesPerLevel = 100000;

// Bounds are inclusive. The easy area {1, 2, 7, 6} lays digits in columns 2 to 6 and rows 3 to 5,
// which makes 5 × 3 = 15 digits; its ring of columns 1 and 7 and rows 2 and 6 stays free.
struct SArea {
  int32_t left, top, right, bottom;  // inclusive
};

// The free area of each difficulty; the digits fill it less its outer ring.
constexpr SArea kFreeArea[3] = {{1, 2, 7, 6}, {1, 1, 7, 7}, {0, 0, 8, 8}};

// Any difficulty outside 0 to 2 is played as 1.
int32_t ClampDifficulty(int32_t difficulty) { return difficulty >= 0 && difficulty <= 2 ? difficulty : 1; }

// Candidate keys: bits 24-31 counted digits, 16-23 the digit, bit 8
// zero-easy, bit 9 single, 4-7 the column, 0-3 the row. Sorted by the whole
// key, descending, so the cells with the most digits around come first.
uint32_t KeyCount(uint32_t key) { return key >> 24; }
// The digit sits in bits 16-23, below the count, so among cells with equal counts the higher digit
// sorts first.
uint32_t KeyDigit(uint32_t key) { return (key >> 16) & 0xFF; }
constexpr uint32_t kKeyZeroEasy = 1u << 8;
constexpr uint32_t kKeySingle = 1u << 9;

using Candidates = std::vector<uint32_t>;

// Removes what `drop` says from b; keeps the result in a only when more than
// one candidate is left, else puts b back.
template <typename Drop>
void SoftFilter(Candidates& a, Candidates& b, Drop drop) {
  // a holds the last accepted set and b starts equal to it. A filter is kept only when at least
  // two candidates survive it; otherwise b goes back to a, so a filter never leaves one candidate
  // or none.
  b.erase(std::remove_if(b.begin(), b.end(), drop), b.end());
  if (b.size() > 1) {
    a = b;
  } else {
    b = a;
  }
}

// A negative result from the section counts as failure; SaveState chains these with && so it stops
// writing at the first failed key.
bool PutInt(SIniSectionInfo* section, const char* key, int32_t value) { return section->SetInt(key, value) >= 0; }

bool PutText(SIniSectionInfo* section, const char* key, const char* value) {
  return section->SetValue(key, value) >= 0;
}

// Two integers "x y"; false when the text is not exactly that.
bool ParsePoint(const char* text, efcPoint* point) {
  int x = 0;
  int y = 0;
  int used = 0;
  // The trailing " %n" skips spaces after the second number, so "3 4 " is accepted and "3 4x" is
  // refused. With fewer than two numbers the || stops before used is read.
  if (std::sscanf(text, " %d %d %n", &x, &y, &used) < 2 || text[used] != '\0') return false;
  point->x = x;
  point->y = y;
  return true;
}

}  // namespace

// Every cell starts reset and the target digit starts at 0 until a level is laid.
CNumbers_Board::CNumbers_Board(RandomSource random) : random_(std::move(random)) {
  ResetCells();
  m_oNextItemNum.value = 0;
}

// The point tables are emptied first, so a null section leaves them empty and PointAt then gives 0
// for every difficulty.
void CNumbers_Board::ReadLayout(const SIniSectionInfo* section) {
  m_arrGood.SetSize(0);
  m_arrWrong.SetSize(0);
  m_arrTimePenalty.SetSize(0);
  if (section == nullptr) return;
  section->GetIntList("points_good_move_arr", &m_arrGood);
  section->GetIntList("points_wrong_move_arr", &m_arrWrong);
  section->GetIntList("time_penalty_arr", &m_arrTimePenalty);
  // The speed is the value's size, whatever its sign; the most negative
  // number has no positive of its own and takes the largest.
  const int32_t speed = section->GetInt("number_disappear_speed", 0);
  // For example -7 and 7 both give a speed of 7. INT32_MIN maps to INT32_MAX so that std::abs is
  // never called on it.
  m_nDisappearSpeed =
      speed == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::abs(speed);
  section->GetInt8("help_anim", m_oHelpAnumParam);
}

void CNumbers_Board::SetDigitSize(int32_t width, int32_t height) {
  m_nDigitWidth = width;
  m_nDigitHeight = height;
}

// A difficulty outside the table, including an empty table, scores 0.
int32_t CNumbers_Board::PointAt(const efcArray<int32_t, int32_t>& table, int32_t difficulty) {
  return difficulty >= 0 && difficulty < table.GetSize() ? table[difficulty] : 0;
}

// Column 4 of the area's top row lies on the free ring, so a fresh board always has the cursor's
// start cell free; easy gives (4, 2).
efcPoint CNumbers_Board::StartCell(int32_t difficulty) {
  return efcPoint{4, kFreeArea[ClampDifficulty(difficulty)].top};
}

// This scales 0..32767 onto 0..9, e.g. 16383 * 10 / 32767 = 4. A negative value is held at 0.
int32_t CNumbers_Board::RandomDigit() {
  // 32767 alone reaches 10; it counts as 0.
  const int32_t digit = random_() * 10 / 32767;
  return digit >= 10 ? 0 : std::max(digit, 0);
}

// The counters, the cursor and the hint cell are cleared before the field is laid, so a new level
// never carries the last one's moves.
int32_t CNumbers_Board::InitLevel(int32_t difficulty) {
  m_nDifficulty = difficulty;
  m_nMovesLeft = kMovesPerLevel;
  m_nMovesDone = 0;
  m_nMovesWrong = 0;
  m_nRemovedNumbersCount = 0;
  m_nTotalScores = 0;
  m_oNextItemXY = {-1, -1};
  m_oHelpItemXY = {-1, -1};
  GenerateField();
  return 0;
}

void CNumbers_Board::ResetCells() {
  for (SNumbersCell& cell : m_Cells) cell.Reset();
}

// The whole area is first made free, and only its interior then gets random digits, which leaves
// the outer ring as the free cells where the first moves can be made.
void CNumbers_Board::GenerateField() {
  ResetCells();
  const SArea area = kFreeArea[ClampDifficulty(m_nDifficulty)];
  for (int32_t row = area.top; row <= area.bottom; ++row) {
    for (int32_t column = area.left; column <= area.right; ++column) Cell(column, row).value = kNumbersFree;
  }
  for (int32_t row = area.top + 1; row < area.bottom; ++row) {
    for (int32_t column = area.left + 1; column < area.right; ++column) Cell(column, row).value = RandomDigit();
  }
}

// Scans the 3 × 3 block around (column, row), clipped at the board's edges, counting only the
// cells that hold counted digits along with their sum and how many of them are 0.
CNumbers_Board::SNeighbours CNumbers_Board::CountAround(int32_t column, int32_t row) const {
  SNeighbours around;
  for (int32_t r = std::max(row - 1, 0); r <= std::min(row + 1, kNumbersSide - 1); ++r) {
    for (int32_t c = std::max(column - 1, 0); c <= std::min(column + 1, kNumbersSide - 1); ++c) {
      const SNumbersCell& cell = Cell(c, r);
      if (!cell.IsCountedDigit()) continue;
      ++around.count;
      around.sum += cell.value;
      if (cell.value == 0) ++around.zeros;
    }
  }
  return around;
}

// Builds one key per free cell that has digits around it; the cell's candidate digit is the sum of
// those digits mod 10. For example, column 3 and row 5 with digits 6 and 7 around gives count 2
// and digit 3, key (2<<24)|(3<<16)|(3<<4)|5. Inserting at upper_bound under greater keeps the list
// sorted in descending order, and the position bits make every key unique.
void CNumbers_Board::ChooseTargetDigit() {
  Candidates a;
  int32_t histogram[10] = {};
  bool anyEasy = false;
  for (int32_t row = 0; row < kNumbersSide; ++row) {
    for (int32_t column = 0; column < kNumbersSide; ++column) {
      if (!Cell(column, row).IsFree()) continue;
      const SNeighbours around = CountAround(column, row);
      if (around.count == 0) continue;
      const uint32_t digit = static_cast<uint32_t>(around.sum % 10);
      uint32_t key = (static_cast<uint32_t>(around.count) << 24) | (digit << 16) |
                     (static_cast<uint32_t>(column) << 4) | static_cast<uint32_t>(row);
      if (around.zeros > 0 && around.count <= 2) key |= kKeyZeroEasy;
      if (around.count == 1) key |= kKeySingle;
      anyEasy = anyEasy || (key & (kKeyZeroEasy | kKeySingle)) != 0;
      ++histogram[digit];
      a.insert(std::upper_bound(a.begin(), a.end(), key, std::greater<uint32_t>()), key);
    }
  }
  // With no free cell next to a digit there is nothing to aim at, so any digit is shown.
  if (a.empty()) {
    m_oNextItemNum.value = RandomDigit();
    return;
  }
  Candidates b = a;

  // Digits that a lone neighbour or a zero makes obvious are avoided while
  // other digits remain.
  if (a.size() > 1 && anyEasy) {
    bool single[10] = {};
    bool zeroEasy[10] = {};
    bool anyZeroEasy = false;
    for (uint32_t key : a) {
      if (key & kKeySingle) single[KeyDigit(key)] = true;
      if (key & kKeyZeroEasy) zeroEasy[KeyDigit(key)] = anyZeroEasy = true;
    }
    SoftFilter(a, b, [&](uint32_t key) { return single[KeyDigit(key)]; });
    if (b.size() > 1 && anyZeroEasy) SoftFilter(a, b, [&](uint32_t key) { return zeroEasy[KeyDigit(key)]; });
  }

  bool depthStep = true;
  // Same as SoftFilter, but when the filter fails on a hard board the depth step below is skipped
  // too.
  if (m_nDifficulty == 2 && b.size() > 1) {
    // Hard boards avoid digits that fit many cells.
    b.erase(std::remove_if(b.begin(), b.end(), [&](uint32_t key) { return histogram[KeyDigit(key)] >= 3; }),
            b.end());
    if (b.size() > 1) {
      a = b;
    } else {
      b = a;
      depthStep = false;
    }
  }

  // When the most crowded candidate has more than one digit around, candidates with fewer than 2
  // (3 on hard) are dropped from the back, where the smallest counts sort, as long as more than
  // one remains.
  if (depthStep && b.size() > 1 && KeyCount(b.front()) > 1) {
    const uint32_t threshold = m_nDifficulty == 2 ? 3 : 2;
    while (b.size() > 1 && KeyCount(b.back()) < threshold) b.pop_back();
    if (b.size() > 1) a = b;
  }

  // This equals r × n / 32767. For example r = 16000 and n = 5 gives 2. r = 32767 would give n,
  // which the min pulls back to n - 1. Each remaining cell is equally likely, so a digit that fits
  // more cells is chosen more often.
  const int64_t n = static_cast<int64_t>(a.size());
  int64_t index = static_cast<int64_t>(std::max(random_(), 0)) * 100 * n / 3276700;
  index = std::min(index, n - 1);
  m_oNextItemNum.value = static_cast<int32_t>(KeyDigit(a[static_cast<size_t>(index)]));
}

// Picks the next digit and starts it blinking down from full level. It then ends the level when no
// cell is free, reports the board cleared when every on-board cell is free, and otherwise puts the
// cursor on the start cell. If that cell is taken or no moves are left, it reports no move.
int32_t CNumbers_Board::FindNextItem() {
  ChooseTargetDigit();
  m_oNextItemNum.level = 255;
  m_oNextItemNum.step = -1;
  m_oNextItemNum.delay = 0;
  m_oNextItemNum.flags |= NUMBERS_CELL_BLINK;

  int32_t onBoard = 0;
  int32_t free = 0;
  for (const SNumbersCell& cell : m_Cells) {
    if (!cell.IsOnBoard()) continue;
    ++onBoard;
    if (cell.IsFree()) ++free;
  }
  m_oNextItemXY = {-1, -1};
  if (free == 0) return kNumbersNoMove;
  if (free == onBoard) return kNumbersBoardCleared;
  const efcPoint start = StartCell(m_nDifficulty);
  if (!Cell(start.x, start.y).IsFree() || m_nMovesLeft <= 0) return kNumbersNoMove;
  m_oNextItemXY = start;
  return 0;
}

// The level grows by step on each TickCells call, starting from 0; the delay is cleared.
void CNumbers_Board::StartVanishing(SNumbersCell& cell) const {
  cell.delay = 0;
  cell.step = m_nDisappearSpeed;
  cell.level = 0;
  cell.flags |= NUMBERS_CELL_VANISH;
}

// Returns a default move when the cursor is off the board, not on a free cell, or has no digit
// around it, or when the target digit is above 9. Such a move changes nothing and scores nothing.
SNumbersMove CNumbers_Board::MakeMove() {
  SNumbersMove move;
  const int32_t column = m_oNextItemXY.x;
  const int32_t row = m_oNextItemXY.y;
  if (column < 0 || column >= kNumbersSide || row < 0 || row >= kNumbersSide) return move;
  if (!Cell(column, row).IsFree() || GetTargetDigit() > 9) return move;
  const SNeighbours around = CountAround(column, row);
  if (around.count == 0) return move;
  move.cell = m_oNextItemXY;
  move.digits = around.count;

  // A wrong sum scores the wrong-move points and leaves the board as it is.
  if (around.sum % 10 != GetTargetDigit()) {
    move.kind = SNumbersMove::EKind::kWrong;
    move.points = WrongPoints();
    m_nTotalScores += move.points;
    ++m_nMovesWrong;
    return move;
  }
  // For example, the digits 4, 5 and 3 around sum to 12, which matches target 2. All three vanish,
  // and the target digit set in the cell vanishes as well, so the cell becomes free again once
  // TickCells finishes it; the move scores 3 × GoodPoints().
  move.kind = SNumbersMove::EKind::kRight;
  for (int32_t r = std::max(row - 1, 0); r <= std::min(row + 1, kNumbersSide - 1); ++r) {
    for (int32_t c = std::max(column - 1, 0); c <= std::min(column + 1, kNumbersSide - 1); ++c) {
      SNumbersCell& cell = Cell(c, r);
      if (!cell.IsCountedDigit()) continue;
      StartVanishing(cell);
      ++m_nRemovedNumbersCount;
    }
  }
  SNumbersCell& placed = Cell(column, row);
  placed.Reset();
  placed.value = GetTargetDigit();
  StartVanishing(placed);
  m_oHelpItemXY = {-1, -1};
  ++m_nMovesDone;
  // The count is held at 0 or above.
  m_nMovesLeft = std::max(m_nMovesLeft - 1, 0);
  move.points = around.count * GoodPoints();
  m_nTotalScores += move.points;
  return move;
}

// With no cursor, any nonzero direction puts it on the start cell, or on the free cell nearest to
// it. Otherwise the cursor steps by (dx, dy), wrapping at the edges, until it reaches a free cell.
// With unit steps, nine steps bring it back to where it began, so a cursor on a free cell always
// finds one.
bool CNumbers_Board::MoveCursor(int32_t dx, int32_t dy) {
  if (dx == 0 && dy == 0) return false;
  if (!HasCursor()) {
    const efcPoint start = StartCell(m_nDifficulty);
    MoveCursorToCell(start.x, start.y);
    return true;
  }
  int32_t column = m_oNextItemXY.x;
  int32_t row = m_oNextItemXY.y;
  const auto wrap = [](int32_t v) { return v < 0 ? kNumbersSide - 1 : (v >= kNumbersSide ? 0 : v); };
  for (int32_t i = 0; i < kNumbersSide; ++i) {
    column = wrap(column + dx);
    row = wrap(row + dy);
    if (Cell(column, row).IsFree()) {
      m_oNextItemXY = {column, row};
      return true;
    }
  }
  // Only a cursor off a free cell gets here: the nearest free cell on the
  // side of the move.
  const efcPoint from = m_oNextItemXY;
  int32_t best = -1;
  // If no free cell lies on that side, the cursor stays where it is.
  efcPoint found = from;
  for (int32_t r = 0; r < kNumbersSide; ++r) {
    for (int32_t c = 0; c < kNumbersSide; ++c) {
      if (!Cell(c, r).IsFree()) continue;
      if ((dx > 0 && c <= from.x) || (dx < 0 && c >= from.x) || (dy > 0 && r <= from.y) || (dy < 0 && r >= from.y))
        continue;
      const int32_t distance = DistanceSq(efcPoint{c, r}, from);
      if (best < 0 || distance < best) {
        best = distance;
        found = {c, r};
      }
    }
  }
  m_oNextItemXY = found;
  return true;
}

// Clamps the cell onto the board. If that cell is not free, it takes the free cell nearest by
// squared distance; on a tie the first one scanned wins, which is the lower column and then the
// lower row. With no free cell the cursor is unchanged.
void CNumbers_Board::MoveCursorToCell(int32_t column, int32_t row) {
  column = std::clamp(column, 0, kNumbersSide - 1);
  row = std::clamp(row, 0, kNumbersSide - 1);
  if (Cell(column, row).IsFree()) {
    m_oNextItemXY = {column, row};
    return;
  }
  int32_t best = -1;
  for (int32_t c = 0; c < kNumbersSide; ++c) {
    for (int32_t r = 0; r < kNumbersSide; ++r) {
      if (!Cell(c, r).IsFree()) continue;
      const int32_t distance = DistanceSq(efcPoint{c, r}, efcPoint{column, row});
      if (best < 0 || distance < best) {
        best = distance;
        m_oNextItemXY = {c, r};
      }
    }
  }
}

bool CNumbers_Board::TickCells() {
  // A digit is gone once it has shrunk to nothing on the narrower side.
  const int32_t limit = std::max((std::min(m_nDigitWidth, m_nDigitHeight) + 1) / 2, 1);
  bool vanishing = false;
  for (SNumbersCell& cell : m_Cells) {
    if (!cell.IsVanishing()) continue;
    cell.level += cell.step;
    if (cell.level >= limit || cell.step <= 0) {
      // A speed of 0 would keep the digit forever: it goes at once.
      cell.Reset();
      cell.value = kNumbersFree;
    } else {
      vanishing = true;
    }
  }
  // True while at least one digit is still shrinking, so the caller knows to keep ticking.
  return vanishing;
}

void CNumbers_Board::TickBlink() {
  SNumbersCell& target = m_oNextItemNum;
  // A negative delay holds the blink for that many ticks before it starts.
  if (target.delay < 0) {
    ++target.delay;
    return;
  }
  // The level moves in steps of 25 and bounces between 0 and 255. From 255 going down: 230, …, 5,
  // then -20, which is held at 0 and reverses; going up, 250 is followed by 275, which is held at
  // 255.
  target.level += 25 * target.step;
  if (target.level <= 0) {
    target.level = 0;
    target.step = -target.step;
  } else if (target.level > 254) {
    target.level = 255;
    target.step = -target.step;
  }
}

int32_t CNumbers_Board::DigitsLeft() const {
  int32_t digits = 0;
  for (const SNumbersCell& cell : m_Cells) digits += cell.IsCountedDigit() ? 1 : 0;
  return digits;
}

// The sum is taken in 64 bits before HeldScore. It equals what MakeMove adds to m_nTotalScores,
// because each right move scores its count of digits, and that is the count it removes.
int32_t CNumbers_Board::RunningScore() const {
  return HeldScore(int64_t{m_nRemovedNumbersCount} * GoodPoints() + int64_t{m_nMovesWrong} * WrongPoints());
}

SRunResult CNumbers_Board::Result(int32_t seconds) const {
  SRunResult result;
  result.PlayerTime = seconds;
  result.param[kNumbersMovesDone] = m_nMovesDone;
  result.param[kNumbersMovesWrong] = m_nMovesWrong;
  result.param[kNumbersRemoved] = m_nRemovedNumbersCount;
  result.PlayerDistance = RunningScore();
  // The final score adds the seconds times the difficulty's time penalty to the running score.
  result.PlayerScore = HeldScore(int64_t{result.PlayerDistance} + int64_t{seconds} * TimePenalty());
  return result;
}

// Returns 1 when every key was written, and 0 for a null section or at the first failed write.
// Each board row is written as nine characters: '-' for a free cell, the digit for a cell on the
// board, '#' for anything else.
int32_t CNumbers_Board::SaveState(SIniSectionInfo* section) const {
  if (section == nullptr) return 0;
  char text[160];
  bool ok = section->SetUInt("m_oNextItemNum", static_cast<uint32_t>(GetTargetDigit())) >= 0;
  std::snprintf(text, sizeof text, "%d %d", static_cast<int>(m_oNextItemXY.x), static_cast<int>(m_oNextItemXY.y));
  ok = ok && PutText(section, "m_oNextItemXY", text);
  std::snprintf(text, sizeof text, "%d %d", static_cast<int>(m_oHelpItemXY.x), static_cast<int>(m_oHelpItemXY.y));
  ok = ok && PutText(section, "m_oHelpItemXY", text);
  ok = ok && PutInt(section, "m_nMovesLeft", m_nMovesLeft) && PutInt(section, "m_nMovesDone", m_nMovesDone) &&
       PutInt(section, "m_nMovesWrong", m_nMovesWrong) &&
       PutInt(section, "m_nRemovedNumbersCount", m_nRemovedNumbersCount) &&
       PutInt(section, "m_nTotalScores", m_nTotalScores);
  const int32_t* h = m_oHelpAnumParam;
  std::snprintf(text, sizeof text, "%d %d %d %d %d %d %d %d", static_cast<int>(h[0]), static_cast<int>(h[1]),
                static_cast<int>(h[2]), static_cast<int>(h[3]), static_cast<int>(h[4]), static_cast<int>(h[5]),
                static_cast<int>(h[6]), static_cast<int>(h[7]));
  ok = ok && PutText(section, "m_oHelpAnumParam", text);
  for (int32_t row = 0; row < kNumbersSide && ok; ++row) {
    char line[kNumbersSide + 1];
    for (int32_t column = 0; column < kNumbersSide; ++column) {
      const SNumbersCell& cell = Cell(column, row);
      line[column] = cell.IsFree() ? '-' : (cell.IsOnBoard() ? static_cast<char>('0' + cell.value) : '#');
    }
    line[kNumbersSide] = '\0';
    char key[16];
    std::snprintf(key, sizeof key, "cur_field_%d", static_cast<int>(row + 1));
    // The loop only runs while ok holds, so a plain assignment carries the result forward.
    ok = PutText(section, key, line);
  }
  return ok ? 1 : 0;
}

// Returns 0 or CE_E_FAIL; on failure *problem, when given, names the reason. why is bound to
// *problem or to a local, so the code can always write to it.
int32_t CNumbers_Board::LoadState(const SIniSectionInfo* section, const char** problem) {
  const char* unused = nullptr;
  const char*& why = problem != nullptr ? *problem : unused;
  why = nullptr;
  if (section == nullptr) {
    why = "there is no saved board";
    return CE_E_FAIL;
  }
  // Everything is read into a copy: a refused board leaves this one as it was.
  CNumbers_Board loaded(random_);
  loaded.m_nDigitWidth = m_nDigitWidth;
  loaded.m_nDigitHeight = m_nDigitHeight;
  loaded.m_nDisappearSpeed = m_nDisappearSpeed;
  const auto refuse = [&why](const char* reason) {
    why = reason;
    return CE_E_FAIL;
  };

  int32_t target = 0;
  const SSavedBound digit[] = {{"m_oNextItemNum", 0, 9, &target}};
  if (LoadSavedBounds(section, digit, &why) != 0) return CE_E_FAIL;
  loaded.m_oNextItemNum.value = target;
  loaded.m_oNextItemNum.level = 255;
  loaded.m_oNextItemNum.step = -1;
  loaded.m_oNextItemNum.delay = 0;
  loaded.m_oNextItemNum.flags = NUMBERS_CELL_BLINK;

  // A missing key keeps the current value; a key that is present must parse.
  loaded.m_oNextItemXY = m_oNextItemXY;
  loaded.m_oHelpItemXY = m_oHelpItemXY;
  if (const char* text = section->GetValue("m_oNextItemXY")) {
    if (!ParsePoint(text, &loaded.m_oNextItemXY)) return refuse("the cursor is not two numbers");
  }
  if (const char* text = section->GetValue("m_oHelpItemXY")) {
    if (!ParsePoint(text, &loaded.m_oHelpItemXY)) return refuse("the hint cell is not two numbers");
  }
  std::memcpy(loaded.m_oHelpAnumParam, m_oHelpAnumParam, sizeof m_oHelpAnumParam);
  section->GetInt8("m_oHelpAnumParam", loaded.m_oHelpAnumParam);
  const SSavedBound run[] = {{"m_nDifficulty", 0, 2, &loaded.m_nDifficulty, m_nDifficulty}};
  if (LoadSavedBounds(section, run, &why) != 0) return CE_E_FAIL;
  // A level's digits are laid once, so no run removes more than its board
  // held, and every right move removes at least one and uses one of the
  // level's moves. A wrong move takes a key press: at most one a frame for
  // as long as the clock counts.
  const SArea area = kFreeArea[loaded.m_nDifficulty];
  // The digits a level lays: 15 on easy, 25 on medium, 49 on hard.
  const int32_t laid = (area.right - area.left - 1) * (area.bottom - area.top - 1);
  const SSavedBound counters[] = {
      {"m_nRemovedNumbersCount", 0, laid, &loaded.m_nRemovedNumbersCount},
      {"m_nMovesDone", 0, laid, &loaded.m_nMovesDone},
      {"m_nMovesLeft", kMovesPerLevel - laid, kMovesPerLevel, &loaded.m_nMovesLeft},
      {"m_nMovesWrong", 0, kMostRunMoves, &loaded.m_nMovesWrong},
  };
  if (LoadSavedBounds(section, counters, &why) != 0) return CE_E_FAIL;
  // For example, 10 moves done on medium requires at least 10 removed and exactly 99990 moves
  // left.
  if (loaded.m_nMovesDone > loaded.m_nRemovedNumbersCount) return refuse("more right moves than digits removed");
  if (loaded.m_nMovesLeft != kMovesPerLevel - loaded.m_nMovesDone) return refuse("m_nMovesLeft");

  // The board is the difficulty's: outside its area nothing, on the area's
  // edge free cells only (a digit set there vanishes), digits only where the
  // level laid them. A digit anywhere else could never be removed.
  static constexpr const char* kRowKeys[kNumbersSide] = {"cur_field_1", "cur_field_2", "cur_field_3",
                                                         "cur_field_4", "cur_field_5", "cur_field_6",
                                                         "cur_field_7", "cur_field_8", "cur_field_9"};
  // A '-' is accepted only inside the area, a digit only on a cell the level laid, and a '#' only
  // outside the area; any other character refuses the row and names its key.
  for (int32_t row = 0; row < kNumbersSide; ++row) {
    const char* line = section->GetValue(kRowKeys[row]);
    if (line == nullptr || std::strlen(line) != kNumbersSide) return refuse("a board row is missing or not 9 cells");
    for (int32_t column = 0; column < kNumbersSide; ++column) {
      const char c = line[column];
      const bool inArea = column >= area.left && column <= area.right && row >= area.top && row <= area.bottom;
      const bool laid = column > area.left && column < area.right && row > area.top && row < area.bottom;
      SNumbersCell& cell = loaded.Cell(column, row);
      if (c == '-' && inArea) {
        cell.value = kNumbersFree;
      } else if (c >= '0' && c <= '9' && laid) {
        cell.value = c - '0';
      } else if (c != '#' || inArea) {
        return refuse(kRowKeys[row]);
      }
    }
  }
  // Nothing could be played on a board without digits or with the cursor
  // off its free cells.
  if (loaded.DigitsLeft() == 0) return refuse("the board holds no digit");
  const efcPoint cursor = loaded.m_oNextItemXY;
  // (-1, -1) means no cursor and is accepted as it stands.
  if (cursor.x != -1 || cursor.y != -1) {
    if (cursor.x < 0 || cursor.x >= kNumbersSide || cursor.y < 0 || cursor.y >= kNumbersSide ||
        !loaded.Cell(cursor.x, cursor.y).IsFree())
      return refuse("the cursor is not on a free cell");
  }

  // Only here is this board changed. The score is computed again from the counters, not read from
  // the save.
  std::memcpy(m_Cells, loaded.m_Cells, sizeof m_Cells);
  m_oNextItemNum = loaded.m_oNextItemNum;
  m_oNextItemXY = loaded.m_oNextItemXY;
  m_oHelpItemXY = loaded.m_oHelpItemXY;
  m_nMovesLeft = loaded.m_nMovesLeft;
  m_nMovesDone = loaded.m_nMovesDone;
  m_nMovesWrong = loaded.m_nMovesWrong;
  m_nRemovedNumbersCount = loaded.m_nRemovedNumbersCount;
  m_nDifficulty = loaded.m_nDifficulty;
  m_nTotalScores = RunningScore();
  std::memcpy(m_oHelpAnumParam, loaded.m_oHelpAnumParam, sizeof m_oHelpAnumParam);
  return 0;
}
