// Bitmap fonts: glyph tables from marker rows, measuring, drawing with
// alignment, colour entries and underline, and the built-in fonts.
#include "gui/font.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "gui/builtin_fonts.h"
#include "gui/display.h"
#include "platform/codecs.h"
#include "platform/screen_device.h"

namespace {

// White ink and black background; mask strips use black as their key.
constexpr ECOLOR kGlyphWhite = ERgb(255, 255, 255);
constexpr ECOLOR kBlack = 0;

// A strip drawn from text: `marker` is row 0 ('k' key, anything else a marker
// pixel); each glyph row below it is `rows` copies of `ink` ('#' white ink,
// anything else key). Strips are 5-6-5, as decoded strips are: colour strips
// on magenta, mask strips as coverage on black.
void MakeStrip(CeGLFont* font, const std::string& marker, int rows, const std::string& ink, bool mask = false,
               int32_t format = E_PIXELFORMAT_RGB565) {
  ASSERT_EQ(marker.size(), ink.size());
  const int width = static_cast<int>(marker.size());
  // Row 0 holds the marker and rows 1 to `rows` hold the glyphs, hence rows + 1.
  ASSERT_EQ(font->Create(width, rows + 1, format), 0);
  // The mask flag is set directly because these strips are built pixel by pixel instead of decoded
  // from a resource.
  font->m_bMask = mask ? 1 : 0;
  const ECOLOR key = mask ? kBlack : E_COLOR_KEY;
  font->SetColorKey(key);
  for (int x = 0; x < width; ++x) {
    // Any non-'k' marker character becomes white, so the letters in marker strings only make the
    // runs readable.
    font->PutPixel(x, 0, marker[x] == 'k' ? key : kGlyphWhite);
    for (int y = 1; y <= rows; ++y) font->PutPixel(x, y, ink[x] == '#' ? kGlyphWhite : key);
  }
}

// A row of 32 pixels with `width` drawn from `start`, as FontTest::Row shows it.
std::string Span(int start, int width) {
  std::string row(32, '.');
  // Columns start to start+width-1 are '#'. For example, Span(20, 11) inks 20..30, where AB drawn
  // at x = 20 lands.
  for (int x = start; x < start + width; ++x) row[x] = '#';
  return row;
}

// Two glyphs 5 and 6 columns wide, fully inked, for "AB".
void MakeAB(CeGLFont* font, bool mask = false) {
  // 'A' is the run at columns 1..5 (5 wide) and 'B' the run at 7..12 (6 wide). The ink row fills
  // exactly those columns, so AB measures 11.
  MakeStrip(font, "kAAAAAkBBBBBBk", 3, ".#####.######.", mask);
  ASSERT_EQ(font->BuildGlyphs(L"AB"), 0);
}

class FontTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EScreenConfig config;
    config.format = E_PIXELFORMAT_XBGR;
    ASSERT_EQ(display_.Open(config, nullptr), 0);
    ASSERT_EQ(SetDisplay(&display_), 0);
    // A 64x16 target in the display's format, cleared to black so Row can tell ink from
    // background.
    ASSERT_EQ(target_.Create(64, 16, E_PIXELFORMAT_XBGR), 0);
    target_.FillRect(nullptr, kBlack);
  }
  void TearDown() override {
    FreeBuiltinFonts();
    ClearDisplay();
  }

  // Columns of row y that are not black, as a string of '#' and '.'.
  std::string Row(int y, int width = 32) const {
    std::string out;
    // Any non-black pixel counts as ink, whatever its colour.
    for (int x = 0; x < width; ++x) out += target_.GetPixel(x, y) != kBlack ? '#' : '.';
    return out;
  }

  EScreenDevice display_;
  E2DSurface target_;
};

