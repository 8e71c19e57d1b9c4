// Surfaces: layouts and conversions, drawing, every blit mode with key,
// opacity and clipping, and the turned and scaled blit.
#include "platform/surface.h"

#include <gtest/gtest.h>

#include <chrono>
#include <cstring>
#include <random>
#include <string>
#include <utility>
#include <vector>

namespace {

// The four layouts that the per-format tests loop over.
const int32_t kFormats[] = {E_PIXELFORMAT_GREY8, E_PIXELFORMAT_RGB565, E_PIXELFORMAT_XRGB,
                            E_PIXELFORMAT_XBGR};

// A surface of `format` filled with `color`.
void Make(E2DSurface* s, uint32_t w, uint32_t h, int32_t format, ECOLOR color = 0) {
  // An ASSERT inside this void helper ends only the helper; the calling test goes on.
  ASSERT_EQ(s->Create(w, h, format), E_SURFACE_OK);
  s->FillRect(nullptr, color);
}

// Rounded blend of one channel: (s*o + d*(255-o) + 127) / 255. For s=200, d=20, o=64: 12800 + 3820
// + 127 = 16747, and 16747 / 255 gives 65.
uint32_t Mix(uint32_t s, uint32_t d, uint32_t o) { return (s * o + d * (255 - o) + 127) / 255; }

ECOLOR MixWord(ECOLOR s, ECOLOR d, uint32_t o) {
  return ERgb(Mix(ERed(s), ERed(d), o), Mix(EGreen(s), EGreen(d), o), Mix(EBlue(s), EBlue(d), o));
}

// A colour word holds red in its low byte, as the 0x80030201 case shows. 5-6-5 keeps the top bits
// of each channel and does not refill the low ones: 0x87 becomes 0x10 in five bits and reads back
// as 0x80. Grey keeps only green, 0x00RRGGBB swaps red and blue but keeps the top byte, and
// colour-word order stores the word unchanged.
TEST(SurfaceFormat, ColourWordConversions) {
  struct Case {
    const char* what;
    int32_t format;
    ECOLOR word;
    uint32_t pixel;
    ECOLOR back;
  } cases[] = {
      {"5-6-5 magenta", E_PIXELFORMAT_RGB565, 0xFF00FF, 0xF81F, 0x00F800F8},
      {"5-6-5 keeps the top bits of each channel", E_PIXELFORMAT_RGB565, ERgb(0x87, 0x43, 0x21), (0x10 << 11) | (0x10 << 5) | 0x04,
       ERgb(0x80, 0x40, 0x20)},
      {"5-6-5 white", E_PIXELFORMAT_RGB565, 0xFFFFFF, 0xFFFF, 0x00F8FCF8},
      {"grey takes green", E_PIXELFORMAT_GREY8, ERgb(10, 200, 30), 200, 0xC8C8C8},
      {"0x00RRGGBB swaps red and blue", E_PIXELFORMAT_XRGB, ERgb(1, 2, 3), 0x010203, ERgb(1, 2, 3)},
      {"0x00RRGGBB keeps alpha", E_PIXELFORMAT_XRGB, 0x80030201, 0x80010203, 0x80030201},
      {"colour-word order is the identity", E_PIXELFORMAT_XBGR, 0x12345678, 0x12345678, 0x12345678},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EColorToPixel(c.word, c.format), c.pixel) << c.what;
    EXPECT_EQ(EPixelToColor(c.pixel, c.format), c.back) << c.what;
  }
}

// Each case starts from a valid 8 x 8 surface with a custom key. A success must reset the key, the
// clip and the pixels; a failure must leave the surface invalid and width 0. Sides run from 1 to
// 16384, and layout 5 is unsupported.
TEST(SurfaceCreate, ResultsAndEmptyState) {
  struct Case {
    const char* what;
    uint32_t w, h;
    int32_t format;
    int result;
  } cases[] = {
      {"ordinary", 3, 2, E_PIXELFORMAT_XBGR, E_SURFACE_OK},
      {"largest side", 16384, 1, E_PIXELFORMAT_GREY8, E_SURFACE_OK},
      {"zero width", 0, 5, E_PIXELFORMAT_XBGR, E_SURFACE_BAD_ARGUMENT},
      {"zero height", 5, 0, E_PIXELFORMAT_XBGR, E_SURFACE_BAD_ARGUMENT},
      {"side above the limit", 16385, 1, E_PIXELFORMAT_XBGR, E_SURFACE_BAD_ARGUMENT},
      {"unknown layout", 4, 4, 5, E_SURFACE_UNSUPPORTED},
  };
  for (const Case& c : cases) {
    E2DSurface s;
    ASSERT_EQ(s.Create(8, 8, E_PIXELFORMAT_XBGR), E_SURFACE_OK);
    s.SetColorKey(0x123456);
    EXPECT_EQ(s.Create(c.w, c.h, c.format), c.result) << c.what;
    if (c.result == E_SURFACE_OK) {
      EXPECT_EQ(s.GetWidth(), c.w) << c.what;
      EXPECT_EQ(s.GetColorKey(), E_COLOR_KEY) << c.what;
      ERect clip;
      s.GetClipRect(&clip);
      EXPECT_EQ(clip.right, static_cast<int32_t>(c.w)) << c.what;
      EXPECT_EQ(s.GetPixel(static_cast<int32_t>(c.w) - 1, 0), 0u) << c.what;
    } else {
      // A failed creation never leaves the old pixels behind.
      EXPECT_FALSE(s.IsValid()) << c.what;
      EXPECT_EQ(s.GetWidth(), 0u) << c.what;
    }
  }
  // The RGBA surface takes only 32-bit layouts, and its default layout is XRGB. After Free, both
  // width and GetPixel read 0.
  E2DSurfaceRGBA rgba;
  EXPECT_EQ(rgba.Create(2, 2, E_PIXELFORMAT_RGB565), E_SURFACE_UNSUPPORTED);
  EXPECT_EQ(rgba.Create(2, 2), E_SURFACE_OK);
  EXPECT_EQ(rgba.GetFormat(), E_PIXELFORMAT_XRGB);
  rgba.Free();
  EXPECT_EQ(rgba.GetWidth(), 0u);
  EXPECT_EQ(rgba.GetPixel(0, 0), 0u);
}

// Pixels a caller overwrites at once are not zeroed, and a surface of the
// same size and layout keeps its memory; an ordinary creation still starts
// from zero, whatever the surface held before.
TEST(SurfaceCreate, UnzeroedKeepsTheMemoryOfTheSameSizeOnly) {
  E2DSurface s;
  ASSERT_EQ(s.Create(4, 3, E_PIXELFORMAT_XBGR), E_SURFACE_OK);
  s.FillRect(nullptr, 0x123456);
  const ERect small{1, 1, 2, 2};
  s.SetClipRect(&small);
  const uint8_t* before = s.Row(0);
  // The fourth argument false skips zeroing. With the same size and layout the same memory is
  // reused, yet the clip and key still reset.
  ASSERT_EQ(s.Create(4, 3, E_PIXELFORMAT_XBGR, false), E_SURFACE_OK);
  EXPECT_EQ(s.Row(0), before) << "same size and layout: the memory is kept";
  ERect clip;
  s.GetClipRect(&clip);
  EXPECT_EQ(clip.right, 4);
  EXPECT_EQ(clip.bottom, 3);
  EXPECT_EQ(s.GetColorKey(), E_COLOR_KEY);
  ASSERT_EQ(s.Create(4, 3, E_PIXELFORMAT_XBGR), E_SURFACE_OK);
  EXPECT_EQ(s.GetPixel(3, 2), 0u) << "a zeroed creation never shows old pixels";
  // A new width or layout gets a fresh block. Five 5-6-5 pixels give a pitch of 10 bytes, so there
  // is no padding at this width.
  ASSERT_EQ(s.Create(5, 3, E_PIXELFORMAT_XBGR, false), E_SURFACE_OK);
  EXPECT_EQ(s.GetWidth(), 5u);
  ASSERT_EQ(s.Create(5, 3, E_PIXELFORMAT_RGB565, false), E_SURFACE_OK);
  EXPECT_EQ(s.GetPitch(), 10u);
  // A bad size fails even without zeroing, and leaves the surface invalid.
  EXPECT_EQ(s.Create(0, 3, E_PIXELFORMAT_RGB565, false), E_SURFACE_BAD_ARGUMENT);
  EXPECT_FALSE(s.IsValid());
}

