// The static text control: row splitting, fitting the window to the text,
// and rendering (straight into the target, or once into an own surface for
// turned texts and colour-keyed fonts).
#include "gui/controls/text.h"

#include <algorithm>
#include <memory>
#include <vector>

#include "gui/controls/control_support.h"
#include "gui/display.h"
#include "gui/font.h"
#include "platform/screen_device.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/localizer.h"

namespace {

// Length of the line break at i: CR or LF with one optional CR or LF after
// it, or the two characters backslash and 'n'; 0 when none starts there.
int32_t BreakLength(const wchar_t* text, int32_t n, int32_t i) {
  const wchar_t c = text[i];
  if (c == L'\r' || c == L'\n') {
    if (i + 1 < n && (text[i + 1] == L'\r' || text[i + 1] == L'\n')) return 2;
    return 1;
  }
  if (c == L'\\' && i + 1 < n && text[i + 1] == L'n') return 2;
  return 0;
}

uint32_t LanguageFlags() {
  CeKestroLocalizer* localizer = GetLocalizer(0);
  return localizer ? localizer->GetLanguageFlags() : 0;
}

// The decimal number after a row's two dollar signs (0 when none).
int32_t DollarValue(const CString& row) {
  int32_t value = 0;
  for (int32_t i = 2; i < row.GetLength() && row[i] >= L'0' && row[i] <= L'9'; ++i) {
    value = value * 10 + (row[i] - L'0');
    if (value > 100000) break;  // a pitch beyond this is nonsense; stop before overflow
  }
  return value;
}

bool IsDollarRow(const CString& row) { return row.GetLength() >= 2 && row[0] == L'$' && row[1] == L'$'; }

}  // namespace

CeText::CeText() {
  m_nClassType = CE_TYPE_TEXT;
  m_bFocusable = 0;
}

CeText::~CeText() = default;

CeGLFont* CeText::Font() { return ControlFont(this, static_cast<uint32_t>(m_nFontCode)); }

bool CeText::VerticalWriting() const { return QuarterTurned() && (LanguageFlags() & CE_LANG_VERTICAL) != 0; }

uint32_t CeText::RowPitch() {
  return static_cast<uint32_t>(FontHeight(Font())) * static_cast<uint32_t>(m_nFontHeightFix) / 10u;
}

void CeText::DecideOwnSurface(int32_t start) {
  int32_t own = start;
  if (CeGLFont* font = Font()) {
    own = ((m_dwCreateFlags & CE_TEXT_OWN_SURFACE) != 0 && !font->IsMaskFont()) ? 1 : 0;
  }
  if (m_dwRotation != 0) own = 1;
  m_bOwnSurface = own;
}

int32_t CeText::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, const wchar_t* text,
                       int32_t fontCode, uint32_t style, uint32_t color) {
  CeWnd::Create(id, rect, parent, flags | CE_WF_TRANSPARENT | CE_WF_NO_STYLUS);
  m_nFontCode = fontCode;
  m_dwRotation = style & 0xF00000;
  m_dwAlign = style & 0x30000;
  DecideOwnSurface(0);
  m_clrText = color;
  PrepareSurface();
  SetText(text != nullptr ? text : L"");
  return 0;
}

