// Fuzz target: the saved boards of Pairs and Znax, both fed the section
// built from the input (each reads its own keys).
#include <cstddef>
#include <cstdint>

#include "fuzz/pairs_znax_boards.h"
#include "fuzz/saved_section.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 65536) return 0;
  CeIniParser store;
  SIniSectionInfo* section = tovali::fuzz::SavedSection(store, data, size);
  if (!section) return 0;
  tovali::fuzz::FeedPairsBoard(section);
  tovali::fuzz::FeedZnaxBoard(section);
  return 0;
}
