// The edit box: filtering and inserting typed characters, the editing keys,
// the limits, the caret by pen and by blink, painting, and creation from
// resource ids or a layout section.
#include "gui/controls/edit_box.h"

#include <algorithm>
#include <cwctype>
#include <string>

#include "gui/controls/control_support.h"
#include "gui/cover_check.h"
#include "gui/focus_look.h"
#include "gui/font.h"
#include "resources/ini_parser.h"

namespace {

// ASCII digits only; digits of other scripts fail this test.
bool IsDigit(int32_t c) { return c >= '0' && c <= '9'; }

// Letters of every script. The C library's isalpha takes only values of an
// unsigned char, so wider characters go to the wide-character test.
bool IsLetter(int32_t c) {
  if (c < 0x80) return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
  return std::iswalpha(static_cast<wint_t>(c)) != 0;
}

// ASCII letters, space, '@' and '_', plus every character from 0x28 to 0x3F; that run includes '0'
// to '9'.
bool IsNameCharacter(int32_t c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == ' ' || c == '@' || c == '_' ||
         (c >= 0x28 && c <= 0x3F);
}

// Counts the UTF-8 bytes each character value would take: "aé€" gives 1 + 2 + 3 = 6.
size_t Utf8Size(const CString& text) {
  size_t bytes = 0;
  for (int32_t i = 0; i < text.GetLength(); ++i) {
    const auto c = static_cast<uint32_t>(text.GetAt(i));
    bytes += c < 0x80 ? 1 : c < 0x800 ? 2 : c < 0x10000 ? 3 : 4;
  }
  return bytes;
}

}  // namespace

// Any character whose low 16 bits are a control code is refused before the filter is looked at.
// Names mode decides alone and ignores the other bits; otherwise a character passes when any class
// that is set takes it.
bool EditFilterAccepts(uint32_t filter, int32_t character) {
  if ((character & 0xFFFF) <= 31) return false;
  if ((filter & CE_EDIT_ALL) == CE_EDIT_ALL) return true;
  if (filter & CE_EDIT_NAMES) return IsNameCharacter(character);
  const bool digit = IsDigit(character);
  const bool letter = IsLetter(character);
  if ((filter & CE_EDIT_DIGITS) && digit) return true;
  if ((filter & CE_EDIT_LETTERS) && letter) return true;
  if ((filter & CE_EDIT_SPACE) && character == ' ') return true;
  // A symbol is anything that is neither a digit nor a letter, so with CE_EDIT_SYMBOLS a space
  // passes even without CE_EDIT_SPACE.
  if ((filter & CE_EDIT_SYMBOLS) && !digit && !letter) return true;
  return false;
}

CeEditBox::CeEditBox() { m_nClassType = CE_TYPE_EDITBOX; }

CeEditBox::~CeEditBox() {
  m_sprBack.Release(1);
  m_sprCaret.Release(1);
}

CeGLFont* CeEditBox::Font() {
  if (CeGLFont* font = ControlFont(this, static_cast<uint32_t>(m_nFontCode))) return font;
  // Without a font store the default font still shows and measures the text.
  return GetBuiltinFont0();
}

// In password mode each character shows as one '*', so the shown text has the same length and
// caret positions map one to one; widths, however, come from the asterisks.
CString CeEditBox::GetShownText() const {
  if (!m_bPassword) return m_strText;
  return CString(std::wstring(static_cast<size_t>(m_strText.GetLength()), L'*').c_str());
}

// Measures the first count characters of the shown text, capped at its length, so in password mode
// the caret sits after asterisks. A count of 0 or a missing font gives 0.
int32_t CeEditBox::PrefixWidth(int32_t count) {
  CeGLFont* font = Font();
  if (font == nullptr || count <= 0) return 0;
  const CString shown = GetShownText();
  return font->GetTextWidth(shown.GetString(), static_cast<size_t>(std::min(count, shown.GetLength())));
}

