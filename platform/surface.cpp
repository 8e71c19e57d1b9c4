// Surfaces: pixel memory, conversions between the four layouts, fills, lines
// and blits. The frequent cases (fills and blits between 32-bit surfaces of
// the display's layout) run as plain row loops the compiler vectorises; every
// other combination goes pixel by pixel through the colour word.
#include "platform/surface.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <new>
#include <numbers>
#include <utility>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "platform/big_blocks.h"
#include "platform/surface_rows.h"


namespace {

constexpr uint32_t kColorBits = 0xFFFFFF;

using surface_pixels::SwapRedBlue;

inline uint32_t LoadRaw(const uint8_t* p, int32_t bytes) {
  if (bytes == 4) {
    uint32_t v;
    std::memcpy(&v, p, 4);
    return v;
  }
  if (bytes == 2) {
    uint16_t v;
    std::memcpy(&v, p, 2);
    return v;
  }
  return *p;
}

inline void StoreRaw(uint8_t* p, int32_t bytes, uint32_t v) {
  if (bytes == 4) {
    std::memcpy(p, &v, 4);
  } else if (bytes == 2) {
    uint16_t h = static_cast<uint16_t>(v);
    std::memcpy(p, &h, 2);
  } else {
    *p = static_cast<uint8_t>(v);
  }
}

// (s·o + d·(255 − o) + 127) / 255 for one channel.
inline uint32_t MixChannel(uint32_t s, uint32_t d, uint32_t o) {
  return (s * o + d * (255 - o) + 127) / 255;
}

// Lays pixel `s` over pixel `d` (both in `format`) per channel at the
// layout's own precision. 32-bit results carry no bits 24-31.
inline uint32_t BlendPixel(uint32_t s, uint32_t d, int32_t format, uint32_t o) {
  switch (format) {
    case E_PIXELFORMAT_GREY8:
      return MixChannel(s & 0xFF, d & 0xFF, o);
    case E_PIXELFORMAT_RGB565:
      return (MixChannel((s >> 11) & 31, (d >> 11) & 31, o) << 11) |
             (MixChannel((s >> 5) & 63, (d >> 5) & 63, o) << 5) | MixChannel(s & 31, d & 31, o);
    default:
      return MixChannel(s & 0xFF, d & 0xFF, o) | (MixChannel((s >> 8) & 0xFF, (d >> 8) & 0xFF, o) << 8) |
             (MixChannel((s >> 16) & 0xFF, (d >> 16) & 0xFF, o) << 16);
  }
}

// The blend byte by byte in 16-bit arithmetic, which every x86-64 vector
// unit multiplies; the byte above the colour blends too and stays 0 when both
// sides hold 0 there, as plain surfaces do.
void BlendBytes(const uint8_t* s, const uint8_t* d, uint8_t* out, size_t n, uint32_t o) {
  const uint16_t opacity = static_cast<uint16_t>(o);
  const uint16_t inverse = static_cast<uint16_t>(255 - o);
  for (size_t i = 0; i < n; ++i) {
    uint16_t x = static_cast<uint16_t>(s[i] * opacity + d[i] * inverse + 127);
    out[i] = static_cast<uint8_t>((x + 1 + (x >> 8)) >> 8);
  }
}

struct Span {
  int64_t left, top, right, bottom;
  bool Empty() const { return left >= right || top >= bottom; }
};

Span Intersect(const Span& a, const Span& b) {
  return {std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
          std::min(a.bottom, b.bottom)};
}

Span FromRect(const ERect& r) { return {r.left, r.top, r.right, r.bottom}; }

// The area a blit of a w x h source to (x, y) covers: the source area cut to
// the source, the destination moved with any cut-off left or top part so
// every pixel keeps its place, then cut to the clip. False when nothing is
// left; otherwise `to` in destination pixels and (sx, sy) its source corner.
bool ClipBlit(int32_t x, int32_t y, uint32_t w, uint32_t h, const ERect* srcRect, const ERect& clip, Span* to,
              int64_t* sx, int64_t* sy) {
  Span whole{0, 0, w, h};
  Span from = whole;
  int64_t dx = x, dy = y;
  if (srcRect) {
    from = Intersect(FromRect(*srcRect), whole);
    dx += from.left - srcRect->left;
    dy += from.top - srcRect->top;
  }
  if (from.Empty()) return false;
  *to = Intersect({dx, dy, dx + (from.right - from.left), dy + (from.bottom - from.top)}, FromRect(clip));
  if (to->Empty()) return false;
  *sx = from.left + (to->left - dx);
  *sy = from.top + (to->top - dy);
  return true;
}

// The opacity of a drawing call: 255 = opaque. Blit rule: flag 8 takes value
// bits 24-31 when a colour mode (2 or 4) uses the low bits, else value & 255.
uint32_t BlitOpacity(uint32_t flags, uint32_t value) {
  if (!(flags & EFX_OPACITY)) return 255;
  return (flags & (EFX_COLORFILL | EFX_COLORAVG)) ? (value >> 24) : (value & 0xFF);
}

// Applies the colour modes (flags 2 and 4) to a 24-bit colour word.
inline uint32_t ApplyColourMode(uint32_t word, uint32_t mode, uint32_t colour) {
  switch (mode) {
    case EFX_COLORFILL:
      return colour;
    case EFX_COLORAVG:
      return (((word & 0xFF) + (colour & 0xFF)) >> 1) |
             (((((word >> 8) & 0xFF) + ((colour >> 8) & 0xFF)) >> 1) << 8) |
             (((((word >> 16) & 0xFF) + ((colour >> 16) & 0xFF)) >> 1) << 16);
    case EFX_COLORFILL | EFX_COLORAVG: {
      uint32_t bright = std::max({word & 0xFF, (word >> 8) & 0xFF, (word >> 16) & 0xFF});
      return ((colour & 0xFF) * bright / 255) | ((((colour >> 8) & 0xFF) * bright / 255) << 8) |
             ((((colour >> 16) & 0xFF) * bright / 255) << 16);
    }
    default:
      return word;
  }
}

// Draws one source pixel onto one destination pixel with every blit rule;
// the slow path shared by the general blits and the transformed blit.
struct PixelPainter {
  int32_t srcFormat = 0;
  int32_t srcBytes = 0;
  int32_t dstFormat = 0;
  int32_t dstBytes = 0;
  bool keyed = false;
  uint32_t keyPixel = 0;
  uint32_t keyMask = 0;
  bool srcAlpha = false;
  uint32_t colourMode = 0;
  uint32_t colour = 0;
  uint32_t opacity = 255;

