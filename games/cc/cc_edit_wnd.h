// CC's edit window: the current step and the digits typed so far as a row of
// glyphs from a 16-frame strip on a background picture, e.g. 12+7=1? while
// the second digit of 19 is missing. After a right answer it slides the whole
// equation left until the answer stands where the step began, holding the
// next step back until the slide ends; after a wrong one it draws a frame for
// a few paints. The answer field (cc_howmuch_field.h) owns it.
#pragma once

#include <cstdint>
#include <vector>

#include "foundation/cstring.h"
#include "gui/sprite.h"
#include "gui/window.h"

class CCC_EditWnd : public CeWnd {
 public:
  CCC_EditWnd();
  ~CCC_EditWnd() override;

  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // Sized by "edit_img" of "cc_edit_wnd", centred in the field's width, at
  // the field's "m_nEditRectTop". CE_E_RESOURCE without resources,
  // CE_E_LAYOUT without the section, CE_E_FAIL when a picture is missing.
  int32_t CreateFromLayout(int32_t id, const efcRect& fieldRect, CeWnd* parent, uint32_t flags);

  // Lays the text out at the left border; during a slide it waits as the
  // pending text (a later one replaces it) until the slide ends.
  void SetText(const CString& text);
  // Starts a slide of that many glyphs to the left.
  void ScrollBy(int32_t glyphs);
  // The wrong-move frame for "wrong_move_time" painted frames and one more.
  void ShowWrongMove();

  bool IsSliding() const { return m_nTargetOffset < m_nCurrentOffset; }
  const std::vector<int32_t>& Glyphs() const { return m_Glyphs; }
  int32_t CurrentOffset() const { return m_nCurrentOffset; }
  int32_t TargetOffset() const { return m_nTargetOffset; }
  int32_t GlyphWidth() const { return m_nGlyphWidth; }
  const CString& PendingText() const { return m_sPending; }
  int32_t WrongMoveCountdown() const { return m_nWrongCountdown; }

  int32_t m_nScrollSpeed = 12;

 private:
  CeGLSprite m_sprBack;
  CeGLSprite m_sprNumbers;
  int32_t m_nGlyphWidth = 0;
  std::vector<int32_t> m_Glyphs;
  int32_t m_nLeftRightBorder = 0;
  int32_t m_nUpDownBorder = 0;
  int32_t m_nTargetOffset = 0;
  int32_t m_nCurrentOffset = 0;
  int32_t m_nWrongCountdown = -1;
  // The paint frame (GetPaintFrame) the countdown last stepped at.
  uint32_t m_nWrongPaintFrame = 0;
  int32_t m_nWrongTime = 3;
  uint32_t m_clrWrong = 0;
  int32_t m_nWrongThick = 0;
  int32_t m_nWrongXOffset = 0;
  int32_t m_nWrongYOffset = 0;
  CString m_sPending;
  bool m_bLaidOut = false;
};
