// The scrolling list's motion: approaching a requested position tick by tick,
// held scrolling, dragging with a rubber band beyond the ends, the spring
// back, the flick glide, and the pen gesture that tells taps for items from
// drags of the content. Time comes from the platform's millisecond timer,
// which tests replace with the fake clock.
#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "foundation/result_codes.h"
#include "gui/controls/button.h"
#include "gui/controls/scroll_wnd.h"
#include "resources/app_context.h"

namespace {

// A press is held back this long before it counts as a tap for an item, and
// a flick is measured over pen events no older than this.
constexpr uint32_t kHoldBackMs = 300;
// Vertical travel from the press that turns the contact into a drag.
constexpr int32_t kDragThreshold = 10;

int32_t Sign(int32_t v) { return v < 0 ? -1 : 1; }

// Where the content may stand beyond an end while dragged: half the overshoot,
// at most a quarter page.
int32_t RubberBand(int32_t y, const SScrollInfo& si) {
  const auto quarter = static_cast<int32_t>(static_cast<uint32_t>(si.page) / 4u);
  if (y < si.min) return si.min - std::min((si.min - y) / 2, quarter);
  if (y > si.max) return si.max + std::min((y - si.max) / 2, quarter);
  return y;
}

int32_t FrameMs() {
  const int32_t rate = GetAppContext().m_nFrameRate;
  return static_cast<int32_t>(1000u / static_cast<uint32_t>(rate > 0 ? rate : 30));
}

bool IsInside(CeWnd* wnd, CeWnd* ancestor) {
  for (CeWnd* w = wnd; IsValidWnd(w); w = w->m_pParent) {
    if (w == ancestor) return true;
  }
  return false;
}

}  // namespace

// ---------------------------------------------------------------------------
// Requests and positions

void CeScrollWnd::RequestScroll(int32_t x, int32_t y) {
  m_ptRequest = efcPoint{x, y};
  m_bScrollRequested = 1;
}

int32_t CeScrollWnd::SetScrollPos(int32_t x, int32_t y) {
  if (m_siH.total <= 0) x = m_siH.pos;
  if (m_siV.total <= 0) y = m_siV.pos;
  if (x == m_siH.pos && y == m_siV.pos) return CE_E_ANIM_END;
  if (x != m_siH.pos) SendMessage(m_apBar[1], CEM_SET_SCROLL_POS, reinterpret_cast<void*>(intptr_t{x}), m_dwId);
  if (y != m_siV.pos) SendMessage(m_apBar[0], CEM_SET_SCROLL_POS, reinterpret_cast<void*>(intptr_t{y}), m_dwId);
  m_siH.pos = x;
  m_siV.pos = y;
  if (!m_bOffsetPending) {
    m_bOffsetPending = 1;
    Invalidate();
  }
  MarkArrowsAtEnds();
  return 0;
}

void CeScrollWnd::DragTo(bool start, int32_t pressX, int32_t pressY, int32_t x, int32_t y) {
  if (start) {
    m_gesture.m_ptPress = efcPoint{pressX, pressY};
    m_gesture.m_ptDragStart = efcPoint{m_siH.pos, m_siV.pos};
    RequestScroll(m_siH.pos, m_siV.pos);
  }
  const efcPoint& press = m_gesture.m_ptPress;
  const efcPoint& origin = m_gesture.m_ptDragStart;
  m_gesture.m_ptDragTarget = efcPoint{origin.x + press.x - x, origin.y + press.y - y};
  RequestScroll(m_gesture.m_ptDragTarget.x, m_gesture.m_ptDragTarget.y);
}

