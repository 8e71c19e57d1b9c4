// Anti-aliased lines, masked blits and scaled blits, checked on the pixels of
// memory surfaces. Lines are drawn white on black, so a pixel's red channel
// is the opacity it was laid with.
#include "gui/drawing.h"

#include <gtest/gtest.h>

#include <vector>

#include "foundation/result_codes.h"
#include "tests/gui/image_test_support.h"

namespace {

using tovali::test::RawPixel;

constexpr ECOLOR kWhite = ERgb(255, 255, 255);

efcFixed F(double v) { return efcFixed(v); }

class LineTest : public ::testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(surface_.Create(64, 64, E_PIXELFORMAT_XBGR), 0); }
  uint32_t Opacity(int32_t x, int32_t y) const { return ERed(surface_.GetPixel(x, y)); }
  int CountLit() const {
    int lit = 0;
    for (int32_t y = 0; y < 64; ++y)
      for (int32_t x = 0; x < 64; ++x) lit += surface_.GetPixel(x, y) != 0;
    return lit;
  }
  // Pixels of a column drawn solid.
  int SolidInColumn(int32_t x) const {
    int solid = 0;
    for (int32_t y = 0; y < 64; ++y) solid += surface_.GetPixel(x, y) == kWhite;
    return solid;
  }
  CeGLSurface surface_;
};

TEST(FixedPartsTest, TruncateTowardZero) {
  EXPECT_EQ(FixedIntPart(F(2.75)), 2);
  EXPECT_EQ(FixedIntPart(F(-2.75)), -2);
  EXPECT_EQ(FixedFracPart(F(2.75)), F(0.75));
  EXPECT_EQ(FixedFracPart(F(-2.75)), F(-0.75));
}

TEST_F(LineTest, StraightLinesAreOnePlatformLine) {
  DrawLineAA(&surface_, F(10), F(10), F(20), F(10), kWhite);
  for (int32_t x = 10; x <= 20; ++x) EXPECT_EQ(surface_.GetPixel(x, 10), kWhite) << x;
  EXPECT_EQ(CountLit(), 11);
}

TEST_F(LineTest, ZeroLengthDrawsNothing) {
  DrawLineAA(&surface_, F(10), F(10), F(10), F(10), kWhite);
  DrawThickLineAA(&surface_, F(10), F(10), F(10), F(10), kWhite, 5);
  DrawThickLineAA(&surface_, F(5), F(5), F(30), F(40), kWhite, 0);
  EXPECT_EQ(CountLit(), 0);
}

// Integer end points on a shallow line: each end half covered on its row.
TEST_F(LineTest, EndGapsOfIntegerEnds) {
  DrawLineAA(&surface_, F(10), F(10), F(20), F(15), kWhite);
  EXPECT_EQ(Opacity(10, 10), 127u);
  EXPECT_EQ(Opacity(10, 11), 0u);
  EXPECT_EQ(Opacity(20, 15), 127u);
  EXPECT_EQ(Opacity(20, 16), 0u);
  // Between the ends the two rows of a column share the full weight.
  for (int32_t x = 11; x < 20; ++x) {
    uint32_t sum = 0;
    for (int32_t y = 0; y < 64; ++y) sum += Opacity(x, y);
    EXPECT_NEAR(static_cast<int>(sum), 255, 2) << x;
  }
}

// A line as steep as it is wide walks along y: the first end's weights go to
// two neighbouring columns of one row, not to two rows.
TEST_F(LineTest, EqualSlopeCountsAsSteep) {
  DrawLineAA(&surface_, F(10.2), F(20), F(20.2), F(30), kWhite);
  EXPECT_EQ(Opacity(10, 20), 102u);
  EXPECT_EQ(Opacity(11, 20), 25u);
  EXPECT_EQ(Opacity(10, 19), 0u);
}

TEST_F(LineTest, ThickStraightLinesCoverTheirWidth) {
  struct Case {
    int32_t width;
    int32_t first;
    int32_t last;
  } cases[] = {{3, 9, 11}, {2, 10, 11}, {4, 9, 12}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.width);
    surface_.FillRect(nullptr, 0);
    DrawThickLineAA(&surface_, F(10), F(5), F(10), F(40), kWhite, c.width);
    for (int32_t x = 0; x < 20; ++x)
      EXPECT_EQ(SolidInColumn(x), x >= c.first && x <= c.last ? 36 : 0) << "column " << x;
    surface_.FillRect(nullptr, 0);
    DrawThickLineAA(&surface_, F(5), F(10), F(40), F(10), kWhite, c.width);
    for (int32_t y = 0; y < 20; ++y)
      EXPECT_EQ(surface_.GetPixel(20, y) == kWhite, y >= c.first && y <= c.last) << "row " << y;
  }
}

