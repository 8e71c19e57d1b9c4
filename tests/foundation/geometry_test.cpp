// Geometry helpers.
#include "foundation/geometry.h"

#include <gtest/gtest.h>

namespace {

// From (1, 2) to (4, 6) the coordinates differ by 3 and 4, so the squared distance is 9 + 16 = 25,
// with no root taken.
TEST(Geometry, DistanceSqAndClamp) {
  EXPECT_EQ(DistanceSq({1, 2}, {4, 6}), 25);
  EXPECT_EQ(DistanceSq({-3, 0}, {0, -4}), 25);
  EXPECT_EQ(DistanceSq({5, 5}, {5, 5}), 0);
  EXPECT_EQ(ClampNonNegative(-3), 0);
  EXPECT_EQ(ClampNonNegative(3), 3);
}

}  // namespace