void CeScrollWnd::StartFlick(int32_t dx, int32_t dy, int32_t span) {
  span = std::abs(span);
  m_nFlickSpan = span;
  if (span == 0) {
    for (int32_t axis = 0; axis < 2; ++axis) {
      m_aFlickSpeed[axis] = 0;
      m_aFlickDuration[axis] = 0;
    }
    return;
  }
  const int32_t distance[2] = {dy, dx};
  for (int32_t axis = 0; axis < 2; ++axis) {
    const SScrollInfo& si = axis == 0 ? m_siV : m_siH;
    if (!CanScroll(axis)) {
      m_aFlickSpeed[axis] = m_aFlickDecel[axis] = m_aFlickDuration[axis] = 0;
      continue;
    }
    const int64_t raw = static_cast<int64_t>(distance[axis]) * 1000 / span;
    const auto speed = static_cast<int32_t>(std::clamp<int64_t>(raw, -si.page, si.page));
    // Short content stops sooner: the glide covers less than a page.
    const int32_t decel = si.page > si.total / 2 ? -speed : static_cast<int32_t>(-int64_t{speed} * 60 / 100);
    m_aFlickSpeed[axis] = speed;
    m_aFlickDecel[axis] = decel;
    m_aFlickDuration[axis] = decel != 0 ? static_cast<int32_t>(-int64_t{1000} * speed / decel) : 0;
  }
  m_aFlickOffset[0] = m_aFlickOffset[1] = kNoOffset;
  m_nGlideElapsed = 0;
  // The glide runs in the ticks' motion step, which a resting drag may have
  // switched off already.
  RequestScroll(m_siH.pos, m_siV.pos);
}

void CeScrollWnd::GlideStep(bool* moved) {
  int32_t pos[2] = {m_siV.pos, m_siH.pos};
  for (int32_t axis = 0; axis < 2; ++axis) {
    const int32_t v = m_aFlickSpeed[axis];
    if (!CanScroll(axis) || m_nGlideElapsed >= m_aFlickDuration[axis] || std::abs(v) <= 2) continue;
    const int64_t t = m_nGlideElapsed;
    const auto offset = static_cast<int32_t>(t * (v + int64_t{m_aFlickDecel[axis]} * t / 2000) / 1000);
    const int32_t last = m_aFlickOffset[axis] == kNoOffset ? 0 : m_aFlickOffset[axis];
    pos[axis] += offset - last;
    m_aFlickOffset[axis] = offset;
    *moved = true;
  }
  if (pos[0] != m_siV.pos || pos[1] != m_siH.pos) SetScrollPos(pos[1], pos[0]);
}

