// Znax's board: see znax_board.h.
#include "games/znax/znax_board.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <limits>
#include <utility>

#include "foundation/array.h"
#include "foundation/result_codes.h"
#include "resources/damaged_resources.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// The generation records' keys, indexed by difficulty: easy, medium, hard.
constexpr const char* kGenKeys[3] = {"easy_gen_var", "med_gen_var", "hard_gen_var"};
// At most this many rectangles are seeded in one generation round before the rest of the board is
// filled at random.
constexpr int32_t kSeedPasses = 100;
// Whole regenerations before the generator paints one rectangle itself; a
// record whose smallest area no rectangle of the board reaches could
// otherwise retry for ever.
constexpr int32_t kMaxRegenerations = 20;
// The run's length when the layout gives no positive time for the difficulty.
constexpr int32_t kDefaultSeconds = 120;

// An index outside the list reads 0. For example, times {60, 90} at difficulty 2 give 0, and
// InitLevel then uses the default.
int32_t Entry(const std::vector<int32_t>& list, int32_t index) {
  return index >= 0 && index < static_cast<int32_t>(list.size()) ? list[index] : 0;
}

// Empty when the section is null or the key is absent.
std::vector<int32_t> ReadList(const SIniSectionInfo* section, const char* key) {
  std::vector<int32_t> values;
  efcArray<int32_t, int32_t> list;
  if (section != nullptr && section->GetIntList(key, &list)) {
    for (int32_t value : list) values.push_back(value);
  }
  return values;
}

// The grid is column-major with a stride of kZnaxMaxSide whatever the board's width. Column 2, row
// 3 is index 2 * kZnaxMaxSide + 3.
uint8_t& At(CZnaxBoard::Grid& grid, int32_t column, int32_t row) { return grid[column * kZnaxMaxSide + row]; }
uint8_t At(const CZnaxBoard::Grid& grid, int32_t column, int32_t row) { return grid[column * kZnaxMaxSide + row]; }

// Area counts both edges: corners (1, 1) and (3, 2) give 3 x 2 = 6.
SZnaxFindRect MakeRect(int32_t x1, int32_t y1, int32_t x2, int32_t y2, int32_t colour) {
  SZnaxFindRect rect;
  rect.x1 = x1;
  rect.y1 = y1;
  rect.x2 = x2;
  rect.y2 = y2;
  rect.area = (x2 - x1 + 1) * (y2 - y1 + 1);
  rect.colour = colour;
  return rect;
}

bool IsCorner(const SZnaxFindRect& rect, efcPoint cell) {
  return (cell.x == rect.x1 || cell.x == rect.x2) && (cell.y == rect.y1 || cell.y == rect.y2);
}

}  // namespace

// The source may be empty; Draw and RandomColour then always return 0.
CZnaxBoard::CZnaxBoard(RandomSource random) : random_(std::move(random)) {}

// The min keeps the top draw in range. With below = 5, the largest draw 32767 gives 32767 x 50 /
// 327670 = 5, held to 4; a draw of 0 gives 0.
int32_t CZnaxBoard::Draw(int32_t below) {
  // Random() x 10 x n / 327670 as the game always drew it, at most n - 1.
  if (below <= 1 || !random_) return 0;
  const int64_t value = static_cast<int64_t>(random_() & 0x7FFF) * 10 * below / 327670;
  return static_cast<int32_t>(std::min<int64_t>(value, below - 1));
}

// The same scaling as Draw, held below the colour count: with 4 colours, 16384 x 400 / 3276700
// gives 2.
int32_t CZnaxBoard::RandomColour(int32_t colours) {
  if (colours <= 1 || !random_) return 0;
  const int64_t value = static_cast<int64_t>(random_() & 0x7FFF) * 100 * colours / 3276700;
  return static_cast<int32_t>(std::min<int64_t>(value, colours - 1));
}

