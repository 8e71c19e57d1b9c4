// The panels that other parts of the program build inside the trainer's box,
// registered by kind. The trainer reaches the shell around it through
// app/shell.h.
#pragma once

#include <cstdint>

#include "app/shell.h"

class CeScrollWnd;
class CeWnd;
struct SIniSectionInfo;
struct STrainerMsgSlot;
struct STrainerPanelButtons;
struct efcRect;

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
