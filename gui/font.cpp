// Bitmap fonts: glyph table, text measuring and drawing, built-in fonts.
#include "gui/font.h"

#include <algorithm>
#include <new>
#include <optional>
#include <vector>

#include "foundation/result_codes.h"
#include "gui/builtin_fonts.h"
#include "gui/builtin_fonts_charsets.h"
#include "gui/drawing.h"
#include "platform/codecs.h"
#include "platform/memory.h"

namespace {

// The glyph table has 256 pages of 256 slots, indexed by a code's high and low bytes, so codes
// above 0xFFFF have no slot.
constexpr uint32_t kMaxCode = 0xFFFF;
constexpr wchar_t kSubstitute = L'#';
// Texts hold a no-break space to keep a sign or a unit with the word before
// it; no strip renders one, and it must look and measure as a blank.
constexpr uint32_t kNoBreakSpace = 0xA0;

// Entry modes (bits 24-31 of a colour entry) for colour strips.
constexpr uint32_t kModeTintByBrightness = 0;
constexpr uint32_t kModeAverageLast = 3;
constexpr uint32_t kModeAverageOrGrey = 4;
constexpr uint32_t kModeFill = 5;
constexpr uint32_t kModeOpacity = 6;

// The glyph a character is drawn with: its own, else '#', else none (the
// character is skipped). Measuring asks the same, so a text takes the room
// it is drawn in: a lacking letter counted as nothing would leave a name off
// centre and a row wider than the width it was wrapped or cut to. The
// terminator is never drawn.
const SeGLChar* DrawnGlyph(const CeGLFont& font, uint32_t code) {
  if (code == 0) return nullptr;
  if (const SeGLChar* glyph = font.FindGlyph(code)) return glyph;
  // A no-break space with no glyph of its own takes the space's glyph before the substitute.
  if (code == kNoBreakSpace) {
    if (const SeGLChar* blank = font.FindGlyph(L' ')) return blank;
  }
  return font.FindGlyph(kSubstitute);
}

// A character's advance in a line.
int32_t Advance(const CeGLFont& font, wchar_t c) {
  const SeGLChar* glyph = DrawnGlyph(font, static_cast<uint32_t>(c));
  // A character with neither its own glyph nor '#' advances the line by nothing.
  return glyph != nullptr ? glyph->x1 - glyph->x0 : 0;
}

}  // namespace

CeGLFont::CeGLFont() { SetColorKey(E_COLOR_KEY); }

CeGLFont::~CeGLFont() = default;

bool CeGLFont::AddGlyph(uint32_t code, int32_t x0, int32_t x1) {
  // Codes past the 256 x 256 table would alias a lower code's slot.
  if (code == 0 || code > kMaxCode) return false;
  // Pages are made on first use; a code's high byte picks the page and its low byte the slot.
  std::unique_ptr<GlyphPage>& page = m_pGlyphPages[(code >> 8) & 0xFF];
  if (!page) {
    page.reset(new (std::nothrow) GlyphPage());
    if (!page) return false;
  }
  std::unique_ptr<SeGLChar>& slot = (*page)[code & 0xFF];
  // The first glyph given for a code stays: a later run for the same code is accepted but not
  // stored, and it is not counted.
  if (slot) return true;
  slot.reset(new (std::nothrow) SeGLChar{code, 0, static_cast<uint16_t>(x0), static_cast<uint16_t>(x1)});
  if (!slot) return false;
  ++m_nGlyphCount;
  return true;
}

