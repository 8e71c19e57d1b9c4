// The list screens' background (Top lists, the profile screen): made once in
// the screen's own layout, whichever the display uses, so that painting it
// whole on every frame copies rows rather than converting each pixel.
#include "online/row_list_screen.h"

#include <gtest/gtest.h>

#include "gui/raw_image.h"
#include "resources/ini_parser.h"
#include "tests/gui/fixture/gui_fixture.h"
#include "tests/gui/window_probe.h"

namespace tovali::test {
namespace {

using RowListScreenTest = GuiFixture;

TEST_F(RowListScreenTest, ABackgroundWithoutAPictureIsBlackInTheScreensLayout) {
  for (int32_t format : {E_PIXELFORMAT_XBGR, E_PIXELFORMAT_XRGB, E_PIXELFORMAT_RGB565}) {
    SCOPED_TRACE(format);
    EScreenConfig config;
    config.format = format;
    ASSERT_EQ(Display().Open(config, nullptr), 0);
    CeIniParser layout;
    const int file = layout.NewFile(0, -1);
    const SIniSectionInfo* section = layout.GetSection(layout.AddSection(file, "list_screen", 64));
    ASSERT_NE(section, nullptr);
    ProbeWnd screen("screen");
    ASSERT_EQ(screen.Open(nullptr, {0, 0, kScreenWidth, kScreenHeight}), 0);
    CeGLSurface back;
    ASSERT_TRUE(PrepareScreenBackground(back, section, screen, {}));
    EXPECT_EQ(back.GetFormat(), format);
    EXPECT_EQ(back.GetWidth(), static_cast<uint32_t>(kScreenWidth));
    EXPECT_EQ(back.GetHeight(), static_cast<uint32_t>(kScreenHeight));
    EXPECT_EQ(back.GetPixel(kScreenWidth / 2, kScreenHeight / 2), 0u);
  }
}

}  // namespace
}  // namespace tovali::test
