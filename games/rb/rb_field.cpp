// RB's level model (games/rb/rb_field.h).
#include "games/rb/rb_field.h"

#include <algorithm>
#include <cstdlib>
#include <cstdio>
#include <cstring>
#include <utility>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"
#include "resources/ini_parser.h"

namespace {

// Bounds that keep every pixel sum far from overflowing: no field is wider
// than 26 cells of a few hundred pixels, no roll faster than a field a tick.
constexpr int64_t kFarAway = 1 << 20;
constexpr int32_t kFastest = 1 << 14;
constexpr int32_t kLargestCell = 4096;

int32_t CellOf(char c, bool rotate) {
  switch (c) {
    case '+': return RB_CELL_BLOCK;
    // Rotated text lies on its side: its arrows turn a quarter clockwise.
    case '>': return rotate ? RB_CELL_ARROW_DOWN : RB_CELL_ARROW_RIGHT;
    case '<': return rotate ? RB_CELL_ARROW_UP : RB_CELL_ARROW_LEFT;
    case 'v': return rotate ? RB_CELL_ARROW_LEFT : RB_CELL_ARROW_DOWN;
    case '^': return rotate ? RB_CELL_ARROW_RIGHT : RB_CELL_ARROW_UP;
    default: return RB_CELL_EMPTY;
  }
}

}  // namespace

efcPoint CRBField::CellSize() const {
  // A cell size from a damaged layout counts as none: nothing then moves.
  if (!run_ || run_->g_RBCellSize.x <= 0 || run_->g_RBCellSize.y <= 0 || run_->g_RBCellSize.x > kLargestCell ||
      run_->g_RBCellSize.y > kLargestCell) {
    return efcPoint{0, 0};
  }
  return run_->g_RBCellSize;
}

CRBField::CRBField(SRBRunState* run, int32_t fieldWidth, int32_t fieldHeight, int32_t tries)
    : m_nTryesLeft(tries),
      run_(run),
      width_(std::clamp(fieldWidth, 1, kRBGridSize)),
      height_(std::clamp(fieldHeight, 1, kRBGridSize)),
      triesPerLevel_(tries) {}

void CRBField::ClearGrid() {
  std::fill(std::begin(grid_), std::end(grid_), RB_CELL_EMPTY);
  clearStretch_ = SClearStretch{};
  m_Ball.dx = 0;
  m_Ball.dy = 0;
}

int CRBField::LoadLevelRows(const SIniSectionInfo* section, bool rotate) {
  ClearGrid();
  rotate_ = rotate;
  startCount_ = 0;
  if (!section) return 0;
  section_ = section;
  const int32_t cw = CellSize().x;
  const int32_t ch = CellSize().y;
  // Normal text has H rows of W cells; rotated text W lines of H cells, the
  // first line being the rightmost column.
  const int32_t lines = rotate ? width_ : height_;
  const int32_t length = rotate ? height_ : width_;
  for (int32_t k = 1; k <= lines; ++k) {
    char key[24];
    std::snprintf(key, sizeof key, "rbrow_%d", k);
    const char* text = section->GetValue(key);
    if (!text) continue;
    for (int32_t i = 0; i < length && text[i]; ++i) {
      const int32_t column = rotate ? width_ - k : i;
      const int32_t row = rotate ? i : k - 1;
      if (text[i] == '*') {
        m_Ball.x = column * cw;
        m_Ball.y = row * ch;
        ++startCount_;
        continue;
      }
      grid_[row * kRBGridSize + column] = CellOf(text[i], rotate);
    }
  }
  return 1;
}

int CRBField::Reload() {
  if (!section_) return 0;
  return LoadLevelRows(section_, rotate_);
}

int32_t CRBField::GetCell(int32_t row, int32_t column) const {
  if (row < 0 || row >= height_ || column < 0 || column >= width_) return -1;
  return grid_[row * kRBGridSize + column];
}