int CeGLFont::BuildGlyphs(const wchar_t* chars) {
  std::wstring ascii;
  // A null list means the ASCII set of the built-in fonts.
  if (chars == nullptr) {
    for (char32_t c : tovali::fonts::kAsciiChars) ascii.push_back(static_cast<wchar_t>(c));
    chars = ascii.c_str();
  }
  size_t length = 0;
  while (chars[length] != 0) ++length;
  if (length == 0) return 4;

  ESurfaceInfo info;
  const uint8_t* pixels = static_cast<const uint8_t*>(Lock(&info));
  if (pixels == nullptr) return 0;
  // The glyph height is the strip's full height; the glyph rows drawn run from 1 to this height,
  // under the top row.
  m_nGlyphHeight = static_cast<int32_t>(GetHeight());
  m_nGlyphCount = 0;

  uint32_t key;
  if (info.format == E_PIXELFORMAT_GREY8) {
    // The key is turned into the strip's own pixel layout, so that the scan below compares raw
    // pixels.
    key = (GetColorKey() >> 8) & 0xFF;
  } else if (info.format == E_PIXELFORMAT_RGB565) {
    key = EColorToPixel(GetColorKey(), E_PIXELFORMAT_RGB565);
  } else {
    Unlock();
    return 0;
  }

  // Only the strip's top row is scanned: each run of pixels off the key there gives one glyph's
  // columns [start, x). With a row of key, key, ink, ink, ink, key, ink, ink, key and the
  // characters "ab", 'a' covers columns 2 to 5 and 'b' columns 6 to 8. A run still open at the
  // right edge makes no glyph.
  const uint8_t* row = pixels + info.originOffset;
  const int32_t width = static_cast<int32_t>(GetWidth());
  size_t position = 0;
  int32_t start = -1;
  for (int32_t x = 0; x < width; ++x) {
    const uint8_t* p = row + static_cast<ptrdiff_t>(x) * info.xStep;
    const uint32_t pixel = info.format == E_PIXELFORMAT_GREY8 ? p[0] : static_cast<uint32_t>(p[0] | (p[1] << 8));
    if (pixel != key) {
      if (start < 0) start = x;
    } else if (start >= 0) {
      // Every run takes the next character, even when that character has a
      // glyph already: a repeated character in a list would otherwise shift
      // every later character onto the wrong glyph.
      const uint32_t code = position < length ? static_cast<uint32_t>(chars[position]) : 0;
      AddGlyph(code, start, x);
      if (position < length) ++position;
      start = -1;
    }
  }
  Unlock();
  return 0;
}

int CeGLFont::BuildGlyphsForCharset(int32_t charsetId) {
  const std::u32string chars = tovali::fonts::CharsetString(charsetId);
  std::wstring wide(chars.begin(), chars.end());
  return BuildGlyphs(wide.c_str());
}

const SeGLChar* CeGLFont::FindGlyph(uint32_t code) const {
  if (code == 0 || code > kMaxCode) return nullptr;
  const std::unique_ptr<GlyphPage>& page = m_pGlyphPages[(code >> 8) & 0xFF];
  if (!page) return nullptr;
  return (*page)[code & 0xFF].get();
}

bool CeGLFont::GetGlyph(uint32_t code, E2DSurface** strip, ERect* rect) {
  if (!IsValid()) return false;
  const SeGLChar* glyph = FindGlyph(code);
  if (glyph == nullptr) return false;
  if (strip != nullptr) *strip = this;
  // Unlike drawing, no substitute is used here: a code with no glyph gives false and the outputs
  // are left alone.
  if (rect != nullptr) *rect = ERect{glyph->x0, 1, glyph->x1, m_nGlyphHeight};
  return true;
}

int CeGLFont::GetTextWidth(const wchar_t* text, int32_t* width) const {
  if (text == nullptr || width == nullptr) return 4;
  // An empty text returns 0 and leaves *width as it was.
  if (text[0] == 0) return 0;
  *width = GetTextWidth(text, SIZE_MAX);
  return 0;
}

int32_t CeGLFont::GetTextWidth(const wchar_t* text, size_t count) const {
  int32_t sum = 0;
  if (text == nullptr) return 0;
  // Counting stops at `count` characters or at the terminator, whichever comes first.
  for (size_t i = 0; i < count && text[i] != 0; ++i) {
    sum += Advance(*this, text[i]);
  }
  return sum;
}

// `sums` needs count + 1 entries, and sums[i] is the width of the first i characters: "ab" with
// advances 5 and 6 gives 0, 5, 11. The terminator is not looked for, so `count` must not run past
// the text.
void CeGLFont::GetPrefixWidths(const wchar_t* text, size_t count, int64_t* sums) const {
  sums[0] = 0;
  for (size_t i = 0; i < count; ++i) {
    sums[i + 1] = sums[i] + Advance(*this, text[i]);
  }
}

int CeGLFont::GetCharWidth(uint32_t code, int32_t* width) const {
  if (width == nullptr) return 4;
  // A code with neither its own glyph nor a substitute leaves *width unchanged and still returns
  // 0.
  if (const SeGLChar* glyph = DrawnGlyph(*this, code)) *width = glyph->x1 - glyph->x0;
  return 0;
}

void CeGLFont::SetSource(int32_t offset, int32_t rows, ECOLOR color) {
  // DrawTextExplicit draws the underline with these values: `rows` lines starting `offset` rows
  // below the text's y.
  m_nUnderlineOffset = offset;
  m_nUnderlineRows = rows;
  m_clrUnderline = color;
}