// The room leaves space for the caret plus one pixel. Example: a text rectangle 100 wide with a
// 2-pixel caret leaves 97; a caret 130 pixels into the text scrolls it left by 33, and a caret
// within 97 pixels does not scroll it.
int32_t CeEditBox::ScrollOffset() {
  // Only a byte-limited text can outgrow the box: the others are cut to it.
  const int32_t room = m_rcText.right - m_rcText.left - std::max(m_nCaretThickness, 1) - 1;
  const int32_t caret = PrefixWidth(m_nCaretPos);
  return room > 0 && caret > room ? caret - room : 0;
}

// When the notify window is valid it gets every report instead of the parent; the control id goes
// along so one receiver can tell boxes apart.
int32_t CeEditBox::Report(int32_t message, void* p) {
  if (IsValidWnd(m_pNotify)) return SendMessage(m_pNotify, message, p, m_dwId);
  return SendToParent(message, p, m_dwId);
}

// When a pixel limit is set it replaces the character limit for the cut, and the UTF-8 byte limit
// applies on top of either. The caret is clamped last so that it never points past the cut text.
void CeEditBox::ApplyLimits() {
  if (m_nMaxPixelWidth > 0) {
    // The longest prefix that fits, measured as it grows.
    CeGLFont* font = Font();
    const int32_t length = m_strText.GetLength();
    int32_t keep = length;
    // The whole text is measured first; only when it is too wide are the characters summed one by
    // one. Example: a limit of 20 with 6-pixel glyphs keeps 3 characters, because the fourth
    // brings the sum to 24.
    if (font != nullptr && PrefixWidth(length) > m_nMaxPixelWidth) {
      int32_t width = 0;
      keep = 0;
      while (keep < length) {
        width += font->GetTextWidth(m_strText.GetString() + keep, 1);
        if (width > m_nMaxPixelWidth) break;
        ++keep;
      }
    }
    if (keep < length) m_strText = m_strText.Mid(0, keep);
  } else if (m_strText.GetLength() > m_nMaxLength) {
    // A negative maximum cuts the text to empty rather than passing a negative count.
    m_strText = m_strText.Mid(0, std::max(m_nMaxLength, 0));
  }
  if (m_nMaxUtf8Bytes >= 0) {
    // Whole characters only: a cut never leaves half of one.
    while (Utf8Size(m_strText) > static_cast<size_t>(m_nMaxUtf8Bytes)) {
      // One character comes off per pass until the byte count fits; a negative byte limit skips
      // this step entirely.
      m_strText = m_strText.Mid(0, m_strText.GetLength() - 1);
    }
  }
  m_nCaretPos = std::clamp(m_nCaretPos, 0, m_strText.GetLength());
}

void CeEditBox::SetText(const wchar_t* text) {
  // Null sets an empty text, and the new text is cut to the limits before the repaint.
  m_strText = text != nullptr ? text : L"";
  ApplyLimits();
  Invalidate();
}

void CeEditBox::SetCursorPos(int32_t pos) {
  // Any position outside 0 to the length, -1 included, puts the caret at the end.
  m_nCaretPos = (pos < 0 || pos > m_strText.GetLength()) ? m_strText.GetLength() : pos;
  Invalidate();
}

void CeEditBox::SetMaxLength(int32_t length, int32_t inPixels) {
  m_nMaxLength = length;
  // The pixel limit is the width of length copies of 'W'; lengths of 1000 or more stay plain
  // character limits. Example: length 8 gives the width of eight 'W's and a character cap of 24.
  if (inPixels && length < 1000) {
    if (CeGLFont* font = Font()) {
      const std::wstring ws(static_cast<size_t>(std::max(length, 0)), L'W');
      int32_t width = 0;
      font->GetTextWidth(ws.c_str(), &width);
      // A zero width leaves the pixel limit off and the character cap unchanged.
      m_nMaxPixelWidth = width;
      // Narrow letters may fill the same width.
      if (width > 0) m_nMaxLength = 3 * length;
    }
  }
  ApplyLimits();
}

void CeEditBox::SetMaxUtf8Bytes(int32_t bytes) {
  // A negative byte count turns the byte limit off, since ApplyLimits and OnChar only test limits
  // of 0 or more.
  m_nMaxUtf8Bytes = bytes;
  ApplyLimits();
}

