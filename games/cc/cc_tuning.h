// CC's tuning keys, read from "cc_game_wnd" by the game window.
#pragma once

#include "games/cc/cc_game_model.h"
#include "games/common/game_tuning.h"

// The third value pairs with the Easy, Med and Hard part of each name as 0, 1 and 2, so each of
// the right, wrong and time fields gets one key per difficulty.
inline constexpr STuningKey<SCCTuning> kCCTuningKeys[] = {
    {"g_nCCEasyRightAnswerCfx", &SCCTuning::right, 0}, {"g_nCCEasyWrongAnswerCfx", &SCCTuning::wrong, 0},
    {"g_nCCEasyTimePenaltyCfx", &SCCTuning::time, 0},  {"g_nCCMedRightAnswerCfx", &SCCTuning::right, 1},
    {"g_nCCMedWrongAnswerCfx", &SCCTuning::wrong, 1},  {"g_nCCMedTimePenaltyCfx", &SCCTuning::time, 1},
    {"g_nCCHardRightAnswerCfx", &SCCTuning::right, 2}, {"g_nCCHardWrongAnswerCfx", &SCCTuning::wrong, 2},
    {"g_nCCHardTimePenaltyCfx", &SCCTuning::time, 2},
};
