// The three counters a run saves beside its board: play time, right and
// wrong answers, under the keys every game's saved section uses; the rule a
// saved difficulty is held to; the one bound every other saved counter is
// read under, and the table of such bounds a game applies in one call; and
// the clock and sums a restored value may feed. Header only, so a game's
// window-free rules can use it without the GUI library the rest of this
// folder links.
#pragma once

#include <algorithm>
#include <cstdint>
#include <limits>
#include <span>

#include "foundation/result_codes.h"
#include "resources/ini_parser.h"
#include "training/run_result.h"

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

// A game's saved values, each with the range a real run of its variant
// reaches, read in one call: a run whose saved section holds one value past
// its row is refused whole (its caller deals a fresh level of the run's own
// difficulty), for a value believed alone shows lines that do not add up, a
// clock that wraps or a board that never ends. Keeping every bound of a
// game in one table is what lets a reader check each against the play that
// reaches it; the comment beside a row says where its bound comes from.
struct SSavedBound {
  const char* key;
  int32_t lowest;
  int32_t highest;
  int32_t* value;        // written only when every row of the table holds
  int32_t fallback = 0;  // a missing key reads as this (and is held to the row too)
};

// Reads every row; writes the values only when all lie in their bounds, so a
// refused run leaves its reader's values as they were. Otherwise CE_E_FAIL
// with the first key out of bounds as the reason in *problem (when given),
// so a refusal names the very key it refused.
inline int LoadSavedBounds(const SIniSectionInfo* section, std::span<const SSavedBound> table,
                           const char** problem) {
  if (section == nullptr) {
    if (problem != nullptr) *problem = "there are no saved counters";
    return CE_E_FAIL;
  }
  constexpr size_t kMostRows = 32;
  int32_t read[kMostRows];
  if (table.size() > kMostRows) {
    if (problem != nullptr) *problem = "too many saved values";
    return CE_E_FAIL;
  }
  for (size_t i = 0; i < table.size(); ++i) {
    if (LoadBoundedCounter(section, table[i].key, table[i].fallback, table[i].lowest, table[i].highest, &read[i],
                           problem) != 0)
      return CE_E_FAIL;
  }
  for (size_t i = 0; i < table.size(); ++i) {
    if (table[i].value != nullptr) *table[i].value = read[i];
  }
  return 0;
}

// kMostPlaySeconds, the longest a run's clock counts, lives with the run
// record (training/run_result.h): the games manager holds a saved record's
// play time to it too.

// The games' frames a second, and the most frames a run's tick clock
// counts before it stops with the seconds.
inline constexpr int32_t kRunFramesPerSecond = 30;
inline constexpr int32_t kMostRunTicks = kMostPlaySeconds * kRunFramesPerSecond;
// The most moves a run can hold where the game itself sets no limit (wrong
// answers, resets): one a frame for as long as the clock counts.
inline constexpr int32_t kMostRunMoves = kMostRunTicks;

// One more second or move on a counter that stops at `most`: a restored
// counter may already stand there.
inline void CountUpTo(int32_t& counter, int32_t most = std::numeric_limits<int32_t>::max()) {
  if (counter < most) ++counter;
}

// A sum or product of saved values and prices, worked out wide and held
// within 32 bits: a score stays a number, never a wrap. The tables above keep
// a real run's values well inside; this is the last guard, not the rule.
inline int32_t HeldScore(int64_t value) {
  return static_cast<int32_t>(
      std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}
