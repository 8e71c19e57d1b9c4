// Scores with and without the points word; the word is held to its number
// by a no-break space, so a wrapped text never starts a row with it.
#include "app/value_units.h"

#include <gtest/gtest.h>

namespace {

TEST(ValueUnits, FormatsWithAndWithoutTheWord) {
  ResetPointsUnitText();
  CString text;
  FormatValueWithUnits(text, -5, 1, 1);
  EXPECT_TRUE(text == L"-5\u00A0points");
  FormatValueWithUnits(text, 12, 1, 0);
  EXPECT_TRUE(text == L"12\u00A0Points");
  FormatValueWithUnits(text, 0, 0, 1);
  EXPECT_TRUE(text == L"0");
  FormatSpeed(text, -3);
  EXPECT_TRUE(text == L"0 km/h");
}

}  // namespace
