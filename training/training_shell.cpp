// The training screens' way to the main window (see training_shell.h).
#include "training/training_shell.h"

#include "app/main_wnd.h"
#include "foundation/result_codes.h"

namespace {

// Null when the global main window is missing or no longer valid; each forwarding method below
// then answers CE_E_FAIL or does nothing.
CMainWnd* MainWnd() { return g_pMainWnd && IsValidWnd(g_pMainWnd) ? g_pMainWnd : nullptr; }

// Reference to a function-local static, so reading and replacing the installed shell works even
// during static initialization.
ITrainingShell*& Installed() {
  static ITrainingShell* shell = nullptr;
  return shell;
}

}  // namespace

int32_t ITrainingShell::ActivateMenu(int32_t menuId, int32_t param) {
  CMainWnd* main = MainWnd();
  return main ? main->ActivateMenu(menuId, param) : CE_E_FAIL;
}

int32_t ITrainingShell::StartMiniGame(uint32_t mgid, uint32_t runFlags) {
  CMainWnd* main = MainWnd();
  return main ? main->StartMiniGame(static_cast<int32_t>(mgid), runFlags) : CE_E_FAIL;
}

void ITrainingShell::SaveAll() {
  if (CMainWnd* main = MainWnd()) main->SaveAll();
}

int32_t ITrainingShell::ProfileFile() {
  CMainWnd* main = MainWnd();
  const int32_t index = main ? main->GetProfileFileIndex() : 0;
  // Negative indices and a missing main window both yield profile file 0.
  return index < 0 ? 0 : index;
}

ITrainingShell& GetTrainingShell() {
  static ITrainingShell mainWindow;
  // An installed shell wins; otherwise the base class itself answers by forwarding to the main
  // window.
  return Installed() ? *Installed() : mainWindow;
}

// Passing nullptr restores the main-window default; the pointer is stored, not owned.
void SetTrainingShell(ITrainingShell* shell) { Installed() = shell; }