  void Paint(const uint8_t* sp, uint8_t* dp) const {
    uint32_t raw = LoadRaw(sp, srcBytes);
    if (keyed && (raw & keyMask) == keyPixel) return;
    uint32_t word = EPixelToColor(raw, srcFormat);
    uint32_t o = opacity;
    if (srcAlpha) {
      uint32_t alpha = word >> 24;
      o = (o == 255) ? alpha : (alpha * o + 127) / 255;
      if (o == 0) return;
    }
    uint32_t pixel = EColorToPixel(ApplyColourMode(word & kColorBits, colourMode, colour), dstFormat);
    if (dstBytes == 4) pixel &= kColorBits;
    if (o < 255) pixel = BlendPixel(pixel, LoadRaw(dp, dstBytes), dstFormat, o);
    StoreRaw(dp, dstBytes, pixel);
  }
};

// Key compared in the source's own layout: 24 bits of 32-bit pixels, the
// reduced value for 5-6-5 and grey.
uint32_t KeyMaskFor(int32_t format) {
  return EBytesPerPixel(format) == 4 ? kColorBits : 0xFFFF;
}

int64_t FloorDiv(int64_t a, int64_t b) {
  int64_t q = a / b;
  if ((a % b != 0) && ((a < 0) != (b < 0))) --q;
  return q;
}

#if defined(__SSE2__)
// The lanes the row kernels of surface_rows.h ask for, four pixels to a
// register.
struct Sse2Lanes {
  using V = __m128i;
  static constexpr size_t kPixels = 4;
  static V Zero() { return _mm_setzero_si128(); }
  static V Splat16(int16_t v) { return _mm_set1_epi16(v); }
  static V Splat32(int32_t v) { return _mm_set1_epi32(v); }
  static V Load(const void* p) { return _mm_loadu_si128(static_cast<const V*>(p)); }
  static void Store(void* p, V v) { _mm_storeu_si128(static_cast<V*>(p), v); }
  static V Add16(V a, V b) { return _mm_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm_mullo_epi16(a, b); }
  static V Shr16By8(V a) { return _mm_srli_epi16(a, 8); }
  static V Shr32By16(V a) { return _mm_srli_epi32(a, 16); }
  static V Shr32By24(V a) { return _mm_srli_epi32(a, 24); }
  static V Shl32By8(V a) { return _mm_slli_epi32(a, 8); }
  static V Shl32By16(V a) { return _mm_slli_epi32(a, 16); }
  static V And(V a, V b) { return _mm_and_si128(a, b); }
  static V Or(V a, V b) { return _mm_or_si128(a, b); }
  static V AndNot(V a, V b) { return _mm_andnot_si128(a, b); }
  static V Low8(V a) { return _mm_unpacklo_epi8(a, _mm_setzero_si128()); }
  static V High8(V a) { return _mm_unpackhi_epi8(a, _mm_setzero_si128()); }
  static V Pack16(V a, V b) { return _mm_packus_epi16(a, b); }
  static V Equal32(V a, V b) { return _mm_cmpeq_epi32(a, b); }
  static bool AllSet(V a) { return _mm_movemask_epi8(a) == 0xFFFF; }
};
#endif

#if defined(__x86_64__)
// Asked once: the answer cannot change while the program runs.
bool WideLanes() {
  static const bool wide = surface_rows::HasWideLanes();
  return wide;
}
#endif

// Defined beside the other row blends below.
void FillBlendRow32(uint32_t* d, size_t n, uint32_t pixel, uint32_t o);

}  // namespace

// ---------------------------------------------------------------------------
// E2DSurfaceBase

E2DSurfaceBase::~E2DSurfaceBase() = default;

void E2DSurfaceBase::FreePixels::operator()(uint8_t* pixels) const noexcept { EMemKeepBig(pixels, bytes); }

void E2DSurfaceBase::Free() {
  pixels_.reset();
  width_ = height_ = pitch_ = 0;
  format_ = 0;
  lockCount_ = 0;
  clip_ = ERect{};
}

void E2DSurfaceBase::SwapPixels(E2DSurfaceBase& other) {
  if (hasAlpha_ != other.hasAlpha_) return;
  std::swap(pixels_, other.pixels_);
  std::swap(width_, other.width_);
  std::swap(height_, other.height_);
  std::swap(pitch_, other.pitch_);
  std::swap(format_, other.format_);
  std::swap(clip_, other.clip_);
}

int E2DSurfaceBase::Allocate(uint32_t width, uint32_t height, int32_t format, bool zeroed) {
  if (!zeroed && pixels_ && width == width_ && height == height_ && format == format_) {
    lockCount_ = 0;
    clip_ = ERect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
    return E_SURFACE_OK;
  }
  Free();
  int32_t bytes = EBytesPerPixel(format);
  if (bytes == 0) return E_SURFACE_UNSUPPORTED;
  if (width == 0 || height == 0 || width > E_SURFACE_MAX_SIDE || height > E_SURFACE_MAX_SIDE) {
    return E_SURFACE_BAD_ARGUMENT;
  }
  size_t pitch = static_cast<size_t>(width) * bytes;
  // new[]() would write every byte before the caller writes them again; a
  // fresh mapping already reads as zero, which calloc knows and new[] not. A
  // kept big block (EMemTakeBig) holds an earlier block's bytes.
  const size_t wanted = pitch * height;
  size_t size = wanted;
  auto* pixels = static_cast<uint8_t*>(EMemTakeBig(wanted, &size));
  if (pixels != nullptr) {
    if (zeroed) std::memset(pixels, 0, wanted);
  } else {
    pixels = static_cast<uint8_t*>(zeroed ? std::calloc(wanted, 1) : std::malloc(wanted));
  }
  pixels_.reset(pixels);
  pixels_.get_deleter().bytes = size;
  if (!pixels_) return E_SURFACE_NO_DATA;
  width_ = width;
  height_ = height;
  pitch_ = static_cast<uint32_t>(pitch);
  format_ = format;
  clip_ = ERect{0, 0, static_cast<int32_t>(width), static_cast<int32_t>(height)};
  return E_SURFACE_OK;
}

void E2DSurfaceBase::GetClipRect(ERect* rect) const {
  if (rect) *rect = clip_;
}

