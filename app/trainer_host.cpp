// The trainer's panel makers.
#include "app/trainer_host.h"

#include "foundation/result_codes.h"
#include "gui/window.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Indexed by -kind - 2: the kinds -2 .. -8.
constexpr int32_t kPanelKinds = 7;
// One maker per registrable kind, null until registered: kind -2 sits in slot 0 and kind -8 in
// slot 6.
TrainerPanelMaker g_aPanelMakers[kPanelKinds] = {};

int32_t PanelSlot(int32_t kind) {
  // The extra menu is the trainer's own.
  if (kind > -2 || kind < -2 - (kPanelKinds - 1) || kind == -6) return -1;
  // Kinds outside -2 .. -8, and -6, got -1 above; for example, kind -5 gives slot 3.
  return -kind - 2;
}

}  // namespace

int32_t RegisterTrainerPanel(int32_t kind, TrainerPanelMaker maker) {
  int32_t slot = PanelSlot(kind);
  // A refused kind leaves the table unchanged.
  if (slot < 0) return 0;
  g_aPanelMakers[slot] = maker;
  return 1;
}

bool HasTrainerPanel(int32_t kind) { return FindTrainerPanel(kind) != nullptr; }

TrainerPanelMaker FindTrainerPanel(int32_t kind) {
  int32_t slot = PanelSlot(kind);
  return slot < 0 ? nullptr : g_aPanelMakers[slot];
}

void ClearTrainerPanels() {
  for (TrainerPanelMaker& maker : g_aPanelMakers) maker = nullptr;
}

const SIniSectionInfo* CreatePanelWindow(CeWnd& wnd, int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                         const char* sectionName, int32_t* result) {
  *result = wnd.CeWnd::Create(id, rect, parent, flags);
  // A failed window creation returns here with the window's own code still in *result.
  if (*result != 0) return nullptr;
  CeIniParser* shell = GetShell().GetShellLayout();
  const SIniSectionInfo* section = shell != nullptr ? shell->FindSection(sectionName) : nullptr;
  // A missing shell layout and a missing section are refused the same way.
  if (section == nullptr) {
    RefuseMissingSection("CreatePanelWindow()", shell, sectionName);
    *result = CE_E_FAIL;
    return nullptr;
  }
  efcRect own{};
  // Without a "rect" value the window keeps the rectangle it was created with.
  if (section->GetRect("rect", &own)) wnd.SetWindowRect(&own);
  return section;
}