TEST_F(FontTest, MarkerRunsBecomeGlyphsInStringOrder) {
  CeGLFont font;
  // Runs are 1..5 and 7..9. Rectangles are right-exclusive, so X gets 1..6 and Y gets 7..10. The
  // glyph height of 3 counts the marker row.
  MakeStrip(&font, "kAAAAAkBBBk", 2, "...........");
  ASSERT_EQ(font.BuildGlyphs(L"XY"), 0);
  EXPECT_EQ(font.GetGlyphHeight(), 3);
  EXPECT_EQ(font.GetGlyphCount(), 2);
  E2DSurface* strip = nullptr;
  ERect rect;
  ASSERT_TRUE(font.GetGlyph(L'X', &strip, &rect));
  EXPECT_EQ(strip, &font);
  EXPECT_EQ(rect.left, 1);
  EXPECT_EQ(rect.right, 6);
  EXPECT_EQ(rect.top, 1);
  EXPECT_EQ(rect.bottom, 3);
  ASSERT_TRUE(font.GetGlyph(L'Y', nullptr, &rect));
  EXPECT_EQ(rect.left, 7);
  EXPECT_EQ(rect.right, 10);
}

TEST_F(FontTest, RunsAndCharactersThatDoNotPairUp) {
  struct Case {
    const char* what;
    std::string marker;
    const wchar_t* chars;
    std::wstring withGlyph;
    std::wstring without;
  };
  // In "kAkBkCk" the runs start at columns 1, 3 and 5. With "XXZ" the repeated X claims run 2 as
  // well, so Z still gets run 3 at column 5.
  const Case cases[] = {
      {"a run reaching the right edge is not closed", "kAAkBB", L"XY", L"X", L"Y"},
      {"characters beyond the runs get no glyph", "kAkBk", L"XYZ", L"XY", L"Z"},
      {"runs beyond the characters are ignored", "kAkBkCk", L"XY", L"XY", L""},
      {"a repeated character still lets the rest line up", "kAkBkCk", L"XXZ", L"XZ", L""},
  };
  for (const Case& c : cases) {
    CeGLFont font;
    MakeStrip(&font, c.marker, 1, std::string(c.marker.size(), '.'));
    ASSERT_EQ(font.BuildGlyphs(c.chars), 0) << c.what;
    for (wchar_t ch : c.withGlyph) EXPECT_NE(font.FindGlyph(ch), nullptr) << c.what << ": " << char(ch);
    for (wchar_t ch : c.without) EXPECT_EQ(font.FindGlyph(ch), nullptr) << c.what << ": " << char(ch);
  }
  CeGLFont font;
  MakeStrip(&font, "kAkBkCk", 1, ".......");
  ASSERT_EQ(font.BuildGlyphs(L"XXZ"), 0);
  EXPECT_EQ(font.FindGlyph(L'Z')->x0, 5) << "Z keeps the third run";
}

TEST_F(FontTest, BuildRefusesEmptyStringsAndStripsWithoutPixels) {
  CeGLFont empty;
  // An empty string answers 4. A strip with no pixels answers 0 but builds nothing and reports
  // height -1.
  EXPECT_EQ(empty.BuildGlyphs(L""), 4);
  EXPECT_EQ(empty.BuildGlyphs(L"AB"), 0);
  EXPECT_EQ(empty.GetGlyphCount(), 0);
  EXPECT_EQ(empty.GetGlyphHeight(), -1);

  CeGLFont wide;
  // A 32-bit strip is accepted without error, yet no glyph is built from it.
  ASSERT_EQ(wide.Create(8, 2, E_PIXELFORMAT_XBGR), 0);
  EXPECT_EQ(wide.BuildGlyphs(L"A"), 0);
  EXPECT_EQ(wide.FindGlyph(L'A'), nullptr) << "32-bit strips are not read";
}

TEST_F(FontTest, EightBitStripsCompareTheKeysGreen) {
  CeGLFont font;
  // An 8-bit grey strip is still read through its marker row.
  MakeStrip(&font, "kAAkBk", 1, "......", true, E_PIXELFORMAT_GREY8);
  ASSERT_EQ(font.BuildGlyphs(L"XY"), 0);
  EXPECT_EQ(font.GetGlyphCount(), 2);
}

