// Check box and radio button: the value behind the visual state, and the
// pen and key handlers that change it.
#include "gui/controls/check_box.h"

namespace {

// Only the normal and pressed states stand for a value; disabled and appearing pictures are left
// as they are.
bool Live(int32_t state) { return state == CE_BS_NORMAL || state == CE_BS_PRESSED; }

// The owner's handler for the release may destroy the control, so the command is sent only while
// the window is still valid.
void SendReleaseAndCommand(CeWnd* wnd) {
  wnd->NotifyOwner(CEM_RELEASED, wnd, wnd->m_dwId);
  if (IsValidWnd(wnd)) wnd->NotifyOwner(CEM_COMMAND, wnd, wnd->m_dwId);
}

}  // namespace

// ---------------------------------------------------------------------------
// Check box

CeCheckBox::CeCheckBox() : m_pnValue(&m_nOwnValue) { m_nClassType = CE_TYPE_CHECKBOX; }

// A new variable resets the shown value so that the next SetCheck or tick redraws from it; a null
// pointer goes back to the control's own value.
void CeCheckBox::BindValue(int32_t* value) {
  if (value != nullptr) {
    m_pnValue = value;
    m_nShownValue = CE_SHOWN_VALUE_NONE;
  } else {
    m_pnValue = &m_nOwnValue;
  }
}

// The value is stored even while disabled, but the picture changes only when it differs from what
// is shown. Any nonzero value, such as 2, shows the pressed state.
void CeCheckBox::SetCheck(int32_t value) {
  *m_pnValue = value;
  if (m_nState == CE_BS_DISABLED) return;
  if (*m_pnValue != m_nShownValue) {
    m_nShownValue = *m_pnValue;
    SetState(*m_pnValue != 0 ? CE_BS_PRESSED : CE_BS_NORMAL, 1);
  }
}

// In the normal or pressed state, the picture is written back into the value (normal gives 0,
// pressed gives 1), so SetCheck finds nothing new to show. In other states the value is returned
// untouched.
int32_t CeCheckBox::GetCheck() {
  if (m_nState == CE_BS_NORMAL) {
    SetCheck(0);
  } else if (m_nState == CE_BS_PRESSED) {
    SetCheck(1);
  }
  return *m_pnValue;
}

// Values 0 and 1 swap; any other value, such as 5 or -1, becomes 0.
void CeCheckBox::Toggle() {
  const int32_t value = *m_pnValue;
  SetCheck(value == 0 || value == 1 ? 1 - value : 0);
}

// The key toggles on the press, before the owner hears of it; the release only sends the release
// and command messages.
int32_t CeCheckBox::OnKeyDown(int32_t code) {
  if (code != CE_KEY_SELECT) return CE_KEY_NOT_TAKEN;
  TakeKeyPress();
  PlayPressSound();
  Toggle();
  NotifyOwner(CEM_PRESSED, this, m_dwId);
  return CE_KEY_TAKEN;
}

// A release whose press went down elsewhere is still taken, so it goes no further, but it sends
// nothing.
int32_t CeCheckBox::OnKeyUp(int32_t code) {
  if (code != CE_KEY_SELECT) return CE_KEY_NOT_TAKEN;
  if (!ReleaseKeyPress()) return CE_KEY_TAKEN;
  SendReleaseAndCommand(this);
  if (IsValidWnd(this) && (m_dwCreateFlags & CE_BTN_KEY_COMMAND)) NotifyOwner(CEM_KEY_COMMAND, this, m_dwId);
  return CE_KEY_TAKEN;
}

// The capture held before is kept so the lift can hand it back. A press on a colour-key hole is
// swallowed with no sound.
int32_t CeCheckBox::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  if (!m_bShown || m_nState <= CE_BS_APPEARING) return CE_PEN_NOT_TAKEN;
  if (OnShapeHole(m_nState, pt)) return CE_PEN_TAKEN;
  PlayPressSound();
  m_pPrevCapture = GetCaptureWnd();
  SetCapture(this);
  NotifyOwner(CEM_PRESSED, this, m_dwId);
  return CE_PEN_TAKEN;
}

