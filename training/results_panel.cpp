// The results panel: see results_panel.h.
#include "training/results_panel.h"

#include "foundation/result_codes.h"

CMGResultsWnd::CMGResultsWnd() = default;
CMGResultsWnd::~CMGResultsWnd() = default;

void CMGResultsWnd::OnTimer(int32_t tickMs) { CeWnd::OnTimer(tickMs); }

int32_t CMGResultsWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  return CeWnd::Create(id, rect, parent, flags) == 0 ? CE_E_FAIL : CE_E_FAIL;
}

int32_t CMGResultsWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  return CeWnd::ProcessMessage(message, p, n);
}

int32_t CMGResultsWnd::CreateLines(CeScrollWnd*, const SIniSectionInfo*, const SMiniGameInfo*) { return 0; }

int32_t CMGResultsWnd::CreateControls(CeScrollWnd*, const STrainerMsgSlot&) { return 0; }

CTrainerPanel* MakeResultsPanel(int32_t) { return nullptr; }
