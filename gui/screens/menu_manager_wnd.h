// CeMenuManagerWnd: the window that hosts the current menu screen. One screen
// exists at a time: opening a menu by id asks the factory (CreateMenu, given
// by the application's subclass) for a new screen, hides and queues the old
// one for deletion, activates the new one and hands it the parameter. The
// host also shows, hides, pauses and resumes the screen with itself. A
// screen that opens under something covering it (a game restored over it)
// may be left unbuilt until it is first uncovered (ShowMenuWhenUncovered).
#pragma once

#include <cstdint>

#include "gui/window.h"

class CeMenuWnd;

// Commands the host knows: a screen gives a button CMD_EXIT and forwards it;
// the host asks its parent to quit with CMD_QUIT.
constexpr int32_t CMD_QUIT = 19988;
constexpr int32_t CMD_EXIT = 19998;

// Reactivates the current screen in ShowMenu.
constexpr int32_t CE_MENU_CURRENT = -1;

class CeMenuManagerWnd : public CeWnd {
 public:
  CeMenuManagerWnd();
  ~CeMenuManagerWnd() override;

  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void OnTimer(int32_t tickMs) override;
  // CE_E_RESOURCE without a resource set.
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // ShowMenu unless the id is 0; always 0.
  virtual int32_t OpenMenu(int32_t menuId, int32_t param);
  // The factory: a created screen for the id, or null. The base knows none.
  virtual CeMenuWnd* CreateMenu(int32_t menuId);
  // Hides and destroys the current screen (deferred: deleted at the next
  // tick; else at once). 0.
  virtual int32_t CloseMenu(int32_t deferred);
  virtual int32_t ShowManager(int32_t show);
  // Hooks the application fills; the base keeps nothing and answers 0.
  virtual int32_t SaveMenuState();
  virtual int32_t RestoreMenuState();
  virtual int32_t PauseMenu();
  virtual int32_t ResumeMenu();

  // 0, or CE_E_FAIL when no screen could be had (nothing changed then).
  int32_t ShowMenu(int32_t menuId, int32_t param);
  // Makes the screen of `menuId` the current one as ShowMenu would, the id
  // and parameter at once, but builds it only when it is first uncovered:
  // when the host is next shown (ShowManager), or when ShowMenu with
  // CE_MENU_CURRENT hands it a new parameter (it is built with the saved one
  // first, as it would have been). Built now, under a window that covers it,
  // it would make its pictures for nobody to see. The screen current before
  // goes as ShowMenu lets it go. A screen that cannot be built then leaves
  // none current.
  void ShowMenuWhenUncovered(int32_t menuId, int32_t param);
  // Whether a screen waits to be built (GetCurrentMenu is null until then).
  bool IsMenuPending() const { return menuPending_; }
  CeMenuWnd* GetCurrentMenu() const;

  int32_t m_dwCurActiveMenuID = 0;
  int32_t m_dwCurActiveMenuParam = 0;
  CeWndPtr<CeMenuWnd> m_pCurMenu;
  int32_t m_bPaused = 0;

 private:
  // Builds the screen ShowMenuWhenUncovered left; 0, or CE_E_FAIL when it
  // cannot be had.
  int32_t BuildPendingMenu();
  void LetGo(CeMenuWnd* screen);

  bool menuPending_ = false;
};
