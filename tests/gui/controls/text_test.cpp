// The text control: rows, wrapping, alignment digits, row pitch, fitting the
// window to the text, turned texts and the own surface.
#include "gui/controls/text.h"

#include <string>
#include <vector>

#include "tests/gui/controls/controls_test_support.h"

namespace tovali::test {
namespace {

constexpr ECOLOR kInk = ERgb(10, 20, 30);

std::vector<std::wstring> Rows(const CeText& text) {
  std::vector<std::wstring> rows;
  for (int32_t i = 0; i < text.GetRowCount(); ++i) rows.emplace_back(text.GetRow(i).GetString());
  return rows;
}

using TextTest = ControlsTest;

TEST_F(TextTest, LineBreaksSplitRows) {
  struct Case {
    const char* what;
    const wchar_t* text;
    std::vector<std::wstring> rows;
  };
  const Case cases[] = {
      {"CR LF is one break", L"A\r\nB", {L"A", L"B"}},
      {"backslash n is a break", L"A\\nB", {L"A", L"B"}},
      {"LF LF is one break", L"A\n\nB", {L"A", L"B"}},
      {"a blank row is written LF blank LF", L"A\n \nB", {L"A", L" ", L"B"}},
      {"the first character after a break is not examined", L"A\r\n\r\nB", {L"A", L"\r", L"B"}},
      {"a trailing break leaves an empty last row", L"A\n", {L"A", L""}},
      {"no break is one row", L"ABC", {L"ABC"}},
  };
  for (const Case& c : cases) {
    CeText text;
    text.Create(1, efcRect{0, 0, 200, 100}, &root(), 0, c.text, 0, CE_ALIGN_LEFT, 0);
    EXPECT_EQ(Rows(text), c.rows) << c.what;
  }
}

TEST_F(TextTest, AnEmptyLastRowCountsInTheHeight) {
  CeText text;
  text.Create(1, efcRect{0, 0, 200, 100}, &root(), CE_TEXT_HEIGHT_FOLLOWS, L"A\nB\n", 0, CE_ALIGN_LEFT, 0);
  EXPECT_EQ(text.GetRowCount(), 3);
  EXPECT_EQ(text.GetTextHeight(), 3 * kGlyph);
  EXPECT_EQ(text.GetHeight(), 3 * kGlyph);  // the window follows the text
  text.SetText(L"");
  EXPECT_EQ(text.GetRowCount(), 0);
  EXPECT_EQ(text.GetHeight(), 0);
}

TEST_F(TextTest, WrappingAtBlanks) {
  struct Case {
    const char* what;
    const wchar_t* text;
    int32_t width;
    std::vector<std::wstring> rows;
  };
  const Case cases[] = {
      {"the break blank belongs to neither row", L"AAA BBB", 50, {L"AAA", L"BBB"}},
      {"also when a line break follows later", L"AAA BBB\nC", 50, {L"AAA", L"BBB", L"C"}},
      {"words that fit share a row", L"AA BB CCC", 50, {L"AA BB", L"CCC"}},
      {"a too-wide word is cut where the row is full", L"AAAAAAA BB", 50, {L"AAAAA", L"AA BB"}},
      {"a path is cut after a slash", L"AB/CDEFGH", 50, {L"AB/", L"CDEFG", L"H"}},
      {"also where that leaves the row short", L"A/BCDEF/GH", 50, {L"A/", L"BCDEF", L"/GH"}},
      {"a single character is the only row", L"W", 5, {L"W"}},
      {"narrower than a glyph: each character clipped on its own row", L"AB", 5, {L"A", L"B"}},
      {"narrower than a glyph: nothing before a break is lost", L"AB\nC", 5, {L"A", L"B", L"C"}},
      {"a short last word does not stand alone", L"AA BB C", 50, {L"AA", L"BB C"}},
      {"nor does one at a paragraph's end", L"AA BB C\nD", 50, {L"AA", L"BB C", L"D"}},
      {"unless the row above has only that word", L"AAAA B", 50, {L"AAAA", L"B"}},
      {"or the two words do not fit a row", L"A BBBBBBBB CC", 100, {L"A BBBBBBBB", L"CC"}},
      {"a row after a line break is left alone", L"AA BB\nC", 50, {L"AA BB", L"C"}},
      {"a no-break space joins a sign to its word", L"AAA BB\u00A0?", 60, {L"AAA", L"BB\u00A0?"}},
  };
  for (const Case& c : cases) {
    CeText text;
    text.Create(1, efcRect{0, 0, c.width, 100}, &root(), CE_TEXT_WRAP, c.text, 0, CE_ALIGN_LEFT, 0);
    EXPECT_EQ(Rows(text), c.rows) << c.what;
  }
}

// A box naming a file in a deep folder: the path is wider than the box, and
// a centred row wider than its window loses both its ends. Every row stays
// within the box, broken at the path's slashes where it can, and nothing of
// the text is lost.
TEST_F(TextTest, ALongPathIsBrokenIntoRowsWithinTheBox) {
  const std::wstring said = L"Saved as /tmp/tovali.k3/KestroTQ Zoe 1.url";
  CeText text;
  text.Create(1, efcRect{0, 0, 100, 20}, &root(), CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS, said.c_str(), 0,
              CE_ALIGN_CENTER, 0);
  EXPECT_EQ(Rows(text),
            (std::vector<std::wstring>{L"Saved as", L"/tmp/", L"tovali.k3/", L"KestroTQ", L"Zoe 1.url"}));
  std::wstring kept;
  for (int32_t i = 0; i < text.GetRowCount(); ++i) {
    EXPECT_LE(text.GetRowWidth(text.GetRow(i)), text.GetWidth()) << "row " << i;
    kept += text.GetRow(i).GetString();
  }
  std::wstring unbroken = said;
  std::erase(unbroken, L' ');
  std::erase(kept, L' ');
  EXPECT_EQ(kept, unbroken);
  EXPECT_EQ(text.GetHeight(), 5 * kGlyph) << "the window grows to the rows";
}

// A name with letters the font lacks, as the diploma and a box show it: each
// lacking letter is drawn as the font's '#' and takes that room, so the
// centred name stands in the middle of its window, a window that follows the
// text is as wide as what is drawn, and a wrapped or cut row is never wider
// than its window.
TEST_F(TextTest, LettersTheFontLacksTakeTheRoomOfTheHashDrawnForThem) {
  const wchar_t* const name = L"Zo\u00EB \u0141\u20AC";  // drawn "Zo# ##", 60 px
  CeText centred;
  centred.Create(1, efcRect{0, 0, 100, 10}, &root(), 0, name, 0, CE_ALIGN_CENTER, 0);
  Screen()->FillRect(nullptr, 0);
  root().Invalidate();
  Frame();
  int32_t first = -1;
  int32_t last = -1;
  for (int32_t x = 0; x < 100; ++x) {
    if (Pixel(x, 4) != kInk) continue;
    if (first < 0) first = x;
    last = x;
  }
  // Each glyph inks its columns 1 to 8: 20 to 80 drawn, as much room each side.
  EXPECT_EQ(first, 21);
  EXPECT_EQ(last, 78);

  CeText follows;
  follows.Create(2, efcRect{0, 20, 5, 30}, &root(), CE_TEXT_WIDTH_FOLLOWS, name, 0, CE_ALIGN_LEFT, 0);
  EXPECT_EQ(follows.GetWidth(), 60);

  const struct {
    const char* what;
    const wchar_t* text;
    std::vector<std::wstring> rows;
  } wrapped[] = {
      {"broken at the blank where the row is full as drawn", name, {L"Zo\u00EB", L"\u0141\u20AC"}},
      {"a word of lacking letters cut where its hashes fill the row",
       L"\u0141\u20AC\u0141\u20AC\u0141\u20AC\u0141\u20AC",
       {L"\u0141\u20AC\u0141\u20AC\u0141", L"\u20AC\u0141\u20AC"}},
  };
  for (const auto& c : wrapped) {
    CeText text;
    text.Create(3, efcRect{0, 40, 50, 60}, &root(), CE_TEXT_WRAP, c.text, 0, CE_ALIGN_CENTER, 0);
    EXPECT_EQ(Rows(text), c.rows) << c.what;
  }
}

TEST_F(TextTest, AlignmentDigitsOfTheLayout) {
  Layout(R"(
[left_half]
text_rect = 0 0 100 20
text_align = 14
text = A
[centre]
text_rect = 0 0 100 20
text_align = 31
text = A
[plain]
text_rect = 0 0 100 20
text = A
)");
  struct Case {
    const char* section;
    uint32_t align;
    uint32_t rotation;
  };
  const Case cases[] = {
      {"left_half", CE_ALIGN_LEFT, CE_ROT_HALF},
      {"centre", CE_ALIGN_CENTER, 0},
      {"plain", CE_ALIGN_CENTER, 0},
  };
  for (const Case& c : cases) {
    CeText text;
    ASSERT_EQ(text.LoadLayout(1, nullptr, &root(), 0, Section(c.section)), 0) << c.section;
    EXPECT_EQ(text.m_dwAlign, c.align) << c.section;
    EXPECT_EQ(text.m_dwRotation, c.rotation) << c.section;
    // A turned text is always rendered once into its own surface.
    EXPECT_EQ(text.m_bOwnSurface, c.rotation != 0 ? 1 : 0) << c.section;
  }
}

TEST_F(TextTest, MissingOrEmptySectionCreatesNothing) {
  Layout("[empty]\n");
  CeText text;
  EXPECT_EQ(text.LoadLayout(1, nullptr, &root(), 0, nullptr), 4);
  EXPECT_EQ(text.LoadLayout(1, nullptr, &root(), 0, Section("empty")), 4);
  EXPECT_FALSE(text.IsCreated());
  EXPECT_EQ(text.LoadLayoutByName(1, nullptr, &root(), 0, "empty", nullptr), 4);
}

TEST_F(TextTest, DollarRowsSetAndSpaceThePitch) {
  CeText first;
  first.Create(1, efcRect{0, 0, 100, 100}, &root(), 0, L"$$15\nA\nB", 0, CE_ALIGN_LEFT, 0);
  EXPECT_EQ(first.m_nFontHeightFix, 15);
  EXPECT_EQ(Rows(first), (std::vector<std::wstring>{L"A", L"B"}));
  EXPECT_EQ(first.GetTextHeight(), 2 * 15);
  first.Show(0);

  // A later "$$5" row is not drawn and leaves half a row of space.
  CeText later;
  later.Create(2, efcRect{0, 0, 100, 100}, &root(), 0, L"A\n$$5\nB", 0, CE_ALIGN_LEFT, 0);
  Frame();
  // Glyph ink starts one row below a row's top.
  EXPECT_EQ(Pixel(5, 1), kInk);    // A
  EXPECT_NE(Pixel(5, 12), kInk);   // the half row
  EXPECT_EQ(Pixel(5, 16), kInk);   // B starts 10 + 5 down
  EXPECT_NE(Pixel(25, 11), kInk);  // "$$5" itself is never drawn
}

TEST_F(TextTest, WidthFollowsUntilTheMaximumThenWraps) {
  Layout(R"(
[grow]
text_rect = 10 10 20 20
text_align = 1
text_max_size = 100 0 0 0
text = AAAAAAA AAAAAAA
)");
  CeText text;
  ASSERT_EQ(text.LoadLayout(1, nullptr, &root(), CE_TEXT_WIDTH_FOLLOWS, Section("grow")), 0);
  EXPECT_EQ(text.GetWidth(), 100);
  EXPECT_EQ(Rows(text), (std::vector<std::wstring>{L"AAAAAAA", L"AAAAAAA"}));
  EXPECT_EQ(text.GetHeight(), 2 * kGlyph);
  // The switch is for good: a short text later still wraps at 100.
  EXPECT_EQ(text.m_dwCreateFlags & 0x70000u, CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS);
  text.SetText(L"AA");
  EXPECT_EQ(text.GetWidth(), 100);
  EXPECT_EQ(text.GetHeight(), kGlyph);
}

TEST_F(TextTest, CentringOnAPoint) {
  Layout(R"(
[odd]
text_rect = 0 0 31 10
center_on_xy = 100 50
text = A
[follows]
text_rect = 0 0 5 5
center_on_xy = 100 -1000
text = AAA
)");
  CeText odd;
  ASSERT_EQ(odd.LoadLayout(1, nullptr, &root(), 0, Section("odd")), 0);
  EXPECT_EQ(odd.m_rcWnd, (efcRect{85, 45, 116, 55}));

  CeText follows;
  ASSERT_EQ(follows.LoadLayout(2, nullptr, &root(), CE_TEXT_WIDTH_FOLLOWS, Section("follows")), 0);
  EXPECT_EQ(follows.m_rcWnd.left, 85);
  EXPECT_EQ(follows.m_rcWnd.right, 115);
  EXPECT_EQ(follows.m_rcWnd.top, 0);  // the -1000 axis stays
}

TEST_F(TextTest, SetFontKeepsTheRowsUntilTheNextSetText) {
  CeText text;
  text.Create(1, efcRect{0, 0, 50, 100}, &root(), CE_TEXT_WRAP, L"AAA BBB", 0, CE_ALIGN_LEFT, 0);
  ASSERT_EQ(text.GetRowCount(), 2);
  text.SetFont(7, 1);  // names no font: nothing measures any more
  EXPECT_EQ(text.GetRowCount(), 2);
  EXPECT_EQ(text.GetTextHeight(), 0);
  text.SetText(L"AAA BBB");
  EXPECT_EQ(text.GetRowCount(), 1);  // without a font every width is 0, so all fits
}

TEST_F(TextTest, AlignmentPlacesRowsInTheWindow) {
  struct Case {
    uint32_t align;
    int32_t inkX;
    int32_t blankX;
  };
  const Case cases[] = {{CE_ALIGN_LEFT, 5, 95}, {CE_ALIGN_RIGHT, 95, 5}, {CE_ALIGN_CENTER, 50, 5}};
  for (const Case& c : cases) {
    CeText text;
    text.Create(1, efcRect{0, 0, 100, 10}, &root(), 0, L"A", 0, c.align, 0);
    Screen()->FillRect(nullptr, 0);
    root().Invalidate();
    Frame();
    EXPECT_EQ(Pixel(c.inkX, 4), kInk) << c.align;
    EXPECT_NE(Pixel(c.blankX, 4), kInk) << c.align;
  }
}

TEST_F(TextTest, HalfTurnedTextIsDrawnUpsideDownOnItsOwnSurface) {
  CeText text;
  text.Create(1, efcRect{0, 0, 40, 10}, &root(), 0, L"A", 0, CE_ALIGN_LEFT | CE_ROT_HALF, 0);
  ASSERT_EQ(text.m_bOwnSurface, 1);
  ASSERT_TRUE(text.m_surfText.IsValid());
  // Left-aligned before the turn, so the glyph ends up at the right end.
  EXPECT_EQ(text.m_surfText.GetPixel(34, 4), kInk);
  EXPECT_EQ(text.m_surfText.GetPixel(4, 4), E_COLOR_KEY);

  // The surface is given up on release and rendered again on restore.
  text.ProcessMessage(CEM_RELEASE_GFX, nullptr, 0);
  EXPECT_FALSE(text.m_surfText.IsValid());
  text.ProcessMessage(CEM_RESTORE_GFX, nullptr, 0);
  ASSERT_TRUE(text.m_surfText.IsValid());
  EXPECT_EQ(text.m_surfText.GetPixel(34, 4), kInk);
}

// A quarter turn runs the text down the window: rows are measured against
// the height, and the left-aligned start lands at the top.
TEST_F(TextTest, QuarterTurnedTextRunsAlongTheHeight) {
  CeText text;
  text.Create(1, efcRect{0, 0, 12, 60}, &root(), 0, L"AAA", 0, CE_ALIGN_LEFT | CE_ROT_QUARTER, 0);
  ASSERT_EQ(text.m_bOwnSurface, 1);
  EXPECT_EQ(Rows(text), (std::vector<std::wstring>{L"AAA"})) << "too wide for 12 pixels, not for 60";
  ASSERT_TRUE(text.m_surfText.IsValid());
  ASSERT_EQ(text.m_surfText.GetWidth(), 12u);
  ASSERT_EQ(text.m_surfText.GetHeight(), 60u);
  auto inkInRows = [&text](int32_t top, int32_t bottom) {
    int32_t count = 0;
    for (int32_t y = top; y < bottom; ++y) {
      for (int32_t x = 0; x < 12; ++x) count += text.m_surfText.GetPixel(x, y) == kInk ? 1 : 0;
    }
    return count;
  };
  EXPECT_GT(inkInRows(0, 30), 0) << "the start of the text";
  EXPECT_EQ(inkInRows(30, 60), 0) << "the far end stays empty";
}

TEST_F(TextTest, ColourKeyedFontsRenderOnceAndFollowResizes) {
  CeText text;
  text.Create(1, efcRect{0, 0, 30, 10}, &root(), CE_TEXT_OWN_SURFACE, L"A", 0, CE_ALIGN_RIGHT, 0);
  ASSERT_EQ(text.m_bOwnSurface, 1);
  EXPECT_EQ(text.m_surfText.GetWidth(), 30u);
  EXPECT_EQ(text.m_surfText.GetPixel(25, 4), kInk);
  efcRect wider{0, 0, 60, 10};
  text.SetWindowRect(&wider);
  EXPECT_EQ(text.m_surfText.GetWidth(), 60u);
  EXPECT_EQ(text.m_surfText.GetPixel(55, 4), kInk);  // rendered again, still right-aligned
  Frame();
  EXPECT_EQ(Pixel(55, 4), kInk);
  EXPECT_NE(Pixel(5, 4), E_COLOR_KEY);  // the key colour is never painted
}

TEST_F(TextTest, ReloadLayoutKeepsTheTextWhenTheSectionHasNone) {
  Layout(R"(
[label]
text_rect = 5 5 100 10
)");
  CeText text;
  ASSERT_EQ(text.LoadLayoutByName(1, nullptr, &root(), 0, "label", &layout_), 0);
  text.SetText(L"KEPT");
  text.m_rcWnd = efcRect{0, 0, 1, 1};
  text.ReloadLayout(0);
  EXPECT_EQ(text.m_rcWnd, (efcRect{5, 5, 105, 15}));
  EXPECT_EQ(text.m_strText, CString(L"KEPT"));
  EXPECT_EQ(root().GetChildCount(), 1);
}

}  // namespace
}  // namespace tovali::test
