// The one navigation rule: how the area keys and the arrows move the focus
// through a container's tab order, the same on every screen, box and game
// (see NavigateByKey in window.h). Screens declare only what differs between
// them: their tab order and the areas of its members.
#include <algorithm>
#include <cstdint>
#include <cstdlib>

#include "gui/window.h"
#include "gui/window_internal.h"

namespace {

bool IsCandidate(const CeWnd* wnd) {
  if (!IsValidWnd(wnd) || !wnd->m_bCreated) return false;
  auto* member = const_cast<CeWnd*>(wnd);
  return member->IsShownRecursively() && member->IsFocusable() != 0;
}

// The member of `container` that is `wnd` or holds it, the innermost one: a
// game window in its own tab order holds its answers, but the answer is the
// member the focus is on.
CeWnd* MemberHolding(const CeWnd& container, const CeWnd* wnd) {
  for (const CeWnd* at = wnd; at != nullptr && IsValidWnd(at); at = at->m_pParent) {
    if (container.IndexOfTabStop(const_cast<CeWnd*>(at)) >= 0) return const_cast<CeWnd*>(at);
    if (at == &container) break;
  }
  return nullptr;
}

// Where a key moves from: the member holding `from` (the focus when null),
// else the member the tab order last focused (`*last` then true). `origin`
// gets the window whose place the arrows measure from (a list's row rather
// than the whole list).
CeWnd* NavigationStart(const CeWnd& container, const CeWnd* from, const CeWnd** origin, bool* last) {
  *last = false;
  if (from == nullptr) from = GetFocusWnd();
  // A member hidden or disabled meanwhile holds the focus no longer.
  if (CeWnd* member = MemberHolding(container, from); IsCandidate(member)) {
    *origin = from;
    return member;
  }
  if (container.m_nTabIndex < 0 || container.m_nTabIndex >= container.m_TabStops.GetSize()) return nullptr;
  CeWnd* member = container.m_TabStops[container.m_nTabIndex];
  if (!IsCandidate(member)) return nullptr;
  *origin = member;
  *last = true;
  return member;
}

bool IsBeyond(const efcRect& from, const efcRect& to, int32_t code) {
  switch (code) {
    case CE_KEY_LEFT: return (from.right > to.right || from.left >= to.right) && from.left > to.left;
    case CE_KEY_RIGHT: return (from.left < to.left || from.right <= to.left) && from.right < to.right;
    case CE_KEY_UP: return (from.bottom > to.bottom || from.top >= to.bottom) && from.top > to.top;
    case CE_KEY_DOWN: return (from.top < to.top || from.bottom <= to.top) && from.bottom < to.bottom;
    default: return false;
  }
}

bool Horizontal(int32_t code) { return code == CE_KEY_LEFT || code == CE_KEY_RIGHT; }

// Whether `to` lies across from `from`, level with it for Left and Right,
// above or below it for Up and Down.
bool InBeam(const efcRect& from, const efcRect& to, int32_t code) {
  if (Horizontal(code)) return to.top < from.bottom && from.top < to.bottom;
  return to.left < from.right && from.left < to.right;
}

// Smaller is nearer. The gap along the arrow weighs far more than the offset
// across it, so the arrow stops at the next row that way rather than skip it
// for a farther control more in line.
int64_t Distance(const efcRect& from, const efcRect& to, int32_t code) {
  int64_t along = 0;
  switch (code) {
    case CE_KEY_LEFT: along = from.left - to.right; break;
    case CE_KEY_RIGHT: along = to.left - from.right; break;
    case CE_KEY_UP: along = from.top - to.bottom; break;
    default: along = to.top - from.bottom; break;
  }
  if (along < 0) along = 0;
  const int64_t across = Horizontal(code) ? (int64_t{to.top} + to.bottom) - (int64_t{from.top} + from.bottom)
                                          : (int64_t{to.left} + to.right) - (int64_t{from.left} + from.right);
  const int64_t half = std::llabs(across) / 2;
  return 13 * along * along + half * half;
}

// Reading order: a control wholly above another comes first, and of two
// level with each other the one on the left.
bool ReadsBefore(const efcRect& a, const efcRect& b) {
  if (a.bottom <= b.top) return true;
  if (b.bottom <= a.top) return false;
  return a.left < b.left;
}

// Gives `board` a board key of `container`, and remembers the press it took
// for its release.
int32_t PressBoardKey(CeWnd* container, CeWnd* board, int32_t code) {
  const CeWndRef holder(container);
  const CeWndRef taker(board);
  const int32_t taken = board->OnKeyDown(code);
  auto& presses = Framework().boardPresses;
  presses.erase(std::remove_if(presses.begin(), presses.end(),
                               [&](const WindowFramework::BoardPress& press) {
                                 CeWnd* from = press.container.Get();
                                 return from == nullptr || (from == container && press.code == code);
                               }),
                presses.end());
  if (taken != 0 && holder.Get() != nullptr && taker.Get() != nullptr) {
    presses.push_back(WindowFramework::BoardPress{code, holder, taker});
  }
  return taken;
}

}  // namespace