void CeEditBox::SetPasswordMode(bool on) {
  m_bPassword = on;
  Invalidate();
}

int32_t CeEditBox::OnChar(int32_t character, int32_t) {
  const int32_t length = m_strText.GetLength();
  // A full text still takes a character in overwrite mode while the caret stands inside the limit,
  // because the character replaces one instead of adding one.
  const bool full = length >= m_nMaxLength && !(m_bOverwrite && m_nCaretPos < m_nMaxLength);
  if ((character & 0xFFFF) > 31 && !full && EditFilterAccepts(m_dwFilter, character)) {
    const CString old = m_strText;
    const int32_t caret = std::clamp(m_nCaretPos, 0, length);
    const int32_t endBefore = PrefixWidth(length);
    const int32_t scrollBefore = ScrollOffset();
    const int32_t caretBefore = m_nCaretPos;
    CString next = m_strText.Mid(0, caret);
    next.AppendChar(static_cast<wchar_t>(character));
    // Overwrite skips the character under the caret; at the end of the text there is none to skip,
    // so the text grows by one.
    next.Append(m_strText.Mid(m_bOverwrite ? caret + 1 : caret, length));
    m_strText = next;
    // The new text is built first and then measured whole; one that breaks the pixel or byte limit
    // is put back, and the caret stays where it was.
    if ((m_nMaxPixelWidth > 0 && PrefixWidth(m_strText.GetLength()) > m_nMaxPixelWidth) ||
        (m_nMaxUtf8Bytes >= 0 && Utf8Size(m_strText) > static_cast<size_t>(m_nMaxUtf8Bytes))) {
      m_strText = old;
    } else {
      m_nCaretPos = std::min(caret + 1, m_strText.GetLength());
      // Overwriting a character with the same one changes nothing and sends no change report.
      if (!(m_strText == old)) Report(CEM_EDIT_CHANGED, this);
    }
    // The repaint starts at the leftmost of the old and new caret positions, which covers
    // everything the insertion shifted.
    InvalidateTextFrom(std::min({caret, caretBefore, m_nCaretPos}), endBefore, scrollBefore);
  }
  // Every character is reported and taken, including one the filter or a limit refused.
  Report(CEM_EDIT_KEY, reinterpret_cast<void*>(static_cast<intptr_t>(character)));
  return CE_KEY_TAKEN;
}

int32_t CeEditBox::OnRawKeyDown(int32_t rawClass, int32_t deviceKey) {
  const CString old = m_strText;
  const int32_t length = m_strText.GetLength();
  const int32_t caret = m_nCaretPos;
  bool repaint = false;
  // Deleting changes the text from the caret on only.
  bool fromCaret = false;
  const int32_t endBefore = PrefixWidth(length);
  const int32_t scrollBefore = ScrollOffset();
  // Backspace and escape both delete the character before the caret; delete removes the character
  // at the caret and leaves the caret in place.
  switch (rawClass) {
    case CE_RAW_LEFT:
      m_nCaretPos = std::max(m_nCaretPos - 1, 0);
      // The caret leaves its column, and the text may scroll with it.
      repaint = m_nCaretPos != caret;
      break;
    case CE_RAW_RIGHT:
      m_nCaretPos = std::min(m_nCaretPos + 1, length);
      repaint = m_nCaretPos != caret;
      break;
    case CE_RAW_BACKSPACE:
    case CE_RAW_ESCAPE:
      // At caret 0 nothing is deleted, yet the text from the caret is still repainted.
      if (m_nCaretPos > 0 && m_nCaretPos <= length) {
        CString next = m_strText.Mid(0, m_nCaretPos - 1);
        next.Append(m_strText.Mid(m_nCaretPos, length));
        m_strText = next;
        --m_nCaretPos;
      }
      repaint = true;
      fromCaret = true;
      break;
    case CE_RAW_DELETE:
      if (m_nCaretPos >= 0 && m_nCaretPos < length) {
        CString next = m_strText.Mid(0, m_nCaretPos);
        next.Append(m_strText.Mid(m_nCaretPos + 1, length));
        m_strText = next;
      }
      m_nCaretPos = std::min(m_nCaretPos, m_strText.GetLength());
      repaint = true;
      fromCaret = true;
      break;
    case CE_RAW_OVERWRITE:
      m_bOverwrite = m_bOverwrite ? CE_KEY_NOT_TAKEN : CE_KEY_TAKEN;
      repaint = true;
      break;
    default:
      break;
  }
  // Deletions repaint from the caret on; caret moves and the overwrite toggle repaint the whole
  // box, since the caret column and the scroll may both change.
  if (repaint && fromCaret) {
    InvalidateTextFrom(std::clamp(std::min(caret, m_nCaretPos), 0, m_strText.GetLength()), endBefore, scrollBefore);
  } else if (repaint) {
    Invalidate();
  }
  // The device key is reported for every raw key, before the change report, and the key counts as
  // taken even when no case matched.
  Report(CEM_EDIT_KEY, reinterpret_cast<void*>(static_cast<intptr_t>(deviceKey)));
  if (!(m_strText == old)) Report(CEM_EDIT_CHANGED, this);
  return CE_KEY_TAKEN;
}

