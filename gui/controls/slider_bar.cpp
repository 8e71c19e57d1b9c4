// The slider: range and value, thumb placement, pen dragging and jumping,
// and painting with images or the plain thumb.
#include "gui/controls/slider_bar.h"

#include <algorithm>
#include <cstdlib>

#include "gui/controls/scroll_info.h"

namespace {

// One colour set per thumb state, indexed by m_nThumbState: 0 disabled, 1 normal, 2 pressed. Paint
// uses it only when no thumb image loaded.
struct ThumbColors {
  ECOLOR fill, outline, inner;
};
const ThumbColors kPlainThumb[3] = {
    {ERgb(0x5A, 0x5A, 0x5A), ERgb(0x80, 0x80, 0x80), ERgb(0x6C, 0x6C, 0x6C)},
    {ERgb(0x5A, 0x62, 0x66), ERgb(0xFF, 0xFF, 0xFF), ERgb(0xDC, 0xDC, 0xDC)},
    {ERgb(0xC8, 0xD0, 0xD4), ERgb(0x00, 0x00, 0x00), ERgb(0x64, 0x64, 0x64)},
};

}  // namespace

// m_nThumbState keeps its default of -1 until Start sets it to normal.
CeSliderBar::CeSliderBar() { m_nClassType = CE_TYPE_SLIDERBAR; }

// Unloads the track and all three thumb states, including the ones SetThumbState loaded only
// later.
CeSliderBar::~CeSliderBar() {
  UnloadStateImage(m_Track);
  for (SButtonState& thumb : m_aThumb) UnloadStateImage(thumb);
}

// Shared tail of the three create paths: it reads the flags, loads the images, sizes the thumb,
// then recomputes the scale for that size.
void CeSliderBar::Start(uint32_t flags) {
  m_bShapeHitTest = (flags & CE_BTN_SHAPE_HIT) ? 1 : 0;
  // Vertical unless the horizontal flag is set and the force-vertical flag is not.
  m_bVertical = ((flags & CE_SLIDER_HORIZONTAL) && !(flags & CE_SLIDER_FORCE_VERTICAL)) ? 0 : 1;
  m_szThumb = efcSize{0, 0};
  m_bPlainThumb = 1;
  LoadStateImage(m_Track);
  // The normal thumb is tried first, so a single-sprite slider still gets its one image and size.
  static const int32_t kOrder[3] = {1, 2, 0};
  for (int32_t index : kOrder) {
    SButtonState& thumb = m_aThumb[index];
    // Single-sprite sliders hold only the current thumb image.
    if ((flags & CE_BTN_SINGLE_SPRITE) && index != 1) continue;
    if (!LoadStateImage(thumb)) continue;
    m_bPlainThumb = 0;
    int32_t width = 0, height = 0;
    thumb.m_spr.GetSize(-1, &width, &height);
    // The thumb box is the largest of the loaded images in each direction, so a state swap never
    // changes the hit rectangle.
    m_szThumb.width = std::max(m_szThumb.width, width);
    m_szThumb.height = std::max(m_szThumb.height, height);
  }
  // With no image at all the thumb is drawn as a rectangle: 10x6 on a vertical track, 6x10 on a
  // horizontal one.
  if (m_bPlainThumb) m_szThumb = m_bVertical ? efcSize{10, 6} : efcSize{6, 10};
  m_nThumbState = 1;
  // Keeps the current range but, through SetRange, puts the value back at the minimum.
  SetRange(m_nMin, m_nMin + m_nSpan);
}

int32_t CeSliderBar::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, uint32_t trackId,
                            const uint32_t thumbIds[3], const SAnimRecord* anim) {
  CeWnd::Create(id, rect, parent, flags);
  ResolveRelativeRect(m_rcWnd, m_pParent);
  // Resource ids are stored only when HaveResources holds; otherwise the states keep what they
  // had.
  if (HaveResources()) {
    m_Track.m_dwResId = trackId;
    for (int32_t i = 0; i < 3; ++i) {
      const uint32_t thumbId = thumbIds != nullptr ? thumbIds[i] : 0;
      m_aThumb[i].m_dwResId = thumbId;
      m_aThumb[i].m_bHasAnim = anim != nullptr ? 1 : 0;
      if (anim != nullptr) m_aThumb[i].m_anim = *anim;
    }
  }
  Start(flags);
  return 0;
}

