// MS's tuning keys, read from "ms_game_wnd" by the game window, with the
// bound the game holds the pause after the end to, so that it runs out.
// (Fewer mines than the board's fewest are played as its fewest by design:
// no damage.)
#pragma once

#include "games/common/game_tuning.h"
#include "games/ms/ms_play.h"

inline constexpr STuningKey<SMSTuning> kMSTuningKeys[] = {
    {"g_nGestureOffset", &SMSTuning::g_nGestureOffset},
    {"g_nEasyYFieldSize", &SMSTuning::rows, 0},
    {"g_nEasyXFieldSize", &SMSTuning::columns, 0},
    {"g_nEasyBombsOnField", &SMSTuning::bombs, 0},
    {"g_nMedYFieldSize", &SMSTuning::rows, 1},
    {"g_nMedXFieldSize", &SMSTuning::columns, 1},
    {"g_nMedBombsOnField", &SMSTuning::bombs, 1},
    {"g_nHardYFieldSize", &SMSTuning::rows, 2},
    {"g_nHardXFieldSize", &SMSTuning::columns, 2},
    {"g_nHardBombsOnField", &SMSTuning::bombs, 2},
    {"g_nEasyEmptyCellCxf", &SMSTuning::right, 0},
    {"g_nEasyExlodedBombCfx", &SMSTuning::wrong, 0},
    {"g_nEasyTimePenaltyCfx", &SMSTuning::time, 0},
    {"g_nMedEmptyCellCxf", &SMSTuning::right, 1},
    {"g_nMedExlodedBombCfx", &SMSTuning::wrong, 1},
    {"g_nMedTimePenaltyCfx", &SMSTuning::time, 1},
    {"g_nHardEmptyCellCxf", &SMSTuning::right, 2},
    {"g_nHardExlodedBombCfx", &SMSTuning::wrong, 2},
    {"g_nHardTimePenaltyCfx", &SMSTuning::time, 2},
    {"MS_PAUSE", &SMSTuning::MS_PAUSE, 1},
};
