// Writer of "eBM" raw images: the art packer assembles the game's pictures with
// it, and tests build their image fixtures with it in the test, so a reader sees
// the input instead of a binary blob. Header-only so tests of any folder can use
// it without a link dependency on the pipeline.
//
// Pictures are handled as RGBA images whose pixels are colour words with alpha
// (0xAABBGGRR: red in the low byte, alpha in the high byte).
#pragma once

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tovali::art {

inline constexpr uint32_t kEbmHeaderSize = 48;
inline constexpr uint32_t kMagenta = 0x00FF00FF;  // the colour key of all our images

constexpr uint32_t Rgba(uint32_t r, uint32_t g, uint32_t b, uint32_t a = 255) {
  return (r & 0xFF) | ((g & 0xFF) << 8) | ((b & 0xFF) << 16) | ((a & 0xFF) << 24);
}

struct RgbaImage {
  uint32_t width = 0;
  uint32_t height = 0;
  std::vector<uint32_t> pixels;  // row by row, top row first

  RgbaImage() = default;
  RgbaImage(uint32_t w, uint32_t h, uint32_t fill = 0) : width(w), height(h), pixels(size_t{w} * h, fill) {}
  uint32_t& At(uint32_t x, uint32_t y) { return pixels[size_t{y} * width + x]; }
  uint32_t At(uint32_t x, uint32_t y) const { return pixels[size_t{y} * width + x]; }
};

// The header fields in file order. Everything is settable so tests can build
// inconsistent images on purpose.
struct EbmHeader {
  std::string tag = "32-";
  uint32_t width = 0;
  uint32_t height = 0;
  uint32_t dataSize = 0;
  uint32_t frames = 0;
  uint32_t frameWidth = 0;
  uint32_t colorKey = kMagenta;
  uint32_t reserved32 = 0;
  uint32_t frameHeight = 0;
  uint32_t dataOffset = kEbmHeaderSize;
  uint32_t reserved44 = 0;
};

inline bool IsKnownTag(std::string_view tag) {
  return tag == "32_" || tag == "32A" || tag == "32-" || tag == "32a" || tag == "565" || tag == "56i" ||
         tag == "16A" || tag == "8GA";
}

inline uint32_t BytesPerPixel(std::string_view tag) {
  if (tag == "565" || tag == "56i") return 2;
  if (tag == "8GA") return 1;
  return 4;
}

// Bytes of one stored row: 16-bit rows are padded to an even pixel count.
inline uint32_t RowBytes(std::string_view tag, uint32_t width) {
  if (tag == "565" || tag == "56i") return (width + (width & 1)) * 2;
  return width * BytesPerPixel(tag);
}

inline uint16_t To565(uint32_t c) {
  uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF;
  return static_cast<uint16_t>(((r >> 3) << 11) | ((g >> 2) << 5) | (b >> 3));
}

inline void PutLe32(std::vector<uint8_t>& out, uint32_t v) {
  for (int i = 0; i < 4; ++i) out.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

// Pixel rows of an image in a tag's file layout. "8GA" stores the green
// channel as the grey level (callers turn coverage into grey first).
inline std::vector<uint8_t> EncodeRows(std::string_view tag, const RgbaImage& image) {
  // The layout is told once, not per pixel: the tests build their pictures
  // with this, unoptimised and under the sanitizers, where a choice made at
  // each pixel was most of a fixture's set-up.
  enum class Layout { kBgra, kRgba, k565, k565Alpha, kGrey };
  Layout layout = Layout::kGrey;
  size_t pixelBytes = 1;
  if (tag == "32_" || tag == "32A") {
    layout = Layout::kBgra;
    pixelBytes = 4;
  } else if (tag == "32-" || tag == "32a") {
    layout = Layout::kRgba;
    pixelBytes = 4;
  } else if (tag == "565" || tag == "56i") {
    layout = Layout::k565;
    pixelBytes = 2;
  } else if (tag == "16A") {
    layout = Layout::k565Alpha;
    pixelBytes = 4;
  }
  const size_t padding = layout == Layout::k565 && (image.width & 1) ? 2 : 0;
  std::vector<uint8_t> out((pixelBytes * image.width + padding) * image.height, 0);
  uint8_t* at = out.data();
  for (uint32_t y = 0; y < image.height; ++y) {
    for (uint32_t x = 0; x < image.width; ++x, at += pixelBytes) {
      const uint32_t c = image.At(x, y);
      const uint8_t r = c & 0xFF, g = (c >> 8) & 0xFF, b = (c >> 16) & 0xFF, a = c >> 24;
      switch (layout) {
        case Layout::kBgra:
          at[0] = b;
          at[1] = g;
          at[2] = r;
          at[3] = a;
          break;
        case Layout::kRgba:
          at[0] = r;
          at[1] = g;
          at[2] = b;
          at[3] = a;
          break;
        case Layout::k565:
        case Layout::k565Alpha: {
          const uint16_t p = To565(c);
          at[0] = static_cast<uint8_t>(p);
          at[1] = static_cast<uint8_t>(p >> 8);
          if (layout == Layout::k565Alpha) at[3] = a;
          break;
        }
        case Layout::kGrey:
          at[0] = g;
          break;
      }
    }
    at += padding;
  }
  return out;
}

// Header plus the given bytes. dataSize is filled in when left 0.
inline std::vector<uint8_t> WriteEbm(EbmHeader header, std::span<const uint8_t> pixelBytes) {
  if (header.dataSize == 0) header.dataSize = static_cast<uint32_t>(pixelBytes.size());
  std::vector<uint8_t> out;
  out.reserve(kEbmHeaderSize + pixelBytes.size());
  for (char c : {'e', 'B', 'M', '\0'}) out.push_back(static_cast<uint8_t>(c));
  for (size_t i = 0; i < 4; ++i) out.push_back(i < std::min<size_t>(3, header.tag.size()) ? header.tag[i] : 0);
  for (uint32_t v : {header.width, header.height, header.dataSize, header.frames, header.frameWidth, header.colorKey,
                     header.reserved32, header.frameHeight, header.dataOffset, header.reserved44}) {
    PutLe32(out, v);
  }
  const size_t headerBytes = out.size();
  out.resize(headerBytes + pixelBytes.size());
  if (!pixelBytes.empty()) std::memcpy(out.data() + headerBytes, pixelBytes.data(), pixelBytes.size());
  return out;
}

// A single picture.
inline std::vector<uint8_t> MakeEbm(std::string_view tag, const RgbaImage& image, uint32_t key = kMagenta) {
  EbmHeader h;
  h.tag = std::string(tag);
  h.width = image.width;
  h.height = image.height;
  h.frames = 1;
  h.colorKey = key;
  return WriteEbm(h, EncodeRows(tag, image));
}

// Frames of equal size side by side in one horizontal strip.
inline RgbaImage JoinSideBySide(std::span<const RgbaImage> frames) {
  if (frames.empty()) return {};
  uint32_t fw = frames[0].width, fh = frames[0].height;
  RgbaImage strip(fw * static_cast<uint32_t>(frames.size()), fh);
  for (size_t i = 0; i < frames.size(); ++i)
    for (uint32_t y = 0; y < fh; ++y)
      for (uint32_t x = 0; x < fw; ++x) strip.At(static_cast<uint32_t>(i) * fw + x, y) = frames[i].At(x, y);
  return strip;
}

inline std::vector<uint8_t> MakeStrip(std::string_view tag, std::span<const RgbaImage> frames,
                                      uint32_t key = kMagenta) {
  RgbaImage strip = JoinSideBySide(frames);
  EbmHeader h;
  h.tag = std::string(tag);
  h.width = strip.width;
  h.height = strip.height;
  h.frames = static_cast<uint32_t>(frames.size());
  h.frameWidth = frames.empty() ? 0 : frames[0].width;
  h.colorKey = key;
  return WriteEbm(h, EncodeRows(tag, strip));
}

// Frames of equal size one below the other; the only multi-frame layout whose
// frames may keep their alpha.
inline std::vector<uint8_t> MakeStacked(std::string_view tag, std::span<const RgbaImage> frames,
                                        uint32_t key = kMagenta) {
  EbmHeader h;
  h.tag = std::string(tag);
  h.width = frames.empty() ? 0 : frames[0].width;
  h.frameHeight = frames.empty() ? 0 : frames[0].height;
  h.height = h.frameHeight * static_cast<uint32_t>(frames.size());
  h.frames = static_cast<uint32_t>(frames.size());
  h.colorKey = key;
  std::vector<uint8_t> bytes;
  for (const RgbaImage& f : frames) {
    std::vector<uint8_t> rows = EncodeRows(tag, f);
    bytes.insert(bytes.end(), rows.begin(), rows.end());
  }
  return WriteEbm(h, bytes);
}

// --- Preparing pictures -----------------------------------------------------

// Positions of three-slice guides along the guide row or column; -1 = none.
struct SliceGuides {
  int red = -1;
  int green = -1;
  int blue = -1;
};

// Adds a guide row above the picture (horizontal stretching) or a guide column
// to its left (vertical stretching). Guide positions count in the picture with
// the guide line included, as the sprite reads them. The line is black apart
// from the guides: the key colour would itself set guides.
inline RgbaImage AddGuides(const RgbaImage& picture, bool horizontal, SliceGuides guides) {
  RgbaImage out(picture.width + (horizontal ? 0 : 1), picture.height + (horizontal ? 1 : 0), Rgba(0, 0, 0));
  for (uint32_t y = 0; y < picture.height; ++y)
    for (uint32_t x = 0; x < picture.width; ++x)
      out.At(x + (horizontal ? 0 : 1), y + (horizontal ? 1 : 0)) = picture.At(x, y);
  auto mark = [&](int position, uint32_t colour) {
    uint32_t length = horizontal ? out.width : out.height;
    if (position < 0 || static_cast<uint32_t>(position) >= length) return;
    if (horizontal)
      out.At(static_cast<uint32_t>(position), 0) = colour;
    else
      out.At(0, static_cast<uint32_t>(position)) = colour;
  };
  mark(guides.red, Rgba(255, 0, 0));
  mark(guides.green, Rgba(0, 255, 0));
  mark(guides.blue, Rgba(0, 0, 255));
  return out;
}

// Lays every pixel over an opaque background colour, so anti-aliased edges keep
// their smoothness on the surface the picture is known to be drawn on.
inline RgbaImage ComposeOnto(const RgbaImage& picture, uint32_t background) {
  RgbaImage out = picture;
  for (uint32_t& c : out.pixels) {
    uint32_t a = c >> 24;
    uint32_t mixed = 0;
    for (int shift = 0; shift < 24; shift += 8) {
      uint32_t s = (c >> shift) & 0xFF, d = (background >> shift) & 0xFF;
      mixed |= ((s * a + d * (255 - a) + 127) / 255) << shift;
    }
    c = mixed | 0xFF000000u;
  }
  return out;
}

// Turns transparency into the colour key: pixels below the alpha threshold
// become the key, the others become opaque. Only for pictures without soft
// edges (or shown small); soft edges keep their alpha or are composed instead.
inline RgbaImage KeyTransparent(const RgbaImage& picture, uint32_t key = kMagenta, uint32_t threshold = 128) {
  RgbaImage out = picture;
  for (uint32_t& c : out.pixels) c = (c >> 24) < threshold ? (key | 0xFF000000u) : (c | 0xFF000000u);
  return out;
}

// Coverage as grey: the alpha of each pixel becomes its grey level (a mask).
inline RgbaImage AlphaToGrey(const RgbaImage& picture) {
  RgbaImage out = picture;
  for (uint32_t& c : out.pixels) {
    uint32_t a = c >> 24;
    c = Rgba(a, a, a);
  }
  return out;
}

}  // namespace tovali::art
