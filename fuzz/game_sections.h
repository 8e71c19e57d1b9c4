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

// A level store whose only level is the input's level part, counted as one
// by `countKey` of `countsSection`, and a profile whose section is the
// input's saved part (null when it cannot be made).
struct OneLevelAndSave {
  CeIniParser levels;
  CeIniParser profile;
  SIniSectionInfo* saved = nullptr;

  OneLevelAndSave(const uint8_t* data, size_t size, const char* countsSection, const char* countKey,
                  const char* levelName) {
    const SplitInput input = SplitAtDashes(data, size);
    const int file = levels.NewFile(0, -1);
    levels.GetSection(levels.AddSection(file, countsSection, 64))->SetValue(countKey, "1");
    AddLevelSection(levels, file, levelName, input.level);
    saved = SavedSection(profile, Bytes(input.saved), input.saved.size());
  }
};

}  // namespace tovali::fuzz
