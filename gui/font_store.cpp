// The font store (see font_store.h).
#include "gui/font_store.h"

#include <cstdio>
#include <new>

#include "foundation/result_codes.h"
#include "gui/raw_image.h"
#include "gui/sprite.h"
#include "platform/memory.h"
#include "resources/ini_parser.h"
#include "resources/damaged_resources.h"
#include "resources/localizer.h"
#include "resources/res_file.h"
#include "resources/resource_set.h"

// When non-zero, DefineFont first looks for strips under "font<code page>" and "font<code
// page>_a", and the charset comes from that code page.
int32_t FontCodePage = 0;

namespace {

// Set by SetFontScaleRect; ScaleFontCode reads only entries 0 and 1 as a numerator and
// denominator, and a denominator of 0 means no scaling.
int32_t g_fontScale[4] = {0, 0, 0, 0};

// A font code whose low byte is at or above this has been scaled already; ScaleFontCode adds it to
// an unscaled id, so the low byte stays within 0x80..0xFF.
constexpr uint32_t kScaleMark = 0x80;
// Keep-alive value that AgeVariants and LoadFont never change, so a variant holding it is never
// aged out.
constexpr uint32_t kPermanent = 0x7FFFFFFF;

// Style letters of "vflags_set" and "vflags_reset".
uint32_t StyleBits(const CString& letters) {
  // Letters outside b, s, i and u are ignored, and a repeated letter changes nothing because bits
  // are ORed: "bs" gives 0x5000 and "u" gives 0x100, the CE_TEXT_UNDERLINE bit.
  uint32_t bits = 0;
  for (int32_t i = 0; i < letters.GetLength(); ++i) {
    switch (letters[i]) {
      case L'b': bits |= 0x1000; break;
      case L's': bits |= 0x4000; break;
      case L'i': bits |= 0x2000; break;
      case L'u': bits |= 0x100; break;
      default: break;
    }
  }
  return bits;
}

bool Contains(const CString& text, wchar_t letter) {
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    if (text[i] == letter) return true;
  }
  return false;
}

int32_t CharsetOfCodePage(int32_t codePage) {
  switch (codePage) {
    case 874: return 80;
    case 1250: return 32;
    case 1251: return 48;
    case 1252: return 64;
    // Any other code page, 0 included, gives 16, the same set as "@EN".
    default: return 16;
  }
}

// "@EN", "@CP1250" ... name the built-in sets; 0 means an own list.
int32_t CharsetOfName(const CString& name) {
  struct Named {
    const wchar_t* name;
    int32_t charset;
  };
  static const Named kNamed[] = {{L"@EN", 16}, {L"@CP1250", 32}, {L"@CP1251", 48}, {L"@CP1252", 64}, {L"@CP874", 80}};
  for (const Named& named : kNamed) {
    if (name == named.name) return named.charset;
  }
  return 0;
}

struct LanguageFonts {
  int32_t sizeAdjust = 0;
  int32_t scaleFonts = 0;
  uint32_t flags = 0;
};

// Without localizer 0 everything stays 0: no size adjustment, no scaling and no language flags.
LanguageFonts CurrentLanguage() {
  LanguageFonts language;
  if (CeKestroLocalizer* localizer = GetLocalizer(0)) {
    language.sizeAdjust = localizer->GetFontSizeAdjust();
    language.scaleFonts = localizer->GetScaleFonts();
    language.flags = localizer->GetLanguageFlags();
  }
  return language;
}

// The size digits of a code with a new size; sizes stay two decimal digits.
uint32_t WithSize(uint32_t code, int32_t size) {
  // Sizes are clamped to 0..99 and stored as two decimal digits in bits 24-31, so 14 becomes 0x14
  // and 123 becomes 0x99.
  if (size < 0) size = 0;
  if (size > 99) size = 99;
  return (code & 0x00FFFFFF) | (static_cast<uint32_t>((size % 10) | ((size / 10) << 4)) << 24);
}

}  // namespace

// The third and fourth values are only stored for GetFontScaleRect; ScaleFontCode ignores them.
void SetFontScaleRect(int32_t numerator, int32_t denominator, int32_t third, int32_t fourth) {
  g_fontScale[0] = numerator;
  g_fontScale[1] = denominator;
  g_fontScale[2] = third;
  g_fontScale[3] = fourth;
}

void GetFontScaleRect(int32_t values[4]) {
  for (int i = 0; i < 4; ++i) values[i] = g_fontScale[i];
}

