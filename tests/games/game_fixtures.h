// Fixture helpers of the game model tests: a games layout set made from ini
// text (so each test shows its levels), an empty profile store, and a random
// source that plays back a script.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "resources/ini_parser.h"
#include "tests/resources/resource_fixtures.h"

namespace tovali::test {

// A store holding one read-only file made from ini text.
inline std::unique_ptr<CeIniParser> LayoutFromText(const std::string& text) {
  auto parser = std::make_unique<CeIniParser>();
  std::string image = RecordImage(text);
  if (parser->AddFileFromMemory(OwnedCopy(image), static_cast<int32_t>(image.size()), L"levels", -1) < 0) {
    return nullptr;
  }
  return parser;
}

// An editable store with one empty file, as a new player's profile.
inline std::unique_ptr<CeIniParser> EmptyProfile() {
  auto parser = std::make_unique<CeIniParser>();
  parser->NewFile(0, -1);
  return parser;
}

// An editable section of a store (made when missing).
inline SIniSectionInfo* EditableSection(CeIniParser& store, const char* name) {
  if (SIniSectionInfo* found = store.FindSection(name)) return found;
  return store.GetSection(store.AddSection(0, name, 512));
}

// Answers the values in turn, then repeats the last one.
inline std::function<int32_t()> ScriptedRandom(std::vector<int32_t> values) {
  auto shared = std::make_shared<std::vector<int32_t>>(std::move(values));
  auto next = std::make_shared<size_t>(0);
  return [shared, next]() {
    if (shared->empty()) return 0;
    int32_t value = (*shared)[std::min(*next, shared->size() - 1)];
    ++*next;
    return value;
  };
}

}  // namespace tovali::test
