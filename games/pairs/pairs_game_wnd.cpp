// Pairs' game window and shell: see pairs_game_wnd.h.
#include "games/pairs/pairs_game_wnd.h"

#include "foundation/date_time.h"
#include "games/common/shell_template.h"
#include "games/pairs/pairs_descriptor.h"
#include "platform/debug.h"
#include "resources/ini_parser.h"

namespace {

class CPairs_MainWnd : public CGameShellWnd {
 public:
  CPairs_MainWnd() : CGameShellWnd(*games::pairs::kDescriptor.shell) {}
};

}  // namespace

CMiniGame_BaseWnd* MakePairsGameWnd() { return new CPairs_GameWnd; }
CMiniGame_BaseWnd* MakePairsShell() { return new CPairs_MainWnd; }

CPairs_GameWnd::CPairs_GameWnd() : CPairs_GameWnd([] { return Random(); }) {}

CPairs_GameWnd::CPairs_GameWnd(CPairsBoard::RandomSource random)
    : CGameFrameWnd(*games::pairs::kDescriptor.frame), board_(std::move(random)) {}

CPairs_GameWnd::~CPairs_GameWnd() {
  // The field holds the board, a member of this window: it goes first.
  if (m_pField != nullptr && IsValidWnd(m_pField)) m_pField->DeleteWnd();
  m_pField = nullptr;
}

CGameFieldWnd* CPairs_GameWnd::MakeField() { return new CPairs_GameField(board_); }

int32_t CPairs_GameWnd::OnRawKeyDown(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }

void CPairs_GameWnd::OnTimer(int32_t tickMs) {
  CGameFrameWnd::OnTimer(tickMs);
  if (finished_ || !board_.IsGameOver()) return;
  finished_ = true;
  StopGameTimer();
  CalcResults();
  ETrace("pairs done %d fields %d wrong %d", m_pGameInfo != nullptr ? static_cast<int>(m_pGameInfo->PlayerScore) : -1,
         static_cast<int>(board_.m_nFieldsCount), static_cast<int>(board_.m_nWrongPairsCount));
  // Recorded already when the last field was cleared; a run brought back
  // in its end pause is recorded here.
  EndPlay();
  FinishGame(0);
}

int32_t CPairs_GameWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CGameFrameWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != MSG_PAIRS_RUN_DECIDED) return CE_MSG_NOT_HANDLED;
  // The last pair is found: the result is final, though the field stays on
  // show for its end pause before the window finishes.
  CalcResults();
  ETrace("pairs last pair found");
  EndPlay();
  return CE_MSG_HANDLED;
}

void CPairs_GameWnd::CalcResults() {
  if (m_pGameInfo == nullptr) return;
  if (m_pField == nullptr) {
    m_pGameInfo->PlayerScore = -1;
    return;
  }
  m_pGameInfo->TakeResult(board_.Result());
}

int32_t CPairs_GameWnd::SaveGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  section->ReplaceInt("m_nDifficulty", m_nDifficulty);
  return m_pField != nullptr ? m_pField->SaveState(section) : 1;
}

int32_t CPairs_GameWnd::LoadGameState(SIniSectionInfo* section) {
  m_bTickChildren = 1;
  if (section == nullptr || m_pField == nullptr) return 0;
  const char* problem = nullptr;
  const int32_t result = board_.LoadState(section, &problem);
  StartGameTimer();
  if (result != 1) {
    RefuseSavedRun("Pairs", problem);
    return 0;
  }
  m_pField->Invalidate();
  m_nDifficulty = board_.m_nGameDifficuly;
  finished_ = false;
  ETrace("pairs restored fields %d cards left %d", static_cast<int>(board_.m_nFieldsCount),
         static_cast<int>(board_.m_nClosedItemsLeft));
  return 1;
}
