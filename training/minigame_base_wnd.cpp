// The mini-game base window: see minigame_base_wnd.h.
#include "training/minigame_base_wnd.h"

#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "app/value_units.h"
#include "foundation/result_codes.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/localizer.h"

namespace {

// The text of a message the trainer shows: without it the box would stand
// empty, so a missing one is the layout's damage.
const SIniSectionInfo* GamesSection(const char* name) {
  // A null name gives nullptr silently. A missing section is reported and nullptr is still
  // returned.
  if (name == nullptr) return nullptr;
  const SIniSectionInfo* section = GetGamesIni().FindSection(name);
  if (section == nullptr) RefuseMissingSection("CMiniGame_BaseWnd", &GetGamesIni(), name);
  return section;
}

// The value with its units, as the ready message shows @SCORE, @BEST and @LAST.
CString WithUnits(int32_t value) {
  CString text;
  FormatValueWithUnits(text, value, 1, 1);
  return text;
}

}  // namespace

CMiniGame_BaseWnd::CMiniGame_BaseWnd() = default;

CMiniGame_BaseWnd::~CMiniGame_BaseWnd() {
  // Both the playing child and a parked finished child are destroyed with the shell; the focus is
  // dropped if this window held it.
  ReleaseChild(m_pGameField);
  ReleaseChild(m_pDoneField);
  m_pGameField = nullptr;
  m_pDoneField = nullptr;
  if (GetFocusWnd() == this) SetFocus(nullptr);
}

void CMiniGame_BaseWnd::ReleaseChild(CeWnd* child) {
  // Null pointers and windows already gone are skipped. The trainer forgets the child before it is
  // destroyed, so its active game window never points at a destroyed one.
  if (child == nullptr || !IsValidWnd(child)) return;
  CTrainerWnd* trainer = GetTrainer();
  if (trainer != nullptr && trainer->GetActiveGameWnd() == child) trainer->SetActiveGameWnd(nullptr, 0);
  ::Destroy(child, 1);
}

// A board shows its cursor only while its game window holds the focus: the
// window repaints when the focus comes or goes.
int32_t CMiniGame_BaseWnd::OnSetFocus() {
  Invalidate();
  return CeWnd::OnSetFocus();
}

int32_t CMiniGame_BaseWnd::OnKillFocus(CeWnd* newFocus) {
  Invalidate();
  return CeWnd::OnKillFocus(newFocus);
}

// The base draws nothing; each shell and playing window paints itself.
void CMiniGame_BaseWnd::Paint(E2DSurface*, int32_t, int32_t, int32_t) {}

// Destroys the field parked by RetireGameField, but only once it is no longer shown. A window that
// has already vanished is simply forgotten.
void CMiniGame_BaseWnd::OnTimer(int32_t) {
  if (m_pDoneField == nullptr) return;
  if (!IsValidWnd(m_pDoneField)) {
    m_pDoneField = nullptr;
    return;
  }
  if (m_pDoneField->m_bShown) return;
  CeWnd* done = m_pDoneField;
  // The pointer is cleared before the release, so no later tick or destructor can release the same
  // window twice.
  m_pDoneField = nullptr;
  ReleaseChild(done);
}

int32_t CMiniGame_BaseWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  // Any nonzero answer from CeWnd::Create becomes CE_E_FAIL.
  return CeWnd::Create(id, rect, parent, flags) == 0 ? 0 : CE_E_FAIL;
}

int32_t CMiniGame_BaseWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message == MSG_MG_PLAY_ENDED) {
    // From the playing window only, and only while it plays: a shell's own
    // notice goes to the manager, and a late one from a retired window
    // must not record a run that has moved on.
    if (p != nullptr && p == static_cast<void*>(m_pGameField.Get()) && m_nGameState == GS_PLAY &&
        !RunEndsAborted()) {
      SendToParent(MSG_MG_PLAY_ENDED, this, 0);
    }
    // The notice is consumed in every case, whether or not it was passed on.
    return CE_MSG_HANDLED;
  }
  if (message != MSG_MG_FINISHED) return CE_MSG_NOT_HANDLED;
  auto* sender = static_cast<CeWnd*>(p);
  // Only a valid sender finishes the run. A stale one is consumed without retiring the field or
  // changing the state.
  if (sender == nullptr || !IsValidWnd(sender)) return CE_MSG_HANDLED;
  RetireGameField();
  // The run is on disk before its results show, named by the state it
  // shows next: a restart then brings the results back, not the play.
  ++m_nGameState;
  // Only the step that lands on GS_RESULTS passes the end to the parent for recording, and a run
  // ending as aborted is not passed on at all.
  if (m_nGameState == GS_RESULTS && !RunEndsAborted()) SendToParent(MSG_MG_PLAY_ENDED, this, 0);
  // The base SetGameState does nothing; a shell's override shows what the new state needs.
  SetGameState(m_nGameState);
  return CE_MSG_HANDLED;
}