// Size and generation records are checked before anything is written, so a refused layout leaves
// the board's earlier size and records. Times are only reported, not refused. A null section
// changes nothing.
int32_t CZnaxBoard::ReadLayout(const SIniSectionInfo* section, std::string* problem) {
  // What is refused is named as a damaged layout; the window says why.
  const auto refuse = [problem, section](const char* key, const char* why) {
    ReportDamagedLayoutValue(section, key, why);
    if (problem != nullptr) *problem = why;
    return CE_E_LAYOUT;
  };
  if (section == nullptr) return 0;
  const int32_t width = section->GetInt("field_width", 9);
  const int32_t height = section->GetInt("field_height", 9);
  // Names the width key when the width is out of range, otherwise the height key.
  const char* side = width < 2 || width > kZnaxMaxSide ? "field_width" : "field_height";
  if (width < 2 || height < 2) return refuse(side, "the board is narrower or lower than 2 cells");
  if (width > kZnaxMaxSide || height > kZnaxMaxSide) return refuse(side, "the board is larger than 16 cells");
  SZnaxGenVar records[3];
  for (int32_t d = 0; d < 3; ++d) {
    // These defaults stand for whatever the key does not supply. The third value is the colour
    // count, passed through HoldLayoutValue with the bounds 1 and kZnaxMaxColours.
    int32_t values[4] = {5, 10, 4, 0};
    section->GetInt4(kGenKeys[d], values);
    if (values[2] < 1) return refuse(kGenKeys[d], "a generation record has no colour");
    records[d] = SZnaxGenVar{values[0], values[1], HoldLayoutValue(section, kGenKeys[d], values[2], 1, kZnaxMaxColours),
                             values[3]};
  }
  width_ = width;
  height_ = height;
  for (int32_t d = 0; d < 3; ++d) genVar_[d] = records[d];
  times_ = ReadList(section, "diff_max_time");
  bmTimes_ = ReadList(section, "bm_diff_max_time");
  // A run's time outside a second .. the longest clock is one InitLevel
  // replaces (the default, or the longest): damage all the same.
  for (auto [key, times] : {std::pair{"diff_max_time", &times_}, std::pair{"bm_diff_max_time", &bmTimes_}}) {
    // Only the first bad time of each list is reported; the list is kept as read.
    for (const int32_t seconds : *times) {
      if (seconds < 1 || seconds > kMostPlaySeconds) {
        RefuseLayoutValue("CZnaxBoard::ReadLayout()", section, key, "a time is not 1 second to a day");
        break;
      }
    }
  }
  goodPoints_ = ReadList(section, "points_good_move_arr");
  wrongPoints_ = ReadList(section, "points_wrong_move_arr");
  // The speed is the value's size, whatever its sign (the most negative
  // number takes the largest); one of 0 would leave the cells vanishing for
  // ever, and is damage.
  const int32_t speed = section->GetInt("number_disappear_speed", 1);
  if (speed == 0) RefuseLayoutValue("CZnaxBoard::ReadLayout()", section, "number_disappear_speed", "0; 1 is used");
  // For example, -3 gives a speed of 3 and 0 gives 1. The most negative value is mapped to the
  // largest, since std::abs of it would overflow.
  disappearSpeed_ =
      speed == std::numeric_limits<int32_t>::min() ? std::numeric_limits<int32_t>::max() : std::max(1, std::abs(speed));
  return 0;
}

void CZnaxBoard::SetCellSize(int32_t width, int32_t height) {
  // At least 1, so the pixel divisions in MakeMove and the vanishing test in Tick stay defined.
  cellWidth_ = std::max(1, width);
  cellHeight_ = std::max(1, height);
}

// Every counter is reset, no refill is pending (-1), all cells are emptied, and the board is
// generated afresh in mode 1.
void CZnaxBoard::InitLevel(int32_t difficulty, int32_t ticksPerSecond) {
  m_nMovesRight = 0;
  m_nMovesWrong = 0;
  m_nRemovedZnaxCount = 0;
  m_nTotalScores = 0;
  m_nDifficulty = std::clamp(difficulty, 0, 2);
  // The assessment list replaces the normal one when assessment_ is set. Times {60, 90, 120} at
  // difficulty 1 give 90 seconds.
  const int32_t seconds = Entry(assessment_ ? bmTimes_ : times_, m_nDifficulty);
  // Held to the longest clock any run counts: ticks of it stay in range.
  timeSeconds_ = seconds > 0 ? std::min(seconds, kMostPlaySeconds) : kDefaultSeconds;
  ticksPerSecond_ = std::clamp(ticksPerSecond, 1, 1000);
  m_nTimeLeftTimer = GetTimeLimitTicks(ticksPerSecond_);
  selection_.clear();
  NeedGenerateLevel = -1;
  ResetCells();
  GenerateLevel(1);
}

