// The main window: its children, the menu and game switches, the quit
// requests and the exit countdown after a failed child.
#include "app/main_wnd.h"

#include <cstdio>
#include <cstring>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/minigames_hook.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/narrow_string.h"
#include "foundation/result_codes.h"
#include "gui/font_store.h"
#include "platform/debug.h"
#include "resources/app_context.h"

CeWnd* MakeShellMainWindow() { return new CMainWnd; }

CMainWnd::CMainWnd() { SetShell(this); }

CMainWnd::~CMainWnd() {
  m_bClosing = true;
  DeleteWebClients();
  SaveUserState(1, 1);
  DestroyMenuManagerAndTrainer();
  delete m_pGamesManager;
  m_pGamesManager = nullptr;
  SetFocus(nullptr);
  m_strProfilePath.Empty();
  if (&GetShell() == this) SetShell(nullptr);
}

void CMainWnd::SetRootResult(int32_t code) {
  if (CeWnd* root = GetRootWnd()) root->m_nResult = code;
}

void CMainWnd::ReportChildFailure(const wchar_t* text) {
  // The box lives on the top layer, above the children made after it.
  ShowShellErrorBox(IDW_NOTICE_BOX, L"Error", CString(text));
  m_nExitCountdown = kExitCountdownTicks;
  // The game ends because it could not be made: that is a failed run. Made
  // so by damaged files, it ends as a start that fails: writing nothing.
  if (CAppCore* app = GetAppCore()) app->SetExitStatus(1);
  HoldSavesForDamagedFiles();
}

int32_t CMainWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  efcRect childRect = rect;
  efcRect ownRect = rect;
  if (SIniSectionInfo* section = GetShellIni().FindSection("main_wnd")) {
    efcRect layout;
    if (section->GetRect("rect", &layout)) {
      childRect = layout;
      int32_t dx = (rect.left + rect.right) / 2 - (layout.left + layout.right) / 2;
      int32_t dy = rect.bottom - layout.bottom;
      ownRect = efcRect{layout.left + dx, layout.top + dy, layout.right + dx, layout.bottom + dy};
    }
  }
  int32_t result = CeWnd::Create(id, ownRect, parent, flags | 0x48);
  if (result != 0) return result;

  if (CreateMenuManager(childRect) != 0) ReportChildFailure(L"Error Create CM_MenuManager()");
  // Without a maker (tests of the shell alone) there are simply no games.
  IMiniGamesManager* games = nullptr;
  if (MiniGamesManagerMaker maker = GetMiniGamesManagerMaker()) {
    games = maker();
    m_pGamesManager = games;
    if (games != nullptr && games->Create(IDW_GAMES_MANAGER, childRect, this, 0) != 0) {
      ReportChildFailure(L"Error Create CMiniGames_ManagerWnd()");
    }
  }
  if (CreateTrainer() != 0) ReportChildFailure(L"Error Create CTrainerWnd()");

  ClearTabStops();
  if (CeWnd* menu = FindChildById(IDW_MENU_MANAGER)) AddTabStop(menu);
  if (games != nullptr && IsValidWnd(games)) AddTabStop(games);
  if (CeWnd* trainer = FindChildById(IDW_TRAINER)) AddTabStop(trainer);

  PushModal(nullptr);
  ActivateMenu(IDM_INTRO, 0);
  return 0;
}

IMiniGamesManager* CMainWnd::Games() { return IsValidWnd(m_pGamesManager) ? m_pGamesManager : nullptr; }

IMiniGamesManager* CMainWnd::ExchangeGamesManager(IMiniGamesManager* games) {
  IMiniGamesManager* previous = m_pGamesManager;
  m_pGamesManager = games;
  return previous;
}

int32_t CMainWnd::ActivateMenu(int32_t id, int32_t param) {
  PushModal(nullptr);
  ForgetManagersHiddenByBox();
  if (m_pGamesManager) m_pGamesManager->ShowManager(0);
  if (!m_pMenuManager) return CE_E_FAIL;
  MenuOpen(id, param);
  MenuShow(1);
  // A screen opened while the trainer's box stays up (an answer of the
  // extra menu, a question the new screen asks as it is built) is what the
  // box covers now: its darkened copy is taken again from the new screen.
  if (CTrainerWnd* trainer = GetTrainer(); trainer != nullptr && trainer->MsgBox().IsShown()) {
    trainer->RetakeCoveredScreen();
  }
  return 0;
}