bool CeScrollWnd::ApplyScroll() {
  if (m_gesture.m_nState == CeScrollGesture::kGliding) {
    RequestScroll(m_siH.pos, m_siV.pos);
    m_nGlideElapsed += FrameMs();
    if (CanScroll(1) && (m_siH.pos < m_siH.min || m_siH.pos > m_siH.max)) {
      m_ptRequest.x = m_siH.pos < m_siH.min ? m_siH.min : m_siH.max;
      m_gesture.m_nState = CeScrollGesture::kIdle;
    }
    if (CanScroll(0) && (m_siV.pos < m_siV.min || m_siV.pos > m_siV.max)) {
      m_ptRequest.y = m_siV.pos < m_siV.min ? m_siV.min : m_siV.max;
      m_gesture.m_nState = CeScrollGesture::kIdle;
    }
    if (m_nGlideElapsed < 0 || (m_nGlideElapsed >= m_aFlickDuration[0] && m_nGlideElapsed >= m_aFlickDuration[1])) {
      m_gesture.m_nState = CeScrollGesture::kIdle;
      return false;
    }
    bool moved = false;
    GlideStep(&moved);
    if (!moved) m_gesture.m_nState = CeScrollGesture::kIdle;
    return moved;
  }

  bool more = false;
  int32_t x = m_siH.pos;
  int32_t y = m_siV.pos;

  if (CanScroll(1)) {
    m_ptRequest.x = std::clamp(m_ptRequest.x, m_siH.min, std::max(m_siH.min, m_siH.max));
    const int32_t d = m_ptRequest.x - x;
    if (d != 0 && m_siH.max > m_siH.min) {
      if (std::abs(d) <= 2 || m_siH.page < 2 * std::abs(d)) {
        x = m_ptRequest.x;
      } else {
        const uint32_t tenth = static_cast<uint32_t>(m_siH.page) / 10u;
        double t = tenth == 0 ? 0.2 : 1.0 - double(d) * d / (double(tenth) * tenth);
        t = std::clamp(t, 0.2, 1.0);
        auto step = static_cast<int32_t>(d * t);
        if (std::abs(step) == 1 || std::abs(step) == 2) step = Sign(step) * 3;
        x += step;
        more = true;
      }
    }
  }

  if (CanScroll(0)) {
    const int32_t state = m_gesture.m_nState;
    if (state == CeScrollGesture::kDragging) {
      const int32_t d = m_gesture.m_ptDragTarget.y - y;
      y += d / 4;
      if (d != 0) more = true;
      if (y < m_siV.min || y > m_siV.max) {
        y = RubberBand(y, m_siV);
        more = true;
      }
      RequestScroll(m_gesture.m_ptDragTarget.x, m_gesture.m_ptDragTarget.y);
    } else {
      bool ease = true;
      int32_t target = m_ptRequest.y;
      if (m_gesture.m_nPrevState == CeScrollGesture::kDragging) {
        if (y >= m_siV.min && y <= m_siV.max) {
          ease = false;
        } else {
          target = RubberBand(y, m_siV);
          more = true;
        }
      }
      if (ease) {
        const int32_t d = target - y;
        if (d != 0 && std::abs(d) <= 2) {
          y = target;
        } else if (d != 0) {
          const uint32_t fifth = static_cast<uint32_t>(m_siV.page) / 5u;
          double f = fifth == 0 ? 0.8 : double(d) * d / (double(fifth) * fifth);
          f = std::clamp(f, 0.2, 0.8);
          auto step = static_cast<int32_t>(d * f);
          if (std::abs(step) < 3) step = Sign(d) * 3;
          y += step;
          more = true;
        }
        if (y < m_siV.min || y > m_siV.max) {
          m_ptRequest = efcPoint{m_ptRequest.x, y < m_siV.min ? m_siV.min : m_siV.max};
        }
      }
    }
  }

  if (x != m_siH.pos || y != m_siV.pos) SetScrollPos(x, y);
  return more;
}

// ---------------------------------------------------------------------------
// Held scrolling

void CeScrollWnd::ResetHoldCounters(int32_t axis) {
  if (axis == 0) {
    m_nHoldFramesV = m_speedV.framesBeforeFast;
    m_nHoldMaxV = m_speedV.maxFrames;
  } else {
    m_nHoldFramesH = m_speedH.framesBeforeFast;
    m_nHoldMaxH = m_speedH.maxFrames;
  }
}

void CeScrollWnd::StartHold(int32_t direction) {
  int32_t* flags[4] = {&m_bHoldUp, &m_bHoldDown, &m_bHoldLeft, &m_bHoldRight};
  if (direction < 0 || direction > 3 || *flags[direction]) return;
  *flags[direction] = 1;
  ResetHoldCounters(direction < 2 ? 0 : 1);
}

void CeScrollWnd::StopHold(int32_t direction) {
  int32_t* flags[4] = {&m_bHoldUp, &m_bHoldDown, &m_bHoldLeft, &m_bHoldRight};
  if (direction < 0 || direction > 3) return;
  *flags[direction] = 0;
  ResetHoldCounters(direction < 2 ? 0 : 1);
}

void CeScrollWnd::StopAllHolds() {
  m_bHoldUp = m_bHoldDown = m_bHoldLeft = m_bHoldRight = 0;
  // An arrow still down whose step runs holds no more once it is made.
  for (int32_t i = 0; i < 4; ++i) {
    m_aArrowHeld[i] = nullptr;
    m_aArrowHolds[i] = 0;
  }
  ResetHoldCounters(0);
  ResetHoldCounters(1);
}

