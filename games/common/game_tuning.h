// A game's integer tuning values (score coefficients, field sizes, delays)
// are named fields of a record of its own, one per process. The game window
// reads its keys from its layout section at every creation; a key the
// section lacks keeps what the record holds, the compiled-in default (the
// record's own initialisers) or what an earlier window read, and windows of
// the same game created later see the same values.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <span>
#include <type_traits>

#include "resources/layout_values.h"

struct SIniSectionInfo;

// One layout key of a record: a field of its own, or one difficulty's value
// of a field held by difficulty (easy, medium, hard); with the range the
// game holds the value to, where it holds it to one (a size its board can
// have, a pause that ends).
template <class Record>
struct STuningKey {
  constexpr STuningKey(const char* name, int32_t Record::*field, int32_t low = kNoBound, int32_t high = kNoTop)
      : key(name), value(field), lowest(low), highest(high) {}
  constexpr STuningKey(const char* name, int32_t (Record::*field)[3], int32_t which, int32_t low = kNoBound,
                       int32_t high = kNoTop)
      : key(name), byDifficulty(field), difficulty(which), lowest(low), highest(high) {}

  int32_t& In(Record& record) const { return value != nullptr ? record.*value : (record.*byDifficulty)[difficulty]; }

  static constexpr int32_t kNoBound = std::numeric_limits<int32_t>::min();
  static constexpr int32_t kNoTop = std::numeric_limits<int32_t>::max();

  const char* key;
  int32_t Record::*value = nullptr;
  int32_t (Record::*byDifficulty)[3] = nullptr;
  int32_t difficulty = 0;
  int32_t lowest = kNoBound;
  int32_t highest = kNoTop;
};

// The layout keys of a table, for the game's descriptor.
template <class Record, size_t N>
constexpr std::array<const char*, N> TuningKeyNames(const STuningKey<Record> (&keys)[N]) {
  std::array<const char*, N> names{};
  for (size_t i = 0; i < N; ++i) names[i] = keys[i].key;
  return names;
}

// The section's value of the key, or current when it has none.
int32_t ReadTuningValue(const SIniSectionInfo& section, const char* key, int32_t current);

// Reads every key of the table into the record, each held to its range: a
// value outside is damage of the layout, named as such
// (resources/layout_values.h). Without a section nothing changes.
template <class Record>
void LoadTuningKeys(const SIniSectionInfo* section, std::type_identity_t<std::span<const STuningKey<Record>>> keys,
                    Record& record) {
  if (section == nullptr) return;
  for (const STuningKey<Record>& key : keys) {
    int32_t& value = key.In(record);
    value = HoldLayoutValue(section, key.key, ReadTuningValue(*section, key.key, value), key.lowest, key.highest);
  }
}

// Called once for each record type when it is first used, so that
// ResetGameTuning reaches every record in use.
void AddGameTuningReset(void (*reset)());

// The process-wide record of a game.
template <class Record>
Record& GameTuning() {
  static Record record = (AddGameTuningReset([] { GameTuning<Record>() = Record{}; }), Record{});
  return record;
}

// Every game's record back to its compiled-in defaults (tests).
void ResetGameTuning();
