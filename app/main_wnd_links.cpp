// The main window's calls into the menu manager and the trainer, gathered in
// one place, and its shell answers about them: the layout sets, the managers
// and the application's frame rate.
#include "app/app_ids.h"
#include "app/application.h"
#include "app/main_wnd.h"
#include "app/menu_manager.h"
#include "app/minigames_hook.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"

// Forwards the main window's menu and trainer requests, and answers the shell's questions about
// the layouts and the frame rate. The menu calls reach the manager only while IsValidWnd accepts
// m_pMenuManager, so on a missing or invalid manager they do nothing or return a fallback
// (CE_E_FAIL, 0 or -1). The trainer calls likewise act only when GetTrainer returns a window.
// CreateMenuManager and DestroyMenuManagerAndTrainer set and clear m_pMenuManager, the state that
// all the menu calls share.
CM_MenuManager* CMainWnd::MenuManager() { return IsValidWnd(m_pMenuManager) ? m_pMenuManager : nullptr; }

void CMainWnd::PauseMenu() {
  if (CM_MenuManager* menu = MenuManager()) menu->PauseMenu();
}

void CMainWnd::ResumeMenu() {
  if (CM_MenuManager* menu = MenuManager()) menu->ResumeMenu();
}

void CMainWnd::ForgetMenuParam() {
  if (CM_MenuManager* menu = MenuManager()) menu->m_dwCurActiveMenuParam = 0;
}

CeIniParser* CMainWnd::GetShellLayout() { return &GetShellIni(); }

CeIniParser* CMainWnd::GetGamesLayout() { return &GetGamesIni(); }

// GetFps also reports hundredths, and they are dropped: 59 whole and 87 hundredths return 59. -1
// means there is no application core.
int32_t CMainWnd::GetFramesPerSecond() {
  CAppCore* app = GetAppCore();
  if (app == nullptr) return -1;
  int32_t whole = 0;
  int32_t hundredths = 0;
  app->GetFps(&whole, &hundredths);
  return whole;
}

int32_t CMainWnd::CreateMenuManager(const efcRect& rect) {
  auto* menu = new CM_MenuManager;
  m_pMenuManager = menu;
  // m_pMenuManager already holds the new object during Create. On failure it is cleared before the
  // delete, so no pointer to freed memory remains.
  if (menu->Create(IDW_MENU_MANAGER, rect, this, 0) != 0) {
    m_pMenuManager = nullptr;
    delete menu;
    return CE_E_FAIL;
  }
  return 0;
}

int32_t CMainWnd::CreateTrainer() {
  auto* trainer = new CTrainerWnd;
  if (trainer->CreateFromLayout(IDW_TRAINER, nullptr, this, 0) != 0) {
    delete trainer;
    return CE_E_FAIL;
  }
  return 0;
}

void CMainWnd::DestroyMenuManagerAndTrainer() {
  // The member is cleared before the delete, so MenuManager never hands out the manager while it
  // is being destroyed.
  CM_MenuManager* menu = m_pMenuManager;
  m_pMenuManager = nullptr;
  delete menu;
  delete GetTrainer();
}

int32_t CMainWnd::MenuOpen(int32_t id, int32_t param) {
  CM_MenuManager* menu = MenuManager();
  return menu ? menu->OpenMenu(id, param) : CE_E_FAIL;
}

void CMainWnd::MenuShow(int32_t shown) {
  if (CM_MenuManager* menu = MenuManager()) menu->ShowManager(shown);
}

// -1 when there is no valid manager, otherwise 1 when shown and 0 when hidden.
int32_t CMainWnd::MenuIsShown() const {
  CM_MenuManager* menu = IsValidWnd(m_pMenuManager) ? m_pMenuManager : nullptr;
  if (menu == nullptr) return -1;
  return menu->m_bShown ? 1 : 0;
}

int32_t CMainWnd::MenuSaveState() {
  CM_MenuManager* menu = MenuManager();
  return menu ? menu->SaveMenuState() : 0;
}

int32_t CMainWnd::MenuRestoreState() {
  CM_MenuManager* menu = MenuManager();
  return menu ? menu->RestoreMenuState() : 0;
}

int32_t CMainWnd::MenuRestoreCoveredState(int32_t runScreen) {
  CM_MenuManager* menu = MenuManager();
  return menu ? menu->RestoreCoveredMenuState(runScreen) : 0;
}

bool CMainWnd::MenuHasScreen() const {
  CM_MenuManager* menu = IsValidWnd(m_pMenuManager) ? m_pMenuManager : nullptr;
  return menu != nullptr && menu->GetCurrentMenu() != nullptr;
}

void CMainWnd::TrainerResetSection() {
  if (CTrainerWnd* trainer = GetTrainer()) trainer->ResetTrainerSection();
}

void CMainWnd::TrainerDeleteSection() {
  if (CTrainerWnd* trainer = GetTrainer()) trainer->DeleteTrainerSection();
}

void CMainWnd::TrainerHidePublishPanel() {
  CTrainerWnd* trainer = GetTrainer();
  // The box is hidden only while the publish panel is its top entry, so any other message shown
  // above it stays.
  if (trainer && trainer->MsgBox().GetTopEntry() == TP_PUBLISH) trainer->MsgBox().HideMsg();
}

CeWnd* CMainWnd::TrainerActiveGameWnd() {
  CTrainerWnd* trainer = GetTrainer();
  return trainer ? trainer->GetActiveGameWnd() : nullptr;
}
