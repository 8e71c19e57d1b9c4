// Drawing surfaces of the platform layer: plain surfaces (the back buffer,
// window surfaces, glyph strips, sprite frames) and 32-bit surfaces with
// per-pixel alpha, with the fills, lines and blits every window draws with.
//
// Colours cross this interface as colour words (0x00BBGGRR); each surface
// converts them into its own pixel layout, so a key or a fill colour means the
// same thing whatever the layout. Results are the small graphics codes below.
#pragma once

#include <cstdint>
#include <cstring>
#include <memory>
#include <vector>

#include "platform/types.h"

// Pixel layouts, as Lock reports them in ESurfaceInfo::format.
constexpr int32_t E_PIXELFORMAT_GREY8 = 1;   // 8 bits, a grey level
constexpr int32_t E_PIXELFORMAT_RGB565 = 4;  // 16 bits, red in bits 11-15
constexpr int32_t E_PIXELFORMAT_XRGB = 7;    // 32 bits, 0x00RRGGBB (with alpha 0xAARRGGBB)
constexpr int32_t E_PIXELFORMAT_XBGR = 8;    // 32 bits, colour-word order 0x00BBGGRR (0xAABBGGRR)

// Creation flags: bits 8-15 ask for a layout instead of the display's own;
// the low bits (a memory kind on the handheld) mean nothing here.
constexpr uint32_t E_SURFACE_FORMAT_MASK = 0xFF00;
constexpr uint32_t E_SURFACE_GREY8 = 0x100;
constexpr uint32_t E_SURFACE_RGB565 = 0x400;
constexpr uint32_t E_SURFACE_XRGB = 0x700;
constexpr uint32_t E_SURFACE_XBGR = 0x800;

// Blit flags; they combine, unknown bits are ignored.
constexpr uint32_t EFX_COLORKEY = 1;   // skip pixels equal to the source's colour key
constexpr uint32_t EFX_COLORFILL = 2;  // drawn pixels take the colour of value bits 0-23
constexpr uint32_t EFX_COLORAVG = 4;   // average with value's colour; with 2: tint by brightness
constexpr uint32_t EFX_OPACITY = 8;    // lay over the destination with an opacity

// Results of surface, blit and loader operations.
constexpr int E_SURFACE_OK = 0;
constexpr int E_SURFACE_UNSUPPORTED = 1;    // pixel layout not supported
constexpr int E_SURFACE_NO_DATA = 2;        // nothing to work on, or no memory
constexpr int E_SURFACE_BAD_IMAGE = 3;      // unrecognised or damaged image data
constexpr int E_SURFACE_BAD_ARGUMENT = 4;   // missing or bad argument
constexpr int E_SURFACE_NOTHING_DRAWN = 10; // opacity 0
constexpr int E_SURFACE_LOCK_FAILED = 12;

// Largest width or height of any surface or decoded image.
constexpr uint32_t E_SURFACE_MAX_SIDE = 16384;

// What Lock reports. Pixel (x, y) starts at
// pixels + originOffset + x * xStep + y * yStep.
struct ESurfaceInfo {
  uint8_t* pixels = nullptr;
  int32_t originOffset = 0;
  int32_t xStep = 0;
  int32_t yStep = 0;
  int32_t bitsPerPixel = 0;
  int32_t format = 0;
  int32_t width = 0;
  int32_t height = 0;
};

// A scaled and turned blit. Scales are 16.16 fixed point (0x10000 = 1.0); the
// angle is in 1/4096 of a turn, positive clockwise on screen; extra is unused.
struct EBlitTransform {
  uint32_t flags = 0;
  uint32_t value = 0;
  int32_t xscale = 0x10000;
  int32_t yscale = 0x10000;
  int32_t angle = 0;
  int32_t extra = 0;
};

// Colour word <-> pixel of a layout. The 32-bit layouts keep bits 24-31 as
// given (alpha of RGBA surfaces); 5-6-5 widens without filling the low bits, so
// 0xF81F becomes 0x00F800F8.
// Defined here, not in the layer's source: the checks read a frame pixel by
// pixel, every frame.
namespace surface_pixels {
inline uint32_t SwapRedBlue(uint32_t word) {
  return (word & 0xFF00FF00u) | ((word & 0xFF) << 16) | ((word >> 16) & 0xFF);
}
}  // namespace surface_pixels

inline uint32_t EColorToPixel(ECOLOR color, int32_t format) {
  switch (format) {
    case E_PIXELFORMAT_GREY8:
      return (color >> 8) & 0xFF;
    case E_PIXELFORMAT_RGB565:
      return (((color >> 3) & 31) << 11) | (((color >> 10) & 63) << 5) | ((color >> 19) & 31);
    case E_PIXELFORMAT_XRGB:
      return surface_pixels::SwapRedBlue(color);
    default:
      return color;
  }
}

