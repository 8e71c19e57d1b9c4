// How pen and keys act on Matches' board, window free: picking a match up,
// the hold before a picked match follows the pen, dragging it with snapping,
// dragging the board itself when it scrolls, arrow keys with their repeat,
// and the edge scrolling that ticks drive. The field window owns one, hands
// it pen points in window pixels, key codes and ticks, and draws what the
// board and view then hold; the hit test against the masks stays with the
// window, which owns the pictures.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/geometry.h"
#include "games/common/key_repeat.h"
#include "games/matches/matches_board.h"
#include "games/matches/matches_view.h"

// Whether the mask of a match's picture is set at a point of its box (the
// box is two steps square, centred on the match's position).
using MatchesMaskTest = std::function<bool(const SMatchesItem& item, efcPoint insideBox)>;

// Logical keys the game window passes on.
enum EMatchesKey : int32_t { kMatchesKeyUp = 1, kMatchesKeyDown = 2, kMatchesKeyLeft = 3, kMatchesKeyRight = 4,
                             kMatchesKeySelect = 5 };

class MatchesInput {
 public:
  MatchesInput(MatchesBoard* board, MatchesView* view);

  // Answers whether the field takes the pen capture.
  bool PenDown(efcPoint pen, const MatchesMaskTest& mask);
  void PenMove(efcPoint pen);
  void PenUp(efcPoint pen);
  bool PenIsDown() const { return penDown_; }

  // Keys 1..5; 1 when handled, 0 otherwise (8 and 10 are commands the
  // window sends on).
  int32_t KeyDown(int32_t key);
  int32_t KeyUp(int32_t key);

  // One tick; active: the game window is active and holds the focus. True
  // when the field must be redrawn.
  bool Tick(bool active);

  // A new level: no pen, no repeat.
  void Reset();

 private:
  void DragSelected(efcPoint pen);

  MatchesBoard* board_;
  MatchesView* view_;
  bool penDown_ = false;
  int32_t holdCountdown_ = -1;
  efcPoint penStart_;   // relative to the grid origin
  efcPoint grabOffset_;
  efcPoint lastPen_;
  // A held arrow repeats at the pace of every game field.
  CKeyRepeat repeat_;
  efcPoint repeatStep_;
};
