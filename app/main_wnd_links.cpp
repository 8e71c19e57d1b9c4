// The main window's calls into the menu manager and the trainer, gathered in
// one place. Neither is part of this build yet (the menu host and the trainer
// come with their own changes): until they are, both count as not created,
// so the main window reports them and ends the program after its countdown,
// and every call below answers as if the component were absent.
#include "app/main_wnd.h"
#include "foundation/result_codes.h"

int32_t CMainWnd::CreateMenuManager(const efcRect&) { return CE_E_FAIL; }

int32_t CMainWnd::CreateTrainer() { return CE_E_FAIL; }

void CMainWnd::DestroyMenuManagerAndTrainer() {
  g_pMenuManager = nullptr;
}

int32_t CMainWnd::MenuOpen(int32_t, int32_t) { return CE_E_FAIL; }

void CMainWnd::MenuShow(int32_t) {}

int32_t CMainWnd::MenuIsShown() const { return -1; }

int32_t CMainWnd::MenuSaveState() { return 0; }

int32_t CMainWnd::MenuRestoreState() { return 0; }

void CMainWnd::TrainerResetSection() {}

void CMainWnd::TrainerDeleteSection() {}

void CMainWnd::TrainerHidePublishPanel() {}

CeWnd* CMainWnd::TrainerActiveGameWnd() { return nullptr; }
