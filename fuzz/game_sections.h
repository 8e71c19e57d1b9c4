// Shared by the level-and-save fuzz targets: an input whose "key = value"
// lines up to a line "--" are a level's section and the rest a saved game
// (fuzz/saved_section.h reads each part).
#pragma once

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "fuzz/saved_section.h"
#include "resources/ini_parser.h"

namespace tovali::fuzz {

struct SplitInput {
  std::string_view level;
  std::string_view saved;
};

inline SplitInput SplitAtDashes(const uint8_t* data, size_t size) {
  std::string_view input(reinterpret_cast<const char*>(data), size);
  const size_t split = input.find("\n--\n");
  return SplitInput{input.substr(0, split),
                    split == std::string_view::npos ? std::string_view() : input.substr(split + 4)};
}

inline const uint8_t* Bytes(std::string_view text) {
  return reinterpret_cast<const uint8_t*>(text.empty() ? "" : text.data());
}

// The text's lines as a section of that name in the store's file.
inline void AddLevelSection(CeIniParser& store, int fileIndex, const char* name, std::string_view text) {
  CeIniParser scratch;
  if (const SIniSectionInfo* read = SavedSection(scratch, Bytes(text), text.size())) {
    store.CopySection(fileIndex, read, name, 512);
  }
}

}  // namespace tovali::fuzz
