// Fuzz target for the BMP reader: any bytes must decode or be refused, never
// read outside the buffer. The pixel count is capped so large claimed sizes
// backed by real data stay quick.
#include <cstddef>
#include <cstdint>
#include <span>

#include "platform/image_decode.h"
#include "platform/surface.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  EDecodedImage image;
  int result = EDecodeBmp(std::span<const uint8_t>(data, size), &image, 1u << 22);
  if (result == E_SURFACE_OK && image.pixels.size() != static_cast<size_t>(image.width) * image.height) {
    __builtin_trap();
  }
  return 0;
}
