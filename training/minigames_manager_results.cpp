// The mini-games manager's side of a finished run: recording it, and showing
// and committing the level changes it queued. The rules themselves live in
// results_records.cpp.
#include <cstdint>
#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/profiles.h"
#include "app/shell.h"
#include "app/trainer_host.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/date_time.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "training/minigame_base_wnd.h"
#include <cstdint>

#include "training/minigames_manager.h"

CMiniGames_ManagerWnd* GetMiniGamesManager() {
  return dynamic_cast<CMiniGames_ManagerWnd*>(GetShell().Games());
}

CResultsRecords CMiniGames_ManagerWnd::MakeRecords() const {
  SRecordsPlayer player{GetActiveUser().index, GetActiveUser().name};
  return CResultsRecords(GetAppContext().m_Profile, ProfileFileIndex(), GetGameSettings(),
                         static_cast<uint32_t>(GetDateNumber()), player);
}

namespace {

// Aborted runs count as passes too: the pass count numbers the runs. It
// comes from the profile: at its largest value it stays there, as the other
// counters do, instead of starting again at 0.
void CountPass(SMiniGameDescription* game, SMiniGameInfo* info) {
  if (info == nullptr || game == nullptr || game->mg_id != info->MGID) return;
  if (game->pass_count < UINT32_MAX) ++game->pass_count;
  info->PassGameCount = game->pass_count;
}

}  // namespace

bool CMiniGames_ManagerWnd::RecordRun() {
  CMiniGame_BaseWnd* shell = m_pGameWnd != nullptr && IsValidWnd(m_pGameWnd) ? m_pGameWnd : nullptr;
  SMiniGameInfo* info = shell != nullptr ? shell->GetGameInfo() : nullptr;
  if (m_bRunRecorded || info == nullptr || GetTrainer() == nullptr) return false;
  CountPass(m_pCurGame, info);
  CResultsRecords records = MakeRecords();
  records.WriteDailyLog(*info);
  if ((info->MGFlags & MGF_FREE_PLAY) != 0) {
    records.UpdateStats(*info, 0);
  } else if ((info->MGFlags & MGF_BRAIN_MARK) != 0) {
    records.RecordAssessmentRun(*info);
  } else if ((info->MGFlags & MGF_TRAINING) != 0) {
    records.RecordTrainingRun(*info, m_arrGames, &m_nLevelUpCounter);
  }
  m_bRunRecorded = true;
  shell->SetRunRecorded(true);
  return true;
}

void CMiniGames_ManagerWnd::OnPlayEnded() {
  // Saved with the shell already in its results state: a kill on the
  // results panel loses nothing, and the save it leaves says the run is
  // recorded, so neither it nor an older save of the run counts twice.
  // A run recorded earlier, while its game still showed its end, is saved
  // again once its shell is past play: a restart then brings back the
  // results, not that end.
  const bool recordedNow = RecordRun();
  const bool pastPlay = m_bRunRecorded && m_pGameWnd != nullptr && IsValidWnd(m_pGameWnd) &&
                        m_pGameWnd->GetGameState() > GS_PLAY;
  if (recordedNow || pastPlay) GetShell().SaveAll();
}

void CMiniGames_ManagerWnd::OnGameFinished(int32_t aborted) {
  int32_t result = 0;
  CMiniGame_BaseWnd* shell = m_pGameWnd != nullptr && IsValidWnd(m_pGameWnd) ? m_pGameWnd : nullptr;
  bool ended = false;
  if (shell != nullptr && GetTrainer() != nullptr) {
    if (shell->m_bShown) shell->Show(0);
    SMiniGameInfo* info = shell->GetGameInfo();
    if (aborted) {
      if (!m_bRunRecorded) CountPass(m_pCurGame, info);
      result = MGR_ABORTED;
    } else if (info != nullptr) {
      // Recorded when its play ended; a run restored from a save made
      // before that rule is recorded now.
      RecordRun();
      result = info->PlayerScore > 0 ? MGR_SCORED : MGR_NO_SCORE;
    }
    ended = true;
  }
  // The shell goes in every case, trainer or not: a run that ended leaves
  // nothing running behind the screen it returns to.
  CloseGame();
  *m_pGameInfo = SMiniGameInfo{};
  m_pCurGame = nullptr;
  m_bRunRecorded = false;
  // The trainer's darkened copy of the screen shows the game. A message the
  // returning screen shows at once (the day complete) would find the box
  // still sliding out and keep that copy behind it; taken afresh, the copy
  // shows the screen the run returns to.
  if (CTrainerWnd* trainer = GetTrainer(); trainer != nullptr && IsValidWnd(trainer)) {
    trainer->DiscardPauseScreen();
  }
  GetShell().ActivateMenu(IDM_CURRENT, result);
  // The screen has taken the result back (the day's plan, the next game of
  // the assessment): saved now, the disk no longer holds the run's last
  // save, which a restart would bring back.
  if (ended) GetShell().SaveAll();
}

