// Znax's board: cells of six colours, the level parameters, the search for
// rectangles whose four corners share a colour, the generator of new and
// refilled boards (which always leaves at least one such rectangle), the
// selection steps with the pen's assistance, the removal and its points, the
// vanishing cells and the refill after them, and the saved board. No window:
// the field window gives it the cell size and draws what it holds.
#pragma once

#include <cstdint>
#include <functional>
#include <span>
#include <string>
#include <vector>

#include "foundation/geometry.h"
#include "games/common/saved_counters.h"
#include "training/run_result.h"

class CeIniParser;
struct SIniSectionInfo;

constexpr int32_t kZnaxMaxSide = 16;
constexpr int32_t kZnaxMaxColours = 6;
constexpr int32_t kZnaxEmpty = 6;

struct SZnaxCell {
  int32_t value = kZnaxEmpty;  // 0..5 a colour, 6 empty
  int32_t level = 255;         // vanishing: pixels shrunk on each side
  int32_t step = -1;           // vanishing: growth of level per tick
  bool vanishing = false;
};

// A rectangle of the board: its corners' columns and rows (first < second),
// its area in cells and its colour (6 when no corner has one).
struct SZnaxFindRect {
  int32_t x1 = 0, y1 = 0, x2 = 0, y2 = 0;
  int32_t area = 0;
  int32_t colour = kZnaxEmpty;
};

// One difficulty's generation record: the rectangle count below which the
// generator seeds, the partner of the seeding target, the colours, the
// smallest area of a seeded rectangle.
struct SZnaxGenVar {
  int32_t threshold = 5;
  int32_t target = 10;
  int32_t colours = 4;
  int32_t minArea = 0;
};

// The run record's counters Znax fills, by their place in `param`, and their
// names by the same place ("@P1" is place 0).
enum EZnaxResultSlot : int32_t { kZnaxMovesRight = 0, kZnaxRemoved = 1, kZnaxMovesWrong = 2 };
inline constexpr const char* kZnaxResultSlots[] = {"moves_right", "znax_removed", "moves_wrong"};

// What a selection step did, for the window's sounds and score text.
struct SZnaxMove {
  enum Kind { kIgnored, kDeselected, kMarked, kRemoved, kWrong } kind = kIgnored;
  int32_t points = 0;
  int32_t cells = 0;      // cells removed (after the cap)
  efcPoint centre{0, 0};  // of the selection, in field pixels
};

class CZnaxBoard {
 public:
  using RandomSource = std::function<int32_t()>;
  // The grid of the searches: column x 16 + row.
  using Grid = uint8_t[kZnaxMaxSide * kZnaxMaxSide];

  explicit CZnaxBoard(RandomSource random);

  // The field's layout section: size, generation records, times, points,
  // disappearing speed. CE_E_LAYOUT (the reason in *problem) for a board
  // narrower or lower than 2, larger than 16, or a record without colours.
  int32_t ReadLayout(const SIniSectionInfo* section, std::string* problem);
  void SetCellSize(int32_t width, int32_t height);
  void SetAssessmentRun(bool assessment) { assessment_ = assessment; }

  // Counters to 0, the difficulty's time and records, a new board; the
  // run's clock then holds the difficulty's whole time, counted in ticks of
  // which ticksPerSecond make a second.
  void InitLevel(int32_t difficulty, int32_t ticksPerSecond = 30);
  void ResetCells();
  // Mode 1 a new board from empty cells, mode 0 a refill of the empty cells.
  void GenerateLevel(int32_t mode);
  static void FindRectangles(const Grid& grid, std::vector<SZnaxFindRect>* list, int32_t width, int32_t height);
  static void ClassifyRectangles(const Grid& grid, std::vector<SZnaxFindRect>* complete,
                                 std::vector<SZnaxFindRect>* empty, std::vector<SZnaxFindRect>* partial,
                                 int32_t minArea, int32_t width, int32_t height);
  // Whether the board (vanishing cells as empty) holds a rectangle.
  bool HasRectangle() const;

