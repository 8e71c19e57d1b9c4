// Pen and wheel routing: stylus target, capture window, modal top, then hit
// testing down the tree, the deepest window under the pen asked first and
// the event climbing back towards the root until someone consumes it.
#include "foundation/result_codes.h"
#include "gui/window.h"
#include "gui/window_internal.h"

namespace {

// The kinds pick the handler in CallPen; every value other than kDown, kUp, kMove and kDouble
// reaches OnWheel, so kWheel works as the default branch.
enum PenKind { kDown, kUp, kMove, kDouble, kWheel };

// Target, capture and modal top are used only when they and every ancestor
// are shown and the window is not running an effect.
bool IsUsable(CeWnd* wnd) {
  // IsValidWnd is tested first, so a null or invalid pointer fails before any member is read, and
  // Route falls through to its next stage.
  return IsValidWnd(wnd) && wnd->m_bShown && !wnd->m_bEffect && wnd->IsShownRecursively();
}

// Inclusive at both ends: a point on the right or bottom edge line still hits.
bool InHitRect(const CeWnd* child, efcPoint pt, efcPoint* relative) {
  // The hit rectangle is the window rectangle grown by the hit margin on each side, in the
  // parent's coordinates: m_rcWnd left 10 and right 50 with margins 4 and 6 accept x from 6 to 56.
  int32_t left = child->m_rcWnd.left - child->m_rcHitMargin.left;
  int32_t top = child->m_rcWnd.top - child->m_rcHitMargin.top;
  int32_t right = child->m_rcWnd.right + child->m_rcHitMargin.right;
  int32_t bottom = child->m_rcWnd.bottom + child->m_rcHitMargin.bottom;
  if (pt.x < left || pt.x > right || pt.y < top || pt.y > bottom) return false;
  // The relative point is measured from the margin-grown corner: with left 10 and margin 4, pt.x
  // 12 becomes 6.
  relative->x = pt.x - left;
  relative->y = pt.y - top;
  return true;
}

}  // namespace

// Sends one event to this window's own handler without looking at its children; reserved and wheel
// reach only OnWheel, and callers treat a result of 0 as consumed.
int32_t CeWnd::CallPen(int kind, efcPoint pt, const SStylusEvent* event, int32_t reserved,
                       int32_t wheel) {
  switch (kind) {
    case kDown:
      return OnStylusDown(pt, event);
    case kUp:
      return OnStylusUp(pt, event);
    case kMove:
      return OnStylusMove(pt, event);
    case kDouble:
      return OnStylusDouble(pt, event);
    default:
      return OnWheel(pt, event, reserved, wheel);
  }
}

// pt is in this window's coordinates. A hidden window, one running an effect, or one in stylus
// mode 0 answers CE_E_FAIL, so its parent goes on to the next child or to itself.
int32_t CeWnd::HitTest(int kind, efcPoint pt, const SStylusEvent* event, int32_t reserved,
                       int32_t wheel) {
  if (!m_bShown || m_bEffect || m_nStylusMode == 0) return CE_E_FAIL;
  // A negative stylus mode lets this window see the event before its children. A 0 ends the
  // search; otherwise the children are tried, and this handler is called a second time at the end
  // if none consumes it.
  if (m_nStylusMode < 0 && CallPen(kind, pt, event, reserved, wheel) == 0) return 0;
  // Skips invalid, hidden and mode-0 children, and recurses with the point made relative to the
  // child's hit rectangle; true only when the child's subtree returns 0.
  auto tryChild = [&](CeWnd* child) {
    if (!IsValidWnd(child) || !child->m_bShown || child->m_nStylusMode == 0) return false;
    efcPoint relative{};
    if (!InHitRect(child, pt, &relative)) return false;
    return child->HitTest(kind, relative, event, reserved, wheel) == 0;
  };
  if (m_dwCreateFlags & CE_WF_TOPMOST_HIT) {
    // Covers the indexes that existed when the visit began.
    for (int32_t i = m_Children.GetSize() - 1; i >= 0; --i) {
      // A handler may remove children during the visit; an index now past the end is skipped
      // rather than read.
      if (i >= m_Children.GetSize()) continue;
      if (tryChild(m_Children[i])) return 0;
    }
  } else {
    // GetSize is read on each pass, so children added during the visit are tried too.
    for (int32_t i = 0; i < m_Children.GetSize(); ++i) {
      if (tryChild(m_Children[i])) return 0;
    }
  }
  // No child consumed the event, so this window's own handler decides; through the recursion the
  // event climbs back parent by parent.
  return CallPen(kind, pt, event, reserved, wheel);
}