// True only on the tick that reaches 0; once at 0 the countdown stays there and reports false.
bool CZnaxBoard::TickClock() {
  if (m_nTimeLeftTimer <= 0) return false;
  return --m_nTimeLeftTimer == 0;
}

SRunResult CZnaxBoard::Result() const {
  SRunResult result;
  // Without a single removal the run reports only a score of -1.
  if (m_nRemovedZnaxCount <= 0) {
    result.PlayerScore = -1;
    return result;
  }
  result.PlayerTime = 1;  // the countdown fixes the playing time
  result.PlayerScore = m_nTotalScores;
  result.PlayerDistance = m_nTotalScores;
  result.param[kZnaxMovesRight] = m_nMovesRight;
  result.param[kZnaxRemoved] = m_nRemovedZnaxCount;
  result.param[kZnaxMovesWrong] = m_nMovesWrong;
  return result;
}

void CZnaxBoard::ResetCells() {
  for (auto& row : cells_) {
    for (SZnaxCell& cell : row) cell = SZnaxCell{};
  }
}

// Vanishing cells count as empty, so generation and the rectangle search never use them. Cells
// beyond the board's size stay empty too.
void CZnaxBoard::CopyToGrid(Grid& grid) const {
  std::memset(grid, kZnaxEmpty, sizeof(Grid));
  for (int32_t row = 0; row < height_; ++row) {
    for (int32_t column = 0; column < width_; ++column) {
      const SZnaxCell& cell = cells_[row][column];
      At(grid, column, row) = static_cast<uint8_t>(cell.vanishing ? kZnaxEmpty : cell.value);
    }
  }
}

// Lists rectangles of at least 2 x 2 cells whose four corners share one colour; an empty cell
// never starts one. They come in order of top-left corner, then bottom row, then right column.
void CZnaxBoard::FindRectangles(const Grid& grid, std::vector<SZnaxFindRect>* list, int32_t width, int32_t height) {
  list->clear();
  for (int32_t y1 = 0; y1 < height; ++y1) {
    for (int32_t x1 = 0; x1 < width; ++x1) {
      const uint8_t colour = At(grid, x1, y1);
      if (colour >= kZnaxMaxColours) continue;
      for (int32_t y2 = y1 + 1; y2 < height; ++y2) {
        if (At(grid, x1, y2) != colour) continue;
        for (int32_t x2 = x1 + 1; x2 < width; ++x2) {
          if (At(grid, x2, y1) == colour && At(grid, x2, y2) == colour) {
            list->push_back(MakeRect(x1, y1, x2, y2, colour));
          }
        }
      }
    }
  }
}

// Every corner pair is classed. Corners of two colours are dropped, four of one colour are
// complete at any area, none coloured are empty, and some of one colour are partial, taking that
// colour. Empty and partial rectangles are kept only from minArea up.
void CZnaxBoard::ClassifyRectangles(const Grid& grid, std::vector<SZnaxFindRect>* complete,
                                    std::vector<SZnaxFindRect>* empty, std::vector<SZnaxFindRect>* partial,
                                    int32_t minArea, int32_t width, int32_t height) {
  complete->clear();
  empty->clear();
  partial->clear();
  for (int32_t y1 = 0; y1 < height; ++y1) {
    for (int32_t x1 = 0; x1 < width; ++x1) {
      for (int32_t y2 = y1 + 1; y2 < height; ++y2) {
        for (int32_t x2 = x1 + 1; x2 < width; ++x2) {
          const uint8_t corners[4] = {At(grid, x1, y1), At(grid, x2, y1), At(grid, x1, y2), At(grid, x2, y2)};
          int32_t colour = kZnaxEmpty;
          bool mixed = false;
          int32_t coloured = 0;
          for (uint8_t corner : corners) {
            if (corner >= kZnaxMaxColours) continue;
            ++coloured;
            if (colour == kZnaxEmpty) {
              colour = corner;
            } else if (colour != corner) {
              mixed = true;
            }
          }
          if (mixed) continue;
          const SZnaxFindRect rect = MakeRect(x1, y1, x2, y2, colour);
          if (coloured == 4) {
            complete->push_back(rect);
          } else if (rect.area >= minArea) {
            (coloured == 0 ? empty : partial)->push_back(rect);
          }
        }
      }
    }
  }
}

