// CTrainerWnd: the strip at the top of the screen where the guide character
// speaks. It holds the top bar (head caption and the menu, pause, extra-menu,
// play, help and exit buttons) and the message box under it. While the box is
// shown it covers the screen as the modal root and paints a darkened copy of
// the screen behind the box; while a game is paused it paints the pause
// screen; when the box closes it shrinks back and gives the tab position back
// to the running game's window. There is one trainer, reached through
// GetTrainer().
//
// Files: trainer_wnd.cpp (the trainer window, its painting and the framed
// panel), trainer_top_wnd.cpp (the top bar and the pause state).
#pragma once

#include <cstdint>

#include "app/trainer_msgbox.h"
#include "gui/controls/button.h"
#include "gui/controls/text.h"
#include "gui/sprite.h"
#include "gui/window.h"

struct SIniSectionInfo;

constexpr int32_t IDW_TRAINER_TOP = 20022;
constexpr int32_t IDW_TRAINER_HEAD_TEXT = 20021;

constexpr int32_t CMD_TRAINER_MENU = 20015;
constexpr int32_t CMD_TRAINER_PAUSE = 20016;
constexpr int32_t CMD_TRAINER_EX_MENU = 20017;
constexpr int32_t CMD_TRAINER_PLAY = 20018;
constexpr int32_t CMD_TRAINER_HELP = 20019;
constexpr int32_t CMD_TRAINER_EXIT = 20020;

class CTrainerTopWnd : public CeWnd {
 public:
  CTrainerTopWnd();
  ~CTrainerTopWnd() override;

  int32_t OnKeyDown(int32_t code) override;
  int32_t OnSetFocus() override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void PaintAfterChildren(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  // 0; CE_E_RESOURCE, CE_E_LAYOUT, or CE_E_FAIL when "back_img" cannot be loaded.
  virtual int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags);

  void SetPaused(int32_t paused, int32_t remember);
  void RestorePauseState();
  void SetHelpMode(int32_t enabled);
  void AddButtonsToFocusChain(CeWnd* wnd);
  // True while the trainer's box covers the screen: the bar's buttons take no focus.
  void HoldFocusBehindBox(bool hold);
  void SetHeadText(const wchar_t* text);

  // The bar shows the paused state (the play button is shown).
  bool IsPaused() const;
  int32_t GetPauseEnabled() const { return m_bPauseEnabled; }
  int32_t GetRememberedPause() const { return m_nRememberedPause; }
  void ForgetPauseState() { m_nRememberedPause = -1; }
  bool IsPauseAsHelp() const { return m_bPauseAsHelp != 0; }
  // Null for a button whose section was missing (or, for play, with
  // "pause_as_help").
  CeButton* GetMenuButton() { return m_bMade[0] ? &m_btnMenu : nullptr; }
  CeButton* GetPauseButton() { return m_bMade[1] ? &m_btnPause : nullptr; }
  CeButton* GetExMenuButton() { return m_bMade[2] ? &m_btnExMenu : nullptr; }
  CeButton* GetPlayButton() { return m_bMade[3] ? &m_btnPlay : nullptr; }
  CeButton* GetHelpButton() { return m_bMade[4] ? &m_btnHelp : nullptr; }
  CeButton* GetExitButton() { return m_bMade[5] ? &m_btnExit : nullptr; }
  CeText* GetHeadText() { return m_bHeadMade ? &m_txtHead : nullptr; }

 private:
  void ShowExMenuButton();

  CeGLSprite m_sprBack;
  CeText m_txtHead;
  CeButton m_btnMenu;
  CeButton m_btnPause;
  CeButton m_btnExMenu;
  CeButton m_btnPlay;
  CeButton m_btnHelp;
  CeButton m_btnExit;
  int32_t m_bPauseEnabled = 1;
  int32_t m_nRememberedPause = -1;
  int32_t m_bPauseAsHelp = 0;
  efcRect m_rcHide{0, 0, 0, 0};
  CeGLSprite m_sprHide;
  int32_t m_bMade[6] = {0, 0, 0, 0, 0, 0};
  bool m_bFocusHeld = false;
  int32_t m_aFocusableBehind[6] = {0, 0, 0, 0, 0, 0};
  int32_t m_bHeadMade = 0;
};

