// The score of a solved Sudoku: a pure function of the run's counts and the
// tuning's coefficients, so it is tested without windows.
#pragma once

#include <cstdint>

#include "games/sudoku/sudoku_tuning.h"

struct SSudokuResult {
  int32_t PlayerScore = 0;
  int32_t PlayerDistance = 0;  // the level's worth
  int32_t PlayerTime = 0;      // seconds, at least 1
  int32_t param0 = 0;          // mistakes
  int32_t param1 = 0;          // 100000 for generated kinds, else the fills bought
};

// Which difficulty's coefficients a kind takes: kinds 0 and 1 have their own;
// every other kind is scored hard.
int32_t SudokuTuningDifficulty(int32_t kind);

// Cost + seconds x time + mistakes x wrong + fills x fill, worked out in 64
// bits and held to the 32-bit range: a run that lasted days cannot wrap
// round into a high score.
SSudokuResult SudokuScore(const SSudokuTuning& tuning, int32_t kind, int32_t seconds, int32_t mistakes,
                          int32_t fills);
