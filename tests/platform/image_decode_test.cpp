// Image decoding: PNG kinds through libpng, the BMP variants our reader
// accepts, and damaged or truncated files, which are refused without reading
// past the buffer (each input is an exact-size copy, so the address sanitizer
// sees any overrun).
#include "platform/image_decode.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <string>
#include <vector>

#include "platform/surface.h"

namespace {

// One image as a test builds it or as it is expected back: width times height colour words in
// 0xAABBGGRR order, so red sits in the low byte and alpha in the high byte.
struct Picture {
  uint32_t width, height;
  std::vector<uint32_t> pixels;  // 0xAABBGGRR, rows top first
};

// Full alpha in the top byte. Each colour below adds its channels to it, so red is 0x0000FF and
// blue is 0xFF0000.
constexpr uint32_t kOpaque = 0xFF000000;
constexpr uint32_t kRed = kOpaque | 0x0000FF, kGreen = kOpaque | 0x00FF00, kBlue = kOpaque | 0xFF0000;
constexpr uint32_t kWhite = kOpaque | 0xFFFFFF, kBlack = kOpaque, kMagenta = kOpaque | 0xFF00FF;

// Colours every layout holds exactly; 3 wide so rows of 1, 4, 8, 16 and 24
// bits per pixel need padding.
const Picture kSix{3, 2, {kRed, kGreen, kBlue, kWhite, kBlack, kMagenta}};

// Appends the value little-endian, low byte first, as every BMP header field is stored.
void Put16(std::vector<uint8_t>& b, uint32_t v) {
  b.push_back(v & 0xFF);
  b.push_back((v >> 8) & 0xFF);
}
// A 32-bit little-endian word built from two 16-bit halves, low half first.
void Put32(std::vector<uint8_t>& b, uint32_t v) {
  Put16(b, v & 0xFFFF);
  Put16(b, v >> 16);
}

// How a test BMP is laid out.
struct BmpLayout {
  // Label printed with every failed expectation, so a broken layout can be named.
  const char* what = "";
  // 12 selects the core header. Other sizes get the 40-byte fields, and the rest of the header up
  // to headerSize is filled with zeros.
  uint32_t headerSize = 40;
  uint16_t bitsPerPixel = 24;
  uint32_t compression = 0;
  // Left empty, BuildBmp falls back to 5-5-5 for 16 bits and 8-bit channels otherwise. The alpha
  // mask is used only when a fourth entry is present.
  std::vector<uint32_t> masks;    // R, G, B[, A]
  // Colours in the Picture form. They are written to the file as blue, green, red, plus a reserved
  // zero byte outside the core header.
  std::vector<uint32_t> palette;  // colour words
  bool topDown = false;
};

// Scales an 8-bit channel to the width of the mask and shifts it into place. For mask 0x7C00,
// shift is 10 and bits is 5, so 0xFF becomes 0x1F << 10 = 0x7C00. A zero mask returns early
// because ctz of zero is undefined.
uint32_t PackByMask(uint32_t value8, uint32_t mask) {
  if (mask == 0) return 0;
  int shift = __builtin_ctz(mask);
  int bits = 32 - __builtin_clz(mask >> shift);
  uint32_t v = bits >= 8 ? value8 << (bits - 8) : value8 >> (8 - bits);
  return v << shift;
}

// Writes a BMP file of the picture in the given layout.
std::vector<uint8_t> BuildBmp(const Picture& pic, const BmpLayout& layout) {
  // Compression 3 and 6 are the two codes that carry channel masks.
  const bool bitfields = layout.compression == 3 || layout.compression == 6;
  const bool core = layout.headerSize == 12;
  // Masks take their own bytes after the header only with a 40-byte header. Larger headers hold
  // them inside: for 52, the 40 fields plus three masks reach 14 + 52.
  const uint32_t maskBytes = (layout.headerSize == 40 && bitfields) ? static_cast<uint32_t>(layout.masks.size() * 4) : 0;
  const uint32_t entry = core ? 3 : 4;
  // With the 14-byte file header, the 8-bit palette layout gives 14 + 40 + 6 * 4 = 78.
  const uint32_t pixelOffset = 14 + layout.headerSize + maskBytes + static_cast<uint32_t>(layout.palette.size()) * entry;
  // Rows round up to whole 4-byte words. Three 24-bit pixels are 72 bits, so (72 + 31) / 32 * 4 =
  // 12 bytes, 9 of them pixels and 3 padding.
  const uint32_t rowBytes = (pic.width * layout.bitsPerPixel + 31) / 32 * 4;

  std::vector<uint8_t> b = {'B', 'M'};
  Put32(b, pixelOffset + rowBytes * pic.height);
  Put32(b, 0);
  Put32(b, pixelOffset);
  Put32(b, layout.headerSize);
  if (core) {
    Put16(b, pic.width);
    Put16(b, pic.height);
    Put16(b, 1);
    Put16(b, layout.bitsPerPixel);
  } else {
    Put32(b, pic.width);
    // A top-down picture stores its height negated, as a two's-complement word.
    Put32(b, layout.topDown ? static_cast<uint32_t>(-static_cast<int32_t>(pic.height)) : pic.height);
    Put16(b, 1);
    Put16(b, layout.bitsPerPixel);
    Put32(b, layout.compression);
    Put32(b, rowBytes * pic.height);
    Put32(b, 2835);
    Put32(b, 2835);
    // Colours-used count, so the decoder knows how many palette entries follow.
    Put32(b, static_cast<uint32_t>(layout.palette.size()));
    Put32(b, 0);
    // Masks written here sit inside a header of 52 bytes or more, or straight after a 40-byte one.
    // In either case the loop pads the header up to pixelOffset before the palette.
    for (uint32_t m : layout.masks) Put32(b, m);
    while (b.size() < 14 + layout.headerSize + maskBytes) b.push_back(0);
  }
  for (uint32_t c : layout.palette) {
    b.push_back((c >> 16) & 0xFF);
    b.push_back((c >> 8) & 0xFF);
    b.push_back(c & 0xFF);
    if (!core) b.push_back(0);
  }
  // Checks that the offset arithmetic above matches the bytes actually written.
  EXPECT_EQ(b.size(), pixelOffset) << layout.what;
  for (uint32_t row = 0; row < pic.height; ++row) {
    // Bottom-up files store the picture's last row first.
    uint32_t y = layout.topDown ? row : pic.height - 1 - row;
    // Zero-filled, so row padding and unused index bits read as zero.
    std::vector<uint8_t> bytes(rowBytes, 0);
    for (uint32_t x = 0; x < pic.width; ++x) {
      uint32_t c = pic.pixels[y * pic.width + x];
      uint32_t r = c & 0xFF, g = (c >> 8) & 0xFF, bl = (c >> 16) & 0xFF, a = c >> 24;
      // Palette layouts store the index of the first entry whose RGB matches, with alpha ignored.
      // A colour absent from the palette would get index palette.size().
      if (!layout.palette.empty()) {
        uint32_t index = 0;
        while (index < layout.palette.size() && (layout.palette[index] & 0xFFFFFF) != (c & 0xFFFFFF)) ++index;
        uint32_t bit = x * layout.bitsPerPixel;
        // Indices are packed from the high end of each byte. At 4 bits, pixel 1 has bit 4 and
        // shift 8 - 4 - 4 = 0, so it is the low nibble. At 1 bit, pixel 8 lands in the high bit of
        // byte 1.
        bytes[bit / 8] |= static_cast<uint8_t>(index << (8 - layout.bitsPerPixel - bit % 8));
        continue;
      }
      uint32_t raw;
      std::vector<uint32_t> masks = layout.masks;
      // With 32 bits and no masks, the top byte has no mask and stays zero. That is how the 32-bit
      // layout's fourth byte carries no alpha.
      if (masks.empty()) {
        masks = layout.bitsPerPixel == 16 ? std::vector<uint32_t>{0x7C00, 0x3E0, 0x1F}
                                          : std::vector<uint32_t>{0xFF0000, 0xFF00, 0xFF};
      }
      raw = PackByMask(r, masks[0]) | PackByMask(g, masks[1]) | PackByMask(bl, masks[2]) |
            (masks.size() > 3 ? PackByMask(a, masks[3]) : 0);
      // Writes the packed word little-endian, taking bitsPerPixel / 8 bytes. A 24-bit pixel
      // therefore drops the word's top byte.
      for (int k = 0; k < layout.bitsPerPixel / 8; ++k) bytes[x * layout.bitsPerPixel / 8 + k] = (raw >> (8 * k)) & 0xFF;
    }
    b.insert(b.end(), bytes.begin(), bytes.end());
  }
  return b;
}

BmpLayout L(const char* what, uint32_t headerSize, uint16_t bitsPerPixel, uint32_t compression = 0,
            std::vector<uint32_t> masks = {}, std::vector<uint32_t> palette = {}, bool topDown = false) {
  BmpLayout layout;
  layout.what = what;
  layout.headerSize = headerSize;
  layout.bitsPerPixel = bitsPerPixel;
  layout.compression = compression;
  layout.masks = std::move(masks);
  layout.palette = std::move(palette);
  layout.topDown = topDown;
  return layout;
}

const std::vector<uint32_t> kSixPalette = {kRed, kGreen, kBlue, kWhite, kBlack, kMagenta};

// Every layout here must decode back to kSix exactly. Only the layouts given four masks carry
// alpha.
std::vector<BmpLayout> Layouts() {
  return {
      L("24-bit bottom-up", 40, 24),
      L("24-bit top-down", 40, 24, 0, {}, {}, true),
      L("32-bit, the fourth byte is not alpha", 40, 32),
      L("8-bit palette", 40, 8, 0, {}, kSixPalette),
      L("4-bit palette", 40, 4, 0, {}, kSixPalette),
      L("4-bit palette top-down", 40, 4, 0, {}, kSixPalette, true),
      L("16-bit 5-5-5", 40, 16),
      L("16-bit 5-6-5 bit fields", 40, 16, 3, {0xF800, 0x07E0, 0x001F}),
      L("32-bit bit fields in another order", 40, 32, 3, {0xFF, 0xFF00, 0xFF0000}),
      L("32-bit bit fields with alpha after a short header", 40, 32, 6, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
      L("52-byte header with masks", 52, 16, 3, {0x7C00, 0x3E0, 0x1F}),
      L("56-byte header with alpha", 56, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
      L("108-byte header", 108, 24),
      L("124-byte header with alpha", 124, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000}),
      L("12-byte core header, 24-bit", 12, 24),
      L("12-byte core header, 8-bit palette", 12, 8, 0, {}, kSixPalette),
  };
}

// Copies the input so the buffer ends exactly at the data. Without that, a read past the end could
// fall into a vector's spare capacity unnoticed.
int Decode(const std::vector<uint8_t>& bytes, EDecodedImage* out, uint64_t maxPixels = E_IMAGE_MAX_PIXELS) {
  std::vector<uint8_t> exact(bytes);  // exactly sized, so an overrun is caught
  return EDecodeImage(std::span<const uint8_t>(exact.data(), exact.size()), out, maxPixels);
}

TEST(BmpDecode, EveryVariantGivesTheSamePicture) {
  for (const BmpLayout& layout : Layouts()) {
    EDecodedImage image;
    ASSERT_EQ(Decode(BuildBmp(kSix, layout), &image), E_SURFACE_OK) << layout.what;
    EXPECT_EQ(image.width, 3u) << layout.what;
    EXPECT_EQ(image.height, 2u) << layout.what;
    EXPECT_EQ(image.pixels, kSix.pixels) << layout.what;
    // Expects alpha to be reported only when the layout has an alpha mask.
    EXPECT_EQ(image.hasAlpha, layout.masks.size() == 4) << layout.what;
  }
}

TEST(BmpDecode, OneBitAlphaAndChannelWidening) {
  // Nine 1-bit pixels need two bytes: the first eight fill byte 0 and the ninth is the high bit of
  // byte 1.
  Picture stripes{9, 1, {kBlack, kWhite, kBlack, kWhite, kWhite, kBlack, kBlack, kBlack, kWhite}};
  EDecodedImage image;
  ASSERT_EQ(Decode(BuildBmp(stripes, L("1-bit", 40, 1, 0, {}, {kBlack, kWhite})), &image), 0);
  EXPECT_EQ(image.pixels, stripes.pixels) << "bits run from the high end, across a byte";

  // One half-transparent blue pixel and one fully transparent pixel, both of which must keep their
  // colour and alpha words unchanged.
  Picture translucent{2, 1, {0x80FF0000, 0x00000000}};
  ASSERT_EQ(Decode(BuildBmp(translucent, L("alpha", 124, 32, 3, {0xFF0000, 0xFF00, 0xFF, 0xFF000000})), &image), 0);
  EXPECT_EQ(image.pixels, translucent.pixels);
  EXPECT_TRUE(image.hasAlpha);

  // 5-bit 16 widens to 16 * 255 / 31 = 131; 6-bit 32 to 32 * 255 / 63 = 129.
  Picture grey{1, 1, {kOpaque | 0x808080}};
  ASSERT_EQ(Decode(BuildBmp(grey, L("5-6-5", 40, 16, 3, {0xF800, 0x07E0, 0x001F})), &image), 0);
  EXPECT_EQ(image.pixels[0], kOpaque | ERgb(131, 129, 131));

  // An index past the palette's end is black, not a read past the table.
  std::vector<uint8_t> bytes = BuildBmp(Picture{1, 1, {kWhite}}, L("8-bit", 40, 8, 0, {}, {kRed, kWhite}));
  // A 1-pixel 8-bit row is 4 bytes, the index and then 3 padding bytes. So size - 4 is the index.
  bytes.back() = 0;  // padding byte; the index is the first pixel byte
  // 200 is far past the two-entry palette.
  bytes[bytes.size() - 4] = 200;
  ASSERT_EQ(Decode(bytes, &image), 0);
  EXPECT_EQ(image.pixels[0], kBlack);
}

TEST(BmpDecode, EveryTruncationIsRefused) {
  for (const BmpLayout& layout : Layouts()) {
    const std::vector<uint8_t> whole = BuildBmp(kSix, layout);
    // Every prefix is tried, from the empty file to one byte short, and none may yield pixels.
    for (size_t size = 0; size < whole.size(); ++size) {
      EDecodedImage image;
      std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<long>(size));
      ASSERT_EQ(Decode(cut, &image), E_SURFACE_BAD_IMAGE) << layout.what << " cut to " << size;
      EXPECT_TRUE(image.pixels.empty());
    }
  }
}

// Writes a little-endian word into a file image.
void Poke32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
  for (int k = 0; k < 4; ++k) b[at + k] = (v >> (8 * k)) & 0xFF;
}