// Fills the empty cells of the current board: the cells already holding colour stay, unless no
// rectangle can be found. Mode 1, a new level, seeds empty rectangles first; mode 0, a refill,
// seeds partial ones first, completing rectangles of colours already on the board.
void CZnaxBoard::GenerateLevel(int32_t mode) {
  const SZnaxGenVar& gen = genVar_[std::clamp(m_nDifficulty, 0, 2)];
  const int32_t colours = std::clamp(gen.colours, 1, kZnaxMaxColours);
  // Seeding aims halfway between the two: threshold 5 and target 10 give 7.
  const int32_t target = (gen.threshold + gen.target) / 2;
  int32_t minArea = gen.minArea;
  Grid grid;
  CopyToGrid(grid);
  std::vector<SZnaxFindRect> complete, empty, partial, found;
  m_nLastRetries = 0;
  for (;;) {
    ClassifyRectangles(grid, &complete, &empty, &partial, minArea, width_, height_);
    // Enough complete rectangles, or nothing left to seed.
    const auto settled = [&](int32_t wanted) {
      return static_cast<int32_t>(complete.size()) >= wanted || (empty.empty() && partial.empty());
    };
    if (!settled(gen.threshold)) {
      // With one seedable rectangle, the smallest area drops for up to ten steps until there are
      // more or it reaches 4. Each step classifies before decrementing: from 6, the classes at 6
      // and then 5 are taken, and the loop stops at 4.
      if (empty.size() + partial.size() == 1 && minArea > 4) {
        for (int32_t i = 0; i < 10; ++i) {
          ClassifyRectangles(grid, &complete, &empty, &partial, minArea, width_, height_);
          --minArea;
          if (empty.size() + partial.size() > 1 || minArea <= 4) break;
        }
      }
      SZnaxFindRect chosen;
      bool haveChosen = false;
      for (int32_t pass = 0; pass < kSeedPasses && !settled(target); ++pass) {
        if (mode == 1) {
          if (!empty.empty()) {
            chosen = empty[Draw(static_cast<int32_t>(empty.size()))];
          } else if (haveChosen) {
            // In mode 1, once empty rectangles run out, the previous corners are painted again
            // with a fresh random colour instead of a partial rectangle being drawn.
            chosen.colour = kZnaxEmpty;  // the same corners, a new colour
          } else {
            chosen = partial[Draw(static_cast<int32_t>(partial.size()))];
          }
        } else if (!partial.empty()) {
          chosen = partial[Draw(static_cast<int32_t>(partial.size()))];
        } else {
          chosen = empty[Draw(static_cast<int32_t>(empty.size()))];
        }
        haveChosen = true;
        // An empty rectangle takes a random colour; a partial one is completed in its own colour.
        const int32_t colour = chosen.colour < kZnaxMaxColours ? chosen.colour : RandomColour(colours);
        At(grid, chosen.x1, chosen.y1) = static_cast<uint8_t>(colour);
        At(grid, chosen.x2, chosen.y1) = static_cast<uint8_t>(colour);
        At(grid, chosen.x1, chosen.y2) = static_cast<uint8_t>(colour);
        At(grid, chosen.x2, chosen.y2) = static_cast<uint8_t>(colour);
        ClassifyRectangles(grid, &complete, &empty, &partial, minArea, width_, height_);
      }
    }
    // Whatever seeding left empty gets a random colour.
    for (int32_t column = 0; column < width_; ++column) {
      for (int32_t row = 0; row < height_; ++row) {
        if (At(grid, column, row) >= kZnaxMaxColours) At(grid, column, row) = static_cast<uint8_t>(RandomColour(colours));
      }
    }
    FindRectangles(grid, &found, width_, height_);
    if (!found.empty()) break;
    // After twenty failed rounds a rectangle is forced. x1 lies in 0..width - 2, and x2 in x1 +
    // 1..width - 1: on a width of 9, x1 = 7 gives x2 = 8 + Draw(1) = 8. The other three corners
    // copy the first corner's colour.
    if (++m_nLastRetries >= kMaxRegenerations) {
      // Paint one rectangle over the filled board: the player always has a move.
      const int32_t x1 = Draw(width_ - 1);
      const int32_t y1 = Draw(height_ - 1);
      const int32_t x2 = x1 + 1 + Draw(width_ - 1 - x1);
      const int32_t y2 = y1 + 1 + Draw(height_ - 1 - y1);
      const uint8_t colour = At(grid, x1, y1);
      At(grid, x2, y1) = colour;
      At(grid, x1, y2) = colour;
      At(grid, x2, y2) = colour;
      break;
    }
    // No rectangle: the whole board is made anew, also in a refill.
    std::memset(grid, kZnaxEmpty, sizeof(Grid));
  }
  // Only colours are written back; the cells' vanishing state is left as it was.
  for (int32_t row = 0; row < height_; ++row) {
    for (int32_t column = 0; column < width_; ++column) cells_[row][column].value = At(grid, column, row);
  }
}

