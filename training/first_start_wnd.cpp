// The first start (see first_start_wnd.h).
#include "app/shell.h"
#include "training/first_start_wnd.h"

#include "app/app_ids.h"
#include "app/application.h"
#include "app/trainer_wnd.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "training/minigames_manager.h"
#include "training/results_records.h"

namespace {

void ShowTrainer(CTrainerWnd* trainer) {
  if (trainer->m_bShown) return;
  trainer->Show(1);
  trainer->Invalidate();
}

}  // namespace

CFirstStartWnd::CFirstStartWnd() = default;

CFirstStartWnd::~CFirstStartWnd() {
  // A first start replaced before its hand-over (an error, another player)
  // must not leave the games believing it still runs.
  GetAppContext().SetFirstStart(false);
}

int32_t CFirstStartWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  CreateMenuBase(id, rect, parent, flags);
  if (LoadLayout(&GetShellIni(), "f_start_wnd") != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  if (CTrainerWnd* trainer = GetTrainer()) {
    trainer->TopWnd().AddButtonsToFocusChain(this);
    ShowTrainer(trainer);
  }
  GetAppContext().SetFirstStart(true);
  ClearHelp();
  return 0;
}

void CFirstStartWnd::ClearHelp() {
  if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().ClearMsg(1);
}

void CFirstStartWnd::UpdateHeadText() {
  CBrainMarkMenuWnd::UpdateHeadText();
  SetFirstStartState(-1);
}

void CFirstStartWnd::SetFirstStartState(int32_t state) {
  if (state >= 0) m_nBMState = state;
  CTrainerWnd* trainer = GetTrainer();
  switch (m_nBMState) {
    case 1:
    case kStateAborted: {
      SetBrainMarkState(m_nBMState);
      if (trainer == nullptr) break;
      const bool before = m_nBMState == 1;
      CTrainerMsgBox& box = trainer->MsgBox();
      box.ClearMsg(0);
      box.SetMsgText(0, &GetShellIni(), before ? "f_start_tr_1" : "f_start_bm_abort");
      box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
      box.SetMsgNextBtn(0, 1, this, L"Next", before ? CMD_BM_BEGIN_NEXT : CMD_FS_NEXT, 0, ETrainerButtonRole::kForward);
      box.ShowMsg(0);
      break;
    }
    case kStateHandOver:
      RemoveRunsSection();
      GetAppContext().SetFirstStart(false);
      if (trainer != nullptr) {
        ShowTrainer(trainer);
        trainer->MsgBox().ClearMsg(0);
        trainer->MsgBox().HideMsg();
      }
      // Replaces this screen: nothing of it is touched afterwards.
      GetShell().ActivateMenu(IDM_BRAIN_MARK, BRAIN_MARK_FIRST_START);
      break;
    default:
      break;
  }
}

void CFirstStartWnd::SetMenuParam(int32_t param) {
  if (param == MGR_ABORTED) {
    CeMenuWnd::SetMenuParam(param);
    const SAssessmentRecord record{GetDateNumber(), 0, m_arrList.GetSize() > 0 ? m_arrList.GetSize() - 1 : 0,
                                   m_nListIndex};
    const bool recorded = WriteAbortRecord(GetShell().ProfileFile(), record);
    // A restart must show the abort again, not record it a second time: the
    // save that holds the record also holds the cleared parameter and the
    // aborted state, since the program may end before it saves again.
    m_nMenuParam = 0;
    GetShell().ForgetMenuParam();
    SetFirstStartState(kStateAborted);
    if (recorded) GetShell().SaveAll();
  } else {
    CBrainMarkMenuWnd::SetMenuParam(param);
  }
  ClearHelp();
}

void CFirstStartWnd::OnTimer(int32_t tickMs) {
  CBrainMarkMenuWnd::OnTimer(tickMs);
  // Shown while a game of the test should be running: its run could not be
  // restored (a saved game that is gone or no longer in the build). This
  // screen has no controls of its own, so the welcome comes back and its Next
  // starts the test afresh; otherwise the player would face an empty screen.
  // A finished test (its mark on show) has no game running either.
  const CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  const bool running = manager != nullptr && manager->IsGameRunning();
  if (m_nBMState == 2 && m_bStartAllowed && !running) SetFirstStartState(1);
}

int32_t CFirstStartWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  const intptr_t button = reinterpret_cast<intptr_t>(p);
  if (message == MSG_TRAINER_NEXT && (button == CMD_FS_NEXT || button == CMD_BM_END_NEXT)) {
    if (button == CMD_BM_END_NEXT) {
      GetShell().ForgetMenuParam();
      RemoveRunsSection();
    }
    if (CTrainerWnd* trainer = GetTrainer()) {
      trainer->MsgBox().ClearMsg(0);
      trainer->MsgBox().HideMsg();
    }
    SetFirstStartState(kStateHandOver);
    return CE_MSG_HANDLED;
  }
  return CBrainMarkMenuWnd::ProcessMessage(message, p, n);
}
