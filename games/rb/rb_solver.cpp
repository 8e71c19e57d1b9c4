// The ways out of an RB level (games/rb/rb_solver.h).
#include "games/rb/rb_solver.h"

#include <algorithm>
#include <array>
#include <deque>

namespace {

constexpr int32_t kCell = 24;
constexpr ERBDirection kPushes[4] = {ERBDirection::kUp, ERBDirection::kDown, ERBDirection::kLeft,
                                     ERBDirection::kRight};

// Where a push from a resting cell ends: another resting cell, the exit, or
// the edge (a lost try).
constexpr int32_t kExit = -1;
constexpr int32_t kEdge = -2;

std::vector<ERBDirection> PathTo(int32_t cell, const std::vector<int32_t>& from, const std::vector<ERBDirection>& via) {
  std::vector<ERBDirection> path;
  for (int32_t at = cell; from[at] >= 0; at = from[at]) path.push_back(via[at]);
  std::reverse(path.begin(), path.end());
  return path;
}

}  // namespace

char RBPushLetter(ERBDirection direction) {
  switch (direction) {
    case ERBDirection::kUp: return 'U';
    case ERBDirection::kDown: return 'D';
    case ERBDirection::kLeft: return 'L';
    case ERBDirection::kRight: return 'R';
  }
  return '?';
}

SRBSolution SolveRBLevel(const SIniSectionInfo& level, const SRBTuning& tuning, bool rotate) {
  SRBSolution solution;
  SRBRunState run;
  run.g_RBCellSize = efcPoint{kCell, kCell};
  // Tries do not matter: a lost try puts the ball back on its start.
  CRBField field(&run, tuning.fieldWidth, tuning.fieldHeight, 1000000);
  if (!field.LoadLevelRows(&level, rotate)) return solution;
  const int32_t cells = kRBGridSize * kRBGridSize;
  const auto index = [](const SRBBall& ball) { return (ball.y / kCell) * kRBGridSize + ball.x / kCell; };
  std::vector<int32_t> from(cells, -2);
  std::vector<ERBDirection> via(cells, ERBDirection::kUp);
  std::vector<std::array<int32_t, 4>> ends(cells);
  std::vector<int32_t> order;
  const SRBBall start = field.m_Ball;
  std::deque<int32_t> queue{index(start)};
  from[index(start)] = -1;
  while (!queue.empty()) {
    const int32_t here = queue.front();
    queue.pop_front();
    order.push_back(here);
    for (int32_t p = 0; p < 4; ++p) {
      const ERBDirection push = kPushes[p];
      field.m_Ball = SRBBall{(here % kRBGridSize) * kCell, (here / kRBGridSize) * kCell, 0, 0};
      run.g_GameOverFlag = 0;
      field.Push(push, tuning.dxSpeed, tuning.dySpeed);
      int32_t move = RB_BALL_ROLLING;
      // A roll crosses at most the field's length in steps of at least one
      // pixel; the bound only guards against a speed of 0.
      for (int step = 0; step < kRBGridSize * kCell * 2 && move == RB_BALL_ROLLING; ++step) move = field.MoveBall();
      ends[here][p] = here;  // a roll that never ends leaves the ball where it was, for this search
      if (move == RB_BALL_EXITED) {
        ends[here][p] = kExit;
        // Breadth first: the first exit found is behind the fewest pushes.
        if (!solution.solvable) {
          solution.solvable = true;
          solution.pushes = PathTo(here, from, via);
          solution.pushes.push_back(push);
        }
        continue;
      }
      if (move == RB_TRY_LOST || move == RB_LAST_TRY_LOST) {
        ends[here][p] = kEdge;
        continue;
      }
      if (move != RB_BALL_STOPPED) continue;
      const int32_t next = index(field.m_Ball);
      ends[here][p] = next;
      if (from[next] != -2) continue;
      from[next] = here;
      via[next] = push;
      queue.push_back(next);
    }
  }
  solution.restingCells = static_cast<int32_t>(order.size());

  // Back from the ends: a cell reaches the exit when one of its pushes ends
  // there or on a cell that does; it escapes when it reaches the exit or the
  // edge. Repeated until nothing changes: a few hundred cells at most.
  std::vector<char> reachesExit(cells, 0);
  std::vector<char> escapes(cells, 0);
  for (bool changed = true; changed;) {
    changed = false;
    for (int32_t here : order) {
      for (int32_t end : ends[here]) {
        const bool exit = end == kExit || (end >= 0 && reachesExit[end]);
        const bool escape = exit || end == kEdge || (end >= 0 && escapes[end]);
        if (exit && !reachesExit[here]) reachesExit[here] = changed = true;
        if (escape && !escapes[here]) escapes[here] = changed = true;
      }
    }
  }
  for (int32_t here : order) {
    if (!escapes[here]) {
      if (solution.trappingCells == 0) solution.toTrap = PathTo(here, from, via);
      ++solution.trappingCells;
    } else if (!reachesExit[here]) {
      ++solution.lostTryCells;
    }
  }
  return solution;
}

bool RBSolutionFitsDifficulty(const SRBSolution& solution, int32_t difficulty) {
  if (difficulty < 0 || difficulty > 2 || !solution.solvable || solution.trappingCells != 0) return false;
  const int32_t pushes = static_cast<int32_t>(solution.pushes.size());
  if (pushes < kRBPushBands[difficulty].least || pushes > kRBPushBands[difficulty].most) return false;
  return solution.lostTryCells * 100 <= kRBLostTryPercent[difficulty] * solution.restingCells;
}