void E2DSurfaceBase::SetClipRect(const ERect* rect) {
  Span whole{0, 0, width_, height_};
  Span cut = rect ? Intersect(FromRect(*rect), whole) : whole;
  if (cut.Empty()) {
    clip_ = ERect{};
    return;
  }
  clip_ = ERect{static_cast<int32_t>(cut.left), static_cast<int32_t>(cut.top),
                static_cast<int32_t>(cut.right), static_cast<int32_t>(cut.bottom)};
}

void* E2DSurfaceBase::Lock(ESurfaceInfo* info) {
  if (!pixels_) {
    if (info) *info = ESurfaceInfo{};
    return nullptr;
  }
  ++lockCount_;
  if (info) {
    int32_t bytes = EBytesPerPixel(format_);
    *info = ESurfaceInfo{pixels_.get(), 0, bytes, static_cast<int32_t>(pitch_), bytes * 8, format_,
                         static_cast<int32_t>(width_), static_cast<int32_t>(height_)};
  }
  return pixels_.get();
}

void E2DSurfaceBase::Unlock() {
  if (lockCount_ > 0) --lockCount_;
}

// ---------------------------------------------------------------------------
// E2DSurface

E2DSurface::~E2DSurface() = default;

// Out of line: unoptimised test code reads pictures pixel by pixel, and the
// layer's own code is optimised whatever the build.
ECOLOR E2DSurface::GetPixel(int32_t x, int32_t y) const { return Inside(x, y) ? ReadWord(x, y) & kColorBits : 0; }

void E2DSurface::GetPixels(int32_t y, int32_t left, int32_t right, ECOLOR* out) const {
  if (right <= left) return;
  const bool row = IsValid() && y >= 0 && static_cast<uint32_t>(y) < GetHeight();
  // Outside the surface reads 0, as GetPixel does; inside, the layout is
  // looked at once for the run.
  const int32_t from = row ? std::clamp<int32_t>(left, 0, static_cast<int32_t>(GetWidth())) : right;
  const int32_t to = row ? std::clamp<int32_t>(right, from, static_cast<int32_t>(GetWidth())) : right;
  std::fill(out, out + (from - left), 0);
  std::fill(out + (to - left), out + (right - left), 0);
  if (from == to) return;
  ECOLOR* inside = out + (from - left);
  const int32_t format = GetFormat();
  const uint8_t* p = Row(static_cast<uint32_t>(y));
  switch (format) {
    case E_PIXELFORMAT_XBGR:
    case E_PIXELFORMAT_XRGB:
      for (int32_t x = from; x < to; ++x) {
        uint32_t word;
        std::memcpy(&word, p + static_cast<size_t>(x) * 4, 4);
        *inside++ = EPixelToColor(word, format) & kColorBits;
      }
      break;
    case E_PIXELFORMAT_RGB565:
      for (int32_t x = from; x < to; ++x) {
        uint16_t word;
        std::memcpy(&word, p + static_cast<size_t>(x) * 2, 2);
        *inside++ = EPixelToColor(word, E_PIXELFORMAT_RGB565);
      }
      break;
    default:
      for (int32_t x = from; x < to; ++x) *inside++ = ReadWord(x, y) & kColorBits;
  }
}

void E2DSurface::CopyStored(const ERect& area, std::vector<uint8_t>* out) const {
  out->clear();
  if (!IsValid()) return;
  const int32_t left = std::clamp<int32_t>(area.left, 0, static_cast<int32_t>(GetWidth()));
  const int32_t right = std::clamp<int32_t>(area.right, left, static_cast<int32_t>(GetWidth()));
  const int32_t top = std::clamp<int32_t>(area.top, 0, static_cast<int32_t>(GetHeight()));
  const int32_t bottom = std::clamp<int32_t>(area.bottom, top, static_cast<int32_t>(GetHeight()));
  const size_t bytes = static_cast<size_t>(EBytesPerPixel(GetFormat()));
  const size_t rowBytes = static_cast<size_t>(right - left) * bytes;
  out->resize(rowBytes * static_cast<size_t>(bottom - top));
  if (rowBytes == 0) return;
  uint8_t* to = out->data();
  for (int32_t y = top; y < bottom; ++y, to += rowBytes) {
    std::memcpy(to, Row(static_cast<uint32_t>(y)) + static_cast<size_t>(left) * bytes, rowBytes);
  }
}

int E2DSurface::Create(uint32_t width, uint32_t height, int32_t format, bool zeroed) {
  colorKey_ = E_COLOR_KEY;
  return Allocate(width, height, format, zeroed);
}

int E2DSurface::PutPixel(int32_t x, int32_t y, ECOLOR color, uint32_t flags, uint32_t value) {
  if (!IsValid()) return E_SURFACE_NO_DATA;
  uint32_t o = (flags & EFX_OPACITY) ? (value & 0xFF) : 255;
  if (o == 0) return E_SURFACE_NOTHING_DRAWN;
  if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) return E_SURFACE_OK;
  int32_t bytes = EBytesPerPixel(format_);
  uint8_t* p = Row(y) + static_cast<size_t>(x) * bytes;
  uint32_t pixel = EColorToPixel(color & kColorBits, format_);
  if (o < 255) pixel = BlendPixel(pixel, LoadRaw(p, bytes), format_, o);
  StoreRaw(p, bytes, pixel);
  return E_SURFACE_OK;
}

bool E2DSurface::FindKeyedInk(ERect* ink) const {
  *ink = ERect{};
  if (!IsValid()) return false;
  const int32_t bytes = EBytesPerPixel(format_);
  const uint32_t keyMask = KeyMaskFor(format_);
  const uint32_t keyPixel = EColorToPixel(colorKey_ & kColorBits, format_) & keyMask;
  const int32_t width = static_cast<int32_t>(GetWidth());
  const int32_t height = static_cast<int32_t>(GetHeight());
  ERect found{width, height, 0, 0};
  bool keyFound = false;
  for (int32_t y = 0; y < height; ++y) {
    const uint8_t* row = Row(static_cast<uint32_t>(y));
    for (int32_t x = 0; x < width; ++x) {
      if ((LoadRaw(row + static_cast<size_t>(x) * bytes, bytes) & keyMask) == keyPixel) {
        keyFound = true;
        continue;
      }
      found.left = std::min(found.left, x);
      found.right = std::max(found.right, x + 1);
      found.top = std::min(found.top, y);
      found.bottom = y + 1;
    }
  }
  if (found.right > 0) *ink = found;
  return keyFound;
}