// On a slope of one half the band grows so that the solid part of each
// column matches the width (wide lines grow by half as much).
TEST_F(LineTest, ThickSlantedLinesKeepTheirWidth) {
  for (int32_t width : {2, 3, 4, 6}) {
    SCOPED_TRACE(width);
    surface_.FillRect(nullptr, 0);
    DrawThickLineAA(&surface_, F(0), F(20), F(60), F(50), kWhite, width);
    // Columns where the centre falls between two rows, so neither edge row is
    // fully covered.
    EXPECT_EQ(SolidInColumn(31), width);
    EXPECT_EQ(SolidInColumn(45), width);
  }
  surface_.FillRect(nullptr, 0);
  DrawThickLineAA(&surface_, F(5), F(5), F(30), F(40), kWhite, 1);
  CeGLSurface thin;
  ASSERT_EQ(thin.Create(64, 64, E_PIXELFORMAT_XBGR), 0);
  DrawLineAA(&thin, F(5), F(5), F(30), F(40), kWhite);
  for (int32_t y = 0; y < 64; ++y)
    for (int32_t x = 0; x < 64; ++x) ASSERT_EQ(surface_.GetPixel(x, y), thin.GetPixel(x, y));
}

// Lines that start left of the surface are cut there without wrapping
// opacities (the end gap of a negative coordinate exceeds one).
TEST_F(LineTest, LinesFromOutsideAreClipped) {
  // The last end's lower weight is 1.03 here: full, not 1.03 * 255 wrapped.
  DrawLineAA(&surface_, F(-10.3), F(3), F(0.3), F(8), kWhite);
  EXPECT_EQ(Opacity(0, 8), 255u);
  DrawThickLineAA(&surface_, F(-30), F(-30), F(100), F(90), kWhite, 5);
  EXPECT_GT(CountLit(), 0);
}

// --- Masked blits --------------------------------------------------------------

class MaskedBlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(destination_.Create(20, 4, E_PIXELFORMAT_XBGR), 0);
    ASSERT_EQ(mask_.Create(10, 1, E_PIXELFORMAT_GREY8), 0);
    for (int32_t x = 0; x < 10; ++x) SetMask(x, static_cast<uint8_t>(25 * x + 25));
  }
  void SetMask(int32_t x, uint8_t level) {
    ESurfaceInfo info;
    auto* p = static_cast<uint8_t*>(mask_.Lock(&info));
    p[info.originOffset + x * info.xStep] = level;
    mask_.Unlock();
  }
  // 255 * w >> 8: white over black through weight w.
  static uint32_t Grey(uint32_t w) { return ((255 * w) >> 8) * 0x010101u; }

  CeGLSurface destination_;
  CeGLSurface mask_;
};

TEST_F(MaskedBlitTest, SolidColourThroughAnEightBitMask) {
  ASSERT_EQ(BlitMasked(&destination_, 2, 1, nullptr, nullptr, &mask_, nullptr, CE_BLIT_SOLID, kWhite), 0);
  for (int32_t x = 0; x < 10; ++x) EXPECT_EQ(RawPixel(destination_, x + 2, 1), Grey(25 * x + 25)) << x;
  EXPECT_EQ(RawPixel(destination_, 1, 1), 0u);
  EXPECT_EQ(RawPixel(destination_, 12, 1), 0u);
  EXPECT_EQ(RawPixel(destination_, 2, 0), 0u);
}

