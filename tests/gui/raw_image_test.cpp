// Decoding eBM images into plain and alpha surfaces: every tag into every
// layout, row padding, the colour key, refusals of images whose rows do not
// fit their data, and the hand-over to the PNG/BMP loader.
#include "gui/raw_image.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "tests/gui/image_test_support.h"

namespace {

using tovali::art::EbmHeader;
using tovali::art::MakeEbm;
using tovali::art::Rgba;
using tovali::art::RgbaImage;
using tovali::test::Block;
using tovali::test::RawPixel;

class RawImageTest : public tovali::test::ImageDisplayTest {};

// One colour, red 0x12 green 0x34 blue 0x56 alpha 0x78, stored in each tag
// and decoded into each layout, read back as the bytes the surface holds.
TEST_F(RawImageTest, EveryTagIntoEveryLayout) {
  const uint32_t colour = Rgba(0x12, 0x34, 0x56, 0x78);
  struct Case {
    const char* tag;
    uint32_t flags;
    uint32_t stored;
  } cases[] = {
      {"32-", E_SURFACE_XBGR, 0x78563412},  // file layout: copied with its fourth byte
      {"32-", E_SURFACE_XRGB, 0x78123456},
      {"32-", E_SURFACE_RGB565, 0x11AA},
      {"32-", E_SURFACE_GREY8, 0x34},
      {"32a", E_SURFACE_XBGR, 0x78563412},
      {"32_", E_SURFACE_XBGR, 0x78563412},
      {"32_", E_SURFACE_XRGB, 0x78123456},  // file layout
      {"32_", E_SURFACE_RGB565, 0x11AA},
      {"32A", E_SURFACE_XRGB, 0x78123456},
      {"565", E_SURFACE_RGB565, 0x11AA},  // file layout
      {"565", E_SURFACE_XBGR, 0x00503410},  // widened, low bits of each channel 0
      {"565", E_SURFACE_XRGB, 0x00103450},
      {"8GA", E_SURFACE_GREY8, 0x34},  // the grey level is the green channel
      {"8GA", E_SURFACE_RGB565, 0x31A6},
      {"8GA", E_SURFACE_XBGR, 0x00343434},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " flags " + std::to_string(c.flags));
    RgbaImage image(3, 2, colour);
    std::vector<uint8_t> bytes = MakeEbm(c.tag, image);
    CeGLSurface surface;
    ASSERT_EQ(LoadImageToSurface(&surface, c.flags, Block(bytes), static_cast<uint32_t>(bytes.size()), nullptr), 0);
    EXPECT_EQ(surface.GetWidth(), 3u);
    EXPECT_EQ(surface.GetHeight(), 2u);
    EXPECT_EQ(tovali::test::FormatOf(surface), static_cast<int32_t>(c.flags >> 8));
    EXPECT_EQ(RawPixel(surface, 0, 0), c.stored);
    EXPECT_EQ(RawPixel(surface, 2, 1), c.stored);
  }
}

// Each row of a picture is kept apart: a picture whose rows differ must come
// out with each row in its place, also through the per-pixel paths.
TEST_F(RawImageTest, RowsAndColumnsKeepTheirPlaces) {
  RgbaImage image(5, 3);
  for (uint32_t y = 0; y < 3; ++y)
    for (uint32_t x = 0; x < 5; ++x) image.At(x, y) = Rgba(x * 40, y * 80, 200);
  for (const char* tag : {"32-", "32_", "565"}) {
    for (uint32_t flags : {E_SURFACE_XBGR, E_SURFACE_XRGB, E_SURFACE_RGB565}) {
      SCOPED_TRACE(std::string(tag) + " flags " + std::to_string(flags));
      std::vector<uint8_t> bytes = MakeEbm(tag, image);
      CeGLSurface surface;
      ASSERT_EQ(LoadImageToSurface(&surface, flags, Block(bytes), static_cast<uint32_t>(bytes.size()), nullptr), 0);
      for (int32_t y = 0; y < 3; ++y)
        for (int32_t x = 0; x < 5; ++x) {
          ECOLOR c = surface.GetPixel(x, y);
          EXPECT_NEAR(static_cast<int>(ERed(c)), x * 40, 8) << x << "," << y;
          EXPECT_NEAR(static_cast<int>(EGreen(c)), y * 80, 4) << x << "," << y;
          EXPECT_NEAR(static_cast<int>(EBlue(c)), 200, 8) << x << "," << y;
        }
    }
  }
}