bool CZnaxBoard::HasRectangle() const {
  Grid grid;
  CopyToGrid(grid);
  std::vector<SZnaxFindRect> found;
  FindRectangles(grid, &found, width_, height_);
  return !found.empty();
}

// Needs at least one cell, and may append to the list. Two opposite corners gain the other two:
// (1, 1) and (3, 2) add (1, 2) and (3, 1). All cells must share a colour, and every coordinate
// difference on an axis must be one value, so (1, 1), (3, 1), (5, 1) fails with x differences of 2
// and then 4.
bool CZnaxBoard::SelectionValid(std::vector<efcPoint>& cells) const {
  const auto colourOf = [this](efcPoint at) {
    const SZnaxCell& cell = cells_[at.y][at.x];
    return cell.vanishing ? kZnaxEmpty : cell.value;
  };
  const int32_t colour = colourOf(cells[0]);
  if (colour >= kZnaxMaxColours) return false;
  if (cells.size() == 2 && cells[0].x != cells[1].x && cells[0].y != cells[1].y) {
    cells.push_back(efcPoint{cells[0].x, cells[1].y});
    cells.push_back(efcPoint{cells[1].x, cells[0].y});
  }
  for (const efcPoint& at : cells) {
    if (colourOf(at) != colour) return false;
  }
  int32_t dx = 0;
  int32_t dy = 0;
  for (size_t i = 0; i < cells.size(); ++i) {
    for (size_t j = i + 1; j < cells.size(); ++j) {
      const int32_t cx = std::abs(cells[i].x - cells[j].x);
      const int32_t cy = std::abs(cells[i].y - cells[j].y);
      if (cx != 0) {
        if (dx != 0 && dx != cx) return false;
        dx = cx;
      }
      if (cy != 0) {
        if (dy != 0 && dy != cy) return false;
        dy = cy;
      }
    }
  }
  return true;
}

