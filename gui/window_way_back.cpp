// The way back: the control Escape presses on the window on top, as its
// Back, Cancel, Resume or lone OK would be pressed.
#include "gui/window.h"
#include "gui/window_internal.h"

void CeWnd::SetWayBack(CeWnd* control) { wayBack_.Set(IsValidWnd(control) ? control : nullptr); }

CeWnd* CeWnd::GetWayBack() {
  if (CeWnd* named = wayBack_.Get(); CanPressWayBack(named)) return named;
  // Children are kept in layer order: the topmost answers first, so a box
  // or strip over a screen speaks before the screen under it.
  for (int32_t i = m_Children.GetSize() - 1; i >= 0; --i) {
    CeWnd* child = m_Children[i];
    if (!IsValidWnd(child) || !child->m_bCreated || !child->m_bShown) continue;
    if (CeWnd* control = child->GetWayBack()) return control;
  }
  return nullptr;
}

bool CanPressWayBack(CeWnd* control) {
  if (control == nullptr || !IsValidWnd(control) || !control->m_bCreated || !control->IsShownRecursively()) {
    return false;
  }
  // A disabled button takes no focus: what the keys could not reach, Escape
  // does not press either.
  return control->m_bKeysEnabled && !control->m_bEffect && control->IsFocusable() != 0;
}

void PressControl(CeWnd* control) {
  if (!IsValidWnd(control)) return;
  const CeWndRef pressed(control);
  if (control->OnKeyDown(CE_KEY_SELECT) != 0 && pressed.Get() != nullptr) control->OnKeyUp(CE_KEY_SELECT);
}

bool PressWayBack(int32_t deviceKey) {
  if (KeyCapturer(deviceKey, GetRawKeyClass(deviceKey)) != nullptr) return false;
  CeWnd* focus = KeyFocus();
  if (focus != nullptr && focus->m_nClassType == CE_TYPE_EDITBOX) return false;
  CeWnd* top = GetModalTop();
  if (top == nullptr || !IsValidWnd(top)) top = GetRootWnd();
  if (top == nullptr || !IsValidWnd(top)) return false;
  CeWnd* control = top->GetWayBack();
  if (!CanPressWayBack(control)) return false;
  PressControl(control);
  return true;
}