int E2DSurface::FillRect(const ERect* rect, ECOLOR color, uint32_t flags, uint32_t value) {
  if (!IsValid()) return E_SURFACE_NO_DATA;
  uint32_t o = (flags & EFX_OPACITY) ? (value & 0xFF) : 255;
  if (o == 0) return E_SURFACE_NOTHING_DRAWN;
  Span area = FromRect(clip_);
  if (rect) area = Intersect(area, FromRect(*rect));
  if (area.Empty()) return E_SURFACE_OK;
  const int32_t bytes = EBytesPerPixel(format_);
  const uint32_t pixel = EColorToPixel(color & kColorBits, format_);
  const size_t count = static_cast<size_t>(area.right - area.left);
  for (int64_t y = area.top; y < area.bottom; ++y) {
    uint8_t* row = Row(static_cast<uint32_t>(y)) + static_cast<size_t>(area.left) * bytes;
    if (bytes == 4) {
      uint32_t* p = reinterpret_cast<uint32_t*>(row);
      if (o == 255) {
        std::fill_n(p, count, pixel);
      } else {
        FillBlendRow32(p, count, pixel, o);
      }
    } else if (bytes == 2) {
      uint16_t* p = reinterpret_cast<uint16_t*>(row);
      if (o == 255) {
        std::fill_n(p, count, static_cast<uint16_t>(pixel));
      } else {
        for (size_t i = 0; i < count; ++i) p[i] = static_cast<uint16_t>(BlendPixel(pixel, p[i], format_, o));
      }
    } else {
      if (o == 255) {
        std::memset(row, static_cast<int>(pixel), count);
      } else {
        for (size_t i = 0; i < count; ++i) row[i] = static_cast<uint8_t>(BlendPixel(pixel, row[i], format_, o));
      }
    }
  }
  return E_SURFACE_OK;
}

int E2DSurface::DrawRect(const ERect* rect, ECOLOR color, uint32_t flags, uint32_t value) {
  if (!IsValid()) return E_SURFACE_NO_DATA;
  if ((flags & EFX_OPACITY) && (value & 0xFF) == 0) return E_SURFACE_NOTHING_DRAWN;
  ERect r = rect ? *rect : clip_;
  if (r.left >= r.right || r.top >= r.bottom) return E_SURFACE_OK;
  // Each outline pixel is drawn once, so a translucent outline has no darker
  // corners; a rectangle one pixel wide or high is a single line.
  ERect top{r.left, r.top, r.right, r.top + 1};
  FillRect(&top, color, flags, value);
  if (r.bottom - 1 > r.top) {
    ERect bottom{r.left, r.bottom - 1, r.right, r.bottom};
    FillRect(&bottom, color, flags, value);
  }
  if (r.bottom - r.top > 2) {
    ERect left{r.left, r.top + 1, r.left + 1, r.bottom - 1};
    FillRect(&left, color, flags, value);
    if (r.right - 1 > r.left) {
      ERect right{r.right - 1, r.top + 1, r.right, r.bottom - 1};
      FillRect(&right, color, flags, value);
    }
  }
  return E_SURFACE_OK;
}

int E2DSurface::DrawLine(int32_t x1, int32_t y1, int32_t x2, int32_t y2, ECOLOR color, uint32_t flags,
                         uint32_t value) {
  if (!IsValid()) return E_SURFACE_NO_DATA;
  if ((flags & EFX_OPACITY) && (value & 0xFF) == 0) return E_SURFACE_NOTHING_DRAWN;
  // Step k of the major axis lands on the minor coordinate k * minor / major
  // rounded to the nearest, halves toward the start (the classic Bresenham
  // choice); written in closed form so that only the steps inside the clip
  // are walked, however far away the end points lie.
  const int64_t dx = static_cast<int64_t>(x2) - x1;
  const int64_t dy = static_cast<int64_t>(y2) - y1;
  const bool xMajor = std::llabs(dx) >= std::llabs(dy);
  const int64_t major = xMajor ? std::llabs(dx) : std::llabs(dy);
  const int64_t minor = xMajor ? std::llabs(dy) : std::llabs(dx);
  const int64_t majorStart = xMajor ? x1 : y1;
  const int64_t minorStart = xMajor ? y1 : x1;
  const int64_t majorSign = (xMajor ? dx : dy) < 0 ? -1 : 1;
  const int64_t minorSign = (xMajor ? dy : dx) < 0 ? -1 : 1;
  const int64_t clipLow = xMajor ? clip_.left : clip_.top;
  const int64_t clipHigh = xMajor ? clip_.right : clip_.bottom;
  // Steps whose major coordinate lies in [clipLow, clipHigh).
  int64_t kFirst = 0, kLast = major;
  if (majorSign > 0) {
    kFirst = std::max(kFirst, clipLow - majorStart);
    kLast = std::min(kLast, clipHigh - 1 - majorStart);
  } else {
    kFirst = std::max(kFirst, majorStart - (clipHigh - 1));
    kLast = std::min(kLast, majorStart - clipLow);
  }
  const int64_t acrossLow = xMajor ? clip_.top : clip_.left;
  const int64_t acrossHigh = xMajor ? clip_.bottom : clip_.right;
  // A straight line (a frame's side) beside the clip draws nothing: its
  // steps need not be walked one by one to learn it.
  if (minor == 0 && (minorStart < acrossLow || minorStart >= acrossHigh)) return E_SURFACE_OK;
  // 64-bit steps while 2 * k * minor cannot overflow; 128-bit beyond, where
  // both factors may approach 2^32.
  const bool narrow = major < (int64_t{1} << 30) && minor < (int64_t{1} << 30);
  for (int64_t k = kFirst; k <= kLast; ++k) {
    int64_t along = majorStart + majorSign * k;
    int64_t offset = 0;
    if (minor != 0) {
      offset = narrow ? (2 * k * minor + major - 1) / (2 * major)
                      : static_cast<int64_t>((static_cast<__int128>(2 * k) * minor + major - 1) / (2 * major));
    }
    int64_t across = minorStart + minorSign * offset;
    int64_t x = xMajor ? along : across;
    int64_t y = xMajor ? across : along;
    if (x < clip_.left || x >= clip_.right || y < clip_.top || y >= clip_.bottom) continue;
    PutPixel(static_cast<int32_t>(x), static_cast<int32_t>(y), color, flags, value);
  }
  return E_SURFACE_OK;
}