void CMainWnd::ForgetManagersHiddenByBox() {
  // What the box hid is no longer what it should bring back: the screen or
  // game about to open decides what shows, and the box hides that afresh
  // when it paints its new copy.
  m_nMenuShown = -1;
  m_nGamesShown = -1;
}

int32_t CMainWnd::StartMiniGame(uint32_t mgid, uint32_t flags) {
  PushModal(nullptr);
  ForgetManagersHiddenByBox();
  MenuShow(0);
  if (!m_pGamesManager) return CE_E_FAIL;
  if (m_pGamesManager->StartGame(mgid, flags) != 0) {
    MenuShow(1);
    return CE_E_FAIL;
  }
  m_pGamesManager->ShowManager(1);
  return 0;
}

void CMainWnd::SaveAll() {
  SaveUserState(1, 0);
  SaveProfileWithList();
}

void CMainWnd::WhenSaved(CeWnd* owner, std::function<void()> step) {
  const uint64_t serial = ESaver::Handed();
  if (m_SavedSteps.empty() && ESaver::Finished(serial)) {
    step();
    return;
  }
  m_SavedSteps.push_back(SSavedStep{serial, CeWndRef(owner), std::move(step)});
}

// Each tick, before the screens' own: a failure the saver found was told at
// the frame's start (ReportFinishedSaves), so a step whose save failed shows
// beside the word of it.
void CMainWnd::RunSavedSteps() {
  while (!m_SavedSteps.empty() && ESaver::Finished(m_SavedSteps.front().serial)) {
    SSavedStep next = std::move(m_SavedSteps.front());
    m_SavedSteps.erase(m_SavedSteps.begin());
    if (next.owner.Get() != nullptr) next.step();
  }
}

int32_t CMainWnd::RestoreUserScreens() {
  TrainerDeleteSection();
  int32_t result = 0;
  // The screen a saved game returns to lies under it: built now, it would
  // make its pictures (megabytes of fresh surfaces) in the restore's frame
  // for nobody to see. It is built when the game's end uncovers it, and
  // still takes the run's outcome then. A run whose flags no run starts
  // with returns nowhere (RestoreGame refuses it): the saved screen opens.
  const int32_t runScreen = m_pGamesManager ? m_pGamesManager->SavedRunScreen() : 0;
  const bool covered = runScreen != 0;
  if (covered) {
    result = MenuRestoreCoveredState(runScreen);
  } else if (MenuRestoreState()) {
    if (m_pGamesManager) m_pGamesManager->ShowManager(0);
    MenuShow(1);
    result = 1;
  }
  if (m_pGamesManager && m_pGamesManager->RestoreGame()) {
    MenuShow(0);
    m_pGamesManager->ShowManager(1);
    CeWnd* game = TrainerActiveGameWnd();
    CeWnd* active = GetActiveWnd();
    if (game && IsValidWnd(game) && active && IsValidWnd(active)) active->FocusTabStop(game, 1);
    return 1;
  }
  if (covered && result) {
    // No game came back (or its load ended the run, whose end has built the
    // screen already): the screen shows now, as if nothing had covered it.
    if (m_pGamesManager) m_pGamesManager->ShowManager(0);
    MenuShow(1);
    result = MenuHasScreen() ? 1 : 0;
  }
  return result;
}

