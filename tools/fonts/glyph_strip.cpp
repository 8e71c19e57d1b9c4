// Glyph strip layout and its eBM encodings (see glyph_strip.h).
#include "tools/fonts/glyph_strip.h"

#include <zlib.h>

namespace tovali::fontgen {
namespace {

// Red sits in the low byte here, and magenta is the same in either byte order.
constexpr uint32_t kMagenta = 0xFF00FF;

// Writes in place, little-endian, so out must already hold at + 4 bytes.
void PutU32(std::vector<uint8_t>& out, size_t at, uint32_t value) {
  for (int i = 0; i < 4; ++i) out[at + i] = static_cast<uint8_t>(value >> (8 * i));
}

// Fields left zero keep their zero from the 48-byte fill. The frame count is fixed at 1, and
// firstRowOffset goes into the data-offset slot at byte 40.
std::vector<uint8_t> EbmHeader(const StripImage& image, const char tag[4], uint32_t dataSize,
                               uint32_t firstRowOffset) {
  std::vector<uint8_t> out(48, 0);
  out[0] = 'e'; out[1] = 'B'; out[2] = 'M'; out[3] = 0;
  for (int i = 0; i < 4; ++i) out[4 + i] = static_cast<uint8_t>(tag[i]);
  PutU32(out, 8, static_cast<uint32_t>(image.width));
  PutU32(out, 12, static_cast<uint32_t>(image.height));
  PutU32(out, 16, dataSize);
  PutU32(out, 20, 1);
  PutU32(out, 28, image.colorKey);
  PutU32(out, 40, firstRowOffset);
  return out;
}

uint16_t To565(uint32_t word) {
  // Takes red from bits 3..7, green from bits 10..15 and blue from bits 19..23, so 0xFFFFFF gives
  // 0xFFFF.
  return static_cast<uint16_t>((((word >> 3) & 31) << 11) | (((word >> 10) & 63) << 5) | ((word >> 19) & 31));
}

}  // namespace

StripImage LayOutStrip(const std::vector<GlyphCell>& cells, int glyphRows, StripKind kind,
                       uint32_t inkColor, int totalWidth) {
  StripImage image;
  // Every failure returns an image with no pixels, which callers test for.
  if (glyphRows < 1) return image;
  // One leading key column plus each cell's width and one separator column: cells of widths 5 and
  // 3 need 1 + 6 + 4 = 11.
  int needed = 1;
  for (const GlyphCell& cell : cells) {
    if (cell.width < 1 || cell.coverage.size() != static_cast<size_t>(cell.width) * glyphRows) return image;
    needed += cell.width + 1;
  }
  const int width = totalWidth > 0 ? totalWidth : needed;
  // A fixed width smaller than needed fails. A larger one leaves key columns at the right.
  if (needed > width) return image;

  // Mask strips key on black with a white marker row. Colour strips key on magenta and use the ink
  // as marker.
  const uint32_t key = kind == StripKind::Colour ? kMagenta : 0;
  const uint32_t marker = kind == StripKind::Colour ? inkColor : 0xFFFFFF;
  image.width = width;
  image.height = glyphRows + 1;
  image.colorKey = key;
  image.pixels.assign(static_cast<size_t>(width) * image.height, key);
  int x = 1;
  for (const GlyphCell& cell : cells) {
    for (int col = 0; col < cell.width; ++col) {
      // A key-coloured ink would end the run early in the marker row.
      image.pixels[x + col] = marker == key ? (key ^ 1) : marker;
      for (int row = 0; row < glyphRows; ++row) {
        const uint8_t c = cell.coverage[static_cast<size_t>(row) * cell.width + col];
        uint32_t& pixel = image.pixels[static_cast<size_t>(row + 1) * width + x + col];
        if (kind == StripKind::Mask) {
          // Coverage 200 becomes grey 0xC8C8C8, and the grey encoder reads back the green byte.
          pixel = c * 0x010101u;
        } else if (c >= 128) {
          pixel = inkColor == key ? (key ^ 1) : inkColor;
        }
      }
    }
    x += cell.width + 1;
  }
  return image;
}

std::vector<uint8_t> EncodeEbm565(const StripImage& image, uint32_t firstRowOffset) {
  // Rows hold an even pixel count, and padding pixels are 0. A width of 11 stores 12 pixels, which
  // is 24 bytes.
  const int rowPixels = image.width + (image.width & 1);
  const uint32_t dataSize = static_cast<uint32_t>(rowPixels) * image.height * 2;
  std::vector<uint8_t> out = EbmHeader(image, "565", dataSize, firstRowOffset);
  out.reserve(out.size() + dataSize);
  for (int y = 0; y < image.height; ++y) {
    for (int x = 0; x < rowPixels; ++x) {
      const uint16_t p = x < image.width ? To565(image.pixels[static_cast<size_t>(y) * image.width + x]) : 0;
      out.push_back(static_cast<uint8_t>(p));
      out.push_back(static_cast<uint8_t>(p >> 8));
    }
  }
  return out;
}

std::vector<uint8_t> EncodeEbmGrey(const StripImage& image) {
  const uint32_t dataSize = static_cast<uint32_t>(image.width) * image.height;
  std::vector<uint8_t> out = EbmHeader(image, "8GA", dataSize, 48);
  out.reserve(out.size() + dataSize);
  // For mask strips the green byte equals the coverage.
  for (uint32_t word : image.pixels) out.push_back(static_cast<uint8_t>(word >> 8));
  return out;
}

std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes) {
  // compressBound is the largest possible output, so out is trimmed to the real size afterwards. A
  // failure returns an empty vector.
  uLongf size = compressBound(static_cast<uLong>(bytes.size()));
  std::vector<uint8_t> out(size);
  if (compress2(out.data(), &size, bytes.data(), static_cast<uLong>(bytes.size()), 9) != Z_OK) return {};
  out.resize(size);
  return out;
}

int CountClosedRuns(const StripImage& image) {
  int runs = 0;
  bool open = false;
  for (int x = 0; x < image.width; ++x) {
    // Only the marker row (row 0) is scanned. A run counts once a key pixel follows it, so each
    // cell's separator column closes it, and a run reaching the right edge is not counted.
    const bool ink = image.pixels[x] != image.colorKey;
    if (ink) {
      open = true;
    } else if (open) {
      ++runs;
      open = false;
    }
  }
  return runs;
}

}  // namespace tovali::fontgen