namespace {

// One source pixel format and one destination format, both 32-bit and equal:
// the loops every frame spends its time in.
void CopyRowKeyed32(const uint32_t* s, uint32_t* d, size_t n, uint32_t key) {
  size_t i = 0;
#if defined(__x86_64__)
  if (WideLanes()) i = surface_rows::CopyKeyedWide(s, d, n, key);
#endif
#if defined(__SSE2__)
  i += CopyKeyedPixels<Sse2Lanes>(s + i, d + i, n - i, key);
#endif
  for (; i < n; ++i) {
    uint32_t v = s[i] & kColorBits;
    d[i] = (v == key) ? d[i] : v;
  }
}

#if defined(__SSE2__)
// Opacity 128, the half-and-half that dimmed screens and fades use most, in
// one rounding average per byte: (128 s + 127 d) / 255 rounded is the
// average of s and d, rounded up where s is the larger and down where d is
// (an odd sum leaves a half that the small share (s - d) / 510 tips). Sixteen
// bytes a step without a multiply, and exactly the general rule's result.
size_t HalfBlendRow32(const uint32_t* s, uint32_t* d, size_t n) {
  const __m128i low = _mm_set1_epi8(1);
  size_t i = 0;
  for (; i + 4 <= n; i += 4) {
    const __m128i a = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i b = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i up = _mm_avg_epu8(a, b);
    const __m128i sourceSmaller = _mm_cmpeq_epi8(_mm_min_epu8(a, b), a);
    const __m128i down = _mm_and_si128(_mm_and_si128(_mm_xor_si128(a, b), low), sourceSmaller);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), _mm_sub_epi8(up, down));
  }
  return i;
}
#endif

void BlendRow32(const uint32_t* s, uint32_t* d, size_t n, uint32_t o) {
  size_t i = 0;
#if defined(__SSE2__)
  if (o == 128) {
    i = HalfBlendRow32(s, d, n);
    BlendBytes(reinterpret_cast<const uint8_t*>(s + i), reinterpret_cast<const uint8_t*>(d + i),
               reinterpret_cast<uint8_t*>(d + i), (n - i) * 4, o);
    return;
  }
  // Eight pixels a step in 16-bit lanes: s x o + d x (255 - o) + 127 fits,
  // and x / 255 is (x + 1 + (x >> 8)) >> 8, the rule of BlendBytes.
  const __m128i zero = _mm_setzero_si128();
  const __m128i opacity = _mm_set1_epi16(static_cast<int16_t>(o));
  const __m128i inverse = _mm_set1_epi16(static_cast<int16_t>(255 - o));
  const __m128i c127 = _mm_set1_epi16(127);
  const __m128i c1 = _mm_set1_epi16(1);
  auto mix = [&](__m128i a, __m128i b) {
    __m128i x = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(a, opacity), _mm_mullo_epi16(b, inverse)), c127);
    return _mm_srli_epi16(_mm_add_epi16(_mm_add_epi16(x, c1), _mm_srli_epi16(x, 8)), 8);
  };
  for (; i + 8 <= n; i += 8) {
    const __m128i s0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    const __m128i s1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i + 4));
    const __m128i d0 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i));
    const __m128i d1 = _mm_loadu_si128(reinterpret_cast<const __m128i*>(d + i + 4));
    const __m128i r0 = _mm_packus_epi16(mix(_mm_unpacklo_epi8(s0, zero), _mm_unpacklo_epi8(d0, zero)),
                                        mix(_mm_unpackhi_epi8(s0, zero), _mm_unpackhi_epi8(d0, zero)));
    const __m128i r1 = _mm_packus_epi16(mix(_mm_unpacklo_epi8(s1, zero), _mm_unpacklo_epi8(d1, zero)),
                                        mix(_mm_unpackhi_epi8(s1, zero), _mm_unpackhi_epi8(d1, zero)));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i), r0);
    _mm_storeu_si128(reinterpret_cast<__m128i*>(d + i + 4), r1);
  }
#endif
  BlendBytes(reinterpret_cast<const uint8_t*>(s + i), reinterpret_cast<const uint8_t*>(d + i),
             reinterpret_cast<uint8_t*>(d + i), (n - i) * 4, o);
}

// A translucent fill: BlendRow32 with the same colour in every source pixel,
// whose share (colour x o + 127) is worked out once for the whole row.
void FillBlendRow32(uint32_t* d, size_t n, uint32_t pixel, uint32_t o) {
  size_t i = 0;
#if defined(__x86_64__)
  if (WideLanes()) i = surface_rows::FillBlendWide(d, n, pixel, o);
#endif
#if defined(__SSE2__)
  i += FillBlendPixels<Sse2Lanes>(d + i, n - i, pixel, o);
#endif
  for (; i < n; ++i) {
    BlendBytes(reinterpret_cast<const uint8_t*>(&pixel), reinterpret_cast<const uint8_t*>(d + i),
               reinterpret_cast<uint8_t*>(d + i), 4, o);
  }
}

// Blended in chunks beside the row, then taken where the source is not the key.
void BlendRowKeyed32(const uint32_t* s, uint32_t* d, size_t n, uint32_t o, uint32_t key) {
  constexpr size_t kChunk = 256;
  uint32_t blended[kChunk];
  for (size_t start = 0; start < n; start += kChunk) {
    const size_t count = std::min(kChunk, n - start);
    BlendBytes(reinterpret_cast<const uint8_t*>(s + start), reinterpret_cast<const uint8_t*>(d + start),
               reinterpret_cast<uint8_t*>(blended), count * 4, o);
    for (size_t i = 0; i < count; ++i) {
      d[start + i] = ((s[start + i] & kColorBits) == key) ? d[start + i] : (blended[i] & kColorBits);
    }
  }
}

// Copies the area of a surface into a new one of the same layout and key, so
// a blit from a surface onto itself reads the pixels as they were.
bool CopyArea(const E2DSurface& from, int64_t left, int64_t top, int64_t width, int64_t height,
              E2DSurface* to) {
  if (to->Create(static_cast<uint32_t>(width), static_cast<uint32_t>(height), from.GetFormat(), false) != 0) {
    return false;
  }
  to->SetColorKey(from.GetColorKey());
  const int32_t bytes = EBytesPerPixel(from.GetFormat());
  for (int64_t y = 0; y < height; ++y) {
    std::memcpy(to->Row(static_cast<uint32_t>(y)),
                from.Row(static_cast<uint32_t>(top + y)) + static_cast<size_t>(left) * bytes,
                static_cast<size_t>(width) * bytes);
  }
  return true;
}

}  // namespace