// ---------------------------------------------------------------- SFontItem

SFontItem::~SFontItem() {
  for (CeGLFont* variant : m_Variants) delete variant;
}

// Flags without size digits (bits 16-23) get the base font. Otherwise the search runs from the
// newest variant and takes the first whose text flags match on bits 8-23 (style and size).
CeGLFont* SFontItem::GetVariant(uint32_t flags) const {
  if ((flags & 0xFF0000) == 0) return m_pBaseFont.get();
  for (int32_t i = m_Variants.GetSize() - 1; i >= 0; --i) {
    if (((m_Variants[i]->m_nTextFlags ^ flags) & 0xFFFF00) == 0) return m_Variants[i];
  }
  return nullptr;
}

// Each call counts a variant's keep-alive down by one: a variant at 2 survives two calls and is
// deleted on the third.
void SFontItem::AgeVariants() {
  for (int32_t i = m_Variants.GetSize() - 1; i >= 0; --i) {
    CeGLFont* variant = m_Variants[i];
    if (variant->m_nKeepAlive == static_cast<int32_t>(kPermanent)) continue;
    if (variant->m_nKeepAlive > 0) {
      --variant->m_nKeepAlive;
    } else {
      delete variant;
      m_Variants.RemoveAt(i);
    }
  }
}

void SFontItem::Unload() {
  // A negative keep-alive means the item is not loaded. Only kStripDecoded is cleared, so a later
  // LoadFont decodes the strip again but skips building glyphs while kGlyphsBuilt stays set.
  if (m_nKeepAlive < 0) return;
  if (m_pBaseFont) m_pBaseFont->Free();
  for (CeGLFont* variant : m_Variants) delete variant;
  m_Variants.SetSize(0);
  m_nKeepAlive = -1;
  m_dwState &= ~kStripDecoded;
}

// ---------------------------------------------------------------- CeFontStore

CeFontStore::CeFontStore() = default;

CeFontStore::~CeFontStore() { Clear(); }

// With no default font of its own, the store falls back to built-in font 0.
CeGLFont* CeFontStore::GetDefaultFont() const { return m_pDefaultFont != nullptr ? m_pDefaultFont : GetBuiltinFont0(); }

int CeFontStore::DefineFont(uint32_t id, const SIniSectionInfo* section, int32_t load) {
  // A font named by "font0_name" is made per size on request; any other needs a colour strip or a
  // mask strip. Answers 4 for a null section, CE_E_FAIL when the item cannot be allocated, and
  // CE_E_RESOURCE when no strip id is found.
  if (section == nullptr) return 4;
  auto item = std::unique_ptr<SFontItem>(new (std::nothrow) SFontItem());
  if (!item) return CE_E_FAIL;

  CString name;
  if (section->GetPlainString("font0_name", &name) && !name.IsEmpty()) {
    item->m_strSystemName = name;
    item->m_nQuality = static_cast<int32_t>(section->GetUInt("font0_quality", 3));
    CString letters;
    if (section->GetPlainString("vflags_set", &letters)) item->m_dwStyleSet = StyleBits(letters);
    letters.Empty();
    if (section->GetPlainString("vflags_reset", &letters)) {
      item->m_dwStyleReset = StyleBits(letters);
      // With 'z' the reset letters apply only when the language has flag 0x1000, with 'e' only
      // when it lacks it, and with neither they always apply.
      const bool languageBit = (CurrentLanguage().flags & 0x1000) != 0;
      if (Contains(letters, L'z')) {
        if (!languageBit) item->m_dwStyleReset = 0;
      } else if (Contains(letters, L'e') && languageBit) {
        item->m_dwStyleReset = 0;
      }
    }
  } else {
    bool byCodePage = false;
    // Strips for the current code page take priority; the "font0" keys and "font0_chars" are read
    // only when neither of those strips is given.
    if (FontCodePage != 0) {
      char key[32];
      std::snprintf(key, sizeof key, "font%d", static_cast<int>(FontCodePage));
      item->m_dwColorStrip = section->GetUInt(key, 0);
      std::snprintf(key, sizeof key, "font%d_a", static_cast<int>(FontCodePage));
      item->m_dwMaskStrip = section->GetUInt(key, 0);
      byCodePage = item->m_dwColorStrip != 0 || item->m_dwMaskStrip != 0;
      if (byCodePage) item->m_nCharset = CharsetOfCodePage(FontCodePage);
    }
    if (!byCodePage) {
      item->m_dwColorStrip = section->GetUInt("font0", 0);
      item->m_dwMaskStrip = section->GetUInt("font0_a", 0);
      CString chars;
      if (section->GetPlainString("font0_chars", &chars)) {
        item->m_nCharset = CharsetOfName(chars);
        if (item->m_nCharset == 0) item->m_strChars = chars;
      }
    }
    // The item is still owned by the unique_ptr here, so returning deletes it.
    if (item->m_dwColorStrip == 0 && item->m_dwMaskStrip == 0) return CE_E_RESOURCE;
  }

  // Underline and colour keys are read for both kinds of font, and a missing key leaves 0.
  int32_t underline[2] = {0, 0};
  if (section->GetIntPair("font0_underline", underline)) {
    item->m_nUnderlineOffset = underline[0];
    item->m_nUnderlineRows = underline[1];
  }
  uint32_t color = 0;
  section->GetColor("font0_underline_color", &color);
  item->m_clrUnderline = color;
  for (int entry = 0; entry < 16; ++entry) {
    char key[40];
    std::snprintf(key, sizeof key, "font0_highlite%d_color", entry);
    // Reset for each entry so that a missing key does not inherit the previous entry's colour.
    color = 0;
    section->GetColor(key, &color);
    item->m_clrEntries[entry] = color;
  }
  // AddFont takes ownership of the item, including on its failure paths.
  return AddFont(id, item.release(), load);
}

