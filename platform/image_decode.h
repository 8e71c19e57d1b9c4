// Decoding of the image files the game may carry besides its own raw images:
// PNG (through libpng) and BMP (our own reader). Both produce 32-bit colour
// words with alpha (0xAABBGGRR); the screen device converts them into surfaces.
//
// The input is outside data: every size and offset is checked against the
// buffer, and damaged data is refused with E_SURFACE_BAD_IMAGE, never read
// past its end.
#pragma once

#include <cstdint>
#include <span>
#include <vector>

enum class EImageKind { Unknown, Png, Bmp };

struct EDecodedImage {
  uint32_t width = 0;
  uint32_t height = 0;
  // Rows top first; each pixel 0xAABBGGRR.
  std::vector<uint32_t> pixels;
  // The file carried transparency (PNG always counts; BMP only with an alpha
  // mask). Without it every alpha is 255.
  bool hasAlpha = false;
};

// Largest pixel count decoded unless a caller asks for less (the largest
// surface the layer makes).
constexpr uint64_t E_IMAGE_MAX_PIXELS = 16384ull * 16384ull;

EImageKind EDetectImageKind(std::span<const uint8_t> data);

// 0; 2 no memory; 3 unrecognised or damaged data, a side above 16384 or more
// than maxPixels pixels. `out` is left empty on failure.
int EDecodeImage(std::span<const uint8_t> data, EDecodedImage* out,
                 uint64_t maxPixels = E_IMAGE_MAX_PIXELS);
int EDecodePng(std::span<const uint8_t> data, EDecodedImage* out,
               uint64_t maxPixels = E_IMAGE_MAX_PIXELS);
int EDecodeBmp(std::span<const uint8_t> data, EDecodedImage* out,
               uint64_t maxPixels = E_IMAGE_MAX_PIXELS);