namespace {

// A row of keyless-or-keyed pixels onto a row of the same 32-bit layout, by
// the general painter's rule: the row kernels above for every opacity.
void PaintRow32(const uint32_t* s, uint32_t* d, size_t n, uint32_t o, bool keyed, uint32_t keyPixel) {
  if (o == 255) {
    if (keyed) {
      CopyRowKeyed32(s, d, n, keyPixel);
    } else {
      std::memcpy(d, s, n * 4);
    }
  } else if (keyed) {
    BlendRowKeyed32(s, d, n, o, keyPixel);
  } else {
    BlendRow32(s, d, n, o);
  }
}

}  // namespace

int E2DSurface::Blit(int32_t x, int32_t y, const E2DSurface* src, const ERect* srcRect, uint32_t flags,
                     uint32_t value) {
  if (!src || !src->IsValid()) return E_SURFACE_BAD_ARGUMENT;
  if (!IsValid()) return E_SURFACE_NO_DATA;
  const uint32_t o = BlitOpacity(flags, value);
  if (o == 0) return E_SURFACE_NOTHING_DRAWN;

  Span to;
  int64_t sx, sy;
  if (!ClipBlit(x, y, src->GetWidth(), src->GetHeight(), srcRect, clip_, &to, &sx, &sy)) return E_SURFACE_OK;
  const int64_t width = to.right - to.left;
  const int64_t height = to.bottom - to.top;

  E2DSurface copy;
  if (src == this) {
    if (!CopyArea(*this, sx, sy, width, height, &copy)) return E_SURFACE_NO_DATA;
    src = &copy;
    sx = sy = 0;
  }

  const int32_t srcFormat = src->GetFormat();
  const int32_t dstFormat = GetFormat();
  const int32_t srcBytes = EBytesPerPixel(srcFormat);
  const int32_t dstBytes = EBytesPerPixel(dstFormat);
  const uint32_t colourMode = flags & (EFX_COLORFILL | EFX_COLORAVG);
  const bool keyed = (flags & EFX_COLORKEY) != 0;
  const uint32_t keyMask = KeyMaskFor(srcFormat);
  const uint32_t keyPixel = EColorToPixel(src->GetColorKey() & kColorBits, srcFormat) & keyMask;
  const size_t n = static_cast<size_t>(width);

  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* s = src->Row(static_cast<uint32_t>(sy + row)) + static_cast<size_t>(sx) * srcBytes;
    uint8_t* d = Row(static_cast<uint32_t>(to.top + row)) + static_cast<size_t>(to.left) * dstBytes;
    if (srcFormat == dstFormat && colourMode == 0) {
      if (dstBytes == 4) {
        PaintRow32(reinterpret_cast<const uint32_t*>(s), reinterpret_cast<uint32_t*>(d), n, o, keyed, keyPixel);
        continue;
      }
      if (!keyed && o == 255) {
        std::memcpy(d, s, n * dstBytes);
        continue;
      }
    }
    PixelPainter painter{srcFormat, srcBytes, dstFormat, dstBytes, keyed, keyPixel, keyMask,
                         false,     colourMode, value & kColorBits, o};
    for (size_t i = 0; i < n; ++i) painter.Paint(s + i * srcBytes, d + i * dstBytes);
  }
  return E_SURFACE_OK;
}

namespace {

// One row of a soft-edged picture (32 bits with alpha in bits 24-31) laid
// over a 32-bit row of the same or the other red-blue order, with an overall
// opacity: each pixel by the weight alpha x opacity / 255, the rule of the
// general painter. Weight 0 leaves the pixel as it was; any other weight
// writes a colour with bits 24-31 clear. Weights of 255 copy.
void BlendAlphaRow32(const uint8_t* source, uint8_t* destination, size_t n, uint32_t o, bool swap) {
  size_t i = 0;
#if defined(__x86_64__)
  if (WideLanes()) i = surface_rows::BlendAlphaWide(source, destination, n, o, swap);
#endif
#if defined(__SSE2__)
  i += BlendAlphaPixels<Sse2Lanes>(source + i * 4, destination + i * 4, n - i, o, swap);
#endif
  for (; i < n; ++i) {
    uint32_t raw;
    std::memcpy(&raw, source + i * 4, 4);
    const uint32_t alpha = raw >> 24;
    const uint32_t weight = (o == 255) ? alpha : (alpha * o + 127) / 255;
    if (weight == 0) continue;
    uint32_t pixel = (swap ? SwapRedBlue(raw) : raw) & kColorBits;
    if (weight < 255) {
      uint32_t under;
      std::memcpy(&under, destination + i * 4, 4);
      pixel = BlendPixel(pixel, under, E_PIXELFORMAT_XBGR, weight);
    }
    std::memcpy(destination + i * 4, &pixel, 4);
  }
}

}  // namespace

