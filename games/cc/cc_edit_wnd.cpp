// CC's edit window: see cc_edit_wnd.h.
#include "games/cc/cc_edit_wnd.h"

#include <algorithm>

#include "app/application.h"
#include "foundation/result_codes.h"
#include "games/cc/cc_field_model.h"
#include "platform/surface.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// The method name each layout refusal below reports, whichever key caused it.
constexpr const char* kWhere = "CCC_EditWnd::CreateFromLayout()";

// Intersection of two rectangles; without overlap the result collapses to zero width or height
// instead of turning inside out: {0,0,10,10} and {20,0,30,10} give {20,0,20,10}.
ERect Meet(const ERect& a, const ERect& b) {
  ERect r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
  if (r.right < r.left) r.right = r.left;
  if (r.bottom < r.top) r.bottom = r.top;
  return r;
}

}  // namespace

// The strip only shows the chain and the digits typed so far: the digits
// reach the game from the keyboard or the pad wherever the focus is, so the
// strip takes no focus of its own (none of the keys could act on it).
CCC_EditWnd::CCC_EditWnd() { m_bFocusable = 0; }
CCC_EditWnd::~CCC_EditWnd() = default;

int32_t CCC_EditWnd::CreateFromLayout(int32_t id, const efcRect& fieldRect, CeWnd* parent, uint32_t flags) {
  // Missing resources fail before the section is looked up. The wrong-move values are read before
  // the pictures, so they stay set even when a picture then fails.
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  const SIniSectionInfo* section = GetGamesIni().FindSection("cc_edit_wnd");
  if (section == nullptr) return CE_E_LAYOUT;
  m_nWrongTime = section->GetInt("wrong_move_time", 0);
  section->GetColor("wrong_move_color", &m_clrWrong);
  m_nWrongThick = section->GetInt("wrong_move_thick", 0);

  const uint32_t backId = section->GetUInt("edit_img", 0);
  // An id of 0 means no picture: the sprite keeps no frames, and the window then gets zero width
  // and height.
  if (backId != 0 && m_sprBack.LoadFromResource(backId) != 0) {
    RefuseLayoutPicture(kWhere, section, "edit_img", "the picture does not load");
    return CE_E_FAIL;
  }
  const uint32_t numbersId = section->GetUInt("numbers_img", 0);
  if (numbersId != 0 && m_sprNumbers.LoadFromResource(numbersId) != 0) {
    RefuseLayoutPicture(kWhere, section, "numbers_img", "the picture does not load");
    return CE_E_FAIL;
  }
  int32_t glyphHeight = 0;
  // Every glyph is taken as wide as frame 0; without a numbers strip the width stays 0, so
  // ScrollBy moves nothing.
  if (m_sprNumbers.GetFrameCount() > 0) m_sprNumbers.GetSize(0, &m_nGlyphWidth, &glyphHeight);

  int32_t width = 0;
  int32_t height = 0;
  if (m_sprBack.GetFrameCount() > 0) m_sprBack.GetSize(0, &width, &height);
  const SIniSectionInfo* field = GetGamesIni().FindSection("cc_field");
  // 30 when the field section or its key is missing.
  const int32_t top = field != nullptr ? field->GetInt("m_nEditRectTop", 30) : 30;
  // Centred in the field's width: a field 240 wide and a picture 200 wide give left 20; a picture
  // wider than the field gives a negative left.
  const int32_t left = ((fieldRect.right - fieldRect.left) - width) / 2;
  if (Create(id, efcRect{left, top, left + width, top + height}, parent, flags) != 0) return CE_E_FAIL;

  // Read only after the window exists; a failed Create returns with these untouched.
  m_nLeftRightBorder = section->GetInt("leftright_border_thickness", 0);
  m_nUpDownBorder = section->GetInt("updown_border_thickness", 0);
  m_nScrollSpeed = section->GetInt("m_nScrollSpeed", 12);
  // A speed of 0 or less would leave a slide, and the step it holds back,
  // waiting for ever.
  if (m_nScrollSpeed < 1) {
    RefuseLayoutValue(kWhere, section, "m_nScrollSpeed", "below 1; 12 is used");
    m_nScrollSpeed = 12;
  }
  m_nWrongXOffset = section->GetInt("wrong_move_x_offset", 0);
  m_nWrongYOffset = section->GetInt("wrong_move_y_offset", 0);
  return 0;
}

void CCC_EditWnd::SetText(const CString& text) {
  if (IsSliding()) {
    m_sPending = text;
    return;
  }
  m_Glyphs.clear();
  // One frame per character through CCGlyphFrame; a character without a glyph shows as the '?'
  // frame.
  for (int32_t i = 0; i < text.GetLength(); ++i) m_Glyphs.push_back(CCGlyphFrame(text[i]));
  // Target and current offset meet at the left border, so the new text shows in place with no
  // slide.
  m_nTargetOffset = m_nCurrentOffset = m_nLeftRightBorder;
  m_bLaidOut = true;
  Invalidate();
}