int32_t CRBField::MoveBallThroughCells() {
  const efcPoint cellSize = CellSize();
  const int32_t cw = cellSize.x;
  const int32_t ch = cellSize.y;
  // Without a cell size (no theme loaded) no cell can be found: the ball
  // rests rather than dividing by zero.
  if (cw <= 0 || ch <= 0) {
    m_Ball.dx = 0;
    m_Ball.dy = 0;
    return RB_BALL_AT_REST;
  }
  m_Ball.x += m_Ball.dx;
  m_Ball.y += m_Ball.dy;
  if (m_Ball.dx == 0 && m_Ball.dy == 0) return RB_BALL_AT_REST;

  // The probe cell is the one the ball's leading edge has reached; division
  // truncates toward zero, so a ball may hang up to a cell's width over the
  // left or top edge before it counts as off the field.
  // Each coordinate is divided once: the roll runs on every tick, and a
  // division is the dearest step of it.
  const int32_t column = (m_Ball.dx > 0 ? m_Ball.x + cw : m_Ball.x) / cw;
  const int32_t row = (m_Ball.dy > 0 ? m_Ball.y + ch : m_Ball.y) / ch;

  if (column < 0 || column > width_ - 1 || row < 0 || row > height_ - 1) {
    --m_nTryesLeft;
    return m_nTryesLeft <= 0 ? RB_LAST_TRY_LOST : RB_TRY_LOST;
  }

  const int32_t cell = grid_[row * kRBGridSize + column];
  const bool along = (cell == RB_CELL_ARROW_RIGHT && m_Ball.dx > 0) || (cell == RB_CELL_ARROW_LEFT && m_Ball.dx < 0) ||
                     (cell == RB_CELL_ARROW_DOWN && m_Ball.dy > 0) || (cell == RB_CELL_ARROW_UP && m_Ball.dy < 0);
  if (along) {
    m_Ball.x = -100;
    m_Ball.y = -100;
    if (run_) run_->g_GameOverFlag = 1;
    return RB_BALL_EXITED;
  }
  if (cell == RB_CELL_EMPTY) {
    FindClearStretch(column, row, cellSize);
    return RB_BALL_ROLLING;
  }

  // A block, or an arrow met from another side: rest on the cell before it.
  if (m_Ball.dy > 0) {
    m_Ball.x = cw * column;
    m_Ball.y = ch * (row - 1);
  } else if (m_Ball.dy < 0) {
    m_Ball.x = cw * column;
    m_Ball.y = ch * (row + 1);
  } else if (m_Ball.dx > 0) {
    m_Ball.x = cw * (column - 1);
    m_Ball.y = ch * row;
  } else {
    m_Ball.x = cw * (column + 1);
    m_Ball.y = ch * row;
  }
  m_Ball.dx = 0;
  m_Ball.dy = 0;
  return RB_BALL_STOPPED;
}

void CRBField::FindClearStretch(int32_t column, int32_t row, const efcPoint& cellSize) {
  // Only a roll along one axis keeps to one line of cells.
  if ((m_Ball.dx != 0) == (m_Ball.dy != 0)) return;
  const bool sideways = m_Ball.dx != 0;
  const int32_t speed = sideways ? m_Ball.dx : m_Ball.dy;
  const int32_t step = speed > 0 ? 1 : -1;
  const int32_t size = sideways ? cellSize.x : cellSize.y;
  const int32_t cells = sideways ? width_ : height_;
  int32_t from = sideways ? column : row;
  int32_t to = from;
  auto empty = [&](int32_t k) {
    const int32_t index = sideways ? row * kRBGridSize + k : k * kRBGridSize + column;
    return k >= 0 && k < cells && grid_[index] == RB_CELL_EMPTY;
  };
  while (empty(to + step)) to += step;
  if (from > to) std::swap(from, to);
  // The leading edge's cell is its position divided by the cell size, cut
  // toward zero: cell 0 also takes the positions up to a cell before the
  // field's left or top edge.
  clearStretch_.cellSize = cellSize;
  clearStretch_.dx = m_Ball.dx;
  clearStretch_.dy = m_Ball.dy;
  clearStretch_.across = sideways ? m_Ball.y : m_Ball.x;
  clearStretch_.lead = speed > 0 ? size : 0;
  clearStretch_.first = from == 0 ? 1 - size : from * size;
  clearStretch_.last = to * size + size - 1;
}