// Wide rows go through the widening loops that work on several pixels at
// once: each pixel of a picture of many colours, with rows of a width that
// leaves a remainder, must come out as the same colour decoded alone does.
TEST_F(RawImageTest, WideRowsMatchTheirPixelsDecodedAlone) {
  constexpr uint32_t kWidth = 37, kHeight = 3;
  RgbaImage image(kWidth, kHeight);
  for (uint32_t y = 0; y < kHeight; ++y)
    for (uint32_t x = 0; x < kWidth; ++x) image.At(x, y) = Rgba(x * 7, 255 - x * 5, y * 90 + x, 40 + x * 3);
  struct Case {
    const char* tag;
    bool alpha;  // into a surface with alpha
  } cases[] = {{"32-", false}, {"32_", false}, {"565", false}, {"8GA", false},
               {"32a", true},  {"32A", true},  {"16A", true},  {"565", true}};
  for (const Case& c : cases) {
    for (uint32_t flags : {E_SURFACE_XBGR, E_SURFACE_XRGB, E_SURFACE_RGB565}) {
      if (c.alpha && flags == E_SURFACE_RGB565) continue;  // no such surface with alpha
      SCOPED_TRACE(std::string(c.tag) + (c.alpha ? " alpha" : " plain") + " flags " + std::to_string(flags));
      std::vector<uint8_t> bytes = MakeEbm(c.tag, image);
      CeGLSurface plain;
      CeGLSurfaceRGBA alpha;
      E2DSurfaceBase& wide = c.alpha ? static_cast<E2DSurfaceBase&>(alpha) : plain;
      ASSERT_EQ(c.alpha ? LoadImageToSurfaceRGBA(&alpha, flags, Block(bytes), static_cast<uint32_t>(bytes.size()), nullptr)
                        : LoadImageToSurface(&plain, flags, Block(bytes), static_cast<uint32_t>(bytes.size()), nullptr),
                0);
      for (uint32_t y = 0; y < kHeight; ++y) {
        for (uint32_t x = 0; x < kWidth; ++x) {
          std::vector<uint8_t> one = MakeEbm(c.tag, RgbaImage(1, 1, image.At(x, y)));
          CeGLSurface plainOne;
          CeGLSurfaceRGBA alphaOne;
          E2DSurfaceBase& single = c.alpha ? static_cast<E2DSurfaceBase&>(alphaOne) : plainOne;
          ASSERT_EQ(c.alpha ? LoadImageToSurfaceRGBA(&alphaOne, flags, Block(one), static_cast<uint32_t>(one.size()),
                                                     nullptr)
                            : LoadImageToSurface(&plainOne, flags, Block(one), static_cast<uint32_t>(one.size()),
                                                 nullptr),
                    0);
          ASSERT_EQ(RawPixel(wide, static_cast<int32_t>(x), static_cast<int32_t>(y)), RawPixel(single, 0, 0))
              << x << "," << y;
        }
      }
    }
  }
}

// A "565" row of odd width carries one padding pixel that is skipped.
TEST_F(RawImageTest, OddWidth565RowsSkipTheirPaddingPixel) {
  RgbaImage image(723, 2, Rgba(255, 0, 0));
  for (uint32_t x = 0; x < 723; ++x) image.At(x, 1) = Rgba(0, 0, 255);
  std::vector<uint8_t> bytes = MakeEbm("565", image);
  ASSERT_EQ(bytes.size(), 48u + 2 * 724 * 2);
  for (uint32_t flags : {E_SURFACE_RGB565, E_SURFACE_XBGR}) {
    CeGLSurface surface;
    ASSERT_EQ(LoadImageToSurface(&surface, flags, Block(bytes), static_cast<uint32_t>(bytes.size()), nullptr), 0);
    EXPECT_EQ(surface.GetWidth(), 723u);
    EXPECT_EQ(surface.GetPixel(722, 0), ERgb(0xF8, 0, 0));
    EXPECT_EQ(surface.GetPixel(0, 1), ERgb(0, 0, 0xF8));
    EXPECT_EQ(surface.GetPixel(722, 1), ERgb(0, 0, 0xF8));
  }
}

TEST_F(RawImageTest, ColourKeyComesFromTheHeader) {
  std::vector<uint8_t> bytes = MakeEbm("32-", RgbaImage(2, 2, Rgba(1, 2, 3)), 0x00123456);
  CeGLSurface surface;
  ASSERT_EQ(LoadImageToSurface(&surface, 0, Block(bytes), static_cast<uint32_t>(bytes.size()), nullptr), 0);
  EXPECT_EQ(surface.GetColorKey(), 0x00123456u);
}

TEST_F(RawImageTest, GreyLevelsOn565) {
  RgbaImage image(2, 1);
  image.At(0, 0) = Rgba(0, 0xFF, 0);
  image.At(1, 0) = Rgba(0, 0x80, 0);
  std::vector<uint8_t> bytes = MakeEbm("8GA", image);
  CeGLSurface surface;
  ASSERT_EQ(LoadImageToSurface(&surface, E_SURFACE_RGB565, Block(bytes), static_cast<uint32_t>(bytes.size()), nullptr),
            0);
  EXPECT_EQ(RawPixel(surface, 0, 0), 0xFFFFu);
  EXPECT_EQ(RawPixel(surface, 1, 0), 0x8410u);
}

