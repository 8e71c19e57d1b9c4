// Decoding of eBM raw images into plain and alpha surfaces.
//
// Every header field is compared with the buffer before a row is read: the
// data comes from resource archives, so a damaged image is refused (3) instead
// of being read past its end.
#include "gui/raw_image.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <iterator>
#include <type_traits>

#include "foundation/result_codes.h"
#include "gui/display.h"
#include "platform/memory.h"
#include "platform/screen_device.h"

CeGLSurface::~CeGLSurface() = default;
CeGLSurfaceRGBA::~CeGLSurfaceRGBA() = default;

namespace {

uint32_t ReadLe32(const uint8_t* p) {
  return uint32_t{p[0]} | (uint32_t{p[1]} << 8) | (uint32_t{p[2]} << 16) | (uint32_t{p[3]} << 24);
}

void WriteLe32(uint8_t* p, uint32_t v) {
  for (int i = 0; i < 4; ++i) p[i] = static_cast<uint8_t>(v >> (8 * i));
}

// How the pixels of a tag are stored.
enum class Layout { Unknown, Bgra32, Rgba32, Rgb565, Rgb565Alpha, Grey8 };

Layout LayoutOf(const SEbmHeader& h) {
  if (EbmTagIs(h, "32_") || EbmTagIs(h, "32A")) return Layout::Bgra32;
  if (EbmTagIs(h, "32-") || EbmTagIs(h, "32a")) return Layout::Rgba32;
  if (EbmTagIs(h, "565") || EbmTagIs(h, "56i")) return Layout::Rgb565;
  if (EbmTagIs(h, "16A")) return Layout::Rgb565Alpha;
  if (EbmTagIs(h, "8GA")) return Layout::Grey8;
  return Layout::Unknown;
}

uint32_t SwapRedBlue(uint32_t w) { return (w & 0xFF00FF00u) | ((w & 0xFF) << 16) | ((w >> 16) & 0xFF); }

// 5-6-5 widened to a colour word; the low bits of each channel stay 0, as the
// key rule of 16-bit images expects (0xF81F -> 0x00F800F8).
uint32_t Widen565(uint32_t p) {
  return ((p >> 11) & 31) << 3 | ((p >> 5) & 63) << 10 | (p & 31) << 19;
}

uint32_t Pack565(uint32_t word) {
  return ((word >> 3) & 31) << 11 | ((word >> 10) & 63) << 5 | ((word >> 19) & 31);
}

// One stored pixel as a colour word, alpha (where the layout has one) in
// bits 24-31.
uint32_t SourceWord(Layout layout, const uint8_t* p) {
  switch (layout) {
    case Layout::Bgra32:
      return SwapRedBlue(ReadLe32(p));
    case Layout::Rgba32:
      return ReadLe32(p);
    case Layout::Rgb565:
      return Widen565(uint32_t{p[0]} | (uint32_t{p[1]} << 8));
    case Layout::Rgb565Alpha: {
      uint32_t w = ReadLe32(p);
      return Widen565(w & 0xFFFF) | (w & 0xFF000000u);
    }
    case Layout::Grey8:
      return uint32_t{p[0]} * 0x010101u;
    case Layout::Unknown:
      break;
  }
  return 0;
}

uint32_t StoredPixelBytes(Layout layout) {
  switch (layout) {
    case Layout::Rgb565:
      return 2;
    case Layout::Grey8:
      return 1;
    default:
      return 4;
  }
}

// The surface layout a tag is stored in, for the row-copy fast path.
int32_t NativeFormat(Layout layout) {
  switch (layout) {
    case Layout::Bgra32:
      return E_PIXELFORMAT_XRGB;
    case Layout::Rgba32:
      return E_PIXELFORMAT_XBGR;
    case Layout::Rgb565:
      return E_PIXELFORMAT_RGB565;
    case Layout::Grey8:
      return E_PIXELFORMAT_GREY8;
    default:
      return -1;
  }
}

struct RowWalk {
  const uint8_t* source;
  uint64_t sourceRowBytes;
  uint8_t* destination;  // pixel (0, 0)
  const ESurfaceInfo* info;
  uint32_t width;
  uint32_t height;
};

void StoreLe16(uint8_t* p, uint32_t v) {
  p[0] = static_cast<uint8_t>(v);
  p[1] = static_cast<uint8_t>(v >> 8);
}

// Walks the rows: whole rows are copied where the stored pixels already are
// the surface's, else each pixel goes to `put(d, s, word)`, which answers
// false for a surface format it cannot write, leaving the rest as created.
template <typename PutPixel>
void WalkRows(Layout layout, const RowWalk& walk, bool block, PutPixel put) {
  const ESurfaceInfo& info = *walk.info;
  uint32_t bytes = StoredPixelBytes(layout);
  for (uint32_t y = 0; y < walk.height; ++y) {
    const uint8_t* s = walk.source + y * walk.sourceRowBytes;
    uint8_t* d = walk.destination + static_cast<int64_t>(y) * info.yStep;
    if (block) {
      std::memcpy(d, s, static_cast<size_t>(walk.width) * bytes);
      continue;
    }
    for (uint32_t x = 0; x < walk.width; ++x, s += bytes, d += info.xStep) {
      if (!put(d, s, SourceWord(layout, s))) return;
    }
  }
}

// Rows of one stored layout into a surface whose pixels lie side by side:
// the layout and the surface's pixel order are fixed at compile time, so the
// loop is a load, a widening and a store per pixel, which the compiler turns
// into vector code. Pictures as big as the screen go through here when a
// screen opens; the per-pixel walk with its switches took a third of that
// frame. Whole words move with memcpy (one load, one store).
// Where a converted pixel goes: a colour word as it is, with red and blue
// swapped, or packed into 5-6-5.
enum class Target { Xbgr, Xrgb, Rgb565 };

template <Layout kLayout, Target kTarget>
inline void WidenPixel(const uint8_t* s, uint8_t* d) {
  static_assert(std::endian::native == std::endian::little, "stored pixels are little-endian words");
  uint32_t word;
  if constexpr (kLayout == Layout::Rgb565) {
    uint16_t half;
    std::memcpy(&half, s, 2);
    word = Widen565(half);
  } else if constexpr (kLayout == Layout::Grey8) {
    word = uint32_t{s[0]} * 0x010101u;
  } else {
    std::memcpy(&word, s, 4);
    if constexpr (kLayout == Layout::Bgra32) word = SwapRedBlue(word);
    if constexpr (kLayout == Layout::Rgb565Alpha) word = Widen565(word & 0xFFFF) | (word & 0xFF000000u);
  }
  if constexpr (kTarget == Target::Rgb565) {
    const uint16_t packed = static_cast<uint16_t>(Pack565(word));
    std::memcpy(d, &packed, 2);
  } else {
    if constexpr (kTarget == Target::Xrgb) word = SwapRedBlue(word);
    std::memcpy(d, &word, 4);
  }
}

// One row; source and destination never overlap (a decoded buffer and a
// fresh surface), which the compiler must be told to vectorise the loop.
template <Layout kLayout, Target kTarget>
void WidenRow(const uint8_t* __restrict source, uint8_t* __restrict destination, size_t width) {
  constexpr size_t kBytes = kLayout == Layout::Rgb565 ? 2 : kLayout == Layout::Grey8 ? 1 : 4;
  constexpr size_t kOut = kTarget == Target::Rgb565 ? 2 : 4;
  for (size_t x = 0; x < width; ++x) WidenPixel<kLayout, kTarget>(source + x * kBytes, destination + x * kOut);
}

template <Layout kLayout, Target kTarget>
void WidenRows(const RowWalk& walk) {
  for (uint32_t y = 0; y < walk.height; ++y) {
    WidenRow<kLayout, kTarget>(walk.source + y * walk.sourceRowBytes,
                               walk.destination + static_cast<int64_t>(y) * walk.info->yStep, walk.width);
  }
}

template <Target kTarget>
bool WidenRowsTo(Layout layout, const RowWalk& walk) {
  switch (layout) {
    case Layout::Bgra32:
      WidenRows<Layout::Bgra32, kTarget>(walk);
      return true;
    case Layout::Rgba32:
      WidenRows<Layout::Rgba32, kTarget>(walk);
      return true;
    case Layout::Rgb565:
      WidenRows<Layout::Rgb565, kTarget>(walk);
      return true;
    case Layout::Rgb565Alpha:
      WidenRows<Layout::Rgb565Alpha, kTarget>(walk);
      return true;
    case Layout::Grey8:
      WidenRows<Layout::Grey8, kTarget>(walk);
      return true;
    case Layout::Unknown:
      break;
  }
  return false;
}

// The 32-bit surfaces of both kinds take a colour word as it is (XBGR) or
// with red and blue swapped (XRGB); 16-bit ones (glyph strips) take it
// packed. False for any other surface, left to the per-pixel walk.
bool WidenIntoSurface(Layout layout, const RowWalk& walk) {
  const ESurfaceInfo& info = *walk.info;
  if (info.format == E_PIXELFORMAT_XBGR && info.xStep == 4) return WidenRowsTo<Target::Xbgr>(layout, walk);
  if (info.format == E_PIXELFORMAT_XRGB && info.xStep == 4) return WidenRowsTo<Target::Xrgb>(layout, walk);
  if (info.format == E_PIXELFORMAT_RGB565 && info.xStep == 2) return WidenRowsTo<Target::Rgb565>(layout, walk);
  return false;
}

// Rows into a plain surface.
void ConvertPlain(Layout layout, const RowWalk& walk) {
  const ESurfaceInfo& info = *walk.info;
  bool block = NativeFormat(layout) == info.format && static_cast<uint32_t>(info.xStep) == StoredPixelBytes(layout);
  if (!block && WidenIntoSurface(layout, walk)) return;
  WalkRows(layout, walk, block, [&info](uint8_t* d, const uint8_t*, uint32_t word) {
    switch (info.format) {
      case E_PIXELFORMAT_XBGR:
        WriteLe32(d, word);
        return true;
      case E_PIXELFORMAT_XRGB:
        WriteLe32(d, SwapRedBlue(word));
        return true;
      case E_PIXELFORMAT_RGB565:
        StoreLe16(d, Pack565(word));
        return true;
      case E_PIXELFORMAT_GREY8:
        // Pictures that were not made grey show their green channel, the
        // way the platform reduces colours to grey.
        *d = static_cast<uint8_t>(word >> 8);
        return true;
      default:
        return false;
    }
  });
}

// Rows into a surface with alpha.
void ConvertAlpha(Layout layout, const RowWalk& walk) {
  const ESurfaceInfo& info = *walk.info;
  uint32_t bytes = StoredPixelBytes(layout);
  // Grey images go only into 5-6-5 alpha surfaces; elsewhere the surface
  // stays as created.
  if (layout == Layout::Grey8 && info.format != E_PIXELFORMAT_RGB565) return;
  bool block = (NativeFormat(layout) == info.format && static_cast<uint32_t>(info.xStep) == bytes) ||
               (layout == Layout::Rgb565Alpha && info.format == E_PIXELFORMAT_RGB565 && info.xStep == 4);
  if (layout == Layout::Grey8) block = false;
  if (!block && (layout != Layout::Grey8 || info.format == E_PIXELFORMAT_RGB565) && WidenIntoSurface(layout, walk))
    return;
  WalkRows(layout, walk, block, [&info, layout](uint8_t* d, const uint8_t* s, uint32_t word) {
    switch (info.format) {
      case E_PIXELFORMAT_XBGR:
        WriteLe32(d, word);
        return true;
      case E_PIXELFORMAT_XRGB:
        WriteLe32(d, SwapRedBlue(word));
        return true;
      case E_PIXELFORMAT_RGB565:
        if (info.bitsPerPixel == 16) {
          StoreLe16(d, Pack565(word));
        } else if (layout == Layout::Rgb565Alpha) {
          std::memcpy(d, s, 4);
        } else {
          // 5-6-5 in the low half; images with alpha bring it along,
          // the others leave the rest of the pixel as created.
          StoreLe16(d, Pack565(word));
          if (layout == Layout::Bgra32 || layout == Layout::Rgba32) d[3] = static_cast<uint8_t>(word >> 24);
        }
        return true;
      default:
        return false;
    }
  });
}

template <typename Surface>
int32_t LoadWithPlatform(EScreenDevice* display, Surface* surface, const void* data, uint32_t size,
                         uint32_t flags) {
  if constexpr (std::is_same_v<Surface, E2DSurfaceRGBA>)
    return display->LoadSurfaceRGBAFromMemory(surface, data, size, flags);
  else
    return display->LoadSurfaceFromMemory(surface, data, size, flags);
}

// The steps both decoders share; `alpha` picks the surface kind.
template <typename Surface>
int32_t Decode(Surface* surface, uint32_t flags, void* data, uint32_t size, const void* separateHeader) {
  constexpr bool kAlpha = std::is_same_v<Surface, E2DSurfaceRGBA>;
  EScreenDevice* display = GetDisplay();
  if (display == nullptr) return CE_E_NO_DISPLAY;
  if (data == nullptr || size == 0) return E_SURFACE_BAD_ARGUMENT;

  // From here on the buffer is released on every path that owns it.
  const bool owned = separateHeader == nullptr;
  struct Release {
    void* data;
    bool owned;
    ~Release() {
      if (owned) EMemFree(data);
    }
  } release{data, owned};

  if (surface == nullptr) return E_SURFACE_BAD_ARGUMENT;
  SEbmHeader header;
  bool isEbm = owned ? ReadEbmHeader(data, size, &header)
                     : ReadEbmHeader(separateHeader, EBM_HEADER_SIZE, &header);
  if (!isEbm) return LoadWithPlatform(display, surface, data, size, flags);

  Layout layout = LayoutOf(header);
  bool accepted;
  if constexpr (kAlpha)
    accepted = layout != Layout::Unknown && !EbmTagIs(header, "56i");
  else
    accepted = layout != Layout::Unknown && layout != Layout::Rgb565Alpha && !EbmTagIs(header, "56i");
  if (!accepted) return LoadWithPlatform(display, surface, data, size, flags);

  uint32_t width = header.width, height = header.height;
  uint64_t rowBytes = EbmRowBytes(header, width);
  // Sides the platform refuses are left to it (it answers 4); every other
  // image must hold all its rows within the data.
  if (width != 0 && height != 0 && width <= E_SURFACE_MAX_SIDE && height <= E_SURFACE_MAX_SIDE) {
    uint64_t end = uint64_t{header.dataOffset} + rowBytes * height;
    if (end > size) return E_SURFACE_BAD_IMAGE;
  }

  // Every pixel is written below, but for grey pictures on surfaces with
  // alpha, which stay as created: zeroing them all first would only double
  // the writes.
  int32_t created;
  if constexpr (kAlpha)
    created = display->CreateSurfaceRGBA(surface, width, height, flags, layout == Layout::Grey8);
  else
    created = display->CreateSurface(surface, width, height, flags, false);
  if (created != 0) return created;

  ESurfaceInfo info;
  auto* pixels = static_cast<uint8_t*>(surface->Lock(&info));
  if (pixels == nullptr) return LoadWithPlatform(display, surface, data, size, flags);
  RowWalk walk{static_cast<const uint8_t*>(data) + header.dataOffset, rowBytes, pixels + info.originOffset, &info,
               width, height};
  if constexpr (kAlpha)
    ConvertAlpha(layout, walk);
  else
    ConvertPlain(layout, walk);
  surface->Unlock();
  if constexpr (!kAlpha) surface->SetColorKey(header.colorKey);
  return 0;
}

int32_t ProbeTag(const void* data, uint32_t size, const char* const* tags, int count) {
  if (data == nullptr || size == 0) return E_SURFACE_BAD_ARGUMENT;
  SEbmHeader header;
  if (!ReadEbmHeader(data, size, &header)) return 0;
  for (int i = 0; i < count; ++i)
    if (EbmTagIs(header, tags[i])) return 1;
  return 0;
}

}  // namespace