void CMiniGame_BaseWnd::RetireGameField() {
  if (m_pGameField == nullptr) return;
  if (!IsValidWnd(m_pGameField)) {
    m_pGameField = nullptr;
    return;
  }
  // The field is hidden at once, and OnTimer destroys it on a later tick once it is no longer
  // shown.
  if (m_pGameField->m_bShown) m_pGameField->Show(0);
  // A field finished earlier and not yet collected goes first.
  if (m_pDoneField != nullptr && m_pDoneField != m_pGameField) ReleaseChild(m_pDoneField);
  // The retired field waits here for OnTimer; the shell has no playing child until a new one is
  // made.
  m_pDoneField = m_pGameField;
  m_pGameField = nullptr;
}

int32_t CMiniGame_BaseWnd::SetGameInfo(SMiniGameInfo* info) {
  m_pGameInfo = info;
  return 0;
}

SMiniGameInfo* CMiniGame_BaseWnd::GetGameInfo() { return m_pGameInfo; }

int32_t CMiniGame_BaseWnd::FinishGame(int32_t aborted) {
  if (m_pGameInfo == nullptr) return CE_E_FAIL;
  // The aborted flag travels as the message's integer argument.
  return SendToParent(MSG_MG_FINISHED, this, aborted);
}

int32_t CMiniGame_BaseWnd::EndPlay() {
  if (m_pGameInfo == nullptr) return CE_E_FAIL;
  return SendToParent(MSG_MG_PLAY_ENDED, this, 0);
}

int32_t CMiniGame_BaseWnd::SetGameState(int32_t) { return 0; }

int32_t CMiniGame_BaseWnd::NextGameState(int32_t state) {
  // A negative state steps forward by one (state 4 becomes 5); zero or more replaces it; either
  // way the virtual SetGameState runs.
  if (state < 0) {
    ++m_nGameState;
  } else {
    m_nGameState = state;
  }
  return SetGameState(m_nGameState);
}

int32_t CMiniGame_BaseWnd::SaveGameState(SIniSectionInfo*) { return 0; }

int32_t CMiniGame_BaseWnd::LoadGameState(SIniSectionInfo*) { return 0; }

int32_t CMiniGame_BaseWnd::StopGameTimer() {
  // The stylus mode and the child ticking are switched together, off here and on in
  // StartGameTimer.
  m_nStylusMode = 0;
  m_bTickChildren = 0;
  return 0;
}

int32_t CMiniGame_BaseWnd::StartGameTimer() {
  m_nStylusMode = 1;
  m_bTickChildren = 1;
  return 0;
}

int32_t CMiniGame_BaseWnd::AdvanceGameState() {
  NextGameState(-1);
  return 1;
}

int32_t CMiniGame_BaseWnd::SetTrainerHelpMode() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return 0;
  trainer->MsgBox().SetMsgHelpFlag(1, 1);
  return 1;
}

void CMiniGame_BaseWnd::HideChildWnd(int32_t hide) {
  if (m_pGameField == nullptr || !IsValidWnd(m_pGameField)) return;
  // Show is called only on a change: a nonzero hide wants the field hidden, zero wants it shown.
  int32_t shown = hide ? 0 : 1;
  if ((m_pGameField->m_bShown ? 1 : 0) != shown) m_pGameField->Show(shown);
}

void CMiniGame_BaseWnd::SetRunHeadText() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || m_pGameInfo == nullptr) return;
  uint32_t flags = m_pGameInfo->MGFlags;
  // The game's short name is shown only for free play and training runs, and an assessment run
  // gets a fixed translated head. For any other run, the head is left as it was.
  if (m_pGameInfo->ShortName != nullptr && (flags & (MGF_FREE_PLAY | MGF_TRAINING)) != 0) {
    trainer->SetHeadText(m_pGameInfo->ShortName->GetString());
  } else if ((flags & MGF_BRAIN_MARK) != 0) {
    CString head = TranslateText(L"Derur Ozevezi");
    trainer->SetHeadText(head.GetString());
  }
}

void CMiniGame_BaseWnd::SetLeftButton(int32_t slot) {
  CTrainerWnd* trainer = GetTrainer();
  // On the first start no left button is offered at all.
  if (trainer == nullptr || GetAppContext().IsFirstStart()) return;
  bool assessment = m_pGameInfo != nullptr && (m_pGameInfo->MGFlags & MGF_BRAIN_MARK) != 0;
  trainer->MsgBox().SetMsgBackBtn(slot, 1, this, assessment ? L"Stop" : L"Back", 0, 0, ETrainerButtonRole::kGoesBack);
}

