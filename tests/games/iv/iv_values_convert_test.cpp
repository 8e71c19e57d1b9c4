// The converter of IV's value table: number texts, US values, the refusals
// that keep the library sound, and the committed output matching the table.
#include "tools/iv_values/iv_values_convert.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

namespace {

constexpr const char* kHeader = "name,metric value,metric unit,US unit\n";

// Thousands are grouped with spaces and values are rounded to the given decimals: 29028.87 at 0
// decimals gives "29 029", 999 stays ungrouped, and -0.04 at one decimal gives "0.0" with no minus
// sign.
TEST(IVValuesConvert, NumberTexts) {
  struct Case {
    double value;
    int decimals;
    const char* text;
  };
  const Case cases[] = {{8848, 0, "8 848"}, {29028.87, 0, "29 029"}, {1.5, 1, "1.5"}, {1392700, 0, "1 392 700"},
                        {-273.15, 2, "-273.15"}, {-459.67, 2, "-459.67"}, {-0.04, 1, "0.0"}, {999, 0, "999"},
                        {-1234.5, 1, "-1 234.5"}};
  for (const Case& c : cases) EXPECT_EQ(IVLayoutNumber(c.value, c.decimals), c.text) << c.value;
}

// The comment line counts toward neither the values nor the count of 5, and the quoted name keeps
// its comma.
TEST(IVValuesConvert, WritesBothSystemsWithKeys) {
  SIVConverted out;
  std::string error;
  ASSERT_TRUE(ConvertIVValues(std::string(kHeader) +
                                  "# a comment\n"
                                  "\"Height of Everest, the peak\",8848,m,ft\n"
                                  "Body,37.0,degrees C,degrees F\n"
                                  "Egg,1.5,kg,lb\n"
                                  "Cable,8,mm-less,mm-less\n"
                                  "Legs of a spider,9,,\n",
                              &out, &error))
      << error;
  EXPECT_EQ(out.count, 5);
  EXPECT_NE(out.layout.find("[iv_values_general]\nnValuesCount = 5\n"), std::string::npos);
  // A count its name names has no unit, so its caption does not say it twice.
  EXPECT_NE(out.layout.find("[iv_value_5]\nname = iv_value_5_name\neu_value = 9\nus_value = 9\n"), std::string::npos);
  // 8848 m times 3.28084 ft per m is 29028.87, which prints as "29 029", the same figure as in the
  // number-text case.
  EXPECT_NE(out.layout.find("[iv_value_1]\nname = iv_value_1_name\neu_value = 8 848\neu_text = iv_unit_m\n"
                            "us_value = 29 029\nus_text = iv_unit_ft\n"),
            std::string::npos);
  // 37.0 times 9/5 plus 32 is 98.6, and the one decimal of the metric text is kept.
  EXPECT_NE(out.layout.find("eu_value = 37.0\neu_text = iv_unit_c\nus_value = 98.6\n"), std::string::npos);
  // A small US value keeps two significant digits.
  EXPECT_NE(out.layout.find("eu_value = 1.5\neu_text = iv_unit_kg\nus_value = 3.3\n"), std::string::npos);
  // The unit key replaces '-' with '_', while the English line on its own keeps the hyphen; the
  // same unit on both sides leaves 8 as it is.
  EXPECT_NE(out.layout.find("eu_value = 8\neu_text = iv_unit_mm_less\nus_value = 8\n"), std::string::npos);
  EXPECT_NE(out.english.find("iv_value_1_name|Height of Everest, the peak\n"), std::string::npos);
  EXPECT_NE(out.english.find("iv_unit_ft|ft\n"), std::string::npos);
  EXPECT_NE(out.english.find("iv_unit_mm_less|mm-less\n"), std::string::npos);
}

// Texts must be unique as written, not as quantities: "12" in m and "12" in km are refused
// together, and an input "1 000" is refused even though the output groups digits with spaces.
TEST(IVValuesConvert, RefusesWhatWouldSpoilTheLibrary) {
  struct Case {
    const char* shows;
    const char* rows;
    const char* error;
  };
  const Case cases[] = {
      {"an unknown unit pair", "A,1,m,mi\n", "line 2: no conversion"},
      {"a value that is not a number", "A,1 000,m,ft\n", "line 2: \"1 000\" is not a number"},
      {"a point without decimals", "A,12.,m,ft\n", "is not a number"},
      {"three fields", "A,12,m\n", "line 2: four fields"},
      {"an unclosed quote", "\"A,12,m,ft\n", "quote is not closed"},
      {"a '|' in a name", "A|B,12,m,ft\n", "holds '|'"},
      {"equal metric texts", "A,12,m,ft\nB,12,km,mi\n", "line 3: reads \"12\" in metric units, as line 2"},
      // 1.0 m is 3.3 ft.
      {"equal US texts", "A,1.0,m,ft\nB,3.3,days,days\n", "line 3: reads \"3.3\" in US units"},
      {"no values", "", "no values"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.shows);
    SIVConverted out;
    std::string error;
    EXPECT_FALSE(ConvertIVValues(std::string(kHeader) + c.rows, &out, &error));
    EXPECT_NE(error.find(c.error), std::string::npos) << error;
  }
}

// The file is read in binary, so the output is compared byte for byte; an unopened file inserts
// nothing and gives an empty text.
std::string ReadSource(const std::string& path) {
  std::ifstream file(std::string(TOVALI_SOURCE_DIR) + "/" + path, std::ios::binary);
  std::ostringstream text;
  text << file.rdbuf();
  return text.str();
}

// The table is converted again and must equal the committed layout and English files exactly; the
// count must also stay between 120 and 200.
TEST(IVValuesConvert, CommittedOutputMatchesTheTable) {
  SIVConverted out;
  std::string error;
  ASSERT_TRUE(ConvertIVValues(ReadSource("res/iv_values.csv"), &out, &error)) << error;
  EXPECT_GE(out.count, 120);
  EXPECT_LE(out.count, 200);
  EXPECT_EQ(out.layout, ReadSource("res/layout/iv_values.ini")) << "run the target iv_values_update and commit";
  EXPECT_EQ(out.english, ReadSource("res/lang/en/iv_values.txt")) << "run the target iv_values_update and commit";
}

}  // namespace