bool ReadEbmHeader(const void* data, uint32_t size, SEbmHeader* header) {
  if (data == nullptr || size < EBM_HEADER_SIZE) return false;
  auto* p = static_cast<const uint8_t*>(data);
  if (std::memcmp(p, "eBM", 4) != 0) return false;
  std::memcpy(header->tag, p + 4, 4);
  uint32_t* fields[] = {&header->width,      &header->height,     &header->dataSize,   &header->frames,
                        &header->frameWidth, &header->colorKey,   &header->reserved32, &header->frameHeight,
                        &header->dataOffset, &header->reserved44};
  for (size_t i = 0; i < std::size(fields); ++i) *fields[i] = ReadLe32(p + 8 + 4 * i);
  return true;
}

void WriteEbmHeader(const SEbmHeader& header, void* out) {
  auto* p = static_cast<uint8_t*>(out);
  std::memcpy(p, "eBM", 4);
  std::memcpy(p + 4, header.tag, 4);
  const uint32_t fields[] = {header.width,      header.height,     header.dataSize,   header.frames,
                             header.frameWidth, header.colorKey,   header.reserved32, header.frameHeight,
                             header.dataOffset, header.reserved44};
  for (size_t i = 0; i < std::size(fields); ++i) WriteLe32(p + 8 + 4 * i, fields[i]);
}

