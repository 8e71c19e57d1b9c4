// Sections for the game models' tests: layout and saved-game sections made
// from ini text with the pipeline's writer, and empty editable sections for
// saving into, so every test shows its input as text.
#pragma once

#include <string>

#include "resources/ini_parser.h"
#include "tests/resources/resource_fixtures.h"

namespace tovali::test {

// Adds the text as a file of the store and answers its section of that name.
inline const SIniSectionInfo* SectionFromText(CeIniParser& store, const std::string& text, const char* name) {
  std::string image = RecordImage(text);
  if (store.AddFileFromMemory(OwnedCopy(image), static_cast<int32_t>(image.size()), L"mem", 3) < 0) return nullptr;
  return store.FindSection(name);
}

inline SIniSectionInfo* EmptySection(CeIniParser& store, const char* name = "save_mg_manager") {
  return store.GetSection(store.AddSection(store.NewFile(0, -1), name, 512));
}

}  // namespace tovali::test
