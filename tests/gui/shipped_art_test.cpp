// The pictures the build drew from res/art/ into the shell archive: every one
// loads as a sprite, the stretchable ones carry their guides, and pictures
// with soft edges keep their alpha.
#include <gtest/gtest.h>

#include <string>

#include "resources/res_file.h"
#include "tests/gui/image_test_support.h"

#ifdef TOVALI_ART_TEST_RES_DIR

namespace {

// Opens the shell archive from the directory given by TOVALI_ART_TEST_RES_DIR. Without that macro,
// these tests are not compiled at all.
class ShippedArtTest : public tovali::test::ImageDisplayTest {
 protected:
  void SetUp() override {
    ImageDisplayTest::SetUp();
    std::string path = std::string(TOVALI_ART_TEST_RES_DIR) + "Shell_R_480x800.erc";
    // Each byte becomes one wide character, because Open takes a wide path.
    std::wstring wide(path.begin(), path.end());
    ASSERT_TRUE(archive_.Open(wide.c_str(), 0)) << path;
  }
  // Loads the entry of a name into a sprite (its own copy, not cached).
  int32_t Load(const char* name, CeGLSprite* sprite) {
    // Returns -1 when no EBM entry has the name, -2 when the entry fails to load, and otherwise
    // LoadImage's result, which is 0 on success.
    int index = archive_.FindByName(name, "EBM");
    if (index < 0) return -1;
    void* buffer = nullptr;
    uint32_t size = 0;
    if (!archive_.LoadByIndex(index, &buffer, &size)) return -2;
    return sprite->LoadImage(buffer, size, 0, 0);
  }
  CeResFile archive_;
};

TEST_F(ShippedArtTest, EveryPictureLoads) {
  int pictures = 0;
  for (uint32_t index = 0; index < archive_.GetEntryCount(); ++index) {
    void* buffer = nullptr;
    uint32_t size = 0;
    ASSERT_TRUE(archive_.LoadByIndex(static_cast<int>(index), &buffer, &size));
    // Entries shorter than four bytes, or not starting with "eBM" plus its terminating zero, are
    // not pictures. They are freed and skipped.
    if (size < 4 || std::memcmp(buffer, "eBM", 4) != 0) {
      EMemFree(buffer);
      continue;
    }
    ++pictures;
    CeGLSprite sprite;
    EXPECT_EQ(sprite.LoadImage(buffer, size, 0, 0), 0) << index;
    EXPECT_GE(sprite.GetFrameCount(), 1) << index;
  }
  // Fails if the archive holds fewer than ten pictures.
  EXPECT_GE(pictures, 10);
}

TEST_F(ShippedArtTest, StretchablePicturesCarryGuidesAndAlpha) {
  struct Case {
    const char* name;
    int32_t mode;
    int32_t width;   // drawn across the stretch
    int32_t height;
  } cases[] = {
      {"IMG_PANEL", 2, 440, 300},
      {"IMG_BUTTON_NORMAL", 1, 200, 56},
      {"IMG_BUTTON_PRESSED", 1, 200, 56},
      {"IMG_BUTTON_DISABLED", 1, 200, 56},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    CeGLSprite sprite;
    ASSERT_EQ(Load(c.name, &sprite), 0);
    ASSERT_NE(sprite.GetFrameRGBA(0), nullptr);
    // Mode 1 slices across, as for the buttons, and mode 2 slices downwards, as for the panel. The
    // sprite tests draw them the same way.
    ASSERT_EQ(sprite.SetSliceMode(c.mode), 0);
    int32_t width = c.width, height = c.height;
    // CalcSlices can round a size to whole middle tiles. Getting the same numbers back shows these
    // sizes fit each picture's guides exactly.
    ASSERT_EQ(sprite.CalcSlices(&width, &height, nullptr), 0);
    EXPECT_EQ(width, c.width);
    EXPECT_EQ(height, c.height);
  }
}

TEST_F(ShippedArtTest, SoftEdgesStaySoft) {
  CeGLSprite icon;
  ASSERT_EQ(Load("IMG_ICON_RIGHT", &icon), 0);
  int partial = 0, clear = 0;
  for (int32_t y = 0; y < 48; ++y)
    for (int32_t x = 0; x < 48; ++x) {
      // Alpha is the top byte of the pixel value.
      uint32_t alpha = icon.GetPixel(x, y, 0) >> 24;
      partial += alpha > 0 && alpha < 255;
      clear += alpha == 0;
    }
  // In the 48 x 48 icon, more than 20 partly transparent pixels and more than 100 clear ones show
  // the soft edge survived.
  EXPECT_GT(partial, 20);
  EXPECT_GT(clear, 100);
  CeGLSprite star;
  ASSERT_EQ(Load("IMG_STAR", &star), 0);
  // The star holds four frames, and its last frame still has RGBA data.
  EXPECT_EQ(star.GetFrameCount(), 4);
  EXPECT_NE(star.GetFrameRGBA(3), nullptr);
}

}  // namespace

#endif  // TOVALI_ART_TEST_RES_DIR
