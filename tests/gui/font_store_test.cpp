// The font store: definitions from layout sections, font codes, scaling,
// loading on first use and ageing.
#include "gui/font_store.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "foundation/result_codes.h"
#include "gui/display.h"
#include "platform/memory.h"
#include "platform/screen_device.h"
#include "resources/damaged_resources.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "resources/resource_set.h"
#include "tests/resources/resource_fixtures.h"
#include "tests/support/temp_dir.h"
#include "tools/fonts/glyph_strip.h"
#include "tools/respack/archive_writer.h"
#include "tools/respack/record_image.h"

namespace {

using tovali::fontgen::GlyphCell;
using tovali::fontgen::StripKind;

// Resource ids of the strips that SetUp packs into the test archive. The run counts match the
// glyph counts the tests expect: 10 for font_text's ten digits, 95 for @EN, 161 for @CP1251 and
// 176 for the code page 1250 strip.
constexpr uint32_t kDigits = 10001;       // colour strip, 10 runs
constexpr uint32_t kAsciiMask = 10002;    // mask strip, 95 runs
constexpr uint32_t kCyrillic = 10003;     // colour strip, 161 runs
constexpr uint32_t kBroken = 10004;       // not an image
constexpr uint32_t kCentralEu = 10005;    // colour strip, 176 runs
// Built as a sound 95-run mask strip like kAsciiMask, then corrupted by DamageEntry in SetUp after
// the archive is complete.
constexpr uint32_t kDamaged = 10006;      // packed mask strip whose stream is damaged

// `count` glyphs; glyph i is i % 5 + 1 columns wide and fully inked.
std::string Strip(int count, StripKind kind) {
  std::vector<GlyphCell> cells;
  for (int i = 0; i < count; ++i) {
    GlyphCell cell;
    // Widths cycle 1,2,3,4,5,1,2,... so in a 10-glyph strip the tenth glyph ('9' in font_text) is
    // 5 columns wide, which OwnCharactersAndColourEntries checks.
    cell.width = i % 5 + 1;
    // One coverage byte per pixel of the 6-row cell, all 255, so every glyph is solid ink.
    cell.coverage.assign(static_cast<size_t>(cell.width) * 6, 255);
    cells.push_back(cell);
  }
  // Glyphs are 6 rows high; the strip kind decides whether they are laid out as a mask or a colour
  // strip.
  const auto image = tovali::fontgen::LayOutStrip(cells, 6, kind);
  // Mask strips are encoded as grey and colour strips as 5-6-5, which the store later reads as
  // IsMaskFont true or false.
  const auto bytes = kind == StripKind::Mask ? tovali::fontgen::EncodeEbmGrey(image)
                                             : tovali::fontgen::EncodeEbm565(image);
  // The encoded bytes become a std::string so strips and plain-text payloads such as the manifest
  // and kBroken fit the same ArchivePlan entry field.
  return std::string(reinterpret_cast<const char*>(bytes.data()), bytes.size());
}

// Each section is one font definition that the tests fetch through Section(name). font_pages adds
// a strip for code page 1250 only. font_damaged_mask pairs the damaged mask strip with the sound
// digits strip. font_nothing names a charset but no strip. font_missing names an id absent from
// the archive. font_system has only a name and a quality.
const char kLayout[] = R"(
[font_text]
font0 = 10001
font0_chars = 0123456789
font0_underline = 5 2
font0_underline_color = 0 0 255 0
font0_highlite1_color = 255 0 0 5

[font_mask]
font0_a = 0x2712
font0_chars = @EN
font0_highlite0_color = 20 30 40 0

[font_cyrillic]
font0 = 10003
font0_chars = @CP1251

[font_pages]
font0 = 10003
font0_chars = @CP1251
font1250 = 10005

[font_broken]
font0 = 10004

[font_missing]
font0 = 10999

[font_damaged]
font0_a = 10006
font0_chars = @EN

[font_damaged_mask]
font0_a = 10006
font0 = 10001
font0_chars = 0123456789

[font_nothing]
font0_chars = @EN

[font_system]
font0_name = Sans
font0_quality = 2
)";