int CeFontStore::AddFont(uint32_t id, SFontItem* definition, int32_t load) {
  // Only the low 16 bits of the id are kept. On a null item, a missing resource set or a duplicate
  // id, the unique_ptr deletes the new definition.
  std::unique_ptr<SFontItem> item(definition);
  if (!item || m_pResources == nullptr) return CE_E_RESOURCE;
  item->m_nId = id & 0xFFFF;
  if (FindById(item->m_nId) != nullptr) {
    // A second definition of an id stands for the first one, which is
    // loaded now whatever the caller asked: it is about to be used.
    FindFont(item->m_nId, 1);
    return 0;
  }
  // The archive is found from the colour strip's id when there is one, else from the mask strip's;
  // LoadFont reads both strips from that archive.
  const uint32_t stripId = item->m_dwColorStrip != 0 ? item->m_dwColorStrip : item->m_dwMaskStrip;
  if (stripId != 0) item->m_pArchive = m_pResources->FindArchive(stripId);
  SFontItem* added = item.release();
  m_Fonts.Add(added);
  return load != 0 ? LoadFont(added, 0) : 0;
}

SFontItem* CeFontStore::FindById(uint32_t id) const {
  for (SFontItem* item : m_Fonts) {
    if (item->m_nId == id) return item;
  }
  return nullptr;
}

// The low byte of the code, including any 0x80 scale mark, is compared with the item id, and the
// remaining bits go to LoadFont as flags: 0x14000203 finds id 3 and loads it with flags 0x140002.
SFontItem* CeFontStore::FindFont(uint32_t code, int32_t load) {
  for (SFontItem* item : m_Fonts) {
    if (item->m_nId != (code & 0xFF)) continue;
    if (load != 0) LoadFont(item, code >> 8);
    return item;
  }
  return nullptr;
}

// A scaled code has a low byte of 0 only when it was 0 before scaling and was not marked; that
// case goes to the default font.
CeGLFont* CeFontStore::GetFont(uint32_t code, int32_t load) {
  const uint32_t scaled = ScaleFontCode(code);
  CeGLFont* font;
  if ((scaled & 0xFF) == 0) {
    font = GetDefaultFont();
  } else {
    SFontItem* item = FindFont(scaled, load);
    if (item == nullptr) return nullptr;
    font = item->GetVariant(scaled >> 8);
    // A damaged strip font with no usable variant is drawn with the box font, so its text stays
    // readable.
    if (font == nullptr && item->m_bDamaged) font = GetBuiltinBoxFont();
  }
  // The request's flags are written into the font object itself, so a shared font keeps them until
  // its next request.
  if (font != nullptr) font->m_nTextFlags = scaled >> 8;
  return font;
}

