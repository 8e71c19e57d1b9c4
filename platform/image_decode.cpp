// PNG through libpng's simplified reader and BMP through our own reader.
// Image files come from resource archives and may be damaged: every offset,
// size and product is checked against the buffer before a byte is read.
#include "platform/image_decode.h"

#include <png.h>

#include <algorithm>
#include <bit>
#include <cstring>
#include <new>

#include "platform/surface.h"

namespace {

// The eight bytes every PNG file starts with; EDetectImageKind compares them before libpng sees
// the data, so a shorter buffer is never passed on.
constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};

bool SizeAcceptable(uint64_t width, uint64_t height, uint64_t maxPixels) {
  // Zero sides are refused here, and the sides are checked first so the product cannot overflow:
  // with both at most E_SURFACE_MAX_SIDE, width * height fits easily in 64 bits.
  return width > 0 && height > 0 && width <= E_SURFACE_MAX_SIDE && height <= E_SURFACE_MAX_SIDE &&
         width * height <= maxPixels;
}

// Allocates the output pixels; false when memory runs out.
bool Reserve(EDecodedImage* out, uint32_t width, uint32_t height) {
  try {
    // Fills with zeros, so pixels the decoder never writes read as fully transparent black. On
    // failure width and height are left untouched, and callers reset the whole image.
    out->pixels.assign(static_cast<size_t>(width) * height, 0);
  } catch (const std::bad_alloc&) {
    return false;
  }
  out->width = width;
  out->height = height;
  return true;
}

// Reads little-endian integers from a buffer whose bounds the caller checked.
uint32_t Read16(const uint8_t* p) { return p[0] | (p[1] << 8); }
uint32_t Read32(const uint8_t* p) {
  return p[0] | (p[1] << 8) | (p[2] << 16) | (static_cast<uint32_t>(p[3]) << 24);
}

// A channel described by a bit mask, widened to eight bits.
struct Channel {
  uint32_t mask = 0;
  int shift = 0;
  int bits = 0;

  // Shift and bit count describe the mask. For example, 0x7C00 has 10 trailing zeros, and 0x7C00
  // >> 10 = 0x1F is 5 bits wide. A zero mask leaves bits at 0, so Extract gives 0.
  explicit Channel(uint32_t m = 0) : mask(m) {
    if (m == 0) return;
    shift = std::countr_zero(m);
    bits = std::bit_width(m >> shift);
  }
  uint32_t Extract(uint32_t pixel) const {
    if (bits == 0) return 0;
    uint64_t v = (pixel & mask) >> shift;
    // Channels of eight bits or more keep their top eight. For example, a 10-bit value is shifted
    // right by 2.
    if (bits >= 8) return static_cast<uint32_t>(v >> (bits - 8));
    // Narrow channels are scaled so their maximum becomes 255. With 5 bits, 31 gives 255 and 16
    // gives 16 * 255 / 31 = 131.
    return static_cast<uint32_t>(v * 255 / ((1ull << bits) - 1));
  }
};

// These are the BMP compression codes accepted: uncompressed, and the two bit-field forms whose
// masks say where each channel sits.
constexpr uint32_t kBiRgb = 0;
constexpr uint32_t kBiBitfields = 3;
constexpr uint32_t kBiAlphaBitfields = 6;

}  // namespace

EImageKind EDetectImageKind(std::span<const uint8_t> data) {
  if (data.size() >= sizeof(kPngSignature) && std::memcmp(data.data(), kPngSignature, sizeof(kPngSignature)) == 0) {
    return EImageKind::Png;
  }
  if (data.size() >= 2 && data[0] == 'B' && data[1] == 'M') return EImageKind::Bmp;
  return EImageKind::Unknown;
}

int EDecodeImage(std::span<const uint8_t> data, EDecodedImage* out, uint64_t maxPixels) {
  if (!out) return E_SURFACE_BAD_ARGUMENT;
  switch (EDetectImageKind(data)) {
    case EImageKind::Png:
      return EDecodePng(data, out, maxPixels);
    case EImageKind::Bmp:
      return EDecodeBmp(data, out, maxPixels);
    default:
      *out = EDecodedImage{};
      return E_SURFACE_BAD_IMAGE;
  }
}