// A big surface gives its pixels to the next one of its size: a zeroed
// creation must still read as zero, not as the last picture. An odd size,
// above the screen-sized blocks other tests of the process leave kept.
TEST(SurfaceCreate, BigPixelsOfAFreedSurfaceServeTheNextOneZeroed) {
  const uint8_t* given = nullptr;
  {
    E2DSurface old;
    Make(&old, 701, 903, E_PIXELFORMAT_XBGR, 0xABCDEF);
    given = old.Row(0);
  }
  E2DSurface next;
  // The freed block is reused for the same size; both corners must read zero, not the old
  // 0xABCDEF.
  ASSERT_EQ(next.Create(701, 903, E_PIXELFORMAT_XBGR), E_SURFACE_OK);
  EXPECT_EQ(next.Row(0), given) << "the freed block is handed on";
  EXPECT_EQ(next.GetPixel(0, 0), 0u);
  EXPECT_EQ(next.GetPixel(700, 902), 0u);
}

// Lock reports the layout. A pixel's address is pixels + originOffset + x*xStep + y*yStep, and
// yStep may be larger than width times bytes per pixel.
TEST(SurfaceLock, LayoutPerFormat) {
  for (int32_t format : kFormats) {
    E2DSurface s;
    ASSERT_EQ(s.Create(5, 3, format), E_SURFACE_OK);
    ESurfaceInfo info;
    uint8_t* p = static_cast<uint8_t*>(s.Lock(&info));
    ASSERT_NE(p, nullptr);
    const int32_t bytes = EBytesPerPixel(format);
    EXPECT_EQ(info.pixels, p);
    EXPECT_EQ(info.format, format);
    EXPECT_EQ(info.xStep, bytes);
    EXPECT_EQ(info.bitsPerPixel, bytes * 8);
    EXPECT_GE(info.yStep, 5 * bytes);
    EXPECT_EQ(info.width, 5);
    EXPECT_EQ(info.height, 3);
    // A pixel written through the reported steps is the one GetPixel reads.
    const ECOLOR white = 0xFFFFFF;
    uint32_t pixel = EColorToPixel(white, format);
    // Copies the first `bytes` bytes of the converted value into pixel (3, 2).
    std::memcpy(p + info.originOffset + 3 * info.xStep + 2 * info.yStep, &pixel, bytes);
    s.Unlock();
    EXPECT_EQ(s.GetPixel(3, 2), EPixelToColor(pixel, format)) << format;
    EXPECT_EQ(s.GetPixel(2, 2), 0u) << format;
  }
}

TEST(SurfaceLock, NestsAndRefusesEmpty) {
  E2DSurface s;
  ESurfaceInfo info;
  info.width = 7;
  // Locking an empty surface fails; it also zeroes the width that was set to 7 beforehand and does
  // not count as a lock.
  EXPECT_EQ(s.Lock(&info), nullptr);
  EXPECT_EQ(info.width, 0);
  EXPECT_EQ(s.GetLockCount(), 0);
  ASSERT_EQ(s.Create(2, 2, E_PIXELFORMAT_XBGR), E_SURFACE_OK);
  // Locks nest, may pass no info, and all return the same address.
  void* a = s.Lock(nullptr);
  void* b = s.Lock(&info);
  EXPECT_EQ(a, b);
  EXPECT_EQ(s.GetLockCount(), 2);
  s.Unlock();
  s.Unlock();
  s.Unlock();  // one too many is harmless
  EXPECT_EQ(s.GetLockCount(), 0);
}

TEST(SurfaceClip, AlwaysInsideTheSurface) {
  E2DSurface s;
  Make(&s, 10, 8, E_PIXELFORMAT_XBGR);
  // The clip is cut to the surface: {-5, 2, 50, 6} becomes {0, 2, 10, 6}.
  ERect r{-5, 2, 50, 6};
  s.SetClipRect(&r);
  ERect got;
  s.GetClipRect(&got);
  EXPECT_EQ(got.left, 0);
  EXPECT_EQ(got.top, 2);
  EXPECT_EQ(got.right, 10);
  EXPECT_EQ(got.bottom, 6);
  ERect outside{20, 20, 30, 30};
  s.SetClipRect(&outside);
  s.GetClipRect(&got);
  EXPECT_EQ(got.right - got.left, 0);
  // With an empty clip a fill still reports OK and changes nothing, unlike the NOTHING_DRAWN
  // result for zero opacity.
  EXPECT_EQ(s.FillRect(nullptr, 0xFFFFFF), E_SURFACE_OK);
  EXPECT_EQ(s.GetPixel(0, 0), 0u);
  s.SetClipRect(nullptr);
  s.GetClipRect(&got);
  EXPECT_EQ(got.right, 10);
  EXPECT_EQ(got.bottom, 8);
}

TEST(SurfaceDraw, FillCutToClipAndBlendedWithOpacity) {
  for (int32_t format : {E_PIXELFORMAT_XBGR, E_PIXELFORMAT_XRGB}) {
    E2DSurface s;
    Make(&s, 6, 6, format, ERgb(10, 20, 30));
    ERect clip{1, 1, 5, 5};
    s.SetClipRect(&clip);
    // Cut to both the rectangle and the clip, this fills only {1, 1, 3, 3}. That is why (3, 3) is
    // untouched: right and bottom edges are exclusive.
    ERect r{-3, -3, 3, 3};
    EXPECT_EQ(s.FillRect(&r, ERgb(200, 100, 50), EFX_OPACITY, 0x40), E_SURFACE_OK);
    EXPECT_EQ(s.GetPixel(0, 0), ERgb(10, 20, 30)) << "outside the clip";
    EXPECT_EQ(s.GetPixel(3, 3), ERgb(10, 20, 30)) << "outside the rectangle";
    EXPECT_EQ(s.GetPixel(2, 2), MixWord(ERgb(200, 100, 50), ERgb(10, 20, 30), 0x40));
    // Only the low byte of the opacity counts, so 0x100 means 0, which draws nothing.
    EXPECT_EQ(s.FillRect(nullptr, 0xFFFFFF, EFX_OPACITY, 0x100), E_SURFACE_NOTHING_DRAWN)
        << "opacity is the low byte";
    EXPECT_EQ(s.GetPixel(4, 4), ERgb(10, 20, 30));
  }
  // 5-6-5 blends at its own precision: 5-bit red 31 over 0 at 128 gives 16.
  E2DSurface s;
  Make(&s, 1, 1, E_PIXELFORMAT_RGB565, 0);
  // The colour word 0xFF is pure red. Five-bit red 31 blended at 128 gives (3968 + 127) / 255 =
  // 16, read raw from the top five bits.
  s.FillRect(nullptr, 0xFF, EFX_OPACITY, 128);
  ESurfaceInfo info;
  uint16_t pixel;
  std::memcpy(&pixel, s.Lock(&info), 2);
  s.Unlock();
  EXPECT_EQ(pixel, 16 << 11);
}