void CeGLFont::GetSource(int32_t* offset, int32_t* rows, ECOLOR* color) const {
  if (offset != nullptr) *offset = m_nUnderlineOffset;
  if (rows != nullptr) *rows = m_nUnderlineRows;
  if (color != nullptr) *color = m_clrUnderline;
}

// This build makes no system fonts; every call fails.
int CeGLFont::CreateSystemFont(const wchar_t*, int32_t, int32_t, int32_t) { return CE_E_FAIL; }

namespace {

// How every glyph of one DrawText call is drawn.
struct GlyphPaint {
  uint32_t flags = 0;
  uint32_t value = 0;
  ECOLOR underlineColor = 0;
};

GlyphPaint ChoosePaint(const CeGLFont& font, uint32_t textFlags, uint32_t blitFlags, uint32_t value) {
  // The colour entry is chosen by the CE_TEXT_ENTRY_MASK bits of the text flags, and the entry's
  // top byte is its mode.
  const uint32_t entryIndex = (textFlags & CE_TEXT_ENTRY_MASK) >> 4;
  const ECOLOR entry = font.m_clrEntries[entryIndex];
  const uint32_t mode = entry >> 24;
  GlyphPaint paint;
  // Entry 0 underlines in the font's own underline colour; any other entry underlines in that
  // entry.
  paint.underlineColor = entryIndex == 0 ? font.m_clrUnderline : entry;

  // A caller's colour fill takes the place of the entry: a mask strip is filled through its
  // coverage, and a colour strip is filled where its pixels are off the key.
  if (blitFlags & EFX_COLORFILL) {
    paint.flags = (blitFlags & EFX_OPACITY) | (font.IsMaskFont() ? EFX_COLORFILL : EFX_COLORKEY | EFX_COLORFILL);
    paint.value = value;
    if (entryIndex != 0) paint.underlineColor = font.m_clrEntries[0];
    return paint;
  }

  if (font.IsMaskFont()) {
    uint32_t opacityFlag = blitFlags & EFX_OPACITY;
    ECOLOR color = entry;
    // On a mask strip, the opacity mode draws in entry 0's colour and takes its opacity from the
    // entry's low byte, unless the caller gave one: entry 0x06000080 puts 0x80 in the value's top
    // byte.
    if (mode == kModeOpacity) {
      color = font.m_clrEntries[0];
      if (entryIndex != 0) paint.underlineColor = color;
      if (!(blitFlags & EFX_OPACITY)) {
        opacityFlag = EFX_OPACITY;
        value = (value & 0x00FFFFFF) | ((entry & 0xFF) << 24);
      }
    }
    paint.flags = opacityFlag | EFX_COLORFILL;
    // The value's top byte carries the opacity and its low 24 bits the colour.
    paint.value = (value & 0xFF000000) | (color & 0xFFFFFF);
    return paint;
  }

  // Entry 0 on a colour strip draws the strip's own pixels, with only the key left out.
  if (entryIndex == 0) {
    paint.flags = blitFlags | EFX_COLORKEY;
    paint.value = value;
    return paint;
  }
  if (mode == kModeTintByBrightness) {
    paint.flags = blitFlags | EFX_COLORKEY | EFX_COLORFILL | EFX_COLORAVG;
    paint.value = entry;
  } else if (mode <= kModeAverageLast) {
    paint.flags = blitFlags | EFX_COLORKEY | EFX_COLORAVG;
    paint.value = value;
  } else if (mode == kModeAverageOrGrey) {
    paint.flags = blitFlags | EFX_COLORKEY | EFX_COLORAVG;
    // Entry 0x04000010 gives the value -16, that is 0xFFFFFFF0; an entry with a zero low byte
    // gives its second byte.
    paint.value = (entry & 0xFF) != 0 ? static_cast<uint32_t>(-static_cast<int32_t>(entry & 0xFF))
                                      : (entry >> 8) & 0xFF;
  } else if (mode == kModeFill) {
    paint.flags = blitFlags | EFX_COLORKEY | EFX_COLORFILL;
    paint.value = entry;
  } else if (mode == kModeOpacity) {
    // The opacity mode keeps the caller's flags and value when any are given, and otherwise uses
    // the entry's low byte as the opacity.
    if (blitFlags != 0) {
      paint.flags = blitFlags | EFX_COLORKEY;
      paint.value = value;
    } else {
      paint.flags = EFX_COLORKEY | EFX_OPACITY;
      paint.value = entry & 0xFF;
    }
  } else {
    paint.flags = blitFlags | EFX_COLORKEY;
    paint.value = value;
  }
  return paint;
}

// Both watches are null outside the check; DrawTextExplicit tests each once per call.
void (*g_drawnTextWatch)(const wchar_t* text) = nullptr;
CeTextInkWatch* g_inkWatch = nullptr;

// Marks the solid body of each glyph a text draws in the area's ink: a
// mask strip's pixel of at least a half coverage (its edges are blends whose
// colour says little), a colour strip's pixel off its key (compared as
// IsColorKeyPixel compares, the key's pixel worked out once a text).
class InkMarker {
 public:
  InkMarker(const CeGLFont& font, const ERect& area, std::vector<uint8_t>* ink)
      : font_(font),
        area_(area),
        ink_(*ink),
        mask_(font.IsMaskFont()),
        format_(font.GetFormat()),
        key_(EColorToPixel(font.GetColorKey() & 0xFFFFFF, format_)) {}

