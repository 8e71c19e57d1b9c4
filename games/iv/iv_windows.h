// IV's two child windows of the game window: the page (CIV_DemoField), which
// paints one page of values into the game window's background, and the
// question (CIV_HowmuchField), a question text over four answer buttons that
// reports the player's choice. The game window (iv_game_wnd.h) makes them
// and draws the game from the model (iv_values.h).
#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "games/common/wrong_move_frame.h"
#include "games/iv/iv_values.h"
#include "gui/controls/button.h"
#include "gui/controls/text.h"
#include "gui/window.h"
#include "gui/window_registry.h"

// Window ids, messages and commands of IV.
constexpr int32_t IDW_IV_GAME = 20288;
constexpr int32_t IDW_IV_REMEMBER_TEXT = 20293;
constexpr int32_t IDW_IV_TIME_TEXT = 20294;
constexpr int32_t IDW_IV_DEMO = 20296;
constexpr int32_t IDW_IV_HOWMUCH = 20297;
constexpr int32_t MSG_IV_DONE = 20298;
constexpr int32_t MSG_IV_RIGHT = 20299;
constexpr int32_t MSG_IV_WRONG = 20300;
constexpr int32_t CMD_IV_ANSWER_1 = 20302;
constexpr int32_t IDW_IV_NAME_TEXT = 20309;
constexpr int32_t IDW_IV_VALUE_TEXT = 20310;
constexpr int32_t CMD_IV_SKIP = 20312;

// The drawing keys of a page ("iv_drawing_params").
struct SIVDrawingParams {
  int32_t textSideOffset = 0;
  int32_t line1Length = 0, line1Thick = 0;
  uint32_t line1Color = 0;
  int32_t line2Length = 0, line2Thick = 0;
  uint32_t line2Color = 0;
  int32_t numberWidth = 0, numberHeight = 0;
  int32_t numberOffset = 0;
  uint32_t numberColor = 0x646464;
  int32_t numberBorderThick = 1;
  uint32_t numberBorderColor = 0;
  int32_t valueTextOffset = 0;
};

class CIV_DemoField : public CeWnd {
 public:
  CIV_DemoField();
  // 0; CE_E_LAYOUT without "iv_demo_field" or a parent; CE_E_RESOURCE
  // without resources, or without "iv_drawing_params" (the window is made
  // all the same and draws with the defaults).
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags);
  int32_t IsFocusable() override { return 0; }
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;

  // Paints values first .. first + count - 1 of the shown list into the
  // surface (the window's rectangle in the surface's coordinates).
  void FillPage(CIV_Values& values, const SIVReadContext& context, E2DSurface* surface, int32_t first,
                int32_t count);
  // The rows under which separator lines were drawn by the last FillPage.
  const std::vector<int32_t>& LinedRows() const { return m_LinedRows; }
  const SIVDrawingParams& Params() const { return m_Params; }

 private:
  efcRect m_rcDrawClip{0, 0, 0, 0};
  SIVDrawingParams m_Params;
  std::vector<int32_t> m_LinedRows;
};

class CIV_HowmuchField : public CeWnd {
 public:
  CIV_HowmuchField();
  ~CIV_HowmuchField() override;
  // 0; CE_E_RESOURCE without resources, CE_E_LAYOUT without
  // "iv_howmuch_field" or a parent.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags);
  int32_t IsFocusable() override { return 0; }
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // The right value first, then the three wrong ones; nothing happens unless
  // there is one record for each answer button.
  void SetupQuestion(std::vector<CIV_Value>& values, const SIVReadContext& context, const IVRandom& random);
  // The first button's position in the window's tab order, -1 without one.
  int32_t AddButtonsToTabOrder(CeWnd* wnd);
  void RemoveButtonsFromTabOrder(CeWnd* wnd);
  CeButton* FirstButton();
  int32_t ButtonCount() const { return static_cast<int32_t>(m_Buttons.size()); }
  CeButton& Button(int32_t index) { return *m_Buttons[static_cast<size_t>(index)].Get(); }
  CeText& QuestionText() { return m_QuestText; }
  const CWrongMoveFrame& WrongMove() const { return m_WrongMove; }
  int32_t m_nRightId = 0;

 private:
  void FocusParent();

  efcRect m_rcDrawClip{0, 0, 0, 0};
  CeText m_QuestText;
  bool m_bTextMade = false;
  std::vector<CeWndPtr<CeButton>> m_Buttons;  // children, released by the destructor
  CWrongMoveFrame m_WrongMove;
  bool m_bRight = false;
  bool m_bRightSent = false;
};
