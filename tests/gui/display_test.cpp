// Handing the display over to the graphics code.
#include "gui/display.h"

#include <gtest/gtest.h>

#include "foundation/result_codes.h"
#include "platform/screen_device.h"

namespace {

TEST(DisplayTest, NullIsRefusedAndKeepsTheDisplay) {
  EScreenDevice display;
  ASSERT_EQ(SetDisplay(&display), 0);
  // A null display is refused with CE_E_FAIL and both getters still return the display set before;
  // only ClearDisplay empties them.
  EXPECT_EQ(SetDisplay(nullptr), CE_E_FAIL);
  EXPECT_EQ(GetDisplay(), &display);
  EXPECT_EQ(GetWndDisplay(), &display);
  ClearDisplay();
  EXPECT_EQ(GetDisplay(), nullptr);
  EXPECT_EQ(GetWndDisplay(), nullptr);
}

}  // namespace