int32_t ReleaseBoardKey(CeWnd* container, int32_t code) {
  auto& presses = Framework().boardPresses;
  for (size_t i = 0; i < presses.size(); ++i) {
    if (presses[i].code != code || presses[i].container.Get() != container) continue;
    CeWnd* board = presses[i].board.Get();
    presses.erase(presses.begin() + static_cast<ptrdiff_t>(i));
    return board != nullptr ? board->OnKeyUp(code) : CE_KEY_NOT_TAKEN;
  }
  return CE_KEY_NOT_TAKEN;
}

void CeWnd::SetBoardKeys(CeWnd* taker) {
  boardKeys_.Set(IsValidWnd(taker) ? taker : nullptr);
  m_nTabArea = boardKeys_.IsSet() ? CE_TAB_AREA_BOARD : CE_TAB_AREA_INHERIT;
}

CeWnd* CeWnd::FindBoardWithKeys(const CeWnd* from) {
  const CeWnd* at = from != nullptr ? from : GetFocusWnd();
  // A game window that its field stands for in its own order holds the
  // board's keys while it holds the focus itself.
  if (at == this && IndexOfTabStop(this) < 0 && boardKeys_.Get() != nullptr) return this;
  const CeWnd* origin = nullptr;
  bool offTheOrder = false;
  CeWnd* current = NavigationStart(*this, from, &origin, &offTheOrder);
  return current != nullptr && current->boardKeys_.Get() != nullptr ? current : nullptr;
}

CeWnd* CeWnd::FindFocusedTabStop() const { return MemberHolding(*this, GetFocusWnd()); }

int32_t CeWnd::GetTabArea(const CeWnd* member) const {
  for (const CeWnd* at = member; at != nullptr && IsValidWnd(at); at = at->m_pParent) {
    if (at->m_nTabArea != CE_TAB_AREA_INHERIT) return at->m_nTabArea;
    // The container's own area is its place in an outer order, not the
    // area of what it holds.
    if (at == this || at->m_pParent == this) break;
  }
  return CE_TAB_AREA_MAIN;
}