TEST_F(MaskedBlitTest, ClippedEdgesSkipMaskColumns) {
  // Left of the surface: the first five mask columns are skipped.
  ASSERT_EQ(BlitMasked(&destination_, -5, 0, nullptr, nullptr, &mask_, nullptr, CE_BLIT_SOLID, kWhite), 0);
  for (int32_t x = 0; x < 5; ++x) EXPECT_EQ(RawPixel(destination_, x, 0), Grey(25 * (x + 5) + 25)) << x;
  EXPECT_EQ(RawPixel(destination_, 5, 0), 0u);
  // Past the right edge: cut there.
  ASSERT_EQ(BlitMasked(&destination_, 17, 2, nullptr, nullptr, &mask_, nullptr, CE_BLIT_SOLID, kWhite), 0);
  for (int32_t x = 17; x < 20; ++x) EXPECT_EQ(RawPixel(destination_, x, 2), Grey(25 * (x - 17) + 25)) << x;
  // Within a clip rectangle, and above it.
  ERect clip{4, 3, 8, 4};
  destination_.SetClipRect(&clip);
  ASSERT_EQ(BlitMasked(&destination_, 0, 3, nullptr, nullptr, &mask_, nullptr, CE_BLIT_SOLID, kWhite), 0);
  EXPECT_EQ(RawPixel(destination_, 3, 3), 0u);
  for (int32_t x = 4; x < 8; ++x) EXPECT_EQ(RawPixel(destination_, x, 3), Grey(25 * x + 25)) << x;
  EXPECT_EQ(RawPixel(destination_, 8, 3), 0u);
  EXPECT_EQ(BlitMasked(&destination_, 0, 2, nullptr, nullptr, &mask_, nullptr, CE_BLIT_SOLID, kWhite), 0);
  EXPECT_EQ(RawPixel(destination_, 4, 2), 0u);
}

TEST_F(MaskedBlitTest, SourcePixelsAndOpacity) {
  CeGLSurface source;
  ASSERT_EQ(source.Create(10, 1, E_PIXELFORMAT_XBGR), 0);
  source.FillRect(nullptr, ERgb(200, 100, 0));
  ERect maskRect{9, 0, 10, 1};  // level 250
  ASSERT_EQ(BlitMasked(&destination_, 0, 0, &source, nullptr, &mask_, &maskRect, 0, 0), 0);
  EXPECT_EQ(RawPixel(destination_, 0, 0), ERgb(200 * 250 >> 8, 100 * 250 >> 8, 0));
  EXPECT_EQ(RawPixel(destination_, 1, 0), 0u);
  // Opacity 128 in bits 24-31: w = (250 * 128 + 510) >> 8 = 126.
  ASSERT_EQ(BlitMasked(&destination_, 0, 1, &source, nullptr, &mask_, &maskRect, CE_BLIT_OPACITY, 128u << 24), 0);
  EXPECT_EQ(RawPixel(destination_, 0, 1), ERgb(200 * 126 >> 8, 100 * 126 >> 8, 0));
}

// A fully opaque 5-6-5 mask goes 63/64 of the way, not all of it.
TEST(MaskedBlit565Test, OpaqueMaskGoesSixtyThreeSixtyFourths) {
  CeGLSurface destination, mask;
  ASSERT_EQ(destination.Create(2, 1, E_PIXELFORMAT_RGB565), 0);
  ASSERT_EQ(mask.Create(2, 1, E_PIXELFORMAT_RGB565), 0);
  mask.FillRect(nullptr, ERgb(0, 255, 0));
  ASSERT_EQ(BlitMasked(&destination, 0, 0, nullptr, nullptr, &mask, nullptr, CE_BLIT_SOLID, kWhite), 0);
  EXPECT_EQ(RawPixel(destination, 0, 0), 0xF7DEu);
  // The same mask over a 32-bit destination weighs 252 of 256.
  CeGLSurface wide;
  ASSERT_EQ(wide.Create(2, 1, E_PIXELFORMAT_XBGR), 0);
  ASSERT_EQ(BlitMasked(&wide, 0, 0, nullptr, nullptr, &mask, nullptr, CE_BLIT_SOLID, kWhite), 0);
  EXPECT_EQ(RawPixel(wide, 1, 0), ((255u * 252) >> 8) * 0x010101u);
}

TEST_F(MaskedBlitTest, Refusals) {
  CeGLSurface empty, source565, mask32;
  ASSERT_EQ(source565.Create(10, 1, E_PIXELFORMAT_RGB565), 0);
  ASSERT_EQ(mask32.Create(10, 1, E_PIXELFORMAT_XBGR), 0);
  EXPECT_EQ(BlitMasked(&destination_, 0, 0, nullptr, nullptr, &mask_, nullptr, 0, 0), 4);
  EXPECT_EQ(BlitMasked(&empty, 0, 0, nullptr, nullptr, &mask_, nullptr, CE_BLIT_SOLID, 0), 4);
  EXPECT_EQ(BlitMasked(&destination_, 0, 0, &empty, nullptr, &mask_, nullptr, 0, 0), 4);
  EXPECT_EQ(BlitMasked(&destination_, 0, 0, &source565, nullptr, &mask_, nullptr, 0, 0), 3);
  EXPECT_EQ(BlitMasked(&destination_, 0, 0, nullptr, nullptr, &mask32, nullptr, CE_BLIT_SOLID, kWhite), 3);
  // A refused call leaves every surface unlocked.
  EXPECT_EQ(destination_.GetLockCount(), 0);
  EXPECT_EQ(mask32.GetLockCount(), 0);
  EXPECT_EQ(source565.GetLockCount(), 0);
  // Without a mask it is the platform's blit, key and all.
  CeGLSurface source;
  ASSERT_EQ(source.Create(3, 1, E_PIXELFORMAT_XBGR), 0);
  source.FillRect(nullptr, ERgb(1, 2, 3));
  EXPECT_EQ(BlitMasked(&destination_, 1, 0, &source, nullptr, nullptr, nullptr, 0, 0), 0);
  EXPECT_EQ(destination_.GetPixel(3, 0), ERgb(1, 2, 3));
}

