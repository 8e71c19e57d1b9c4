// Colour words keep red in the low byte on every path.
#include "platform/types.h"

#include <gtest/gtest.h>

TEST(ColourWord, ComponentsRoundTrip) {
  struct Case {
    const char* what;
    uint32_t red, green, blue;
    ECOLOR word;
  } cases[] = {
      {"red is the low byte", 255, 0, 0, 0x0000FF},
      {"blue is the third byte", 0, 0, 255, 0xFF0000},
      {"magenta is symmetric", 255, 0, 255, 0xFF00FF},
      {"components are masked to eight bits", 0x1FF, 0x100, 0x2AB, 0xAB00FF},
  };
  for (const Case& c : cases) {
    ECOLOR word = ERgb(c.red, c.green, c.blue);
    EXPECT_EQ(word, c.word) << c.what;
    EXPECT_EQ(ERed(word), c.red & 0xFF) << c.what;
    EXPECT_EQ(EGreen(word), c.green & 0xFF) << c.what;
    EXPECT_EQ(EBlue(word), c.blue & 0xFF) << c.what;
  }
  // The colour key is magenta in this layout, and magenta reads the same whichever end red is on.
  EXPECT_EQ(E_COLOR_KEY, 0xFF00FFu);
}