int32_t CeEditBox::OnRawKeyUp(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }

// The caret and the field's frame say whether the box has the focus: both
// come and go with it, not at the next blink.
int32_t CeEditBox::OnSetFocus() {
  Invalidate();
  return 1;
}

int32_t CeEditBox::OnKillFocus(CeWnd*) {
  Invalidate();
  return 1;
}

// The focus moves first, and then the caret goes to the character the pen hit.
int32_t CeEditBox::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  SetFocus(this);
  Invalidate();
  m_nCaretPos = CaretAt(pt.x);
  return CE_PEN_TAKEN;
}

int32_t CeEditBox::CaretAt(int32_t x) {
  // The pen's x is shifted by the current scroll, so the search runs in text coordinates. Example:
  // 6-pixel glyphs and an offset of 14 give running ends of 6, 12 and 18, so the caret goes before
  // the third character, at position 2.
  const int32_t offset = x - m_rcText.left + ScrollOffset();
  const int32_t length = m_strText.GetLength();
  // The caret goes before the first character whose end lies past the pen.
  if (CeGLFont* font = Font()) {
    const CString shown = GetShownText();
    int32_t width = 0;
    for (int32_t i = 0; i < length; ++i) {
      width += font->GetTextWidth(shown.GetString() + i, 1);
      if (width > offset) return i;
    }
  }
  // A pen past the end of the text, or a missing font, places the caret after the last character.
  return length;
}

void CeEditBox::ListPenTargets(std::vector<SPenTarget>* out) {
  // A tap places the caret: in the focused box, where it already stands
  // (an empty name, a tap past the end), nothing changes.
  const bool still = GetFocusWnd() == this && CaretAt(GetWidth() / 2) == m_nCaretPos;
  out->push_back(SPenTarget{efcRect{0, 0, GetWidth(), GetHeight()}, "its text",
                            still ? "the caret already stands where a tap at its middle puts it" : nullptr});
}

// Takes the wider of the line caret and the caret picture's frame, so an invalidation covers
// whichever one is drawn.
int32_t CeEditBox::CaretWidth() {
  int32_t width = std::max(m_nCaretThickness, 1);
  if (m_sprCaret.GetFrameCount() > 0) {
    int32_t frameWidth = 0, frameHeight = 0;
    m_sprCaret.GetSize(-1, &frameWidth, &frameHeight);
    width = std::max(width, frameWidth);
  }
  return width;
}

void CeEditBox::InvalidateCaret() {
  // A blink changes only the caret's column: repainting the whole box (and
  // the screen behind it) on every blink is most of an idle frame's cost.
  const int32_t left = m_rcWnd.left + m_rcText.left + PrefixWidth(m_nCaretPos) - ScrollOffset();
  const efcRect caret{left, m_rcWnd.top, left + CaretWidth(), m_rcWnd.bottom};
  Invalidate(&caret);
}

