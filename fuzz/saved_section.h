// Shared by the saved-game fuzz targets: turns the input's "key = value"
// lines into an editable profile section, as the profile store hands a game
// its saved run. Lines without '=' are skipped; keys and values keep their
// bytes (the games must cope with any of them). An input larger than a
// saved run could be (64 KiB) is passed over: no section.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>

#include "resources/ini_parser.h"

namespace tovali::fuzz {

inline SIniSectionInfo* SavedSection(CeIniParser& store, const uint8_t* data, size_t size) {
  if (size > 65536) return nullptr;
  SIniSectionInfo* section = store.GetSection(store.AddSection(store.NewFile(0, -1), "save_mg_manager", 512));
  if (!section) return nullptr;
  std::string text(reinterpret_cast<const char*>(data), size);
  size_t start = 0;
  while (start < text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    std::string line = text.substr(start, end - start);
    start = end + 1;
    size_t equals = line.find('=');
    if (equals == std::string::npos) continue;
    auto trim = [](std::string part) {
      size_t first = part.find_first_not_of(" \t\r");
      size_t last = part.find_last_not_of(" \t\r");
      return first == std::string::npos ? std::string() : part.substr(first, last - first + 1);
    };
    std::string key = trim(line.substr(0, equals));
    std::string value = trim(line.substr(equals + 1));
    // Embedded NULs end a record's text, as they would in a profile file.
    section->SetValue(key.c_str(), value.c_str());
  }
  return section;
}

}  // namespace tovali::fuzz