CeWnd* CeWnd::FindNavigationTarget(int32_t code, const CeWnd* from) {
  if (!IsArrowKey(code) && !IsAreaKey(code)) return nullptr;
  const CeWnd* origin = nullptr;
  bool offTheOrder = false;
  CeWnd* current = NavigationStart(*this, from, &origin, &offTheOrder);
  // With the focus off the order, a key that leads nowhere from the member
  // last focused shows the focus there again rather than nowhere.
  CeWnd* fallback = offTheOrder ? current : nullptr;
  const int32_t count = m_TabStops.GetSize();
  // The areas that have a control to focus.
  bool haveArea = false;
  int32_t lowest = 0;
  int32_t highest = 0;
  for (int32_t i = 0; i < count; ++i) {
    if (!IsCandidate(m_TabStops[i])) continue;
    const int32_t area = GetTabArea(m_TabStops[i]);
    lowest = haveArea ? std::min(lowest, area) : area;
    highest = haveArea ? std::max(highest, area) : area;
    haveArea = true;
  }
  if (!haveArea) return nullptr;
  // An area is entered at its first control as the player reads the screen,
  // whatever order the screen built its controls in.
  auto firstIn = [this, count](int32_t area) -> CeWnd* {
    CeWnd* first = nullptr;
    for (int32_t i = 0; i < count; ++i) {
      CeWnd* member = m_TabStops[i];
      if (!IsCandidate(member) || GetTabArea(member) != area) continue;
      if (first == nullptr || ReadsBefore(member->GetScreenRect(), first->GetScreenRect())) first = member;
    }
    return first;
  };
  if (current == nullptr) return firstIn(code == CE_KEY_PREVIOUS_AREA ? highest : lowest);
  const int32_t here = GetTabArea(current);

  if (IsAreaKey(code)) {
    const bool forward = code == CE_KEY_NEXT_AREA;
    // The nearest area with a control that way, else the one at the far end.
    bool found = false;
    int32_t target = forward ? lowest : highest;
    for (int32_t i = 0; i < count; ++i) {
      if (!IsCandidate(m_TabStops[i])) continue;
      const int32_t area = GetTabArea(m_TabStops[i]);
      const bool beyond = forward ? area > here : area < here;
      if (beyond && (!found || (forward ? area < target : area > target))) {
        target = area;
        found = true;
      }
    }
    if (target == here) return fallback;
    return firstIn(target);
  }

  if (here == CE_TAB_AREA_BOARD) return fallback;
  const efcRect fromRect = origin->GetScreenRect();
  CeWnd* best = nullptr;
  bool bestInBeam = false;
  int64_t bestDistance = 0;
  for (int32_t i = 0; i < count; ++i) {
    CeWnd* member = m_TabStops[i];
    if (member == current || !IsCandidate(member) || GetTabArea(member) != here) continue;
    const efcRect to = member->GetScreenRect();
    if (!IsBeyond(fromRect, to, code)) continue;
    const bool inBeam = InBeam(fromRect, to, code);
    const int64_t distance = Distance(fromRect, to, code);
    // One level with the focus beats any other; then the nearest, and of
    // two as near the first in the tab order.
    if (best == nullptr || (inBeam && !bestInBeam) || (inBeam == bestInBeam && distance < bestDistance)) {
      best = member;
      bestInBeam = inBeam;
      bestDistance = distance;
    }
  }
  return best != nullptr ? best : fallback;
}

int32_t CeWnd::NavigateByKey(int32_t code, const CeWnd* from) {
  if (IsBoardKey(code)) {
    CeWnd* board = FindBoardWithKeys(from);
    CeWnd* taker = board != nullptr ? board->boardKeys_.Get() : nullptr;
    // A window never hands a key to itself: its own handler brought it here.
    if (taker != nullptr && taker != this) return PressBoardKey(this, taker, code);
  }
  if (!IsArrowKey(code) && !IsAreaKey(code)) return CE_KEY_NOT_TAKEN;
  const CeWnd* origin = nullptr;
  bool offTheOrder = false;
  CeWnd* current = NavigationStart(*this, from, &origin, &offTheOrder);
  if (IsArrowKey(code) && current != nullptr && GetTabArea(current) == CE_TAB_AREA_BOARD) return CE_KEY_NOT_TAKEN;
  if (CeWnd* target = FindNavigationTarget(code, from)) {
    // A list entered from below opens on its last row, else on its first.
    const FocusStepScope walk(code == CE_KEY_UP ? -1 : 1);
    FocusTabStop(target, 1);
  }
  return CE_KEY_TAKEN;
}

int32_t CeWnd::EnterTabStop(CeWnd* member) {
  const FocusStepScope walk(1);
  return FocusTabStop(member, 1);
}

int32_t CeWnd::PlaceDefaultFocus() {
  if (m_nTabIndex >= 0 && m_nTabIndex < m_TabStops.GetSize() && IsCandidate(m_TabStops[m_nTabIndex])) {
    // The member it kept: a list takes back its own row (it answers for
    // which one when it gets the focus).
    return FocusTabStop(m_TabStops[m_nTabIndex], 1);
  }
  if (CeWnd* first = FindNavigationTarget(CE_KEY_NEXT_AREA)) return EnterTabStop(first);
  return 0;
}
