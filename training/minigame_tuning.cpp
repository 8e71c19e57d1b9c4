// The tuning record's names and defaults: see minigame_tuning.h.
#include "training/minigame_tuning.h"

#include <cstring>

#include "resources/ini_parser.h"

namespace {

// Each row's position is its entry index, so inserting or removing a row shifts every later entry;
// lookups and loads go by the key text in the same row.
constexpr STuningEntry kTable[kMiniGameTuningCount] = {
    {"FirstUseFlag", 1},  // kept by app/value_units.cpp
    // CR
    {"g_nDoneShowTimer", 15},
    {"g_nCREasyWrongAnswerCfx", -50},
    {"g_nCRMedWrongAnswerCfx", -50},
    {"g_nCRHardWrongAnswerCfx", -50},
    {"g_nCREasyLevelCost", 1000},
    {"g_nCRMedLevelCost", 1000},
    {"g_nCRHardLevelCost", 1000},
    // CC
    {"g_nCCEasyRightAnswerCfx", 100},
    {"g_nCCEasyWrongAnswerCfx", -50},
    {"g_nCCEasyTimePenaltyCfx", -10},
    {"g_nCCMedRightAnswerCfx", 100},
    {"g_nCCMedWrongAnswerCfx", -50},
    {"g_nCCMedTimePenaltyCfx", -10},
    {"g_nCCHardRightAnswerCfx", 100},
    {"g_nCCHardWrongAnswerCfx", -50},
    {"g_nCCHardTimePenaltyCfx", -10},
    {"Unused17", 0},
    // IV
    {"g_nIVDoneShowTimer", 15},
    {"g_nIVEasyRightAnswerCfx", 100},
    {"g_nIVEasyWrongAnswerCfx", -50},
    {"g_nIVMedRightAnswerCfx", 100},
    {"g_nIVMedWrongAnswerCfx", -50},
    {"g_nIVHardRightAnswerCfx", 100},
    {"g_nIVHardWrongAnswerCfx", -50},
    {"g_nIVUnitSystem", 1},  // set by the game window, no layout key
    // MS
    {"g_nGestureOffset", 10},
    {"g_nEasyYFieldSize", 7},
    {"g_nEasyXFieldSize", 7},
    {"g_nEasyBombsOnField", 4},
    {"g_nMedYFieldSize", 10},
    {"g_nMedXFieldSize", 10},
    {"g_nMedBombsOnField", 8},
    {"g_nHardYFieldSize", 15},
    {"g_nHardXFieldSize", 15},
    {"g_nHardBombsOnField", 26},
    {"g_nEasyEmptyCellCxf", 500},
    {"g_nEasyExlodedBombCfx", -1200},
    {"g_nEasyTimePenaltyCfx", -10},
    {"g_nMedEmptyCellCxf", 500},
    {"g_nMedExlodedBombCfx", -1200},
    {"g_nMedTimePenaltyCfx", -10},
    {"g_nHardEmptyCellCxf", 500},
    {"g_nHardExlodedBombCfx", -1200},
    {"g_nHardTimePenaltyCfx", -10},
    {"MS_PAUSE", 60},
    {"Unused46", 0},  // the MS range ends here; no key is given for it
    // RB
    {"dySpeed", 12},
    {"g_nRB_LevelsDone", -1},  // run state, saved with the game
    {"RB_PAUSE", 1},
    {"dxSpeed", 12},
    {"g_nTryes", 10},
    {"g_nRBEasyWrongCfx", -200},
    {"g_nRBMedWrongCfx", -200},
    {"g_nRBHardWrongCfx", -200},
    {"g_nRBEasyTimeCfx", -10},
    {"g_nRBMedTimeCfx", -10},
    {"g_nRBHardTimeCfx", -10},
    {"field_width", 18},
    {"field_height", 22},
    // Sudoku
    {"g_nSudEasyLevelCost", 20000},
    {"g_nSudEasyWrongAnswerCfx", -800},
    {"g_nSudEasyTimePenaltyCfx", -10},
    {"g_nSudEasyPMCheatCost", -2400},
    {"g_nSudMedLevelCost", 30000},
    {"g_nSudMedWrongAnswerCfx", -800},
    {"g_nSudMedTimePenaltyCfx", -10},
    {"g_nSudMedPMCheatCost", -2400},
    {"g_nSudHardLevelCost", 40000},
    {"g_nSudHardWrongAnswerCfx", -800},
    {"g_nSudHardTimePenaltyCfx", -10},
    {"g_nSudHardPMCheatCost", -2400},
    {"g_dwAutoPencilmarks", 1},  // run state, no layout key
    {"g_dwShowWrongValues", 1},  // run state, no layout key
    // Znax
    {"NeedGenerateLevel", -1},  // Znax's run state, kept by Znax
};

// Copies each row's default into the slot with the same index; it is used both to set up the
// record and to reset it.
SMiniGameTuning MakeDefaults() {
  SMiniGameTuning tuning{};
  for (int32_t i = 0; i < kMiniGameTuningCount; ++i) tuning.value[i] = kTable[i].defaultValue;
  return tuning;
}

// Holds the defaults from static initialisation on; GetMiniGameTuning hands out a reference to
// this one object, so every caller sees the same values.
SMiniGameTuning g_Tuning = MakeDefaults();

}  // namespace

const STuningEntry* GetMiniGameTuningTable() { return kTable; }

SMiniGameTuning& GetMiniGameTuning() { return g_Tuning; }

// Overwrites every entry, the run-state ones too, so anything a game window loaded is lost.
void ResetMiniGameTuning() { g_Tuning = MakeDefaults(); }

// A linear, case-sensitive strcmp scan over all 75 keys; the first match wins, so a repeated key
// would always resolve to the lower index.
int32_t FindMiniGameTuningEntry(const char* key) {
  if (key == nullptr) return -1;
  for (int32_t i = 0; i < kMiniGameTuningCount; ++i) {
    if (std::strcmp(kTable[i].key, key) == 0) return i;
  }
  return -1;
}

// Out-of-range bounds are clamped, so first -3 and last 100 read all 75 entries; if first ends up
// above last, nothing is read. A key the section lacks keeps its current value, e.g. without
// "g_nTryes" it stays 10 or whatever an earlier load set.
void LoadMiniGameTuning(const SIniSectionInfo* section, int32_t first, int32_t last) {
  if (section == nullptr) return;
  if (first < 0) first = 0;
  if (last >= kMiniGameTuningCount) last = kMiniGameTuningCount - 1;
  for (int32_t i = first; i <= last; ++i) g_Tuning.value[i] = section->GetInt(kTable[i].key, g_Tuning.value[i]);
}