// The first usable receiver in this order gets the event: stylus target, capture, modal top, then
// this window's own tree.
int32_t CeWnd::Route(int kind, efcPoint pt, const SStylusEvent* event, int32_t reserved,
                     int32_t wheel) {
  WindowFramework& fw = Framework();
  CeWnd* target = fw.stylusTarget;
  if (IsUsable(target)) {
    efcPoint local = pt;
    target->ScreenToClientPoint(local);
    // Only a pen-down on the stylus target is hit tested, so a child of the target can take it;
    // up, move, double and wheel go straight to the target's handler.
    if (kind == kDown) return target->HitTest(kind, local, event, reserved, wheel);
    return target->CallPen(kind, local, event, reserved, wheel);
  }
  CeWnd* capture = fw.capture;
  // A capture inside a scrollable, pen-dragged list is passed over, so the event reaches the modal
  // top or the tree and the list can drag.
  if (IsUsable(capture) && !IsCaptureInScrollingList(capture)) {
    efcPoint local = pt;
    capture->ScreenToClientPoint(local);
    // The capture's result is ignored: the event counts as consumed whatever the handler returned.
    capture->CallPen(kind, local, event, reserved, wheel);
    return 0;
  }
  CeWnd* modalTop = fw.modalTop;
  if (IsUsable(modalTop)) {
    efcPoint local = pt;
    modalTop->ScreenToClientPoint(local);
    // With a usable modal top, the rest of the tree is never searched, even when the modal window
    // declines.
    return modalTop->HitTest(kind, local, event, reserved, wheel);
  }
  // pt is passed on without conversion.
  return HitTest(kind, pt, event, reserved, wheel);
}

// The Route and HitTest wrappers below each fix the kind; every non-wheel event passes 0 for
// reserved and wheel.
int32_t CeWnd::RouteStylusDown(efcPoint pt, const SStylusEvent* event) {
  return Route(kDown, pt, event, 0, 0);
}
int32_t CeWnd::RouteStylusUp(efcPoint pt, const SStylusEvent* event) {
  return Route(kUp, pt, event, 0, 0);
}
int32_t CeWnd::RouteStylusMove(efcPoint pt, const SStylusEvent* event) {
  return Route(kMove, pt, event, 0, 0);
}
int32_t CeWnd::RouteStylusDouble(efcPoint pt, const SStylusEvent* event) {
  return Route(kDouble, pt, event, 0, 0);
}
int32_t CeWnd::RouteWheel(efcPoint pt, const SStylusEvent* event, int32_t reserved,
                          int32_t wheel) {
  return Route(kWheel, pt, event, reserved, wheel);
}

int32_t CeWnd::HitTestStylusDown(efcPoint pt, const SStylusEvent* event) {
  return HitTest(kDown, pt, event, 0, 0);
}
int32_t CeWnd::HitTestStylusUp(efcPoint pt, const SStylusEvent* event) {
  return HitTest(kUp, pt, event, 0, 0);
}
int32_t CeWnd::HitTestStylusMove(efcPoint pt, const SStylusEvent* event) {
  return HitTest(kMove, pt, event, 0, 0);
}
int32_t CeWnd::HitTestStylusDouble(efcPoint pt, const SStylusEvent* event) {
  return HitTest(kDouble, pt, event, 0, 0);
}
int32_t CeWnd::HitTestWheel(efcPoint pt, const SStylusEvent* event, int32_t reserved,
                            int32_t wheel) {
  return HitTest(kWheel, pt, event, reserved, wheel);
}

