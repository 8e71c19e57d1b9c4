// The program's surface classes and the decoders of its raw "eBM" images.
//
// An eBM image is a 48-byte header followed by uncompressed pixel rows in one
// of a few layouts (tags below). The decoders turn one held in memory into a
// surface of the display set with SetDisplay; PNG and BMP data goes to the
// platform's own loader unchanged, so every caller loads any image kind
// through the same call.
#pragma once

#include <cstdint>

#include "platform/surface.h"

// A plain surface of the program: window surfaces, glyph strips, sprite frames.
class CeGLSurface : public E2DSurface {
 public:
  CeGLSurface() = default;
  ~CeGLSurface() override;
};

// A 32-bit surface with per-pixel alpha: the frames of sprites that keep their
// soft edges.
class CeGLSurfaceRGBA : public E2DSurfaceRGBA {
 public:
  CeGLSurfaceRGBA() = default;
  ~CeGLSurfaceRGBA() override;
};

constexpr uint32_t EBM_HEADER_SIZE = 48;

// The header fields, in file order (all little-endian 32-bit).
struct SEbmHeader {
  char tag[4];           // three characters and a zero
  uint32_t width;        // whole image (a strip: all frames side by side)
  uint32_t height;
  uint32_t dataSize;     // written by the image tool, never trusted
  uint32_t frames;       // 0 or 1: one picture
  uint32_t frameWidth;   // strip frames side by side; 0 when not a strip
  uint32_t colorKey;     // colour word
  uint32_t reserved32;
  uint32_t frameHeight;  // stacked frames; 0 when not stacked
  uint32_t dataOffset;   // first pixel row from the start of the data
  uint32_t reserved44;
};

// True when `data` (size bytes) starts with an eBM header; fills `header`.
bool ReadEbmHeader(const void* data, uint32_t size, SEbmHeader* header);
// Writes a header back into 48 bytes (little-endian).
void WriteEbmHeader(const SEbmHeader& header, void* out);
bool EbmTagIs(const SEbmHeader& header, const char* tag);
// Bytes of one stored row of the header's tag; 0 for an unknown tag. 16-bit
// rows are padded to an even pixel count.
uint64_t EbmRowBytes(const SEbmHeader& header, uint32_t width);

// Decodes `size` bytes of `data` into a plain surface. With `header` null the
// header is the first 48 bytes of data and the decoder owns data (an EMemAlloc
// block, released on every path after the first two checks); otherwise
// `header` is a separate 48-byte header and the caller keeps data. The offset
// of the first row (header offset 40) always counts from `data`.
// `flags` go to surface creation (bits 8-15 ask for a pixel layout).
// 0; CE_E_NO_DISPLAY; 4 no data; 3 rows that do not fit the data; otherwise
// the platform's code from creation or from its PNG/BMP loader.
int32_t LoadImageToSurface(E2DSurface* surface, uint32_t flags, void* data, uint32_t size,
                           const void* header);
// The same for a surface with alpha; no colour key is set.
int32_t LoadImageToSurfaceRGBA(E2DSurfaceRGBA* surface, uint32_t flags, void* data, uint32_t size,
                               const void* header);

// A screen's background is painted whole on every frame of the screen, and a
// blit copies rows only between surfaces of one layout: across layouts it
// converts each pixel, 384 000 of them a frame. So a background is made in
// the screen's layout, as pictures are loaded in it.
//
// A black background of the screen's layout, width x height (each at least
// 1). 0; CE_E_NO_DISPLAY; otherwise the platform's creation code.
int32_t CreateScreenBackground(E2DSurface* surface, int32_t width, int32_t height);

// 4 for null data or size 0; 0 when not an eBM image; otherwise 1 for a grey
// image ("8GA") or, for ImageHasAlpha, an image whose fourth byte is alpha
// ("32A", "32a", "16A").
int32_t IsGreyImage(const void* data, uint32_t size);
int32_t ImageHasAlpha(const void* data, uint32_t size);