  void Mark(const SeGLChar& glyph, int32_t x, int32_t y) {
    const int32_t width = area_.right - area_.left;
    strip_.resize(static_cast<size_t>(std::max(glyph.x1 - glyph.x0, 0)));
    // Strip row 1 lands on the text's row y, so the ink area is m_nGlyphHeight - 1 rows high; rows
    // and columns outside the area are skipped.
    for (int32_t row = 1; row < font_.m_nGlyphHeight; ++row) {
      const int32_t at = y + row - 1 - area_.top;
      if (at < 0 || at >= area_.bottom - area_.top) continue;
      font_.GetPixels(row, glyph.x0, glyph.x1, strip_.data());
      for (int32_t column = glyph.x0; column < glyph.x1; ++column) {
        const int32_t across = x + column - glyph.x0 - area_.left;
        if (across < 0 || across >= width) continue;
        if (Solid(strip_[static_cast<size_t>(column - glyph.x0)])) ink_[static_cast<size_t>(at * width + across)] = 1;
      }
    }
  }

 private:
  bool Solid(ECOLOR pixel) const {
    // A mask pixel counts when its strongest channel is at least 128, which is half coverage.
    if (mask_) return std::max({ERed(pixel), EGreen(pixel), EBlue(pixel)}) >= 128;
    return EColorToPixel(pixel & 0xFFFFFF, format_) != key_;
  }

  const CeGLFont& font_;
  const ERect area_;
  std::vector<uint8_t>& ink_;
  const bool mask_;
  const int32_t format_;
  const uint32_t key_;
  std::vector<ECOLOR> strip_;
};

}  // namespace

void SetDrawnTextWatch(void (*watch)(const wchar_t* text)) { g_drawnTextWatch = watch; }

bool IsColorKeyPixel(const E2DSurface& surface, ECOLOR pixel) {
  // Compared as the surface stores them: a 5-6-5 pixel read back widens
  // without its low bits and no longer equals the key's colour word.
  const int32_t format = surface.GetFormat();
  return EColorToPixel(pixel & 0xFFFFFF, format) == EColorToPixel(surface.GetColorKey() & 0xFFFFFF, format);
}

void SetTextInkWatch(CeTextInkWatch* watch) { g_inkWatch = watch; }
CeTextInkWatch* GetTextInkWatch() { return g_inkWatch; }

// The watch is chosen once, here, and only if it listens to this surface; Before sees the area
// before the picture is drawn into it, and the destructor reports after.
CeTextInkScope::CeTextInkScope(const E2DSurface& surface, int32_t x, int32_t y, const E2DSurface& picture,
                               const wchar_t* text, int32_t lineHeight)
    : watch_(g_inkWatch != nullptr && g_inkWatch->Hears(surface) ? g_inkWatch : nullptr),
      surface_(surface),
      picture_(picture),
      area_{x, y, x + static_cast<int32_t>(picture.GetWidth()), y + static_cast<int32_t>(picture.GetHeight())},
      text_(text),
      lineHeight_(lineHeight) {
  if (watch_ != nullptr) watch_->Before(surface_, area_);
}