SZnaxMove CZnaxBoard::MakeMove(int32_t column, int32_t row, efcPoint pen, int32_t assist) {
  SZnaxMove move;
  // No move counts while a removal's cells are vanishing or its refill is due.
  if (NeedGenerateLevel >= 0) return move;
  efcPoint cell{std::clamp(column, 0, width_ - 1), std::clamp(row, 0, height_ - 1)};

  const auto selected = std::find(selection_.begin(), selection_.end(), cell);
  // Tapping a selected cell again only deselects it.
  if (selected != selection_.end()) {
    selection_.erase(selected);
    move.kind = SZnaxMove::kDeselected;
    return move;
  }

  // With assistance on and a selection started, a tap beside a corner of a matching rectangle
  // snaps to the nearest free corner of it, measured from the pen position in pixels to the corner
  // cell's centre.
  if (assist != 0 && !selection_.empty()) {
    const efcPoint first = selection_[0];
    const int32_t colour = cells_[first.y][first.x].value;
    Grid grid;
    CopyToGrid(grid);
    std::vector<SZnaxFindRect> found, candidates;
    FindRectangles(grid, &found, width_, height_);
    for (const SZnaxFindRect& rect : found) {
      if (rect.colour != colour) continue;
      if (std::all_of(selection_.begin(), selection_.end(), [&](efcPoint at) { return IsCorner(rect, at); })) {
        candidates.push_back(rect);
      }
    }
    const bool onCorner =
        std::any_of(candidates.begin(), candidates.end(), [&](const SZnaxFindRect& rect) { return IsCorner(rect, cell); });
    if (!onCorner) {
      int64_t best = -1;
      efcPoint bestCorner{0, 0};
      for (const SZnaxFindRect& rect : candidates) {
        const efcPoint corners[4] = {{rect.x1, rect.y1}, {rect.x2, rect.y1}, {rect.x1, rect.y2}, {rect.x2, rect.y2}};
        const bool beside = std::any_of(std::begin(corners), std::end(corners), [&](efcPoint at) {
          return std::abs(at.x - cell.x) + std::abs(at.y - cell.y) == 1;
        });
        if (!beside) continue;
        for (const efcPoint& at : corners) {
          if (std::find(selection_.begin(), selection_.end(), at) != selection_.end()) continue;
          const int64_t x = static_cast<int64_t>(at.x) * cellWidth_ + cellWidth_ / 2 - pen.x;
          const int64_t y = static_cast<int64_t>(at.y) * cellHeight_ + cellHeight_ / 2 - pen.y;
          const int64_t distance = x * x + y * y;
          if (best < 0 || distance < best) {
            best = distance;
            bestCorner = at;
          }
        }
      }
      // Squared to match the squared distance. With cells 20 x 24, reach is 24 and a corner counts
      // when the squared distance is at most 576.
      const int64_t reach = std::max(cellWidth_, cellHeight_);
      if (best >= 0 && best <= reach * reach) cell = bestCorner;
    }
  }

  selection_.push_back(cell);
  // Checked on a copy, since SelectionValid appends the implied corners, while selection_ keeps
  // only the cells tapped.
  std::vector<efcPoint> checked = selection_;
  const bool valid = SelectionValid(checked);
  int32_t sumX = 0;
  int32_t sumY = 0;
  for (const efcPoint& at : checked) {
    sumX += at.x;
    sumY += at.y;
  }
  const int32_t count = static_cast<int32_t>(checked.size());
  // The mean pixel centre of the checked cells. For (1, 1), (3, 2), (1, 2), (3, 1) with cells 20
  // wide: sumX = 8, and 8 x 20 / 4 + 10 = 50.
  move.centre = efcPoint{sumX * cellWidth_ / count + cellWidth_ / 2, sumY * cellHeight_ / count + cellHeight_ / 2};

  // Two opposite corners already make four checked cells, so they complete the move at once.
  if (valid && count < 4) {
    move.kind = SZnaxMove::kMarked;
    return move;
  }
  selection_.clear();
  if (!valid) {
    move.kind = SZnaxMove::kWrong;
    // Wrong-move points by difficulty, 0 if the list is short.
    move.points = Entry(wrongPoints_, m_nDifficulty);
    m_nTotalScores = HeldScore(int64_t{m_nTotalScores} + move.points);
    CountUpTo(m_nMovesWrong);
    return move;
  }
  int32_t left = checked[0].x, right = checked[0].x, top = checked[0].y, bottom = checked[0].y;
  for (const efcPoint& at : checked) {
    left = std::min(left, at.x);
    right = std::max(right, at.x);
    top = std::min(top, at.y);
    bottom = std::max(bottom, at.y);
  }
  // Counts the cells set vanishing: the whole area of the rectangle, skipping cells already
  // vanishing or empty. Tick counts it down, and at 0 it triggers the refill.
  NeedGenerateLevel = 0;
  int32_t removed = 0;
  for (int32_t y = top; y <= bottom; ++y) {
    for (int32_t x = left; x <= right; ++x) {
      SZnaxCell& target = cells_[y][x];
      if (target.vanishing || target.value >= kZnaxMaxColours) continue;
      target.vanishing = true;
      target.step = disappearSpeed_;
      target.level = 0;
      ++removed;
      ++NeedGenerateLevel;
    }
  }
  // Large rectangles count less than their cells beyond half the board.
  const int32_t half = width_ * height_ / 2;
  // On a 9 x 9 board, half is 40, so removing 60 cells counts 40 + 10 = 50.
  if (removed > half) removed = half + (removed - half) / 2;
  m_nRemovedZnaxCount = HeldScore(int64_t{m_nRemovedZnaxCount} + removed);
  move.kind = SZnaxMove::kRemoved;
  move.cells = removed;
  move.points = HeldScore(int64_t{removed} * Entry(goodPoints_, m_nDifficulty));
  m_nTotalScores = HeldScore(int64_t{m_nTotalScores} + move.points);
  m_nMovesRight += 1;
  return move;
}

