// CeScrollBar: the thumb-in-a-track that shows where a scrolling list stands
// and lets the player drag the thumb or tap the track. The list configures
// it (CEM_SET_SCROLL_INFO) and moves it (CEM_SET_SCROLL_POS); the player's
// moves go back to the notify target as CEM_SCROLL_POS.
#pragma once

#include <cstdint>

#include "gui/controls/scroll_info.h"
#include "gui/pen_targets.h"
#include "gui/sprite.h"
#include "gui/window.h"

// Create flags of a scroll bar (above the window's own).
constexpr uint32_t CE_SB_SHAPE_HIT = 0x10000;
constexpr uint32_t CE_SB_VERTICAL = 0x20000;
constexpr uint32_t CE_SB_HORIZONTAL = 0x40000;
constexpr uint32_t CE_SB_AUTO_INACTIVE = 0x80000;
constexpr uint32_t CE_SB_AUTO_HIDE = 0x100000;

// Thumb states.
constexpr int32_t CE_SB_THUMB_NORMAL = 1;
constexpr int32_t CE_SB_THUMB_PRESSED = 2;

struct SThumbImage {
  int32_t m_bLoaded = 0;
  uint32_t m_dwResId = 0;
  ECOLOR m_clrKey = 0xFF00FF;
  CeGLSprite m_spr;
};

class CeScrollBar : public CeWnd, public CePenTargets {
 public:
  CeScrollBar();
  ~CeScrollBar() override;

  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  // The track before and after the thumb, where a tap moves it (the thumb
  // itself is dragged).
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void OnCaptureLost(CeWnd* newCapture) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // 1 when done (the image may still have failed to load), 0 without a
  // resource set or with id 0.
  int32_t SetTrackImage(uint32_t resId, const efcRect* rect, int32_t sliceMode);
  // 1 when the state's image loaded, else 0.
  int32_t SetThumbImage(int32_t state, uint32_t resId, int32_t sliceMode);
  void SetScrollInfo(const SScrollInfo& info);
  void SetThumbState(int32_t state);
  // False only for an auto-inactive bar with nothing to scroll.
  bool IsActive() const;

  // Length of the track along the bar.
  int32_t TrackLength() const { return m_bVertical ? GetHeight() : GetWidth(); }
  // True while the thumb can be dragged to pick a position.
  bool CanDrag() const { return m_nUnitPixels > 0 && m_nUnitRange > 0; }

  SScrollInfo m_si;
  int32_t m_bVertical = 1;
  float m_fPixelsPerUnit = 1.0f;
  efcPoint m_ptGrab;
  SThumbImage m_aThumb[3];
  int32_t m_nThumbState = -1;
  efcRect m_rcThumb;
  efcRect m_rcTrack;
  CeGLSprite m_sprTrack;
  uint32_t m_dwTrackResId = 0;
  int32_t m_bShapeHitTest = 0;
  int32_t m_nSavedShown = -1;
  int32_t m_nMinThumb = 10;

 private:
  // The factor as an exact ratio: pixels per unit = m_nUnitPixels /
  // m_nUnitRange. Positions are worked out from it in integers, so a thumb
  // dragged to the end reports the range's end rather than one short of it.
  int32_t m_nUnitPixels = 1;
  int32_t m_nUnitRange = 1;

  bool HasNothingToScroll() const { return m_rcThumb.right == 0 && m_rcThumb.bottom == 0; }
  void InvalidateTrack();
  bool Inactive() const { return (m_dwCreateFlags & CE_SB_AUTO_INACTIVE) != 0 && HasNothingToScroll(); }
  int32_t ThumbStart() const { return m_bVertical ? m_rcThumb.top : m_rcThumb.left; }
  int32_t ThumbLength() const {
    return m_bVertical ? m_rcThumb.bottom - m_rcThumb.top : m_rcThumb.right - m_rcThumb.left;
  }
  // Places the thumb start along the bar, kept inside the track.
  void PlaceThumb(int32_t start);
  int32_t PositionOfThumb() const;
  // Takes the position from the thumb; reports it when it changed.
  void ReportThumbPosition();
  uint32_t BlitFlags(uint32_t* value) const;
  bool LoadThumb(SThumbImage& thumb);
};