// The check box toggles only when the lift ends a press it still holds. With
// CE_BTN_CLICK_ON_RELEASE it also acts in the disabled and appearing states.
int32_t CeCheckBox::OnStylusUp(efcPoint pt, const SStylusEvent*) {
  if (!HoldsCapture()) return CE_PEN_NOT_TAKEN;
  SetCapture(m_pPrevCapture);
  if (!m_bShown || (m_nState <= CE_BS_APPEARING && !(m_dwCreateFlags & CE_BTN_CLICK_ON_RELEASE))) {
    return CE_PEN_NOT_TAKEN;
  }
  if (OnShapeHole(m_nState, pt)) return CE_PEN_TAKEN;
  Toggle();
  SendReleaseAndCommand(this);
  return CE_PEN_TAKEN;
}

// A double tap toggles and sends only the command, with no press or release messages, and drops
// the capture altogether.
int32_t CeCheckBox::OnStylusDouble(efcPoint pt, const SStylusEvent*) {
  if (!m_bShown || m_nState <= CE_BS_APPEARING) return CE_PEN_NOT_TAKEN;
  if (HoldsCapture()) SetCapture(nullptr);
  if (OnShapeHole(m_nState, pt)) return CE_PEN_TAKEN;
  Toggle();
  NotifyOwner(CEM_COMMAND, this, m_dwId);
  return CE_PEN_TAKEN;
}

int32_t CeCheckBox::OnStylusMove(efcPoint pt, const SStylusEvent*) {
  if (!HoldsCapture() || !m_bShown || !Live(m_nState)) return CE_PEN_NOT_TAKEN;
  if (PenLeftPressArea(this, pt)) {
    // Leaving lets go of the pen: the lift that follows finds no capture and
    // so never toggles.
    SetCapture(m_pPrevCapture);
    return CE_PEN_TAKEN;
  }
  return CE_PEN_NOT_TAKEN;
}

// Losing the capture changes nothing here; the later lift finds no capture and is ignored.
void CeCheckBox::OnCaptureLost(CeWnd*) {}

// The base tick may destroy the window. After it, GetCheck keeps the value and the picture in
// step.
void CeCheckBox::OnTimer(int32_t tickMs) {
  CeButton::OnTimer(tickMs);
  if (!IsValidWnd(this)) return;
  GetCheck();
}

// ---------------------------------------------------------------------------
// Radio button

CeRadioButton::CeRadioButton() : m_pnValue(&m_nOwnValue) { m_nClassType = CE_TYPE_RADIOBUTTON; }

// Radio buttons that share one variable form a group. Resetting the shown value makes the next
// tick redraw from that variable.
void CeRadioButton::BindGroupValue(int32_t* value) {
  m_pnValue = value != nullptr ? value : &m_nOwnValue;
  m_nShownValue = CE_SHOWN_VALUE_NONE;
}

// While disabled or appearing, only the variable changes; the other buttons of the group catch up
// on their own ticks.
void CeRadioButton::SetGroupValue(int32_t value) {
  *m_pnValue = value;
  if (Live(m_nState)) {
    m_nShownValue = value;
    SetState(value == m_nRadioValue ? CE_BS_PRESSED : CE_BS_NORMAL, 1);
  }
}

void CeRadioButton::SetRadioValue(int32_t value) {
  m_nRadioValue = value;
  m_nShownValue = CE_SHOWN_VALUE_NONE;
}

int32_t CeRadioButton::OnKeyDown(int32_t code) {
  if (code != CE_KEY_SELECT) return CE_KEY_NOT_TAKEN;
  TakeKeyPress();
  PlayPressSound();
  SetGroupValue(m_nRadioValue);
  NotifyOwner(CEM_PRESSED, this, m_dwId);
  return CE_KEY_TAKEN;
}