inline ECOLOR EPixelToColor(uint32_t pixel, int32_t format) {
  switch (format) {
    case E_PIXELFORMAT_GREY8:
      return (pixel & 0xFF) * 0x010101u;
    case E_PIXELFORMAT_RGB565:
      return (((pixel >> 11) & 31) << 3) | (((pixel >> 5) & 63) << 10) | ((pixel & 31) << 19);
    case E_PIXELFORMAT_XRGB:
      return surface_pixels::SwapRedBlue(pixel);
    default:
      return pixel;
  }
}

// Bytes per pixel of a layout; 0 for an unknown one.
inline int32_t EBytesPerPixel(int32_t format) {
  switch (format) {
    case E_PIXELFORMAT_GREY8:
      return 1;
    case E_PIXELFORMAT_RGB565:
      return 2;
    case E_PIXELFORMAT_XRGB:
    case E_PIXELFORMAT_XBGR:
      return 4;
    default:
      return 0;
  }
}

// The colour word (bits 24-31 cleared) of the pixel stored at `p` in
// `format`, as GetPixel reads it.
inline ECOLOR EStoredColor(const uint8_t* p, int32_t format) {
  switch (EBytesPerPixel(format)) {
    case 4: {
      uint32_t v;
      std::memcpy(&v, p, 4);
      return EPixelToColor(v, format) & 0xFFFFFF;
    }
    case 2: {
      uint16_t v;
      std::memcpy(&v, p, 2);
      return EPixelToColor(v, format) & 0xFFFFFF;
    }
    default:
      return EPixelToColor(p[0], format) & 0xFFFFFF;
  }
}

// Pixel memory, size, clip rectangle and lock count shared by both kinds.
// Surfaces are owned where they are made and never copied.
class E2DSurfaceBase {
 public:
  E2DSurfaceBase() = default;
  virtual ~E2DSurfaceBase();
  E2DSurfaceBase(const E2DSurfaceBase&) = delete;
  E2DSurfaceBase& operator=(const E2DSurfaceBase&) = delete;

  // 0 while the surface holds no pixels (never created, freed, failed load).
  uint32_t GetWidth() const { return width_; }
  uint32_t GetHeight() const { return height_; }
  bool IsValid() const { return pixels_ != nullptr; }
  // Pixel layout code; 0 while empty.
  int32_t GetFormat() const { return format_; }
  // Bytes from one row to the next.
  uint32_t GetPitch() const { return pitch_; }
  bool HasAlpha() const { return hasAlpha_; }

  // Releases the pixels; the object stays usable and can be created again.
  virtual void Free();
  // Exchanges pixels, size, layout and clip with another surface of the same
  // kind, so a replacement can be built before the old pixels are given up.
  void SwapPixels(E2DSurfaceBase& other);

  // Null reads and sets the whole surface; a rectangle is cut to the surface,
  // so the clip never reaches outside the pixels.
  void GetClipRect(ERect* rect) const;
  void SetClipRect(const ERect* rect);

  // Locks nest; the pointer stays valid until the surface is freed or created
  // again. Null (and a zeroed info) while the surface is empty.
  void* Lock(ESurfaceInfo* info);
  void Unlock();
  int32_t GetLockCount() const { return lockCount_; }

  // Direct row access for the layer's own code (decoders, presenters).
  uint8_t* Row(uint32_t y) { return pixels_.get() + static_cast<size_t>(y) * pitch_; }
  const uint8_t* Row(uint32_t y) const { return pixels_.get() + static_cast<size_t>(y) * pitch_; }

 protected:
  explicit E2DSurfaceBase(bool hasAlpha) : hasAlpha_(hasAlpha) {}
  // Replaces the pixels by zeroed ones of the given size and layout; the clip
  // becomes the whole surface. Codes 0, 1, 2, 4 (4 for a side of 0 or above
  // E_SURFACE_MAX_SIDE). On failure the surface is left empty. Unzeroed
  // pixels are for a caller that writes every one at once: zeroing a screen
  // of them first costs as much again, and pixels of the same size and
  // layout are then kept instead of being given back and faulted in anew.
  int Allocate(uint32_t width, uint32_t height, int32_t format, bool zeroed = true);
  // The colour word (with bits 24-31 of 32-bit layouts) at a pixel inside.
  uint32_t ReadWord(int32_t x, int32_t y) const {
    const uint8_t* p = Row(static_cast<uint32_t>(y));
    switch (EBytesPerPixel(format_)) {
      case 4: {
        uint32_t v;
        std::memcpy(&v, p + static_cast<size_t>(x) * 4, 4);
        return EPixelToColor(v, format_);
      }
      case 2: {
        uint16_t v;
        std::memcpy(&v, p + static_cast<size_t>(x) * 2, 2);
        return EPixelToColor(v, format_);
      }
      case 1:
        return EPixelToColor(p[x], format_);
      default:
        return EPixelToColor(p[0], format_);
    }
  }
  bool Inside(int32_t x, int32_t y) const {
    return IsValid() && x >= 0 && y >= 0 && static_cast<uint32_t>(x) < GetWidth() &&
           static_cast<uint32_t>(y) < GetHeight();
  }

