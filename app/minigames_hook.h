// What the application shell knows of the mini-games manager: the calls the
// main window, the profiles and the trainer make, and the maker that creates
// the manager. The shell's Games() (app/shell.h) finds the one that runs. The manager itself lives above app/ (training/), so app/ never
// includes it; the program's composition root installs the maker.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "gui/window.h"

class IMiniGamesManager : public CeWnd {
 public:
  virtual void ShowManager(int32_t shown) = 0;
  // Per profile: forget the previous player's registry, load this one's.
  virtual void Reset() = 0;
  // 0, or CE_E_FAIL when the registry cannot be read (the profile is refused).
  virtual int32_t LoadGames() = 0;
  virtual int32_t LoadUserProgress(int32_t convert, int32_t reserved) = 0;
  // Writes the variants' sections and "save_mg_manager"; 1 when a running
  // game was saved with it.
  virtual int32_t SaveGame() = 0;
  // 1 when a saved running game was restarted and still runs; 0 when none
  // was saved, it cannot start, or loading it ended the run (its end has
  // then opened the screen the run returns to).
  virtual int32_t RestoreGame() = 0;
  // The screen (menu id) the running game saved in the profile returns to,
  // 0 when none is saved or its flags are no run's (RestoreGame refuses it);
  // whether the run can still start is known only by trying.
  virtual int32_t SavedRunScreen() const = 0;
  // 0 for MGID 0 (nothing to start); CE_E_FAIL when the variant cannot start.
  virtual int32_t StartGame(uint32_t mgid, uint32_t flags) = 0;
  virtual int32_t CloseGame() = 0;
  virtual void OnGameFinished(int32_t aborted) = 0;
  virtual int32_t IsGameRunning() const = 0;
  virtual void PauseGame() = 0;
  virtual void ResumeGame() = 0;
  virtual void HideGameField(int32_t hide) = 0;
  // The running variant's short name, "Game" when none runs.
  virtual CString GetCurrentGameName() const = 0;
  virtual uint32_t GetCurrentGameLogoId() const = 0;
  // The running game's run flags (1 quick play, 2 training, 4 assessment).
  virtual uint32_t GetRunFlags() const = 0;
};

// Creates the manager the main window keeps (not yet created as a window).
using MiniGamesManagerMaker = IMiniGamesManager* (*)();
void SetMiniGamesManagerMaker(MiniGamesManagerMaker maker);
MiniGamesManagerMaker GetMiniGamesManagerMaker();
