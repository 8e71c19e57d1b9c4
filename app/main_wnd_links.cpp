// The main window's calls into the menu manager and the trainer, gathered in
// one place, and the trainer's view of the shell around it: the layout sets,
// the managers and the application's frame rate.
#include "app/app_ids.h"
#include "app/application.h"
#include "app/main_wnd.h"
#include "app/menu_manager.h"
#include "app/minigames_hook.h"
#include "app/trainer_host.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"

namespace {

class CShellTrainerHost : public CTrainerHost {
 public:
  CeIniParser* GetShellLayout() override { return &GetShellIni(); }
  CeIniParser* GetGamesLayout() override { return &GetGamesIni(); }

  bool HasGamesManager() override { return Games() != nullptr; }
  bool IsGameRunning() override { return Games() && Games()->IsGameRunning(); }
  void PauseGame() override {
    if (Games()) Games()->PauseGame();
  }
  void ResumeGame() override {
    if (Games()) Games()->ResumeGame();
  }
  void HideGameField(int32_t hide) override {
    if (Games()) Games()->HideGameField(hide);
  }
  uint32_t GetRunFlags() override { return Games() ? Games()->GetRunFlags() : 0; }
  CString GetCurrentGameName() override { return Games() ? Games()->GetCurrentGameName() : CString(); }
  uint32_t GetCurrentGameLogoId() override { return Games() ? Games()->GetCurrentGameLogoId() : 0; }
  void OnGameFinished(int32_t aborted) override {
    if (Games()) Games()->OnGameFinished(aborted);
  }

  void PauseMenu() override {
    if (Menu()) Menu()->PauseMenu();
  }
  void ResumeMenu() override {
    if (Menu()) Menu()->ResumeMenu();
  }

  bool HasMainWnd() override { return Main() != nullptr; }
  void HideManagers(int32_t hide) override {
    if (Main()) Main()->HideManagers(hide);
  }
  void ActivateMenu(int32_t menuId, int32_t param) override {
    if (Main()) Main()->ActivateMenu(menuId, param);
  }

  int32_t GetFramesPerSecond() override {
    CAppCore* app = GetAppCore();
    if (app == nullptr) return -1;
    int32_t whole = 0;
    int32_t hundredths = 0;
    app->GetFps(&whole, &hundredths);
    return whole;
  }

 private:
  static IMiniGamesManager* Games() {
    return IsValidWnd(g_pMiniGamesManager) ? g_pMiniGamesManager : nullptr;
  }
  static CM_MenuManager* Menu() { return IsValidWnd(g_pMenuManager) ? g_pMenuManager : nullptr; }
  static CMainWnd* Main() { return IsValidWnd(g_pMainWnd) ? g_pMainWnd : nullptr; }
};

CShellTrainerHost g_ShellHost;

CM_MenuManager* Menu() { return IsValidWnd(g_pMenuManager) ? g_pMenuManager : nullptr; }

}  // namespace

int32_t CMainWnd::CreateMenuManager(const efcRect& rect) {
  auto* menu = new CM_MenuManager;
  g_pMenuManager = menu;
  if (menu->Create(IDW_MENU_MANAGER, rect, this, 0) != 0) {
    g_pMenuManager = nullptr;
    delete menu;
    return CE_E_FAIL;
  }
  return 0;
}

int32_t CMainWnd::CreateTrainer() {
  SetTrainerHost(&g_ShellHost);
  auto* trainer = new CTrainerWnd;
  if (trainer->CreateFromLayout(IDW_TRAINER, nullptr, this, 0) != 0) {
    delete trainer;
    return CE_E_FAIL;
  }
  return 0;
}

void CMainWnd::DestroyMenuManagerAndTrainer() {
  CM_MenuManager* menu = g_pMenuManager;
  g_pMenuManager = nullptr;
  delete menu;
  delete GetTrainer();
  if (&GetTrainerHost() == &g_ShellHost) SetTrainerHost(nullptr);
}

int32_t CMainWnd::MenuOpen(int32_t id, int32_t param) {
  CM_MenuManager* menu = Menu();
  return menu ? menu->OpenMenu(id, param) : CE_E_FAIL;
}

void CMainWnd::MenuShow(int32_t shown) {
  if (CM_MenuManager* menu = Menu()) menu->ShowManager(shown);
}

int32_t CMainWnd::MenuIsShown() const {
  CM_MenuManager* menu = Menu();
  if (menu == nullptr) return -1;
  return menu->m_bShown ? 1 : 0;
}

int32_t CMainWnd::MenuSaveState() {
  CM_MenuManager* menu = Menu();
  return menu ? menu->SaveMenuState() : 0;
}

int32_t CMainWnd::MenuRestoreState() {
  CM_MenuManager* menu = Menu();
  return menu ? menu->RestoreMenuState() : 0;
}

void CMainWnd::TrainerResetSection() {
  if (CTrainerWnd* trainer = GetTrainer()) trainer->ResetTrainerSection();
}

void CMainWnd::TrainerDeleteSection() {
  if (CTrainerWnd* trainer = GetTrainer()) trainer->DeleteTrainerSection();
}

void CMainWnd::TrainerHidePublishPanel() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer && trainer->MsgBox().GetTopEntry() == TP_PUBLISH) trainer->MsgBox().HideMsg();
}

CeWnd* CMainWnd::TrainerActiveGameWnd() {
  CTrainerWnd* trainer = GetTrainer();
  return trainer ? trainer->GetActiveGameWnd() : nullptr;
}