// SetUp builds a resource archive in memory, writes it to a temp file and loads it into
// resources_. It then parses kLayout into a record image held by layout_. TearDown puts back every
// process-wide setting the tests change.
class FontStoreTest : public ::testing::Test {
 protected:
  void SetUp() override {
    EScreenConfig config;
    // A display is needed before any built-in font can be unpacked: font_test shows GetBuiltinFont
    // returning null without one, and the store falls back to built-in fonts.
    ASSERT_EQ(display_.Open(config, nullptr), 0);
    ASSERT_EQ(SetDisplay(&display_), 0);

    tovali::respack::ArchivePlan plan;
    // Entries are id, payload, type and name. kBroken's payload is plain text, so decoding it as
    // an image must fail.
    plan.entries = {{10000, "[main]", "INI", "manifest"},
                    {kDigits, Strip(10, StripKind::Colour), "EBM", "DIGITS"},
                    {kAsciiMask, Strip(95, StripKind::Mask), "EBM", "ASCII", true},
                    {kCyrillic, Strip(161, StripKind::Colour), "EBM", "CYRILLIC"},
                    {kBroken, "not a picture at all", "EBM", "BROKEN"},
                    {kCentralEu, Strip(176, StripKind::Colour), "EBM", "CENTRAL"},
                    {kDamaged, Strip(95, StripKind::Mask), "EBM", "DAMAGED", true}};
    std::string bytes, error;
    ASSERT_TRUE(tovali::respack::BuildArchive(plan, &bytes, &error)) << error;
    // The damage is applied to the finished archive bytes. Clearing the damaged-entry record here
    // keeps reports from earlier tests out of GetFirstDamagedEntry.
    bytes = tovali::test::DamageEntry(bytes, "DAMAGED");
    ResetDamagedEntries();
    const std::string path = tovali::test::WriteTempFile("Shell_R_480x800.erc", bytes);
    // AddArchive takes a wide path, so the ASCII temp path is widened character by character.
    ASSERT_GE(resources_.AddArchive(std::wstring(path.begin(), path.end()).c_str(), 0), 0);
    // The store needs its resources before any DefineFont; WithoutResourcesNothingIsDefined shows
    // a store without them answering CE_E_RESOURCE.
    store_.SetResources(&resources_);

    tovali::respack::IniDocument document;
    std::string image;
    // The layout text is first parsed into a document, then turned into the record image that
    // AddFileFromMemory reads.
    ASSERT_TRUE(tovali::respack::ParseIniText(kLayout, nullptr, &document, &error)) << error;
    ASSERT_TRUE(tovali::respack::BuildRecordImage(document, {}, &image, &error)) << error;
    // `image` is a local that ends with SetUp, while layout_ is queried throughout each test, so
    // the bytes are copied into a block of their own.
    auto* copy = static_cast<uint8_t*>(EMemAlloc(static_cast<uint32_t>(image.size())));
    std::memcpy(copy, image.data(), image.size());
    ASSERT_GE(layout_.AddFileFromMemory(copy, static_cast<int32_t>(image.size()), L"shell", 255), 0);
  }
  // The store is cleared before the built-in fonts are freed and the display is cleared.
  // FontCodePage, the scale rect and the language header are reset because ScalingFontCodes and
  // TheFontCodePagePicksItsOwnStrip change them.
  void TearDown() override {
    ResetDamagedEntries();
    store_.Clear();
    FontCodePage = 0;
    SetFontScaleRect(0, 0, 0, 0);
    SetLanguage("0 0 0");
    FreeBuiltinFonts();
    ClearDisplay();
  }

  // Returns null for a section kLayout lacks; DefineFont answers 4 to a null section
  // (DefinitionsThatYieldNoFont).
  const SIniSectionInfo* Section(const char* name) { return layout_.FindSection(name); }

