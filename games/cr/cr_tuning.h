// CR's tuning keys, read from "cr_game_wnd" by the game window.
#pragma once

#include "games/common/game_tuning.h"
#include "games/cr/cr_play.h"

// Each tuning key names the SCRTuning field it fills; the three keys that share a field tell the
// easy, medium and hard values apart by their third value, 0 to 2.
inline constexpr STuningKey<SCRTuning> kCRTuningKeys[] = {
    {"g_nDoneShowTimer", &SCRTuning::doneShowTimer},
    {"g_nCREasyWrongAnswerCfx", &SCRTuning::wrongCfx, 0},
    {"g_nCRMedWrongAnswerCfx", &SCRTuning::wrongCfx, 1},
    {"g_nCRHardWrongAnswerCfx", &SCRTuning::wrongCfx, 2},
    {"g_nCREasyLevelCost", &SCRTuning::levelCost, 0},
    {"g_nCRMedLevelCost", &SCRTuning::levelCost, 1},
    {"g_nCRHardLevelCost", &SCRTuning::levelCost, 2},
};