TEST_F(RawImageTest, MagentaOf565WidensWithoutLowBits) {
  std::vector<uint8_t> bytes = MakeEbm("565", RgbaImage(1, 1, Rgba(255, 0, 255)));
  CeGLSurface surface;
  ASSERT_EQ(LoadImageToSurface(&surface, 0, Block(bytes), static_cast<uint32_t>(bytes.size()), nullptr), 0);
  EXPECT_EQ(RawPixel(surface, 0, 0), 0x00F800F8u);
  // The key stays as stored: reducing it is the sprite loader's business.
  EXPECT_EQ(surface.GetColorKey(), 0x00FF00FFu);
}

// Images whose header promises more than the data holds are refused and the
// surface keeps what it held; the owned buffer is released (the sanitizer
// build checks that nothing leaks or is read past its end).
TEST_F(RawImageTest, RowsThatDoNotFitAreRefused) {
  const std::vector<uint8_t> good = MakeEbm("32-", RgbaImage(4, 4, Rgba(9, 9, 9)));
  struct Case {
    const char* what;
    std::vector<uint8_t> bytes;
  };
  std::vector<Case> cases;
  cases.push_back({"one byte short", std::vector<uint8_t>(good.begin(), good.end() - 1)});
  cases.push_back({"header only", std::vector<uint8_t>(good.begin(), good.begin() + 48)});
  std::vector<uint8_t> tall = good;
  tall[12] = 200;  // height 200
  cases.push_back({"height beyond the data", tall});
  std::vector<uint8_t> offset = good;
  offset[40] = 49;  // first row one byte later
  cases.push_back({"offset beyond the data", offset});
  std::vector<uint8_t> far = good;
  far[43] = 0xFF;  // first row some 4 GB away
  cases.push_back({"offset past 32 bits", far});
  std::vector<uint8_t> wide = good;
  wide[8] = 0xFF;
  wide[9] = 0x3F;  // width 16383: rows of 64 KB
  cases.push_back({"width beyond the data", wide});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    CeGLSurface surface;
    ASSERT_EQ(display_.CreateSurface(&surface, 7, 7), 0);
    EXPECT_EQ(LoadImageToSurface(&surface, 0, Block(c.bytes), static_cast<uint32_t>(c.bytes.size()), nullptr),
              E_SURFACE_BAD_IMAGE);
    EXPECT_EQ(surface.GetWidth(), 7u);
    CeGLSurfaceRGBA rgba;
    EXPECT_EQ(LoadImageToSurfaceRGBA(&rgba, 0, Block(c.bytes), static_cast<uint32_t>(c.bytes.size()), nullptr),
              E_SURFACE_BAD_IMAGE);
  }
}

TEST_F(RawImageTest, SeparateHeaderReadsRowsFromTheCallersData) {
  // The rows of two frames after one header; the second frame is decoded
  // with a header of its own pointing at its rows (offset 0 from its data).
  std::vector<uint8_t> whole = MakeEbm("32-", RgbaImage(2, 2, Rgba(7, 8, 9)));
  uint8_t header[48];
  std::memcpy(header, whole.data(), 48);
  std::vector<uint8_t> rows(whole.begin() + 48, whole.end());
  header[40] = 0;
  CeGLSurface surface;
  EXPECT_EQ(LoadImageToSurface(&surface, 0, rows.data(), static_cast<uint32_t>(rows.size()), header), 0);
  EXPECT_EQ(surface.GetPixel(1, 1), ERgb(7, 8, 9));
  // The caller keeps its data: too few rows are refused without a release.
  EXPECT_EQ(LoadImageToSurface(&surface, 0, rows.data(), static_cast<uint32_t>(rows.size() - 4), header),
            E_SURFACE_BAD_IMAGE);
}

TEST_F(RawImageTest, ArgumentsAndDisplay) {
  CeGLSurface surface;
  // Neither check releases the buffer (the test does).
  void* block = EMemAlloc(64);
  EXPECT_EQ(LoadImageToSurface(&surface, 0, nullptr, 64, nullptr), E_SURFACE_BAD_ARGUMENT);
  EXPECT_EQ(LoadImageToSurface(&surface, 0, block, 0, nullptr), E_SURFACE_BAD_ARGUMENT);
  ClearDisplay();
  EXPECT_EQ(LoadImageToSurface(&surface, 0, block, 64, nullptr), CE_E_NO_DISPLAY);
  EXPECT_EQ(LoadImageToSurfaceRGBA(nullptr, 0, block, 64, nullptr), CE_E_NO_DISPLAY);
  EMemFree(block);
}

