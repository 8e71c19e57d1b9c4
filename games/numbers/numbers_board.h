// Numbers' board: 9 x 9 cells that are outside, free or hold a digit; the
// boards of each difficulty, the choice of the target digit, the cursor, the
// move rule with its points, and the board's saved keys. No window and no
// drawing: the field window owns one, feeds it the player's keys and pen,
// ticks its animations and paints what it holds. Randomness comes from the
// injected source, so a test can replay any board.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/array.h"
#include "foundation/geometry.h"
#include "training/run_result.h"

struct SIniSectionInfo;

constexpr int32_t kNumbersSide = 9;
constexpr int32_t kNumbersOutside = -1;
constexpr int32_t kNumbersFree = 10;
// Bits of a cell's flags.
constexpr int32_t NUMBERS_CELL_BLINK = 1;
constexpr int32_t NUMBERS_CELL_VANISH = 4;

// FindNextItem's answers besides 0 (a move can be made); the game window
// ends the level on both.
constexpr int32_t kNumbersBoardCleared = 1;
constexpr int32_t kNumbersNoMove = 2;

// The run record's counters Numbers fills, by their place in `param`, and
// their names by the same place ("@P1" is place 0).
enum ENumbersResultSlot : int32_t { kNumbersMovesDone = 0, kNumbersMovesWrong = 1, kNumbersRemoved = 2 };
inline constexpr const char* kNumbersResultSlots[] = {"moves_done", "moves_wrong", "numbers_removed"};

struct SNumbersCell {
  int32_t value = kNumbersOutside;
  int32_t shown = 1;
  // At rest 255; vanishing: pixels shrunk on each side; blinking: brightness.
  int32_t level = 255;
  int32_t step = -1;
  int32_t delay = 0;
  int32_t flags = 0;

  void Reset() { *this = SNumbersCell{}; }
  bool IsVanishing() const { return (flags & NUMBERS_CELL_VANISH) != 0; }
  // A vanishing digit already counts as free: the player may use its cell.
  bool IsFree() const { return value == kNumbersFree || IsVanishing(); }
  bool IsCountedDigit() const { return value >= 0 && value <= 9 && !IsVanishing(); }
  bool IsOnBoard() const { return value != kNumbersOutside; }
};

// What a played move did, for the window's sound, score text and frame.
struct SNumbersMove {
  enum class EKind { kRefused, kRight, kWrong };
  EKind kind = EKind::kRefused;
  int32_t points = 0;
  int32_t digits = 0;  // counted digits around the cursor
  efcPoint cell{-1, -1};
};

class CNumbers_Board {
 public:
  // Draws 0..32767, as the program's Random does.
  using RandomSource = std::function<int32_t()>;

  explicit CNumbers_Board(RandomSource random);

  // The layout's point tables, "number_disappear_speed" and "help_anim".
  void ReadLayout(const SIniSectionInfo* section);
  // The size of the digit pictures: a vanishing digit is gone once it has
  // shrunk to nothing.
  void SetDigitSize(int32_t width, int32_t height);

  int32_t InitLevel(int32_t difficulty);
  void ResetCells();
  void GenerateField();
  void ChooseTargetDigit();
  // 0 when a move can be made, else kNumbersBoardCleared or kNumbersNoMove.
  int32_t FindNextItem();
  SNumbersMove MakeMove();
  // One step of a direction key (one of dx, dy is -1 or +1); false for (0, 0).
  bool MoveCursor(int32_t dx, int32_t dy);
  // The cell (limited to the board) or, when it is not free, the nearest
  // free one.
  void MoveCursorToCell(int32_t column, int32_t row);

  // One tick of the cells: vanishing digits shrink and, once gone, free
  // their cells. True while any cell is vanishing.
  bool TickCells();
  // One tick of the target digit's blink.
  void TickBlink();

  int32_t GetTargetDigit() const { return m_oNextItemNum.value & 0xFFFF; }
  // A chosen target (tests, and boards built by hand).
  void SetTargetDigit(int32_t digit) { m_oNextItemNum.value = digit; }
  const SNumbersCell& TargetCell() const { return m_oNextItemNum; }
  const SNumbersCell& Cell(int32_t column, int32_t row) const { return m_Cells[row * kNumbersSide + column]; }
  SNumbersCell& Cell(int32_t column, int32_t row) { return m_Cells[row * kNumbersSide + column]; }
  bool HasCursor() const { return m_oNextItemXY.x >= 0; }
  efcPoint Cursor() const { return m_oNextItemXY; }
  static efcPoint StartCell(int32_t difficulty);
  int32_t DigitsLeft() const;

  // Points of the layout's tables; 0 outside a table.
  int32_t GoodPoints() const { return PointAt(m_arrGood, m_nDifficulty); }
  int32_t WrongPoints() const { return PointAt(m_arrWrong, m_nDifficulty); }
  int32_t TimePenalty() const { return PointAt(m_arrTimePenalty, m_nDifficulty); }

  // The run's result after `seconds` of play: each removed digit at the
  // good price, each wrong move at the wrong one, each second at the
  // penalty, the sum of exactly what the results panel lists.
  SRunResult Result(int32_t seconds) const;

  // 1, or 0 when a key could not be written.
  int32_t SaveState(SIniSectionInfo* section) const;
  // 0, or CE_E_FAIL for a board that does not parse or holds a value no
  // run reaches (the reason, the key where there is one, in *problem); a
  // refused board leaves this one as it was. The running score is worked
  // out from the counters, never read.
  int32_t LoadState(const SIniSectionInfo* section, const char** problem = nullptr);

  int32_t m_nDifficulty = 0;
  int32_t m_nMovesLeft = 0;
  int32_t m_nMovesDone = 0;
  int32_t m_nMovesWrong = 0;
  int32_t m_nRemovedNumbersCount = 0;
  int32_t m_nTotalScores = 0;
  efcPoint m_oNextItemXY{-1, -1};
  efcPoint m_oHelpItemXY{-1, -1};
  int32_t m_oHelpAnumParam[8] = {};
  int32_t m_nDisappearSpeed = 1;

 private:
  struct SNeighbours {
    int32_t count = 0;
    int32_t sum = 0;
    int32_t zeros = 0;
  };
  SNeighbours CountAround(int32_t column, int32_t row) const;
  void StartVanishing(SNumbersCell& cell) const;
  int32_t RandomDigit();
  static int32_t PointAt(const efcArray<int32_t, int32_t>& table, int32_t difficulty);
  // What the right and wrong moves so far are worth.
  int32_t RunningScore() const;

  RandomSource random_;
  SNumbersCell m_Cells[kNumbersSide * kNumbersSide];
  SNumbersCell m_oNextItemNum;
  int32_t m_nDigitWidth = 52;
  int32_t m_nDigitHeight = 52;
  efcArray<int32_t, int32_t> m_arrGood;
  efcArray<int32_t, int32_t> m_arrWrong;
  efcArray<int32_t, int32_t> m_arrTimePenalty;
};