void CeEditBox::InvalidateTextFrom(int32_t from, int32_t endBefore, int32_t scrollBefore) {
  // The text is drawn from the left and each character within its advance:
  // what lies before the change stays where it was, so a typed letter
  // repaints the end of the text, not the box and the screen behind it.
  const int32_t scroll = ScrollOffset();
  // A changed scroll shifts every character, so only a repaint of the whole box is correct.
  if (scroll != scrollBefore) {
    Invalidate();
    return;
  }
  // The end covers the longer of the old and new text plus one caret width, so a deleted tail and
  // the caret after it are cleared too. Example: ends of 60 before and 54 after, with a 2-pixel
  // caret, repaint up to 62.
  const int32_t end = std::max(endBefore, PrefixWidth(m_strText.GetLength())) + CaretWidth();
  const int32_t textLeft = m_rcWnd.left + m_rcText.left - scroll;
  const efcRect changed{std::max(textLeft + PrefixWidth(from), m_rcWnd.left), m_rcWnd.top,
                        std::min(textLeft + end, m_rcWnd.right), m_rcWnd.bottom};
  // The span is clipped to the window, and an empty span repaints nothing.
  if (changed.left < changed.right) Invalidate(&changed);
}

void CeEditBox::OnTimer(int32_t) {
  // A caret picture blinks through its own animation; only a tick that changes its frame repaints
  // the caret.
  if (m_sprCaret.GetFrameCount() > 0) {
    const int32_t frame = m_sprCaret.GetCurrentFrame();
    m_sprCaret.Tick();
    if (m_sprCaret.GetCurrentFrame() != frame) InvalidateCaret();
    return;
  }
  // The line caret counts down from the period: it shows while the count is 0 or more and hides
  // from -1. With period 5 it shows for 6 ticks (5 down to 0), hides for 5 ticks (-1 to -5), and
  // at -6 the count returns to 5.
  --m_nBlinkCount;
  if (m_nBlinkCount < -m_nBlinkPeriod) {
    m_nBlinkCount = m_nBlinkPeriod;
    InvalidateCaret();
  } else if (m_nBlinkCount == -1) {
    InvalidateCaret();
  }
}

int32_t CeEditBox::ProcessMessage(int32_t message, void* p, intptr_t n) {
  const int32_t base = CeWnd::ProcessMessage(message, p, n);
  // A message the base class handles never reaches the picture handling below.
  if (base == CE_MSG_HANDLED) return base;
  if (message == CEM_RELEASE_GFX) {
    ReleaseControlPicture(m_sprBack, m_dwBackId);
    ReleaseControlPicture(m_sprCaret, m_dwCaretId);
    ReleaseControlPicture(focusRing_, focusRingId_);
  } else if (message == CEM_RESTORE_GFX) {
    // The background and ring are restored into locals first, so the || below cannot skip them;
    // the box repaints once if any picture came back.
    const bool back = RestoreControlPicture(m_sprBack, m_dwBackId);
    const bool ring = RestoreControlPicture(focusRing_, focusRingId_);
    if (RestoreControlPicture(m_sprCaret, m_dwCaretId) || back || ring) Invalidate();
  }
  return base;
}