int32_t CeSliderBar::CreateFromImages(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                      const CeGLSprite* track, const CeGLSprite* const thumbs[3],
                                      const SAnimRecord* anim) {
  CeWnd::Create(id, rect, parent, flags);
  ResolveRelativeRect(m_rcWnd, m_pParent);
  m_Track.m_pSourceImage = track;
  // A state with a source image gets the copied-image id, and one without gets 0.
  m_Track.m_dwResId = track != nullptr ? CeButton::kCopiedImage : 0;
  for (int32_t i = 0; i < 3; ++i) {
    const CeGLSprite* source = thumbs != nullptr ? thumbs[i] : nullptr;
    m_aThumb[i].m_pSourceImage = source;
    m_aThumb[i].m_dwResId = source != nullptr ? CeButton::kCopiedImage : 0;
    m_aThumb[i].m_bHasAnim = anim != nullptr ? 1 : 0;
    if (anim != nullptr) m_aThumb[i].m_anim = *anim;
  }
  Start(flags);
  return 0;
}

int32_t CeSliderBar::CreateFromInfo(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                    const SSliderInfo& info) {
  // The rect is used as given here; it is not resolved against the parent as in the other two
  // create paths.
  CeWnd::Create(id, rect, parent, flags);
  if (HaveResources()) {
    m_Track.m_dwResId = info.trackId;
    for (int32_t i = 0; i < 3; ++i) {
      m_aThumb[i].m_dwResId = info.thumb[i].resId;
      m_aThumb[i].m_anim = info.thumb[i].anim;
      m_aThumb[i].m_bHasAnim = 1;
    }
  }
  Start(flags);
  return 0;
}

// The ends may come in either order: SetRange(10, 4) gives min 4, span 6. The span is taken in 64
// bits and capped at INT32_MAX.
void CeSliderBar::SetRange(int32_t a, int32_t b) {
  m_nMin = std::min(a, b);
  const int64_t span = std::llabs(static_cast<int64_t>(a) - b);
  m_nSpan = static_cast<int32_t>(std::min<int64_t>(span, INT32_MAX));
  m_nValue = 0;
  const int32_t along = m_bVertical ? GetHeight() : GetWidth();
  const int32_t extent = m_bVertical ? m_szThumb.height : m_szThumb.width;
  // The track is the length the thumb's leading edge can travel. A thumb longer than the window
  // leaves a length of 1.
  m_nTrackLength = along - extent;
  if (m_nTrackLength < 0) m_nTrackLength = 1;
  // A range of one value has nowhere to move: the thumb rests at the start.
  m_fScale = m_nSpan == 0 ? 0.0f : static_cast<float>(m_nTrackLength) / static_cast<float>(m_nSpan);
  PlaceThumb();
  Invalidate();
}

bool CeSliderBar::SetValue(int32_t value) {
  // The value is stored as an offset from min, clamped to [0, span]. With min 4 and span 6,
  // SetValue(20) stores 6, so GetValue returns 10.
  int64_t offset = static_cast<int64_t>(value) - m_nMin;
  offset = std::clamp<int64_t>(offset, 0, m_nSpan);
  if (offset == m_nValue) return false;
  m_nValue = static_cast<int32_t>(offset);
  PlaceThumb();
  Invalidate();
  return true;
}

void CeSliderBar::PlaceThumb() {
  // The offset times the scale, truncated: value 25 at scale 2.0 puts the leading edge at 50.
  const int32_t at = static_cast<int32_t>(static_cast<float>(m_nValue) * m_fScale);
  if (m_bVertical) {
    // Along the axis the point is the thumb's leading edge; across it, the centre. ThumbRect reads
    // it the same way.
    m_ptThumb = efcPoint{GetWidth() / 2, at};
  } else {
    m_ptThumb = efcPoint{at, GetHeight() / 2};
  }
}

void CeSliderBar::SetThumbState(int32_t state, int32_t restart) {
  // Once disabled (0), the thumb never leaves that state through this method. States of 3 or more
  // also map to disabled.
  if (m_nThumbState == 0) return;
  const int32_t next = state >= 3 ? 0 : state;
  if (next != m_nThumbState) Invalidate();
  m_nThumbState = next;
  // A negative state is stored but loads and shows no image.
  if (next < 0) return;
  SButtonState& thumb = m_aThumb[next];
  // Images of the other states load lazily, the first time the thumb takes that state.
  if (!thumb.m_bLoaded && thumb.m_dwResId != 0) LoadStateImage(thumb);
  if (restart && thumb.m_bLoaded) {
    thumb.m_spr.SetFrame(0);
    thumb.m_spr.SetPlaying(1);
    Invalidate();
  }
}

efcRect CeSliderBar::ThumbRect() const {
  efcRect rect;
  if (m_bVertical) {
    rect.left = m_ptThumb.x - m_szThumb.width / 2;
    rect.top = m_ptThumb.y;
  } else {
    rect.left = m_ptThumb.x;
    rect.top = m_ptThumb.y - m_szThumb.height / 2;
  }
  rect.right = rect.left + m_szThumb.width;
  rect.bottom = rect.top + m_szThumb.height;
  return rect;
}