class CTrainerWnd : public CeWnd {
 public:
  CTrainerWnd();
  ~CTrainerWnd() override;

  int32_t OnKeyDown(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  // The box's way back while it is shown; on the pause card, the play
  // button that resumes; else none (the screen under the strip names its
  // own).
  CeWnd* GetWayBack() override;
  // 0; CE_E_RESOURCE without a resource set, CE_E_LAYOUT without
  // "trainer_wnd", CE_E_FAIL when "games_back" cannot be loaded.
  virtual int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags);

  void SetActiveGameWnd(CeWnd* wnd, int32_t focus);
  void SetHeadText(const wchar_t* text);
  // 0 when the surface or the section is none, else 1.
  static int32_t DrawPanel(E2DSurface* surface, const SIniSectionInfo* section, int32_t dx, int32_t dy);
  int32_t ResetTrainerSection();
  int32_t DeleteTrainerSection();

  CTrainerMsgBox& MsgBox() { return m_MsgBox; }
  // A screen's help in slot 1: the text alone, with an OK that closes it.
  void SetHelpMsg(const SIniSectionInfo* text);
  CTrainerTopWnd& TopWnd() { return m_TopWnd; }
  CeWnd* GetActiveGameWnd() const { return m_pGameWnd; }
  const efcRect& GetSavedRect() const { return m_rcSaved; }
  bool HasSnapshot() const;
  // Gives the tab position and the focus back to the game window (the
  // screen's control handed to SetActiveGameWnd), so that a closed box
  // leaves the focus shown on the screen the player looks at.
  void ReturnFocusToGame();
  // The control the keys were on when the box went up: the box gives the
  // focus back to it when it closes, so a second Return opens it again.
  void RememberBoxOpener();
  // Forgets the cached pause picture so the next pause screen is drawn afresh
  // (a game whose field changes under the pause screen asks for it).
  void DiscardPauseScreen();
  // What stands behind the open box changed (a game started under a
  // question of the screen that launched it): the next paint darkens a
  // fresh copy instead of keeping the old screen's.
  void RetakeCoveredScreen();

 private:
  // false when the opener is gone, hidden or under another window.
  bool GiveFocusToBoxOpener(CeWnd* opener);
  void PaintPauseScreen();
  void ReleaseSnapshot();
  // The spare snapshot's pixels at the screen's size, once.
  void PrepareSnapshotPixels();

  CTrainerMsgBox m_MsgBox;
  CTrainerTopWnd m_TopWnd;
  CeGLSprite m_sprGamesBack;
  efcRect m_rcSaved{0, 0, 0, 0};
  efcPoint m_ptPauseOffset{0, 0};
  uint32_t m_nOvershadowOpacity = 128;
  uint32_t m_clrOvershadow = 0;
  CeWndPtr<CeWnd> m_pGameWnd;
  CeWndRef m_BoxOpener;
  CeWndRef m_BoxOpenerScreen;
  int32_t m_bGameFocus = 1;
  CeGLSurface m_surfSnapshot;
  // The pixels of the last snapshot let go, for the next one: a screen's
  // worth of fresh memory costs milliseconds of page faults per message.
  CeGLSurface m_surfSnapshotSpare;
  int32_t m_bPauseDrawn = 0;
  int32_t m_bOvershadowDrawn = 0;
  int32_t m_bSnapshotUsed = 0;
  // The screens behind the box were hidden for its darkened copy; shown
  // again once, when it goes.
  int32_t m_bManagersHidden = 0;
};

// The one trainer (null while there is none).
CTrainerWnd* GetTrainer();
