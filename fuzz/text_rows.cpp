// Fuzzes the text control's row splitting and wrapping, which every text of
// the language files and layouts goes through. The first byte picks the
// window width (0..255) and the second the wrapping flags; the rest is the
// text as one character per byte. Every row must come from the text: their
// characters never outnumber it.
#include <cstdint>
#include <cstdlib>
#include <memory>

#include "gui/controls/text.h"
#include "gui/font.h"
#include "gui/font_store.h"
#include "resources/app_context.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size < 2 || size > 4096) return 0;
  // Glyphs 1..8 pixels wide for the printable characters; the rest have none.
  auto font = std::make_unique<CeGLFont>();
  if (font->Create(95 * 8, 8, E_PIXELFORMAT_XBGR) != 0) return 0;
  for (int32_t i = 0; i < 95; ++i) font->AddGlyph(static_cast<uint32_t>(32 + i), i * 8, i * 8 + 1 + i % 8);
  font->m_nGlyphHeight = 8;
  CeFontStore store;
  store.SetDefaultFont(font.get());
  GetAppContext().m_pFontStore = &store;

  CString text;
  for (size_t i = 2; i < size; ++i) text.AppendChar(static_cast<wchar_t>(data[i]));
  {
    CeText control;
    control.m_rcWnd = efcRect{0, 0, data[0], 40};
    control.m_dwCreateFlags = (data[1] & 1 ? CE_TEXT_WRAP : 0) | (data[1] & 2 ? CE_TEXT_BREAK_ANYWHERE : 0);
    control.m_dwRotation = data[1] & 4 ? CE_ROT_QUARTER : 0;
    control.m_strText = text;
    control.SplitRows();
    int64_t characters = 0;
    for (int32_t i = 0; i < control.GetRowCount(); ++i) characters += control.GetRow(i).GetLength();
    if (characters > text.GetLength()) std::abort();
  }
  GetAppContext().m_pFontStore = nullptr;
  return 0;
}