bool CeSliderBar::OnThumbHole(efcPoint pt) const {
  // Only with the shape hit flag. The pen point is turned into sprite coordinates and tested
  // against the current state's image.
  if (!m_bShapeHitTest || m_nThumbState < 0 || m_nThumbState > 2) return false;
  const SButtonState& thumb = m_aThumb[m_nThumbState];
  if (!thumb.m_bLoaded) return false;
  const efcRect rect = ThumbRect();
  return IsSpriteHole(thumb.m_spr, thumb.m_clrKey, pt.x - rect.left, pt.y - rect.top);
}

bool CeSliderBar::ValueFromPen(efcPoint pt, int32_t grab) {
  // A span of 0 gives a scale of 0, so the pen can never change the value.
  if (m_fScale <= 0.0f) return false;
  const int32_t along = m_bVertical ? pt.y : pt.x;
  // The pen coordinate less the grab offset, in units: y 53, grab 3, scale 2.0 gives 25, so the
  // value is min + 25.
  const float units = static_cast<float>(along - grab) / m_fScale;
  // Far outside the track the clamp decides; keep the conversion defined.
  const float bounded = std::clamp(units, -2.0e9f, 2.0e9f);
  const int64_t value = static_cast<int64_t>(m_nMin) + static_cast<int64_t>(bounded);
  return SetValue(static_cast<int32_t>(std::clamp<int64_t>(value, INT32_MIN, INT32_MAX)));
}

int32_t CeSliderBar::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  // A disabled or unset thumb lets the pen pass to other windows.
  if (!m_bShown || m_nThumbState <= 0) return CE_PEN_NOT_TAKEN;
  const efcRect rect = ThumbRect();
  if (pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom) {
    // A press on a transparent pixel of the thumb is swallowed without grabbing.
    if (OnThumbHole(pt)) return CE_PEN_TAKEN;
    SetThumbState(2, 1);
    SetCapture(this);
    // Remembers where on the thumb the pen landed, so dragging moves the thumb without a jump.
    m_ptGrab = efcPoint{pt.x - m_ptThumb.x, pt.y - m_ptThumb.y};
    NotifyOwner(CEM_PRESSED, this, m_dwId);
    return CE_PEN_TAKEN;
  }
  // A press on the track jumps the thumb's centre under the pen. A thumb 6 long gives an offset of
  // 3.
  const int32_t half = (m_bVertical ? m_szThumb.height : m_szThumb.width) / 2;
  if (ValueFromPen(pt, half)) {
    NotifyOwner(CEM_SLIDER_POS, reinterpret_cast<void*>(static_cast<intptr_t>(GetValue())), m_dwId);
  }
  return CE_PEN_TAKEN;
}

int32_t CeSliderBar::OnStylusMove(efcPoint pt, const SStylusEvent*) {
  // Only a drag that started on the thumb, and still holds capture, moves it.
  if (!m_bShown || m_nThumbState != 2 || GetCaptureWnd() != this) return CE_PEN_NOT_TAKEN;
  if (ValueFromPen(pt, m_bVertical ? m_ptGrab.y : m_ptGrab.x)) {
    NotifyOwner(CEM_SLIDER_POS, reinterpret_cast<void*>(static_cast<intptr_t>(GetValue())), m_dwId);
  }
  return CE_PEN_TAKEN;
}

void CeSliderBar::NotifyRelease() {
  if (IsValidWnd(m_pNotify)) {
    // The second message is sent only if both windows are still valid after the first. Without a
    // notify window both go to the parent.
    SendMessage(m_pNotify, CEM_RELEASED, this, m_dwId);
    if (IsValidWnd(this) && IsValidWnd(m_pNotify)) SendMessage(m_pNotify, CEM_COMMAND, this, m_dwId);
  } else {
    SendToParent(CEM_RELEASED, this, m_dwId);
    if (IsValidWnd(this)) SendToParent(CEM_COMMAND, this, m_dwId);
  }
}

int32_t CeSliderBar::OnStylusUp(efcPoint, const SStylusEvent*) {
  if (!m_bShown || m_nThumbState <= 0) return CE_PEN_NOT_TAKEN;
  // No capture check: every pen-up on an enabled slider, even after a track jump, sends released
  // and command.
  SetThumbState(1, 1);
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  NotifyRelease();
  return CE_PEN_TAKEN;
}

