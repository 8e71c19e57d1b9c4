// The focus and the tab order: the focus protocol, the focus settling after
// each frame, moving the focus among siblings, and the tab order containers
// keep of their controls.
#include <algorithm>

#include "gui/window.h"
#include "gui/window_internal.h"
#include "platform/debug.h"

CeWnd* ValidFocusOrReset() {
  WindowFramework& fw = Framework();
  if (fw.focus != nullptr && !IsValidWnd(fw.focus)) fw.focus = nullptr;
  return fw.focus;
}

// ---------------------------------------------------------------------------
// Focus

int32_t SetFocus(CeWnd* wnd) {
  WindowFramework& fw = Framework();
  if (!IsValidWnd(wnd)) wnd = nullptr;
  if (CeWnd* box = GetBoxUp(); box != nullptr && !IsWithinWnd(wnd, box) &&
                                (wnd != nullptr || IsWithinWnd(ValidFocusOrReset(), box))) {
    // A screen behind the box asks for the focus, or drops it (its own
    // start, the trainer's box under this one): the box keeps it, and the
    // window asked for takes it when the box goes. A control of the box that
    // is destroyed loses it all the same (Destroy).
    if (wnd != nullptr) fw.focusAfterBox.Set(wnd);
    return 0;
  }
  CeWnd* current = ValidFocusOrReset();
  if (current != nullptr && current->OnKillFocus(wnd) == 0) return 0;
  if (wnd != nullptr && !IsValidWnd(wnd)) wnd = nullptr;  // gone during OnKillFocus
  // The scenarios check the keys' walk by these lines.
  if (wnd != nullptr && wnd != current) ETrace("focus %d", static_cast<int>(wnd->m_dwId));
  fw.focus = wnd;
  return wnd != nullptr ? wnd->OnSetFocus() : 0;
}

void SettleFocus() {
  CeWnd* box = GetBoxUp();
  CeWnd* focus = ValidFocusOrReset();
  if (focus != nullptr && focus->m_bCreated && focus->IsShownRecursively() &&
      (box == nullptr || IsWithinWnd(focus, box))) {
    return;
  }
  // What the next key goes to first: the box that is up, else the active
  // window of what is on top (the screen, the trainer with its box, a game).
  CeWnd* holder = box != nullptr ? box : GetActiveWnd();
  if (holder == nullptr) holder = GetModalTop();
  if (!IsValidWnd(holder) || !holder->m_bCreated || !holder->IsShownRecursively()) return;
  holder->PlaceDefaultFocus();
}

int32_t GetFocusStep() { return Framework().focusStep; }

int32_t MoveFocus(int32_t direction) {
  if (direction == 0) return 0;
  CeWnd* focus = ValidFocusOrReset();
  if (focus == nullptr) return 0;
  CeWnd* parent = focus->m_pParent;
  if (!IsValidWnd(parent)) return 0;
  int32_t count = parent->m_Children.GetSize();
  if (count <= 1) return 0;
  int32_t position = -1;
  for (int32_t i = 0; i < count; ++i) {
    if (parent->m_Children[i] == focus) {
      position = i;
      break;
    }
  }
  if (position < 0) return 0;
  int32_t step = direction < 1 ? -1 : 1;
  const FocusStepScope walk(step);
  int32_t index = position;
  for (int32_t k = 1; k < count; ++k) {
    index = (index + step + count) % count;
    if (!IsValidWnd(parent) || index >= parent->m_Children.GetSize()) return 0;
    CeWnd* child = parent->m_Children[index];
    if (!IsValidWnd(child) || !child->m_bCreated || !child->m_bShown || !child->IsFocusable()) {
      continue;
    }
    if (SetFocus(child) != 0) return 1;
  }
  return 0;
}

void CeWnd::BlockKeys(int32_t ticks) {
  if (ticks <= 0) {
    m_nKeyBlockTicks = -1;
    m_bKeysEnabled = 1;
  } else {
    m_nKeyBlockTicks = ticks;
    m_bKeysEnabled = 0;
  }
  // A focus look inside shows only while the keys are on (ShowsKeyFocus).
  Invalidate();
}

// ---------------------------------------------------------------------------
// Tab order

namespace {

bool IsTabCandidate(CeWnd* wnd) {
  return IsValidWnd(wnd) && wnd->IsShownRecursively() && wnd->IsFocusable();
}

}  // namespace

void CeWnd::AddTabStop(CeWnd* wnd, int32_t after) {
  if (!IsValidWnd(wnd)) return;
  int32_t count = m_TabStops.GetSize();
  if (after >= 0 && after < count) {
    m_TabStops.InsertAt(after + 1, wnd);
  } else {
    m_TabStops.SetAtGrow(count, wnd);
  }
}

void CeWnd::RemoveTabStop(CeWnd* wnd) {
  int32_t index = IndexOfTabStop(wnd);
  if (index >= 0) m_TabStops.RemoveAt(index);
}