// Wide translucent fills take the eight-pixel path: every pixel, the tail's
// included, must blend as the single pixel does.
TEST(SurfaceDraw, WideTranslucentFillsBlendEveryPixelAlike) {
  // The opacities include both extremes next to the special cases 0 and 255.
  for (uint32_t opacity : {1u, 64u, 128u, 200u, 254u}) {
    E2DSurface s;
    // 21 pixels are two 8-pixel blocks plus a 5-pixel tail.
    Make(&s, 21, 1, E_PIXELFORMAT_XBGR, 0);
    for (int32_t x = 0; x < 21; ++x) {
      s.PutPixel(x, 0, ERgb(static_cast<uint32_t>(12 * x), static_cast<uint32_t>(255 - 11 * x), 77));
    }
    std::vector<ECOLOR> before;
    for (int32_t x = 0; x < 21; ++x) before.push_back(s.GetPixel(x, 0));
    const ECOLOR colour = ERgb(250, 3, 140);
    ASSERT_EQ(s.FillRect(nullptr, colour, EFX_OPACITY, opacity), E_SURFACE_OK);
    for (int32_t x = 0; x < 21; ++x) {
      EXPECT_EQ(s.GetPixel(x, 0), MixWord(colour, before[static_cast<size_t>(x)], opacity))
          << "opacity " << opacity << ", pixel " << x;
    }
  }
}

TEST(SurfaceDraw, RectOutlineDrawsEachPixelOnce) {
  E2DSurface s;
  Make(&s, 6, 5, E_PIXELFORMAT_XBGR, 0);
  ERect r{1, 1, 5, 4};
  // At half opacity, a corner drawn by two edges would blend twice and fail to match `once`.
  s.DrawRect(&r, 0xFFFFFF, EFX_OPACITY, 128);
  const ECOLOR once = MixWord(0xFFFFFF, 0, 128);
  const char* expected[] = {
      "......",
      ".####.",
      ".#..#.",
      ".####.",
      "......",
  };
  for (int y = 0; y < 5; ++y) {
    for (int x = 0; x < 6; ++x) {
      EXPECT_EQ(s.GetPixel(x, y), expected[y][x] == '#' ? once : 0u) << x << "," << y;
    }
  }
}

// Draws a line and returns the picture as rows of '#' and '.'.
std::vector<std::string> LinePicture(int w, int h, int x1, int y1, int x2, int y2) {
  E2DSurface s;
  s.Create(w, h, E_PIXELFORMAT_XBGR);
  s.DrawLine(x1, y1, x2, y2, 0xFFFFFF);
  std::vector<std::string> rows;
  for (int y = 0; y < h; ++y) {
    std::string row;
    // Any nonzero pixel counts as drawn.
    for (int x = 0; x < w; ++x) row += s.GetPixel(x, y) ? '#' : '.';
    rows.push_back(row);
  }
  return rows;
}

// Both endpoints are drawn. The reversed shallow line gives a different picture, so the starting
// point decides how ties are stepped.
TEST(SurfaceDraw, LinesAreBresenhamWithBothEnds) {
  struct Case {
    const char* what;
    int x1, y1, x2, y2;
    std::vector<std::string> picture;
  } cases[] = {
      {"shallow", 0, 0, 4, 2, {"##...", "..##.", "....#"}},
      {"shallow reversed", 4, 2, 0, 0, {"#....", ".##..", "...##"}},
      {"steep", 0, 0, 1, 3, {"#.", "#.", ".#", ".#"}},
      {"single point", 1, 1, 1, 1, {"...", ".#.", "..."}},
      {"diagonal", 2, 0, 0, 2, {"..#", ".#.", "#.."}},
  };
  for (const Case& c : cases) {
    int w = static_cast<int>(c.picture[0].size()), h = static_cast<int>(c.picture.size());
    EXPECT_EQ(LinePicture(w, h, c.x1, c.y1, c.x2, c.y2), c.picture) << c.what;
  }
}

TEST(SurfaceDraw, FarLineEndsAreClippedWithoutWalkingThem) {
  auto started = std::chrono::steady_clock::now();
  // Ends two billion pixels out must be cut to the surface directly; the five-second bound would
  // catch walking every step.
  EXPECT_EQ(LinePicture(4, 3, -2000000000, 1, 2000000000, 1), (std::vector<std::string>{"....", "####", "...."}));
  EXPECT_EQ(LinePicture(3, 3, 1, 2000000000, 1, -2000000000), (std::vector<std::string>{".#.", ".#.", ".#."}));
  EXPECT_EQ(LinePicture(3, 3, -2000000000, -2000000000, 2000000000, 2000000000),
            (std::vector<std::string>{"#..", ".#.", "..#"}));
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(5));
}

TEST(SurfaceDraw, PixelsInsideOnlyAndWithOpacity) {
  E2DSurface s;
  Make(&s, 3, 3, E_PIXELFORMAT_XBGR, ERgb(0, 0, 200));
  // A pixel outside the surface is ignored and still reports OK, and GetPixel outside returns 0.
  EXPECT_EQ(s.PutPixel(-1, 0, 0xFFFFFF), E_SURFACE_OK);
  EXPECT_EQ(s.PutPixel(3, 0, 0xFFFFFF), E_SURFACE_OK);
  EXPECT_EQ(s.GetPixel(-1, 0), 0u);
  EXPECT_EQ(s.GetPixel(0, 3), 0u);
  EXPECT_EQ(s.PutPixel(1, 1, ERgb(100, 0, 0), EFX_OPACITY, 200), E_SURFACE_OK);
  EXPECT_EQ(s.GetPixel(1, 1), MixWord(ERgb(100, 0, 0), ERgb(0, 0, 200), 200));
  // Opacity 0 reports NOTHING_DRAWN; an empty surface reports NO_DATA for both PutPixel and
  // FillRect.
  EXPECT_EQ(s.PutPixel(1, 1, 0xFFFFFF, EFX_OPACITY, 0), E_SURFACE_NOTHING_DRAWN);
  E2DSurface empty;
  EXPECT_EQ(empty.PutPixel(0, 0, 0), E_SURFACE_NO_DATA);
  EXPECT_EQ(empty.FillRect(nullptr, 0), E_SURFACE_NO_DATA);
}

// One blit mode applied to a source pixel S over a destination pixel D.
struct BlitCase {
  const char* what;
  uint32_t flags;
  uint32_t value;
  ECOLOR src;
  ECOLOR expected;
};

constexpr ECOLOR kDst = ERgb(20, 40, 60);
constexpr ECOLOR kSrc = ERgb(200, 100, 50);

