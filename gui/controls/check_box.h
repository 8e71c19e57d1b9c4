// CeCheckBox and CeRadioButton: buttons whose visual state shows a value
// (state 3 checked or selected, 2 not, 0 disabled). The value lives inside
// the control or in an owner's integer bound to it; while the control shows
// 2 or 3 its visual state is the authority and is written back every tick.
#pragma once

#include <cstdint>

#include "gui/controls/button.h"

// Forces the next refresh of the visual state.
constexpr int32_t CE_SHOWN_VALUE_NONE = 0x7FFFFFFF;

class CeCheckBox : public CeButton {
 public:
  CeCheckBox();

  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void OnCaptureLost(CeWnd* newCapture) override;
  void OnTimer(int32_t tickMs) override;

  // Null binds back to the own value.
  void BindValue(int32_t* value);
  void SetCheck(int32_t value);
  int32_t GetCheck();
  void Toggle();

  int32_t* m_pnValue;
  int32_t m_nOwnValue = 0;
  int32_t m_nShownValue = CE_SHOWN_VALUE_NONE;
};

class CeRadioButton : public CeButton {
 public:
  CeRadioButton();

  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void OnCaptureLost(CeWnd* newCapture) override;
  void OnTimer(int32_t tickMs) override;
  void ReloadLayout(int32_t relayoutValue) override;

  // Null binds the own integer.
  void BindGroupValue(int32_t* value);
  int32_t GetGroupValue() const { return *m_pnValue; }
  void SetGroupValue(int32_t value);
  // The value this button stands for in its group.
  void SetRadioValue(int32_t value);
  int32_t GetRadioValue() const { return m_nRadioValue; }

  int32_t* m_pnValue;
  int32_t m_nOwnValue = 0;
  int32_t m_nShownValue = CE_SHOWN_VALUE_NONE;
  int32_t m_nRadioValue = 0;

 private:
  int32_t ShapeState() const { return m_nState > 3 ? CE_BS_NORMAL : m_nState; }
};
