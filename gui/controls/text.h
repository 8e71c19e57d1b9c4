// CeText: the static text of every caption, label and message. A wide text in
// a bitmap font, split into rows at line breaks (and, on request, at blanks to
// fit the window), each row aligned left, right or centred, optionally turned
// or tinted, and optionally sizing its window to the text. It is always
// transparent and takes neither pen nor keys.
#pragma once

#include <cstdint>

#include "foundation/array.h"
#include "foundation/cstring.h"
#include "gui/window.h"

struct SIniSectionInfo;

// Create flags of a text (above the window's own).
constexpr uint32_t CE_TEXT_HEIGHT_FOLLOWS = 0x10000;
constexpr uint32_t CE_TEXT_WRAP = 0x20000;
constexpr uint32_t CE_TEXT_WIDTH_FOLLOWS = 0x40000;
constexpr uint32_t CE_TEXT_OWN_SURFACE = 0x80000;
// A word too wide for a row may be broken between any two characters: every
// wrapped text breaks such a word now, so this flag (and the language flag
// of the same name) asks for nothing more.
constexpr uint32_t CE_TEXT_BREAK_ANYWHERE = 0x100000;
constexpr uint32_t CE_TEXT_CENTER_BLOCK = 0x200000;

// Alignment (m_dwAlign) and turn (m_dwRotation) values.
constexpr uint32_t CE_ALIGN_LEFT = 0x10000;
constexpr uint32_t CE_ALIGN_RIGHT = 0x20000;
constexpr uint32_t CE_ALIGN_CENTER = 0x30000;
constexpr uint32_t CE_ROT_HALF = 0x100000;
constexpr uint32_t CE_ROT_THREE_QUARTERS = 0x200000;
constexpr uint32_t CE_ROT_QUARTER = 0x400000;

// Language layout flags that act on texts.
constexpr uint32_t CE_LANG_BREAK_ANYWHERE = 0x1;
constexpr uint32_t CE_LANG_VERTICAL = 0x10;

class CeText : public CeWnd {
 public:
  CeText();
  ~CeText() override;

  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void ReloadLayout(int32_t relayoutValue) override;
  void OnMoved(const efcRect& oldRect) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // style: turn (& 0xF00000) and alignment (& 0x30000).
  virtual int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, const wchar_t* text,
                         int32_t fontCode, uint32_t style, uint32_t color);
  // 4 for a missing or empty section, else 0.
  virtual int32_t LoadLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                             const SIniSectionInfo* section);
  virtual int32_t LoadLayoutByName(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                                   const char* sectionName, CeIniParser* parser);
  using CeWnd::Create;

  void SetText(const wchar_t* text);
  void SetText(const CString& text);
  // -1 keeps the font code. Does not split the rows again.
  void SetFont(int32_t fontCode, int32_t render);
  int32_t GetTextHeight();
  int32_t GetRowWidth(const CString& row);

  void PrepareSurface();
  void Reflow();
  void SplitRows();
  void FitToText(int32_t mode);
  void RenderRows(E2DSurface* target, int32_t x, int32_t y);

  int32_t GetRowCount() const { return m_arrRows.GetSize(); }
  const CString& GetRow(int32_t index) const { return m_arrRows[index]; }

  CeGLSurface m_surfText;
  uint32_t m_dwRotation = 0;
  uint32_t m_dwAlign = CE_ALIGN_LEFT;
  uint32_t m_clrText = 0;
  efcArray<CString, const CString&> m_arrRows;
  int32_t m_nFontCode = 0;
  int32_t m_bOwnSurface = 0;
  uint32_t m_clrBack = 0xFF00FF;
  int32_t m_nMaxWidth = 0;
  int32_t m_nCenterOnParent = 0;
  efcPoint m_ptCenterOn{-1000, -1000};
  int32_t m_nFontHeightFix = 10;

 private:
  CeGLFont* Font();
  void DecideOwnSurface(int32_t start);
  bool QuarterTurned() const { return (m_dwRotation & (CE_ROT_QUARTER | CE_ROT_THREE_QUARTERS)) != 0; }
  bool VerticalWriting() const;
  uint32_t RowPitch();
  void AddRow(const wchar_t* start, int32_t count);
  void WrapRows();
  void RenderInto(E2DSurface* target, int32_t x, int32_t y);
};
