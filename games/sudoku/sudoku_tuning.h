// Sudoku's tuning: its record and the keys the game window reads from
// "sudoku_game_wnd".
#pragma once

#include <cstdint>

#include "games/common/game_tuning.h"

// The score coefficients by kind (easy, medium, hard; every further kind is
// scored hard), and the two switches the board reads while it plays.
struct SSudokuTuning {
  int32_t levelCost[3] = {20000, 30000, 40000};
  int32_t wrongCfx[3] = {-800, -800, -800};
  int32_t timeCfx[3] = {-10, -10, -10};
  int32_t pmCheatCost[3] = {-2400, -2400, -2400};
  // No layout keys: the game window sets them at every start of a level and
  // keeps them with a saved game.
  int32_t g_dwAutoPencilmarks = 1;
  int32_t g_dwShowWrongValues = 1;
};

inline constexpr STuningKey<SSudokuTuning> kSudokuTuningKeys[] = {
    {"g_nSudEasyLevelCost", &SSudokuTuning::levelCost, 0},
    {"g_nSudEasyWrongAnswerCfx", &SSudokuTuning::wrongCfx, 0},
    {"g_nSudEasyTimePenaltyCfx", &SSudokuTuning::timeCfx, 0},
    {"g_nSudEasyPMCheatCost", &SSudokuTuning::pmCheatCost, 0},
    {"g_nSudMedLevelCost", &SSudokuTuning::levelCost, 1},
    {"g_nSudMedWrongAnswerCfx", &SSudokuTuning::wrongCfx, 1},
    {"g_nSudMedTimePenaltyCfx", &SSudokuTuning::timeCfx, 1},
    {"g_nSudMedPMCheatCost", &SSudokuTuning::pmCheatCost, 1},
    {"g_nSudHardLevelCost", &SSudokuTuning::levelCost, 2},
    {"g_nSudHardWrongAnswerCfx", &SSudokuTuning::wrongCfx, 2},
    {"g_nSudHardTimePenaltyCfx", &SSudokuTuning::timeCfx, 2},
    {"g_nSudHardPMCheatCost", &SSudokuTuning::pmCheatCost, 2},
};
