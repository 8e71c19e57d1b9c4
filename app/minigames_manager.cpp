// The games manager's stand-in: see minigames_manager.h.
#include "app/minigames_manager.h"

#include "app/app_ids.h"
#include "foundation/result_codes.h"
#include "resources/app_context.h"

CMiniGames_ManagerWnd* g_pMiniGamesManager = nullptr;

CMiniGames_ManagerWnd::CMiniGames_ManagerWnd() = default;

CMiniGames_ManagerWnd::~CMiniGames_ManagerWnd() = default;

int32_t CMiniGames_ManagerWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent,
                                      uint32_t flags) {
  // Creation fails with CE_E_RESOURCE, before any window is made, while the app context's resource
  // list has no entries.
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  // The caller's flags always gain CE_WF_TOPMOST_HIT before the base CeWnd::Create runs.
  return CeWnd::Create(id, rect, parent, flags | CE_WF_TOPMOST_HIT);
}

void CMiniGames_ManagerWnd::Paint(E2DSurface*, int32_t, int32_t, int32_t) {}

void CMiniGames_ManagerWnd::ShowManager(int32_t shown) {
  // Both values are compared only as zero or nonzero, so Show runs only when visibility flips:
  // m_bShown 2 with shown 1 counts as equal and does nothing.
  if ((m_bShown != 0) != (shown != 0)) Show(shown);
}

void CMiniGames_ManagerWnd::Reset() {}

int32_t CMiniGames_ManagerWnd::LoadGames() { return 0; }

int32_t CMiniGames_ManagerWnd::LoadUserProgress(int32_t, int32_t) { return 0; }

int32_t CMiniGames_ManagerWnd::SaveGame(SIniSectionInfo*) { return 0; }

int32_t CMiniGames_ManagerWnd::RestoreGame() { return 0; }

// Success for MGID 0 sets no game window, so IsGameRunning stays 0.
int32_t CMiniGames_ManagerWnd::StartGame(int32_t mgid, uint32_t) { return mgid == 0 ? 0 : CE_E_FAIL; }

void CMiniGames_ManagerWnd::CloseGame() {}

void CMiniGames_ManagerWnd::OnGameFinished(int32_t) {}

void CMiniGames_ManagerWnd::PauseGame() {}

void CMiniGames_ManagerWnd::ResumeGame() {}

void CMiniGames_ManagerWnd::HideGameField(int32_t) {}

// The same fixed text is answered even while no game runs.
CString CMiniGames_ManagerWnd::GetCurrentGameName() const { return CString(L"Game"); }