void CeScrollWnd::TickHolds() {
  auto count = [](int32_t& frames, int32_t& maxFrames) {
    if (frames > 0) --frames;
    if (maxFrames > 0) {
      --maxFrames;
      return false;
    }
    return maxFrames == 0;
  };
  if ((m_bHoldUp || m_bHoldDown) && count(m_nHoldFramesV, m_nHoldMaxV)) {
    m_bHoldUp = m_bHoldDown = 0;
    ResetHoldCounters(0);
  }
  if ((m_bHoldLeft || m_bHoldRight) && count(m_nHoldFramesH, m_nHoldMaxH)) {
    m_bHoldLeft = m_bHoldRight = 0;
    ResetHoldCounters(1);
  }
}

// ---------------------------------------------------------------------------
// Arrow buttons

int32_t CeScrollWnd::NextRowEdge(int32_t direction, int32_t from) const {
  const int32_t page = GetHeight();
  const int32_t top = m_siV.min;
  const int32_t bottom = std::max(m_siV.min, m_siV.max);
  // A row the view cuts by a step or two, or by no more than a quarter of
  // its height, reads as shown already: a tap that only showed its rest
  // would seem lost to the player, so the row beyond it is the one asked
  // for (and the cut one comes wholly into view with it).
  constexpr int32_t kLeast = 3;
  int32_t edge = direction == 0 ? top : bottom;
  for (int32_t i = 0; i < m_arrScrollItems.GetSize(); ++i) {
    const CeWnd* item = m_arrScrollItems[i];
    if (!IsValidWnd(item) || item->m_rcWnd.bottom <= item->m_rcWnd.top) continue;
    const int32_t least = std::max(kLeast, (item->m_rcWnd.bottom - item->m_rcWnd.top) / 4);
    // Items stand where the last paint put them, at the applied position.
    if (direction == 0) {
      const int32_t rowTop = item->m_rcWnd.top + m_ptApplied.y;
      if (rowTop <= from - least && rowTop > edge) edge = rowTop;
    } else {
      const int32_t shown = item->m_rcWnd.bottom + m_ptApplied.y - page;
      if (shown >= from + least && shown < edge) edge = shown;
    }
  }
  edge = direction == 0 ? std::max(edge, from - page) : std::min(edge, from + page);
  return std::clamp(edge, top, bottom);
}

int32_t CeScrollWnd::ArrowStepTarget(int32_t direction, int32_t from) const { return NextRowEdge(direction, from); }

void CeScrollWnd::PressArrow(int32_t direction, CeWnd* arrow) {
  if (direction < 0 || direction > 3) return;
  m_aArrowHeld[direction] = IsValidWnd(arrow) ? arrow : nullptr;
  m_aArrowHolds[direction] = 1;
  // The hold runs on the ticks: a tap whose press and release arrive
  // between two of them (a window's mouse click) would move the content not
  // at all, and one that lasts a tick or two a few pixels. Each press makes
  // a step first, from where the content is going so that quick taps add
  // up; the hold takes over once the step is made (OnTimer), as its first
  // ticks would cut the step short.
  if (direction < 2 && CanScroll(0)) {
    const int32_t from = m_bScrollRequested ? m_ptRequest.y : m_siV.pos;
    const int32_t target = ArrowStepTarget(direction, from);
    if (target != from) {
      RequestScroll(m_siH.pos, target);
      return;
    }
  }
  StartHold(direction);
}

void CeScrollWnd::HoldArrowsOnceStepped() {
  if (m_bScrollRequested) return;
  for (int32_t i = 0; i < 4; ++i) {
    if (m_aArrowHolds[i]) StartHold(i);
  }
}

