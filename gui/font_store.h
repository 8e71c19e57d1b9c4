// The font store: font definitions read from layout sections, turned into
// fonts by font code. A font's glyph strip is read from the archives the first
// time it is asked for and released again when it has not been asked for
// during 90 paints of the main window; its glyph table stays, so a reload
// costs one decode.
//
// Font code: bits 0-7 the font id (0 the default font; 0x80 and above marks
// a size scaled to the screen), bits 8-23 text flags handed to DrawText
// (0x200 centre, 0x400 right, 0x1000 x entry, 0x10000 underline), bits 24-31
// two decimal size digits (which only system fonts have, so a code carrying
// them resolves to no bitmap font).
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/array.h"
#include "foundation/cstring.h"
#include "gui/font.h"

class CeResFile;
class CeResource;
struct SIniSectionInfo;

// The code page by which definitions pick their strips ("font%d" keys); the
// application sets it from the language before it defines fonts.
extern int32_t FontCodePage;

// The reference scale of font sizes: numerator, denominator (0: none) and two
// values kept for the application.
void SetFontScaleRect(int32_t numerator, int32_t denominator, int32_t third, int32_t fourth);
void GetFontScaleRect(int32_t values[4]);

// One font definition.
struct SFontItem {
  SFontItem() = default;
  ~SFontItem();
  SFontItem(const SFontItem&) = delete;
  SFontItem& operator=(const SFontItem&) = delete;

  // The base font without size digits in `flags` (bits 16-23), else the
  // last size variant with the same flags in bits 8-23, or null.
  CeGLFont* GetVariant(uint32_t flags) const;
  // Counts down the size variants' keep-alive, deleting those at 0.
  void AgeVariants();
  // Releases the strip's pixels (the glyph table stays) and the variants.
  void Unload();

  static constexpr uint32_t kGlyphsBuilt = 1;
  static constexpr uint32_t kStripDecoded = 2;

  uint32_t m_nId = 0;
  int32_t m_nKeepAlive = -1;
  std::unique_ptr<CeGLFont> m_pBaseFont;
  efcArray<CeGLFont*, CeGLFont*> m_Variants;
  CString m_strSystemName;
  int32_t m_nQuality = 3;
  uint32_t m_dwColorStrip = 0;
  uint32_t m_dwMaskStrip = 0;
  int32_t m_nCharset = 16;
  CString m_strChars;
  CeResFile* m_pArchive = nullptr;
  uint32_t m_dwState = 0;
  // Its strip is damaged (reported when met): never read again, and the
  // built-in box font stands in so that its texts stay readable.
  bool m_bDamaged = false;
  int32_t m_nUnderlineOffset = 0;
  int32_t m_nUnderlineRows = 0;
  ECOLOR m_clrUnderline = 0;
  uint32_t m_dwStyleSet = 0;
  uint32_t m_dwStyleReset = 0;
  ECOLOR m_clrEntries[16] = {};
};

class CeFontStore {
 public:
  static constexpr int32_t kKeepAlivePaints = 90;

  CeFontStore();
  virtual ~CeFontStore();
  CeFontStore(const CeFontStore&) = delete;
  CeFontStore& operator=(const CeFontStore&) = delete;

  // The archives strips are read from; set before fonts are defined.
  void SetResources(CeResource* resources) { m_pResources = resources; }
  CeResource* GetResources() const { return m_pResources; }
  // The font of id 0 (built-in font 0 unless another is set).
  void SetDefaultFont(CeGLFont* font) { m_pDefaultFont = font; }
  CeGLFont* GetDefaultFont() const;

  // Reads a definition from a layout section and adds it. 4 without a
  // section; CE_E_RESOURCE for a bitmap definition naming no strip; else
  // AddFont's result.
  int DefineFont(uint32_t id, const SIniSectionInfo* section, int32_t load);
  // Takes the definition over. CE_E_RESOURCE without one or without a
  // resource set. An id that is defined already keeps its definition (loaded
  // when `load` is set) and the new one is dropped: 0. Otherwise appended
  // and, with `load`, loaded at once (LoadFont's result).
  int AddFont(uint32_t id, SFontItem* definition, int32_t load);
  // The font of a code (null when undefined or not loadable; the built-in
  // box font for a definition whose strip is damaged); its text flags become
  // bits 8-31 of the scaled code.
  CeGLFont* GetFont(uint32_t code, int32_t load);
  uint32_t ScaleFontCode(uint32_t code) const;
  SFontItem* FindFont(uint32_t code, int32_t load);
  // 0; CE_E_RESOURCE without an archive or strip id; CE_E_FAIL when the strip
  // cannot be read or decoded or the font cannot be made.
  int LoadFont(SFontItem* definition, uint32_t flags);
  // One main-window paint: counts down every loaded font.
  void AgeFonts();
  void Clear();

  int RemoveFont(uint32_t id);
  int LoadFontById(uint32_t id);
  int UnloadFontById(uint32_t id);

  int32_t GetCount() const { return m_Fonts.GetSize(); }
  SFontItem* GetItem(int32_t index) const { return m_Fonts[index]; }

 private:
  SFontItem* FindById(uint32_t id) const;

  CeResource* m_pResources = nullptr;
  CeGLFont* m_pDefaultFont = nullptr;
  efcArray<SFontItem*, SFontItem*> m_Fonts;
};
