// IV's tuning: its record and the keys the game window reads from
// "iv_game_wnd".
#pragma once

#include <cstdint>

#include "games/common/game_tuning.h"
#include "games/iv/iv_values.h"

struct SIVTuning {
  int32_t doneShowTimer = 15;
  int32_t right[3] = {100, 100, 100};  // by difficulty (easy, medium, hard)
  int32_t wrong[3] = {-50, -50, -50};
  // No layout key: set from the system's measurement setting at every
  // creation of the game window, and read by every later value step.
  int32_t unitSystem = kIVUS;
};

inline constexpr STuningKey<SIVTuning> kIVTuningKeys[] = {
    {"g_nIVDoneShowTimer", &SIVTuning::doneShowTimer},
    {"g_nIVEasyRightAnswerCfx", &SIVTuning::right, 0},
    {"g_nIVEasyWrongAnswerCfx", &SIVTuning::wrong, 0},
    {"g_nIVMedRightAnswerCfx", &SIVTuning::right, 1},
    {"g_nIVMedWrongAnswerCfx", &SIVTuning::wrong, 1},
    {"g_nIVHardRightAnswerCfx", &SIVTuning::right, 2},
    {"g_nIVHardWrongAnswerCfx", &SIVTuning::wrong, 2},
};
