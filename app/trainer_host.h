// What the trainer asks of the shell around it: the layout sets, the main
// window, its menu manager and its mini-games manager, the application's
// frame rate, and the panels that other parts of the program build inside the
// trainer's box. The main window installs one host when it makes the trainer;
// the defaults describe a shell with nothing around the trainer (no game
// runs, no menu screen, no layouts), so the trainer never reaches past a
// window that is not there.
#pragma once

#include <cstdint>

#include "foundation/cstring.h"

class CeIniParser;
class CeScrollWnd;
class CeWnd;
struct SIniSectionInfo;
struct STrainerMsgSlot;
struct STrainerPanelButtons;
struct efcRect;

class CTrainerHost {
 public:
  virtual ~CTrainerHost() = default;

  // Shell and games layout sets (null: none loaded).
  virtual CeIniParser* GetShellLayout() { return nullptr; }
  virtual CeIniParser* GetGamesLayout() { return nullptr; }

  // The mini-games manager. Without one no game runs.
  virtual bool HasGamesManager() { return false; }
  virtual bool IsGameRunning() { return false; }
  virtual void PauseGame() {}
  virtual void ResumeGame() {}
  virtual void HideGameField(int32_t /*hide*/) {}
  // Run flags of the running variant (2 daily training, 4 assessment).
  virtual uint32_t GetRunFlags() { return 0; }
  virtual CString GetCurrentGameName() { return CString(); }
  // Resource id of the running variant's logo; 0 none.
  virtual uint32_t GetCurrentGameLogoId() { return 0; }
  // Ends the running game; nonzero aborted.
  virtual void OnGameFinished(int32_t /*aborted*/) {}

  // The menu manager's current screen.
  virtual void PauseMenu() {}
  virtual void ResumeMenu() {}

  // The main window.
  virtual bool HasMainWnd() { return false; }
  virtual void HideManagers(int32_t /*hide*/) {}
  virtual void ActivateMenu(int32_t /*menuId*/, int32_t /*param*/) {}

  // Whole frames per second the application measures; negative without an
  // application.
  virtual int32_t GetFramesPerSecond() { return -1; }
  // The stored decision whether the box slides (-1 undecided, 0 no, 1 yes);
  // the context's setting, which the platform kind may fix.
  virtual int32_t GetAllowTrainerSlide();
};

// The installed host (never null: a host with the defaults above when none
// was installed). The trainer does not own it.
CTrainerHost& GetTrainerHost();
void SetTrainerHost(CTrainerHost* host);

// A panel of the box that another part of the program builds (profiles,
// options, results, awards, publishing). The box creates it through its
// window's Create slot (id, the box's rectangle, the scroller as parent,
// flags 8), then asks it to build its controls and, after the box's layout,
// to adjust them.
class CTrainerPanel {
 public:
  virtual ~CTrainerPanel() = default;
  // The panel's window, owned by the box's scroller once added.
  virtual CeWnd* Window() = 0;
  // Builds the controls as items of the box's scroller; slot 0 carries what
  // the results and profile-actions panels show. 0 when the panel has nothing
  // to show (the box then discards it).
  virtual int32_t CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) = 0;
  virtual void AdjustLayout() = 0;
  // Only the options panel: takes the shown options into the settings.
  virtual void SaveOptions() {}
  // The box's two buttons while the panel shows, where the focus starts, and
  // whether the panel is what slot 0 carries. `box` is the trainer's box: a
  // button answering it closes the panel. Asked once the panel was built (or
  // failed to be); the default shows neither button.
  virtual STrainerPanelButtons StateButtons(CeWnd* box, const STrainerMsgSlot& slot0);
};

// The start every panel's Create shares: the window itself, then the panel's
// section of the shell layout, whose "rect" (when present) places it. The
// section, or null with *result set (CE_E_FAIL when the section is missing).
const SIniSectionInfo* CreatePanelWindow(CeWnd& wnd, int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                         const char* sectionName, int32_t* result);

// Makes the panel object of a kind (-2 .. -8, but not the extra menu -6,
// which the trainer builds itself); null when it cannot. The window is made
// but not created. Each part of the program that owns a panel registers its
// maker (RegisterTrainingParts, the online parts).
using TrainerPanelMaker = CTrainerPanel* (*)(int32_t kind);
// Adds, replaces or (with null) removes the maker of a kind; 1 when taken, 0
// for a kind that is no registrable panel.
int32_t RegisterTrainerPanel(int32_t kind, TrainerPanelMaker maker);
// Whether a kind has a maker: a caller offers a panel (a link, a button) only
// when asking for it will show something.
bool HasTrainerPanel(int32_t kind);
// The maker of a kind, null without one.
TrainerPanelMaker FindTrainerPanel(int32_t kind);
// Forgets every maker (tests, and a restart of the shell).
void ClearTrainerPanels();