int32_t CeText::LoadLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                           const SIniSectionInfo* section) {
  if (section == nullptr || section->IsEmpty()) return 4;

  const efcRect place = ControlPlace(*section, rect, "text_rect");
  if (flags & CE_CF_REPLACE) {
    Invalidate();
    m_rcWnd = place;
  } else {
    CeWnd::Create(id, place, parent, flags | CE_WF_TRANSPARENT | CE_WF_NO_STYLUS);
    if (rect != nullptr) m_rcLayout = *rect;
  }
  ResolveRelativeRect(m_rcWnd, m_pParent);

  m_dwRotation = 0;
  m_dwAlign = CE_ALIGN_CENTER;
  for (uint32_t digits = section->GetUInt("text_align", 0); digits != 0; digits /= 10) {
    switch (digits % 10) {
      case 1: m_dwAlign = CE_ALIGN_LEFT; break;
      case 2: m_dwAlign = CE_ALIGN_RIGHT; break;
      case 3: m_dwAlign = CE_ALIGN_CENTER; break;
      case 4: m_dwRotation = CE_ROT_HALF; break;
      case 5: m_dwRotation = CE_ROT_THREE_QUARTERS; break;
      case 6: m_dwRotation = CE_ROT_QUARTER; break;
      default: break;
    }
  }

  m_bOwnSurface = 1;
  m_nFontCode = static_cast<int32_t>(section->GetUInt("text_font", 0));
  DecideOwnSurface(1);

  if (m_dwRotation != 0) {
    uint32_t back = 0;
    if (section->GetColor("text_rot_color", &back)) m_clrBack = back & 0xFFFFFF;
  }
  uint32_t color = 0;
  section->GetColor("text_color", &color);
  m_clrText = color;
  m_nFontHeightFix = section->GetInt("font_height_fix", 10);
  m_nCenterOnParent = section->GetInt("center_on_parent", 0);
  section->GetPoint("center_on_xy", &m_ptCenterOn);

  int32_t maxSize[4] = {0, 0, 0, 0};
  if (section->GetInt4("text_max_size", maxSize)) {
    if (maxSize[0] > 0) m_nMaxWidth = maxSize[0];
    if (maxSize[1] != 0) m_nMaxWidth += maxSize[1];
    if (maxSize[2] != 0) {
      if (m_nMaxWidth == 0) {
        m_nMaxWidth = GetWidth();
        m_dwCreateFlags = (m_dwCreateFlags & ~CE_TEXT_HEIGHT_FOLLOWS) | CE_TEXT_WIDTH_FOLLOWS;
      }
      m_nMaxWidth = static_cast<int32_t>(static_cast<int64_t>(m_nMaxWidth) * (maxSize[2] + 100) / 100);
    }
  }

  PrepareSurface();

  CString text;
  section->GetString("text", &text, 1);
  if (LayoutTextIsUnknown(section, "text")) {
    RefuseLayoutValue("CeText::LoadLayout()", section, "text", "the language has no text of that key");
  }
  if ((flags & CE_CF_REPLACE) && text.IsEmpty()) {
    Reflow();
    Invalidate();
  } else {
    SetText(text);
  }
  return 0;
}

int32_t CeText::LoadLayoutByName(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                                 const char* sectionName, CeIniParser* parser) {
  return LoadNamedLayout(*this, id, rect, parent, flags, sectionName, parser);
}

void CeText::ReloadLayout(int32_t) { ReloadNamedLayout(*this); }

void CeText::SetText(const wchar_t* text) {
  if (text == nullptr) return;
  SetText(CString(text));
}

void CeText::SetText(const CString& text) {
  m_strText = text;
  Reflow();
  Invalidate();
}

void CeText::SetFont(int32_t fontCode, int32_t render) {
  if (fontCode != -1) m_nFontCode = fontCode;
  DecideOwnSurface(m_bOwnSurface);
  if (m_bOwnSurface) {
    PrepareSurface();
  } else {
    m_surfText.Free();
  }
  if (render && m_bOwnSurface) RenderRows(&m_surfText, 0, 0);
  Invalidate();
}

int32_t CeText::GetTextHeight() {
  if (m_arrRows.GetSize() == 0 || Font() == nullptr) return 0;
  const uint32_t pitch = RowPitch();
  if (VerticalWriting()) return static_cast<int32_t>(static_cast<uint32_t>(m_arrRows[0].GetLength()) * pitch);
  return static_cast<int32_t>(static_cast<uint32_t>(m_arrRows.GetSize()) * pitch);
}

int32_t CeText::GetRowWidth(const CString& row) {
  CeGLFont* font = Font();
  if (font == nullptr) return 0;
  if (VerticalWriting()) {
    int32_t widest = 0;
    for (int32_t i = 0; i < row.GetLength(); ++i) {
      int32_t width = 0;
      if (font->GetCharWidth(static_cast<uint32_t>(row[i]), &width) == 0) widest = std::max(widest, width);
    }
    return widest;
  }
  int32_t width = 0;
  if (font->GetTextWidth(row.GetString(), &width) != 0) return 0;
  return width;
}

void CeText::PrepareSurface() {
  if (!m_bOwnSurface) return;
  EScreenDevice* display = GetWndDisplay();
  if (display == nullptr) return;
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  if (width <= 0 || height <= 0) {
    m_surfText.Free();
    return;
  }
  if (display->CreateSurface(&m_surfText, static_cast<uint32_t>(width), static_cast<uint32_t>(height)) != 0) {
    m_surfText.Free();
    return;
  }
  m_surfText.SetColorKey(E_COLOR_KEY);
  m_surfText.SetClipRect(nullptr);
}

void CeText::Reflow() {
  SplitRows();
  if (m_dwCreateFlags & CE_TEXT_HEIGHT_FOLLOWS) {
    FitToText(0);
  } else if (m_dwCreateFlags & CE_TEXT_WIDTH_FOLLOWS) {
    FitToText(1);
  }
  if (m_nCenterOnParent != 0) CenterWindow(nullptr, m_nCenterOnParent - 2);
  if (m_ptCenterOn.x != kNoCenterAxis || m_ptCenterOn.y != kNoCenterAxis) {
    Invalidate();
    CenterOnPoint(this, m_ptCenterOn);
    Invalidate();
  }
  if (m_bOwnSurface) RenderRows(&m_surfText, 0, 0);
}