bool EbmTagIs(const SEbmHeader& header, const char* tag) { return std::memcmp(header.tag, tag, 4) == 0; }

uint64_t EbmRowBytes(const SEbmHeader& header, uint32_t width) {
  switch (LayoutOf(header)) {
    case Layout::Rgb565:
      return (uint64_t{width} + (width & 1)) * 2;
    case Layout::Grey8:
      return width;
    case Layout::Unknown:
      return 0;
    default:
      return uint64_t{width} * 4;
  }
}

int32_t LoadImageToSurface(E2DSurface* surface, uint32_t flags, void* data, uint32_t size, const void* header) {
  return Decode(surface, flags, data, size, header);
}

int32_t LoadImageToSurfaceRGBA(E2DSurfaceRGBA* surface, uint32_t flags, void* data, uint32_t size,
                               const void* header) {
  return Decode(surface, flags, data, size, header);
}

int32_t IsGreyImage(const void* data, uint32_t size) {
  static const char* const kTags[] = {"8GA"};
  return ProbeTag(data, size, kTags, 1);
}

int32_t ImageHasAlpha(const void* data, uint32_t size) {
  static const char* const kTags[] = {"32A", "32a", "16A"};
  return ProbeTag(data, size, kTags, 3);
}

int32_t CreateScreenBackground(E2DSurface* surface, int32_t width, int32_t height) {
  EScreenDevice* display = GetDisplay();
  if (display == nullptr) return CE_E_NO_DISPLAY;
  return display->CreateSurface(surface, static_cast<uint32_t>(std::max(width, 1)),
                                static_cast<uint32_t>(std::max(height, 1)));
}
