// The shell template: see shell_template.h.
#include "games/common/shell_template.h"

#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/shell.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "gui/screens/message_box.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/damaged_resources.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"

namespace {

// The error box of a game window that cannot be made; any id but the main
// window's fatal IDW_ERROR_BOX, so closing it does not end the program.
constexpr int32_t IDW_GAME_ERROR_BOX = 20004;

}  // namespace

CGameShellWnd::CGameShellWnd(const SGameShellTraits& traits) : m_Traits(traits) {}

CGameShellWnd::~CGameShellWnd() {
  if (m_bBackMade && IsValidWnd(&m_BackImg)) ::Destroy(&m_BackImg, 0);
}

int32_t CGameShellWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  return CMiniGame_BaseWnd::Create(id, rect, parent, flags);
}

void CGameShellWnd::ShowBack(int32_t restore) {
  if (!m_bBackMade || !IsValidWnd(&m_BackImg)) return;
  if (restore) m_BackImg.ProcessMessage(CEM_RESTORE_GFX, nullptr, 0);
  if (!m_BackImg.m_bShown) m_BackImg.Show(1);
}

void CGameShellWnd::HideBack() {
  if (!m_bBackMade || !IsValidWnd(&m_BackImg)) return;
  m_BackImg.ProcessMessage(CEM_RELEASE_GFX, nullptr, 0);
  if (m_BackImg.m_bShown) m_BackImg.Show(0);
}

void CGameShellWnd::NameLayoutOfFailedWindow() const {
  // A failure no finer check named (a section the window needs that is not
  // there: its header damaged, or cut away) is the game's layout's, and the
  // player is told which file to reinstall. A damage named already this run
  // is the likelier cause, and has its box.
  if (GetFirstDamagedEntry() != nullptr) return;
  const char* const ownSections[] = {m_pGameInfo != nullptr ? m_pGameInfo->IntGameName : nullptr,
                                     m_Traits.helpSection, m_Traits.resultsSection};
  for (const char* name : ownSections) {
    const SIniSectionInfo* sameFile = name != nullptr ? GetGamesIni().FindSection(name) : nullptr;
    if (sameFile != nullptr &&
        ReportDamagedLayoutFile(sameFile, "cannot make its game's window: a section the window needs is missing")) {
      return;
    }
  }
}

void CGameShellWnd::ReportGameWndFailure() {
  NameLayoutOfFailedWindow();
  EDebugPrintUtf8("Err:SetGameState(): Error create game window.");
  CString body = TranslateText(L"Error create game window.");
  auto* box = new CeMessageBox;
  const SIniSectionInfo* section = GetShellIni().FindSection("message_box");
  int32_t result = box->LoadLayout(IDW_GAME_ERROR_BOX, L"Err:SetGameState()", body.GetString(), MB_OK, section);
  if (result == 4 || result == CE_E_LAYOUT) {
    result = box->CreateBox(IDW_GAME_ERROR_BOX, L"Err:SetGameState()", body.GetString(), MB_OK);
  }
  if (result != 0) {
    delete box;
    return;
  }
  box->m_bAutoClose = 1;
}

void CGameShellWnd::CreateGameField() {
  CMiniGame_BaseWnd* game = m_Traits.makeGameWnd != nullptr ? m_Traits.makeGameWnd() : nullptr;
  efcRect rect{0, 0, GetWidth(), GetHeight()};
  if (game == nullptr || game->Create(m_Traits.gameWndId, rect, this, CE_WF_TOPMOST_HIT) != 0) {
    if (game != nullptr) game->DeleteWnd();
    // Nothing could be played: rather than a run stuck in play, the player
    // is told and the run ends as aborted.
    ReportGameWndFailure();
    if (CTrainerWnd* trainer = GetTrainer()) {
      trainer->MsgBox().ClearMsg(1);
      trainer->MsgBox().HideMsg();
    }
    FinishGame(1);
    return;
  }
  m_pGameField = game;
  game->SetGameInfo(m_pGameInfo);
  if (m_Traits.activeGameWnd) {
    if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(game, 1);
  }
}

int32_t CGameShellWnd::SetGameState(int32_t state) {
  // The results are traced when they show.
  if (state != GS_RESULTS) ETrace("shell %u %d", static_cast<unsigned>(m_Traits.gameId), static_cast<int>(state));
  EndResultsWait();
  CTrainerWnd* trainer = GetTrainer();
  switch (state) {
    case GS_HELP: {
      if (!m_bBackMade) {
        const SIniSectionInfo* back = GetGamesIni().FindSection(m_Traits.backSection);
        m_bBackMade = back != nullptr && m_BackImg.LoadLayout(1, nullptr, this, 0, back) == 0;
      }
      if (m_Traits.noHelpBeforePlay || !ShowHelpMsg(m_Traits.helpSection)) NextGameState(-1);
      break;
    }
    case GS_READY:
      ShowReadyMsg();
      break;
    case GS_PLAY:
      HideBack();
      SetPlayHelpMsg(m_Traits.helpSection);
      if (m_Traits.closeBoxAtPlay && trainer != nullptr) trainer->MsgBox().CloseMsgBoxNow();
      if (m_Traits.freshPauseScreen && trainer != nullptr) trainer->DiscardPauseScreen();
      SetTrainerHelpMode();
      CreateGameField();
      break;
    case GS_RESULTS:
      ShowBack(1);
      // The run was handed to the saver as its play ended: its results show
      // once it is on the disk (a frame or two), so a kill can never take a
      // run whose results the player saw. The keys leave the retired board
      // for the shell, where none acts meanwhile.
      m_bResultsWaiting = true;
      m_bKeysEnabled = 0;
      Activate(this);
      GetShell().WhenSaved(this, [this] { ShowResults(); });
      break;
    case GS_BEST_SCORES:
      ShowBack(1);
      if (RunEndsAborted() || !ShowBestScoresMsg()) {
        NextGameState(-1);
      }
      break;
    case GS_FINISH:
      if (trainer != nullptr) {
        trainer->MsgBox().ClearMsg(0);
        trainer->MsgBox().HideMsg();
      }
      FinishGame(RunEndsAborted() ? 1 : 0);
      break;
    case GS_LOSE:
      ShowBack(0);
      ShowLoseMsg();
      break;
    default:
      break;
  }
  return 0;
}

