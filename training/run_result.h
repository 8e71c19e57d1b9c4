// The result of one run, as every game reports it and the run record
// (SMiniGameInfo) holds it: the record is one of these plus the run's
// identity, so a game builds its result in its window-free model and hands it
// over whole (SMiniGameInfo::TakeResult) instead of copying field by field.
// The eight counters mean what each game says: a game names the ones it fills
// in one constant of its own folder (e.g. kMSResultSlots), and its results
// layout may only show those ("@P1" is param[0]).
#pragma once

#include <cstddef>
#include <cstdint>
#include <span>

constexpr int32_t kRunResultSlotCount = 8;

// The longest a run's clock counts: a day less a second, the most the bar's
// "hh:mm:ss" shows. A clock stands there rather than wrapping, so a saved
// play time is bounded by it too and any price per second times it fits 32
// bits (a price up to 24,000 points a second).
inline constexpr int32_t kMostPlaySeconds = 86399;

struct SRunResult {
  int32_t PlayerScore = 0;     // -1: the run produced no result
  int32_t PlayerDistance = 0;  // the game's second value, "@DIST" of the results panel
  int32_t PlayerTime = 0;      // whole seconds, "@TIME"
  int32_t param[kRunResultSlotCount] = {0, 0, 0, 0, 0, 0, 0, 0};  // "@P1".."@P8"
};

// A game's names of its counters, entry i naming param[i] ("@P" i + 1); a
// slot the game leaves at 0 has no entry or a null one.
using RunResultSlotNames = std::span<const char* const>;

// The name of "@Pn" (n from 1) in a game's names, or null when the game does
// not fill that counter.
constexpr const char* RunResultSlotName(RunResultSlotNames names, int32_t n) {
  return n >= 1 && n <= kRunResultSlotCount && static_cast<size_t>(n) <= names.size() ? names[n - 1] : nullptr;
}
