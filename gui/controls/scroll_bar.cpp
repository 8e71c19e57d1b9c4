// The scroll bar: thumb geometry from the list's scroll state, the pen, and
// painting of the track and the thumb.
#include "gui/controls/scroll_bar.h"

#include <algorithm>

#include "foundation/result_codes.h"
#include "gui/controls/control_support.h"
#include "resources/app_context.h"

namespace {

// The image setters return 0 without loading anything when the app context's resource set is
// empty.
bool HaveResourceSet() { return GetAppContext().m_Resource.GetCount() > 0; }

bool HasSlices(const CeGLSprite& sprite) { return sprite.GetSliceInfo().mode != 0; }

}  // namespace

CeScrollBar::CeScrollBar() { m_nClassType = CE_TYPE_SCROLLBAR; }

// Capture is handed back first so it is not left pointing at a destroyed bar; then the track
// picture and all three thumb slots are released.
CeScrollBar::~CeScrollBar() {
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  m_sprTrack.Release(1);
  for (SThumbImage& thumb : m_aThumb) thumb.m_spr.Release(1);
}

// The thumb starts as the bar's top half. The bar is horizontal only when the horizontal flag is
// set without the vertical one; both or neither give a vertical bar.
int32_t CeScrollBar::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  int32_t result = CeWnd::Create(id, rect, parent, flags);
  if (result != 0) return result;
  m_rcThumb = efcRect{0, 0, GetWidth(), GetHeight() / 2};
  m_bShapeHitTest = (flags & CE_SB_SHAPE_HIT) != 0 ? 1 : 0;
  m_bVertical = ((flags & CE_SB_HORIZONTAL) != 0 && (flags & CE_SB_VERTICAL) == 0) ? 0 : 1;
  m_nThumbState = CE_SB_THUMB_NORMAL;
  return result;
}

// The track rectangle is taken before the load, so a failed load still moves the track. The id is
// kept only on success, because that is what CEM_RESTORE_GFX reloads.
int32_t CeScrollBar::SetTrackImage(uint32_t resId, const efcRect* rect, int32_t sliceMode) {
  if (!HaveResourceSet()) return 0;
  if (rect != nullptr) m_rcTrack = *rect;
  if (!LoadControlPicture(m_sprTrack, resId, sliceMode)) return 0;
  m_dwTrackResId = resId;
  return 1;
}

// The colour key of frame 0 is cached for the shape hit test in OnStylusDown.
bool CeScrollBar::LoadThumb(SThumbImage& thumb) {
  if (!LoadControlPicture(thumb.m_spr, thumb.m_dwResId)) return false;
  thumb.m_bLoaded = 1;
  thumb.m_clrKey = thumb.m_spr.GetColorKey(0);
  return true;
}

// Only slots 1 and 2 can be set. This reads m_bVertical, so it must run after Create.
int32_t CeScrollBar::SetThumbImage(int32_t state, uint32_t resId, int32_t sliceMode) {
  if (state < 1 || state > 2 || resId == 0 || !HaveResourceSet()) return 0;
  SThumbImage& thumb = m_aThumb[state];
  thumb.m_dwResId = resId;
  if (!LoadThumb(thumb)) return 0;
  if (sliceMode != 0 && thumb.m_spr.SetSliceMode(sliceMode) == 0) {
    // A sliced thumb cannot be drawn shorter than its two caps.
    int32_t width = m_bVertical ? GetWidth() : m_nMinThumb;
    int32_t height = m_bVertical ? m_nMinThumb : GetHeight();
    if (thumb.m_spr.CalcSlices(&width, &height, nullptr) == 0) {
      m_nMinThumb = m_bVertical ? height : width;
    }
  }
  return 1;
}