int32_t CeSliderBar::OnStylusDouble(efcPoint pt, const SStylusEvent*) {
  if (!m_bShown || m_nThumbState <= 0) return CE_PEN_NOT_TAKEN;
  SetThumbState(1, 1);
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  const efcRect rect = ThumbRect();
  // A double tap reports a command only on a solid pixel of the thumb.
  if (pt.x >= rect.left && pt.x < rect.right && pt.y >= rect.top && pt.y < rect.bottom && !OnThumbHole(pt)) {
    NotifyOwner(CEM_COMMAND, this, m_dwId);
  }
  return CE_PEN_TAKEN;
}

void CeSliderBar::OnCaptureLost(CeWnd*) { SetThumbState(1, 1); }

void CeSliderBar::OnTimer(int32_t) {
  // Repaints only when the animation frame actually changed.
  auto tick = [this](SButtonState& state) {
    if (!state.m_bLoaded) return;
    const int32_t frame = state.m_spr.GetCurrentFrame();
    state.m_spr.Tick();
    if (state.m_spr.GetCurrentFrame() != frame) Invalidate();
  };
  tick(m_Track);
  if (m_nThumbState >= 0 && m_nThumbState <= 2) tick(m_aThumb[m_nThumbState]);
}

void CeSliderBar::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (!m_bShown || !m_bCreated || surface == nullptr) return;
  const uint32_t flags = m_bTransparent ? EFX_COLORKEY : 0;
  if (m_Track.m_bLoaded) m_Track.m_spr.Draw(surface, -1, x, y, nullptr, flags, 0);
  const efcRect rect = ThumbRect();
  const int32_t left = x + rect.left, top = y + rect.top;
  if (m_nThumbState >= 0 && m_nThumbState <= 2 && m_aThumb[m_nThumbState].m_bLoaded) {
    m_aThumb[m_nThumbState].m_spr.Draw(surface, -1, left, top, nullptr, flags, 0);
  } else if (m_bPlainThumb && m_nThumbState >= 0 && m_nThumbState <= 2) {
    const ThumbColors& colors = kPlainThumb[m_nThumbState];
    ERect outer{left, top, left + m_szThumb.width, top + m_szThumb.height};
    surface->FillRect(&outer, colors.fill);
    surface->DrawRect(&outer, colors.outline);
    ERect inner{outer.left + 1, outer.top + 1, outer.right - 1, outer.bottom - 1};
    if (inner.right > inner.left && inner.bottom > inner.top) surface->DrawRect(&inner, colors.inner);
  }
}

void CeSliderBar::PaintOverlay(E2DSurface*, int32_t, int32_t, int32_t) {}

int32_t CeSliderBar::ProcessMessage(int32_t message, void* p, intptr_t n) {
  switch (message) {
    case CEM_RELEASE_GFX:
      CeWnd::ProcessMessage(message, p, n);
      // All four images are released, but on restore only the track and the current thumb come
      // back.
      for (SButtonState* state : {&m_Track, &m_aThumb[0], &m_aThumb[1], &m_aThumb[2]}) ReleaseStateImage(*state);
      return CE_MSG_NOT_HANDLED;
    case CEM_RESTORE_GFX: {
      CeWnd::ProcessMessage(message, p, n);
      // The thumbs of other states load when the thumb takes that state.
      bool restored = RestoreStateImage(m_Track);
      if (m_nThumbState >= 0 && m_nThumbState <= 2) restored = RestoreStateImage(m_aThumb[m_nThumbState]) || restored;
      if (restored) Invalidate();
      return CE_MSG_NOT_HANDLED;
    }
    case CEM_SET_SCROLL_POS:
      SetValue(static_cast<int32_t>(reinterpret_cast<intptr_t>(p)));
      return 0;
    case CEM_SLIDER_SET_MAX:
      // The current span becomes one end: with span 10 and p 50 the range is 10..50, and the value
      // resets.
      SetRange(m_nSpan, static_cast<int32_t>(reinterpret_cast<intptr_t>(p)));
      return 0;
    case CEM_SLIDER_SET_SPAN:
      // The range is 0..p, or p..0 for a negative p.
      SetRange(static_cast<int32_t>(reinterpret_cast<intptr_t>(p)), 0);
      return 0;
    case CEM_SET_SCROLL_INFO:
      if (const auto* info = static_cast<const SScrollInfo*>(p)) {
        SetRange(info->min, info->max);
        // The position is set after the range, because SetRange resets the value. A null info
        // changes nothing.
        SetValue(info->pos);
      }
      return 0;
    case CEM_SHOW:
      return CeWnd::ProcessMessage(message, p, n);
    default:
      // Messages the slider does not handle, other than show, go up to the parent.
      return PassToParent(message, p, n);
  }
}
