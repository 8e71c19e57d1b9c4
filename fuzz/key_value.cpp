// Fuzz target: the name = value reader (side file, installation settings).
#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/files.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EKeyValueReader reader;
  std::string text(reinterpret_cast<const char*>(data), size);
  if (!reader.OpenText(text)) return 0;
  // Small buffers exercise the cut; a key taken from the input itself
  // exercises the name comparison on arbitrary bytes.
  char small[4];
  char large[256];
  for (const char* key : {"pregames", "score_host", "", "a"}) {
    reader.GetValue(key, small, sizeof small);
    reader.GetValue(key, large, sizeof large);
  }
  std::string firstLine = text.substr(0, text.find('\n'));
  reader.GetValue(firstLine.c_str(), small, sizeof small);
  return 0;
}