void CeEditBox::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr || !m_bShown) return;
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  // A background picture is stretched over the whole box. Without one, only CE_EDIT_PLAIN_BOX
  // draws a grey box with a black frame; otherwise nothing is drawn behind the text.
  if (m_sprBack.GetFrameCount() > 0) {
    m_sprBack.DrawStretched(surface, -1, x, y, width, height, 0, 0);
  } else if (m_dwCreateFlags & CE_EDIT_PLAIN_BOX) {
    ERect box{x, y, x + width, y + height};
    surface->FillRect(&box, ERgb(0x80, 0x80, 0x80));
    surface->DrawRect(&box, ERgb(0, 0, 0));
  }
  // The focus look is drawn before the clip is narrowed, so it can cover the whole box.
  if (GetFocusWnd() == this) PaintFocus(surface, x, y);

  ERect saved;
  surface->GetClipRect(&saved);
  // The text and caret are clipped to the text rectangle within the clip already set; an empty
  // intersection ends painting before the clip is changed.
  ERect clip{std::max(saved.left, x + m_rcText.left), std::max(saved.top, y),
             std::min(saved.right, x + m_rcText.right), std::min(saved.bottom, y + height)};
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  surface->SetClipRect(&clip);

  CeGLFont* font = Font();
  const int32_t scroll = ScrollOffset();
  // The text starts left of the text rectangle by the scroll amount, so the caret end of a long
  // text stays in view.
  DrawText(surface, x + m_rcText.left - scroll, y + m_rcText.top, GetShownText().GetString(), font, 0, 0, 0);

  if (GetFocusWnd() == this) {
    const int32_t caretX = x + m_rcText.left + PrefixWidth(m_nCaretPos) - scroll;
    // The caret stands between two letters of the text and may cross a
    // stem of either: it marks the insertion point, not a text drawn over.
    int32_t caretWidth = std::max(m_nCaretThickness, 1);
    if (m_sprCaret.GetFrameCount() > 0) {
      int32_t height = 0;
      // The picture caret's size comes from its current frame.
      m_sprCaret.GetSize(m_sprCaret.GetCurrentFrame(), &caretWidth, &height);
    }
    GetCoverWatch().NoteInsertionPoint(*surface, ERect{caretX, y, caretX + caretWidth, y + GetHeight()});
    if (m_sprCaret.GetFrameCount() > 0) {
      m_sprCaret.Draw(surface, -1, caretX, y + m_rcText.top, nullptr, 0, 0);
    } else if (m_nBlinkCount >= 0) {
      const int32_t top = y + m_rcText.top + 2 + m_nCaretInsetTop;
      const int32_t bottom = y + m_rcText.bottom - m_rcText.top - 2 + m_nCaretInsetBottom;
      for (int32_t i = 0; i < m_nCaretThickness; ++i) {
        surface->DrawLine(caretX + i, top, caretX + i, bottom, m_clrCaret);
      }
    }
  }
  // The caller's clip is put back so that painting after this box is not cut to its text
  // rectangle.
  surface->SetClipRect(&saved);
}

void CeEditBox::PaintFocus(E2DSurface* surface, int32_t x, int32_t y) {
  ReportFocusLook(this);
  if (focusRing_.GetFrameCount() > 0) {
    // A ring picture replaces the drawn rectangles and is stretched over the box with its colour
    // key.
    focusRing_.DrawStretched(surface, -1, x, y, GetWidth(), GetHeight(), EFX_COLORKEY, 0);
    return;
  }
  // The amber of every focus ring, two pixels wide.
  const ECOLOR amber = ERgb(0xE6, 0x9F, 0x00);
  ERect outer{x, y, x + GetWidth(), y + GetHeight()};
  ERect inner{x + 1, y + 1, x + GetWidth() - 1, y + GetHeight() - 1};
  surface->DrawRect(&outer, amber);
  surface->DrawRect(&inner, amber);
}

bool CeEditBox::SetFocusPicture(uint32_t id) {
  // The id is recorded only after a successful load, so a failed call keeps the previous ring and
  // its id for release and restore.
  if (!HaveResources() || !LoadControlPicture(focusRing_, id, 1)) return false;
  focusRingId_ = id;
  return true;
}

void CeEditBox::SnapWidthToBackground() {
  int32_t frameWidth = 0;
  int32_t frameHeight = 0;
  // The box's width and frame 0's height go to CalcSlices; on success (0) only the box's width is
  // set from the width it returns, and its left edge and height are kept.
  m_sprBack.GetSize(0, &frameWidth, &frameHeight);
  int32_t width = GetWidth();
  if (m_sprBack.CalcSlices(&width, &frameHeight, nullptr) == 0) {
    efcRect rect = m_rcWnd;
    rect.right = rect.left + width;
    SetWindowRect(&rect);
  }
}