bool CRBField::Push(ERBDirection direction, int32_t dxSpeed, int32_t dySpeed) {
  if (!IsAtRest()) return false;
  dxSpeed = std::clamp(dxSpeed, -kFastest, kFastest);
  dySpeed = std::clamp(dySpeed, -kFastest, kFastest);
  switch (direction) {
    case ERBDirection::kUp: m_Ball.dy = -dySpeed; break;
    case ERBDirection::kDown: m_Ball.dy = dySpeed; break;
    case ERBDirection::kLeft: m_Ball.dx = -dxSpeed; break;
    case ERBDirection::kRight: m_Ball.dx = dxSpeed; break;
  }
  return true;
}

bool CRBField::CanRollToward(ERBDirection direction) const {
  const int32_t cw = CellSize().x;
  const int32_t ch = CellSize().y;
  if (cw <= 0 || ch <= 0) return false;
  const int32_t column = m_Ball.x / cw;
  const int32_t row = m_Ball.y / ch;
  int32_t neighbour = -1;
  int32_t exit = -1;
  switch (direction) {
    case ERBDirection::kUp: neighbour = GetCell(row - 1, column); exit = RB_CELL_ARROW_UP; break;
    case ERBDirection::kDown: neighbour = GetCell(row + 1, column); exit = RB_CELL_ARROW_DOWN; break;
    case ERBDirection::kLeft: neighbour = GetCell(row, column - 1); exit = RB_CELL_ARROW_LEFT; break;
    case ERBDirection::kRight: neighbour = GetCell(row, column + 1); exit = RB_CELL_ARROW_RIGHT; break;
  }
  return neighbour == RB_CELL_EMPTY || neighbour == exit;
}

int32_t CRBField::SaveState(SIniSectionInfo* section) const {
  if (!section) return CE_E_FAIL;
  section->ReplaceInt("m_nTryesLeft", m_nTryesLeft);
  section->ReplacePoint("ballpos", efcPoint{m_Ball.x, m_Ball.y});
  section->ReplaceInt("m_Ball.dx", m_Ball.dx);
  section->ReplaceInt("m_Ball.dy", m_Ball.dy);
  return 0;
}

bool CRBField::BallInsideField(const SRBBall& ball) const {
  const int32_t cw = CellSize().x;
  const int32_t ch = CellSize().y;
  // The ball that has just left through an arrow waits there for the game
  // window to end the level.
  if (ball.x == -100 && ball.y == -100 && run_ && run_->g_GameOverFlag == 1) return true;
  // Far beyond any field: refused even before a cell size is known.
  if (std::abs(static_cast<int64_t>(ball.x)) > kFarAway || std::abs(static_cast<int64_t>(ball.y)) > kFarAway) return false;
  if (std::abs(static_cast<int64_t>(ball.dx)) > kFastest || std::abs(static_cast<int64_t>(ball.dy)) > kFastest) {
    return false;
  }
  // Without a cell size nothing moves, so no nearer position can do harm.
  if (cw <= 0 || ch <= 0) return true;
  // A rolling ball may hang over the left or top edge by less than a cell; a
  // resting one lies inside.
  const int64_t x = ball.x;
  const int64_t y = ball.y;
  const bool resting = ball.dx == 0 && ball.dy == 0;
  const int64_t leastX = resting ? 0 : 1 - static_cast<int64_t>(cw);
  const int64_t leastY = resting ? 0 : 1 - static_cast<int64_t>(ch);
  return x >= leastX && y >= leastY &&
         x <= static_cast<int64_t>(cw) * (width_ - 1) && y <= static_cast<int64_t>(ch) * (height_ - 1);
}

int32_t CRBField::LoadState(const SIniSectionInfo* section) {
  if (!section) return CE_E_FAIL;
  SRBBall ball;
  int32_t tries = 0;
  if (LoadBoundedCounter(section, "m_nTryesLeft", m_nTryesLeft, 1, std::max(triesPerLevel_, 1), &tries, nullptr) != 0)
    return CE_E_FAIL;
  efcPoint position;
  section->GetPoint("ballpos", &position);
  ball.x = position.x;
  ball.y = position.y;
  ball.dx = section->GetInt("m_Ball.dx", 0);
  ball.dy = section->GetInt("m_Ball.dy", 0);
  if (ball.dx != 0 && ball.dy != 0) return CE_E_FAIL;
  if (!BallInsideField(ball)) return CE_E_FAIL;
  m_nTryesLeft = tries;
  m_Ball = ball;
  return 0;
}