 private:
  // Hands the block to the layer's kept big blocks (EMemKeepBig); `bytes`
  // is its size, zero as unique_ptr value-initialises its deleter.
  struct FreePixels {
    size_t bytes;
    void operator()(uint8_t* pixels) const noexcept;
  };
  std::unique_ptr<uint8_t, FreePixels> pixels_;
  uint32_t width_ = 0;
  uint32_t height_ = 0;
  uint32_t pitch_ = 0;
  int32_t format_ = 0;
  int32_t lockCount_ = 0;
  bool hasAlpha_ = false;
  ERect clip_;

  friend class E2DSurface;
};

class E2DSurfaceRGBA;

// A surface without alpha: the back buffer, window surfaces, glyph strips,
// sprite frames. Any layout of the four; the colour key defaults to magenta.
class E2DSurface : public E2DSurfaceBase {
 public:
  E2DSurface() = default;
  ~E2DSurface() override;

  // width x height zeroed pixels in layout `format` (one of the four codes);
  // clip = whole, key magenta. 0; 1 unknown layout; 2 no memory; 4 bad size.
  // Not zeroed: pixels of no set value, for a caller that overwrites them all.
  int Create(uint32_t width, uint32_t height, int32_t format, bool zeroed = true);

  // Stored as given; compared in the surface's layout (24 bits for 32-bit
  // layouts, after reduction to 5-6-5 or grey for the others).
  void SetColorKey(ECOLOR key) { colorKey_ = key; }
  ECOLOR GetColorKey() const { return colorKey_; }

  // Null rect = the clip area. Flag 8: lay over with opacity value & 255.
  int FillRect(const ERect* rect, ECOLOR color, uint32_t flags = 0, uint32_t value = 0);
  // One-pixel outline at x = left and right-1, y = top and bottom-1.
  int DrawRect(const ERect* rect, ECOLOR color, uint32_t flags = 0, uint32_t value = 0);
  // Bresenham; both end points drawn.
  int DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ECOLOR color, uint32_t flags = 0,
               uint32_t value = 0);
  int PutPixel(int32_t x, int32_t y, ECOLOR color, uint32_t flags = 0, uint32_t value = 0);
  // The colour word of a pixel; 0 outside the surface.
  ECOLOR GetPixel(int32_t x, int32_t y) const;
  // GetPixel of each pixel of row y from left to right (exclusive) into
  // out[0 ..]: one call for a run of pixels a judge reads in a row.
  void GetPixels(int32_t y, int32_t left, int32_t right, ECOLOR* out) const;
  // The stored bytes of `area` (cut to the surface), row after row, into
  // `out`: a copy a judge compares whole, and reads a pixel of only where it
  // must (EStoredColor), which costs a fraction of reading every pixel.
  void CopyStored(const ERect& area, std::vector<uint8_t>* out) const;

  // What a keyed blit of this surface can change: `ink` becomes the smallest
  // rectangle holding every pixel that is not the colour key (all zero when
  // every pixel is the key or the surface is empty), and the answer is
  // whether any pixel is the key. Pixels are compared as Blit compares them,
  // so a keyed blit of `ink` alone draws what a keyed blit of the whole
  // surface draws, and a surface with no key pixel draws the same unkeyed.
  bool FindKeyedInk(ERect* ink) const;

  // Copies src's rect (null = whole; cut to src) to (x, y) with the blit flags.
  // src may be this surface. 0; 2 this surface empty; 4 no or empty source;
  // 10 opacity 0.
  int Blit(int32_t x, int32_t y, const E2DSurface* src, const ERect* srcRect = nullptr,
           uint32_t flags = 0, uint32_t value = 0);
  // Blends src by its alpha (times value / 255 with flag 8); alpha 0 is skipped.
  int BlitRGBA(int32_t x, int32_t y, const E2DSurfaceRGBA* src, const ERect* srcRect = nullptr,
               uint32_t flags = 0, uint32_t value = 0);
  // Nearest-neighbour scale and turn about (cx, cy); quarter turns are exact.
  // 4 for a null source or transform or a scale of 0 or less.
  int BlitTransformed(int32_t cx, int32_t cy, const E2DSurfaceBase* src, const ERect* srcRect,
                      const EBlitTransform* transform);
  int BlitRotatedScaled(int32_t cx, int32_t cy, const E2DSurface* src, const ERect* srcRect,
                        int32_t angle, int32_t scale, uint32_t flags = 0, uint32_t value = 0);

 private:
  ECOLOR colorKey_ = E_COLOR_KEY;
};

// A 32-bit surface with per-pixel alpha (layout 7 by default, or 8).
class E2DSurfaceRGBA : public E2DSurfaceBase {
 public:
  E2DSurfaceRGBA() : E2DSurfaceBase(true) {}
  ~E2DSurfaceRGBA() override;

  // 0; 1 a layout other than 7 or 8; 2 no memory; 4 bad size. Alpha starts at
  // 0 unless not zeroed (see E2DSurface::Create).
  int Create(uint32_t width, uint32_t height, int32_t format = E_PIXELFORMAT_XRGB, bool zeroed = true);
  // The colour word with alpha in bits 24-31; 0 outside the surface.
  ECOLOR GetPixel(int32_t x, int32_t y) const;
};