int E2DSurface::BlitRGBA(int32_t x, int32_t y, const E2DSurfaceRGBA* src, const ERect* srcRect,
                         uint32_t flags, uint32_t value) {
  if (!src || !src->IsValid()) return E_SURFACE_BAD_ARGUMENT;
  if (!IsValid()) return E_SURFACE_NO_DATA;
  const uint32_t o = BlitOpacity(flags, value);
  if (o == 0) return E_SURFACE_NOTHING_DRAWN;

  Span to;
  int64_t sx, sy;
  if (!ClipBlit(x, y, src->GetWidth(), src->GetHeight(), srcRect, clip_, &to, &sx, &sy)) return E_SURFACE_OK;

  const uint32_t colourMode = flags & (EFX_COLORFILL | EFX_COLORAVG);
  if (colourMode == 0 && EBytesPerPixel(GetFormat()) == 4) {
    // The common case, pictures with soft edges onto the 32-bit display: the
    // same rule as the general painter with its per-pixel format switches
    // taken out. Both 32-bit layouts keep alpha in bits 24-31; they differ
    // only in the order of red and blue.
    const bool swap = src->GetFormat() != GetFormat();
    const size_t width = static_cast<size_t>(to.right - to.left);
    for (int64_t row = 0; row < to.bottom - to.top; ++row) {
      const uint8_t* s = src->Row(static_cast<uint32_t>(sy + row)) + static_cast<size_t>(sx) * 4;
      uint8_t* d = Row(static_cast<uint32_t>(to.top + row)) + static_cast<size_t>(to.left) * 4;
      BlendAlphaRow32(s, d, width, o, swap);
    }
    return E_SURFACE_OK;
  }

  PixelPainter painter;
  painter.srcFormat = src->GetFormat();
  painter.srcBytes = 4;
  painter.dstFormat = GetFormat();
  painter.dstBytes = EBytesPerPixel(GetFormat());
  painter.srcAlpha = true;
  painter.colourMode = colourMode;
  painter.colour = value & kColorBits;
  painter.opacity = o;
  for (int64_t row = 0; row < to.bottom - to.top; ++row) {
    const uint8_t* s = src->Row(static_cast<uint32_t>(sy + row)) + static_cast<size_t>(sx) * 4;
    uint8_t* d = Row(static_cast<uint32_t>(to.top + row)) + static_cast<size_t>(to.left) * painter.dstBytes;
    for (int64_t i = 0; i < to.right - to.left; ++i) painter.Paint(s + i * 4, d + i * painter.dstBytes);
  }
  return E_SURFACE_OK;
}

int E2DSurface::BlitTransformed(int32_t cx, int32_t cy, const E2DSurfaceBase* src, const ERect* srcRect,
                                const EBlitTransform* transform) {
  if (!src || !src->IsValid() || !transform || transform->xscale <= 0 || transform->yscale <= 0) {
    return E_SURFACE_BAD_ARGUMENT;
  }
  if (!IsValid()) return E_SURFACE_NO_DATA;
  const uint32_t o = BlitOpacity(transform->flags, transform->value);
  if (o == 0) return E_SURFACE_NOTHING_DRAWN;
  Span from{0, 0, src->GetWidth(), src->GetHeight()};
  if (srcRect) from = Intersect(from, FromRect(*srcRect));
  if (from.Empty()) return E_SURFACE_OK;

  E2DSurface copy;
  if (src == this) {
    if (!CopyArea(*this, from.left, from.top, from.right - from.left, from.bottom - from.top, &copy)) {
      return E_SURFACE_NO_DATA;
    }
    from = {0, 0, from.right - from.left, from.bottom - from.top};
    src = &copy;
  }

  const int64_t sw = from.right - from.left;
  const int64_t sh = from.bottom - from.top;
  const int64_t xs = transform->xscale;
  const int64_t ys = transform->yscale;
  const int32_t angle = transform->angle & 4095;
  // Quarter turns are mapped with integers, so they are exact; everything
  // else goes through floating point.
  const int quarter = (angle % 1024 == 0) ? angle / 1024 : -1;
  const int nearestQuarter = ((angle + 512) / 1024) & 3;
  // Sampling is at pixel centres, the source's centre (sw/2, sh/2) mapped to
  // the screen point P along each axis. P is the corner at cx for an even
  // source, the middle of pixel cx for an odd one, moved half a pixel back
  // when the scaled size is odd: this is the centre of the rectangle the
  // stretch helper derives cx from, so scaled and quarter-turned blits fill
  // exactly their rectangle for every parity. Positions below are in half
  // pixels.
  const bool swapAxes = nearestQuarter & 1;
  const int64_t alongX = swapAxes ? sh : sw;
  const int64_t alongY = swapAxes ? sw : sh;
  const int64_t scaledX = (alongX * (swapAxes ? ys : xs) + 32768) >> 16;
  const int64_t scaledY = (alongY * (swapAxes ? xs : ys) + 32768) >> 16;
  const int64_t centreX2 = 2 * static_cast<int64_t>(cx) + 2 * (alongX & 1) - (scaledX & 1);
  const int64_t centreY2 = 2 * static_cast<int64_t>(cy) + 2 * (alongY & 1) - (scaledY & 1);

  // Screen bounding box of the turned and scaled source rectangle.
  const double radians = angle * (2.0 * std::numbers::pi / 4096.0);
  const double c = quarter >= 0 ? (quarter == 0 ? 1 : quarter == 2 ? -1 : 0) : std::cos(radians);
  const double s = quarter >= 0 ? (quarter == 1 ? 1 : quarter == 3 ? -1 : 0) : std::sin(radians);
  const double halfW = sw * (xs / 65536.0) / 2.0;
  const double halfH = sh * (ys / 65536.0) / 2.0;
  const double extentX = std::fabs(halfW * c) + std::fabs(halfH * s);
  const double extentY = std::fabs(halfW * s) + std::fabs(halfH * c);
  const double midX = centreX2 / 2.0;
  const double midY = centreY2 / 2.0;
  Span box{static_cast<int64_t>(std::floor(midX - extentX)) - 1, static_cast<int64_t>(std::floor(midY - extentY)) - 1,
           static_cast<int64_t>(std::ceil(midX + extentX)) + 1, static_cast<int64_t>(std::ceil(midY + extentY)) + 1};
  box = Intersect(box, FromRect(clip_));
  if (box.Empty()) return E_SURFACE_OK;

  PixelPainter painter;
  painter.srcFormat = src->GetFormat();
  painter.srcBytes = EBytesPerPixel(painter.srcFormat);
  painter.dstFormat = GetFormat();
  painter.dstBytes = EBytesPerPixel(painter.dstFormat);
  painter.srcAlpha = src->HasAlpha();
  painter.colourMode = transform->flags & (EFX_COLORFILL | EFX_COLORAVG);
  painter.colour = transform->value & kColorBits;
  painter.opacity = o;
  if (!painter.srcAlpha && (transform->flags & EFX_COLORKEY)) {
    const E2DSurface* plain = static_cast<const E2DSurface*>(src);
    painter.keyed = true;
    painter.keyMask = KeyMaskFor(painter.srcFormat);
    painter.keyPixel = EColorToPixel(plain->GetColorKey() & kColorBits, painter.srcFormat) & painter.keyMask;
  }

  auto sourcePixel = [&](int64_t i, int64_t j) {
    return src->Row(static_cast<uint32_t>(from.top + j)) + static_cast<size_t>(from.left + i) * painter.srcBytes;
  };
  if (quarter >= 0) {
    // A quarter turn maps each screen column to one source column or row,
    // and each screen row to the other: the two divisions a pixel would
    // need are made once per column and once per row. In half pixels,
    // (u, v) = (a, b) turned back by the angle, and i = floor(u / scale +
    // sw / 2), all in integers.
    auto sourceColumn = [&](int64_t u2) { return FloorDiv(u2 * 65536 + sw * xs, 2 * xs); };
    auto sourceRow = [&](int64_t v2) { return FloorDiv(v2 * 65536 + sh * ys, 2 * ys); };
    // Quarter 0: (u, v) = (a, b); 1: (b, -a); 2: (-a, -b); 3: (-b, a).
    const int64_t aSign = (quarter == 0 || quarter == 3) ? 1 : -1;
    const int64_t bSign = (quarter == 0 || quarter == 1) ? 1 : -1;
    const size_t width = static_cast<size_t>(box.right - box.left);
    // The screen columns' source indices, -1 where a column falls outside.
    constexpr size_t kLocalColumns = 1024;
    int64_t localColumns[kLocalColumns];
    std::unique_ptr<int64_t[]> wideColumns;
    int64_t* columns = localColumns;
    if (width > kLocalColumns) {
      wideColumns = std::make_unique<int64_t[]>(width);
      columns = wideColumns.get();
    }
    const int64_t columnLimit = swapAxes ? sh : sw;
    for (size_t k = 0; k < width; ++k) {
      const int64_t a2 = aSign * (2 * (box.left + static_cast<int64_t>(k)) + 1 - centreX2);
      const int64_t index = swapAxes ? sourceRow(a2) : sourceColumn(a2);
      columns[k] = (index < 0 || index >= columnLimit) ? -1 : index;
    }
    const int64_t rowLimit = swapAxes ? sw : sh;
    // A picture of the screen's own 32-bit layout (the sprites, the
    // digits) goes row by row through Blit's kernels: the sampled pixels
    // are gathered into a row, then keyed and blended as an unscaled blit
    // would. The columns that sample the source lie together, as the map
    // from column to source index only grows or only shrinks.
    const bool rowKernels = !painter.srcAlpha && painter.colourMode == 0 && painter.srcFormat == painter.dstFormat &&
                            painter.dstBytes == 4;
    size_t first = 0;
    while (first < width && columns[first] < 0) ++first;
    size_t last = width;
    while (last > first && columns[last - 1] < 0) --last;
    uint32_t localGathered[kLocalColumns];
    std::unique_ptr<uint32_t[]> wideGathered;
    uint32_t* gathered = localGathered;
    if (rowKernels && width > kLocalColumns) {
      wideGathered = std::make_unique<uint32_t[]>(width);
      gathered = wideGathered.get();
    }
    for (int64_t y = box.top; y < box.bottom; ++y) {
      const int64_t b2 = bSign * (2 * y + 1 - centreY2);
      const int64_t index = swapAxes ? sourceColumn(b2) : sourceRow(b2);
      if (index < 0 || index >= rowLimit) continue;
      uint8_t* row = Row(static_cast<uint32_t>(y)) + static_cast<size_t>(box.left) * painter.dstBytes;
      if (rowKernels) {
        // Bits 24-31 are cleared as the painter clears them.
        if (swapAxes) {
          for (size_t k = first; k < last; ++k) gathered[k] = LoadRaw(sourcePixel(index, columns[k]), 4) & kColorBits;
        } else {
          const uint8_t* sourceRowStart = sourcePixel(0, index);
          for (size_t k = first; k < last; ++k) gathered[k] = LoadRaw(sourceRowStart + columns[k] * 4, 4) & kColorBits;
        }
        PaintRow32(gathered + first, reinterpret_cast<uint32_t*>(row) + first, last - first, painter.opacity,
                   painter.keyed, painter.keyPixel);
        continue;
      }
      for (size_t k = 0; k < width; ++k) {
        if (columns[k] < 0) continue;
        const uint8_t* sp = swapAxes ? sourcePixel(index, columns[k]) : sourcePixel(columns[k], index);
        painter.Paint(sp, row + k * painter.dstBytes);
      }
    }
    return E_SURFACE_OK;
  }
  for (int64_t y = box.top; y < box.bottom; ++y) {
    uint8_t* row = Row(static_cast<uint32_t>(y));
    const int64_t b2 = 2 * y + 1 - centreY2;
    for (int64_t x = box.left; x < box.right; ++x) {
      const int64_t a2 = 2 * x + 1 - centreX2;
      const double a = a2 / 2.0, b = b2 / 2.0;
      const double u = a * c + b * s;
      const double v = -a * s + b * c;
      const int64_t i = static_cast<int64_t>(std::floor(u * 65536.0 / xs + sw / 2.0));
      const int64_t j = static_cast<int64_t>(std::floor(v * 65536.0 / ys + sh / 2.0));
      if (i < 0 || j < 0 || i >= sw || j >= sh) continue;
      painter.Paint(sourcePixel(i, j), row + static_cast<size_t>(x) * painter.dstBytes);
    }
  }
  return E_SURFACE_OK;
}

