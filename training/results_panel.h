// CMGResultsWnd: the trainer box's panel of a game's results (kind
// TP_RESULTS). It fills the box's scroll window with one line per result item
// of the game's results section (a title, an explanation such as "12 x 10",
// the line's points and a splitter), then the total, and reveals the lines
// one after another on the ticks. It paints nothing itself: its lines are
// items of the scroll window.
#pragma once

#include <cstdint>
#include <vector>

#include "app/trainer_host.h"
#include "gui/window.h"
#include "gui/window_registry.h"

class CeScrollWnd;
struct SIniSectionInfo;
struct SMiniGameInfo;

constexpr int32_t IDW_MG_RESULTS = 20133;

// One line: its windows (owned by the scroll window, which may free them
// first) and its countdown.
struct SMGResItem {
  std::vector<CeWndPtr<CeWnd>> wnds;
  int32_t delay = 0;  // -1 once shown
  int32_t cond_param = 0;
  int32_t cond_max = 0;
};

class CMGResultsWnd : public CeWnd, public CTrainerPanel {
 public:
  CMGResultsWnd();
  ~CMGResultsWnd() override;

  void OnTimer(int32_t tickMs) override;
  // CE_E_FAIL without the shell layout's "mg_results_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // Builds the lines into scroller from the results section and run record;
  // nothing without either. The number of lines built.
  int32_t CreateLines(CeScrollWnd* scroller, const SIniSectionInfo* section, const SMiniGameInfo* info);

  // CTrainerPanel: slot 0 carries the results section and, as value1, the
  // run record.
  CeWnd* Window() override { return this; }
  int32_t CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) override;
  // The buttons slot 0 was given: the run's caller decides where they lead.
  STrainerPanelButtons StateButtons(CeWnd* box, const STrainerMsgSlot& slot0) override;
  void AdjustLayout() override {}

  int32_t GetLineCount() const { return static_cast<int32_t>(m_arrItems.size()); }
  const SMGResItem& GetLine(int32_t index) const { return m_arrItems[static_cast<size_t>(index)]; }
  int32_t GetItemsShowDelay() const { return m_nItemsShowDelay; }

 private:
  const SIniSectionInfo* m_pSection = nullptr;
  std::vector<SMGResItem> m_arrItems;
  int32_t m_nItemsShowDelay = 10;
};

// The maker RegisterTrainingParts installs for TP_RESULTS.
CTrainerPanel* MakeResultsPanel(int32_t kind);