// Offsets in the file: 10 is the pixel offset, 14 the header size, 18 width, 22 height, 28 the
// 16-bit bits per pixel and 30 compression.
TEST(BmpDecode, DamagedHeadersAreRefused) {
  const std::vector<uint8_t> good = BuildBmp(kSix, L("24-bit", 40, 24));
  struct Case {
    const char* what;
    size_t at;
    uint32_t value;
    bool word16;
  } cases[] = {
      {"pixel offset past the end", 10, 1000, false},
      {"pixel offset at the largest word", 10, 0xFFFFFFFF, false},
      {"unknown header size", 14, 64, false},
      {"header larger than the file", 14, 124, false},
      {"zero width", 18, 0, false},
      {"negative width", 18, 0xFFFFFFFF, false},
      {"width above the limit", 18, 16385, false},
      {"zero height", 22, 0, false},
      {"height above the limit", 22, 16385, false},
      {"top-down height above the limit", 22, static_cast<uint32_t>(-16385), false},
      {"most negative height", 22, 0x80000000, false},
      {"large sides whose rows are not there", 18, 16384, false},
      {"two bits per pixel", 28, 2, true},
      {"zero bits per pixel", 28, 0, true},
      {"run-length coding", 30, 1, false},
      {"embedded JPEG", 30, 4, false},
      {"bit fields on 24 bits", 30, 3, false},
  };
  for (const Case& c : cases) {
    std::vector<uint8_t> bad = good;
    if (c.word16) {
      bad[c.at] = c.value & 0xFF;
      bad[c.at + 1] = (c.value >> 8) & 0xFF;
    } else {
      Poke32(bad, c.at, c.value);
    }
    EDecodedImage image;
    EXPECT_EQ(Decode(bad, &image), E_SURFACE_BAD_IMAGE) << c.what;
  }
  std::vector<uint8_t> big = good;
  // Both sides at the 16384 limit, while the file still holds only the 3 by 2 rows.
  Poke32(big, 18, 16384);
  Poke32(big, 22, 16384);
  EDecodedImage image;
  EXPECT_EQ(Decode(big, &image), E_SURFACE_BAD_IMAGE) << "16384 x 16384 claimed by a tiny file";

  // A palette claimed larger than the file holds.
  std::vector<uint8_t> palette = BuildBmp(kSix, L("8-bit", 40, 8, 0, {}, kSixPalette));
  // Offset 46 is the colours-used field, 14 + 32. 200 entries at 4 bytes each would run far past
  // the end of the file.
  Poke32(palette, 46, 200);
  EXPECT_EQ(Decode(palette, &image), E_SURFACE_BAD_IMAGE);
}