// Example: code 0x12000005 with a language that scales fonts and has a size adjustment of 2 is
// marked to 0x12000085; size 12 becomes 14, giving 0x14000085. With a scale of 3/2 as well, 12*3/2
// = 18, plus 2 gives 20, which is 0x20000085.
uint32_t CeFontStore::ScaleFontCode(uint32_t code) const {
  const LanguageFonts language = CurrentLanguage();
  const int32_t numerator = g_fontScale[0];
  const int32_t denominator = g_fontScale[1];
  const uint32_t digits = code >> 24;
  int32_t size = static_cast<int32_t>((digits >> 4) * 10 + (digits & 0xF));
  const bool unchangedSize = language.sizeAdjust == 0 && denominator == 0;

  if ((code & 0xFF) >= kScaleMark) {
    if (unchangedSize) return code;
  } else {
    if (digits == 0) return code;
    // With no scaling for the language, the size digits are dropped, so GetVariant returns the
    // base font.
    if (language.scaleFonts == 0) return code & 0x00FFFFFF;
    code += kScaleMark;
    if (unchangedSize) return code;
  }
  // The product is taken in 64 bits, and the division truncates toward zero.
  if (denominator != 0) size = static_cast<int32_t>(static_cast<int64_t>(size) * numerator / denominator);
  return WithSize(code, size + language.sizeAdjust);
}

int CeFontStore::LoadFont(SFontItem* item, uint32_t flags) {
  if (item == nullptr) return CE_E_FAIL;

  if (!item->m_strSystemName.IsEmpty()) {
    // Without size digits there is no size for which to make a variant.
    if ((flags & 0xFF0000) == 0) return CE_E_FAIL;
    if (CeGLFont* variant = item->GetVariant(flags)) {
      if (variant->m_nKeepAlive != static_cast<int32_t>(kPermanent)) variant->m_nKeepAlive = kKeepAlivePaints;
      return 0;
    }
    auto font = std::unique_ptr<CeGLFont>(new (std::nothrow) CeGLFont());
    if (!font) return CE_E_FAIL;
    const uint32_t digits = (flags >> 16) & 0xFF;
    // Example: request flags 0x140100 with a set of 0x1000 and a reset of 0x100 give a style of
    // 0x141000. The size digits are passed along within the style.
    const uint32_t style = ((flags & 0xFFFF00) | item->m_dwStyleSet) & ~item->m_dwStyleReset;
    if (font->CreateSystemFont(item->m_strSystemName, static_cast<int32_t>((digits >> 4) * 10 + (digits & 0xF)),
                               static_cast<int32_t>(style), item->m_nQuality) != 0) {
      return CE_E_FAIL;
    }
    font->m_nTextFlags = flags;
    font->m_nKeepAlive = kKeepAlivePaints;
    item->m_Variants.Add(font.release());
    return 0;
  }

  // A strip font that is already loaded only has its keep-alive refreshed.
  if (item->m_nKeepAlive >= 0) {
    item->m_nKeepAlive = kKeepAlivePaints;
    return 0;
  }
  if (item->m_pArchive == nullptr || (item->m_dwColorStrip == 0 && item->m_dwMaskStrip == 0)) return CE_E_RESOURCE;
  if (item->m_bDamaged) return CE_E_FAIL;
  // The base font object outlives Unload and is made only once, unless dropFont deletes it.
  if (!item->m_pBaseFont) {
    item->m_pBaseFont.reset(new (std::nothrow) CeGLFont());
    if (!item->m_pBaseFont) return CE_E_FAIL;
  }
  // A font that is deleted takes its glyph table with it, so both state bits
  // go: the next request must decode and build again.
  auto dropFont = [item] {
    item->m_pBaseFont.reset();
    item->m_dwState = 0;
    return CE_E_FAIL;
  };
  // The strip in use, once one was read.
  uint32_t strip = 0;
  auto damagedStrip = [item, &strip, &dropFont](const char* problem) {
    if (ReportDamagedEntry(item->m_pArchive, strip, problem)) item->m_bDamaged = true;
    return dropFont();
  };

  if ((item->m_dwState & SFontItem::kStripDecoded) == 0) {
    void* colorData = nullptr;
    uint32_t colorSize = 0;
    void* maskData = nullptr;
    uint32_t maskSize = 0;
    // The mask strip wins when both are there: the colour strip is read only
    // without one, never unpacked to be thrown away.
    // A damaged mask strip is said, and the colour strip stands in.
    if (item->m_dwMaskStrip != 0 && item->m_pArchive->LoadById(item->m_dwMaskStrip, &maskData, &maskSize) == 0) {
      // Cleared so that the colour strip is tried next; in that case the item is not marked
      // damaged.
      maskData = nullptr;
      strip = item->m_dwMaskStrip;
      if (item->m_dwColorStrip == 0) return damagedStrip("does not load");
      ReportDamagedEntry(item->m_pArchive, strip, "does not load");
    }
    if (maskData == nullptr && item->m_dwColorStrip != 0 &&
        item->m_pArchive->LoadById(item->m_dwColorStrip, &colorData, &colorSize) == 0) {
      strip = item->m_dwColorStrip;
      return damagedStrip("does not load");
    }
    int result;
    if (maskData != nullptr) {
      strip = item->m_dwMaskStrip;
      // Set before decoding, so the font is a mask font whenever the mask strip is the one in use.
      item->m_pBaseFont->m_bMask = 1;
      result = LoadImageToSurface(item->m_pBaseFont.get(), E_SURFACE_RGB565, maskData, maskSize, nullptr);
    } else if (colorData != nullptr) {
      strip = item->m_dwColorStrip;
      result = LoadImageToSurface(item->m_pBaseFont.get(), E_SURFACE_RGB565, colorData, colorSize, nullptr);
    } else {
      return dropFont();
    }
    // Only a result judged to be a damaged picture is reported, which can mark the item damaged;
    // any other failure just drops the font, and a later request tries again.
    if (IsDamagedPictureResult(result)) return damagedStrip("is not a readable glyph strip");
    if (result != 0) return dropFont();
    item->m_dwState |= SFontItem::kStripDecoded;
  }

  // Reached after Unload, which keeps kGlyphsBuilt: once the strip is decoded again, the font is
  // ready.
  if ((item->m_dwState & SFontItem::kGlyphsBuilt) != 0) {
    item->m_nKeepAlive = kKeepAlivePaints;
    return 0;
  }
  CeGLFont* font = item->m_pBaseFont.get();
  if (font->IsMaskFont()) font->SetColorKey(0);
  int built;
  if (item->m_nCharset != 0) {
    built = font->BuildGlyphsForCharset(item->m_nCharset);
  } else {
    // With neither a charset nor a character list, no glyphs are built and the keep-alive stays
    // -1, so each later request comes back to this step.
    if (item->m_strChars.IsEmpty()) return 0;
    built = font->BuildGlyphs(item->m_strChars);
  }
  // The strip decoded but its marker row gives no glyphs.
  if (built != 0) {
    strip = font->m_bMask ? item->m_dwMaskStrip : item->m_dwColorStrip;
    return damagedStrip("is not a readable glyph strip");
  }
  // The definition's underline and colour entries are copied into the font only after its glyphs
  // are built.
  font->SetSource(item->m_nUnderlineOffset, item->m_nUnderlineRows, item->m_clrUnderline);
  for (int entry = 0; entry < 16; ++entry) font->m_clrEntries[entry] = item->m_clrEntries[entry];
  item->m_dwState |= SFontItem::kGlyphsBuilt;
  item->m_nKeepAlive = kKeepAlivePaints;
  return 0;
}