void CeScrollWnd::LetGoOfArrow(int32_t direction) {
  if (direction < 0 || direction > 3) return;
  // The step of the press goes on to its end; a hold stops where it is.
  StopHold(direction);
  m_aArrowHeld[direction] = nullptr;
  m_aArrowHolds[direction] = 0;
}

void CeScrollWnd::LetGoOfArrowsNoLongerPressed() {
  for (int32_t i = 0; i < 4; ++i) {
    if (!m_aArrowHolds[i]) continue;
    // A double tap, or the pen sliding off, ends the press without the
    // release the hold waits for; so does the arrow's end.
    const CeWnd* arrow = m_aArrowHeld[i];
    const bool pressed = arrow != nullptr && (arrow->m_nClassType != CE_TYPE_BUTTON ||
                                              static_cast<const CeButton*>(arrow)->GetState() == CE_BS_PRESSED);
    if (!pressed) LetGoOfArrow(i);
  }
}

void CeScrollWnd::MarkArrowsAtEnds() {
  static const char* const kAtEnd[4] = {"its list shows its start", "its list shows its end",
                                        "its list shows its left end", "its list shows its right end"};
  for (int32_t i = 0; i < 4; ++i) {
    if (m_aArrowId[i] == 0 || !IsValidWnd(m_pParent)) continue;
    CeWnd* arrow = m_pParent->FindChildById(m_aArrowId[i]);
    if (arrow == nullptr || arrow == this) continue;
    const SScrollInfo& si = i < 2 ? m_siV : m_siH;
    const bool atEnd = !CanScroll(i < 2 ? 0 : 1) || (i % 2 == 0 ? si.pos <= si.min : si.pos >= si.max);
    arrow->m_pszPenInert = atEnd ? kAtEnd[i] : nullptr;
  }
}

// ---------------------------------------------------------------------------
// Ticks

bool CeScrollWnd::OutsideRange() const {
  return (CanScroll(1) && (m_siH.pos < m_siH.min || m_siH.pos > m_siH.max)) ||
         (CanScroll(0) && (m_siV.pos < m_siV.min || m_siV.pos > m_siV.max));
}

bool CeScrollWnd::KeepScrolling() {
  // Content must never come to rest past its end: a glide whose last step
  // crossed the end, or a press that stopped a glide out there, keeps the
  // request so the next ticks ease it back.
  return ApplyScroll() || OutsideRange();
}

void CeScrollWnd::OnTimer(int32_t) {
  if (m_bFocusWhenShown && IsShownRecursively()) {
    // Again whenever the focus is lost to nothing (a box closing over the
    // screen refuses it, or drops it as it goes); until something else
    // takes it.
    CeWnd* focus = GetFocusWnd();
    CeWnd* owner = FindTabOwner(this);
    if (focus == nullptr && IsValidWnd(owner)) {
      owner->FocusTabStop(this, 1);
      if (!IsValidWnd(this)) return;
    } else if (focus != nullptr && focus != this && !IsItem(focus)) {
      m_bFocusWhenShown = 0;
    }
  }
  LetGoOfArrowsNoLongerPressed();
  if (m_bScrollRequested) m_bScrollRequested = KeepScrolling() ? 1 : 0;
  HoldArrowsOnceStepped();

  const int32_t stepV = m_nHoldFramesV > 0 ? m_speedV.firstStep : m_speedV.fastStep;
  const int32_t stepH = m_nHoldFramesH > 0 ? m_speedH.firstStep : m_speedH.fastStep;
  if (m_bHoldUp) RequestScroll(m_ptRequest.x, m_siV.pos - stepV);
  if (m_bHoldDown) RequestScroll(m_ptRequest.x, m_siV.pos + stepV);
  if (m_bHoldLeft) RequestScroll(m_siH.pos - stepH, m_ptRequest.y);
  if (m_bHoldRight) RequestScroll(m_siH.pos + stepH, m_ptRequest.y);
  const bool holding = m_bHoldUp || m_bHoldDown || m_bHoldLeft || m_bHoldRight;
  if (holding && m_bScrollRequested) m_bScrollRequested = KeepScrolling() ? 1 : 0;
  TickHolds();

  if (m_gesture.m_nState == CeScrollGesture::kPressed) ReplayOne();
  if (!IsValidWnd(this)) return;
  m_gesture.m_nPrevState = m_gesture.m_nState;
}

