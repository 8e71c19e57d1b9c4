// RB's level model: the grid of blocks and one-way arrow cells, the ball, the
// tries left, the reading of a level from its text rows and the movement rule
// stepped once per tick. No drawing, input or timing: the board window steps
// it and reacts to each step; the run state it shares with the board and the
// game window is lent to it.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

struct SIniSectionInfo;

enum ERBCell : int32_t {
  RB_CELL_EMPTY = 0,
  RB_CELL_BLOCK = 1,
  RB_CELL_ARROW_RIGHT = 2,
  RB_CELL_ARROW_LEFT = 3,
  RB_CELL_ARROW_DOWN = 4,
  RB_CELL_ARROW_UP = 5,
};

// What one step did; the odd values are the ones saved games and the board's
// reactions have always used.
enum ERBMove : int32_t {
  RB_BALL_ROLLING = 0,
  RB_BALL_STOPPED = 442211,
  RB_BALL_EXITED = 342323,
  RB_TRY_LOST = 212121,
  RB_LAST_TRY_LOST = 44324552,
  RB_BALL_AT_REST = 2244135,
};

enum class ERBDirection { kUp, kDown, kLeft, kRight };

struct SRBBall {
  int32_t x = 0;   // pixel position of the ball's top-left corner in the field
  int32_t y = 0;
  int32_t dx = 0;  // pixels per tick; at most one of dx, dy is nonzero in play
  int32_t dy = 0;
};

// The state of one run that the game window owns and lends to the board and
// the model. The member names are the saved keys' names.
struct SRBRunState {
  int32_t g_GameOverFlag = 0;    // 0 playing, 1 level solved, -1 level lost
  int32_t g_nQuickPlay = 0;      // 1 in a quick-play run
  efcPoint g_RBCellSize;         // cell size in pixels, set when a theme loads
  int32_t g_nRB_LevelsDone = -1; // 1 run started, 2 drawn from the profile list, 0 list ran out
  bool m_bAllLevelsDone = false; // the profile's list ran out in this run
};

// The tuning values of RB, filled by the game window from its layout (keys
// in rb_tuning.h).
struct SRBTuning {
  int32_t dxSpeed = 12;
  int32_t dySpeed = 12;
  int32_t tries = 10;
  int32_t wrongCfx[3] = {-200, -200, -200};
  int32_t fieldWidth = 18;
  int32_t fieldHeight = 22;
  // Read with the others, used by nothing: the score counts no time.
  int32_t RB_PAUSE = 1;
  int32_t timeCfx[3] = {-10, -10, -10};
};

constexpr int32_t kRBGridSize = 26;

class CRBField {
 public:
  // Width and height are clamped to the 26 x 26 grid (at least 1 each).
  CRBField(SRBRunState* run, int32_t fieldWidth, int32_t fieldHeight, int32_t tries);

  // 1 when read, 0 without a section (the grid is then left cleared).
  int LoadLevelRows(const SIniSectionInfo* section, bool rotate);
  int Reload();
  void ClearGrid();

  int32_t GetCell(int32_t row, int32_t column) const;  // -1 outside the field
  // One tick of the ball's roll.
  int32_t MoveBall() {
    // Most steps of a roll cross no cell's edge that matters: the leading
    // edge is still within the empty stretch the roll entered, and that is
    // all the step has to find out. The stretch was found with a sound cell
    // size, so the same size needs no check of its own.
    const SClearStretch& stretch = clearStretch_;
    if (run_ && run_->g_RBCellSize == stretch.cellSize && m_Ball.dx == stretch.dx && m_Ball.dy == stretch.dy) {
      const int32_t x = m_Ball.x + m_Ball.dx;
      const int32_t y = m_Ball.y + m_Ball.dy;
      const bool sideways = stretch.dx != 0;
      const int32_t edge = (sideways ? x : y) + stretch.lead;
      if ((sideways ? y : x) == stretch.across && edge >= stretch.first && edge <= stretch.last) {
        m_Ball.x = x;
        m_Ball.y = y;
        return RB_BALL_ROLLING;
      }
    }
    return MoveBallThroughCells();
  }

  // Starts the resting ball rolling; false when it is already moving.
  bool Push(ERBDirection direction, int32_t dxSpeed, int32_t dySpeed);
  bool IsAtRest() const { return m_Ball.dx == 0 && m_Ball.dy == 0; }
  // Whether a direction arrow may point that way from the resting ball: the
  // neighbour is free or an arrow the ball would leave through, and it is
  // not over the field's edge.
  bool CanRollToward(ERBDirection direction) const;

  int32_t SaveState(SIniSectionInfo* section) const;
  // Refuses (CE_E_FAIL, nothing changed) a state that is missing, has no
  // try left, moves both ways at once or puts the ball off the field.
  int32_t LoadState(const SIniSectionInfo* section);

  int32_t Width() const { return width_; }
  int32_t Height() const { return height_; }
  // Number of "*" seen by the last read: a shipped level has exactly one.
  int32_t StartCount() const { return startCount_; }

  SRBBall m_Ball;
  int32_t m_nTryesLeft = 0;

 private:
  // The run of empty cells ahead of a rolling ball, found by the step that
  // looks its cell up: while the leading edge stays within it, at the same
  // speed, cell size and line, a step only moves the ball. It is a fact of
  // the grid alone, so it holds until the grid changes, whatever is done to
  // the ball meanwhile; a cell size of 0 marks none.
  struct SClearStretch {
    efcPoint cellSize{0, 0};
    int32_t dx = 0;
    int32_t dy = 0;
    int32_t across = 0;  // the ball's coordinate across the roll
    int32_t lead = 0;    // from the ball's coordinate along the roll to its leading edge
    int32_t first = 0;   // the leading edges within the stretch
    int32_t last = 0;
  };

  // The step that finds the ball's cell anew.
  int32_t MoveBallThroughCells();
  bool BallInsideField(const SRBBall& ball) const;
  efcPoint CellSize() const;
  void FindClearStretch(int32_t column, int32_t row, const efcPoint& cellSize);

  int32_t grid_[kRBGridSize * kRBGridSize] = {};
  SClearStretch clearStretch_;
  const SIniSectionInfo* section_ = nullptr;
  bool rotate_ = false;
  SRBRunState* run_;
  int32_t width_;
  int32_t height_;
  int32_t startCount_ = 0;
  // The tries a level gives: a saved run never has more left.
  int32_t triesPerLevel_;
};
