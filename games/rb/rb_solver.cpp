// The shortest way out of an RB level (games/rb/rb_solver.h).
#include "games/rb/rb_solver.h"

#include <algorithm>
#include <deque>

namespace {

constexpr int32_t kCell = 24;
constexpr ERBDirection kPushes[4] = {ERBDirection::kUp, ERBDirection::kDown, ERBDirection::kLeft,
                                     ERBDirection::kRight};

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
  const SRBBall start = field.m_Ball;
  std::deque<int32_t> queue{index(start)};
  from[index(start)] = -1;
  while (!queue.empty()) {
    const int32_t here = queue.front();
    queue.pop_front();
    ++solution.restingCells;
    for (ERBDirection push : kPushes) {
      field.m_Ball = SRBBall{(here % kRBGridSize) * kCell, (here / kRBGridSize) * kCell, 0, 0};
      run.g_GameOverFlag = 0;
      field.Push(push, tuning.dxSpeed, tuning.dySpeed);
      int32_t move = RB_BALL_ROLLING;
      // A roll crosses at most the field's length in steps of at least one
      // pixel; the bound only guards against a speed of 0.
      for (int step = 0; step < kRBGridSize * kCell * 2 && move == RB_BALL_ROLLING; ++step) move = field.MoveBall();
      if (move == RB_BALL_EXITED) {
        solution.solvable = true;
        solution.pushes.push_back(push);
        for (int32_t at = here; from[at] >= 0; at = from[at]) solution.pushes.push_back(via[at]);
        std::reverse(solution.pushes.begin(), solution.pushes.end());
        return solution;
      }
      if (move != RB_BALL_STOPPED) continue;
      const int32_t next = index(field.m_Ball);
      if (from[next] != -2) continue;
      from[next] = here;
      via[next] = push;
      queue.push_back(next);
    }
  }
  return solution;
}
