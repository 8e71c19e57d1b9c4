// CeSliderBar: a thumb dragged along a vertical or horizontal track to pick
// an integer in a range; each change by pen is reported with
// CEM_SLIDER_POS. It takes its range from the scroll messages (25, 65, 66,
// 81) like the scroll bar.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"

// Create flags: horizontal (only without 0x20000), shape hit test.
constexpr uint32_t CE_SLIDER_HORIZONTAL = 0x40000;
constexpr uint32_t CE_SLIDER_FORCE_VERTICAL = 0x20000;

// Messages that set the range: SetRange(current span, p) and SetRange(p, 0).
constexpr int32_t CEM_SLIDER_SET_MAX = 65;
constexpr int32_t CEM_SLIDER_SET_SPAN = 66;

struct SSliderThumbInfo {
  uint32_t resId;
  uint32_t unused;
  SAnimRecord anim;
};

struct SSliderInfo {
  uint32_t trackId;
  SSliderThumbInfo thumb[3];
};

class CeSliderBar : public CeWnd {
 public:
  CeSliderBar();
  ~CeSliderBar() override;

  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void OnCaptureLost(CeWnd* newCapture) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void PaintOverlay(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  using CeWnd::Create;

  // thumbIds: states 0 disabled, 1 normal, 2 pressed.
  virtual int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, uint32_t trackId,
                         const uint32_t thumbIds[3], const SAnimRecord* anim);
  virtual int32_t CreateFromImages(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                   const CeGLSprite* track, const CeGLSprite* const thumbs[3],
                                   const SAnimRecord* anim);
  virtual int32_t CreateFromInfo(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                 const SSliderInfo& info);

  void SetRange(int32_t a, int32_t b);
  // True when the value changed.
  bool SetValue(int32_t value);
  void SetThumbState(int32_t state, int32_t restart);
  int32_t GetValue() const { return m_nMin + m_nValue; }
  int32_t GetMin() const { return m_nMin; }
  int32_t GetMax() const { return m_nMin + m_nSpan; }

  int32_t m_nMin = 0;
  int32_t m_nSpan = 0;
  int32_t m_nValue = 0;
  int32_t m_bVertical = 1;
  float m_fScale = 1.0f;
  int32_t m_nTrackLength = 0;
  efcSize m_szThumb;
  int32_t m_bPlainThumb = 1;
  SButtonState m_aThumb[3];
  int32_t m_nThumbState = -1;
  efcPoint m_ptThumb;
  efcPoint m_ptGrab;
  SButtonState m_Track;
  int32_t m_bShapeHitTest = 0;

 private:
  void Start(uint32_t flags);
  void PlaceThumb();
  efcRect ThumbRect() const;
  bool OnThumbHole(efcPoint pt) const;
  // The value a pen coordinate along the axis means, offset by `grab`.
  bool ValueFromPen(efcPoint pt, int32_t grab);
  void NotifyRelease();
};
