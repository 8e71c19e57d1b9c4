// Bitmap fonts: a glyph strip (one image whose marker row says where each
// glyph starts and ends) with a table from character codes to glyph columns,
// sixteen colour entries, underline settings and text flags; the drawing and
// measuring of text with them; and the three fonts built into the program.
// Layout fonts come from the font store (gui/font_store.h).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "gui/raw_image.h"
#include "platform/surface.h"
#include "platform/types.h"

// Text flags of DrawText (also ORed in from a font's own text flags).
constexpr uint32_t CE_TEXT_CENTER = 2;       // centre on x (wins over right)
constexpr uint32_t CE_TEXT_RIGHT = 4;        // end at x
constexpr uint32_t CE_TEXT_ENTRY_MASK = 0xF0; // colour entry 1..15 in bits 4-7
constexpr uint32_t CE_TEXT_UNDERLINE = 0x100;

// One glyph: its columns [x0, x1) of the strip; rows 1 .. height-1 below the
// marker row hold its pixels and x1 - x0 is its advance.
struct SeGLChar {
  uint32_t code;
  uint16_t flags;
  uint16_t x0;
  uint16_t x1;
};

class CeGLFont : public CeGLSurface {
 public:
  CeGLFont();
  ~CeGLFont() override;

  // Stores a glyph for a code (1..0xFFFF). A code that has one keeps it and
  // the call answers true without counting; code 0, a code beyond the table
  // and allocation failure answer false.
  bool AddGlyph(uint32_t code, int32_t x0, int32_t x1);
  // Maps the marker row's runs, left to right, to the characters of `chars`
  // (null: the ASCII set). 4 for an empty string; otherwise 0, also when the
  // strip has no pixels or an unsupported layout (nothing is built then).
  int BuildGlyphs(const wchar_t* chars);
  int BuildGlyphsForCharset(int32_t charsetId);

  // The strip and the glyph's rectangle in it; false when the strip has no
  // pixels or the code has no glyph.
  bool GetGlyph(uint32_t code, E2DSurface** strip, ERect* rect);
  const SeGLChar* FindGlyph(uint32_t code) const;

  // Texts are measured as DrawText draws them: a character without a glyph
  // takes the width of the '#' drawn in its place, or none in a font without
  // '#' (where it is skipped).
  //
  // Sum of the advances of the characters. 4 for a null text or out; an
  // empty text answers 0 and leaves out.
  int GetTextWidth(const wchar_t* text, int32_t* width) const;
  // The same over at most `count` characters (a NUL ends the text earlier),
  // so a prefix or a piece is measured where it lies, without a copy.
  int32_t GetTextWidth(const wchar_t* text, size_t count) const;
  // Running sums of the advances of `count` characters, a NUL counting 0:
  // sums[0] = 0 and sums[k + 1] = sums[k] + the advance of text[k].
  // Wrapping measures any piece of a long text from these in one step.
  void GetPrefixWidths(const wchar_t* text, size_t count, int64_t* sums) const;
  // 4 for a null out; code 0, or no glyph in a font without '#': 0 and out
  // untouched.
  int GetCharWidth(uint32_t code, int32_t* width) const;

  // Underline: first row below the text's top, number of rows, colour.
  void SetSource(int32_t offset, int32_t rows, ECOLOR color);
  void GetSource(int32_t* offset, int32_t* rows, ECOLOR* color) const;

  // Fonts from system font names do not exist here: always CE_E_FAIL.
  int CreateSystemFont(const wchar_t* name, int32_t size, int32_t style, int32_t quality);

  // Rows of a line of text; -1 until glyphs are built.
  int32_t GetGlyphHeight() const { return m_nGlyphHeight; }
  int32_t GetGlyphCount() const { return m_nGlyphCount; }
  // A mask strip holds coverage drawn through BlitMasked (anti-aliased text);
  // a colour strip holds the glyphs' colours on the colour key.
  bool IsMaskFont() const { return m_bMask != 0; }

  int32_t m_nGlyphCount = 0;
  int32_t m_nGlyphHeight = -1;
  int32_t m_bMask = 0;
  int32_t m_nKeepAlive = -1;
  int32_t m_nUnderlineOffset = 0;
  int32_t m_nUnderlineRows = 0;
  ECOLOR m_clrUnderline = 0;
  // Colour words; bits 24-31 choose how DrawText uses the entry.
  ECOLOR m_clrEntries[16] = {};
  uint32_t m_nTextFlags = 0;

 private:
  using GlyphPage = std::array<std::unique_ptr<SeGLChar>, 256>;
  std::array<std::unique_ptr<GlyphPage>, 256> m_pGlyphPages;
};

// Draws a text with its top row at y. Text flags: CE_TEXT_* (ORed with the
// font's own); blit flags: 2 draw in value's colour, 8 value bits 24-31 are
// an opacity; other bits go to the blit. A character without a glyph is drawn
// as '#' when the font has one, else skipped. Nothing for a null font or text.
void DrawText(E2DSurface* surface, int32_t x, int32_t y, const wchar_t* text, CeGLFont* font,
              uint32_t textFlags, uint32_t blitFlags, uint32_t value);
