// The trainer's top bar: the head caption and the six buttons, the paused
// state the buttons show, and the pause and exit commands it handles itself
// (the others go up to the trainer window).
#include "app/app_ids.h"
#include "app/trainer_host.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "gui/controls/control_support.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

CTrainerTopWnd::CTrainerTopWnd() {
  m_nLayer = CE_LAYER_TRAINER_TOP;
  // Its buttons are one area in the tab order of every screen and game.
  m_nTabArea = CE_TAB_AREA_TOP_BAR;
}

CTrainerTopWnd::~CTrainerTopWnd() = default;

int32_t CTrainerTopWnd::OnKeyDown(int32_t /*code*/) { return CE_KEY_NOT_TAKEN; }

int32_t CTrainerTopWnd::OnSetFocus() {
  if (m_bMade[0]) SetFocus(&m_btnMenu);
  return 1;
}

int32_t CTrainerTopWnd::OnStylusDown(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CTrainerTopWnd::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CTrainerTopWnd::OnStylusDouble(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CTrainerTopWnd::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
void CTrainerTopWnd::PaintAfterChildren(E2DSurface*, int32_t, int32_t, int32_t) {}
void CTrainerTopWnd::OnTimer(int32_t) {}

int32_t CTrainerTopWnd::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (!HaveResources()) return CE_E_RESOURCE;
  CeIniParser* layout = GetShell().GetShellLayout();
  const SIniSectionInfo* section = layout ? layout->FindSection("trainer_wnd") : nullptr;
  if (section == nullptr) return CE_E_LAYOUT;
  efcRect wndRect{0, 0, 0, 0};
  if (rect != nullptr) {
    wndRect = *rect;
  } else {
    section->GetRect("rect", &wndRect);
  }
  CeWnd::Create(id, wndRect, parent, flags | CE_WF_PAINT_AFTER);

  uint32_t backId = section->GetUInt("back_img", 0);
  if (backId == 0 || m_sprBack.LoadFromResource(backId) != 0) return CE_PEN_NOT_TAKEN;
  m_bPauseAsHelp = section->GetBool("pause_as_help", 0) ? 1 : 0;

  auto find = [layout](const char* name) { return layout->FindSection(name); };
  if (const SIniSectionInfo* s = find("trainer_head_txt")) {
    m_bHeadMade = m_txtHead.LoadLayout(IDW_TRAINER_HEAD_TEXT, nullptr, this, 0, s) == 0;
  }
  auto loadButton = [this](int32_t index, CeButton& button, int32_t command, const SIniSectionInfo* s) {
    if (s != nullptr) m_bMade[index] = button.LoadLayout(command, nullptr, this, 0, s) == 0;
  };
  loadButton(0, m_btnMenu, CMD_TRAINER_MENU, find("trainer_menu_btn"));
  loadButton(2, m_btnExMenu, CMD_TRAINER_EX_MENU, find("trainer_ex_menu_btn"));
  if (!m_bPauseAsHelp) {
    loadButton(1, m_btnPause, CMD_TRAINER_PAUSE, find("trainer_pause_btn"));
    loadButton(3, m_btnPlay, CMD_TRAINER_PLAY, find("trainer_play_btn"));
  } else {
    loadButton(1, m_btnPause, CMD_TRAINER_HELP, find("trainer_pause_btn"));
  }
  SetPaused(0, 0);
  loadButton(4, m_btnHelp, CMD_TRAINER_HELP, find("trainer_help_btn"));
  loadButton(5, m_btnExit, CMD_TRAINER_EXIT, find("trainer_exit_btn"));

  section->GetRect("tr_hide_rect", &m_rcHide);
  uint32_t hideId = section->GetUInt("tr_hide_img", 0);
  if (hideId != 0) m_sprHide.LoadFromResource(hideId);
  return 0;
}

bool CTrainerTopWnd::IsPaused() const { return m_bMade[3] && m_btnPlay.m_bShown != 0; }

void CTrainerTopWnd::ShowExMenuButton() {
  CTrainerWnd* trainer = GetTrainer();
  if (!m_bMade[2] || trainer == nullptr) return;
  IShell& shell = GetShell();
  // During the first start a game's help offers no Stop: the extra menu is
  // then the only way to skip the assessment, so it stays reachable.
  const bool gameBlocks = shell.IsGameRunning() && !GetAppContext().IsFirstStart();
  bool show = !trainer->MsgBox().IsShown() && shell.HasGamesManager() && !gameBlocks;
  m_btnExMenu.Show(show ? 1 : 0);
}

void CTrainerTopWnd::SetPaused(int32_t paused, int32_t remember) {
  const bool wasPaused = IsPaused();
  ShowExMenuButton();
  if (!m_bPauseEnabled) {
    m_nRememberedPause = -1;
    if (m_bMade[1]) {
      m_btnPause.Show(1);
      m_btnPause.SetState(CE_BS_DISABLED, 0);
    }
    if (m_bMade[3]) m_btnPlay.Show(0);
  } else {
    if (remember && m_nRememberedPause < 0) m_nRememberedPause = IsPaused() ? 1 : 0;
    if (m_bMade[1]) {
      m_btnPause.Show(paused ? 0 : 1);
      m_btnPause.SetState(CE_BS_NORMAL, 0);
    }
    if (m_bMade[3]) m_btnPlay.Show(paused ? 1 : 0);
  }
  if (m_bMade[3]) m_btnPlay.SetState(CE_BS_NORMAL, 0);
  ShowExMenuButton();
  CTrainerWnd* trainer = GetTrainer();
  if (m_bHeadMade && trainer != nullptr) m_txtHead.Show(trainer->MsgBox().IsShown() ? 0 : 1);

  // The pause card comes or goes over the whole screen below the bar, in
  // the frame of the press.
  if (IsPaused() != wasPaused) {
    if (CeWnd* root = GetRootWnd()) root->Invalidate();
  }

  IShell& shell = GetShell();
  if (!paused) {
    if (shell.HasGamesManager()) {
      shell.ResumeGame();
      shell.HideGameField(0);
    }
    shell.ResumeMenu();
  } else {
    if (shell.HasGamesManager()) shell.PauseGame();
    shell.PauseMenu();
  }
}

void CTrainerTopWnd::RestorePauseState() {
  if (m_nRememberedPause < 0) {
    SetPaused(0, 0);
  } else {
    int32_t remembered = m_nRememberedPause;
    SetPaused(remembered > 0 ? 1 : 0, 0);
    m_nRememberedPause = -1;
  }
}

void CTrainerTopWnd::SetHelpMode(int32_t enabled) {
  m_bPauseEnabled = enabled ? 1 : 0;
  SetPaused(IsPaused() ? 1 : 0, 0);
}

void CTrainerTopWnd::AddButtonsToFocusChain(CeWnd* wnd) {
  if (!IsValidWnd(wnd)) return;
  // Keys walk the bar from left to right as the player sees it.
  static const int32_t kOrder[] = {0, 2, 1, 3, 4, 5};
  CeButton* buttons[] = {&m_btnMenu, &m_btnPause, &m_btnExMenu, &m_btnPlay, &m_btnHelp, &m_btnExit};
  for (int32_t index : kOrder) {
    if (m_bMade[index]) wnd->AddTabStop(buttons[index]);
  }
}

void CTrainerTopWnd::HoldFocusBehindBox(bool hold) {
  // While the box is up the bar lies dimmed behind it: its buttons leave the
  // keys' walk, so a Return never lands on one the player cannot see chosen
  // (the power button, the sound). Each gets back what it had.
  if (hold == m_bFocusHeld) return;
  m_bFocusHeld = hold;
  CeButton* buttons[] = {&m_btnMenu, &m_btnPause, &m_btnExMenu, &m_btnPlay, &m_btnHelp, &m_btnExit};
  for (int32_t i = 0; i < 6; ++i) {
    if (!m_bMade[i]) continue;
    if (hold) {
      m_aFocusableBehind[i] = buttons[i]->m_bFocusable;
      buttons[i]->m_bFocusable = 0;
      if (GetFocusWnd() == buttons[i]) SetFocus(nullptr);
    } else {
      buttons[i]->m_bFocusable = m_aFocusableBehind[i];
    }
  }
}

void CTrainerTopWnd::SetHeadText(const wchar_t* text) {
  if (m_bHeadMade) m_txtHead.SetText(text != nullptr ? text : L"");
}

void CTrainerTopWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t /*param*/) {
  CTrainerWnd* trainer = GetTrainer();
  if (m_sprHide.GetFrameCount() > 0 && trainer != nullptr && !trainer->MsgBox().IsShown()) {
    m_sprHide.Draw(surface, -1, x + m_rcHide.left, y + m_rcHide.top, nullptr, EFX_COLORKEY);
  }
  m_sprBack.Draw(surface, -1, x, y);
}

int32_t CTrainerTopWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  switch (n) {
    case CMD_TRAINER_MENU:
    case CMD_TRAINER_EX_MENU:
    case CMD_TRAINER_PLAY:
    case CMD_TRAINER_HELP:
      return SendToParent(message, p, n);
    case CMD_TRAINER_PAUSE: {
      CeWnd* trainer = GetParent();
      if (IsValidWnd(trainer)) {
        if (GetModalTop() != trainer) PushModal(trainer);
        trainer->NextTabStop(-1000);
      }
      SetPaused(1, 0);
      // Play takes the hidden pause button's place, and the focus with it:
      // the next Return resumes the game.
      if (IsValidWnd(trainer) && m_bMade[3]) trainer->FocusTabStop(&m_btnPlay, 1);
      return CE_MSG_NOT_HANDLED;
    }
    case CMD_TRAINER_EXIT:
      if (CeWnd* root = GetRootWnd()) root->m_nResult = RESULT_EXIT;
      return CE_MSG_NOT_HANDLED;
    default:
      return CE_MSG_NOT_HANDLED;
  }
}
