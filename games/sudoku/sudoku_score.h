// The score of a solved Sudoku: a pure function of the run's counts and the
// tuning record's coefficients (entries 60-71), so it is tested without
// windows.
#pragma once

#include <cstdint>

struct SMiniGameTuning;

constexpr int32_t kSudokuFirstTuning = 60;  // g_nSudEasyLevelCost
constexpr int32_t kSudokuLastTuning = 71;   // g_nSudHardPMCheatCost

struct SSudokuResult {
  int32_t PlayerScore = 0;
  int32_t PlayerDistance = 0;  // the level's worth
  int32_t PlayerTime = 0;      // seconds, at least 1
  int32_t param0 = 0;          // mistakes
  int32_t param1 = 0;          // 100000 for generated kinds, else the fills bought
};

// The four coefficients of a kind: level cost, per mistake, per second, per
// bought fill. Kinds 0 and 1 have their own; every other kind is scored hard.
int32_t SudokuTuningBase(int32_t kind);

// Cost + seconds x time + mistakes x wrong + fills x fill, worked out in 64
// bits and held to the 32-bit range: a run that lasted days cannot wrap
// round into a high score.
SSudokuResult SudokuScore(const SMiniGameTuning& tuning, int32_t kind, int32_t seconds, int32_t mistakes,
                          int32_t fills);