// Average halves the sum of each channel, rounding down: (50 + 51) / 2 = 50. Tint scales the value
// colour by the source's brightest channel: for a brightest channel of 102, 255*102/255 = 102,
// 128*102/255 = 51 and 10*102/255 = 4.
const BlitCase kBlitCases[] = {
    {"copy", 0, 0, kSrc, kSrc},
    {"copy of a key pixel without the key flag", 0, 0, E_COLOR_KEY, E_COLOR_KEY},
    {"key skips the key colour", EFX_COLORKEY, 0, E_COLOR_KEY, kDst},
    {"key draws other colours", EFX_COLORKEY, 0, kSrc, kSrc},
    {"solid colour", EFX_COLORFILL, ERgb(1, 2, 3), kSrc, ERgb(1, 2, 3)},
    {"average", EFX_COLORAVG, ERgb(100, 0, 51), kSrc, ERgb(150, 50, 50)},
    {"tint by brightest channel", EFX_COLORFILL | EFX_COLORAVG, ERgb(255, 128, 10), ERgb(0, 102, 51),
     ERgb(102, 51, 4)},
    {"opacity from the low byte", EFX_OPACITY, 0x40, kSrc, MixWord(kSrc, kDst, 0x40)},
    {"opacity 255 is a copy", EFX_OPACITY, 255, kSrc, kSrc},
    {"solid colour takes opacity from the top byte", EFX_COLORFILL | EFX_OPACITY, 0x80000000 | ERgb(0, 0, 255),
     kSrc, MixWord(ERgb(0, 0, 255), kDst, 0x80)},
    {"key and opacity skip the key", EFX_COLORKEY | EFX_OPACITY, 0x80, E_COLOR_KEY, kDst},
    {"key and opacity blend the rest", EFX_COLORKEY | EFX_OPACITY, 0x80, kSrc, MixWord(kSrc, kDst, 0x80)},
    {"key and tint skip the key", EFX_COLORKEY | EFX_COLORFILL | EFX_COLORAVG, 0xFFFFFF, E_COLOR_KEY, kDst},
    {"key and solid colour", EFX_COLORKEY | EFX_COLORFILL, ERgb(9, 9, 9), kSrc, ERgb(9, 9, 9)},
    {"unknown bits are ignored", 0x100, 0, kSrc, kSrc},
};

// Two pixels are checked so that the mode is applied along the row and not only to the first
// pixel.
TEST(SurfaceBlit, EveryModeOnTheDisplayLayout) {
  for (const BlitCase& c : kBlitCases) {
    E2DSurface src, dst;
    Make(&src, 2, 1, E_PIXELFORMAT_XBGR, c.src);
    Make(&dst, 2, 1, E_PIXELFORMAT_XBGR, kDst);
    EXPECT_EQ(dst.Blit(0, 0, &src, nullptr, c.flags, c.value), E_SURFACE_OK) << c.what;
    EXPECT_EQ(dst.GetPixel(0, 0), c.expected) << c.what;
    EXPECT_EQ(dst.GetPixel(1, 0), c.expected) << c.what;
  }
}

TEST(SurfaceBlit, OpacityZeroDrawsNothing) {
  E2DSurface src, dst;
  Make(&src, 1, 1, E_PIXELFORMAT_XBGR, kSrc);
  Make(&dst, 1, 1, E_PIXELFORMAT_XBGR, kDst);
  // Opacity 0 can come from the low byte (0x100) or, with a solid colour, from the top byte;
  // either way nothing is drawn and the destination is unchanged.
  EXPECT_EQ(dst.Blit(0, 0, &src, nullptr, EFX_OPACITY, 0x100), E_SURFACE_NOTHING_DRAWN);
  EXPECT_EQ(dst.Blit(0, 0, &src, nullptr, EFX_OPACITY | EFX_COLORFILL, 0x00FFFFFF), E_SURFACE_NOTHING_DRAWN);
  EXPECT_EQ(dst.GetPixel(0, 0), kDst);
}

// The row loops of the display layout and the per-pixel path of every other
// pairing must agree on every mode: compare 8 -> 8 with 8 -> 7 on random pixels.
TEST(SurfaceBlit, FastAndGeneralPathsAgree) {
  // The fixed seed makes the random pixels the same on every run.
  std::mt19937 random(7);
  // All the flag combinations this comparison covers, within the low four bits.
  const uint32_t flagSets[] = {0, 1, 2, 4, 6, 8, 9, 10, 12, 14, 15};
  for (uint32_t flags : flagSets) {
    E2DSurface src, fast, general;
    Make(&src, 33, 3, E_PIXELFORMAT_XBGR);
    Make(&fast, 33, 3, E_PIXELFORMAT_XBGR);
    // Same pixels, other layout, so the blit cannot take the fast row loops; GetPixel returns
    // colour words, which compare across layouts.
    Make(&general, 33, 3, E_PIXELFORMAT_XRGB);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 33; ++x) {
        // Every fourth column holds the key, so keyed modes meet key pixels at many positions
        // within a block.
        ECOLOR s = (x % 4 == 0) ? E_COLOR_KEY : random() & 0xFFFFFF;
        ECOLOR d = random() & 0xFFFFFF;
        src.PutPixel(x, y, s);
        fast.PutPixel(x, y, d);
        general.PutPixel(x, y, d);
      }
    }
    // When bit 2 or bit 4 is set, `value` carries a colour and 0x9F in its top byte; otherwise it
    // is 0x9F alone. Both destinations get the same value.
    const uint32_t value = 0x9F000000 | (random() & 0xFFFFFF);
    fast.Blit(0, 0, &src, nullptr, flags, (flags & 6) ? value : 0x9F);
    general.Blit(0, 0, &src, nullptr, flags, (flags & 6) ? value : 0x9F);
    for (int y = 0; y < 3; ++y) {
      for (int x = 0; x < 33; ++x) {
        ASSERT_EQ(fast.GetPixel(x, y), general.GetPixel(x, y)) << "flags " << flags << " at " << x << "," << y;
      }
    }
  }
}

// Opacity 128 has a path of its own: every pair of channel values must come
// out as the general rule has it, on the vector steps and the row's tail.
TEST(SurfaceBlit, HalfOpacityFollowsTheRuleForEveryPairOfValues) {
  E2DSurface src, dst;
  // 259 columns: x & 0xFF covers all 256 values and then wraps for a 3-pixel tail. Each row y
  // pairs every v with w = y.
  Make(&src, 259, 256, E_PIXELFORMAT_XBGR);
  Make(&dst, 259, 256, E_PIXELFORMAT_XBGR);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 259; ++x) {
      const uint32_t v = static_cast<uint32_t>(x & 0xFF), w = static_cast<uint32_t>(y);
      src.PutPixel(x, y, ERgb(v, w, 255 - v));
      dst.PutPixel(x, y, ERgb(w, v, (v * 7) & 0xFF));
    }
  }
  ASSERT_EQ(dst.Blit(0, 0, &src, nullptr, EFX_OPACITY, 128), E_SURFACE_OK);
  for (int y = 0; y < 256; ++y) {
    for (int x = 0; x < 259; ++x) {
      const uint32_t v = static_cast<uint32_t>(x & 0xFF), w = static_cast<uint32_t>(y);
      ASSERT_EQ(dst.GetPixel(x, y), MixWord(ERgb(v, w, 255 - v), ERgb(w, v, (v * 7) & 0xFF), 128))
          << "at " << x << "," << y;
    }
  }
}