// --- Scaled blits ---------------------------------------------------------------

class StretchBlitTest : public ::testing::Test {
 protected:
  void SetUp() override {
    ASSERT_EQ(source_.Create(10, 2, E_PIXELFORMAT_XBGR), 0);
    for (int32_t x = 0; x < 10; ++x) {
      source_.PutPixel(x, 0, ERgb(10 * x + 10, 0, 0));
      source_.PutPixel(x, 1, ERgb(10 * x + 10, 0, 0));
    }
    ASSERT_EQ(destination_.Create(40, 4, E_PIXELFORMAT_XBGR), 0);
  }
  CeGLSurface source_;
  CeGLSurface destination_;
};

// One pixel more than the source is drawn unscaled: no column doubles.
TEST_F(StretchBlitTest, WithinOnePixelStaysUnscaled) {
  ERect rect{5, 0, 16, 2};
  ASSERT_EQ(StretchBlit(&destination_, &rect, &source_, nullptr, 0, 0, 0, 0), 0);
  std::vector<uint32_t> reds;
  for (int32_t x = 5; x < 16; ++x)
    if (uint32_t r = ERed(destination_.GetPixel(x, 0))) reds.push_back(r);
  EXPECT_EQ(reds, (std::vector<uint32_t>{10, 20, 30, 40, 50, 60, 70, 80, 90, 100}));
  EXPECT_EQ(destination_.GetPixel(4, 0), 0u);
  EXPECT_EQ(destination_.GetPixel(16, 0), 0u);
}

TEST_F(StretchBlitTest, DoubleWidthFillsTheRectangle) {
  ERect rect{0, 0, 20, 4};
  ASSERT_EQ(StretchBlit(&destination_, &rect, &source_, nullptr, 0, 0, 0, 0), 0);
  for (int32_t y = 0; y < 4; ++y)
    for (int32_t x = 0; x < 20; ++x)
      EXPECT_EQ(ERed(destination_.GetPixel(x, y)), static_cast<uint32_t>(10 * (x / 2) + 10)) << x << "," << y;
  EXPECT_EQ(destination_.GetPixel(20, 1), 0u);
  // The destination's own clip rectangle comes back afterwards.
  ERect clip;
  destination_.GetClipRect(&clip);
  EXPECT_EQ(clip.right, 40);
  EXPECT_EQ(clip.bottom, 4);
}

TEST_F(StretchBlitTest, MissingAndEmptyRectangles) {
  ERect rect{0, 0, 20, 2};
  EXPECT_EQ(StretchBlit(&destination_, &rect, nullptr, nullptr, 0, 0, 0, 0), CE_E_LAYOUT);
  ERect outside{50, 0, 60, 2};
  EXPECT_EQ(StretchBlit(&destination_, &outside, &source_, nullptr, 0, 0, 0, 0), 0);
  ERect empty{3, 0, 3, 1};
  EXPECT_EQ(StretchBlit(&destination_, &rect, &source_, &empty, 0, 0, 0, 0), 0);
  for (int32_t x = 0; x < 40; ++x) EXPECT_EQ(destination_.GetPixel(x, 0), 0u);
}

TEST(XorRectTest, InvertsTheOutlineOnce) {
  CeGLSurface surface;
  ASSERT_EQ(surface.Create(6, 6, E_PIXELFORMAT_RGB565), 0);
  ERect rect{1, 1, 5, 4};
  XorRect(&surface, &rect);
  int inverted = 0;
  for (int32_t y = 0; y < 6; ++y)
    for (int32_t x = 0; x < 6; ++x) inverted += RawPixel(surface, x, y) == 0xFFFF;
  EXPECT_EQ(inverted, 10);  // 4 + 4 along top and bottom, 1 + 1 between
  EXPECT_EQ(RawPixel(surface, 2, 2), 0u);
}

}  // namespace