void CeScrollWnd::ReplayOne() {
  CeScrollGesture& g = m_gesture;
  if (g.m_queue.empty()) return;
  const SPenEvent event = g.m_queue.front();
  if (event.type == CeScrollGesture::kPress) {
    g.m_clock.Update();
    const bool tap = !IsScrollable() || g.m_nQueuedReleases > 0 || g.m_clock.GetTotal() - event.time > kHoldBackMs;
    if (!tap) return;
  }
  g.m_queue.pop_front();
  if (event.type == CeScrollGesture::kPress) --g.m_nQueuedPresses;
  if (event.type == CeScrollGesture::kRelease) --g.m_nQueuedReleases;
  if (event.type == CeScrollGesture::kMove) --g.m_nQueuedMoves;
  // Mode 1 lets the event pass the list's own pen slots on to the items.
  m_nStylusMode = 1;
  if (event.type == CeScrollGesture::kPress) {
    HitTestStylusDown(event.pt, &event.screen);
  } else if (event.type == CeScrollGesture::kRelease) {
    HitTestStylusUp(event.pt, &event.screen);
  } else {
    HitTestStylusMove(event.pt, &event.screen);
  }
  if (IsValidWnd(this)) m_nStylusMode = -1;
}

// ---------------------------------------------------------------------------
// Pen slots

int32_t CeScrollWnd::OnStylusDown(efcPoint pt, const SStylusEvent* event) {
  if (!(m_dwCreateFlags & CE_SW_PEN_DRAG) || !IsScrollable() || m_nStylusMode >= 0) return CE_PEN_NOT_TAKEN;
  SetStylusTarget(this);
  m_gesture.OnPen(CeScrollGesture::kPress, pt, event);
  return CE_PEN_TAKEN;
}

int32_t CeScrollWnd::OnStylusUp(efcPoint pt, const SStylusEvent* event) {
  if (!(m_dwCreateFlags & CE_SW_PEN_DRAG) || !IsScrollable() || m_nStylusMode >= 0) return CE_PEN_NOT_TAKEN;
  SetStylusTarget(nullptr);
  m_gesture.OnPen(CeScrollGesture::kRelease, pt, event);
  return CE_PEN_TAKEN;
}

int32_t CeScrollWnd::OnStylusMove(efcPoint pt, const SStylusEvent* event) {
  if (!(m_dwCreateFlags & CE_SW_PEN_DRAG) || !IsScrollable() || m_nStylusMode >= 0) return CE_PEN_NOT_TAKEN;
  m_gesture.OnPen(CeScrollGesture::kMove, pt, event);
  return CE_PEN_TAKEN;
}

int32_t CeScrollWnd::OnStylusDouble(efcPoint, const SStylusEvent*) { return CE_PEN_NOT_TAKEN; }

int32_t CeScrollWnd::OnWheel(efcPoint, const SStylusEvent*, int32_t, int32_t) { return CE_PEN_NOT_TAKEN; }

// ---------------------------------------------------------------------------
// The gesture

void CeScrollGesture::Reset() {
  m_nState = kIdle;
  m_nPrevState = kIdle;
  ClearQueue();
  m_history.clear();
}

void CeScrollGesture::ClearQueue() {
  m_queue.clear();
  m_nQueuedPresses = m_nQueuedReleases = m_nQueuedMoves = 0;
}

void CeScrollGesture::Queue(const SPenEvent& event) {
  m_queue.push_back(event);
  if (event.type == kPress) ++m_nQueuedPresses;
  if (event.type == kRelease) ++m_nQueuedReleases;
  if (event.type == kMove) ++m_nQueuedMoves;
}

