// CMSGameMenuBottom: MS's bottom bar. The pair of check boxes that switches
// between open mode and flag mode, the zoom and unzoom buttons, the clock
// and the mines left with their picture. The counters and the score live in
// the run (CMSPlay); the bar ticks its clock and shows them.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "games/common/game_frame.h"
#include "gui/controls/button.h"
#include "gui/controls/check_box.h"
#include "gui/controls/text.h"
#include "gui/sprite.h"

class CMSGameWnd;
class CMSPlay;

constexpr int32_t IDW_MS_BOTTOM = 20325;
constexpr int32_t IDW_MS_TIME_TEXT = 20327;
constexpr int32_t IDW_MS_MINES_TEXT = 20328;
constexpr int32_t CMD_MS_FLAG_MODE = 20329;
constexpr int32_t CMD_MS_OPEN_MODE = 20331;
constexpr int32_t CMD_MS_ZOOM = 20332;
constexpr int32_t CMD_MS_UNZOOM = 20333;

class CMSGameMenuBottom : public CGameBarWnd {
 public:
  CMSGameMenuBottom(CMSGameWnd* game, CMSPlay* play);

  int32_t OnKeyDown(int32_t code) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  // CE_E_RESOURCE, CE_E_LAYOUT (no "ms_gmb_bottom" or game window), CE_E_FAIL
  // when the mines picture is named but cannot be loaded.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;

  void SetFlagMode();
  void SetOpenMode();
  // What the unzoom button does; the board calls it for any key while zoomed.
  void LeaveZoom();
  // The mines left with the label's format (at every level start).
  int32_t UpdateMinesText();
  void AddButtonsToTabOrder(CeWnd* wnd);
  void RemoveButtonsFromTabOrder(CeWnd* wnd);

  CeCheckBox& FlagCheckBox() { return m_FlagCheck; }
  CeCheckBox& FieldCheckBox() { return m_FieldCheck; }
  CeButton& ZoomButton() { return m_ZoomBtn; }
  CeButton& UnzoomButton() { return m_UnzoomBtn; }
  CeText& TimeText() { return m_TimeText; }
  CeText& MinesText() { return m_MinesText; }

 protected:
  const char* SectionName() const override { return "ms_gmb_bottom"; }

 private:
  static void ShowControl(CeWnd& control, bool shown);
  void ShowMode(bool flag);
  void ShowZoomButtons(bool zoomed);
  void ShowMinesLeft(int32_t mines, bool plain);

  CMSGameWnd* game_;
  CMSPlay* play_;
  CeCheckBox m_FlagCheck;
  CeCheckBox m_FieldCheck;
  CeButton m_ZoomBtn;
  CeButton m_UnzoomBtn;
  CeText m_TimeText;
  CeText m_MinesText;
  CString m_strMinesFormat;
  CString m_strClock;
  CeGLSprite m_sprMines;
  efcPoint m_ptMines;
  int32_t m_nLastMinesShown = 0;
};
