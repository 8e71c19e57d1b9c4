// IShell: the one way a screen reaches the shell around it. Screens of every
// layer above app/ (the menus, the trainer's box and panels, the training
// screens, the games manager, the online screens) open a screen, start a run,
// save, load, close and delete profiles, find the profile file, the games
// registry and the web clients, and pause or resume what runs, through the
// shell installed here. The concrete main window stays behind it: nothing
// outside app/ needs to know its class.
//
// The main window is the shell while it lives: it installs itself when made
// and steps down when it dies. Until then the empty shell answers, which
// describes a program with nothing around the screens (no menus, no games,
// no layouts), so a screen never reaches past a window that is not there.
// Tests install a stand-in.
#pragma once

#include <cstdint>
#include <functional>

#include "foundation/cstring.h"

class CeIniParser;
class CeWnd;

// What a change of player (IShell::ChangeUser) came to.
enum class EUserChange {
  kPlaying,     // the player's screens are back, or the daily training opened
  kNotLoaded,   // the profile could not be used; the player was told and went back
  kFatal,       // the program itself failed: the box whose answer ends the game is up
  kNoShell,     // no main window: nothing happened
};
class IMiniGamesManager;
class IWebClient;

class IShell {
 public:
  virtual ~IShell() = default;

  // The games manager, which keeps the registry of the variants; null where
  // there is none (or it died).
  virtual IMiniGamesManager* Games() { return nullptr; }

  // Closes the game and opens a menu screen; CE_E_FAIL without menus.
  virtual int32_t ActivateMenu(int32_t menuId, int32_t param);
  // Hides the menus and starts a variant; CE_E_FAIL when the game could not
  // start (the screen stays).
  virtual int32_t StartMiniGame(uint32_t mgid, uint32_t runFlags);
  // Saves the player's state and files.
  virtual void SaveAll() {}
  // Runs `step` once every save handed so far is finished (on the disk, or
  // failed and told): a run's results, a name's next screen, a day's end
  // and an assessment's mark show only once the saves that keep them are
  // there, so hand those first. Until then the frames go on without it,
  // never waiting for the disk; at once when nothing waits. The step is
  // dropped when `owner` is gone before it runs. Without a main window it
  // runs at once.
  virtual void WhenSaved(CeWnd* /*owner*/, std::function<void()> step) { step(); }
  // The profile file new sections go into (0 when no profile is open).
  virtual int32_t ProfileFile() { return 0; }

  // Profiles. Loads player `index` (createNew: a new profile under that
  // number): 0 loaded, else a negative PROFILE_... code (app/profiles.h)
  // after the player was told; CE_E_FAIL without a shell.
  virtual int32_t LoadUserSettings(int32_t /*index*/, int32_t /*createNew*/);
  // The first save of the new player's profile failed on the saver's
  // thread: the player is taken off the list, nothing more of the profile
  // is written, and the player is told before the game ends.
  virtual void NewProfileNotWritten() {}
  // The one road by which a screen changes the player: loads player `index`
  // and brings back the screens they left (else the daily training). When
  // the profile cannot be used (damaged, kept aside, or not openable) the
  // player has been told, and the game goes back: the one who was playing
  // comes back on the profile screen (when even they cannot, the start
  // decides again); with nobody playing, the choice comes back with the
  // players left, else a new player is asked for. A failure of the program
  // itself shows the box whose answer ends the game. Replaces the caller's
  // screen (or its box): nothing of the caller may be touched afterwards.
  virtual EUserChange ChangeUser(int32_t /*index*/) { return EUserChange::kNoShell; }
  // Saves and closes the loaded profile (0 when none was open).
  virtual int32_t CloseUser() { return 0; }
  // Takes player `index` off the list, deleting their file (moveAside: kept
  // aside instead, as a damaged file is).
  virtual int32_t DeleteUserProfile(int32_t /*index*/, int32_t /*moveAside*/);
  // Brings back the screens the loaded player left: nonzero when it opened
  // one, 0 when the caller must open the first screen itself.
  virtual int32_t RestoreUserScreens() { return 0; }
  // Forgets the parameter of the screen shown, so that a later restore opens
  // it plainly (a finished run's screen is not brought back as the run).
  virtual void ForgetMenuParam() {}

  // The web clients (WEB_CLIENT_...; null where none) and the one publish
  // progress window, which receives every connection event.
  virtual IWebClient* GetWebClient(int32_t /*index*/) { return nullptr; }
  // 1 when a publish progress window was opened; 0 when one is open already
  // or it could not start.
  virtual int32_t OpenPublishWnd() { return 0; }
  virtual CeWnd* GetPublishWnd() { return nullptr; }
  // Closes the publish panel when it is on top, then the window (deferred).
  virtual void ClosePublishWnd() {}
  // Tells the publish window that connection `connId` closed.
  virtual void OnConnectionClosed(int32_t /*connId*/) {}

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

  // Whether a main window stands around the screens (the empty shell has
  // none), and whether it is being destroyed: nothing may be opened on it.
  virtual bool HasMainWnd() { return false; }
  virtual bool IsClosing() { return false; }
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