CeTextInkScope::~CeTextInkScope() {
  // The ink here is every pixel of the picture that is off its key, with no half-coverage test; an
  // invalid picture reports nothing.
  if (watch_ == nullptr || !picture_.IsValid()) return;
  const int32_t width = area_.right - area_.left;
  const int32_t height = area_.bottom - area_.top;
  std::vector<uint8_t> ink(static_cast<size_t>(width) * static_cast<size_t>(height), 0);
  // IsColorKeyPixel's comparison, with the key's pixel worked out once.
  const int32_t format = picture_.GetFormat();
  const uint32_t key = EColorToPixel(picture_.GetColorKey() & 0xFFFFFF, format);
  std::vector<ECOLOR> row(static_cast<size_t>(width));
  for (int32_t y = 0; y < height; ++y) {
    picture_.GetPixels(y, 0, width, row.data());
    for (int32_t x = 0; x < width; ++x) {
      if (EColorToPixel(row[static_cast<size_t>(x)], format) != key) ink[static_cast<size_t>(y * width + x)] = 1;
    }
  }
  watch_->After(surface_, area_, ink.data(), text_, lineHeight_);
}

void DrawTextExplicit(E2DSurface* surface, int32_t x, int32_t y, const wchar_t* text, CeGLFont* font,
                      uint32_t textFlags, uint32_t blitFlags, uint32_t value) {
  if (surface == nullptr || font == nullptr || text == nullptr || text[0] == 0) return;
  // The text watch hears every non-empty text with a surface and a font, even one whose strip
  // cannot draw.
  if (g_drawnTextWatch != nullptr) g_drawnTextWatch(text);

  if (textFlags & (CE_TEXT_CENTER | CE_TEXT_RIGHT)) {
    int32_t width = 0;
    font->GetTextWidth(text, &width);
    // Centring moves the start left by half the width (41 gives 20); right alignment moves it by
    // the whole width.
    x -= (textFlags & CE_TEXT_CENTER) ? (width >> 1) : width;
  }
  const GlyphPaint paint = ChoosePaint(*font, textFlags, blitFlags, value);
  const int32_t startX = x;
  // A strip without pixels draws no glyphs, but the pen still moves by each glyph's width, so the
  // underline keeps the text's length.
  const bool canDraw = font->IsValid();
  // The ink is gathered only while a watch listens: a player's frames pay
  // nothing for the check.
  const bool heard = canDraw && g_inkWatch != nullptr && g_inkWatch->Hears(*surface);
  CeTextInkWatch* const watch = heard ? g_inkWatch : nullptr;
  ERect area{};
  std::vector<uint8_t> ink;
  std::optional<InkMarker> marker;
  if (watch != nullptr) {
    int32_t width = 0;
    font->GetTextWidth(text, &width);
    // The area is as wide as the measured text and covers the glyph rows 1 to m_nGlyphHeight - 1,
    // starting at y.
    area = ERect{x, y, x + width, y + std::max(font->m_nGlyphHeight - 1, 0)};
    ink.assign(static_cast<size_t>(width) * static_cast<size_t>(area.bottom - area.top), 0);
    marker.emplace(*font, area, &ink);
    watch->Before(*surface, area);
  }
  for (const wchar_t* c = text; *c != 0; ++c) {
    const SeGLChar* glyph = DrawnGlyph(*font, static_cast<uint32_t>(*c));
    if (glyph == nullptr) continue;
    // The ink is marked from the glyph table, so it is gathered even where the clip keeps the
    // glyph from being drawn.
    if (marker) marker->Mark(*glyph, x, y);
    if (canDraw) {
      const ERect rect{glyph->x0, 1, glyph->x1, font->m_nGlyphHeight};
      if (font->IsMaskFont()) {
        BlitMasked(surface, x, y, nullptr, nullptr, font, &rect, paint.flags, paint.value);
      } else {
        surface->Blit(x, y, font, &rect, paint.flags, paint.value);
      }
    }
    x += glyph->x1 - glyph->x0;
  }

  // The underline runs from the start to where the pen ended, one line for each row; a text that
  // advanced nothing gets none.
  if ((textFlags & CE_TEXT_UNDERLINE) && font->m_nUnderlineRows > 0 && x > startX) {
    for (int32_t row = 0; row < font->m_nUnderlineRows; ++row) {
      const int32_t lineY = y + font->m_nUnderlineOffset + row;
      surface->DrawLine(startX, lineY, x, lineY, paint.underlineColor);
    }
  }
  if (watch != nullptr) watch->After(*surface, area, ink.data(), text, font->m_nGlyphHeight);
}

void DrawText(E2DSurface* surface, int32_t x, int32_t y, const wchar_t* text, CeGLFont* font,
              uint32_t textFlags, uint32_t blitFlags, uint32_t value) {
  if (font == nullptr) return;
  // The font's own text flags are added to the caller's, so a font can carry an alignment, an
  // entry or an underline of its own.
  DrawTextExplicit(surface, x, y, text, font, textFlags | font->m_nTextFlags, blitFlags, value);
}