// The first libpng call, given a null buffer, only measures the output size. The second writes
// into a buffer of that size, and the final resize keeps just the bytes written. A row stride of 0
// means tightly packed rows.
std::vector<uint8_t> EncodePng(uint32_t width, uint32_t height, uint32_t format, const std::vector<uint8_t>& pixels) {
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = width;
  image.height = height;
  image.format = format;
  png_alloc_size_t size = 0;
  EXPECT_TRUE(png_image_write_to_memory(&image, nullptr, &size, 0, pixels.data(), 0, nullptr));
  std::vector<uint8_t> bytes(size);
  EXPECT_TRUE(png_image_write_to_memory(&image, bytes.data(), &size, 0, pixels.data(), 0, nullptr));
  bytes.resize(size);
  return bytes;
}

// Each case is 2 by 1. Grey fills all three channels, and a missing alpha channel becomes 0xFF.
// Every kind is expected to report alpha, even RGB and grey.
TEST(PngDecode, KindsOfPng) {
  struct Case {
    const char* what;
    uint32_t format;
    std::vector<uint8_t> pixels;
    std::vector<uint32_t> expected;
  } cases[] = {
      {"RGBA", PNG_FORMAT_RGBA, {255, 0, 0, 255, 0, 0, 255, 7}, {kRed, 0x07000000 | 0xFF0000}},
      {"RGB", PNG_FORMAT_RGB, {0, 255, 0, 1, 2, 3}, {kGreen, kOpaque | ERgb(1, 2, 3)}},
      {"grey", PNG_FORMAT_GRAY, {0, 200}, {kBlack, kOpaque | 0xC8C8C8}},
      {"grey with alpha", PNG_FORMAT_GA, {255, 0, 10, 255}, {0x00FFFFFF, kOpaque | 0x0A0A0A}},
  };
  for (const Case& c : cases) {
    EDecodedImage image;
    ASSERT_EQ(Decode(EncodePng(2, 1, c.format, c.pixels), &image), E_SURFACE_OK) << c.what;
    EXPECT_EQ(image.width, 2u);
    EXPECT_EQ(image.pixels, c.expected) << c.what;
    EXPECT_TRUE(image.hasAlpha);
  }
}