// Positive ticks set mode 0, which makes HitTest refuse this window and its parent skip it. Zero
// or negative sets the count to -1 and mode 1, meaning children first and then itself.
void CeWnd::BlockStylus(int32_t ticks) {
  if (ticks <= 0) {
    m_nStylusBlockTicks = -1;
    m_nStylusMode = 1;
  } else {
    m_nStylusBlockTicks = ticks;
    m_nStylusMode = 0;
  }
}

// An invalid pointer becomes null, so passing one releases the capture.
void SetCapture(CeWnd* wnd) {
  WindowFramework& fw = Framework();
  CeWnd* next = IsValidWnd(wnd) ? wnd : nullptr;
  // The holder always hears it, even when it takes the capture again.
  if (IsValidWnd(fw.capture)) fw.capture->OnCaptureLost(next);
  // The old holder is told with the new holder as the argument before the field changes.
  fw.capture = next;
}

// Route checks usability on every event, so a target that is hidden later is simply passed over.
void SetStylusTarget(CeWnd* wnd) { Framework().stylusTarget = IsValidWnd(wnd) ? wnd : nullptr; }

// With no callback set, IsCaptureInScrollingList always answers 0 and a capture is never bypassed.
void SetScrollableCheck(int32_t (*isScrollable)(CeWnd* scrollWnd)) {
  Framework().isScrollable = isScrollable;
}

// Created with this flag a scrolling list drags with the pen.
static constexpr uint32_t kScrollDragsWithPen = 0x10000;

// Only the nearest scroll-window ancestor, or the capture itself, is checked: it needs
// kScrollDragsWithPen and a nonzero answer from the callback.
int32_t IsCaptureInScrollingList(CeWnd* capture) {
  if (!IsValidWnd(capture)) return 0;
  CeWnd* list = CeWnd::FindAncestorOfType(capture, CE_TYPE_SCROLLWND);
  if (list == nullptr || !(list->m_dwCreateFlags & kScrollDragsWithPen)) return 0;
  auto isScrollable = Framework().isScrollable;
  return isScrollable != nullptr && isScrollable(list) != 0 ? 1 : 0;
}

// Starts at wnd itself and climbs through m_pParent, so the nearest match wins; nullptr when the
// climb reaches a non-valid pointer first.
CeWnd* CeWnd::FindAncestorOfType(CeWnd* wnd, int32_t classType) {
  for (CeWnd* w = wnd; IsValidWnd(w); w = w->m_pParent) {
    if (w->m_nClassType == classType) return w;
  }
  return nullptr;
}

// Either test alone is enough: wnd or any ancestor being other, or having id as its m_dwId.
int32_t IsSelfOrAncestor(CeWnd* wnd, CeWnd* other, int32_t id) {
  for (CeWnd* w = wnd; IsValidWnd(w); w = w->m_pParent) {
    if (w == other || w->m_dwId == id) return 1;
  }
  return 0;
}

// Descends to the deepest window containing pt without calling any handler; when no child contains
// the point, wnd itself is the answer.
CeWnd* CeWnd::WindowFromPoint(CeWnd* wnd, efcPoint pt, int32_t shownOnly) {
  if (!IsValidWnd(wnd)) return nullptr;
  if (shownOnly && !wnd->m_bShown) return nullptr;
  bool topmostFirst = (wnd->m_dwCreateFlags & CE_WF_TOPMOST_HIT) != 0;
  int32_t count = wnd->m_Children.GetSize();
  for (int32_t k = 0; k < count; ++k) {
    // Same order as HitTest: with topmostFirst and count 3, k = 0, 1, 2 reads indexes 2, 1, 0.
    CeWnd* child = wnd->m_Children[topmostFirst ? count - 1 - k : k];
    if (!IsValidWnd(child)) continue;
    if (shownOnly && !child->m_bShown) continue;
    // Only plain CE_TYPE_WND children in stylus mode 0 are skipped; other types in mode 0 can
    // still be found.
    if (child->m_nClassType == CE_TYPE_WND && child->m_nStylusMode == 0) continue;
    efcPoint relative{};
    // The first containing child ends the loop; later siblings are not tried even if the descent
    // stops at that child.
    if (InHitRect(child, pt, &relative)) return WindowFromPoint(child, relative, shownOnly);
  }
  return wnd;
}
