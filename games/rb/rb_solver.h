// The ways out of an RB level, found with the model's own movement rule: a
// breadth-first search over the ball's resting cells, four pushes from each,
// then a search back from the exits and the edges over the same pushes. The
// level tool uses it to grade the levels it makes and to refuse a level that
// can trap the ball, and the tests use it to re-check every shipped level,
// so the levels and the rules cannot drift apart.
#pragma once

#include <cstdint>
#include <vector>

#include "games/rb/rb_field.h"

struct SIniSectionInfo;

struct SRBSolution {
  bool solvable = false;
  std::vector<ERBDirection> pushes;  // the shortest list of pushes to the exit
  int32_t restingCells = 0;          // cells the ball can come to rest on from the start
  // Resting cells from which the exit is out of reach unless a try is lost
  // first (the ball then comes back to its start).
  int32_t lostTryCells = 0;
  // Resting cells from which neither the exit nor the edge can be reached:
  // the ball stays there for ever, as the level never ends.
  int32_t trappingCells = 0;
  // The pushes from the start to the first trapping cell found, for a
  // maintainer to replay.
  std::vector<ERBDirection> toTrap;
};

// Fewest pushes out that a shipped level of each difficulty needs.
struct SRBPushBand {
  int32_t least;
  int32_t most;
};
constexpr SRBPushBand kRBPushBands[3] = {{2, 4}, {5, 8}, {9, 14}};

// Most resting cells, in percent of those reachable, from which a shipped
// level of each difficulty needs a lost try: easy levels forgive a wrong
// push, hard ones may cost a try for it.
constexpr int32_t kRBLostTryPercent[3] = {10, 25, 45};

// The level read with the given field size and orientation, cells of 24 x 24
// and the given speeds.
SRBSolution SolveRBLevel(const SIniSectionInfo& level, const SRBTuning& tuning, bool rotate);

// Whether a solution fits difficulty 0..2: an exit, no trapping cell, its
// fewest pushes in the band and no more lost-try cells than the bound.
bool RBSolutionFitsDifficulty(const SRBSolution& solution, int32_t difficulty);

// "U", "D", "L", "R" for each push.
char RBPushLetter(ERBDirection direction);
