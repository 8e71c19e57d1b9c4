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
#include <span>
#include <type_traits>

struct SIniSectionInfo;

// One layout key of a record: a field of its own, or one difficulty's value
// of a field held by difficulty (easy, medium, hard).
template <class Record>
struct STuningKey {
  constexpr STuningKey(const char* name, int32_t Record::*field) : key(name), value(field) {}
  constexpr STuningKey(const char* name, int32_t (Record::*field)[3], int32_t which)
      : key(name), byDifficulty(field), difficulty(which) {}

  int32_t& In(Record& record) const { return value != nullptr ? record.*value : (record.*byDifficulty)[difficulty]; }

  const char* key;
  int32_t Record::*value = nullptr;
  int32_t (Record::*byDifficulty)[3] = nullptr;
  int32_t difficulty = 0;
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

// Reads every key of the table into the record; without a section nothing
// changes.
template <class Record>
void LoadTuningKeys(const SIniSectionInfo* section, std::type_identity_t<std::span<const STuningKey<Record>>> keys,
                    Record& record) {
  if (section == nullptr) return;
  for (const STuningKey<Record>& key : keys) {
    int32_t& value = key.In(record);
    value = ReadTuningValue(*section, key.key, value);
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