void CMainWnd::HideManagers(int32_t hide) {
  CeWnd* games = m_pGamesManager;
  if (hide) {
    if (m_nMenuShown != -1 || m_nGamesShown != -1) return;
    m_nMenuShown = MenuIsShown();
    if (m_nMenuShown == 1) MenuShow(0);
    if (games && IsValidWnd(games)) {
      m_nGamesShown = games->m_bShown ? 1 : 0;
      if (m_nGamesShown) games->Show(0);
    }
    return;
  }
  if (m_nMenuShown != -1 && m_nGamesShown != -1) {
    if (MenuIsShown() != m_nMenuShown && MenuIsShown() >= 0) MenuShow(m_nMenuShown);
    if (games && IsValidWnd(games) && (games->m_bShown ? 1 : 0) != m_nGamesShown) {
      games->Show(m_nGamesShown);
    }
  }
  m_nMenuShown = -1;
  m_nGamesShown = -1;
}

void CMainWnd::OnTimer(int32_t) {
  RunSavedSteps();
  ShowDamagedFilesNotice();
  if (m_nExitCountdown < 0) return;
  // The notice of damaged files says why the game ends: the end waits
  // until it has been read.
  if (IsDamagedFilesNoticeUp()) return;
  if (m_nExitCountdown == 0) {
    m_nExitCountdown = -1;
    SetRootResult(RESULT_EXIT);
    return;
  }
  --m_nExitCountdown;
}

int32_t CMainWnd::OnKeyDown(int32_t) {
  if (m_nExitCountdown >= 0 && !IsDamagedFilesNoticeUp()) SetRootResult(RESULT_EXIT);
  return CE_KEY_NOT_TAKEN;
}

int32_t CMainWnd::OnStylusDown(efcPoint, const SStylusEvent*) {
  if (m_nExitCountdown >= 0 && !IsDamagedFilesNoticeUp()) SetRootResult(RESULT_EXIT);
  return CE_PEN_TAKEN;
}

int32_t CMainWnd::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CMainWnd::OnStylusDouble(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CMainWnd::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

void CMainWnd::Paint(E2DSurface*, int32_t, int32_t, int32_t) {
  if (CeFontStore* fonts = GetAppContext().m_pFontStore) fonts->AgeFonts();
}

int32_t CMainWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  switch (message) {
    case CEM_RELEASE_GFX:
      if (m_bGfxReleased) return CE_MSG_STOP_SUBTREE;
      m_bGfxReleased = 1;
      break;
    case CEM_RESTORE_GFX:
      if (!m_bGfxReleased) return CE_MSG_STOP_SUBTREE;
      m_bGfxReleased = 0;
      break;
    case MSG_COMMAND_STRING: {
      // Every command text is taken, also those nobody serves.
      const char* link = static_cast<const char*>(p);
      if (link == nullptr) return CE_MSG_HANDLED;
      if (std::strcmp(link, "^publish_btn") == 0) {
        if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().ShowMsg(TP_PUBLISH);
      } else if (std::strncmp(link, "^edit_pub_", 10) == 0) {
        EditPublishField(link);
      }
      return CE_MSG_HANDLED;
    }
    case 20012:
      return CE_MSG_HANDLED;
    case MSG_KEYBOARD_OK:
      if (n == IDW_KEYBOARD_LOGIN) TakePublishField(static_cast<CeWnd*>(p));
      return CE_MSG_HANDLED;
    case MSG_TRAINER_BACK:
    case MSG_TRAINER_NEXT: {
      const auto id = reinterpret_cast<intptr_t>(p);
      if (id == CMD_EDIT_PUBLISH_OK || id == CMD_EDIT_PUBLISH_CANCEL) {
        EndPublishEditor(id == CMD_EDIT_PUBLISH_OK);
        return CE_MSG_HANDLED;
      }
      break;
    }
    case CEM_MSGBOX_RESULT: {
      auto* box = static_cast<CeWnd*>(p);
      if (box && IsValidWnd(box) && box->m_dwId == IDW_ERROR_BOX) {
        SetRootResult(RESULT_EXIT);
      } else {
        FocusShellBoxBelow(box);
      }
      return CE_MSG_HANDLED;
    }
    case CMD_QUIT:
      SetRootResult(RESULT_EXIT);
      return CE_MSG_HANDLED;
    default:
      break;
  }
  return CeWnd::ProcessMessage(message, p, n) != 0 ? CE_MSG_NOT_HANDLED : CE_MSG_HANDLED;
}