TEST(SurfaceBlit, KeyIsComparedInTheSourceLayout) {
  // Colours that reduce to the key's 5-6-5 value are transparent too; a 32-bit
  // source compares 24 bits whatever its top byte holds.
  E2DSurface s565, dst;
  // 0xF800F8 stored as 5-6-5 equals the key's 5-6-5 value, so it is skipped.
  Make(&s565, 1, 1, E_PIXELFORMAT_RGB565, 0xF800F8);
  Make(&dst, 1, 1, E_PIXELFORMAT_XBGR, kDst);
  dst.Blit(0, 0, &s565, nullptr, EFX_COLORKEY, 0);
  EXPECT_EQ(dst.GetPixel(0, 0), kDst);

  E2DSurface s32;
  Make(&s32, 1, 1, E_PIXELFORMAT_XBGR, E_COLOR_KEY);
  // The top byte is set to 0xAB; the key test ignores it.
  uint32_t withTop = 0xAB000000 | E_COLOR_KEY;
  std::memcpy(s32.Lock(nullptr), &withTop, 4);
  s32.Unlock();
  dst.Blit(0, 0, &s32, nullptr, EFX_COLORKEY, 0);
  EXPECT_EQ(dst.GetPixel(0, 0), kDst);

  // Grey sources compare the key's green, so a black key hides black.
  E2DSurface grey;
  Make(&grey, 2, 1, E_PIXELFORMAT_GREY8, 0);
  grey.PutPixel(1, 0, 0x808080);
  grey.SetColorKey(0);
  Make(&dst, 2, 1, E_PIXELFORMAT_XBGR, kDst);
  // With key 0 a grey source skips grey 0 and draws 0x80 as 0x808080.
  dst.Blit(0, 0, &grey, nullptr, EFX_COLORKEY, 0);
  EXPECT_EQ(dst.GetPixel(0, 0), kDst);
  EXPECT_EQ(dst.GetPixel(1, 0), 0x808080u);
}

// FindKeyedInk sets the bounds of the pixels a keyed blit would draw and returns whether any key
// pixel exists. Blitting only those bounds, keyed only when a key was found, must give the same
// picture as a keyed blit of the whole surface.
TEST(SurfaceBlit, KeyedInkHoldsAllAKeyedBlitDraws) {
  // A 6 x 5 surface of the key with a few pixels painted in each layout.
  struct Dot {
    int32_t x, y;
    ECOLOR color;
  };
  struct Case {
    const char* what;
    std::vector<Dot> dots;
    bool wholeSurface;  // every pixel painted first, before the dots
    ERect ink;
    bool keyFound;
  } const cases[] = {
      {"all key", {}, false, ERect{}, true},
      {"one pixel", {{3, 2, 0x123456}}, false, ERect{3, 2, 4, 3}, true},
      {"two corners", {{0, 4, 0x00FF00}, {5, 0, 0x0000FF}}, false, ERect{0, 0, 6, 5}, true},
      {"a row", {{1, 1, 0x0000FF}, {4, 1, 0xFFFFFF}}, false, ERect{1, 1, 5, 2}, true},
      {"no key", {}, true, ERect{0, 0, 6, 5}, false},
      {"a hole of key", {{2, 2, E_COLOR_KEY}}, true, ERect{0, 0, 6, 5}, true},
  };
  for (int32_t format : kFormats) {
    for (const Case& c : cases) {
      SCOPED_TRACE(std::string(c.what) + " in layout " + std::to_string(format));
      E2DSurface src;
      Make(&src, 6, 5, format, E_COLOR_KEY);
      // Grey compares the key's green: grey 0x40 stands clear of magenta's 0.
      if (c.wholeSurface) src.FillRect(nullptr, 0x404040);
      for (const Dot& dot : c.dots) {
        // Grey dots use 0x808080 because some dot colours have green 0, the key's green, and would
        // turn into key pixels.
        const bool grey = format == E_PIXELFORMAT_GREY8 && dot.color != E_COLOR_KEY;
        src.PutPixel(dot.x, dot.y, grey ? 0x808080 : dot.color);
      }
      // The starting value {9, 9, 9, 9} shows the ink is always written, even for an all-key
      // surface.
      ERect ink{9, 9, 9, 9};
      EXPECT_EQ(src.FindKeyedInk(&ink), c.keyFound);
      EXPECT_EQ(ink, c.ink);
      // What the ink promises: its keyed blit draws the whole one's pixels,
      // and without a key pixel the key test changes nothing.
      E2DSurface whole, part;
      Make(&whole, 8, 7, E_PIXELFORMAT_XBGR, kDst);
      Make(&part, 8, 7, E_PIXELFORMAT_XBGR, kDst);
      whole.Blit(1, 1, &src, nullptr, EFX_COLORKEY, 0);
      // An empty ink draws nothing, so `part` stays kDst, which matches the whole keyed blit of an
      // all-key surface.
      if (ink.right > ink.left) {
        part.Blit(1 + ink.left, 1 + ink.top, &src, &ink, c.keyFound ? EFX_COLORKEY : 0, 0);
      }
      for (int32_t y = 0; y < 7; ++y) {
        for (int32_t x = 0; x < 8; ++x) ASSERT_EQ(part.GetPixel(x, y), whole.GetPixel(x, y)) << x << "," << y;
      }
    }
  }
  // A colour that 5-6-5 reduces to the key is the key, as the blit takes it.
  E2DSurface s565;
  Make(&s565, 2, 1, E_PIXELFORMAT_RGB565, 0xF800F8);
  s565.PutPixel(1, 0, 0x00FF00);
  ERect ink;
  EXPECT_TRUE(s565.FindKeyedInk(&ink));
  EXPECT_EQ(ink, (ERect{1, 0, 2, 1}));
  // Bits outside the compared colour do not make a key pixel ink.
  E2DSurface marked;
  Make(&marked, 3, 1, E_PIXELFORMAT_XBGR, E_COLOR_KEY);
  // Sets the top byte of the middle key pixel; it still counts as key, so the ink stays empty.
  reinterpret_cast<uint32_t*>(marked.Row(0))[1] |= 0xFF000000u;
  EXPECT_TRUE(marked.FindKeyedInk(&ink));
  EXPECT_EQ(ink, ERect{});
  E2DSurface empty;
  ink = ERect{1, 1, 1, 1};
  // An empty surface returns false and resets the ink to an empty rectangle.
  EXPECT_FALSE(empty.FindKeyedInk(&ink));
  EXPECT_EQ(ink, ERect{});
}

TEST(SurfaceBlit, ConvertsBetweenLayouts) {
  for (int32_t from : kFormats) {
    for (int32_t to : kFormats) {
      E2DSurface src, dst;
      Make(&src, 1, 1, from, 0xFFFFFF);
      Make(&dst, 1, 1, to, 0);
      dst.Blit(0, 0, &src, nullptr, 0, 0);
      // White survives every pairing at the coarser layout's precision.
      ECOLOR white = src.GetPixel(0, 0);
      // The expected value is white as the source stored it, passed through the destination's
      // layout and back.
      EXPECT_EQ(dst.GetPixel(0, 0), EPixelToColor(EColorToPixel(white, to), to)) << from << " -> " << to;
    }
  }
}

// Rows of a 4 x 3 source with distinct colours per pixel.
void Numbered(E2DSurface* s, uint32_t w, uint32_t h, int32_t format = E_PIXELFORMAT_XBGR) {
  Make(s, w, h, format);
  for (uint32_t y = 0; y < h; ++y) {
    // Each pixel gets the colour ERgb(10 + 10x, 10 + 10y, 7), which is distinct from every other
    // pixel's.
    for (uint32_t x = 0; x < w; ++x) s->PutPixel(x, y, ERgb(10 + x * 10, 10 + y * 10, 7));
  }
}