int EDecodePng(std::span<const uint8_t> data, EDecodedImage* out, uint64_t maxPixels) {
  // libpng writes the bytes R, G, B, A, and they are stored straight into uint32_t words. Only on
  // a little-endian machine does that give 0xAABBGGRR.
  static_assert(std::endian::native == std::endian::little,
                "RGBA bytes are read as 0xAABBGGRR words");
  if (!out) return E_SURFACE_BAD_ARGUMENT;
  *out = EDecodedImage{};
  // Checked again because callers may skip EDecodeImage and call this directly.
  if (EDetectImageKind(data) != EImageKind::Png) return E_SURFACE_BAD_IMAGE;
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  if (!png_image_begin_read_from_memory(&image, data.data(), data.size())) {
    png_image_free(&image);
    return E_SURFACE_BAD_IMAGE;
  }
  // The limits are checked from the header alone, before any pixel memory is taken.
  if (!SizeAcceptable(image.width, image.height, maxPixels)) {
    png_image_free(&image);
    return E_SURFACE_BAD_IMAGE;
  }
  // Set after begin_read, so libpng converts every source format (grey, palette, 16-bit) to 8-bit
  // RGBA.
  image.format = PNG_FORMAT_RGBA;
  if (!Reserve(out, image.width, image.height)) {
    png_image_free(&image);
    *out = EDecodedImage{};
    return E_SURFACE_NO_DATA;
  }
  // Decoding straight into the words: RGBA bytes in memory are 0xAABBGGRR.
  if (!png_image_finish_read(&image, nullptr, out->pixels.data(), static_cast<png_int_32>(image.width * 4),
                             nullptr)) {
    png_image_free(&image);
    *out = EDecodedImage{};
    return E_SURFACE_BAD_IMAGE;
  }
  png_image_free(&image);
  // PNG always reports alpha, even when the file has none; every pixel then carries 255.
  out->hasAlpha = true;
  return E_SURFACE_OK;
}

