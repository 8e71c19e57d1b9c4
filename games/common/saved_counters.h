// The three counters a run saves beside its board: play time, right and
// wrong answers, under the keys every game's saved section uses; the rule a
// saved difficulty is held to; and the one bound every other saved counter
// is read under. Header only, so a game's window-free rules can use it
// without the GUI library the rest of this folder links.
#pragma once

#include <cstdint>

#include "foundation/result_codes.h"
#include "resources/ini_parser.h"

inline constexpr const char* kRunCounterKeys[3] = {"m_nPlayTime", "m_nRightAnswersCount", "m_nWrongAnswersCount"};

// Writes the counters over any earlier ones; CE_E_FAIL when one is not written.
inline int SaveRunCounters(SIniSectionInfo* section, const int32_t (&values)[3]) {
  if (section == nullptr) return CE_E_FAIL;
  bool ok = true;
  for (int i = 0; i < 3; ++i) {
    section->DeleteKey(kRunCounterKeys[i]);
    ok = ok && section->SetInt(kRunCounterKeys[i], values[i]) == 1;
  }
  return ok ? 0 : CE_E_FAIL;
}

// Reads the counters into `values` only when all are there and none is
// negative; otherwise CE_E_FAIL with the reason in *problem (when given).
inline int LoadRunCounters(const SIniSectionInfo* section, int32_t (&values)[3], const char** problem) {
  const char* unused = nullptr;
  const char*& why = problem != nullptr ? *problem : unused;
  if (section == nullptr) {
    why = "there are no saved counters";
    return CE_E_FAIL;
  }
  int32_t read[3];
  for (int i = 0; i < 3; ++i) {
    read[i] = section->GetInt(kRunCounterKeys[i], 0);
    if (read[i] < 0) {
      why = "a saved counter is negative";
      return CE_E_FAIL;
    }
  }
  for (int i = 0; i < 3; ++i) values[i] = read[i];
  return 0;
}

// A saved run's difficulty is the run's own (`own`, its record's, which
// prices the results panel's lines) or the run is refused whole: a run
// played at any other shows lines that do not add up to its total, and a
// difficulty past `last` sets up no board at all. A missing key reads as
// the run's own. Null when sound, otherwise why the run is refused.
inline const char* CheckRunDifficulty(const SIniSectionInfo* section, int32_t own, int32_t last) {
  const int32_t saved = section != nullptr ? section->GetInt("m_nDifficulty", own) : own;
  if (saved < 0 || saved > last) return "m_nDifficulty is out of range";
  if (saved != own) return "m_nDifficulty is not the run's";
  return nullptr;
}

// Any other saved counter: a run that holds one no real run can reach (more
// opened cells than the board has, more tries than the level gives, fewer
// than none) is refused whole, never taken as it is, for a count past what
// play can reach shows results lines that do not add up or a total that
// wraps. Reads `key` (`fallback` when missing) into *value only when it lies
// in lowest..highest; otherwise CE_E_FAIL with the key as the reason in
// *problem (when given).
inline int LoadBoundedCounter(const SIniSectionInfo* section, const char* key, int32_t fallback, int32_t lowest,
                              int32_t highest, int32_t* value, const char** problem) {
  if (section == nullptr) {
    if (problem != nullptr) *problem = "there are no saved counters";
    return CE_E_FAIL;
  }
  const int32_t read = section->GetInt(key, fallback);
  if (read < lowest || read > highest) {
    if (problem != nullptr) *problem = key;
    return CE_E_FAIL;
  }
  if (value != nullptr) *value = read;
  return 0;
}