void CCC_EditWnd::ScrollBy(int32_t glyphs) {
  // The target counts from where the text stands now: at offset 4 with glyphs 10 wide, ScrollBy(3)
  // aims at -26. A count of 0 or less starts no slide; the next tick just snaps the offset.
  m_nTargetOffset = m_nCurrentOffset - glyphs * m_nGlyphWidth;
  Invalidate();
}

void CCC_EditWnd::ShowWrongMove() {
  m_nWrongCountdown = m_nWrongTime;
  // Recording the current paint frame makes the first step of the countdown wait for the next
  // painted frame.
  m_nWrongPaintFrame = GetPaintFrame();
  Invalidate();
}

void CCC_EditWnd::OnTimer(int32_t tickMs) {
  CeWnd::OnTimer(tickMs);
  // The frame counts down by painted frames, on the ticks between them:
  // counted while painting, a frame painted in two passes counted twice.
  if (m_nWrongCountdown >= 0 && GetPaintFrame() != m_nWrongPaintFrame) {
    m_nWrongPaintFrame = GetPaintFrame();
    --m_nWrongCountdown;
    Invalidate();
  }
  if (IsSliding()) {
    // The last move is the shorter one, so the slide ends on its target.
    m_nCurrentOffset = std::max(m_nCurrentOffset - m_nScrollSpeed, m_nTargetOffset);
    Invalidate();
    return;
  }
  // Not sliding: the offset snaps to the target, which also covers a target to the right of the
  // text.
  m_nCurrentOffset = m_nTargetOffset;
  // Pending text is applied only once the slide is over and a text was laid out; afterwards
  // m_bLaidOut is cleared.
  if (!m_sPending.IsEmpty() && m_bLaidOut) {
    CString pending = m_sPending;
    SetText(pending);
    m_sPending.Empty();
    m_bLaidOut = false;
  }
}

void CCC_EditWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr) return;
  ERect saved;
  surface->GetClipRect(&saved);
  const int32_t width = GetWidth();
  const int32_t height = GetHeight();
  // Drawing is clipped to the window, widened one pixel up and left, inside the caller's clip,
  // which is restored at the end.
  ERect whole = Meet(saved, ERect{x - 1, y - 1, x + width, y + height});
  surface->SetClipRect(&whole);
  if (m_sprBack.GetFrameCount() > 0) m_sprBack.Draw(surface, -1, x, y, nullptr, EFX_COLORKEY, 0);

  if (m_nWrongCountdown >= 0) {
    ERect frame{x + m_nWrongXOffset, y + m_nWrongYOffset, x + width - m_nWrongXOffset, y + height - m_nWrongYOffset};
    ERect clip = Meet(whole, frame);
    surface->SetClipRect(&clip);
    // Nested outlines, each one pixel further in, until the thickness is reached or the frame
    // would close: a frame 20 wide with thickness 15 gets i from 0 to 9 only. The colour's top
    // byte is dropped.
    for (int32_t i = 0; i < m_nWrongThick && frame.right - frame.left > 2 * i && frame.bottom - frame.top > 2 * i; ++i) {
      ERect outline{frame.left + i, frame.top + i, frame.right - i, frame.bottom - i};
      surface->DrawRect(&outline, m_clrWrong & 0xFFFFFF);
    }
  }

  ERect inner = Meet(whole, ERect{x + m_nLeftRightBorder, y + m_nUpDownBorder, x + width - m_nLeftRightBorder,
                                  y + height - m_nUpDownBorder});
  surface->SetClipRect(&inner);
  if (m_sprNumbers.GetFrameCount() > 0) {
    for (size_t i = 0; i < m_Glyphs.size(); ++i) {
      const int32_t gx = x + m_nCurrentOffset + static_cast<int32_t>(i) * m_nGlyphWidth;
      // Glyph x grows with i, so the first glyph past the right edge ends the loop; glyphs wholly
      // left of the area are skipped.
      if (gx >= inner.right) break;
      if (gx + m_nGlyphWidth <= inner.left) continue;
      m_sprNumbers.Draw(surface, m_Glyphs[i], gx, y + m_nUpDownBorder, nullptr, EFX_COLORKEY, 0);
    }
  }
  surface->SetClipRect(&saved);
}

int32_t CCC_EditWnd::OnStylusDown(efcPoint, const SStylusEvent*) {
  // A press hands activation to the parent when it is valid and not already active, clearing
  // activation first.
  if (m_pParent != nullptr && IsValidWnd(m_pParent) && GetActiveWnd() != m_pParent) {
    Activate(nullptr);
    Activate(m_pParent);
  }
  // All three stylus handlers report the pen as taken.
  return CE_PEN_TAKEN;
}

int32_t CCC_EditWnd::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CCC_EditWnd::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

int32_t CCC_EditWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  // A command the base window leaves unhandled is swallowed here; every other unhandled message
  // goes on as not handled.
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  return message == CEM_COMMAND ? CE_MSG_HANDLED : CE_MSG_NOT_HANDLED;
}