  // The current language's "@lang_cp" values: code page, size adjustment, flags.
  static void SetLanguage(const char* values) {
    // The text reads "@lang_cp|<values>\n" in UTF-16.
    std::u16string text = u"@lang_cp|";
    for (const char* c = values; *c; ++c) text += static_cast<char16_t>(*c);
    text += u"\n";
    // Size is in bytes and includes the terminator. For "0 0 0" the text has 15 units, so size is
    // 32 bytes and the length passed below is 30, which leaves the terminator out.
    const uint32_t size = static_cast<uint32_t>((text.size() + 1) * 2);
    auto* buffer = static_cast<char16_t*>(EMemAlloc(size));
    std::memcpy(buffer, text.c_str(), size);
    CeKestroLocalizer* localizer = GetLocalizer(0);
    ASSERT_NE(localizer, nullptr);
    // The text must be parsed before ReadLanguageHeader, which takes the header values from the
    // parsed language text.
    localizer->ParseLanguageText(buffer, static_cast<int32_t>(size - 2));
    localizer->ReadLanguageHeader();
  }

  EScreenDevice display_;
  CeResource resources_;
  CeIniParser layout_;
  CeFontStore store_;
};

TEST_F(FontStoreTest, CodeZeroIsTheDefaultFontWithTheCodesFlags) {
  // The byte above the id carries text flags: 0x0203 asks for id 3 with flags 2, while id 0 with
  // any flags yields the shared built-in font with those flags set on it.
  ASSERT_EQ(store_.DefineFont(3, Section("font_text"), 1), 0);
  CeGLFont* font0 = store_.GetFont(0, 1);
  ASSERT_EQ(font0, GetBuiltinFont0());
  EXPECT_EQ(font0->m_nTextFlags, 0u);

  CeGLFont* three = store_.GetFont(0x0203, 1);
  ASSERT_NE(three, nullptr);
  EXPECT_NE(three, font0);
  EXPECT_EQ(three->m_nTextFlags, 2u) << "its text is centred";

  // The default font is shared: the flags of its last user stay with it.
  store_.GetFont(0x0200, 1);
  EXPECT_EQ(GetBuiltinFont0()->m_nTextFlags, 2u);
  store_.GetFont(0, 1);
  EXPECT_EQ(GetBuiltinFont0()->m_nTextFlags, 0u);

  // SetDefaultFont replaces what id 0 yields; the 0x0400 request gets the caller's font instead of
  // the built-in one.
  CeGLFont own;
  store_.SetDefaultFont(&own);
  EXPECT_EQ(store_.GetFont(0x0400, 1), &own);
  EXPECT_EQ(store_.GetFont(0x07, 1), nullptr) << "an undefined id";
}

TEST_F(FontStoreTest, ScalingFontCodes) {
  struct Case {
    const char* what;
    int32_t numerator, denominator;
    const char* language;
    uint32_t code, expected;
  };
  // Worked examples: with scale 480/320 the marked size 12 becomes 12 * 1.5 = 18. Adjustment 2
  // turns size 10 into 12 and sets 0x80 in the low byte. Adjustment -30 takes size 10 below zero,
  // and it comes out as 00. The two adjustment-2 cases differ only in the first language value.
  const Case cases[] = {
      {"marked size scaled to the screen", 480, 320, "0 0 0", 0x12000081, 0x18000081},
      {"marked, no scale, no adjustment", 0, 0, "0 0 0", 0x12000081, 0x12000081},
      {"adjustment with the scale-fonts flag marks the code", 0, 0, "-1 2 0", 0x10000003, 0x12000083},
      {"without the flag the size is dropped", 0, 0, "1252 2 0", 0x10000003, 0x00000003},
      {"no size digits: unchanged", 480, 320, "-1 2 0", 0x00010203, 0x00010203},
      {"sizes stay within two digits", 0, 0, "-1 -30 0", 0x10000003, 0x00000083},
      {"flag set, no scale or adjustment: digits kept", 0, 0, "-1 0 0", 0x10000003, 0x10000083},
  };
  for (const Case& c : cases) {
    // A 0/0 scale means no screen scaling; TearDown resets both this and the language.
    SetFontScaleRect(c.numerator, c.denominator, 0, 0);
    SetLanguage(c.language);
    EXPECT_EQ(store_.ScaleFontCode(c.code), c.expected) << c.what;
  }
}