// Each call counts every loaded strip font down once, and one reaching 0 is unloaded; the count is
// reset to kKeepAlivePaints by every LoadFont of the font in between. Fonts made from system names
// age through their variants instead.
void CeFontStore::AgeFonts() {
  for (SFontItem* item : m_Fonts) {
    if (!item->m_strSystemName.IsEmpty()) {
      item->AgeVariants();
    } else if (item->m_nKeepAlive >= 0) {
      if (--item->m_nKeepAlive == 0) item->Unload();
    }
  }
}

// Deleting an item also deletes its variants, through SFontItem's destructor.
void CeFontStore::Clear() {
  for (SFontItem* item : m_Fonts) delete item;
  m_Fonts.SetSize(0);
}

int CeFontStore::RemoveFont(uint32_t id) {
  // Ids are compared on their low 16 bits, and only the first match is removed.
  for (int32_t i = 0; i < m_Fonts.GetSize(); ++i) {
    if (m_Fonts[i]->m_nId != (id & 0xFFFF)) continue;
    delete m_Fonts[i];
    m_Fonts.RemoveAt(i);
    return 0;
  }
  return CE_E_FAIL;
}

int CeFontStore::LoadFontById(uint32_t id) {
  SFontItem* item = FindById(id & 0xFFFF);
  return item != nullptr ? LoadFont(item, 0) : CE_E_FAIL;
}

int CeFontStore::UnloadFontById(uint32_t id) {
  // Answers 0 even when the font was not loaded, since Unload then does nothing.
  SFontItem* item = FindById(id & 0xFFFF);
  if (item == nullptr) return CE_E_FAIL;
  item->Unload();
  return 0;
}
