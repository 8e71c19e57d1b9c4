// Shared by the saved-run fuzz targets that play a restored run on the
// shipped layouts: a store of named shipped sections (as the games layout
// set holds them), a game's tuning record read from its shipped window
// section, and the fixed random draws a replayed input repeats.
#pragma once

#include <cstdint>
#include <functional>
#include <initializer_list>
#include <span>
#include <string>

#include "fuzz/run_judge.h"
#include "games/common/game_tuning.h"
#include "resources/ini_parser.h"

namespace tovali::fuzz {

// The sections `names` of res/layout/<file>.ini in one new store, kept for
// the process (the games read it through pointers); a target may add its
// own stand-ins.
inline CeIniParser& ShippedStore(const char* file, std::span<const std::string> names) {
  auto* store = new CeIniParser();
  const int index = store->NewFile(0, -1);
  for (const std::string& name : names) store->CopySection(index, ShippedSection(file, name.c_str()), name.c_str(), 512);
  return *store;
}

// A tuning record with every key of the table read from the shipped section.
template <class Record>
Record ShippedTuning(const char* file, const char* section, std::span<const STuningKey<Record>> keys) {
  Record record{};
  const SIniSectionInfo* shipped = ShippedSection(file, section);
  for (const STuningKey<Record>& key : keys) key.In(record) = shipped->GetInt(key.key, key.In(record));
  return record;
}

// The same draws, 0 to 32767, in every run from the seed.
inline std::function<int32_t()> FixedRandom(uint32_t seed) {
  return [seed]() mutable { return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 17); };
}

}  // namespace tovali::fuzz
