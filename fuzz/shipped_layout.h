// Shared by the saved-run fuzz targets that play a restored run on the
// shipped layouts: a whole shipped layout file in a store (as the games
// layout set holds its sections; every resource id stands in as 7, a fuzz
// build makes no archives to number them), a game's tuning record read from
// its shipped window section, and the fixed random draws a replayed input
// repeats.
#pragma once

#include <cstdint>
#include <cstring>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <span>
#include <string>
#include <string_view>

#include "fuzz/run_judge.h"
#include "games/common/game_tuning.h"
#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "tools/respack/record_image.h"

namespace tovali::fuzz {

// Reads res/layout/<file>.ini into the store, which a target keeps in static
// storage: the leak check then counts it as the process's own. True, so a
// target can hold the store's reading in a static of its own.
inline bool AddShippedLayout(CeIniParser& store, const char* file) {
  std::ifstream in(std::string(TOVALI_SOURCE_DIR) + "/res/layout/" + file + ".ini");
  if (!in) Fault("the shipped layout is not there: the run cannot be played");
  const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
  respack::IniDocument document;
  std::string image;
  std::string error;
  const auto standIn = [](std::string_view, uint32_t* id) {
    *id = 7;
    return true;
  };
  if (!respack::ParseIniText(text, standIn, &document, &error) ||
      !respack::BuildRecordImage(document, {}, &image, &error)) {
    Fault("the shipped layout does not read");
  }
  auto* copy = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(image.size())));
  std::memcpy(copy, image.data(), image.size());
  if (store.AddFileFromMemory(copy, static_cast<int32_t>(image.size()), L"shipped", -1) < 0) {
    Fault("the shipped layout does not load");
  }
  return true;
}

// The shipped layout file alone in a store, read at its first use.
inline const CeIniParser& ShippedStore(const char* file) {
  static std::map<std::string, CeIniParser> stores;
  const auto [at, added] = stores.try_emplace(file);
  if (added) AddShippedLayout(at->second, file);
  return at->second;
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