TEST_F(FontStoreTest, OwnCharactersAndColourEntries) {
  // The last argument 1 asks DefineFont to load the strip at once.
  ASSERT_EQ(store_.DefineFont(3, Section("font_text"), 1), 0);
  CeGLFont* font = store_.GetFont(3, 1);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(font->GetGlyphCount(), 10);
  ASSERT_NE(font->FindGlyph(L'0'), nullptr);
  // Column 0 of the strip is key, so the first run, '0', starts at column 1.
  EXPECT_EQ(font->FindGlyph(L'0')->x0, 1) << "the first run is '0'";
  int32_t width = 0;
  font->GetCharWidth(L'9', &width);
  EXPECT_EQ(width, 5) << "the tenth run is '9'";
  EXPECT_EQ(font->FindGlyph(L'A'), nullptr);
  EXPECT_FALSE(font->IsMaskFont());
  // font0_highlite1_color "255 0 0 5" becomes entry 1: the colour with 5 in the top byte.
  EXPECT_EQ(font->m_clrEntries[1], ERgb(255, 0, 0) | (5u << 24));
  int32_t offset = 0, rows = 0;
  ECOLOR color = 0;
  font->GetSource(&offset, &rows, &color);
  // The underline values "5 2" and the colour "0 0 255 0" come back through GetSource as offset,
  // row count and colour.
  EXPECT_EQ(offset, 5);
  EXPECT_EQ(rows, 2);
  EXPECT_EQ(color, ERgb(0, 0, 255));
}

TEST_F(FontStoreTest, MaskStripsAndNamedCharsets) {
  ASSERT_EQ(store_.DefineFont(1, Section("font_mask"), 1), 0);
  CeGLFont* mask = store_.GetFont(1, 1);
  ASSERT_NE(mask, nullptr);
  EXPECT_TRUE(mask->IsMaskFont());
  // Mask strips are keyed on black, which is 0.
  EXPECT_EQ(mask->GetColorKey(), 0u);
  EXPECT_EQ(mask->GetGlyphCount(), 95);
  EXPECT_EQ(mask->m_clrEntries[0], ERgb(20, 30, 40));

  // Defined with load flag 0, so the first GetFont decodes the strip.
  ASSERT_EQ(store_.DefineFont(2, Section("font_cyrillic"), 0), 0);
  CeGLFont* cyrillic = store_.GetFont(2, 1);
  ASSERT_NE(cyrillic, nullptr);
  EXPECT_EQ(cyrillic->GetGlyphCount(), 161);
  // 0x0416 lies in the Cyrillic block, so finding it shows @CP1251 mapped its letters and not
  // ASCII.
  EXPECT_NE(cyrillic->FindGlyph(0x0416), nullptr);
}

TEST_F(FontStoreTest, TheFontCodePagePicksItsOwnStrip) {
  // FontCodePage is read when a font is defined, so it must be set first. font_pages has font1250,
  // so id 4 takes that strip and charset 32.
  FontCodePage = 1250;
  ASSERT_EQ(store_.DefineFont(4, Section("font_pages"), 1), 0);
  SFontItem* item = store_.FindFont(4, 0);
  ASSERT_NE(item, nullptr);
  EXPECT_EQ(item->m_dwColorStrip, kCentralEu);
  EXPECT_EQ(item->m_nCharset, 32);
  EXPECT_EQ(store_.GetFont(4, 1)->GetGlyphCount(), 176);

  // There is no font1251 key, so the definition falls back to font0 with its @CP1251 charset,
  // which is charset 48.
  FontCodePage = 1251;
  ASSERT_EQ(store_.DefineFont(5, Section("font_pages"), 0), 0);
  EXPECT_EQ(store_.FindFont(5, 0)->m_dwColorStrip, kCyrillic) << "no font1251: font0 and its charset";
  EXPECT_EQ(store_.FindFont(5, 0)->m_nCharset, 48);
}

