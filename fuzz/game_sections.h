// Shared by the game fuzz targets: an input of lines "key=value" split at a
// line "--" into a level's section and a saved game's section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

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

// Appends each "key=value" line to the section; other lines are skipped.
inline void FillSection(SIniSectionInfo* section, std::string_view text) {
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string line(text.substr(start, end - start));
    start = end + 1;
    const size_t equals = line.find('=');
    if (equals == std::string::npos || equals == 0) continue;
    section->SetValue(line.substr(0, equals).c_str(), line.c_str() + equals + 1);
  }
}

}  // namespace tovali::fuzz
