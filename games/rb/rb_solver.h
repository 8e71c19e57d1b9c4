// The shortest way out of an RB level, found with the model's own movement
// rule: a breadth-first search over the ball's resting cells, four pushes
// from each. The level tool uses it to grade the levels it makes, and the
// tests use it to re-solve every shipped level, so the levels and the rules
// cannot drift apart.
#pragma once

#include <cstdint>
#include <vector>

#include "games/rb/rb_field.h"

struct SIniSectionInfo;

struct SRBSolution {
  bool solvable = false;
  std::vector<ERBDirection> pushes;  // the shortest list of pushes to the exit
  int32_t restingCells = 0;          // cells the ball can come to rest on
};

// Fewest pushes out that a shipped level of each difficulty needs.
struct SRBPushBand {
  int32_t least;
  int32_t most;
};
constexpr SRBPushBand kRBPushBands[3] = {{2, 4}, {5, 8}, {9, 14}};

// The level read with the given field size and orientation, cells of 24 x 24
// and the given speeds.
SRBSolution SolveRBLevel(const SIniSectionInfo& level, const SRBTuning& tuning, bool rotate);

// "U", "D", "L", "R" for each push.
char RBPushLetter(ERBDirection direction);