int32_t CeWnd::IndexOfTabStop(CeWnd* wnd) const {
  for (int32_t i = 0; i < m_TabStops.GetSize(); ++i) {
    if (m_TabStops[i] == wnd) return i;
  }
  return -1;
}

void CeWnd::ClearTabStops() {
  m_TabStops.SetSize(0);
  m_nTabIndex = -1;
  m_nPrevTabIndex = -1;
}

void CeWnd::NextTabStop(int32_t step) {
  int32_t count = m_TabStops.GetSize();
  if (count == 0) return;
  CeWnd* current =
      (m_nTabIndex >= 0 && m_nTabIndex < count) ? m_TabStops[m_nTabIndex] : nullptr;
  auto forget = [this] {
    m_nPrevTabIndex = m_nTabIndex;
    m_nTabIndex = -1;
  };
  if (step == 0) {
    if (IsTabCandidate(current)) {
      SetFocus(current);
    } else {
      forget();
    }
    return;
  }
  if (step == -1000) {
    forget();
    return;
  }
  int32_t direction = -1;
  const FocusStepScope walk(step > 0 ? 1 : -1);
  if (step > 0) {
    // The first forward step after the focus moved elsewhere returns to the
    // current member instead of passing it.
    if (current != nullptr && current != Framework().focus && IsValidWnd(current) &&
        current->m_bShown && current->IsFocusable()) {
      SetFocus(current);
      return;
    }
    direction = 1;
  }
  int32_t old = m_nTabIndex;
  // A member given the focus directly (SetFocus, not FocusTabStop) is where
  // the walk stands: the step leaves it rather than landing on it again.
  if (old < 0) old = IndexOfTabStop(Framework().focus);
  forget();
  int32_t index = old + direction;
  for (int32_t steps = 0; steps < count; ++steps) {
    int32_t size = m_TabStops.GetSize();
    if (size == 0) return;
    if (index < 0) index = size - 1;
    if (index >= size) index = 0;
    CeWnd* member = m_TabStops[index];
    if (!IsValidWnd(member)) {
      m_TabStops.RemoveAt(index);
      if (direction < 0) --index;
      continue;
    }
    if (member->IsShownRecursively() && member->IsFocusable()) {
      m_nTabIndex = index;
      SetFocus(member);
      return;
    }
    index += direction;
  }
}

int32_t CeWnd::FocusTabStop(CeWnd* wnd, int32_t setFocus) {
  if (!IsValidWnd(wnd)) return 0;
  int32_t index = IndexOfTabStop(wnd);
  if (index < 0 || !IsTabCandidate(wnd)) return 0;
  m_nPrevTabIndex = m_nTabIndex;
  m_nTabIndex = index;
  if (setFocus) SetFocus(wnd);
  return 1;
}

bool CeWnd::TakeFocusFor(CeWnd* /*row*/) { return false; }

bool FocusControl(CeWnd* control) {
  if (!IsValidWnd(control)) return false;
  for (CeWnd* up = control->GetParent(); up != nullptr; up = up->GetParent()) {
    if (up->TakeFocusFor(control)) return true;
  }
  CeWnd* active = GetActiveWnd();
  if (active == nullptr) return false;
  if (active->FocusTabStop(control, 1) == 0) SetFocus(control);
  return true;
}

int32_t CeWnd::GetTabStops(efcArray<CeWnd*, CeWnd*>* list) {
  int32_t found = 0;
  for (int32_t i = 0; i < m_TabStops.GetSize(); ++i) {
    CeWnd* member = m_TabStops[i];
    if (!IsValidWnd(member) || !member->m_bShown || !member->IsFocusable()) continue;
    ++found;
    if (list != nullptr) list->SetAtGrow(list->GetSize(), member);
  }
  return found;
}

CeWnd* CeWnd::GetTabStop(int32_t index) const {
  int32_t count = m_TabStops.GetSize();
  if (count == 0) return nullptr;
  index = std::clamp(index, 0, count - 1);
  CeWnd* member = m_TabStops[index];
  return IsValidWnd(member) ? member : nullptr;
}

CeWnd* FindTabOwner(CeWnd* wnd) {
  if (!IsValidWnd(wnd)) return nullptr;
  WindowFramework& fw = Framework();
  auto holds = [wnd](CeWnd* container) {
    return IsValidWnd(container) && container->m_bShown && container->IndexOfTabStop(wnd) >= 0;
  };
  if (wnd->m_pParent != nullptr && !IsValidWnd(wnd->m_pParent)) wnd->m_pParent = nullptr;
  if (holds(wnd->m_pParent)) return wnd->m_pParent;
  if (CeWnd* active = GetActiveWnd(); holds(active)) return active;
  if (CeWnd* focus = ValidFocusOrReset(); holds(focus)) return focus;
  if (fw.root != nullptr && !IsValidWnd(fw.root)) fw.root = nullptr;
  if (holds(fw.root)) return fw.root;
  return nullptr;
}