int32_t CeEditBox::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, int32_t fontCode,
                          uint32_t filter, uint32_t backId, uint32_t caretId, int32_t blinkPeriod) {
  // The text rectangle covers the whole box, and the blink starts at its full period with the
  // caret visible.
  CeWnd::Create(id, rect, parent, flags);
  m_rcText = efcRect{0, 0, GetWidth(), GetHeight()};
  m_nFontCode = fontCode;
  m_dwFilter = filter;
  m_nBlinkPeriod = blinkPeriod;
  m_nBlinkCount = blinkPeriod;
  m_bOverwrite = 0;
  m_nCaretPos = 0;
  // Without any open archive the box still works, with a drawn caret and no pictures; 0 is
  // returned either way.
  if (!HaveResources()) return 0;
  if (LoadControlPicture(m_sprBack, backId, 1)) {
    m_dwBackId = backId;
    // The background plays in a loop at 10 ticks per frame, while the caret picture animates at
    // the blink period.
    m_sprBack.SetAnimation(1, 10, 1, 0, -1, 0);
    SnapWidthToBackground();
  }
  if (LoadControlPicture(m_sprCaret, caretId)) {
    m_dwCaretId = caretId;
    m_sprCaret.SetAnimation(1, blinkPeriod, 1, 0, -1, 0);
  }
  return 0;
}

int32_t CeEditBox::LoadLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                              const SIniSectionInfo* section) {
  // A null or empty section returns 4 and creates nothing.
  if (section == nullptr || section->IsEmpty()) return 4;
  const efcRect place = ControlPlace(*section, rect, "rect");
  const bool replace = (flags & CE_CF_REPLACE) != 0;
  // Re-placing only moves the existing window. A first call creates the window and, when its
  // creator gave a rectangle, keeps that rectangle so ReloadNamedLayout places the box there
  // again.
  if (replace) {
    SetWindowRect(&place);
  } else {
    CeWnd::Create(id, place, parent, flags);
    if (rect != nullptr) m_rcLayout = *rect;
  }
  // text_rect defaults to the whole box when the layout lacks that key.
  efcRect text{0, 0, GetWidth(), GetHeight()};
  section->GetRect("text_rect", &text);
  m_rcText = text;
  // A re-placed box keeps its caret, while a new one starts at 0.
  if (!replace) m_nCaretPos = 0;
  m_nFontCode = section->GetInt("edit_font", 0);
  if (!HaveResources()) return 0;
  int32_t back[4] = {0, 0, 0, 0};
  // edit_back holds the picture id first and its slice mode second.
  if (section->GetInt4("edit_back", back) && LoadControlPicture(m_sprBack, static_cast<uint32_t>(back[0]), back[1])) {
    m_dwBackId = static_cast<uint32_t>(back[0]);
    SnapWidthToBackground();
  }
  int32_t ring[4] = {0, 0, 0, 0};
  if (section->GetInt4("edit_focus", ring)) SetFocusPicture(static_cast<uint32_t>(ring[0]));
  int32_t cursor[4] = {0, 0, 0, 0};
  if (section->GetInt4("cursor_img", cursor) && LoadControlPicture(m_sprCaret, static_cast<uint32_t>(cursor[0]))) {
    m_dwCaretId = static_cast<uint32_t>(cursor[0]);
    // cursor_img's second value is the ticks per frame; 0 sets no animation here.
    if (cursor[1] != 0) m_sprCaret.SetAnimation(1, cursor[1], 1, 0, -1, 0);
  }
  // The caret is clamped to the current text length before returning.
  m_nCaretPos = std::clamp(m_nCaretPos, 0, m_strText.GetLength());
  return 0;
}

int32_t CeEditBox::LoadLayoutByName(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                                    const char* sectionName, CeIniParser* parser) {
  // A missing section reaches LoadLayout as null, which then returns 4.
  return LoadNamedLayout(*this, id, rect, parent, flags, sectionName, parser);
}

// The relayout value is ignored; the box is re-placed from its kept section.
void CeEditBox::ReloadLayout(int32_t) { ReloadNamedLayout(*this); }
