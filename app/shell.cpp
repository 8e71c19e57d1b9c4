// The installed shell and the answers every shell shares: see shell.h.
#include "app/shell.h"

#include "app/minigames_hook.h"
#include "foundation/result_codes.h"
#include "resources/app_context.h"

namespace {

// Answers for GetShell while no shell is installed, so callers always get a shell and see the
// default answers below.
IShell g_EmptyShell;
IShell* g_pShell = nullptr;

}  // namespace

IShell& GetShell() { return g_pShell != nullptr ? *g_pShell : g_EmptyShell; }

// Only the pointer is kept: the caller keeps the shell alive while installed, and passing nullptr
// returns GetShell to the empty shell.
void SetShell(IShell* shell) { g_pShell = shell; }

// Without an override, menu, mini-game and profile requests answer CE_E_FAIL.
int32_t IShell::ActivateMenu(int32_t, int32_t) { return CE_E_FAIL; }

int32_t IShell::StartMiniGame(uint32_t, uint32_t) { return CE_E_FAIL; }

// While Games() gives null, the game queries answer false, zero or an empty name, and the game
// commands do nothing.
bool IShell::IsGameRunning() {
  IMiniGamesManager* games = Games();
  return games != nullptr && games->IsGameRunning();
}

void IShell::PauseGame() {
  if (IMiniGamesManager* games = Games()) games->PauseGame();
}

void IShell::ResumeGame() {
  if (IMiniGamesManager* games = Games()) games->ResumeGame();
}

void IShell::HideGameField(int32_t hide) {
  if (IMiniGamesManager* games = Games()) games->HideGameField(hide);
}

uint32_t IShell::GetRunFlags() {
  IMiniGamesManager* games = Games();
  return games != nullptr ? games->GetRunFlags() : 0;
}

CString IShell::GetCurrentGameName() {
  IMiniGamesManager* games = Games();
  return games != nullptr ? games->GetCurrentGameName() : CString();
}

uint32_t IShell::GetCurrentGameLogoId() {
  IMiniGamesManager* games = Games();
  return games != nullptr ? games->GetCurrentGameLogoId() : 0;
}

void IShell::OnGameFinished(int32_t aborted) {
  if (IMiniGamesManager* games = Games()) games->OnGameFinished(aborted);
}

void IShell::PauseMenu() {}

void IShell::ResumeMenu() {}

int32_t IShell::LoadUserSettings(int32_t, int32_t) { return CE_E_FAIL; }

int32_t IShell::DeleteUserProfile(int32_t, int32_t) { return CE_E_FAIL; }

// Not asked of the games manager: the application context answers.
int32_t IShell::GetAllowTrainerSlide() { return GetAppContext().GetAllowTrainerSlide(); }