TEST_F(FontStoreTest, UnusedFontsAreReleasedAfterNinetyPaints) {
  ASSERT_EQ(store_.DefineFont(3, Section("font_text"), 0), 0);
  SFontItem* item = store_.FindFont(3, 0);
  // -1 marks a definition whose strip is not loaded; each GetFont sets the count to 90 and each
  // AgeFonts lowers it.
  EXPECT_EQ(item->m_nKeepAlive, -1) << "defined without loading";
  CeGLFont* font = store_.GetFont(3, 1);
  ASSERT_NE(font, nullptr);
  EXPECT_EQ(item->m_nKeepAlive, 90);
  // After 89 paints the count is at 1, so the strip stays valid; the 90th paint releases it.
  for (int paint = 0; paint < 89; ++paint) store_.AgeFonts();
  EXPECT_TRUE(font->IsValid());
  store_.AgeFonts();
  EXPECT_FALSE(font->IsValid()) << "the strip's pixels are released";
  EXPECT_EQ(item->m_nKeepAlive, -1);
  EXPECT_NE(font->FindGlyph(L'5'), nullptr) << "the glyph table stays";

  // The same CeGLFont object is refilled, so pointers callers keep stay good across ageing.
  EXPECT_EQ(store_.GetFont(3, 1), font);
  EXPECT_TRUE(font->IsValid()) << "decoded again on the next request";
  EXPECT_EQ(font->GetGlyphCount(), 10);
  EXPECT_EQ(item->m_nKeepAlive, 90);
  store_.AgeFonts();
  store_.GetFont(3, 1);
  EXPECT_EQ(item->m_nKeepAlive, 90) << "every use starts the count again";
}