TEST(SurfaceBlit, ClippingKeepsEveryPixelInPlace) {
  struct Case {
    const char* what;
    int32_t x, y;
    bool hasRect;
    ERect srcRect;
  } cases[] = {
      {"left and top outside the destination", -2, -1, false, {}},
      {"right and bottom outside", 4, 3, false, {}},
      {"source rectangle reaching outside the source", 1, 1, true, {-1, -1, 2, 2}},
      {"source rectangle inside", 0, 0, true, {1, 1, 3, 3}},
      {"empty source rectangle", 0, 0, true, {2, 2, 2, 5}},
      {"source rectangle outside", 0, 0, true, {10, 10, 12, 12}},
  };
  for (const Case& c : cases) {
    E2DSurface src, dst;
    Numbered(&src, 4, 3);
    Make(&dst, 6, 5, E_PIXELFORMAT_XBGR, kDst);
    // The clip leaves out the destination's last column and row.
    ERect clip{0, 0, 5, 4};
    dst.SetClipRect(&clip);
    EXPECT_EQ(dst.Blit(c.x, c.y, &src, c.hasRect ? &c.srcRect : nullptr, 0, 0), E_SURFACE_OK) << c.what;
    ERect sr = c.hasRect ? c.srcRect : ERect{0, 0, 4, 3};
    for (int y = 0; y < 5; ++y) {
      for (int x = 0; x < 6; ++x) {
        // The source point that belongs to destination (x, y). Clipping may drop pixels but must
        // never shift them: with source rectangle {-1, -1, 2, 2} placed at (1, 1), source (0, 0)
        // still lands at (2, 2).
        int sx = sr.left + (x - c.x), sy = sr.top + (y - c.y);
        bool drawn = x < clip.right && y < clip.bottom && sx >= std::max(sr.left, 0) && sy >= std::max(sr.top, 0) &&
                     sx < std::min(sr.right, 4) && sy < std::min(sr.bottom, 3);
        EXPECT_EQ(dst.GetPixel(x, y), drawn ? src.GetPixel(sx, sy) : kDst) << c.what << " at " << x << "," << y;
      }
    }
  }
}

TEST(SurfaceBlit, OntoItselfReadsThePixelsAsTheyWere) {
  for (int32_t format : {E_PIXELFORMAT_XBGR, E_PIXELFORMAT_RGB565}) {
    E2DSurface s, reference;
    Numbered(&s, 4, 3, format);
    Numbered(&reference, 4, 3, format);
    ERect sr{0, 0, 3, 3};
    // Shifts the left three columns right by one, onto overlapping pixels; each pixel must come
    // from the old picture, not from one just copied.
    EXPECT_EQ(s.Blit(1, 0, &s, &sr, 0, 0), E_SURFACE_OK);
    for (int x = 1; x < 4; ++x) EXPECT_EQ(s.GetPixel(x, 1), reference.GetPixel(x - 1, 1)) << format;
    EXPECT_EQ(s.GetPixel(0, 1), reference.GetPixel(0, 1));
  }
}

TEST(SurfaceBlit, ResultCodes) {
  E2DSurface src, dst, empty;
  Make(&src, 2, 2, E_PIXELFORMAT_XBGR);
  Make(&dst, 2, 2, E_PIXELFORMAT_XBGR);
  // A null or empty source is a bad argument, and an empty destination has no data. A blit
  // entirely off the destination still reports OK.
  EXPECT_EQ(dst.Blit(0, 0, nullptr), E_SURFACE_BAD_ARGUMENT);
  EXPECT_EQ(dst.Blit(0, 0, &empty), E_SURFACE_BAD_ARGUMENT);
  EXPECT_EQ(empty.Blit(0, 0, &src), E_SURFACE_NO_DATA);
  EXPECT_EQ(dst.Blit(100, 100, &src), E_SURFACE_OK);
  EXPECT_EQ(dst.BlitRGBA(0, 0, nullptr), E_SURFACE_BAD_ARGUMENT);
  EXPECT_EQ(dst.BlitTransformed(0, 0, &src, nullptr, nullptr), E_SURFACE_BAD_ARGUMENT);
  EBlitTransform t;
  t.xscale = 0;
  // A transform with zero or negative scale is refused, as is a missing transform or source.
  EXPECT_EQ(dst.BlitTransformed(0, 0, &src, nullptr, &t), E_SURFACE_BAD_ARGUMENT);
  t.xscale = 0x10000;
  t.yscale = -1;
  EXPECT_EQ(dst.BlitTransformed(0, 0, &src, nullptr, &t), E_SURFACE_BAD_ARGUMENT);
  EXPECT_EQ(dst.BlitRotatedScaled(0, 0, nullptr, nullptr, 0, 0x10000), E_SURFACE_BAD_ARGUMENT);
}

// Every pair of 32-bit layouts (the fast path, with and without the red-blue
// swap) and 5-6-5 (the general painter) must follow the same blend rule.
class SurfaceBlitRGBA : public testing::TestWithParam<std::pair<int32_t, int32_t>> {};

