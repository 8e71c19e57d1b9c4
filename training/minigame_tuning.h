// SMiniGameTuning: the one process-wide record of the mini-games' integer
// tuning values. Each entry has a compiled-in default; a game window
// overwrites its entries from its layout section at every creation, the key
// being the entry's name, the default the entry's current value. Game models
// never read the record: their windows hand them the values.
//
// Entry 0 (the first-use flag of the points unit word) lives in
// app/value_units.cpp and entry 74 (NeedGenerateLevel) is Znax's run state
// kept by Znax; both keep their slot here so the numbering stays whole.
// Entry 17 is unused.
#pragma once

#include <cstdint>

struct SIniSectionInfo;

struct STuningEntry {
  const char* key;  // layout key, or the save key of a run-state entry
  int32_t defaultValue;
};

constexpr int32_t kMiniGameTuningCount = 75;

struct SMiniGameTuning {
  int32_t value[kMiniGameTuningCount];

  int32_t& operator[](int32_t index) { return value[index]; }
  int32_t operator[](int32_t index) const { return value[index]; }
};

// The names and defaults, indexed by entry.
const STuningEntry* GetMiniGameTuningTable();
// The process-wide record, defaults until a game window loads its entries.
SMiniGameTuning& GetMiniGameTuning();
// Back to the compiled-in defaults (tests; the start of the program).
void ResetMiniGameTuning();
// Entry index of a key, -1 when no entry has it.
int32_t FindMiniGameTuningEntry(const char* key);
// Reads entries first..last (inclusive) from the section under their names,
// each defaulting to its current value; a missing section changes nothing.
void LoadMiniGameTuning(const SIniSectionInfo* section, int32_t first, int32_t last);