TEST_F(FontTest, CharsetsMapTheirOwnLetters) {
  struct Case {
    int32_t charset;
    int32_t length;
    wchar_t lastChar;
  };
  // Each charset with its glyph count and the last character it maps. Charset 7 behaves like 16
  // and 240 like 48.
  const Case cases[] = {{16, 95, L'~'}, {32, 176, 0x0142}, {48, 161, 0x044F}, {64, 168, 0x00FD}, {80, 166, 0x0E5B},
                        {240, 161, 0x044F}, {7, 95, L'~'}};
  for (const Case& c : cases) {
    std::string marker = "k";
    // Run i starts at column 2i+1, so the last run sits at 2*length-1. For charset 16 that is 95
    // runs, with '~' at column 189.
    for (int i = 0; i < c.length; ++i) marker += "Ak";
    CeGLFont font;
    MakeStrip(&font, marker, 1, std::string(marker.size(), '.'));
    ASSERT_EQ(font.BuildGlyphsForCharset(c.charset), 0);
    EXPECT_EQ(font.GetGlyphCount(), c.length) << c.charset;
    const SeGLChar* last = font.FindGlyph(c.lastChar);
    ASSERT_NE(last, nullptr) << c.charset;
    EXPECT_EQ(last->x0, 2 * c.length - 1) << c.charset;
  }
}

TEST_F(FontTest, AddGlyphRules) {
  CeGLFont font;
  // Code 0 is refused.
  EXPECT_FALSE(font.AddGlyph(0, 0, 1));
  EXPECT_TRUE(font.AddGlyph(0xF600, 0, 3));
  // A duplicate answers true but keeps the first glyph's columns.
  EXPECT_TRUE(font.AddGlyph(0xF600, 5, 9)) << "an existing glyph answers true";
  EXPECT_EQ(font.GetGlyphCount(), 1);
  EXPECT_EQ(font.FindGlyph(0xF600)->x1, 3) << "and is kept";
  // Beyond the 16-bit table a code must not land in a lower code's slot.
  EXPECT_FALSE(font.AddGlyph(0x1F600, 0, 2));
  EXPECT_EQ(font.FindGlyph(0x1F600), nullptr);
}

TEST_F(FontTest, WidthsWithoutAHashCountMissingGlyphsAsZero) {
  CeGLFont font;
  MakeAB(&font);
  int32_t width = -1;
  // "AB?A" measures 5+6+0+5 = 16, because this font has no '#' glyph to stand in for '?'.
  EXPECT_EQ(font.GetTextWidth(L"AB?A", &width), 0);
  EXPECT_EQ(width, 16);
  width = -1;
  EXPECT_EQ(font.GetTextWidth(L"", &width), 0);
  EXPECT_EQ(width, -1) << "an empty text leaves the width alone";
  // A null text and a null output each answer 4.
  EXPECT_EQ(font.GetTextWidth(nullptr, &width), 4);
  EXPECT_EQ(font.GetTextWidth(L"A", nullptr), 4);
  EXPECT_EQ(font.GetCharWidth(L'B', &width), 0);
  EXPECT_EQ(width, 6);
  EXPECT_EQ(font.GetCharWidth(L'?', &width), 0);
  EXPECT_EQ(width, 6) << "no glyph leaves the width alone";
  EXPECT_EQ(font.GetCharWidth(L'A', nullptr), 4);
  // Bitmap fonts refuse CreateSystemFont.
  EXPECT_EQ(font.CreateSystemFont(L"Sans", 12, 0, 3), CE_E_FAIL);
}

TEST_F(FontTest, AlignmentMovesTheTextStart) {
  struct Case {
    const char* what;
    uint32_t textFlags;
    uint32_t fontFlags;
    std::string row;
  };
  // AB is 11 wide and drawn at x = 20. Centred starts at 20 - 11/2 = 15; right-aligned starts at
  // 20 - 11 = 9.
  const Case cases[] = {
      {"left", 0, 0, Span(20, 11)},
      {"centre starts half the width left", CE_TEXT_CENTER, 0, Span(15, 11)},
      {"right ends at x", CE_TEXT_RIGHT, 0, Span(9, 11)},
      {"centre wins over right", CE_TEXT_CENTER | CE_TEXT_RIGHT, 0, Span(15, 11)},
      {"the font's own flags apply", 0, CE_TEXT_CENTER, Span(15, 11)},
  };
  for (const Case& c : cases) {
    CeGLFont font;
    MakeAB(&font);
    font.m_nTextFlags = c.fontFlags;
    target_.FillRect(nullptr, kBlack);
    // Drawing at y = 2 puts glyph rows 1..3 of the strip on target rows 2..4. Rows 1 and 5 stay
    // black.
    DrawText(&target_, 20, 2, L"AB", &font, c.textFlags, 0, 0);
    EXPECT_EQ(Row(2), c.row) << c.what;
    EXPECT_EQ(Row(1), std::string(32, '.')) << c.what << ": the marker row is never drawn";
    EXPECT_EQ(Row(5), std::string(32, '.')) << c.what;
  }
}

