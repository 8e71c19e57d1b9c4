// The mini-games manager as the shell sees it before any game exists: the
// window the main window keeps beside the menu manager, with an empty
// registry. Every operation the shell and the trainer call is here with the
// answer it has while no game can run: the registry loads empty and succeeds,
// no game runs, and starting one fails. The mini-game framework replaces this
// file with the real manager under the same names.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "gui/window.h"

struct SIniSectionInfo;

class CMiniGames_ManagerWnd : public CeWnd {
 public:
  CMiniGames_ManagerWnd();
  ~CMiniGames_ManagerWnd() override;

  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;

  void ShowManager(int32_t shown);
  // Per profile: forget the previous player's registry, load this one's.
  void Reset();
  int32_t LoadGames();
  int32_t LoadUserProgress(int32_t convert, int32_t reserved);
  // 0: nothing saved (no game runs).
  int32_t SaveGame(SIniSectionInfo* section);
  // 1 when a saved running game was restarted.
  int32_t RestoreGame();
  // 0 for MGID 0 (nothing to start); CE_E_FAIL for any other: no game exists.
  int32_t StartGame(int32_t mgid, uint32_t flags);
  void CloseGame();
  void OnGameFinished(int32_t aborted);
  int32_t IsGameRunning() const { return m_pGameWnd != nullptr; }
  void PauseGame();
  void ResumeGame();
  void HideGameField(int32_t hide);
  CString GetCurrentGameName() const;
  // The running game's run flags (1 quick play, 2 training, 4 assessment).
  uint32_t GetRunFlags() const { return 0; }

  CeWnd* m_pGameWnd = nullptr;
};

// The process-wide manager, set while the main window keeps one.
extern CMiniGames_ManagerWnd* g_pMiniGamesManager;