TEST(PngDecode, DamagedAndOversizedFilesAreRefused) {
  std::vector<uint8_t> pixels(16 * 16 * 4);
  // Multiplying by 37 varies the bytes, so the compressed data is not a trivial run.
  for (size_t i = 0; i < pixels.size(); ++i) pixels[i] = static_cast<uint8_t>(i * 37);
  const std::vector<uint8_t> good = EncodePng(16, 16, PNG_FORMAT_RGBA, pixels);
  EDecodedImage image;
  ASSERT_EQ(Decode(good, &image), 0);

  // Only the closing chunk (the last 12 bytes) may go missing: the pixels are
  // all there by then.
  for (size_t size = 0; size < good.size() - 12; size += 7) {
    // Prefix lengths step by 7 to keep the loop short. The last one tried still stops before the
    // closing chunk.
    std::vector<uint8_t> cut(good.begin(), good.begin() + static_cast<long>(size));
    EXPECT_EQ(Decode(cut, &image), E_SURFACE_BAD_IMAGE) << "cut to " << size;
    EXPECT_TRUE(image.pixels.empty());
  }
  // A changed byte in the image data fails its checksum.
  std::vector<uint8_t> flipped = good;
  // XOR with 0x55 always changes the byte, so the checksum must fail.
  flipped[good.size() / 2] ^= 0x55;
  EXPECT_EQ(Decode(flipped, &image), E_SURFACE_BAD_IMAGE);

  std::vector<uint8_t> wide = EncodePng(20000, 1, PNG_FORMAT_GRAY, std::vector<uint8_t>(20000));
  EXPECT_EQ(Decode(wide, &image), E_SURFACE_BAD_IMAGE) << "a side above 16384";
  // 16 * 16 = 256 pixels, one more than the 255 allowed.
  EXPECT_EQ(Decode(good, &image, 255), E_SURFACE_BAD_IMAGE) << "more pixels than the caller allows";
}

// The kind comes from the leading bytes alone. Decoding still needs a full header after them.
TEST(ImageDecode, KindsAreToldByTheirSignature) {
  const uint8_t png[] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
  const uint8_t bmp[] = {'B', 'M'};
  const uint8_t other[] = {'G', 'I', 'F', '8'};
  EXPECT_EQ(EDetectImageKind(png), EImageKind::Png);
  EXPECT_EQ(EDetectImageKind(bmp), EImageKind::Bmp);
  EXPECT_EQ(EDetectImageKind(other), EImageKind::Unknown);
  EXPECT_EQ(EDetectImageKind({}), EImageKind::Unknown);
  EDecodedImage image;
  EXPECT_EQ(EDecodeImage(other, &image), E_SURFACE_BAD_IMAGE);
  EXPECT_EQ(EDecodeImage(png, &image), E_SURFACE_BAD_IMAGE) << "a signature alone";
}

}  // namespace