int32_t CMiniGames_ManagerWnd::WriteDailyLog(const SMiniGameInfo* info) {
  return info != nullptr ? MakeRecords().WriteDailyLog(*info) : 0;
}

int32_t CMiniGames_ManagerWnd::UpdateStats(const SMiniGameInfo* info, int32_t count) {
  return info != nullptr ? MakeRecords().UpdateStats(*info, count) : 0;
}

int32_t CMiniGames_ManagerWnd::UpdateTrainingResult(const SMiniGameInfo* info) {
  return info != nullptr ? MakeRecords().UpdateTrainingResult(*info, m_arrGames, &m_nLevelUpCounter) : 0;
}

int32_t CMiniGames_ManagerWnd::HasLevelChanges() { return MakeRecords().HasLevelChanges(); }

namespace {

struct SLevelChangeText {
  ELevelChange kind;
  const wchar_t* placeholder;
  const char* section;
};

constexpr SLevelChangeText kLevelChangeTexts[] = {
    {LC_DIF_DOWN, L"@DD", "dif_down_trainer"},
    {LC_DIF_UP, L"@DU", "dif_up_trainer"},
    {LC_LEVEL_UP, L"@LU", "level_up_trainer"},
    {LC_ALL_DONE, L"@LU", "all_done_trainer"},
};

}  // namespace

int32_t CMiniGames_ManagerWnd::ShowLevelChanges(int32_t step, CeWnd* target) {
  CResultsRecords records = MakeRecords();
  if (step < 0 || records.Profile().FindSection(kLevelQueueSection) == nullptr) return -1;
  const std::vector<ELevelChange> kinds = records.GetLevelChangeKinds();
  if (step >= static_cast<int32_t>(kinds.size())) {
    records.CommitLevelChanges();
    return -1;
  }
  const ELevelChange kind = kinds[static_cast<size_t>(step)];
  const std::vector<uint32_t> values = records.GetLevelChangeValues(kind);
  CTrainerWnd* trainer = GetTrainer();
  if (values.empty() || trainer == nullptr) return -1;

  CTrainerMsgBox& box = trainer->MsgBox();
  box.ClearMsg(0);
  CString list;
  for (uint32_t mgid : values) {
    SMiniGameDescription* description = FindGame(mgid);
    if (description == nullptr) continue;
    list += list.IsEmpty() ? CString(L"- ") : CString(L"\n- ");
    list += description->short_name;
    switch (kind) {
      case LC_DIF_DOWN:
        description->flags &= ~static_cast<uint32_t>(MGI_AVAILABLE);
        description->skill = -1;
        break;
      case LC_DIF_UP:
      case LC_LEVEL_UP:
        description->flags |= MGI_OPENED | MGI_AVAILABLE;
        break;
      case LC_ALL_DONE:
        description->flags |= MGI_OPENED | MGI_AVAILABLE | MGI_ALL_DONE;
        break;
    }
  }

  for (const SLevelChangeText& text : kLevelChangeTexts) {
    if (text.kind != kind) continue;
    CeIniParser* shell = GetShell().GetShellLayout();
    const SIniSectionInfo* section = shell != nullptr ? shell->FindSection(text.section) : nullptr;
    box.AddMsgParam(0, text.placeholder, list.GetString(), -1);
    box.SetMsgText(0, section, 0);
    if (section != nullptr) {
      box.PlayMsgSound(section->GetUInt("show_trainer_sound", 0));
      box.ClearMsgParams(0);
      box.AddMsgParamRecord(0, EFC_PARAM{EFC_PLAY_MSG_SOUND, 0, 0, 0});
    }
  }
  box.SetMsgBackBtn(0, 0, nullptr, L"Back", 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, target != nullptr ? target : this, L"Next", IDC_LEVEL_CHANGES_NEXT, 0, ETrainerButtonRole::kForward);
  box.ShowMsg(0);
  return step + 1;
}