void DrawTextFont0(E2DSurface* surface, int32_t x, int32_t y, const wchar_t* text, ECOLOR color,
                   uint32_t textFlags, uint32_t blitFlags, uint32_t opacity) {
  // The opacity goes into the value's top byte and the colour into its low 24 bits, for the
  // colour-fill path of ChoosePaint.
  DrawText(surface, x, y, text, GetBuiltinFont(0), textFlags, blitFlags | EFX_COLORFILL,
           (opacity << 24) | (color & 0xFFFFFF));
}

void DrawTextFont1(E2DSurface* surface, int32_t x, int32_t y, const wchar_t* text, uint32_t textFlags,
                   uint32_t blitFlags, uint32_t value) {
  DrawText(surface, x, y, text, GetBuiltinFont(1), textFlags, blitFlags, value);
}

void DrawTextFont2(E2DSurface* surface, int32_t x, int32_t y, const wchar_t* text, uint32_t textFlags,
                   uint32_t blitFlags, uint32_t value) {
  DrawText(surface, x, y, text, GetBuiltinFont(2), textFlags, blitFlags, value);
}

namespace {

enum BuiltinState { kNotUnpacked = -1, kFailed = 0, kReady = 1 };

struct BuiltinFontSlot {
  int state = kNotUnpacked;
  std::unique_ptr<CeGLFont> font;
};

BuiltinFontSlot g_builtinFonts[kBuiltinFontCount];

}  // namespace

CeGLFont* GetBuiltinFont(int32_t index) {
  if (index < 0 || index >= kBuiltinFontCount) return nullptr;
  BuiltinFontSlot& slot = g_builtinFonts[index];
  // A slot that failed returns null from then on without unpacking again; a ready slot returns its
  // font.
  if (slot.state != kNotUnpacked) return slot.font.get();

  const SBuiltinFontImage& image = g_builtinFontImages[index];
  uint8_t* buffer = static_cast<uint8_t*>(EMemAlloc(image.bufferSize));
  // A failed allocation leaves the slot not unpacked, so the next call tries again.
  if (buffer == nullptr) return nullptr;
  uint32_t length = image.bufferSize;
  // An image that does not unpack, or unpacks to 48 bytes or fewer, fails for good.
  if (EUncompress(buffer, &length, image.data, image.size, 0) != 0 || length <= 48) {
    EMemFree(buffer);
    slot.state = kFailed;
    return nullptr;
  }
  auto font = std::make_unique<CeGLFont>();
  // Only images longer than 48 bytes get this far, so bytes 40 to 43 exist to be rewritten.
  buffer[40] = 48;
  buffer[41] = buffer[42] = buffer[43] = 0;
  const int result = LoadImageToSurface(font.get(), E_SURFACE_RGB565, buffer, length, nullptr);
  if (result == CE_E_NO_DISPLAY) {
    // Nothing is wrong with the image: it can be decoded once the display
    // exists, so this is not the permanent failure a bad image is.
    EMemFree(buffer);
    return nullptr;
  }
  // A mask strip's key is black, as the layouts' mask fonts have it.
  if (result == 0 && kBuiltinFontFormats[index].mask) {
    font->m_bMask = 1;
    font->SetColorKey(0);
  }
  // Glyphs are cut by charset 16's character list; a failure here also marks the slot failed for
  // good.
  if (result != 0 || font->BuildGlyphsForCharset(16) != 0) {
    slot.state = kFailed;
    return nullptr;
  }
  slot.font = std::move(font);
  slot.state = kReady;
  return slot.font.get();
}

CeGLFont* GetBuiltinBoxFont() { return GetBuiltinFont(kBuiltinBoxFont); }

bool FreeBuiltinFont(int32_t index) {
  // Only a slot that holds a font is freed and set back to not unpacked; a failed slot returns
  // false and stays failed.
  if (index < 0 || index >= kBuiltinFontCount || !g_builtinFonts[index].font) return false;
  g_builtinFonts[index].font.reset();
  g_builtinFonts[index].state = kNotUnpacked;
  return true;
}

void FreeBuiltinFonts() {
  for (int32_t index = 0; index < kBuiltinFontCount; ++index) FreeBuiltinFont(index);
}

// Suspending the fonts changes nothing here; the built-in fonts stay unpacked.
void SetFontsSuspended(int32_t) {}
