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

}  // namespace