TEST_P(SurfaceBlitRGBA, BlendsByAlpha) {
  const auto [srcFormat, dstFormat] = GetParam();
  E2DSurfaceRGBA src;
  ASSERT_EQ(src.Create(3, 1, srcFormat), E_SURFACE_OK);
  ESurfaceInfo info;
  uint32_t* p = static_cast<uint32_t*>(src.Lock(&info));
  // Raw writes: alpha in the top byte, the colour in the source's own layout below it.
  p[0] = 0xFF000000 | EColorToPixel(kSrc, srcFormat);  // opaque
  p[1] = 0x40000000 | EColorToPixel(kSrc, srcFormat);  // a quarter
  p[2] = 0x00000000 | EColorToPixel(kSrc, srcFormat);  // transparent
  src.Unlock();
  // GetPixel gives the alpha back in the top byte of the colour word, whichever 32-bit layout
  // holds it.
  EXPECT_EQ(src.GetPixel(1, 0), 0x40000000 | kSrc);
  // 5-6-5 keeps fewer bits of each channel: compare in its precision.
  auto stored = [format = dstFormat](ECOLOR word) { return EPixelToColor(EColorToPixel(word, format), format); };

  struct Case {
    const char* what;
    uint32_t flags, value;
    ECOLOR expected[3];
  } cases[] = {
      {"alpha alone", 0, 0, {kSrc, MixWord(kSrc, kDst, 0x40), kDst}},
      {"opacity scales alpha", EFX_OPACITY, 128,
       {MixWord(kSrc, kDst, 128), MixWord(kSrc, kDst, (0x40 * 128 + 127) / 255), kDst}},
      {"the key flag means nothing here", EFX_COLORKEY, 0, {kSrc, MixWord(kSrc, kDst, 0x40), kDst}},
  };
  for (const Case& c : cases) {
    E2DSurface dst;
    Make(&dst, 3, 1, dstFormat, kDst);
    EXPECT_EQ(dst.BlitRGBA(0, 0, &src, nullptr, c.flags, c.value), E_SURFACE_OK) << c.what;
    for (int x = 0; x < 3; ++x) {
      if (dstFormat == E_PIXELFORMAT_RGB565) {
        // Blended at 5-6-5 precision: within one step of the exact mix.
        ECOLOR got = dst.GetPixel(x, 0), want = stored(c.expected[x]);
        for (int shift : {0, 8, 16}) {
          // A 5-6-5 blend may differ from the rounded exact mix by up to one 8-bit step of the
          // coarsest channel.
          EXPECT_NEAR(static_cast<int>((got >> shift) & 0xFF), static_cast<int>((want >> shift) & 0xFF), 8)
              << c.what << " at " << x;
        }
      } else {
        EXPECT_EQ(dst.GetPixel(x, 0), c.expected[x]) << c.what << " at " << x;
      }
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Layouts, SurfaceBlitRGBA,
    testing::Values(std::make_pair(E_PIXELFORMAT_XRGB, E_PIXELFORMAT_XBGR),
                    std::make_pair(E_PIXELFORMAT_XBGR, E_PIXELFORMAT_XBGR),
                    std::make_pair(E_PIXELFORMAT_XRGB, E_PIXELFORMAT_XRGB),
                    std::make_pair(E_PIXELFORMAT_XBGR, E_PIXELFORMAT_XRGB),
                    std::make_pair(E_PIXELFORMAT_XRGB, E_PIXELFORMAT_RGB565)));

// A row long enough for the blocks the 32-bit path blends at once: every
// alpha, a block wholly transparent and one wholly opaque, with and without
// the red-blue swap and an opacity.
TEST(SurfaceBlitRGBA32, EveryAlphaFollowsTheRuleAlsoInWholeBlocks) {
  // 263 = 32 blocks of eight plus a 7-pixel tail.
  constexpr int kPixels = 263;  // not a whole number of blocks
  // Whole blocks of clear and of opaque pixels, four and eight wide, take
  // shortcuts of their own.
  auto alphaAt = [](int i) -> uint32_t {
    // Pixels 0-3 are clear and 4-7 opaque (four-wide blocks); 8-23 are clear and 24-39 opaque (two
    // eight-wide blocks each). The rest get varied alphas from (i * 37) & 0xFF.
    if (i < 4 || (i >= 8 && i < 24)) return 0;
    if (i < 8 || (i >= 24 && i < 40)) return 255;
    return static_cast<uint32_t>((i * 37) & 0xFF);
  };
  auto colourAt = [](int i) { return ERgb(i & 0xFF, 255 - (i & 0xFF), (i * 7) & 0xFF); };
  for (int32_t srcFormat : {E_PIXELFORMAT_XRGB, E_PIXELFORMAT_XBGR}) {
    for (uint32_t opacity : {255u, 128u, 7u}) {
      SCOPED_TRACE(testing::Message() << "layout " << srcFormat << " opacity " << opacity);
      E2DSurfaceRGBA src;
      ASSERT_EQ(src.Create(kPixels, 1, srcFormat), E_SURFACE_OK);
      auto* row = reinterpret_cast<uint32_t*>(src.Row(0));
      for (int i = 0; i < kPixels; ++i) row[i] = (alphaAt(i) << 24) | EColorToPixel(colourAt(i), srcFormat);
      E2DSurface dst;
      Make(&dst, kPixels, 1, E_PIXELFORMAT_XBGR, kDst);
      // At opacity 255 no opacity flag is passed, so the weight is the alpha alone.
      ASSERT_EQ(dst.BlitRGBA(0, 0, &src, nullptr, opacity == 255 ? 0 : EFX_OPACITY, opacity), E_SURFACE_OK);
      for (int i = 0; i < kPixels; ++i) {
        const uint32_t weight = opacity == 255 ? alphaAt(i) : (alphaAt(i) * opacity + 127) / 255;
        const ECOLOR expected = weight == 0 ? kDst : MixWord(colourAt(i), kDst, weight);
        ASSERT_EQ(dst.GetPixel(i, 0), expected) << "pixel " << i << " alpha " << alphaAt(i);
        // Blending must leave the destination's top byte at zero.
        ASSERT_EQ(reinterpret_cast<const uint32_t*>(dst.Row(0))[i] >> 24, 0u) << "pixel " << i;
      }
    }
  }
}

// The destination's pixels as source coordinates: each source pixel's colour
// is unique, so the picture tells where every pixel came from.
std::vector<std::string> TurnPicture(uint32_t sw, uint32_t sh, uint32_t dw, uint32_t dh, int32_t cx, int32_t cy,
                                     int32_t angle, int32_t scale) {
  E2DSurface src, dst;
  Make(&src, sw, sh, E_PIXELFORMAT_XBGR);
  for (uint32_t y = 0; y < sh; ++y) {
    // Each source pixel shows its column letter in red and its row letter in green. The blue of 1
    // keeps every source pixel nonzero, so untouched destination pixels read as "..".
    for (uint32_t x = 0; x < sw; ++x) src.PutPixel(x, y, ERgb('a' + x, 'a' + y, 1));
  }
  Make(&dst, dw, dh, E_PIXELFORMAT_XBGR);
  dst.BlitRotatedScaled(cx, cy, &src, nullptr, angle, scale);
  std::vector<std::string> rows;
  for (uint32_t y = 0; y < dh; ++y) {
    std::string row;
    for (uint32_t x = 0; x < dw; ++x) {
      ECOLOR c = dst.GetPixel(x, y);
      row += c ? std::string{static_cast<char>(ERed(c)), static_cast<char>(EGreen(c))} : "..";
      row += ' ';
    }
    rows.push_back(row);
  }
  return rows;
}

TEST(SurfaceTransform, ScaleOneIsAnIdentity) {
  // Even and odd sizes both land exactly on their rectangle around the centre.
  EXPECT_EQ(TurnPicture(2, 2, 4, 4, 2, 2, 0, 0x10000),
            (std::vector<std::string>{".. .. .. .. ", ".. aa ba .. ", ".. ab bb .. ", ".. .. .. .. "}));
  EXPECT_EQ(TurnPicture(3, 1, 5, 3, 2, 1, 0, 0x10000),
            (std::vector<std::string>{".. .. .. .. .. ", ".. aa ba ca .. ", ".. .. .. .. .. "}));
}

TEST(SurfaceTransform, QuarterTurnsAreExact) {
  // A 3 x 2 source turned about the middle of a 4 x 4 destination.
  struct Case {
    int32_t angle;
    std::vector<std::string> picture;
  } cases[] = {
      {1024, {".. .. .. .. ", ".. ab aa .. ", ".. bb ba .. ", ".. cb ca .. "}},
      {2048, {".. .. .. .. ", ".. cb bb ab ", ".. ca ba aa ", ".. .. .. .. "}},
      {3072, {".. .. .. .. ", ".. ca cb .. ", ".. ba bb .. ", ".. aa ab .. "}},
      {4096 + 1024, {".. .. .. .. ", ".. ab aa .. ", ".. bb ba .. ", ".. cb ca .. "}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(TurnPicture(3, 2, 4, 4, 2, 2, c.angle, 0x10000), c.picture) << c.angle;
  }
}

TEST(SurfaceTransform, TurnedTextFillsItsTurnedRectangle) {
  // A 10 x 4 text turned a quarter onto a 4 x 10 surface centred at half its
  // size covers every pixel exactly once.
  for (int32_t angle : {1024, 3072}) {
    // Neither quarter turn may leave a gap or an uncovered edge on the 4 x 10 surface, and neither
    // may the half turn on the 10 x 4 one.
    auto rows = TurnPicture(10, 4, 4, 10, 2, 5, angle, 0x10000);
    for (const auto& row : rows) EXPECT_EQ(row.find(".."), std::string::npos) << angle;
  }
  auto rows = TurnPicture(10, 4, 10, 4, 5, 2, 2048, 0x10000);
  for (const auto& row : rows) EXPECT_EQ(row.find(".."), std::string::npos);
}

TEST(SurfaceTransform, ScaledBlitFillsItsRectangle) {
  // The stretch helper's centre: cx = left + (width + 1) / 2, minus 1 for an
  // odd source. Each case fills its destination rectangle exactly.
  struct Case {
    const char* what;
    uint32_t sw, dw;
    int32_t scale;
    std::string row;
  } cases[] = {
      {"odd source doubled", 3, 6, 0x20000, "aa aa ba ba ca ca "},
      {"odd source tripled", 3, 9, 0x30000, "aa aa aa ba ba ba ca ca ca "},
      {"even source doubled", 2, 4, 0x20000, "aa aa ba ba "},
      {"even source halved", 4, 2, 0x8000, "ba da "},
      {"even source halved to an odd size", 10, 5, 0x8000, "ba da fa ha ja "},
      {"odd source at scale one", 5, 5, 0x10000, "aa ba ca da ea "},
  };
  for (const Case& c : cases) {
    // For example, sw = 3 and dw = 6 give (7 / 2) - 1 = 2. Halving 4 pixels samples columns b and
    // d.
    int32_t cx = static_cast<int32_t>((c.dw + 1) / 2) - static_cast<int32_t>(c.sw & 1);
    EXPECT_EQ(TurnPicture(c.sw, 1, c.dw, 1, cx, 0, 0, c.scale)[0], c.row) << c.what;
  }
}

TEST(SurfaceTransform, OtherAnglesStayNearTheCentre) {
  // 512 is an eighth turn of a 3 x 3 source about (3, 3).
  auto rows = TurnPicture(3, 3, 7, 7, 3, 3, 512, 0x10000);
  int drawn = 0;
  for (int y = 0; y < 7; ++y) {
    for (int x = 0; x < 7; ++x) {
      // Each cell is three characters wide: two letters and a blank.
      if (rows[y].substr(x * 3, 2) != "..") {
        ++drawn;
        EXPECT_LE(std::abs(x - 3) + std::abs(y - 3), 3) << x << "," << y;
      }
    }
  }
  EXPECT_GE(drawn, 7);
  // Column 3 begins at character 9.
  EXPECT_EQ(rows[3].substr(9, 2), "bb") << "the centre pixel stays";
}

TEST(SurfaceTransform, FastAndGeneralPathsAgree) {
  // A picture of the screen's layout is scaled and turned through the row
  // kernels; onto the other layout every pixel takes the general painter.
  // Both must give the same pixels for every quarter, shrinking and
  // growing, keyed or not, at every opacity path, clipped on all sides.
  std::mt19937 random(11);
  // The general painter's pixels over all cases, recorded once: a quicker
  // sampling must land on the same source pixels.
  uint64_t digest = 14695981039346656037u;
  E2DSurface src;
  Make(&src, 13, 9, E_PIXELFORMAT_XBGR);
  for (int y = 0; y < 9; ++y) {
    // Key pixels lie where (x + y) % 5 == 0.
    for (int x = 0; x < 13; ++x) src.PutPixel(x, y, (x + y) % 5 == 0 ? E_COLOR_KEY : random() & 0xFFFFFF);
  }
  // An 11 x 7 part reaching the source's right and bottom edges.
  const ERect part{1, 2, 12, 9};
  struct Scale {
    int32_t x, y;
  } scales[] = {{0x10000, 0x10000}, {0x8000, 0xC000}, {0x1A000, 0x14000}, {0x30000, 0x6000}};
  for (int32_t quarter = 0; quarter < 4; ++quarter) {
    for (const Scale& scale : scales) {
      for (uint32_t flags : {0u, static_cast<uint32_t>(EFX_COLORKEY), static_cast<uint32_t>(EFX_OPACITY),
                             static_cast<uint32_t>(EFX_COLORKEY | EFX_OPACITY)}) {
        // 128 takes the half-opacity path and 77 the general blend.
        for (uint32_t opacity : {128u, 77u}) {
          E2DSurface fast, general;
          Make(&fast, 31, 29, E_PIXELFORMAT_XBGR);
          Make(&general, 31, 29, E_PIXELFORMAT_XRGB);
          for (int y = 0; y < 29; ++y) {
            for (int x = 0; x < 31; ++x) {
              const ECOLOR d = random() & 0xFFFFFF;
              fast.PutPixel(x, y, d);
              general.PutPixel(x, y, d);
            }
          }
          // The clip cuts every side of the 31 x 29 destination.
          const ERect clip{3, 2, 27, 26};
          fast.SetClipRect(&clip);
          general.SetClipRect(&clip);
          EBlitTransform t;
          t.flags = flags;
          t.value = opacity;
          t.xscale = scale.x;
          t.yscale = scale.y;
          t.angle = quarter * 1024;
          ASSERT_EQ(fast.BlitTransformed(15, 14, &src, &part, &t), E_SURFACE_OK);
          ASSERT_EQ(general.BlitTransformed(15, 14, &src, &part, &t), E_SURFACE_OK);
          for (int y = 0; y < 29; ++y) {
            for (int x = 0; x < 31; ++x) {
              ASSERT_EQ(fast.GetPixel(x, y), general.GetPixel(x, y))
                  << "quarter " << quarter << " scale " << scale.x << "/" << scale.y << " flags " << flags
                  << " opacity " << opacity << " at " << x << "," << y;
              digest = (digest ^ general.GetPixel(x, y)) * 1099511628211u;
            }
          }
        }
      }
    }
  }
  EXPECT_EQ(digest, 18110820533625744422u);
}

TEST(SurfaceTransform, KeyOpacityAndRGBASources) {
  E2DSurface src, dst;
  Make(&src, 2, 1, E_PIXELFORMAT_RGB565, kSrc);
  src.PutPixel(1, 0, E_COLOR_KEY);
  Make(&dst, 2, 1, E_PIXELFORMAT_XBGR, kDst);
  EBlitTransform t;
  t.flags = EFX_COLORKEY | EFX_OPACITY;
  t.value = 255;
  // A 2-wide source centred at x = 1 covers columns 0-1. Opacity 255 copies, the key pixel is
  // skipped, and pixel 0 keeps the colour at 5-6-5 precision.
  EXPECT_EQ(dst.BlitTransformed(1, 0, &src, nullptr, &t), E_SURFACE_OK);
  EXPECT_EQ(dst.GetPixel(0, 0), EPixelToColor(EColorToPixel(kSrc, E_PIXELFORMAT_RGB565), E_PIXELFORMAT_RGB565));
  EXPECT_EQ(dst.GetPixel(1, 0), kDst);
  t.value = 0;
  // Opacity 0 draws nothing even through the transform.
  EXPECT_EQ(dst.BlitTransformed(1, 0, &src, nullptr, &t), E_SURFACE_NOTHING_DRAWN);

  E2DSurfaceRGBA rgba;
  ASSERT_EQ(rgba.Create(1, 1, E_PIXELFORMAT_XBGR), E_SURFACE_OK);
  uint32_t half = 0x80000000 | kSrc;
  std::memcpy(rgba.Lock(nullptr), &half, 4);
  rgba.Unlock();
  Make(&dst, 1, 1, E_PIXELFORMAT_XBGR, kDst);
  EBlitTransform plain;
  // With a default transform, an RGBA source still blends by each pixel's alpha, here 0x80.
  EXPECT_EQ(dst.BlitTransformed(0, 0, &rgba, nullptr, &plain), E_SURFACE_OK);
  EXPECT_EQ(dst.GetPixel(0, 0), MixWord(kSrc, kDst, 0x80));
}

}  // namespace