int EDecodeBmp(std::span<const uint8_t> data, EDecodedImage* out, uint64_t maxPixels) {
  if (!out) return E_SURFACE_BAD_ARGUMENT;
  *out = EDecodedImage{};
  const uint8_t* bytes = data.data();
  const uint64_t size = data.size();
  // 18 bytes cover the 14-byte file header plus the 4-byte size field of the info header, which
  // are the only fields read before headerSize is known.
  if (size < 18 || bytes[0] != 'B' || bytes[1] != 'M') return E_SURFACE_BAD_IMAGE;
  const uint64_t pixelOffset = Read32(bytes + 10);
  const uint64_t headerSize = Read32(bytes + 14);
  if (headerSize != 12 && headerSize != 40 && headerSize != 52 && headerSize != 56 && headerSize != 108 &&
      headerSize != 124) {
    return E_SURFACE_BAD_IMAGE;
  }
  // The whole info header must lie inside the buffer before any field past its size is read.
  if (14 + headerSize > size) return E_SURFACE_BAD_IMAGE;
  const uint8_t* header = bytes + 14;

  int64_t width, height;
  uint32_t bitsPerPixel, compression = kBiRgb;
  // The 12-byte header stores unsigned 16-bit sides, so its height is never negative. The longer
  // headers use signed 32-bit sides, where a negative height means rows are stored top first.
  if (headerSize == 12) {
    width = Read16(header + 4);
    height = Read16(header + 6);
    bitsPerPixel = Read16(header + 10);
  } else {
    width = static_cast<int32_t>(Read32(header + 4));
    height = static_cast<int32_t>(Read32(header + 8));
    bitsPerPixel = Read16(header + 14);
    compression = Read32(header + 16);
  }
  const bool topDown = height < 0;
  if (topDown) height = -height;
  // Height 0 is refused by SizeAcceptable. Negating first keeps a top-down image within the same
  // limits.
  if (width <= 0 || !SizeAcceptable(static_cast<uint64_t>(width), static_cast<uint64_t>(height), maxPixels)) {
    return E_SURFACE_BAD_IMAGE;
  }

  const bool bitfields = compression == kBiBitfields || compression == kBiAlphaBitfields;
  if (compression != kBiRgb && !bitfields) return E_SURFACE_BAD_IMAGE;  // RLE and embedded JPEG/PNG
  const bool paletted = bitsPerPixel == 1 || bitsPerPixel == 4 || bitsPerPixel == 8;
  // Only depths of 1, 4, 8, 16, 24 and 32 bits are decoded, and bit fields only with 16 or 32.
  if (!paletted && bitsPerPixel != 16 && bitsPerPixel != 24 && bitsPerPixel != 32) return E_SURFACE_BAD_IMAGE;
  if (bitfields && bitsPerPixel != 16 && bitsPerPixel != 32) return E_SURFACE_BAD_IMAGE;
  if (headerSize == 12 && !paletted && bitsPerPixel != 24) return E_SURFACE_BAD_IMAGE;
  if (topDown && headerSize == 12) return E_SURFACE_BAD_IMAGE;

  // Masks: after a 40-byte header when bit fields are used, inside the larger
  // headers; both sit at the same file offset.
  uint64_t paletteOffset = 14 + headerSize;
  Channel red, green, blue, alpha;
  // These are the default layouts without bit fields: 5-5-5 for 16 bits and 8-8-8 for 24 and 32.
  // Paletted images use no channels.
  if (bitsPerPixel == 16) {
    red = Channel(0x7C00), green = Channel(0x03E0), blue = Channel(0x001F);
  } else if (bitsPerPixel == 32 || bitsPerPixel == 24) {
    red = Channel(0xFF0000), green = Channel(0x00FF00), blue = Channel(0x0000FF);
  }
  if (bitfields) {
    uint64_t maskBytes = 12;
    if (headerSize == 40) {
      maskBytes = compression == kBiAlphaBitfields ? 16 : 12;
      // Only after a 40-byte header do the masks sit outside it, so only then does the palette
      // start after them.
      paletteOffset += maskBytes;
    } else if (headerSize >= 56) {
      maskBytes = 16;
    }
    // The masks are always read at file offset 54, so that range is checked whatever the header
    // size.
    if (14 + 40 + maskBytes > size) return E_SURFACE_BAD_IMAGE;
    const uint8_t* masks = bytes + 14 + 40;
    red = Channel(Read32(masks));
    green = Channel(Read32(masks + 4));
    blue = Channel(Read32(masks + 8));
    // Three masks carry no alpha, and hasAlpha then stays false.
    if (maskBytes == 16) alpha = Channel(Read32(masks + 12));
  }

  uint32_t palette[256];
  // Every slot starts as opaque black, so an index past a short table still reads a defined
  // colour.
  std::fill(std::begin(palette), std::end(palette), 0xFF000000u);  // indices past the table: black
  if (paletted) {
    const uint64_t entrySize = headerSize == 12 ? 3 : 4;
    uint64_t colours = headerSize == 12 ? 0 : Read32(header + 32);
    const uint64_t most = 1ull << bitsPerPixel;
    if (colours == 0) {
      // No count given (always so with the short header): the full table, or
      // as much of it as lies before the pixels.
      colours = most;
      // For example, with 8 bits, 4-byte entries and 64 bytes between the palette and the pixels,
      // 16 colours are read rather than 256.
      if (pixelOffset > paletteOffset) colours = std::min(colours, (pixelOffset - paletteOffset) / entrySize);
    }
    colours = std::min(colours, most);
    if (paletteOffset + colours * entrySize > size) return E_SURFACE_BAD_IMAGE;
    const uint8_t* entry = bytes + paletteOffset;
    for (uint64_t i = 0; i < colours; ++i, entry += entrySize) {
      // Entries are stored blue, green, red, so entry[2] goes to the low byte to give 0xAABBGGRR
      // with alpha forced to 255.
      palette[i] = entry[2] | (entry[1] << 8) | (entry[0] << 16) | 0xFF000000u;
    }
  }

  // Rows are padded to whole 32-bit words. Width 3 at 24 bits is 72 bits, (72 + 31) / 32 = 3
  // words, so 12 bytes: 9 of pixels and 3 of padding.
  const uint64_t rowBytes = (static_cast<uint64_t>(width) * bitsPerPixel + 31) / 32 * 4;
  // Comparing against size - pixelOffset, after checking pixelOffset <= size, avoids any overflow.
  // The product stays small because both sides are already bounded.
  if (pixelOffset > size || rowBytes * static_cast<uint64_t>(height) > size - pixelOffset) {
    return E_SURFACE_BAD_IMAGE;
  }
  if (!Reserve(out, static_cast<uint32_t>(width), static_cast<uint32_t>(height))) {
    *out = EDecodedImage{};
    return E_SURFACE_NO_DATA;
  }
  out->hasAlpha = alpha.bits > 0;

  for (int64_t row = 0; row < height; ++row) {
    const uint8_t* from = bytes + pixelOffset + static_cast<uint64_t>(row) * rowBytes;
    // Bottom-up files store the last row first, so file row 0 lands in y = height - 1.
    const int64_t y = topDown ? row : height - 1 - row;
    uint32_t* to = out->pixels.data() + static_cast<size_t>(y) * static_cast<size_t>(width);
    for (int64_t x = 0; x < width; ++x) {
      uint32_t word;
      switch (bitsPerPixel) {
        case 1:
          // The most significant bit is the leftmost pixel. For x = 10 that is byte 1, bit 7 - 2 =
          // 5.
          word = palette[(from[x >> 3] >> (7 - (x & 7))) & 1];
          break;
        case 4:
          // Even x takes the high nibble and odd x the low one.
          word = palette[(from[x >> 1] >> ((x & 1) ? 0 : 4)) & 15];
          break;
        case 8:
          word = palette[from[x]];
          break;
        default: {
          uint32_t pixel;
          if (bitsPerPixel == 16) {
            pixel = Read16(from + x * 2);
          } else if (bitsPerPixel == 24) {
            pixel = from[x * 3] | (from[x * 3 + 1] << 8) | (from[x * 3 + 2] << 16);
          } else {
            pixel = Read32(from + x * 4);
          }
          uint32_t a = alpha.bits > 0 ? alpha.Extract(pixel) : 255;
          // Red goes to the low byte and alpha to the top, matching the 0xAABBGGRR layout PNG
          // produces.
          word = red.Extract(pixel) | (green.Extract(pixel) << 8) | (blue.Extract(pixel) << 16) | (a << 24);
          break;
        }
      }
      to[x] = word;
    }
  }
  return E_SURFACE_OK;
}
