// RB's tuning keys, read from "rb_game_wnd" by the game window.
#pragma once

#include "games/common/game_tuning.h"
#include "games/rb/rb_field.h"

// Each entry binds a key of "rb_game_wnd" to an SRBTuning field. A third value picks the array
// element, so the Easy, Med and Hard keys fill wrongCfx and timeCfx at 0, 1 and 2.
inline constexpr STuningKey<SRBTuning> kRBTuningKeys[] = {
    {"dySpeed", &SRBTuning::dySpeed},
    {"RB_PAUSE", &SRBTuning::RB_PAUSE},
    {"dxSpeed", &SRBTuning::dxSpeed},
    {"g_nTryes", &SRBTuning::tries},
    {"g_nRBEasyWrongCfx", &SRBTuning::wrongCfx, 0},
    {"g_nRBMedWrongCfx", &SRBTuning::wrongCfx, 1},
    {"g_nRBHardWrongCfx", &SRBTuning::wrongCfx, 2},
    {"g_nRBEasyTimeCfx", &SRBTuning::timeCfx, 0},
    {"g_nRBMedTimeCfx", &SRBTuning::timeCfx, 1},
    {"g_nRBHardTimeCfx", &SRBTuning::timeCfx, 2},
    {"field_width", &SRBTuning::fieldWidth},
    {"field_height", &SRBTuning::fieldHeight},
};