// A refill runs on the tick after the last cell of a removal has vanished. A vanishing cell is
// cleared once twice its level reaches either cell side: width 20 with step 3 takes four ticks (3,
// 6, 9, 12, since 24 is at least 20).
bool CZnaxBoard::Tick() {
  bool changed = false;
  if (NeedGenerateLevel == 0) {
    NeedGenerateLevel = -1;
    GenerateLevel(0);
    changed = true;
  }
  for (int32_t row = 0; row < height_; ++row) {
    for (int32_t column = 0; column < width_; ++column) {
      SZnaxCell& cell = cells_[row][column];
      if (!cell.vanishing) continue;
      cell.level += cell.step;
      changed = true;
      if (cell.level * 2 >= cellWidth_ || cell.level * 2 >= cellHeight_) {
        cell = SZnaxCell{};
        if (NeedGenerateLevel > 0) NeedGenerateLevel -= 1;
      }
    }
  }
  return changed;
}

void CZnaxBoard::ShowCursor() {
  // A negative column means hidden; the cursor appears on the middle cell.
  if (cursor_.x < 0) cursor_ = efcPoint{width_ / 2, height_ / 2};
}

void CZnaxBoard::PutCursor(int32_t column, int32_t row) {
  if (width_ < 1 || height_ < 1) return;
  cursor_ = efcPoint{std::clamp(column, 0, width_ - 1), std::clamp(row, 0, height_ - 1)};
}

// The first press only shows the cursor. Moves wrap: on a width of 9, column 0 with dx = -1
// becomes 8.
void CZnaxBoard::MoveCursor(int32_t dx, int32_t dy) {
  if (cursor_.x < 0) {
    ShowCursor();
    return;
  }
  cursor_.x = (cursor_.x + dx + width_) % width_;
  cursor_.y = (cursor_.y + dy + height_) % height_;
}

// Empty and vanishing cells are saved as '-', colours as the character '0' + colour, the form
// LoadState reads back. Row keys start at 1, selection keys at 0.
int32_t CZnaxBoard::SaveState(SIniSectionInfo* section) const {
  if (section == nullptr) return 0;
  const auto put = [section](const char* key, int32_t value) { section->ReplaceInt(key, value); };
  put("sel_items_count", static_cast<int32_t>(selection_.size()));
  for (size_t i = 0; i < selection_.size(); ++i) {
    char key[32];
    char value[32];
    std::snprintf(key, sizeof key, "sel_items_xy_%d", static_cast<int>(i));
    std::snprintf(value, sizeof value, "%d %d", static_cast<int>(selection_[i].x), static_cast<int>(selection_[i].y));
    section->ReplaceValue(key, value);
  }
  put("m_nMovesRight", m_nMovesRight);
  put("m_nMovesWrong", m_nMovesWrong);
  put("m_nRemovedZnaxCount", m_nRemovedZnaxCount);
  put("m_nTotalScores", m_nTotalScores);
  put("NeedGenerateLevel", NeedGenerateLevel);
  put("m_nTimeLeftTimer", m_nTimeLeftTimer);
  for (int32_t row = 0; row < height_; ++row) {
    char key[32];
    char text[kZnaxMaxSide + 1];
    for (int32_t column = 0; column < width_; ++column) {
      const SZnaxCell& cell = cells_[row][column];
      text[column] = cell.vanishing || cell.value >= kZnaxMaxColours ? '-' : static_cast<char>('0' + cell.value);
    }
    text[width_] = '\0';
    std::snprintf(key, sizeof key, "cur_field_%d", static_cast<int>(row + 1));
    section->ReplaceValue(key, text);
  }
  return 1;
}

