// The three counters a run saves beside its board: play time, right and
// wrong answers, under the keys every game's saved section uses; and the
// one bound every other saved counter is read under. Header only, so a
// game's window-free rules can use it without the GUI library the rest of
// this folder links.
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