// For example, a length of 200 with a range of 50 and a minimum of 10 gives a thumb of 150 at one
// pixel per unit, so pos 20 spans 20..170. A range of 1000 gives a ratio of 190/1000 and a thumb
// of 10; pos 1000 then starts at 190 and ends at 200.
void CeScrollBar::SetScrollInfo(const SScrollInfo& info) {
  const bool wasInactive = Inactive();
  m_si = info;
  m_rcThumb = efcRect{0, 0, GetWidth(), GetHeight()};
  m_fPixelsPerUnit = 1.0f;
  m_nUnitPixels = 1;
  m_nUnitRange = 1;
  const int32_t length = TrackLength();
  const int64_t range = static_cast<int64_t>(info.max) - info.min;
  // A zero right and bottom is the shared "nothing to scroll" mark that Inactive and
  // HasNothingToScroll test.
  if (length < 1 || range < 1) {
    m_rcThumb.right = 0;
    m_rcThumb.bottom = 0;
  } else if (length <= m_nMinThumb) {
    // The track cannot hold even the shortest thumb: it fills the track and
    // there is nothing to drag (the ratio would be zero or negative).
    m_nUnitPixels = 0;
    m_fPixelsPerUnit = 0.0f;
  } else {
    // The range is capped to fit the integer ratio.
    const int32_t unitRange = static_cast<int32_t>(std::min<int64_t>(range, INT32_MAX));
    int32_t thumbLength;
    if (length < range + m_nMinThumb) {
      m_nUnitPixels = length - m_nMinThumb;
      m_nUnitRange = unitRange;
      m_fPixelsPerUnit = static_cast<float>(m_nUnitPixels) / static_cast<float>(m_nUnitRange);
      thumbLength = m_nMinThumb;
    } else {
      thumbLength = length - unitRange;
    }
    // The product is worked out in 64 bits, since pos times the pixel count can overflow 32 bits.
    const int32_t start = static_cast<int32_t>(static_cast<int64_t>(info.pos) * m_nUnitPixels / m_nUnitRange);
    if (m_bVertical) {
      m_rcThumb.top = start;
      m_rcThumb.bottom = start + thumbLength;
    } else {
      m_rcThumb.left = start;
      m_rcThumb.right = start + thumbLength;
    }
  }

  // The track comes and goes with something to scroll (Paint).
  if (Inactive() != wasInactive) InvalidateTrack();
  // m_nSavedShown is -1 while nothing is saved. It keeps the shown state from before the auto
  // hide, so a bar the caller hid stays hidden once there is something to scroll again.
  if ((m_dwCreateFlags & CE_SB_AUTO_INACTIVE) && (m_dwCreateFlags & CE_SB_AUTO_HIDE)) {
    if (HasNothingToScroll() && m_nSavedShown < 0) {
      m_nSavedShown = m_bShown;
      if (m_bShown) Show(0);
    } else if (!HasNothingToScroll() && m_nSavedShown >= 0) {
      if (m_bShown != m_nSavedShown) Show(m_nSavedShown);
      m_nSavedShown = -1;
    }
  }
}

void CeScrollBar::SetThumbState(int32_t state) {
  // Any other state becomes 0, and the pen slots refuse a bar in that state.
  m_nThumbState = (state == CE_SB_THUMB_NORMAL || state == CE_SB_THUMB_PRESSED) ? state : 0;
  m_aThumb[m_nThumbState].m_spr.SetFrame(0);
  Invalidate();
}

bool CeScrollBar::IsActive() const { return !Inactive(); }

void CeScrollBar::PlaceThumb(int32_t start) {
  const int32_t length = ThumbLength();
  // The upper clamp runs before the lower one, so a thumb longer than the track starts at 0.
  start = std::min(start, TrackLength() - length);
  start = std::max(start, 0);
  if (m_bVertical) {
    m_rcThumb.top = start;
    m_rcThumb.bottom = start + length;
  } else {
    m_rcThumb.left = start;
    m_rcThumb.right = start + length;
  }
}

int32_t CeScrollBar::PositionOfThumb() const {
  if (!CanDrag()) return m_si.pos;
  // This inverts the mapping in SetScrollInfo. With 190 pixels per 1000 units, a start of 190
  // gives exactly 1000.
  return static_cast<int32_t>(static_cast<int64_t>(ThumbStart()) * m_nUnitRange / m_nUnitPixels);
}

void CeScrollBar::InvalidateTrack() {
  Invalidate();
  // The track rectangle may reach outside the bar, so it is invalidated as well.
  if (m_rcTrack.right > m_rcTrack.left && m_rcTrack.bottom > m_rcTrack.top) Invalidate(&m_rcTrack);
}

void CeScrollBar::ReportThumbPosition() {
  const int32_t pos = PositionOfThumb();
  if (pos == m_si.pos) return;
  m_si.pos = pos;
  Invalidate();
  // The new position travels in the pointer argument and the bar's id in n.
  NotifyOwner(CEM_SCROLL_POS, reinterpret_cast<void*>(static_cast<intptr_t>(pos)), m_dwId);
}

void CeScrollBar::ListPenTargets(std::vector<SPenTarget>* out) {
  // The track where the bar draws one: a bar whose track is part of its
  // owner's picture shows the pen nothing of its own there.
  if (!IsActive() || HasNothingToScroll() || m_sprTrack.GetFrameCount() == 0) return;
  const int32_t start = ThumbStart();
  const int32_t end = m_bVertical ? m_rcThumb.bottom : m_rcThumb.right;
  const int32_t across = (m_bVertical ? GetWidth() : GetHeight()) / 2;
  // The stretch of the track the player sees, across the whole bar: its
  // middle is where the pen taps it.
  auto add = [&](int32_t from, int32_t to, const char* what) {
    // Stretches shorter than 3 pixels are left out.
    if (to - from < 3) return;
    const efcRect stretch = m_bVertical ? efcRect{0, from, 2 * across, to} : efcRect{from, 0, to, 2 * across};
    out->push_back(SPenTarget{stretch, what});
  };
  add(0, start, "the track before the thumb");
  add(end + 1, TrackLength(), "the track after the thumb");
}