void CeText::AddRow(const wchar_t* start, int32_t count) {
  CString row;
  if (count > 0) row.AppendChars(count, start);
  m_arrRows.Add(row);
}

void CeText::SplitRows() {
  m_arrRows.SetSize(0);
  const int32_t n = m_strText.GetLength();
  if (n == 0) return;
  const wchar_t* text = m_strText.GetString();

  if (!(m_dwCreateFlags & CE_TEXT_WRAP)) {
    int32_t s = 0;
    int32_t i = 0;
    while (i < n) {
      const int32_t breakLength = BreakLength(text, n, i);
      if (breakLength == 0) {
        ++i;
        continue;
      }
      AddRow(text + s, i - s);
      s = i + breakLength;
      // The first character after a break is taken without being examined,
      // which is how a blank row is written (LF, blank, LF).
      i = s + 1;
    }
    AddRow(text + s, n - s);
  } else if (n == 1) {
    AddRow(text, 1);
  } else {
    WrapRows();
  }

  if (m_arrRows.GetSize() > 0 && IsDollarRow(m_arrRows[0])) {
    m_nFontHeightFix = DollarValue(m_arrRows[0]);
    m_arrRows.RemoveAt(0);
  }
}

void CeText::WrapRows() {
  const int32_t n = m_strText.GetLength();
  const wchar_t* text = m_strText.GetString();

  const uint32_t limit = static_cast<uint32_t>(QuarterTurned() ? GetHeight() : GetWidth());

  // Pieces are measured as differences of prefix sums taken once, so wrapping
  // stays linear in the text however often a piece is tried. A row's width is
  // the sum of its advances; in vertical writing it is its widest character,
  // so there the sum counts the characters wider than the limit and a piece
  // fits when it holds none.
  // Every entry is written below, so the sums are not cleared first.
  const std::unique_ptr<int64_t[]> prefixSums = std::make_unique_for_overwrite<int64_t[]>(static_cast<size_t>(n) + 1);
  int64_t* const prefix = prefixSums.get();
  CeGLFont* font = Font();
  if (font != nullptr && !VerticalWriting()) {
    font->GetPrefixWidths(text, static_cast<size_t>(n), prefix);
  } else {
    prefix[0] = 0;
    for (int32_t k = 0; k < n; ++k) {
      int32_t width = 0;
      if (font != nullptr) {
        font->GetCharWidth(static_cast<uint32_t>(text[k]), &width);
        width = (width > 0 && static_cast<uint32_t>(width) > limit) ? 1 : 0;
      }
      prefix[k + 1] = prefix[k] + width;
    }
  }
  const int64_t budget = VerticalWriting() ? 0 : static_cast<int64_t>(limit);
  auto fits = [&](int32_t from, int32_t count) { return prefix[from + count] - prefix[from] <= budget; };

  // Where each row lies in the text, to find a paragraph's last row again.
  std::vector<std::pair<int32_t, int32_t>> spans;
  auto addRow = [&](int32_t from, int32_t count) {
    AddRow(text + from, count);
    spans.emplace_back(from, count);
  };
  // A paragraph that ends in one short word leaves it alone on a row, where
  // it reads as a stray: the word before it comes down to keep it company,
  // when the two fit a row and the row above keeps a word of its own. Only
  // a break at a blank is moved; a cut word or a line break stays as it is.
  auto settleLastRow = [&]() {
    if (VerticalWriting() || spans.size() < 2) return;
    const auto [lastStart, lastCount] = spans.back();
    const auto [aboveStart, aboveCount] = spans[spans.size() - 2];
    if (lastCount <= 0 || aboveStart + aboveCount + 1 != lastStart || text[lastStart - 1] != L' ') return;
    for (int32_t k = lastStart; k < lastStart + lastCount; ++k) {
      if (text[k] == L' ') return;
    }
    if ((prefix[lastStart + lastCount] - prefix[lastStart]) * 4 >= budget) return;
    int32_t blank = lastStart - 2;
    while (blank > aboveStart && text[blank] != L' ') --blank;
    if (blank <= aboveStart || !fits(blank + 1, lastStart + lastCount - blank - 1)) return;
    const int32_t last = m_arrRows.GetSize() - 1;
    CString above;
    above.AppendChars(blank - aboveStart, text + aboveStart);
    CString below;
    below.AppendChars(lastStart + lastCount - blank - 1, text + blank + 1);
    m_arrRows[last - 1] = above;
    m_arrRows[last] = below;
    spans[spans.size() - 2] = {aboveStart, blank - aboveStart};
    spans.back() = {blank + 1, lastStart + lastCount - blank - 1};
  };

  int32_t s = 0;
  int32_t b = 0;
  int32_t i = 0;
  while (i <= n) {
    const int32_t breakLength = i < n ? BreakLength(text, n, i) : 0;
    const bool blankOrEnd = i == n || text[i] == L' ';
    if (breakLength == 0 && !blankOrEnd) {
      ++i;
      continue;
    }
    if (fits(s, i - s)) {
      if (breakLength != 0) {
        addRow(s, i - s);
        settleLastRow();
        s = b = i + breakLength;
        i = s + 1;
      } else {
        b = i;
        ++i;
      }
      continue;
    }
    if (b > s) {
      // Break at the last blank that fitted; the blank belongs to neither row.
      addRow(s, b - s);
      s = b = b + 1;
      continue;
    }
    // A word too wide for a row is cut where the row is full, never left
    // whole: a centred row wider than its window loses both its ends, and a
    // long path or name would show neither its start nor its end. Searched,
    // not walked: a row of a long text holds many characters. (The
    // candidate does not fit, so it is at least one character long; widths
    // never shrink as a candidate grows.)
    int32_t k = static_cast<int32_t>(std::upper_bound(prefix + s + 1, prefix + i, prefix[s] + budget) - (prefix + s + 1));
    // A path reads best broken after one of its slashes, however short that
    // leaves the row: cut inside a name, it reads as two names.
    for (int32_t slash = k - 1; slash > 0; --slash) {
      if (text[s + slash] == L'/') {
        k = slash + 1;
        break;
      }
    }
    if (k >= 1) {
      addRow(s, k);
      s = b = s + k;
      continue;
    }
    // Not even one character fits: it stands on a row of its own and is
    // clipped when drawn, so no text is lost or replaced.
    addRow(s, 1);
    if (s + 1 < i) {
      s = b = s + 1;
      continue;
    }
    if (breakLength != 0) {
      s = b = i + breakLength;
      i = s + 1;
    } else {
      s = b = i + 1;
      i += 2;
    }
  }
  // A candidate that ended at the terminator was the last row already.
  if (s <= n) {
    addRow(s, n - s);
    settleLastRow();
  }
}

