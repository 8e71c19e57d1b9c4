// MS's theme: what a theme section must hold, the cell sizes, the picture
// each cell shows, the board's frame and the zoomed view's window.
#include <gtest/gtest.h>

#include <string>

#include "games/ms/ms_theme.h"
#include "tests/games/ms/ms_window_support.h"

namespace tovali::test {
namespace {

// Themes 2 to 7 differ from the game's theme 1 in one key each.
std::string Themes() {
  return MSThemeSection(2, {{"cellSize", "40 36"}}) + MSThemeSection(3, {{"m_nFlagOffset", ""}}) +
         MSThemeSection(4, {{"m_nNumOffset", "6"}}) + MSThemeSection(5, {{"big_sprite", "99999"}}) +
         MSThemeSection(6, {{"cellSize", "1073741824 30"}}) +
         MSThemeSection(7, {{"m_nSelectionSpeed", "0"}});
}

class MSThemeTest : public MSWindowTest {
 protected:
  void SetUp() override {
    MSWindowTest::SetUp();
    GamesLayout(MSLayoutText());
    GamesLayout(Themes());
  }
};

TEST_F(MSThemeTest, ThemeNeedsItsPicturesAndFramesForEveryCell) {
  struct Case {
    int32_t theme;
    bool loads;
    const char* what;
  } cases[] = {
      {1, true, "the full theme"},
      {3, false, "no flag frame"},
      {4, false, "number 8 would lie beyond the strip's 13 frames"},
      {5, false, "the zoomed strip is not in the archives"},
      {6, false, "a cell far wider than any screen"},
      {7, true, "a cursor speed of 0 counts as 1"},
      {9, false, "no such section"},
  };
  for (const Case& c : cases) {
    CMSTheme theme;
    EXPECT_EQ(theme.Load(c.theme) == 0, c.loads) << c.what;
    EXPECT_EQ(theme.IsLoaded(), c.loads) << c.what;
  }
}

TEST_F(MSThemeTest, CellSizesComeFromTheStripsUnlessTheThemeGivesOne) {
  CMSTheme strips;
  ASSERT_EQ(strips.Load(1), 0);
  EXPECT_EQ(strips.NormalCell().x, 30);
  EXPECT_EQ(strips.ZoomedCell().y, 48);
  CMSTheme sized;
  ASSERT_EQ(sized.Load(2), 0);
  EXPECT_EQ(sized.NormalCell().x, 40);
  EXPECT_EQ(sized.NormalCell().y, 36);
  EXPECT_EQ(sized.ZoomedCell().x, 40);
}

TEST_F(MSThemeTest, EachCellShowsThePictureOfWhatItHolds) {
  CMSField field([] { return 0; });
  LayBoard(field, {"*F..", "....", "..*."});
  field.OpenCell(1, 0);  // count 1
  field.OpenCell(2, 2);  // a bomb: exploded
  field.OpenCell(0, 3);  // count 0: the flood opens its corner up to the numbers
  field.SetMark(2, 0);   // pressed while a chord runs
  CMSTheme theme;
  ASSERT_EQ(theme.Load(1), 0);
  const efcRect window{0, 0, 120, 90};  // the board fills it: origin (0, 0)
  Screen()->FillRect(nullptr, 0);
  theme.Paint(Screen(), 0, 0, window, &field);
  struct Case {
    int32_t row, column, frame;
    const char* what;
  } cases[] = {
      {0, 0, 0, "closed bomb"},
      {0, 1, 2, "flag"},
      {1, 0, 3, "number 1"},
      {2, 2, 12, "exploded bomb"},
      {0, 3, 1, "opened empty"},
      {2, 0, 1, "pressed closed cell"},
      {1, 1, 4, "number 2, opened by the flood"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Pixel(c.column * 30 + 15, c.row * 30 + 15), MSFrameColor(c.frame)) << c.what;
  }
}

TEST_F(MSThemeTest, FrameIsFilledAndRingedAroundTheCentredBoard) {
  CMSField field([] { return 0; });
  LayBoard(field, {"*......", ".......", ".......", ".......", ".......", ".......", "......."});
  CMSTheme theme;
  ASSERT_EQ(theme.Load(1), 0);
  Screen()->FillRect(nullptr, 0);
  theme.PaintFrame(Screen(), efcRect{0, 0, 480, 616}, &field,
                   GetGamesIni().FindSection("ms_field_border"));
  // The 210-pixel board lies at (135, 203); the fill reaches 4 pixels out,
  // the first ring (2 lines) starts 6 out, the second follows it.
  EXPECT_EQ(Pixel(135 - 4, 203 - 4), 0xFFFFFFu);
  EXPECT_EQ(Pixel(135 - 5, 203 + 50), 0u);
  EXPECT_EQ(Pixel(135 - 6, 203 + 50), 0x0000FFu);
  EXPECT_EQ(Pixel(135 - 7, 203 + 50), 0x0000FFu);
  EXPECT_EQ(Pixel(135 - 8, 203 + 50), 0xFF0000u);
  EXPECT_EQ(Pixel(135 - 9, 203 + 50), 0u);
}

TEST_F(MSThemeTest, ZoomedBoardStaysInsideItsWindowWithItsOutline) {
  CMSField field([] { return 0; });
  LayBoard(field, {"*..........", "...........", "...........", "...........", "...........",
                   "...........", "...........", "...........", "...........", "..........."});
  CMSTheme theme;
  ASSERT_EQ(theme.Load(1), 0);
  theme.ZoomOn();
  Screen()->FillRect(nullptr, 0);
  theme.Paint(Screen(), 0, 0, efcRect{0, 0, 480, 616}, &field);
  // The window onto the board is (40, 40) - (440, 440); 11 x 10 cells of 48
  // would reach 568 and 520.
  EXPECT_EQ(Pixel(40, 60), 0xFF0000u) << "outline on the board's left edge";
  EXPECT_EQ(Pixel(60, 60), MSFrameColor(0));
  EXPECT_EQ(Pixel(439, 439), MSFrameColor(0));
  EXPECT_EQ(Pixel(445, 100), 0u) << "nothing beyond the window";
  EXPECT_EQ(Pixel(100, 445), 0u);
}

}  // namespace
}  // namespace tovali::test