// DrawText with exactly the given text flags: a shared font (the default one)
// keeps whatever flags its last user set, which texts like the frame rate
// must not inherit.
void DrawTextExplicit(E2DSurface* surface, int32_t x, int32_t y, const wchar_t* text, CeGLFont* font,
                      uint32_t textFlags, uint32_t blitFlags, uint32_t value);

// Hears every text DrawText and DrawTextExplicit draw (the check mode holds
// them to being filled in); null, the default, hears none.
void SetDrawnTextWatch(void (*watch)(const wchar_t* text));

// Hears each text as it is drawn, for the check mode's contrast judge:
// Before is told the area the text is about to cover on `surface`; After,
// once it is drawn, the same area and the text's ink (one byte per pixel of
// the area, row by row, non-zero where a glyph's solid body lies), so that
// the judge sees the text's colour and what lies behind it. A text whose
// ink is left for later (a kept picture of text) is heard again when the
// picture is blitted into place (CeTextInkScope).
class CeTextInkWatch {
 public:
  virtual ~CeTextInkWatch() = default;
  // Whether texts drawn into `surface` are heard at all; one that is not
  // costs its drawing nothing.
  virtual bool Hears(const E2DSurface& /*surface*/) const { return true; }
  virtual void Before(const E2DSurface& surface, const ERect& area) = 0;
  virtual void After(const E2DSurface& surface, const ERect& area, const uint8_t* ink, const wchar_t* text,
                     int32_t lineHeight) = 0;
};
// Null, the default, hears none.
void SetTextInkWatch(CeTextInkWatch* watch);
// Whether a pixel read from `surface` is its colour key.
bool IsColorKeyPixel(const E2DSurface& surface, ECOLOR pixel);
CeTextInkWatch* GetTextInkWatch();

// Keeps what is drawn while it lives from the watch: glyphs drawn as a
// decoration (a ring around a text), not as a text to read.
class CeTextInkUnwatched {
 public:
  CeTextInkUnwatched() : saved_(GetTextInkWatch()) { SetTextInkWatch(nullptr); }
  ~CeTextInkUnwatched() { SetTextInkWatch(saved_); }
  CeTextInkUnwatched(const CeTextInkUnwatched&) = delete;
  CeTextInkUnwatched& operator=(const CeTextInkUnwatched&) = delete;

 private:
  CeTextInkWatch* saved_;
};

// Brackets the blit of a kept picture of text (drawn earlier on the colour
// key, where nothing behind it could be judged) into `surface` at (x, y):
// the picture's pixels off its key are the text's ink.
class CeTextInkScope {
 public:
  CeTextInkScope(const E2DSurface& surface, int32_t x, int32_t y, const E2DSurface& picture, const wchar_t* text,
                 int32_t lineHeight);
  ~CeTextInkScope();
  CeTextInkScope(const CeTextInkScope&) = delete;
  CeTextInkScope& operator=(const CeTextInkScope&) = delete;

 private:
  CeTextInkWatch* watch_;
  const E2DSurface& surface_;
  const E2DSurface& picture_;
  ERect area_;
  const wchar_t* text_;
  int32_t lineHeight_;
};

// Built-in font 0 in one colour with an opacity (0..255).
void DrawTextFont0(E2DSurface* surface, int32_t x, int32_t y, const wchar_t* text, ECOLOR color,
                   uint32_t textFlags, uint32_t blitFlags, uint32_t opacity);
void DrawTextFont1(E2DSurface* surface, int32_t x, int32_t y, const wchar_t* text, uint32_t textFlags,
                   uint32_t blitFlags, uint32_t value);
void DrawTextFont2(E2DSurface* surface, int32_t x, int32_t y, const wchar_t* text, uint32_t textFlags,
                   uint32_t blitFlags, uint32_t value);

// The built-in fonts, unpacked on first use (index 0 is the default font).
// Null when an index is out of range or its image cannot be decoded; a failed
// allocation, or a request before the display exists, is tried again later.
CeGLFont* GetBuiltinFont(int32_t index);
inline CeGLFont* GetBuiltinFont0() { return GetBuiltinFont(0); }
inline CeGLFont* GetBuiltinFont1() { return GetBuiltinFont(1); }
inline CeGLFont* GetBuiltinFont2() { return GetBuiltinFont(2); }
// The box font: a mask font at a size a player reads (gui/builtin_fonts.h),
// for what must stay readable without the layouts' fonts.
CeGLFont* GetBuiltinBoxFont();
// Deletes an unpacked built-in font; false when there was none.
bool FreeBuiltinFont(int32_t index);
void FreeBuiltinFonts();
// Called when the program is minimised (1) and restored (0); fonts keep
// their pixels, so there is nothing to do.
void SetFontsSuspended(int32_t suspended);