void CeText::FitToText(int32_t mode) {
  if (mode == 0) {
    const int32_t height = GetTextHeight();
    if (height == GetHeight()) return;
    Invalidate();
    m_rcWnd.bottom = m_rcWnd.top + height;
    Invalidate();
    PrepareSurface();
    return;
  }

  int32_t height = GetTextHeight();
  int32_t width = GetWidth();
  if (m_arrRows.GetSize() > 0) {
    width = GetRowWidth(m_arrRows[0]);
    if (m_arrRows.GetSize() > 1) width = std::max(width, GetRowWidth(m_arrRows[1]));
  }
  bool switched = false;
  if (m_nMaxWidth != 0 && m_nMaxWidth < width) {
    width = m_nMaxWidth;
    m_dwCreateFlags = (m_dwCreateFlags & ~CE_TEXT_WIDTH_FOLLOWS) | CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS;
    switched = true;
  }
  if (QuarterTurned() && !VerticalWriting()) std::swap(width, height);
  if (!switched && width == GetWidth() && height == GetHeight()) return;
  Invalidate();
  m_rcWnd.right = m_rcWnd.left + width;
  m_rcWnd.bottom = m_rcWnd.top + height;
  if (switched) {
    SplitRows();
    m_rcWnd.bottom = m_rcWnd.top + GetTextHeight();
  }
  Invalidate();
  PrepareSurface();
}