void CGameShellWnd::EndResultsWait() {
  if (!m_bResultsWaiting) return;
  m_bResultsWaiting = false;
  m_bKeysEnabled = 1;
}

void CGameShellWnd::ShowResults() {
  const bool waiting = m_bResultsWaiting;
  EndResultsWait();
  if (!waiting || m_nGameState != GS_RESULTS) return;
  ETrace("shell %u %d", static_cast<unsigned>(m_Traits.gameId), static_cast<int>(GS_RESULTS));
  if (!ShowResultsMsg(m_Traits.resultsSection)) NextGameState(-1);
}

void CGameShellWnd::OnLoseNext() { NextGameState(GS_FINISH); }

bool CGameShellWnd::RunEndsAborted() const {
  return m_Traits.ownModeAborts && m_pGameInfo != nullptr && m_pGameInfo->param[7] == 1;
}

int32_t CGameShellWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CMiniGame_BaseWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  CTrainerWnd* trainer = GetTrainer();
  if (message == MSG_TRAINER_BACK) {
    if (m_nGameState == GS_HELP || m_nGameState == GS_READY) {
      if (trainer != nullptr) {
        trainer->MsgBox().ClearMsg(0);
        trainer->MsgBox().HideMsg();
      }
      FinishGame(1);
    }
  } else if (message == MSG_TRAINER_NEXT) {
    // Before the results show, a Next still answers the play's own box.
    switch (m_bResultsWaiting ? GS_PLAY : m_nGameState) {
      case GS_HELP:
      case GS_READY:
      case GS_BEST_SCORES:
        NextGameState(-1);
        break;
      case GS_PLAY:
        if (trainer != nullptr) trainer->MsgBox().HideMsg();
        break;
      case GS_RESULTS:
        AdvanceGameState();
        break;
      case GS_LOSE:
        OnLoseNext();
        break;
      default:
        break;
    }
  }
  return CE_MSG_NOT_HANDLED;
}

int32_t CGameShellWnd::SaveGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  auto* game = m_pGameField != nullptr && IsValidWnd(m_pGameField)
                   ? static_cast<CMiniGame_BaseWnd*>(m_pGameField.Get())
                   : nullptr;
  // A run recorded at its last move, its game window not yet retired, is
  // saved as the state it shows next: a restart shows its results rather
  // than playing an end that already counted. A game that shows its end
  // for a while brings that show back itself.
  if (IsRunRecorded() && m_nGameState == GS_PLAY && (game == nullptr || !game->RestoresItsEnd())) {
    section->SetInt(m_Traits.stateKey, GS_RESULTS);
    return 1;
  }
  section->SetInt(m_Traits.stateKey, m_nGameState);
  return game != nullptr ? game->SaveGameState(section) : 1;
}

int32_t CGameShellWnd::LoadGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  // Every run a shell saves holds its state key, and Pairs' differs from
  // the others': a section without it is another game's run (or none), and
  // taken as a fresh help screen it would drop that run without a word.
  if (section->GetValue(m_Traits.stateKey) == nullptr) {
    EDebugPrintUtf8((std::string("Err:LoadGameState(): the saved run holds no ") + m_Traits.stateKey +
                     ", so it is not this game's; the game starts afresh.")
                        .c_str());
    return 0;
  }
  int32_t state = section->GetInt(m_Traits.stateKey, 0);
  if (state < GS_HELP || state > GS_LOSE) {
    // A damaged save: no Next could ever leave such a state, so the run
    // keeps its fresh start instead.
    EDebugPrintUtf8("Err:LoadGameState(): unknown saved game state; the game starts afresh.");
    return 0;
  }
  if (state == GS_PLAY) {
    if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().CloseMsgBoxNow();
    if (m_pGameField != nullptr && IsValidWnd(m_pGameField)) {
      m_nGameState = GS_PLAY;
      return static_cast<CMiniGame_BaseWnd*>(m_pGameField.Get())->LoadGameState(section);
    }
  } else if (state > GS_PLAY) {
    RetireGameField();
  }
  // The fresh start already moved on from state 0 (its help skipped, say):
  // the saved state is the one every later Next and Back goes from, and a
  // state with nothing to show passes on from it, not from the fresh one.
  m_nGameState = state;
  SetGameState(state);
  if (m_pGameField != nullptr && IsValidWnd(m_pGameField)) {
    return static_cast<CMiniGame_BaseWnd*>(m_pGameField.Get())->LoadGameState(section);
  }
  return 1;
}