TEST_F(FontTest, ExplicitFlagsIgnoreTheFontsOwn) {
  CeGLFont font;
  MakeAB(&font);
  font.m_nTextFlags = CE_TEXT_CENTER;
  // DrawTextExplicit uses only the flags passed in, so the font's centring is ignored and the text
  // starts at x.
  DrawTextExplicit(&target_, 20, 2, L"AB", &font, 0, 0, 0);
  EXPECT_EQ(Row(2), Span(20, 11));
}

TEST_F(FontTest, MissingGlyphsDrawAsHashOrNothing) {
  CeGLFont font;
  // 'A' is columns 1..3 with solid ink; '#' is columns 5..11 with every other column inked.
  MakeStrip(&font, "kAAAkHHHHHHHk", 2, ".###.#.#.#.#.");
  ASSERT_EQ(font.BuildGlyphs(L"A#"), 0);
  DrawText(&target_, 0, 0, L"?A", &font, 0, 0, 0);
  // '?' draws as '#' at 0..6, and 'A' follows at 7..9.
  EXPECT_EQ(Row(0, 12), "#.#.#.####..") << "'?' drawn as '#', and 'A' after its width";

  CeGLFont noHash;
  MakeStrip(&noHash, "kAAAk", 2, ".###.");
  ASSERT_EQ(noHash.BuildGlyphs(L"A"), 0);
  target_.FillRect(nullptr, kBlack);
  DrawText(&target_, 0, 0, L"?A", &noHash, 0, 0, 0);
  // With no '#' glyph, the '?' is skipped without advancing, so 'A' lands at 0..2.
  EXPECT_EQ(Row(0, 6), "###...") << "skipped without advancing";
}

// A character the font lacks is drawn as '#', so every measure counts it as
// wide as that '#': a whole text, a piece of one, the running sums wrapping
// cuts by and one character, in colour and mask strips alike; and a text
// aligned on x starts where its drawn width puts it.
TEST_F(FontTest, ALackingCharacterIsMeasuredAsTheHashDrawnForIt) {
  // 'A' 3 columns, '#' 7; the text reads "#A#" as drawn.
  const wchar_t* const text = L"\u0141A\u20AC";
  // Ł and € are both lacking and count as '#'. The widths are 7+3+7 = 17, and the piece of the
  // first two characters is 7+3 = 10.
  for (bool mask : {false, true}) {
    SCOPED_TRACE(mask ? "mask strip" : "colour strip");
    CeGLFont font;
    MakeStrip(&font, "kAAAkHHHHHHHk", 2, ".###.#.#.#.#.", mask);
    ASSERT_EQ(font.BuildGlyphs(L"A#"), 0);
    int32_t width = -1;
    EXPECT_EQ(font.GetTextWidth(text, &width), 0);
    EXPECT_EQ(width, 17);
    EXPECT_EQ(font.GetTextWidth(text, 2), 10) << "a piece";
    int64_t sums[4] = {-1, -1, -1, -1};
    // Entry i holds the width of the first i characters.
    font.GetPrefixWidths(text, 3, sums);
    EXPECT_EQ(sums[1], 7);
    EXPECT_EQ(sums[2], 10);
    EXPECT_EQ(sums[3], 17);
    width = -1;
    EXPECT_EQ(font.GetCharWidth(0x20AC, &width), 0);
    EXPECT_EQ(width, 7);
    width = -1;
    EXPECT_EQ(font.GetCharWidth(0, &width), 0);
    EXPECT_EQ(width, -1) << "code 0 is never drawn";
  }

  const std::string drawn = "#.#.#.#####.#.#.#";  // "#A#"
  const struct {
    const char* what;
    uint32_t textFlags;
    int32_t x;
    int32_t start;
  } cases[] = {
      {"centred on 20: half of 17 to the left", CE_TEXT_CENTER, 20, 12},
      {"ending at 30", CE_TEXT_RIGHT, 30, 13},
  };
  for (const auto& c : cases) {
    CeGLFont font;
    MakeStrip(&font, "kAAAkHHHHHHHk", 2, ".###.#.#.#.#.");
    ASSERT_EQ(font.BuildGlyphs(L"A#"), 0);
    target_.FillRect(nullptr, kBlack);
    DrawText(&target_, c.x, 0, text, &font, c.textFlags, 0, 0);
    std::string row = std::string(c.start, '.') + drawn;
    row.resize(32, '.');
    EXPECT_EQ(Row(0), row) << c.what;
  }
}