int E2DSurface::BlitRotatedScaled(int32_t cx, int32_t cy, const E2DSurface* src, const ERect* srcRect,
                                  int32_t angle, int32_t scale, uint32_t flags, uint32_t value) {
  EBlitTransform transform;
  transform.flags = flags;
  transform.value = value;
  transform.xscale = scale;
  transform.yscale = scale;
  transform.angle = angle;
  return BlitTransformed(cx, cy, src, srcRect, &transform);
}

// ---------------------------------------------------------------------------
// E2DSurfaceRGBA

E2DSurfaceRGBA::~E2DSurfaceRGBA() = default;

ECOLOR E2DSurfaceRGBA::GetPixel(int32_t x, int32_t y) const { return Inside(x, y) ? ReadWord(x, y) : 0; }

int E2DSurfaceRGBA::Create(uint32_t width, uint32_t height, int32_t format, bool zeroed) {
  if (format != E_PIXELFORMAT_XRGB && format != E_PIXELFORMAT_XBGR) {
    Free();
    return E_SURFACE_UNSUPPORTED;
  }
  return Allocate(width, height, format, zeroed);
}

#if defined(__x86_64__)
// Here, not beside the wide kernels: that file is built for AVX2 throughout,
// and this must run on any processor.
bool surface_rows::HasWideLanes() { return __builtin_cpu_supports("avx2"); }
#endif