  // One selection step at a cell; the pen passes its point and assist 1.
  SZnaxMove MakeMove(int32_t column, int32_t row, efcPoint pen, int32_t assist);
  // One tick: a refill due since the last tick, then the vanishing cells
  // grow and those that are gone become empty. True when cells changed.
  bool Tick();
  int32_t GetTimeLimitTicks(int32_t ticksPerSecond) const { return timeSeconds_ * ticksPerSecond; }
  // One tick of the run's clock; true on the tick the time runs out.
  bool TickClock();
  // The time is out: the run is over.
  bool IsOver() const { return m_nTimeLeftTimer <= 0; }
  // What the run record receives at its end: PlayerScore -1 when nothing
  // was removed (a run without a result); the play time is the fixed
  // countdown's, counted as 1.
  SRunResult Result() const;

  // Keyboard cursor: the first move shows it in the middle.
  void MoveCursor(int32_t dx, int32_t dy);
  // Shows a hidden cursor where the first move would (the middle); a shown
  // one stays where it is.
  void ShowCursor();
  // Puts the cursor on a cell, the nearest one on the board for a point
  // beside it (where a tap acted).
  void PutCursor(int32_t column, int32_t row);
  void HideCursor() { cursor_.x = -1; }
  bool CursorShown() const { return cursor_.x >= 0; }
  efcPoint Cursor() const { return cursor_; }

  // The board, its counters and the run's clock. 1 when written, 0 without
  // section.
  int32_t SaveState(SIniSectionInfo* section) const;
  // 1 when restored, 0 without section, CE_E_FAIL (the reason, the key out
  // of bounds, in *problem) for a saved run no real run of the running
  // level's difficulty and time reaches; the board then stays as it was.
  // `owner` holds the caller's own saved keys, read under the same rule and
  // written only when the whole run is restored.
  int32_t LoadState(const SIniSectionInfo* section, const char** problem = nullptr,
                    std::span<const SSavedBound> owner = {});

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  const SZnaxCell& Cell(int32_t column, int32_t row) const { return cells_[row][column]; }
  SZnaxCell& Cell(int32_t column, int32_t row) { return cells_[row][column]; }
  const std::vector<efcPoint>& Selection() const { return selection_; }
  const SZnaxGenVar& GenVar(int32_t difficulty) const { return genVar_[difficulty]; }
  int32_t DifficultyOf() const { return m_nDifficulty; }

  int32_t m_nMovesRight = 0;
  int32_t m_nMovesWrong = 0;
  int32_t m_nRemovedZnaxCount = 0;
  int32_t m_nTotalScores = 0;
  int32_t m_nDifficulty = 0;
  // Ticks left of the run's time.
  int32_t m_nTimeLeftTimer = 0;
  // -1 idle; after a removal the cells still vanishing; 0: refill due.
  int32_t NeedGenerateLevel = -1;
  // How many full regenerations the last GenerateLevel needed (for tests).
  int32_t m_nLastRetries = 0;

 private:
  int32_t Draw(int32_t below);
  int32_t RandomColour(int32_t colours);
  void CopyToGrid(Grid& grid) const;
  bool SelectionValid(std::vector<efcPoint>& cells) const;

  RandomSource random_;
  int32_t width_ = 9;
  int32_t height_ = 9;
  int32_t cellWidth_ = 1;
  int32_t cellHeight_ = 1;
  int32_t disappearSpeed_ = 1;
  bool assessment_ = false;
  SZnaxGenVar genVar_[3];
  std::vector<int32_t> times_;
  std::vector<int32_t> bmTimes_;
  std::vector<int32_t> goodPoints_;
  std::vector<int32_t> wrongPoints_;
  int32_t timeSeconds_ = 120;
  int32_t ticksPerSecond_ = 30;
  SZnaxCell cells_[kZnaxMaxSide][kZnaxMaxSide];
  std::vector<efcPoint> selection_;
  efcPoint cursor_{-1, 0};
};