int32_t CeScrollBar::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  // A negative state means the bar was never created; 0 is the state that SetThumbState gives to
  // values it does not know.
  if (!m_bShown || m_nThumbState <= 0 || Inactive()) return CE_PEN_NOT_TAKEN;
  // The edges count as inside the thumb.
  const bool inThumb = pt.x >= m_rcThumb.left && pt.x <= m_rcThumb.right && pt.y >= m_rcThumb.top &&
                       pt.y <= m_rcThumb.bottom;
  if (inThumb) {
    if (m_bShapeHitTest) {
      // Measured inside the thumb: the image is drawn over the thumb, not the bar.
      const SThumbImage& thumb = m_aThumb[m_nThumbState];
      // A transparent pixel of the thumb's picture lets the pen pass through to whatever lies
      // under the bar.
      if (thumb.m_bLoaded && IsSpriteHole(thumb.m_spr, thumb.m_clrKey, pt.x - m_rcThumb.left, pt.y - m_rcThumb.top)) {
        return CE_PEN_NOT_TAKEN;
      }
    }
    SetThumbState(CE_SB_THUMB_PRESSED);
    SetCapture(this);
    // The grab offset keeps the same point of the thumb under the pen while it is dragged.
    m_ptGrab = efcPoint{pt.x - m_rcThumb.left, pt.y - m_rcThumb.top};
    return CE_PEN_TAKEN;
  }
  SetThumbState(CE_SB_THUMB_PRESSED);
  SetCapture(this);
  // A tap on the track puts the thumb's start at the pen. The grab offset is then measured from
  // the moved thumb, so a drag that follows goes on from there.
  if (CanDrag()) PlaceThumb(m_bVertical ? pt.y : pt.x);
  m_ptGrab = efcPoint{pt.x - m_rcThumb.left, pt.y - m_rcThumb.top};
  ReportThumbPosition();
  return CE_PEN_TAKEN;
}

int32_t CeScrollBar::OnStylusMove(efcPoint pt, const SStylusEvent*) {
  // The bar follows the pen only while the pressed thumb still holds the capture.
  if (m_nThumbState != CE_SB_THUMB_PRESSED || GetCaptureWnd() != this || Inactive()) return CE_PEN_NOT_TAKEN;
  if (CanDrag()) PlaceThumb(m_bVertical ? pt.y - m_ptGrab.y : pt.x - m_ptGrab.x);
  ReportThumbPosition();
  return CE_PEN_TAKEN;
}

int32_t CeScrollBar::OnStylusUp(efcPoint, const SStylusEvent*) {
  if (!m_bShown || m_nThumbState <= 0 || Inactive()) return CE_PEN_NOT_TAKEN;
  SetThumbState(CE_SB_THUMB_NORMAL);
  // Capture is released only if this bar still holds it.
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  return CE_PEN_TAKEN;
}

// A double tap ends the press like a release.
int32_t CeScrollBar::OnStylusDouble(efcPoint pt, const SStylusEvent* event) { return OnStylusUp(pt, event); }

void CeScrollBar::OnCaptureLost(CeWnd*) {
  // A bar that loses the capture mid-drag shows its normal thumb again.
  if (m_nThumbState > 0) SetThumbState(CE_SB_THUMB_NORMAL);
}

uint32_t CeScrollBar::BlitFlags(uint32_t* value) const {
  // The colour key applies when the bar is transparent; *value carries the opacity, or 0 when
  // there is none.
  uint32_t flags = m_bTransparent ? EFX_COLORKEY : 0;
  *value = 0;
  if (m_nOpacity != 0) {
    flags |= EFX_OPACITY;
    *value = static_cast<uint32_t>(m_nOpacity);
  }
  return flags;
}