// A no-break space keeps a sign or a unit with the word before it. No strip
// has a glyph for it, so it is drawn and measured as the font's blank, in
// colour and mask strips alike, never as the '#' of a lacking letter; a font
// without a blank draws the '#' as for any lacking character.
TEST_F(FontTest, ANoBreakSpaceIsDrawnAndMeasuredAsTheBlank) {
  for (bool mask : {false, true}) {
    SCOPED_TRACE(mask ? "mask strip" : "colour strip");
    // 'A' 3 columns, ' ' 2 (a marker run of blank ink), '#' 7.
    CeGLFont font;
    MakeStrip(&font, "kAAAkSSkHHHHHHHk", 2, ".###....#.#.#.#.", mask);
    ASSERT_EQ(font.BuildGlyphs(L"A #"), 0);
    int32_t width = -1;
    EXPECT_EQ(font.GetTextWidth(L"A\u00A0A", &width), 0);
    EXPECT_EQ(width, 8);
    int64_t sums[4] = {-1, -1, -1, -1};
    font.GetPrefixWidths(L"A\u00A0A", 3, sums);
    EXPECT_EQ(sums[2], 5);
    width = -1;
    EXPECT_EQ(font.GetCharWidth(0xA0, &width), 0);
    EXPECT_EQ(width, 2);
    if (mask) continue;
    target_.FillRect(nullptr, kBlack);
    DrawText(&target_, 0, 0, L"A\u00A0A", &font, 0, 0, 0);
    // 'A' is drawn at 0..2, the blank leaves 3..4 black, and the second 'A' is drawn at 5..7.
    EXPECT_EQ(Row(0, 10), "###..###..");
  }
  CeGLFont noBlank;
  MakeStrip(&noBlank, "kAAAkHHHHHHHk", 2, ".###.#.#.#.#.");
  ASSERT_EQ(noBlank.BuildGlyphs(L"A#"), 0);
  int32_t width = -1;
  // A font without a blank measures the no-break space as its 7-wide '#'.
  EXPECT_EQ(noBlank.GetCharWidth(0xA0, &width), 0);
  EXPECT_EQ(width, 7);
}

TEST_F(FontTest, NothingIsDrawnWithoutFontOrText) {
  CeGLFont font;
  MakeAB(&font);
  DrawText(&target_, 0, 0, L"AB", nullptr, 0, 0, 0);
  DrawText(&target_, 0, 0, nullptr, &font, 0, 0, 0);
  // An empty text draws nothing, not even with the underline flag.
  DrawText(&target_, 0, 0, L"", &font, CE_TEXT_UNDERLINE, 0, 0);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(Row(y), std::string(32, '.'));
}

