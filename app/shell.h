// IShell: the one way a screen reaches the shell around it. Screens of every
// layer above app/ (the menus, the trainer's box and panels, the training
// screens, the games manager, the online screens) open a screen, start a run,
// save, find the profile file, the games registry and the menu manager, and
// pause or resume what runs, through the shell installed here.
//
// The main window is the shell while it lives: it installs itself when made
// and steps down when it dies. Until then the empty shell answers, which
// describes a program with nothing around the screens (no menus, no games,
// no layouts), so a screen never reaches past a window that is not there.
// Tests install a stand-in.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

class CMainWnd;
class CM_MenuManager;
class CeIniParser;
class IMiniGamesManager;

class IShell {
 public:
  virtual ~IShell() = default;

  // The parts of the shell; null where there is none (or it died).
  virtual CMainWnd* MainWnd() { return nullptr; }
  virtual CM_MenuManager* MenuManager() { return nullptr; }
  // The games manager, which keeps the registry of the variants.
  virtual IMiniGamesManager* Games() { return nullptr; }

  // Closes the game and opens a menu screen; CE_E_FAIL without menus.
  virtual int32_t ActivateMenu(int32_t menuId, int32_t param);
  // Hides the menus and starts a variant; CE_E_FAIL when the game could not
  // start (the screen stays).
  virtual int32_t StartMiniGame(uint32_t mgid, uint32_t runFlags);
  // Saves the player's state and files.
  virtual void SaveAll() {}
  // The profile file new sections go into (0 when no profile is open).
  virtual int32_t ProfileFile() { return 0; }

  // Shell and games layout sets (null: none loaded).
  virtual CeIniParser* GetShellLayout() { return nullptr; }
  virtual CeIniParser* GetGamesLayout() { return nullptr; }

  // The running game, through the games manager. Without one no game runs.
  virtual bool HasGamesManager() { return Games() != nullptr; }
  virtual bool IsGameRunning();
  virtual void PauseGame();
  virtual void ResumeGame();
  virtual void HideGameField(int32_t hide);
  // Run flags of the running variant (2 daily training, 4 assessment).
  virtual uint32_t GetRunFlags();
  virtual CString GetCurrentGameName();
  // Resource id of the running variant's logo; 0 none.
  virtual uint32_t GetCurrentGameLogoId();
  // Ends the running game; nonzero aborted.
  virtual void OnGameFinished(int32_t aborted);

  // The menu manager's current screen.
  virtual void PauseMenu();
  virtual void ResumeMenu();

  virtual bool HasMainWnd() { return MainWnd() != nullptr; }
  // Hides the menus and the game while the trainer's box covers them (1),
  // shows what was shown again (0).
  virtual void HideManagers(int32_t /*hide*/) {}

  // Whole frames per second the application measures; negative without an
  // application.
  virtual int32_t GetFramesPerSecond() { return -1; }
  // The stored decision whether the trainer's box slides (-1 undecided, 0 no,
  // 1 yes); the context's setting, which the platform kind may fix.
  virtual int32_t GetAllowTrainerSlide();
};

// The installed shell: never null (the empty shell when none is installed).
// The shell is not owned here.
IShell& GetShell();
void SetShell(IShell* shell);