void CeScrollBar::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr || !m_bShown || m_nThumbState < 0) return;
  uint32_t value = 0;
  const uint32_t flags = BlitFlags(&value);
  // An inactive bar shows no track either: a track tells the player there
  // is more to see, and a list with nothing to scroll has none.
  if (m_sprTrack.GetFrameCount() > 0 && !Inactive()) {
    // The track may reach beyond the bar, but only as far as this pass
    // repaints: a translucent track drawn again over kept pixels darkens them.
    ERect savedClip;
    surface->GetClipRect(&savedClip);
    const ERect area = GetPaintArea(surface);
    surface->SetClipRect(&area);
    // A track the layout does not place runs the bar's length; a sliced
    // picture must be stretched either way, or its guide line shows.
    efcRect track = m_rcTrack;
    if (track.right <= track.left || track.bottom <= track.top) track = efcRect{0, 0, GetWidth(), GetHeight()};
    const int32_t trackWidth = track.right - track.left;
    const int32_t trackHeight = track.bottom - track.top;
    if (HasSlices(m_sprTrack)) {
      m_sprTrack.DrawStretched(surface, -1, x + track.left, y + track.top, trackWidth, trackHeight, flags, value);
    } else {
      // An unsliced track is cropped to the track size, not scaled.
      ERect source{0, 0, trackWidth, trackHeight};
      m_sprTrack.Draw(surface, -1, x + track.left, y + track.top, &source, flags, value);
    }
    surface->SetClipRect(&savedClip);
  }
  if (Inactive()) return;
  const SThumbImage& thumb = m_aThumb[m_nThumbState];
  const int32_t width = m_rcThumb.right - m_rcThumb.left;
  const int32_t height = m_rcThumb.bottom - m_rcThumb.top;
  // A bar with nothing to scroll has a zero-sized thumb, so no thumb is drawn.
  if (!thumb.m_bLoaded || width <= 0 || height <= 0) return;
  if (HasSlices(thumb.m_spr)) {
    thumb.m_spr.DrawStretched(surface, -1, x + m_rcThumb.left, y + m_rcThumb.top, width, height, flags, value);
  } else {
    ERect target{x + m_rcThumb.left, y + m_rcThumb.top, x + m_rcThumb.right, y + m_rcThumb.bottom};
    // An unsliced thumb image is scaled to fill the whole thumb rectangle.
    thumb.m_spr.DrawScaled(surface, -1, &target, nullptr, flags, value);
  }
}

void CeScrollBar::OnTimer(int32_t) {
  m_sprTrack.Tick();
  // The state is checked against the array bounds because it can be -1 before Create.
  if (m_nThumbState >= 0 && m_nThumbState <= 2 && m_aThumb[m_nThumbState].m_bLoaded) {
    m_aThumb[m_nThumbState].m_spr.Tick();
  }
}

int32_t CeScrollBar::ProcessMessage(int32_t message, void* p, intptr_t n) {
  switch (message) {
    case CEM_SET_SCROLL_POS: {
      const int32_t pos = static_cast<int32_t>(reinterpret_cast<intptr_t>(p));
      if (pos == m_si.pos) return 0;
      // The position is read back from the placed thumb, so m_si.pos takes what the thumb can show
      // after clamping. Nothing is sent back as CEM_SCROLL_POS, so the list is not told of a move
      // it asked for itself.
      if (CanDrag()) {
        PlaceThumb(static_cast<int32_t>(static_cast<int64_t>(pos) * m_nUnitPixels / m_nUnitRange));
        m_si.pos = PositionOfThumb();
      } else {
        m_si.pos = pos;
      }
      Invalidate();
      return 0;
    }
    case CEM_SET_SCROLL_INFO:
      if (p != nullptr) SetScrollInfo(*static_cast<const SScrollInfo*>(p));
      return 0;
    case CEM_RELEASE_GFX:
      ReleaseControlPicture(m_sprTrack, m_dwTrackResId);
      for (SThumbImage& thumb : m_aThumb) {
        // m_bLoaded is cleared only when the release reports success.
        if (thumb.m_bLoaded && ReleaseControlPicture(thumb.m_spr, thumb.m_dwResId)) thumb.m_bLoaded = 0;
      }
      return CeWnd::ProcessMessage(message, p, n);
    case CEM_RESTORE_GFX: {
      bool restored = RestoreControlPicture(m_sprTrack, m_dwTrackResId);
      for (SThumbImage& thumb : m_aThumb) {
        // Thumbs that are still loaded are skipped. A restored track also counts toward the
        // repaint.
        if (thumb.m_bLoaded || !RestoreControlPicture(thumb.m_spr, thumb.m_dwResId)) continue;
        thumb.m_bLoaded = 1;
        thumb.m_clrKey = thumb.m_spr.GetColorKey(0);
        restored = true;
      }
      if (restored) Invalidate();
      return CeWnd::ProcessMessage(message, p, n);
    }
    case CEM_SHOW:
      return CeWnd::ProcessMessage(message, p, n);
    default:
      // Messages the bar does not handle go to its parent.
      return PassToParent(message, p, n);
  }
}
