// Scaling the logical screen into the window: nearest keeps pixels as they
// are, linear blends neighbours, and a changed area redraws exactly the window
// pixels that read it.
#include "platform/window_scaler.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

std::vector<uint32_t> Row(const EWindowScaler& scaler, const std::vector<uint32_t>& frame, int32_t y,
                          int32_t width) {
  std::vector<uint32_t> out(static_cast<size_t>(width));
  scaler.ScaleRow(frame.data(), y, 0, width, out.data());
  return out;
}

TEST(WindowScalerTest, ThePictureFitsWhatTheWindowShows) {
  struct Case {
    const char* what;
    int32_t surfaceWidth, surfaceHeight, shownWidth, shownHeight;
    ERect expected;
  } cases[] = {
      {"a window of the screen's own size", 480, 800, 0, 0, {0, 0, 480, 800}},
      {"a wider window: black beside", 1280, 800, 0, 0, {400, 0, 880, 800}},
      {"a taller window: black above and below", 480, 1000, 0, 0, {0, 100, 480, 900}},
      {"full screen carried out", 1280, 1024, 1280, 1024, {333, 0, 947, 1024}},
      // No window manager: the surface has the screen's size, the window
      // stays at its own, and only the surface's top-left part is seen.
      {"full screen that no one carried out", 1280, 1024, 480, 800, {0, 0, 480, 800}},
      {"a window larger than the surface", 480, 800, 960, 1600, {0, 0, 480, 800}},
      {"an empty surface", 0, 800, 0, 0, {}},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(EPlacePicture(480, 800, c.surfaceWidth, c.surfaceHeight, c.shownWidth, c.shownHeight), c.expected)
        << c.what;
  }
}

TEST(WindowScalerTest, NearestRepeatsAndLinearBlendsNeighbours) {
  // Two logical pixels, black and white, doubled to four window pixels.
  const std::vector<uint32_t> frame = {0x000000, 0xFFFFFF};
  EWindowScaler scaler;
  scaler.Place(2, 1, 4, 1, false);
  EXPECT_EQ(Row(scaler, frame, 0, 4), (std::vector<uint32_t>{0x000000, 0x000000, 0xFFFFFF, 0xFFFFFF}));

  scaler.Place(2, 1, 4, 1, true);
  const std::vector<uint32_t> smooth = Row(scaler, frame, 0, 4);
  EXPECT_EQ(smooth[0], 0x000000u) << "the outer pixels keep their colour";
  EXPECT_EQ(smooth[3], 0xFFFFFFu);
  EXPECT_EQ(smooth[1], 0x3F3F3Fu) << "a quarter of the way to white";
  EXPECT_EQ(smooth[2], 0xBFBFBFu);
}

TEST(WindowScalerTest, LinearBlendsEachChannelWithoutCarrying) {
  // Red and blue apart, blended down a column: no channel spills into the
  // next.
  const std::vector<uint32_t> frame = {0x0000FF, 0xFF0000};
  EWindowScaler scaler;
  scaler.Place(1, 2, 1, 4, true);
  EXPECT_EQ(Row(scaler, frame, 1, 1)[0], 0x3F00BFu);
  EXPECT_EQ(Row(scaler, frame, 2, 1)[0], 0xBF003Fu);
}

TEST(WindowScalerTest, AChangedAreaRedrawsTheWindowPixelsThatReadIt) {
  struct Case {
    const char* what;
    bool smooth;
    int32_t logical, window;
    ERect area;
    ERect expected;
  };
  const Case cases[] = {
      {"nearest, doubled", false, 10, 20, {3, 3, 5, 5}, {6, 6, 10, 10}},
      {"nearest, halved", false, 10, 5, {3, 3, 5, 5}, {2, 2, 3, 3}},
      {"nearest, area between the pixels shown", false, 10, 5, {3, 3, 4, 4}, {0, 0, 0, 0}},
      {"linear, doubled: the pixel before reads into it", true, 10, 20, {3, 3, 5, 5}, {5, 5, 11, 11}},
      {"linear, the last column", true, 10, 20, {9, 9, 10, 10}, {17, 17, 20, 20}},
  };
  for (const Case& c : cases) {
    EWindowScaler scaler;
    scaler.Place(c.logical, c.logical, c.window, c.window, c.smooth);
    EXPECT_EQ(scaler.WindowArea(c.area), c.expected) << c.what;
  }
}

// Every window pixel a linear picture computes from a changed logical pixel
// lies inside the area redrawn for it.
TEST(WindowScalerTest, LinearRedrawCoversEveryReader) {
  for (int32_t window : {7, 13, 31, 45}) {
    EWindowScaler scaler;
    scaler.Place(15, 1, window, 1, true);
    std::vector<uint32_t> frame(15, 0);
    const std::vector<uint32_t> before = Row(scaler, frame, 0, window);
    for (int32_t changed = 0; changed < 15; ++changed) {
      frame.assign(15, 0);
      frame[static_cast<size_t>(changed)] = 0xFFFFFF;
      const std::vector<uint32_t> after = Row(scaler, frame, 0, window);
      const ERect redrawn = scaler.WindowArea(ERect{changed, 0, changed + 1, 1});
      for (int32_t d = 0; d < window; ++d) {
        if (after[static_cast<size_t>(d)] != before[static_cast<size_t>(d)]) {
          EXPECT_TRUE(d >= redrawn.left && d < redrawn.right) << window << " " << changed << " " << d;
        }
      }
    }
  }
}

}  // namespace

TEST(WindowScalerTest, RowsConvertToEachWindowLayout) {
  // Blue 0x11, green 0x22, red 0x33, and a fourth byte that must not leak.
  constexpr uint32_t kWord = 0xAA112233u;
  struct Case {
    EWindowLayout layout;
    uint32_t expected;
    const char* why;
  };
  const Case cases[] = {
      {EWindowLayout::Xrgb, 0x00332211u, "red and blue change places, padding 0"},
      {EWindowLayout::Argb, 0xFF332211u, "red and blue change places, opaque"},
      {EWindowLayout::Xbgr, 0x00112233u, "the colour word as it is, padding 0"},
      {EWindowLayout::Abgr, 0xFF112233u, "the colour word as it is, opaque"},
  };
  for (const Case& c : cases) {
    // Long enough for vector steps and a tail, each pixel its own colour.
    std::vector<uint32_t> from(37);
    for (size_t i = 0; i < from.size(); ++i) from[i] = kWord + static_cast<uint32_t>(i) * 0x010101u;
    std::vector<uint32_t> to(from.size() + 1, 0x5A5A5A5Au);
    EConvertToWindowRow(from.data(), from.size(), c.layout, to.data());
    EXPECT_EQ(to[0], c.expected) << c.why;
    for (size_t i = 1; i < from.size(); ++i) {
      std::vector<uint32_t> one(1);
      EConvertToWindowRow(&from[i], 1, c.layout, one.data());
      ASSERT_EQ(to[i], one[0]) << c.why << ": pixel " << i << " as converted alone";
    }
    EXPECT_EQ(to.back(), 0x5A5A5A5Au) << c.why << ": nothing written past the row";
  }
}
