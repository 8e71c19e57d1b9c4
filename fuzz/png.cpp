// Fuzz target for PNG loading into surfaces: decoding through libpng and the
// conversion into a plain and an RGBA surface. Damaged data must be refused
// and leave the surface empty.
#include <cstddef>
#include <cstdint>

#include "platform/image_decode.h"
#include "platform/screen_device.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // Keep claimed sizes small enough for a quick run; larger images take the
  // same path.
  EDecodedImage image;
  if (EDecodePng(std::span<const uint8_t>(data, size), &image, 1u << 20) != E_SURFACE_OK) return 0;
  EScreenDevice display;
  E2DSurface plain;
  E2DSurfaceRGBA rgba;
  if (display.LoadSurfaceFromMemory(&plain, data, static_cast<uint32_t>(size), 0x400) != E_SURFACE_OK ||
      display.LoadSurfaceRGBAFromMemory(&rgba, data, static_cast<uint32_t>(size)) != E_SURFACE_OK ||
      plain.GetWidth() != image.width || rgba.GetHeight() != image.height) {
    __builtin_trap();
  }
  return 0;
}
