// What both back ends share: the kept copy of the presented screen.
#include "platform/backend.h"

#include <gtest/gtest.h>

#include <cstring>

#include "platform/memory.h"
#include "platform/surface.h"

namespace {

// The frame's words come from the pool of big blocks, which hands back
// what an earlier picture left there: a frame nothing was presented into
// yet must read black, never the last screen's pixels.
TEST(PresentedFrame, StartsBlackOnAReusedBlockAndTakesTheBackBuffer) {
  constexpr uint32_t kWidth = 480;
  constexpr uint32_t kHeight = 800;
  const uint32_t bytes = kWidth * kHeight * 4;
  void* earlier = EMemAlloc(bytes);
  ASSERT_NE(earlier, nullptr);
  std::memset(earlier, 0xA5, bytes);
  EMemFree(earlier);

  EPresentedFrame frame;
  frame.Resize(kWidth, kHeight);
  ASSERT_EQ(frame.Width(), kWidth);
  const int32_t corners[][2] = {{0, 0}, {240, 400}, {479, 799}};
  for (const auto& [x, y] : corners) EXPECT_EQ(frame.Pixel(x, y), 0u) << x << "," << y;

  E2DSurface back;
  ASSERT_EQ(back.Create(kWidth, kHeight, E_PIXELFORMAT_XBGR), E_SURFACE_OK);
  back.FillRect(nullptr, ERgb(10, 20, 30), 0, 0);
  frame.Update(back, ERect{0, 0, 2, 1});
  EXPECT_EQ(frame.Pixel(1, 0), ERgb(10, 20, 30));
  EXPECT_EQ(frame.Pixel(2, 0), 0u) << "only the area given is copied";
  EXPECT_EQ(frame.Pixel(-1, 0), 0u);
}

// Every layout's pixels come over as GetPixel reads them, bits 24-31 of a
// 32-bit pixel left behind, over an area of odd width from an odd column
// (the copy takes two pixels a step and the last one alone).
TEST(PresentedFrame, EachLayoutsPixelsReadAsTheBackBufferShowsThem) {
  const int32_t formats[] = {E_PIXELFORMAT_XBGR, E_PIXELFORMAT_XRGB, E_PIXELFORMAT_RGB565, E_PIXELFORMAT_GREY8};
  for (const int32_t format : formats) {
    SCOPED_TRACE(format);
    E2DSurface back;
    ASSERT_EQ(back.Create(16, 4, format), E_SURFACE_OK);
    const size_t bytes = static_cast<size_t>(EBytesPerPixel(format));
    for (uint32_t y = 0; y < back.GetHeight(); ++y) {
      for (size_t i = 0; i < back.GetWidth() * bytes; ++i) back.Row(y)[i] = static_cast<uint8_t>(0x37 * (i + 5 * y) + 0xA1);
    }
    EPresentedFrame frame;
    frame.Update(back, ERect{3, 1, 10, 3});
    for (int32_t y = 0; y < 4; ++y) {
      for (int32_t x = 0; x < 16; ++x) {
        const bool inside = x >= 3 && x < 10 && y >= 1 && y < 3;
        EXPECT_EQ(frame.Pixel(x, y), inside ? back.GetPixel(x, y) : 0u) << x << "," << y;
      }
    }
  }
}

}  // namespace