int32_t CMiniGame_BaseWnd::ShowHelpMsg(const char* section) {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || section == nullptr) return 0;
  SetRunHeadText();
  // After more than two passes, for example a count of 3, the help is skipped and 0 lets the state
  // pass on.
  if (m_pGameInfo != nullptr && m_pGameInfo->TotalPassCount > 2) return 0;
  CTrainerMsgBox& box = trainer->MsgBox();
  box.ClearMsg(0);
  box.SetMsgText(0, GamesSection(section), 0);
  SetLeftButton(0);
  box.SetMsgNextBtn(0, 1, this, L"Next", 0, 0, ETrainerButtonRole::kForward);
  box.ShowMsg(0);
  return 1;
}

int32_t CMiniGame_BaseWnd::ShowReadyMsg() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return 0;
  SetRunHeadText();
  CTrainerMsgBox& box = trainer->MsgBox();
  box.ClearMsg(0);
  box.SetMsgText(0, GamesSection("trainer_msg_ready_begin"), 0);
  if (m_pGameInfo != nullptr) {
    if (m_pGameInfo->ShortName != nullptr) box.AddMsgParam(0, L"@GAME", m_pGameInfo->ShortName->GetString(), -1);
    if ((m_pGameInfo->MGFlags & MGF_TRAINING) != 0) {
      // Only an unfinished training run with level-up data shows a target. A value of 10 or less
      // fills @BLANK, while 11 or more fills @SCORE with units.
      if ((m_pGameInfo->ItemFlags & MGI_ALL_DONE) == 0 && m_pGameInfo->LevelUpParam != nullptr) {
        int32_t score = m_pGameInfo->LevelUpParam[1];
        if (score <= 10) {
          box.AddMsgParam(0, L"@BLANK", L"", -1);
        } else {
          box.AddMsgParam(0, L"@SCORE", WithUnits(score).GetString(), -1);
        }
      }
      // Always the first tables: the ready message speaks of the variant.
      int32_t best = 0;
      int32_t last = 0;
      if (m_pGameInfo->IntGameName != nullptr) {
        // The best and last scores come from the profile's "stat_" section for the game. Without
        // it, both read as 0.
        std::string name = std::string("stat_") + m_pGameInfo->IntGameName;
        if (const SIniSectionInfo* stat = GetAppContext().m_Profile.FindSection(name.c_str())) {
          best = stat->GetInt("best_score", 0);
          last = stat->GetInt("last_score", 0);
        }
      }
      box.AddMsgParam(0, L"@BEST", WithUnits(best).GetString(), -1);
      box.AddMsgParam(0, L"@LAST", WithUnits(last).GetString(), -1);
    }
  }
  box.SetMsgBackBtn(0, 0, this, L"Back", 0, 0, ETrainerButtonRole::kGoesBack);
  SetLeftButton(0);
  box.SetMsgNextBtn(0, 1, this, L"Next", 0, 0, ETrainerButtonRole::kForward);
  box.ShowMsg(0);
  return 1;
}

int32_t CMiniGame_BaseWnd::ShowResultsMsg(const char* section) {
  // Assessment runs show no results message: 0 lets the state pass on before the box is touched.
  if (m_pGameInfo != nullptr && (m_pGameInfo->MGFlags & MGF_BRAIN_MARK) != 0) return 0;
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || section == nullptr) return 0;
  CTrainerMsgBox& box = trainer->MsgBox();
  // Slot 1, where the help during play is prepared, is cleared too.
  box.ClearMsg(1);
  box.ClearMsg(0);
  box.SetMsgText(0, GamesSection(section), 0);
  // The run record's address is handed to the message as its values.
  box.SetMsgValues(0, reinterpret_cast<intptr_t>(m_pGameInfo), 0);
  box.SetMsgBackBtn(0, 0, this, L"Back", 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, this, L"Next", 0, 0, ETrainerButtonRole::kForward);
  box.ShowMsg(TP_RESULTS);
  // Without the panel no Next can come: the state must pass on.
  return box.GetPanelWindow() != nullptr ? 1 : 0;
}

int32_t CMiniGame_BaseWnd::ShowLoseMsg() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return 0;
  CTrainerMsgBox& box = trainer->MsgBox();
  box.ClearMsg(0);
  box.SetMsgText(0, GamesSection("trainer_msg_lose"), 0);
  box.SetMsgBackBtn(0, 0, this, L"Back", 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, this, L"Next", 0, 0, ETrainerButtonRole::kForward);
  box.ShowMsg(0);
  return 1;
}

int32_t CMiniGame_BaseWnd::SetPlayHelpMsg(const char* section) {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || section == nullptr) return 0;
  CTrainerMsgBox& box = trainer->MsgBox();
  // The help during play is prepared in slot 1 with the box hidden and is not shown here. Its OK
  // button sends CMD_HELP_OK to the trainer, not to this window.
  box.HideMsg();
  box.ClearMsg(1);
  box.SetMsgText(1, GamesSection(section), 0);
  box.SetMsgBackBtn(1, 0, nullptr, L"Back", 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(1, 1, trainer, L"OK", CMD_HELP_OK, 1, ETrainerButtonRole::kCloses);
  return 1;
}