TEST_F(FontStoreTest, AFontWhoseStripIsDamagedIsNamedOnceAndDrawnInTheBoxFont) {
  struct Case {
    const char* what;
    uint32_t id;
    const char* section;
    const char* named;   // the entry reported
    bool boxFont;        // the box font stands in
  } cases[] = {
      {"a strip that does not unpack", 20, "font_damaged", "DAMAGED", true},
      {"a strip that is no picture", 21, "font_broken", "BROKEN", true},
      {"a damaged mask strip beside a sound colour strip", 22, "font_damaged_mask", "DAMAGED", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    ResetDamagedEntries();
    ASSERT_EQ(store_.DefineFont(c.id, Section(c.section), 0), 0);
    // Stderr is captured across two requests. find equals rfind only when the name appears at most
    // once, and the assertion below proves it appears at least once.
    testing::internal::CaptureStderr();
    CeGLFont* font = store_.GetFont(c.id, 1);
    CeGLFont* again = store_.GetFont(c.id, 1);
    const std::string said = testing::internal::GetCapturedStderr();
    ASSERT_NE(GetFirstDamagedEntry(), nullptr);
    EXPECT_EQ(GetFirstDamagedEntry()->entry, c.named);
    EXPECT_EQ(said.find(c.named), said.rfind(c.named)) << "said once, not at every request:\n" << said;
    EXPECT_EQ(again, font);
    // Only when the whole font is unusable does the box font stand in. A damaged mask strip beside
    // a sound colour strip still yields the colour strip's glyphs.
    if (c.boxFont) {
      EXPECT_EQ(font, GetBuiltinBoxFont());
    } else {
      ASSERT_NE(font, nullptr);
      EXPECT_EQ(font->GetGlyphCount(), 10) << "the colour strip's glyphs";
    }
  }
}

TEST_F(FontStoreTest, DefinitionsThatYieldNoFont) {
  // A null section answers 4 and adds nothing.
  EXPECT_EQ(store_.DefineFont(6, nullptr, 1), 4);
  // font_nothing gives a charset but no strip, so nothing is added and GetCount stays 0.
  EXPECT_EQ(store_.DefineFont(6, Section("font_nothing"), 1), CE_E_RESOURCE);
  EXPECT_EQ(store_.GetCount(), 0) << "a definition without a strip is not added";

  EXPECT_EQ(store_.DefineFont(7, Section("font_missing"), 1), CE_E_RESOURCE) << "no archive holds it";
  EXPECT_EQ(store_.GetFont(7, 1), nullptr);

  // A strip that fails to decode answers CE_E_FAIL but keeps the definition, and later requests
  // get the box font.
  EXPECT_EQ(store_.DefineFont(8, Section("font_broken"), 1), CE_E_FAIL);
  ASSERT_NE(store_.FindFont(8, 0), nullptr) << "a failed load keeps the definition";
  EXPECT_EQ(store_.GetFont(8, 1), GetBuiltinBoxFont()) << "a damaged strip: the box font stands in";

  // font_system names a font and a quality instead of a strip. GetFont yields null for it with or
  // without the size digits.
  EXPECT_EQ(store_.DefineFont(0x83, Section("font_system"), 0), 0);
  EXPECT_EQ(store_.FindFont(0x83, 0)->m_nQuality, 2);
  EXPECT_EQ(store_.GetFont(0x83, 1), nullptr);
  EXPECT_EQ(store_.GetFont(0x12000083, 1), nullptr) << "system fonts never render";

  ASSERT_EQ(store_.DefineFont(0x81, Section("font_text"), 1), 0);
  EXPECT_NE(store_.GetFont(0x81, 1), nullptr);
  // A size request (0x12000081) for a bitmap font answers null, while the plain id 0x81 answers
  // the font.
  EXPECT_EQ(store_.GetFont(0x12000081, 1), nullptr) << "a bitmap font has no sizes";
}

TEST_F(FontStoreTest, ADuplicateIdKeepsTheFirstDefinition) {
  ASSERT_EQ(store_.DefineFont(3, Section("font_text"), 0), 0);
  // The duplicate id answers 0 and leaves the first definition, but its load flag 1 still loads
  // the existing font, so the count reads 90.
  EXPECT_EQ(store_.DefineFont(3, Section("font_mask"), 1), 0);
  EXPECT_EQ(store_.GetCount(), 1);
  EXPECT_EQ(store_.FindFont(3, 0)->m_dwColorStrip, kDigits);
  EXPECT_EQ(store_.FindFont(3, 0)->m_nKeepAlive, 90) << "the existing one was loaded";

  // Also when the second definition does not ask for loading.
  ASSERT_EQ(store_.DefineFont(4, Section("font_text"), 0), 0);
  EXPECT_EQ(store_.FindFont(4, 0)->m_nKeepAlive, -1);
  // Even with load flag 0 the duplicate finds the existing definition in a way that loads it, so
  // the count moves from -1 to 90.
  EXPECT_EQ(store_.DefineFont(4, Section("font_mask"), 0), 0);
  EXPECT_EQ(store_.FindFont(4, 0)->m_nKeepAlive, 90) << "found with loading";
}

TEST_F(FontStoreTest, WithoutResourcesNothingIsDefined) {
  // A store given no resources refuses definitions and every by-id operation.
  CeFontStore bare;
  EXPECT_EQ(bare.DefineFont(3, Section("font_text"), 1), CE_E_RESOURCE);
  EXPECT_EQ(bare.GetCount(), 0);
  EXPECT_EQ(bare.LoadFontById(3), CE_E_FAIL);
  EXPECT_EQ(bare.UnloadFontById(3), CE_E_FAIL);
  EXPECT_EQ(bare.RemoveFont(3), CE_E_FAIL);
}

TEST_F(FontStoreTest, ById) {
  ASSERT_EQ(store_.DefineFont(3, Section("font_text"), 0), 0);
  // LoadFontById and UnloadFontById act on the definition's base font; RemoveFont drops the
  // definition itself.
  EXPECT_EQ(store_.LoadFontById(3), 0);
  EXPECT_TRUE(store_.FindFont(3, 0)->m_pBaseFont->IsValid());
  EXPECT_EQ(store_.UnloadFontById(3), 0);
  EXPECT_FALSE(store_.FindFont(3, 0)->m_pBaseFont->IsValid());
  EXPECT_EQ(store_.RemoveFont(3), 0);
  EXPECT_EQ(store_.GetCount(), 0);
}

}  // namespace