TEST_F(FontTest, UnderlineNeedsRows) {
  CeGLFont font;
  MakeStrip(&font, "kAAAAAkBBBBBBk", 6, "..............");
  ASSERT_EQ(font.BuildGlyphs(L"AB"), 0);
  // SetSource takes offset, row count and colour; a row count of 0 leaves underlining off.
  font.SetSource(3, 0, kGlyphWhite);
  DrawText(&target_, 4, 0, L"AB", &font, CE_TEXT_UNDERLINE, 0, 0);
  for (int y = 0; y < 16; ++y) EXPECT_EQ(Row(y), std::string(32, '.')) << "row count 0 draws no line";

  // With offset 3 and 2 rows from y = 0, the line covers target rows 3 and 4. It spans 12 columns
  // (4..15), one more than AB's width of 11.
  font.SetSource(3, 2, ERgb(0, 0, 255));
  DrawText(&target_, 4, 0, L"AB", &font, CE_TEXT_UNDERLINE, 0, 0);
  EXPECT_EQ(Row(2), std::string(32, '.'));
  EXPECT_EQ(Row(3), Span(4, 12)) << "both ends of the line are drawn";
  EXPECT_EQ(Row(4), Span(4, 12));
  EXPECT_EQ(Row(5), std::string(32, '.'));
  EXPECT_EQ(target_.GetPixel(4, 3), ERgb(0, 0, 255));

  int32_t offset = 0, rows = 0;
  ECOLOR color = 0;
  font.GetSource(&offset, &rows, &color);
  EXPECT_EQ(offset, 3);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(color, ERgb(0, 0, 255));

  // With a colour entry the line takes the entry's colour.
  font.m_clrEntries[2] = ERgb(0, 255, 0) | (5u << 24);
  target_.FillRect(nullptr, kBlack);
  // Flag 0x20 picks colour entry 2, as in MaskStripModes. Its mode 5 makes the line take the
  // entry's green.
  DrawText(&target_, 4, 0, L"AB", &font, CE_TEXT_UNDERLINE | 0x20, 0, 0);
  EXPECT_EQ(target_.GetPixel(6, 4), ERgb(0, 255, 0));
}

// Each channel within `tolerance` of the expected colour (5-6-5 strips and
// 6-bit coverage lose the low bits).
::testing::AssertionResult Near(ECOLOR actual, ECOLOR expected, int tolerance = 8) {
  // Only the three low bytes are compared, so the top byte is ignored.
  for (int shift = 0; shift < 24; shift += 8) {
    const int a = (actual >> shift) & 0xFF;
    const int e = (expected >> shift) & 0xFF;
    if (a - e > tolerance || e - a > tolerance) {
      return ::testing::AssertionFailure() << std::hex << "0x" << actual << " is not near 0x" << expected;
    }
  }
  return ::testing::AssertionSuccess();
}

TEST_F(FontTest, ColourStripModes) {
  constexpr ECOLOR kRed = ERgb(255, 0, 0);
  constexpr ECOLOR kGreen = ERgb(0, 255, 0);
  struct Case {
    const char* what;
    ECOLOR entry;  // colour entry 1
    uint32_t textFlags;
    uint32_t blitFlags;
    uint32_t value;
    ECOLOR expected;
  };
  // Pixel (2,1) lies inside 'A' drawn at x = 0, and (7,1) lies past its 5 columns, so it must stay
  // black. Flag 0x10 picks entry 1. In the averaging case the white strip and the red value give
  // 255, 127, 127.
  const Case cases[] = {
      {"no entry: the strip's own colour", 0, 0, 0, 0, kGlyphWhite},
      {"caller's colour", 0, 0x10, 2, kRed, kRed},
      {"caller's colour with opacity", 0, 0, 2 | 8, (128u << 24) | kRed, ERgb(128, 0, 0)},
      {"mode 0 tints by brightness", kGreen, 0x10, 0, 0, kGreen},
      {"mode 1 averages with the caller's value", 1u << 24 | kGreen, 0x10, 0, kRed, ERgb(255, 127, 127)},
      {"mode 5 fills with the entry", 5u << 24 | kGreen, 0x10, 0, kRed, kGreen},
      {"mode 6 lays the strip over with the entry's opacity", 6u << 24 | 128, 0x10, 0, 0, ERgb(128, 128, 128)},
      {"mode 6 with caller flags keeps the strip", 6u << 24 | 128, 0x10, 1, 0, kGlyphWhite},
      {"modes 7 and above: the strip's own colour", 9u << 24 | kGreen, 0x10, 0, 0, kGlyphWhite},
  };
  for (const Case& c : cases) {
    CeGLFont font;
    MakeAB(&font);
    font.m_clrEntries[1] = c.entry;
    target_.FillRect(nullptr, kBlack);
    DrawText(&target_, 0, 0, L"A", &font, c.textFlags, c.blitFlags, c.value);
    EXPECT_TRUE(Near(target_.GetPixel(2, 1), c.expected)) << c.what;
    EXPECT_EQ(target_.GetPixel(7, 1), kBlack) << c.what;
  }
}