int32_t CeRadioButton::OnKeyUp(int32_t code) {
  if (code != CE_KEY_SELECT) return CE_KEY_NOT_TAKEN;
  if (!ReleaseKeyPress()) return CE_KEY_TAKEN;
  SendReleaseAndCommand(this);
  if (IsValidWnd(this) && (m_dwCreateFlags & CE_BTN_KEY_COMMAND)) NotifyOwner(CEM_KEY_COMMAND, this, m_dwId);
  return CE_KEY_TAKEN;
}

int32_t CeRadioButton::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  if (!m_bShown || m_nState <= CE_BS_APPEARING) return CE_PEN_NOT_TAKEN;
  if (OnShapeHole(ShapeState(), pt)) return CE_PEN_TAKEN;
  PlayPressSound();
  SetCapture(this);
  NotifyOwner(CEM_PRESSED, this, m_dwId);
  return CE_PEN_TAKEN;
}

// Unlike the check box, the lift is handled whether or not this button holds the capture. It goes
// to the notify window when there is one, else to the parent.
int32_t CeRadioButton::OnStylusUp(efcPoint pt, const SStylusEvent*) {
  if (!m_bShown || m_nState <= CE_BS_APPEARING) return CE_PEN_NOT_TAKEN;
  SetCapture(nullptr);
  if (OnShapeHole(ShapeState(), pt)) return CE_PEN_TAKEN;
  SetGroupValue(m_nRadioValue);
  if (IsValidWnd(m_pNotify)) {
    SendMessage(m_pNotify, CEM_RELEASED, this, m_dwId);
    if (IsValidWnd(this) && IsValidWnd(m_pNotify)) SendMessage(m_pNotify, CEM_COMMAND, this, m_dwId);
  } else {
    SendToParent(CEM_RELEASED, this, m_dwId);
    if (IsValidWnd(this)) SendToParent(CEM_COMMAND, this, m_dwId);
  }
  return CE_PEN_TAKEN;
}

int32_t CeRadioButton::OnStylusDouble(efcPoint pt, const SStylusEvent*) {
  if (!m_bShown || m_nState <= CE_BS_APPEARING) return CE_PEN_NOT_TAKEN;
  if (HoldsCapture()) SetCapture(nullptr);
  if (OnShapeHole(ShapeState(), pt)) return CE_PEN_TAKEN;
  SetGroupValue(m_nRadioValue);
  NotifyOwner(CEM_COMMAND, this, m_dwId);
  return CE_PEN_TAKEN;
}

int32_t CeRadioButton::OnStylusMove(efcPoint pt, const SStylusEvent* event) {
  const int32_t result = CeButton::OnStylusMove(pt, event);
  // A cancelled press shows state 2 even on the selected button; the next
  // tick shows the group's value again.
  if (result == 0) m_nShownValue = CE_SHOWN_VALUE_NONE;
  return result;
}

void CeRadioButton::OnCaptureLost(CeWnd*) {}

// This is how a group stays consistent. With a group value of 2, a button whose radio value is 3
// drops to normal, and the button with value 2 shows pressed.
void CeRadioButton::OnTimer(int32_t tickMs) {
  CeButton::OnTimer(tickMs);
  if (!IsValidWnd(this)) return;
  if (Live(m_nState) && *m_pnValue != m_nShownValue) {
    m_nShownValue = *m_pnValue;
    SetState(m_nShownValue == m_nRadioValue ? CE_BS_PRESSED : CE_BS_NORMAL, 1);
  }
}

// After a reload the shown value is forgotten, so the next tick shows the group's value on the new
// images.
void CeRadioButton::ReloadLayout(int32_t relayoutValue) {
  m_nShownValue = CE_SHOWN_VALUE_NONE;
  CeButton::ReloadLayout(relayoutValue);
}