bool CeScrollGesture::MeasureFlick(uint32_t now, const SPenEvent& release, int32_t* dx, int32_t* dy,
                                   int32_t* span) const {
  if (m_history.empty() || now - m_history.back().time > kHoldBackMs) return false;
  int32_t sumX = 0;
  int32_t sumY = 0;
  bool turnedX = false;
  bool turnedY = false;
  efcPoint newer = release.pt;
  uint32_t oldest = now;
  for (size_t i = m_history.size(); i-- > 0;) {
    const SPenEvent& older = m_history[i];
    const int32_t stepX = older.pt.x - newer.x;
    const int32_t stepY = older.pt.y - newer.y;
    // A step against the sum so far means the pen turned: the flick is the
    // straight stroke after the turn.
    if (!turnedX) {
      if (sumX == 0 || (stepX < 0) == (sumX < 0) || stepX == 0) {
        sumX += stepX;
      } else {
        turnedX = true;
      }
    }
    if (!turnedY) {
      if (sumY == 0 || (stepY < 0) == (sumY < 0) || stepY == 0) {
        sumY += stepY;
      } else {
        turnedY = true;
      }
    }
    newer = older.pt;
    oldest = older.time;
    if ((turnedX && turnedY) || i == 0 || now - m_history[i - 1].time > kHoldBackMs) break;
  }
  *dx = m_pOwner->CanScroll(1) ? sumX : 0;
  *dy = m_pOwner->CanScroll(0) ? sumY : 0;
  *span = static_cast<int32_t>(now - oldest);
  return true;
}

int32_t CeScrollGesture::OnPen(int32_t type, efcPoint pt, const SStylusEvent* screen) {
  m_clock.Update();
  SPenEvent event;
  event.type = type;
  event.time = m_clock.GetTotal();
  event.pt = pt;
  if (screen != nullptr) event.screen = *screen;

  if (type == kPress) {
    // A press while gliding only stops the glide.
    if (m_nState != kGliding) Queue(event);
    m_history.clear();
    m_history.push_back(event);
    m_nState = kPressed;
    return m_nState;
  }

  if (type == kMove) {
    if (m_nState == kGliding) return 0;
    bool dragging = m_nState == kDragging ||
                    (!m_history.empty() && m_history.front().type == kPress &&
                     std::abs(event.screen.y - m_history.front().screen.y) > kDragThreshold);
    if (dragging) {
      CeWnd* capture = GetCaptureWnd();
      if (capture != nullptr && IsInside(capture, m_pOwner)) {
        // The item that showed its pressed look returns to normal.
        if (capture->m_nClassType == CE_TYPE_BUTTON) static_cast<CeButton*>(capture)->SetState(CE_BS_NORMAL, 1);
        SetCapture(nullptr);
      }
      if (!m_pOwner->CanScroll(0)) dragging = false;
    }
    m_history.push_back(event);
    if (dragging) {
      ClearQueue();
      const bool start = m_nState == kPressed;
      m_nState = kDragging;
      m_pOwner->DragTo(start, m_history.front().pt.x, m_history.front().pt.y, pt.x, pt.y);
    } else {
      Queue(event);
      m_nState = kPressed;
    }
    return m_nState;
  }

  Queue(event);
  int32_t dx = 0;
  int32_t dy = 0;
  int32_t span = 0;
  if (m_nState == kDragging && MeasureFlick(event.time, event, &dx, &dy, &span) &&
      (std::abs(dx) > kDragThreshold || std::abs(dy) > kDragThreshold) && span > 0) {
    ClearQueue();
    m_nState = kGliding;
    m_pOwner->StartFlick(dx, dy, span);
  } else {
    m_nState = kPressed;
  }
  m_history.clear();
  return m_nState;
}