TEST_F(FontTest, MaskStripModes) {
  constexpr ECOLOR kBlue = ERgb(0, 0, 255);
  constexpr ECOLOR kYellow = ERgb(255, 255, 0);
  struct Case {
    const char* what;
    uint32_t textFlags;
    uint32_t blitFlags;
    uint32_t value;
    ECOLOR expected;
  };
  // Entry 0 is yellow, entry 1 blue, and entry 2 mode 6 at opacity 128. Over black, mode 6 gives
  // yellow at half strength, (128,128,0), or at quarter strength when the caller's opacity 64 is
  // used.
  const Case cases[] = {
      {"entry 0 by default", 0, 0, 0, kYellow},
      {"the chosen entry", 0x10, 0, 0, kBlue},
      {"caller's colour", 0x10, 2, ERgb(255, 0, 0), ERgb(255, 0, 0)},
      {"mode 6: entry 0 at the entry's opacity", 0x20, 0, 0, ERgb(128, 128, 0)},
      {"mode 6 with the caller's opacity", 0x20, 8, 64u << 24, ERgb(64, 64, 0)},
  };
  for (const Case& c : cases) {
    CeGLFont font;
    MakeAB(&font, true);
    font.m_clrEntries[0] = kYellow;
    font.m_clrEntries[1] = kBlue;
    font.m_clrEntries[2] = (6u << 24) | 128;
    target_.FillRect(nullptr, kBlack);
    DrawText(&target_, 0, 0, L"A", &font, c.textFlags, c.blitFlags, c.value);
    EXPECT_TRUE(Near(target_.GetPixel(2, 1), c.expected)) << c.what;
    EXPECT_EQ(target_.GetPixel(7, 1), kBlack) << c.what;
  }
}

TEST_F(FontTest, GeneratedBuiltinStripsHoldExactlyTheirGlyphs) {
  for (int index = 0; index < kBuiltinFontCount; ++index) {
    const SBuiltinFontImage& image = g_builtinFontImages[index];
    const SBuiltinFontFormat& format = kBuiltinFontFormats[index];
    ASSERT_EQ(image.bufferSize, format.bufferSize);
    std::vector<uint8_t> buffer(image.bufferSize);
    uint32_t length = image.bufferSize;
    // Each image must unpack to exactly the buffer size its format row declares.
    ASSERT_EQ(EUncompress(buffer.data(), &length, image.data, image.size, 0), 0) << "fits its buffer";
    uint32_t width, height, offset;
    std::memcpy(&width, &buffer[8], 4);
    std::memcpy(&height, &buffer[12], 4);
    std::memcpy(&offset, &buffer[40], 4);
    // The literal is split because "\0565" would be read as one octal escape.
    EXPECT_EQ(std::string(reinterpret_cast<char*>(&buffer[0]), 8), std::string("eBM\0" "565\0", 8));
    EXPECT_EQ(static_cast<int32_t>(width), format.width);
    EXPECT_EQ(static_cast<int32_t>(height), format.height);
    EXPECT_EQ(offset, 0u);
    // Pixel rows start at byte 48, are 2 bytes a pixel and are padded to an even width. For
    // example, width 5 and height 2 give 48 + 6*2*2 = 72 bytes.
    EXPECT_EQ(length, 48 + (width + (width & 1)) * height * 2);
    int runs = 0;
    bool open = false;
    // Colour strips are keyed magenta, mask strips black.
    const uint16_t key = format.mask ? 0x0000 : 0xF81F;
    // Only the marker row (row 0) is scanned: a run closes at the first key pixel after non-key
    // pixels.
    for (uint32_t x = 0; x < width; ++x) {
      const uint16_t pixel = static_cast<uint16_t>(buffer[48 + 2 * x] | (buffer[49 + 2 * x] << 8));
      if (pixel != key) {
        open = true;
      } else if (open) {
        ++runs;
        open = false;
      }
    }
    EXPECT_FALSE(open) << index << ": the last run is closed";
    EXPECT_EQ(runs, 95) << index;
  }
}