// Data that is not an eBM image, or an eBM the decoder does not take, goes to
// the platform's loader; its answer comes back and the buffer is released.
TEST_F(RawImageTest, OtherDataGoesToThePlatformLoader) {
  std::vector<uint8_t> sixteenA = MakeEbm("16A", RgbaImage(2, 2, Rgba(1, 2, 3)));
  std::vector<uint8_t> nonStandard = MakeEbm("56i", RgbaImage(2, 2, Rgba(1, 2, 3)));
  std::vector<uint8_t> unknownTag = MakeEbm("32-", RgbaImage(2, 2, Rgba(1, 2, 3)));
  unknownTag[6] = 'x';
  std::vector<uint8_t> tiny = {'e', 'B', 'M', 0, '3', '2', '-', 0};
  for (const auto* bytes : {&sixteenA, &nonStandard, &unknownTag, &tiny}) {
    CeGLSurface surface;
    EXPECT_EQ(LoadImageToSurface(&surface, 0, Block(*bytes), static_cast<uint32_t>(bytes->size()), nullptr),
              E_SURFACE_BAD_IMAGE);
  }
  // A small BMP: 2 x 1, 24 bits, bottom-up, rows padded to 4 bytes.
  std::vector<uint8_t> bmp = {'B', 'M', 62, 0, 0, 0, 0, 0, 0, 0, 54, 0, 0, 0,
                              40, 0, 0, 0, 2, 0, 0, 0, 1, 0, 0, 0, 1, 0, 24, 0, 0, 0, 0, 0,
                              8, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0,
                              0x30, 0x20, 0x10, 0x60, 0x50, 0x40, 0, 0};
  CeGLSurface surface;
  ASSERT_EQ(LoadImageToSurface(&surface, 0, Block(bmp), static_cast<uint32_t>(bmp.size()), nullptr), 0);
  EXPECT_EQ(surface.GetPixel(0, 0), ERgb(0x10, 0x20, 0x30));
  EXPECT_EQ(surface.GetPixel(1, 0), ERgb(0x40, 0x50, 0x60));
}

TEST_F(RawImageTest, AlphaSurfacesKeepAlpha) {
  const uint32_t colour = Rgba(0x12, 0x34, 0x56, 0x78);
  struct Case {
    const char* tag;
    uint32_t flags;
    uint32_t stored;
  } cases[] = {
      {"32a", E_SURFACE_XBGR, 0x78563412},
      {"32a", E_SURFACE_XRGB, 0x78123456},
      {"32A", E_SURFACE_XRGB, 0x78123456},
      {"32A", E_SURFACE_XBGR, 0x78563412},
      {"16A", E_SURFACE_XBGR, 0x78503410},  // 5-6-5 widened, alpha kept
      {"16A", E_SURFACE_XRGB, 0x78103450},
      {"565", E_SURFACE_XBGR, 0x00503410},  // no alpha in the file: 0
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + " flags " + std::to_string(c.flags));
    std::vector<uint8_t> bytes = MakeEbm(c.tag, RgbaImage(3, 1, colour));
    CeGLSurfaceRGBA surface;
    ASSERT_EQ(
        LoadImageToSurfaceRGBA(&surface, c.flags, Block(bytes), static_cast<uint32_t>(bytes.size()), nullptr), 0);
    EXPECT_EQ(RawPixel(surface, 2, 0), c.stored);
  }
}

TEST(RawImageProbeTest, GreyAndAlphaTags) {
  struct Case {
    const char* tag;
    int32_t grey;
    int32_t alpha;
  } cases[] = {{"8GA", 1, 0}, {"32A", 0, 1}, {"32a", 0, 1}, {"16A", 0, 1},
               {"32_", 0, 0}, {"32-", 0, 0}, {"565", 0, 0}};
  for (const Case& c : cases) {
    std::vector<uint8_t> bytes = MakeEbm(c.tag, RgbaImage(1, 1));
    EXPECT_EQ(IsGreyImage(bytes.data(), static_cast<uint32_t>(bytes.size())), c.grey) << c.tag;
    EXPECT_EQ(ImageHasAlpha(bytes.data(), static_cast<uint32_t>(bytes.size())), c.alpha) << c.tag;
  }
  std::vector<uint8_t> bytes = MakeEbm("8GA", RgbaImage(1, 1));
  EXPECT_EQ(IsGreyImage(nullptr, 10), 4);
  EXPECT_EQ(ImageHasAlpha(bytes.data(), 0), 4);
  EXPECT_EQ(IsGreyImage(bytes.data(), 47), 0);
  bytes[1] = 'X';
  EXPECT_EQ(IsGreyImage(bytes.data(), static_cast<uint32_t>(bytes.size())), 0);
}

}  // namespace
