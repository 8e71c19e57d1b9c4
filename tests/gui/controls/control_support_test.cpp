// The helpers every control shares: relative layout sizes.
#include "gui/controls/control_support.h"

#include <gtest/gtest.h>

#include "gui/window.h"
#include "tests/gui/fixture/gui_fixture.h"

namespace tovali::test {
namespace {

class ControlSupportTest : public GuiFixture {};

TEST_F(ControlSupportTest, NegativeSizesBecomeEdgesAtAPercentageOfTheWindow) {
  CeWnd parent;
  ASSERT_EQ(parent.Create(1, efcRect{30, 50, 510, 850}, nullptr, 0), 0);  // 480 x 800
  struct Case {
    const char* shows;
    efcRect rect;
    efcRect expected;
  };
  const Case cases[] = {
      {"width -100 ends at the full width whatever x is", {20, 10, -80, 40}, {20, 10, 480, 40}},
      {"x 0 and width -50 gives half the width", {0, 0, -50, 30}, {0, 0, 240, 30}},
      {"more than 100 percent counts as 100", {20, 0, -130, 30}, {20, 0, 480, 30}},
      {"height -25 ends at a quarter of the height", {0, 100, 60, 75}, {0, 100, 60, 200}},
      {"both at once", {10, 10, -40, -40}, {10, 10, 240, 400}},
      {"sizes of 0 or more stay", {5, 6, 105, 206}, {5, 6, 105, 206}},
  };
  for (const Case& c : cases) {
    efcRect rect = c.rect;
    ResolveRelativeRect(rect, &parent);
    EXPECT_EQ(rect, c.expected) << c.shows;
  }
  efcRect rect{20, 10, -80, 40};
  ResolveRelativeRect(rect, nullptr);
  EXPECT_EQ(rect, (efcRect{20, 10, -80, 40})) << "no window, no change";
}

}  // namespace
}  // namespace tovali::test