TEST_F(FontTest, BuiltinFontsUnpackOnceAndAgainAfterFree) {
  // These heights include the marker row, as GetGlyphHeight reports it.
  const int32_t heights[kBuiltinFontCount] = {18, 8, 10, 28};  // the strip height, marker row included
  for (int index = 0; index < kBuiltinFontCount; ++index) {
    CeGLFont* font = GetBuiltinFont(index);
    ASSERT_NE(font, nullptr) << index;
    // A second call returns the same object, not a new unpacking.
    EXPECT_EQ(GetBuiltinFont(index), font);
    EXPECT_EQ(font->GetGlyphCount(), 95) << index;
    EXPECT_EQ(font->GetGlyphHeight(), heights[index]) << index;
    EXPECT_EQ(font->GetFormat(), E_PIXELFORMAT_RGB565);
    EXPECT_EQ(font->IsMaskFont(), kBuiltinFontFormats[index].mask) << index;
  }
  EXPECT_NE(GetBuiltinFont0()->FindGlyph(L'#'), nullptr);
  // Every built-in font, the box font's mask strip too, measures a name it
  // has no letters for as the '#'s it draws.
  for (int index = 0; index < kBuiltinFontCount; ++index) {
    int32_t lacking = 0;
    int32_t hashes = 0;
    // Each lacking character (ë, Ł, €) must measure as a '#', whether the strip is colour or mask.
    GetBuiltinFont(index)->GetTextWidth(L"Zo\u00EB \u0141\u20AC", &lacking);
    GetBuiltinFont(index)->GetTextWidth(L"Zo# ##", &hashes);
    EXPECT_EQ(lacking, hashes) << index;
  }
  EXPECT_EQ(GetBuiltinBoxFont(), GetBuiltinFont(kBuiltinBoxFont));
  // Indexes outside 0..kBuiltinFontCount-1 answer null.
  EXPECT_EQ(GetBuiltinFont(kBuiltinFontCount), nullptr);
  EXPECT_EQ(GetBuiltinFont(-1), nullptr);

  // FreeBuiltinFont answers true only when something was unpacked; the next GetBuiltinFont unpacks
  // it again.
  EXPECT_TRUE(FreeBuiltinFont(0));
  EXPECT_FALSE(FreeBuiltinFont(0));
  CeGLFont* again = GetBuiltinFont(0);
  ASSERT_NE(again, nullptr);
  EXPECT_EQ(again->GetGlyphCount(), 95);
}

TEST_F(FontTest, BuiltinFontWaitsForTheDisplay) {
  ClearDisplay();
  EXPECT_EQ(GetBuiltinFont(1), nullptr);
  ASSERT_EQ(SetDisplay(&display_), 0);
  // A request without a display fails, but the font unpacks once a display is set again.
  EXPECT_NE(GetBuiltinFont(1), nullptr) << "no display is not a lasting failure";
}

TEST_F(FontTest, DrawTextFont0DrawsInOneColour) {
  // Every inked pixel must take the given colour; more than 20 of them shows the two '#'s were
  // drawn.
  DrawTextFont0(&target_, 0, 0, L"##", ERgb(0, 200, 0), 0, 0, 255);
  int drawn = 0;
  for (int y = 0; y < 16; ++y) {
    for (int x = 0; x < 32; ++x) {
      const ECOLOR pixel = target_.GetPixel(x, y);
      if (pixel == kBlack) continue;
      ++drawn;
      EXPECT_EQ(pixel, ERgb(0, 200, 0));
    }
  }
  EXPECT_GT(drawn, 20);
}

TEST_F(FontTest, DefaultFontKeepsTheFlagsItWasLastGiven) {
  // The shared default font carries the text flags of its last user.
  CeGLFont* font = GetBuiltinFont0();
  ASSERT_NE(font, nullptr);
  int32_t width = 0;
  font->GetTextWidth(L"##", &width);
  // Flags set on the shared font apply to the next DrawTextFont0, which passes no alignment of its
  // own.
  font->m_nTextFlags = CE_TEXT_CENTER;
  DrawTextFont0(&target_, 40, 0, L"##", kGlyphWhite, 0, 0, 255);
  int first = -1;
  for (int x = 0; x < 64 && first < 0; ++x) {
    for (int y = 0; y < 16; ++y) {
      if (target_.GetPixel(x, y) != kBlack) {
        first = x;
        break;
      }
    }
  }
  // Centred on 40, the first inked column lies between 40 minus half the width and 40; the '#'
  // glyph's own blank columns keep this a range rather than an exact value.
  EXPECT_GE(first, 40 - width / 2);
  EXPECT_LT(first, 40);
}

}  // namespace
