// The display: logical size by orientation, the kept back buffer, presenting
// through a back end, orientation turns, and the making and loading of
// surfaces with their result codes.
#include "platform/screen_device.h"

#include <gtest/gtest.h>
#include <png.h>

#include <cstring>
#include <vector>

namespace {

// Records what the display hands to the back end.
class RecordingPresenter : public EPresenter {
 public:
  // Keeps every presented area across calls, along with the back buffer's top-left pixel at the
  // last presentation.
  int Present(const E2DSurface& backBuffer, std::span<const ERect> presented) override {
    areas.insert(areas.end(), presented.begin(), presented.end());
    ++presents;
    firstPixel = backBuffer.GetPixel(0, 0);
    return 0;
  }
  // Records each requested size. acceptResize decides whether the display may turn.
  bool ResizeDisplay(uint32_t width, uint32_t height) override {
    resizes.push_back({width, height});
    return acceptResize;
  }
  std::vector<ERect> areas;
  int presents = 0;
  std::vector<std::pair<uint32_t, uint32_t>> resizes;
  ECOLOR firstPixel = 0;
  bool acceptResize = true;
};

// Logical size follows the orientation, not the panel dimensions. A panel given as 800 by 480
// still opens 480 wide in portrait. An unknown orientation, the grey format or a zero width fails
// with E_SURFACE_BAD_ARGUMENT.
TEST(ScreenDevice, OpensBlackInTheLogicalSize) {
  struct Case {
    const char* what;
    EScreenConfig config;
    int result;
    uint32_t width, height;
  } cases[] = {
      {"portrait", {E_ORIENTATION_PORTRAIT, 480, 800, E_PIXELFORMAT_XBGR}, 0, 480, 800},
      {"landscape", {E_ORIENTATION_LANDSCAPE, 480, 800, E_PIXELFORMAT_XBGR}, 0, 800, 480},
      {"panel given wide still opens portrait", {E_ORIENTATION_PORTRAIT, 800, 480, E_PIXELFORMAT_RGB565}, 0, 480, 800},
      {"unknown orientation", {3, 480, 800, E_PIXELFORMAT_XBGR}, E_SURFACE_BAD_ARGUMENT, 0, 0},
      {"grey display", {E_ORIENTATION_PORTRAIT, 480, 800, E_PIXELFORMAT_GREY8}, E_SURFACE_BAD_ARGUMENT, 0, 0},
      {"empty panel", {E_ORIENTATION_PORTRAIT, 0, 800, E_PIXELFORMAT_XBGR}, E_SURFACE_BAD_ARGUMENT, 0, 0},
  };
  for (const Case& c : cases) {
    EScreenDevice display;
    EXPECT_EQ(display.Open(c.config, nullptr), c.result) << c.what;
    if (c.result != 0) {
      EXPECT_FALSE(display.IsOpen()) << c.what;
      // A failed open leaves no back surface.
      EXPECT_EQ(display.GetBackSurface(), nullptr) << c.what;
      continue;
    }
    EXPECT_EQ(display.GetWidth(), c.width) << c.what;
    EXPECT_EQ(display.GetHeight(), c.height) << c.what;
    E2DSurface* back = display.GetBackSurface();
    ASSERT_NE(back, nullptr);
    EXPECT_EQ(back->GetWidth(), c.width) << c.what;
    EXPECT_EQ(back->GetFormat(), c.config.format) << c.what;
    // The far corner reads 0, so the fresh buffer is black.
    EXPECT_EQ(back->GetPixel(c.width - 1, c.height - 1), 0u) << c.what;
  }
}

TEST(ScreenDevice, PresentsSeveralAreasInOneGoCutToTheScreen) {
  RecordingPresenter presenter;
  EScreenDevice display;
  ASSERT_EQ(display.Open(EScreenConfig{}, &presenter), 0);
  // Areas are clipped to 480 by 800 and any left empty are dropped before the union is taken.
  // {470,790,500,900} becomes {470,790,480,800} and {600,0,700,10} disappears, so the union is
  // {10,10,480,800} and its top is not 0.
  const ERect areas[] = {{10, 10, 20, 20}, {600, 0, 700, 10}, {470, 790, 500, 900}};
  display.SetUpdateRects(areas);
  EXPECT_EQ(display.GetUpdateRect(), (ERect{10, 10, 480, 800}));
  EXPECT_EQ(display.Present(), 0);
  EXPECT_EQ(presenter.presents, 1);
  ASSERT_EQ(presenter.areas.size(), 2u) << "the area outside the screen is dropped";
  EXPECT_EQ(presenter.areas[0], (ERect{10, 10, 20, 20}));
  EXPECT_EQ(presenter.areas[1], (ERect{470, 790, 480, 800}));

  // An update set that clips to nothing skips the presenter entirely.
  const ERect outside[] = {{600, 0, 700, 10}};
  display.SetUpdateRects(outside);
  EXPECT_EQ(display.Present(), 0);
  EXPECT_EQ(presenter.presents, 1) << "nothing to show, nothing presented";
}

TEST(ScreenDevice, PresentsTheUpdateAreaAndKeepsTheBuffer) {
  RecordingPresenter presenter;
  EScreenDevice display;
  ASSERT_EQ(display.Open(EScreenConfig{}, &presenter), 0);
  // Presented areas, four in all: the whole screen when no area has been set; then {0,5,100,800}
  // twice from the clipped dirty area; nothing for the outside area; and the whole screen again
  // after nullptr.
  display.GetBackSurface()->FillRect(nullptr, ERgb(1, 2, 3));
  EXPECT_EQ(display.Present(), 0);
  ERect dirty{-10, 5, 100, 900};
  display.SetUpdateRect(&dirty);
  EXPECT_EQ(display.Present(), 0);
  EXPECT_EQ(display.Present(), 0) << "the area stays until set again";
  ERect outside{600, 0, 700, 10};
  display.SetUpdateRect(&outside);
  EXPECT_EQ(display.Present(), 0);
  display.SetUpdateRect(nullptr);
  EXPECT_EQ(display.Present(), 0);

  ASSERT_EQ(presenter.areas.size(), 4u) << "an area outside the screen presents nothing";
  EXPECT_EQ(presenter.areas[0].right, 480);
  EXPECT_EQ(presenter.areas[0].bottom, 800);
  EXPECT_EQ(presenter.areas[1].left, 0);
  EXPECT_EQ(presenter.areas[1].top, 5);
  EXPECT_EQ(presenter.areas[1].right, 100);
  EXPECT_EQ(presenter.areas[1].bottom, 800);
  EXPECT_EQ(presenter.areas[3].right, 480);
  // Read from the back buffer at the last presentation.
  EXPECT_EQ(presenter.firstPixel, ERgb(1, 2, 3));
  EXPECT_EQ(display.GetBackSurface()->GetPixel(479, 799), ERgb(1, 2, 3)) << "content persists";
}

TEST(ScreenDevice, TurningMakesABlackBufferAndReportsTheChange) {
  RecordingPresenter presenter;
  EScreenDevice display;
  ASSERT_EQ(display.Open(EScreenConfig{}, &presenter), 0);
  int changes = 0;
  uint32_t widthSeen = 0;
  display.SetDisplayChangeHook([&](EScreenDevice* d) {
    ++changes;
    widthSeen = d->GetWidth();
  });
  E2DSurface* back = display.GetBackSurface();
  back->FillRect(nullptr, 0xFFFFFF);

  // Setting the current orientation or an unknown one changes nothing.
  display.SetOrientation(E_ORIENTATION_PORTRAIT);
  display.SetOrientation(7);
  EXPECT_EQ(changes, 0) << "no size change, nothing reported";

  // A turn first asks the presenter to resize. If it agrees, the same back buffer object becomes
  // 800 by 480, is cleared to black, and only then does the hook run.
  display.SetOrientation(E_ORIENTATION_LANDSCAPE);
  EXPECT_EQ(changes, 1);
  EXPECT_EQ(widthSeen, 800u) << "the hook sees the new size";
  EXPECT_EQ(display.GetBackSurface(), back) << "the back buffer object stays the same";
  EXPECT_EQ(back->GetWidth(), 800u);
  EXPECT_EQ(back->GetHeight(), 480u);
  EXPECT_EQ(back->GetPixel(10, 10), 0u);
  ASSERT_EQ(presenter.resizes.size(), 1u);
  EXPECT_EQ(presenter.resizes[0].first, 800u);

  // A refused resize leaves the orientation, the size and the pixels as they were, and skips the
  // hook.
  presenter.acceptResize = false;
  back->FillRect(nullptr, 0xFFFFFF);
  display.SetOrientation(E_ORIENTATION_PORTRAIT);
  EXPECT_EQ(changes, 1) << "a refused turn is not reported";
  EXPECT_EQ(display.GetWidth(), 800u);
  EXPECT_EQ(display.GetOrientation(), E_ORIENTATION_LANDSCAPE);
  EXPECT_EQ(back->GetPixel(10, 10), 0xFFFFFFu) << "and keeps the picture";
}

TEST(ScreenDevice, CreateSurfaceResults) {
  EScreenDevice display;
  ASSERT_EQ(display.Open(EScreenConfig{}, nullptr), 0);
  struct Case {
    const char* what;
    uint32_t w, h, flags;
    int result;
    int32_t format;
  } cases[] = {
      {"display layout", 4, 4, 0, 0, E_PIXELFORMAT_XBGR},
      {"memory kind bits ignored", 4, 4, 0x3, 0, E_PIXELFORMAT_XBGR},
      {"8-bit", 4, 4, 0x100, 0, E_PIXELFORMAT_GREY8},
      {"5-6-5", 4, 4, 0x400, 0, E_PIXELFORMAT_RGB565},
      {"0x00RRGGBB", 4, 4, 0x700, 0, E_PIXELFORMAT_XRGB},
      {"colour-word order", 4, 4, 0x800, 0, E_PIXELFORMAT_XBGR},
      {"unknown layout", 4, 4, 0x200, E_SURFACE_UNSUPPORTED, 0},
      {"zero size", 0, 4, 0, E_SURFACE_BAD_ARGUMENT, 0},
      {"too large", 4, 16385, 0, E_SURFACE_BAD_ARGUMENT, 0},
  };
  // Each case starts from a valid 2 by 2 surface with key 0. A successful create must reset the
  // key to E_COLOR_KEY, and a failed one must leave format 0. The size limit accepts 16384 at
  // most; 16385 fails.
  for (const Case& c : cases) {
    E2DSurface s;
    ASSERT_EQ(display.CreateSurface(&s, 2, 2, 0), 0);
    s.SetColorKey(0);
    EXPECT_EQ(display.CreateSurface(&s, c.w, c.h, c.flags), c.result) << c.what;
    EXPECT_EQ(s.GetFormat(), c.format) << c.what;
    if (c.result == 0) {
      EXPECT_EQ(s.GetColorKey(), E_COLOR_KEY) << c.what;
    }
  }
  // A null surface is rejected.
  EXPECT_EQ(display.CreateSurface(nullptr, 4, 4), E_SURFACE_BAD_ARGUMENT);

  E2DSurfaceRGBA rgba;
  // The RGBA creator defaults to the 0x00RRGGBB layout and accepts colour-word order. It rejects
  // the 5-6-5 request, which leaves the surface invalid.
  EXPECT_EQ(display.CreateSurfaceRGBA(&rgba, 3, 3), 0);
  EXPECT_EQ(rgba.GetFormat(), E_PIXELFORMAT_XRGB);
  EXPECT_EQ(display.CreateSurfaceRGBA(&rgba, 3, 3, 0x800), 0);
  EXPECT_EQ(rgba.GetFormat(), E_PIXELFORMAT_XBGR);
  EXPECT_EQ(display.CreateSurfaceRGBA(&rgba, 3, 3, 0x400), E_SURFACE_UNSUPPORTED);
  EXPECT_FALSE(rgba.IsValid());
}

// A 2 x 1 PNG: an opaque red pixel and a nearly transparent green one.
std::vector<uint8_t> TwoPixelPng() {
  // Red with alpha 255, then green with alpha 100.
  const uint8_t rgba[] = {255, 0, 0, 255, 0, 255, 0, 100};
  png_image image;
  std::memset(&image, 0, sizeof image);
  image.version = PNG_IMAGE_VERSION;
  image.width = 2;
  image.height = 1;
  image.format = PNG_FORMAT_RGBA;
  png_alloc_size_t size = 0;
  // The first call, with a null buffer, only reports the size needed. The second writes into a
  // buffer of that size, and the resize keeps the bytes actually written.
  png_image_write_to_memory(&image, nullptr, &size, 0, rgba, 0, nullptr);
  std::vector<uint8_t> bytes(size);
  png_image_write_to_memory(&image, bytes.data(), &size, 0, rgba, 0, nullptr);
  bytes.resize(size);
  return bytes;
}

TEST(ScreenDevice, LoadsImagesIntoTheRequestedLayout) {
  EScreenDevice display;
  ASSERT_EQ(display.Open(EScreenConfig{}, nullptr), 0);
  const std::vector<uint8_t> png = TwoPixelPng();

  E2DSurface plain;
  ASSERT_EQ(display.LoadSurfaceFromMemory(&plain, png.data(), static_cast<uint32_t>(png.size())), 0);
  EXPECT_EQ(plain.GetFormat(), E_PIXELFORMAT_XBGR);
  EXPECT_EQ(plain.GetPixel(0, 0), ERgb(255, 0, 0));
  // On a surface without alpha, a pixel with alpha 100 of 255 becomes the colour key, and the key
  // is set on the surface.
  EXPECT_EQ(plain.GetPixel(1, 0), E_COLOR_KEY) << "mostly transparent becomes the key";
  EXPECT_EQ(plain.GetColorKey(), E_COLOR_KEY);

  ASSERT_EQ(display.LoadSurfaceFromMemory(&plain, png.data(), static_cast<uint32_t>(png.size()), 0x400), 0);
  EXPECT_EQ(plain.GetFormat(), E_PIXELFORMAT_RGB565);
  EXPECT_EQ(plain.GetPixel(1, 0), 0xF800F8u);

  E2DSurfaceRGBA rgba;
  ASSERT_EQ(display.LoadSurfaceRGBAFromMemory(&rgba, png.data(), static_cast<uint32_t>(png.size())), 0);
  EXPECT_EQ(rgba.GetFormat(), E_PIXELFORMAT_XRGB);
  // RGBA surfaces keep alpha in the top byte: 255 for the red pixel and 100 for the green.
  EXPECT_EQ(rgba.GetPixel(0, 0), 0xFF000000 | ERgb(255, 0, 0));
  EXPECT_EQ(rgba.GetPixel(1, 0), (100u << 24) | ERgb(0, 255, 0));
}

TEST(ScreenDevice, LoadResults) {
  EScreenDevice display;
  ASSERT_EQ(display.Open(EScreenConfig{}, nullptr), 0);
  std::vector<uint8_t> png = TwoPixelPng();
  const uint8_t garbage[] = {'n', 'o', 't', ' ', 'a', 'n', ' ', 'i', 'm', 'a', 'g', 'e'};
  // The first half of a valid PNG, cut off mid-stream.
  std::vector<uint8_t> truncated(png.begin(), png.begin() + static_cast<long>(png.size() / 2));
  struct Case {
    const char* what;
    const void* data;
    uint32_t size;
    uint32_t flags;
    int result;
  } cases[] = {
      {"not an image", garbage, sizeof garbage, 0, E_SURFACE_BAD_IMAGE},
      {"truncated PNG", truncated.data(), static_cast<uint32_t>(truncated.size()), 0, E_SURFACE_BAD_IMAGE},
      {"no bytes", garbage, 0, 0, E_SURFACE_BAD_IMAGE},
      {"null data", nullptr, 10, 0, E_SURFACE_BAD_ARGUMENT},
      {"unknown layout", png.data(), static_cast<uint32_t>(png.size()), 0x300, E_SURFACE_UNSUPPORTED},
  };
  // Each case starts from a valid 3 by 3 surface, so the check shows that a failed load empties
  // it.
  for (const Case& c : cases) {
    E2DSurface s;
    ASSERT_EQ(display.CreateSurface(&s, 3, 3), 0);
    EXPECT_EQ(display.LoadSurfaceFromMemory(&s, c.data, c.size, c.flags), c.result) << c.what;
    EXPECT_FALSE(s.IsValid()) << c.what << ": a failed load leaves the surface empty";
    E2DSurfaceRGBA r;
    // The 0x300 bits are cleared for the RGBA loader. The unsupported case therefore loads there
    // with 0, while the other cases give the same code as before.
    EXPECT_EQ(display.LoadSurfaceRGBAFromMemory(&r, c.data, c.size, c.flags & ~0x300u), 
              c.result == E_SURFACE_UNSUPPORTED ? 0 : c.result)
        << c.what;
  }
  // A null surface is rejected even with valid image bytes.
  EXPECT_EQ(display.LoadSurfaceFromMemory(nullptr, png.data(), static_cast<uint32_t>(png.size())),
            E_SURFACE_BAD_ARGUMENT);
}

}  // namespace