// Everything is read and checked into locals first; the board, the counters and the owner's values
// change only once the whole saved run has passed.
int32_t CZnaxBoard::LoadState(const SIniSectionInfo* section, const char** problem,
                              std::span<const SSavedBound> owner) {
  if (section == nullptr) return 0;
  const auto refuse = [problem](const char* why) {
    if (problem != nullptr) *problem = why;
    return CE_E_FAIL;
  };
  // The run is the running level's: its difficulty prices the results
  // panel's lines, and its time bounds everything the run can have done.
  if (const char* why = CheckRunDifficulty(section, m_nDifficulty, 2)) return refuse(why);
  const int32_t ticks = GetTimeLimitTicks(ticksPerSecond_);
  const int32_t cells = width_ * height_;
  // A removal takes four corners at least, and of a large rectangle only
  // half the board and half the rest count.
  const int32_t half = cells / 2;
  // The most one removal can count: 81 cells give 40 + (81 - 40) / 2 = 60.
  const int32_t mostRemoved = half + (cells - half) / 2;
  int32_t right = 0, wrong = 0, removed = 0, due = -1, left = 0, count = 0;
  SSavedBound rows[32] = {
      // The countdown of the run's time: at most its whole time is left.
      {"m_nTimeLeftTimer", 0, ticks, &left},
      // A removal leaves no move until its cells have vanished, a tick at
      // least; a wrong move is taken as one a frame at most.
      {"m_nMovesRight", 0, ticks, &right},
      {"m_nMovesWrong", 0, ticks, &wrong},
      {"m_nRemovedZnaxCount", 0, HeldScore(int64_t{ticks} * mostRemoved), &removed},
      // The cells still vanishing after a removal, or the refill due (0).
      {"NeedGenerateLevel", -1, cells, &due, -1},
      // Four selected cells are always settled at once, so at most three wait.
      {"sel_items_count", 0, 3, &count},
  };
  // The six rows above come first; the owner's rows are appended after them, up to 32 in all.
  size_t used = 6;
  for (const SSavedBound& row : owner) {
    if (used == std::size(rows)) return refuse("too many saved values");
    rows[used++] = row;
  }
  // Read into copies: the caller's values change only once the whole run holds.
  int32_t ownerValues[std::size(rows)];
  // The owner's rows are read into local copies, not into the owner's own fields.
  for (size_t i = 6; i < used; ++i) rows[i].value = &ownerValues[i];
  if (LoadSavedBounds(section, std::span<const SSavedBound>(rows, used), problem) != 0) return CE_E_FAIL;
  // Each right move removed at least four cells and at most mostRemoved. Three right moves on a 9
  // x 9 board allow 12..180, and none allow only 0.
  if (removed < int64_t{4} * right || removed > int64_t{right} * mostRemoved) return refuse("m_nRemovedZnaxCount");

  int32_t values[kZnaxMaxSide][kZnaxMaxSide];
  for (int32_t row = 0; row < height_; ++row) {
    char key[32];
    std::snprintf(key, sizeof key, "cur_field_%d", static_cast<int>(row + 1));
    const char* text = section->GetValue(key);
    if (text == nullptr) return refuse("a row of the board is missing");
    if (static_cast<int32_t>(std::strlen(text)) != width_) return refuse("a row of the board has the wrong length");
    for (int32_t column = 0; column < width_; ++column) {
      const char c = text[column];
      if (c == '-') {
        values[row][column] = kZnaxEmpty;
      } else if (c >= '0' && c < '0' + kZnaxMaxColours) {
        values[row][column] = c - '0';
      } else {
        return refuse("a cell of the board holds no colour");
      }
    }
  }
  std::vector<efcPoint> selection;
  for (int32_t i = 0; i < count; ++i) {
    char key[32];
    std::snprintf(key, sizeof key, "sel_items_xy_%d", static_cast<int>(i));
    int32_t xy[2] = {0, 0};
    // A missing pair is skipped, so the selection can hold fewer cells than the saved count.
    if (!section->GetIntPair(key, xy)) continue;
    const efcPoint at{xy[0], xy[1]};
    if (at.x < 0 || at.x >= width_ || at.y < 0 || at.y >= height_) return refuse("a selected cell lies outside the board");
    if (std::find(selection.begin(), selection.end(), at) != selection.end()) return refuse("a cell is selected twice");
    selection.push_back(at);
  }

  // Written back only now that every check has passed.
  for (size_t i = 6; i < used; ++i) *owner[i - 6].value = ownerValues[i];
  ResetCells();
  for (int32_t row = 0; row < height_; ++row) {
    for (int32_t column = 0; column < width_; ++column) cells_[row][column].value = values[row][column];
  }
  selection_ = std::move(selection);
  m_nMovesRight = right;
  m_nMovesWrong = wrong;
  m_nRemovedZnaxCount = removed;
  // Worked out from the counters, never taken as saved: the panel prices
  // the same counters.
  m_nTotalScores = HeldScore(int64_t{removed} * Entry(goodPoints_, m_nDifficulty) +
                             int64_t{wrong} * Entry(wrongPoints_, m_nDifficulty));
  // A run saved at its last tick ends at the first tick after the restore.
  m_nTimeLeftTimer = std::max(1, left);
  NeedGenerateLevel = -1;
  // Cells that were vanishing were saved empty: a refill due or under way
  // happens now, and so does one for a board left without a rectangle.
  if (due >= 0 || !HasRectangle()) GenerateLevel(0);
  return 1;
}