#ifdef TOVALI_FONT_TEST_RES_DIR
namespace {

// The fonts the build ships: every definition of the shell's font sections
// loads, maps exactly its charset, and draws.
TEST(ShippedFontsTest, EveryShellFontLoadsAndDraws) {
  EScreenDevice display;
  ASSERT_EQ(display.Open(EScreenConfig{}, nullptr), 0);
  ASSERT_EQ(SetDisplay(&display), 0);
  CeResource resources;
  // TOVALI_FONT_TEST_RES_DIR is a wide string literal, so it joins the file name by literal
  // concatenation.
  ASSERT_GE(resources.AddArchive(TOVALI_FONT_TEST_RES_DIR L"Shell_R_480x800.erc", 0), 0);
  CeResFile* archive = resources.GetArchive(0);
  void* image = nullptr;
  uint32_t size = 0;
  // LoadByName answers nonzero on success and fills image and size with the layout's bytes.
  ASSERT_NE(archive->LoadByName("FONT_LAYOUT", "INI", &image, &size), 0);
  CeIniParser layout;
  ASSERT_GE(layout.AddFileFromMemory(static_cast<uint8_t*>(image), static_cast<int32_t>(size), L"fonts", 255), 0);

  struct Font {
    uint32_t id;
    const char* section;
    int32_t glyphs;
  };
  // Each shell section with its expected glyph count: the sections with 168 glyphs and those with
  // 95 (@EN-sized) are checked alike.
  const Font fonts[] = {{0x81, "font_vbutton", 168}, {0x83, "font_vtext", 168}, {0x82, "font_vtab", 168},
                        {1, "font_button", 168},     {3, "font_text", 168},      {2, "font_tab", 168},
                        {5, "font_numbers", 95},     {9, "font_numbers_small", 95},
                        {12, "font_numbers_sudoku", 95}, {10, "font_small_font_numbers", 95},
                        {11, "font_timer", 95}};
  CeFontStore store;
  store.SetResources(&resources);
  E2DSurface target;
  ASSERT_EQ(target.Create(200, 60, E_PIXELFORMAT_XBGR), 0);
  for (const Font& font : fonts) {
    ASSERT_EQ(store.DefineFont(font.id, layout.FindSection(font.section), 0), 0) << font.section;
    CeGLFont* loaded = store.GetFont(font.id, 1);
    ASSERT_NE(loaded, nullptr) << font.section;
    EXPECT_TRUE(loaded->IsMaskFont()) << font.section;
    EXPECT_EQ(loaded->GetGlyphCount(), font.glyphs) << font.section;
    EXPECT_NE(loaded->FindGlyph(L'#'), nullptr) << font.section;
    // A grey background lets both white ink and black ink show up as changed pixels.
    target.FillRect(nullptr, ERgb(128, 128, 128));  // neither white nor ink
    DrawText(&target, 2, 2, L"Ab 12:05", loaded, 0, 0, 0);
    int inked = 0;
    for (int y = 0; y < 60; ++y) {
      for (int x = 0; x < 200; ++x) inked += target.GetPixel(x, y) != ERgb(128, 128, 128);
    }
    // Fewer than 40 changed pixels in "Ab 12:05" would mean the glyphs were mapped but drew next
    // to nothing.
    EXPECT_GT(inked, 40) << font.section;
  }
  ClearDisplay();
}

}  // namespace
#endif
