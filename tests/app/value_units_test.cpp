// Scores with and without the points word.
#include "app/value_units.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueUnits, FormatsWithAndWithoutTheWord) {
  ResetPointsUnitText();
  CString text;
  FormatValueWithUnits(text, -5, 1, 1);
  EXPECT_TRUE(text == L"-5 points");
  FormatValueWithUnits(text, 12, 1, 0);
  EXPECT_TRUE(text == L"12 Points");
  FormatValueWithUnits(text, 0, 0, 1);
  EXPECT_TRUE(text == L"0");
  FormatSpeed(text, -3);
  EXPECT_TRUE(text == L"0 km/h");
}

}  // namespace
