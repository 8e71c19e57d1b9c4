// Record files from disk or an archive: loading (plain and scrambled) and
// every read a layout makes must stay inside the image.
#include <cstdint>
#include <cstring>

#include "platform/memory.h"
#include "resources/ini_parser.h"

// Each input is loaded twice, first plain and then scrambled, each time into a parser of its own
// so that the first pass leaves nothing behind for the second.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > (1u << 20)) return 0;
  for (int scramble = 0; scramble < 2; ++scramble) {
    CeIniParser parser;
    parser.SetScramble(scramble);
    // The image carries two zero bytes past the data, which the size passed on leaves out. Only a
    // refused image is freed here.
    auto* image = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(size + 2)));
    if (size) std::memcpy(image, data, size);
    image[size] = image[size + 1] = 0;
    if (parser.AddFileFromMemory(image, static_cast<int32_t>(size), L"fuzz", -1) < 0) {
      EMemFree(image);
      continue;
    }
    parser.LinkParents(-1);
    for (int i = 0; i < parser.GetSectionCount(); ++i) {
      const SIniSectionInfo* section = parser.GetSection(i);
      const char* key = nullptr;
      const char* value = nullptr;
      // EnumKeys hands back the next offset, and -1 ends the walk. Each key is read both as eight
      // ints and as an int list.
      for (int offset = 0; (offset = section->EnumKeys(&key, &value, offset)) != -1;) {
        int32_t eight[8];
        section->GetInt8(key, eight);
        efcArray<int32_t, int32_t> list;
        section->GetIntList(key, &list);
      }
      section->GetValue("parent");
    }
    uint8_t* built = nullptr;
    int32_t builtSize = 0;
    // A built image is freed only when BuildImage returns 1.
    if (parser.BuildImage(0, &built, &builtSize) == 1) EMemFree(built);
  }
  return 0;
}