void CeText::RenderRows(E2DSurface* target, int32_t x, int32_t y) {
  if (target == nullptr) return;
  // Rows drawn into the kept picture ahead of painting are this control's.
  const CePaintingScope drawing(this);
  const bool intoOwn = target == &m_surfText;
  if (intoOwn && !m_surfText.IsValid()) return;
  if (intoOwn) m_surfText.FillRect(nullptr, m_clrBack);
  if (m_arrRows.GetSize() == 0) return;

  if (m_dwRotation == 0 || VerticalWriting()) {
    RenderInto(target, x, y);
    return;
  }

  // A turned text is drawn upright first, then turned onto its target; the
  // untouched pixels keep the colour key so only the glyphs land.
  EScreenDevice* display = GetWndDisplay();
  if (display == nullptr) return;
  int32_t width = GetWidth();
  int32_t height = GetHeight();
  if (QuarterTurned()) std::swap(width, height);
  if (width <= 0 || height <= 0) return;
  CeGLSurface upright;
  if (display->CreateSurface(&upright, static_cast<uint32_t>(width), static_cast<uint32_t>(height)) != 0) return;
  upright.SetColorKey(E_COLOR_KEY);
  upright.FillRect(nullptr, E_COLOR_KEY);
  upright.SetClipRect(nullptr);
  RenderInto(&upright, 0, 0);

  int32_t angle = 2048;
  if (m_dwRotation & CE_ROT_THREE_QUARTERS) angle = 3072;
  if (m_dwRotation & CE_ROT_QUARTER) angle = 1024;
  const int32_t cx = static_cast<int32_t>(target->GetWidth() / 2);
  const int32_t cy = static_cast<int32_t>(target->GetHeight() / 2);
  target->BlitRotatedScaled(cx, cy, &upright, nullptr, angle, 0x10000, EFX_COLORKEY, 0);
}

void CeText::RenderInto(E2DSurface* target, int32_t x, int32_t y) {
  CeGLFont* font = Font();
  if (font == nullptr) return;
  const bool vertical = VerticalWriting();
  const int32_t span = (QuarterTurned() && !vertical) ? GetHeight() : GetWidth();
  if (m_dwCreateFlags & CE_TEXT_CENTER_BLOCK) y += (GetHeight() - GetTextHeight()) / 2;

  int32_t at = x;
  uint32_t textFlags = 0;
  switch (m_dwAlign) {
    case CE_ALIGN_LEFT: break;
    case CE_ALIGN_RIGHT: at = x + span; textFlags = CE_TEXT_RIGHT; break;
    case CE_ALIGN_CENTER: at = x + span / 2; textFlags = CE_TEXT_CENTER; break;
    default: return;  // an alignment the text does not know draws nothing
  }
  const uint32_t blitFlags = m_clrText != 0 ? EFX_COLORFILL : 0;
  const uint32_t pitch = RowPitch();

  if (vertical) {
    const CString& row = m_arrRows[0];
    for (int32_t j = 0; j < row.GetLength(); ++j) {
      const wchar_t one[2] = {row[j], 0};
      DrawText(target, at, y + j * static_cast<int32_t>(pitch), one, font, textFlags, blitFlags, m_clrText);
    }
    return;
  }

  int64_t advance = 0;
  for (const CString& row : m_arrRows) {
    if (IsDollarRow(row)) {
      advance += static_cast<int64_t>(pitch) * DollarValue(row) / 10;
      continue;
    }
    DrawText(target, at, y + static_cast<int32_t>(advance), row.GetString(), font, textFlags, blitFlags, m_clrText);
    advance += pitch;
  }
}

void CeText::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (!m_bShown || surface == nullptr) return;
  if (!m_bOwnSurface) {
    RenderRows(surface, x, y);
    return;
  }
  if (!m_surfText.IsValid()) return;
  uint32_t flags = 0;
  uint32_t value = 0;
  if (m_bTransparent) flags |= EFX_COLORKEY;
  if (m_nOpacity != 0) {
    flags |= EFX_OPACITY;
    value = static_cast<uint32_t>(m_nOpacity);
  }
  // A picture on the colour key holds only the text: its contrast is
  // judged against what it is put on.
  const CeTextInkScope ink(*surface, x, y, m_surfText, m_bTransparent && m_arrRows.GetSize() > 0 ? m_arrRows[0].GetString() : nullptr,
                           Font() != nullptr ? Font()->m_nGlyphHeight : 0);
  surface->Blit(x, y, &m_surfText, nullptr, flags, value);
}

void CeText::OnMoved(const efcRect& oldRect) {
  if (!m_bOwnSurface) return;
  if (oldRect.right - oldRect.left == GetWidth() && oldRect.bottom - oldRect.top == GetHeight()) return;
  PrepareSurface();
  RenderRows(&m_surfText, 0, 0);
}

int32_t CeText::ProcessMessage(int32_t message, void* p, intptr_t n) {
  const int32_t base = CeWnd::ProcessMessage(message, p, n);
  if (base == CE_MSG_HANDLED) return base;
  if (message == CEM_RELEASE_GFX) {
    if (m_surfText.IsValid()) m_surfText.Free();
  } else if (message == CEM_RESTORE_GFX) {
    if (m_bOwnSurface && !m_surfText.IsValid()) {
      PrepareSurface();
      RenderRows(&m_surfText, 0, 0);
    }
  }
  return CE_MSG_NOT_HANDLED;
}
