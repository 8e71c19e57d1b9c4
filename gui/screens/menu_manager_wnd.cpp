// The menu host (see menu_manager_wnd.h).
#include "gui/screens/menu_manager_wnd.h"

#include "foundation/result_codes.h"
#include "gui/screens/menu_wnd.h"
#include "platform/debug.h"
#include "resources/app_context.h"

CeMenuManagerWnd::CeMenuManagerWnd() { m_nClassType = CE_TYPE_MENUMANAGER; }

CeMenuManagerWnd::~CeMenuManagerWnd() {
  // Focus is cleared before the screen goes, and the screen is then deleted at once rather than
  // queued through ::Destroy.
  SetFocus(nullptr);
  if (CeMenuWnd* screen = GetCurrentMenu()) {
    if (screen->m_bShown) screen->Show(0);
    screen->DeleteWnd();
  }
  m_pCurMenu = nullptr;
  m_dwCurActiveMenuID = 0;
}

CeMenuWnd* CeMenuManagerWnd::GetCurrentMenu() const { return m_pCurMenu.Get(); }

// A pen event that reaches the host itself went past every screen control:
// it ends here.
int32_t CeMenuManagerWnd::OnStylusDown(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CeMenuManagerWnd::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CeMenuManagerWnd::OnStylusDouble(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CeMenuManagerWnd::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

void CeMenuManagerWnd::OnTimer(int32_t) {}

int32_t CeMenuManagerWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  // CE_WF_TOPMOST_HIT is added to whatever flags the caller gives; the base Create's answer is not
  // passed on.
  CeWnd::Create(id, rect, parent, flags | CE_WF_TOPMOST_HIT);
  return 0;
}

int32_t CeMenuManagerWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  // Every command that reaches the host stops here; only CMD_EXIT is turned into CMD_QUIT for the
  // parent.
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  if (n == CMD_EXIT) SendToParent(CMD_QUIT, nullptr, 0);
  return CE_MSG_HANDLED;
}

// The old screen is hidden now and handed to ::Destroy with 1, the deferred way CloseMenu(1)
// takes.
void CeMenuManagerWnd::LetGo(CeMenuWnd* screen) {
  if (screen == nullptr) return;
  if (screen->m_bShown) screen->Show(0);
  ::Destroy(screen, 1);
}

int32_t CeMenuManagerWnd::ShowMenu(int32_t menuId, int32_t param) {
  // With CE_MENU_CURRENT, a pending screen is first built with its saved id and parameter; the
  // call then goes on with that screen as current and hands it the new parameter.
  if (menuId == CE_MENU_CURRENT && menuPending_ && BuildPendingMenu() != 0) return CE_E_FAIL;
  CeMenuWnd* current = GetCurrentMenu();
  CeMenuWnd* screen = menuId == CE_MENU_CURRENT ? current : CreateMenu(menuId);
  if (screen == nullptr) return CE_E_FAIL;
  menuPending_ = false;
  // Reactivating the same screen keeps it; only a different one is let go.
  if (screen != current) LetGo(current);
  m_pCurMenu = screen;
  if (menuId != CE_MENU_CURRENT) m_dwCurActiveMenuID = menuId;
  m_dwCurActiveMenuParam = param;
  Activate(screen);
  // Title first: a screen's parameter handling may rely on its texts.
  screen->UpdateHeadText();
  ETrace("menu %d %d", static_cast<int>(m_dwCurActiveMenuID), static_cast<int>(param));
  screen->SetMenuParam(param);
  // A screen made while the host is paused starts with its children not ticking.
  screen->m_bTickChildren = m_bPaused ? 0 : 1;
  return 0;
}

void CeMenuManagerWnd::ShowMenuWhenUncovered(int32_t menuId, int32_t param) {
  LetGo(GetCurrentMenu());
  m_pCurMenu = nullptr;
  m_dwCurActiveMenuID = menuId;
  m_dwCurActiveMenuParam = param;
  // An id of 0 leaves nothing pending, so no screen is current afterwards.
  menuPending_ = menuId != 0;
}

int32_t CeMenuManagerWnd::BuildPendingMenu() {
  // The flag is dropped before building, so a failed build is not tried again; the id is then
  // cleared so no menu counts as active.
  menuPending_ = false;
  if (ShowMenu(m_dwCurActiveMenuID, m_dwCurActiveMenuParam) == 0) return 0;
  m_dwCurActiveMenuID = 0;
  return CE_E_FAIL;
}

int32_t CeMenuManagerWnd::OpenMenu(int32_t menuId, int32_t param) {
  if (menuId != 0) ShowMenu(menuId, param);
  return 0;
}

CeMenuWnd* CeMenuManagerWnd::CreateMenu(int32_t) { return nullptr; }

int32_t CeMenuManagerWnd::CloseMenu(int32_t deferred) {
  menuPending_ = false;
  if (CeMenuWnd* screen = GetCurrentMenu()) {
    if (screen->m_bShown) screen->Show(0);
    ::Destroy(screen, deferred);
    if (!deferred) screen->DeleteWnd();
  }
  m_dwCurActiveMenuID = 0;
  m_pCurMenu = nullptr;
  return 0;
}

int32_t CeMenuManagerWnd::ShowManager(int32_t show) {
  const int32_t shown = show ? 1 : 0;
  // Showing builds a pending screen first. Host and screen are compared as on or off, so any
  // nonzero show counts as 1.
  if (shown && menuPending_) BuildPendingMenu();
  if ((m_bShown != 0) != (shown != 0)) Show(shown);
  if (CeMenuWnd* screen = GetCurrentMenu()) {
    if ((screen->m_bShown != 0) != (shown != 0)) screen->Show(shown);
  }
  return 0;
}

int32_t CeMenuManagerWnd::SaveMenuState() { return 0; }

int32_t CeMenuManagerWnd::RestoreMenuState() { return 0; }

int32_t CeMenuManagerWnd::PauseMenu() {
  // Only the current screen's ticking is switched here; the flag is what ShowMenu reads for
  // screens opened later.
  m_bPaused = 1;
  if (CeMenuWnd* screen = GetCurrentMenu()) screen->m_bTickChildren = 0;
  return 0;
}

int32_t CeMenuManagerWnd::ResumeMenu() {
  m_bPaused = 0;
  if (CeMenuWnd* screen = GetCurrentMenu()) screen->m_bTickChildren = 1;
  return 0;
}
