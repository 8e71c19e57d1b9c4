// MS's game window and shell.
#include "games/ms/ms_game_wnd.h"

#include "app/application.h"
#include "app/trainer_wnd.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "games/ms/ms_descriptor.h"
#include "games/ms/ms_game_bar.h"
#include "games/ms/ms_game_field.h"
#include "games/ms/ms_tuning.h"
#include "gui/screens/background_painter.h"
#include "platform/debug.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

// Builds MS's field and bottom bar around one CMSPlay run, which draws its randomness from the
// program's Random. StartLevel and LoadGameState follow the same steps: start the game timer, give
// the field a new board or view, set the bar's mode, tab stops and mines label, then focus the
// field and tell the trainer. LoadBackImage refreshes the background picture and sets
// m_bBackDirty, and the next Paint draws the board's frame and the toolbar border into it. On
// MSG_MS_BOARD_DONE the result goes to the game info and play ends; the game finishes once
// TickPause reports the pause over.
CMSGameWnd::CMSGameWnd()
    : CGameFrameWnd(*games::ms::kDescriptor.frame), m_Play(SMSTuning{}, [] { return Random(); }) {}

CMSGameWnd::~CMSGameWnd() = default;

CMSGameField* CMSGameWnd::Field() const { return static_cast<CMSGameField*>(m_pField); }
CMSGameMenuBottom* CMSGameWnd::Bar() const { return static_cast<CMSGameMenuBottom*>(m_pBar); }

CGameFieldWnd* CMSGameWnd::MakeField() { return new CMSGameField(this, &m_Play); }
CGameBarWnd* CMSGameWnd::MakeBar() { return new CMSGameMenuBottom(this, &m_Play); }

// The loaded keys fill the shared tuning. Only the rows and columns keys are checked against the
// range 0 to kMSMaxSide (a side of 101 is reported), and the tuning reaches the run whether or not
// a side was reported.
void CMSGameWnd::LoadTuning(const SIniSectionInfo* section) {
  SMSTuning& tuning = GameTuning<SMSTuning>();
  LoadTuningKeys(section, kMSTuningKeys, tuning);
  // A side the board cannot have leaves it without cells (CMSField::SetSize):
  // the layout is damaged.
  for (const STuningKey<SMSTuning>& key : kMSTuningKeys) {
    if (key.byDifficulty != &SMSTuning::rows && key.byDifficulty != &SMSTuning::columns) continue;
    const int32_t side = key.In(tuning);
    if (side < 0 || side > kMSMaxSide) {
      RefuseLayoutValue("CMSGameWnd::LoadTuning()", section, key.key, "a side the board cannot have; it has no cells");
    }
  }
  m_Play.SetTuning(tuning);
}

int32_t CMSGameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  const int32_t result = CGameFrameWnd::Create(id, rect, parent, flags);
  if (result != 0) return result;
  GetGamesIni().FindSection(games::ms::kDescriptor.frame->windowSection)->GetRect("back_img_rect", &m_rcBackImg);
  AddTabStop(m_pField);
  m_nTabPos = 0;
  m_bBackDirty = true;
  return 0;
}

// The field's InitLevel takes the mode first, so level goes before difficulty. The bar goes back
// to open mode, and its buttons join the tab order after the field's stop, which Create added.
int32_t CMSGameWnd::StartLevel(int32_t difficulty, int32_t level) {
  SetFocus(this);
  m_nDifficulty = difficulty;
  if (m_pField == nullptr) return CE_E_FAIL;
  StartGameTimer();
  Field()->InitLevel(level, difficulty);
  if (CMSGameMenuBottom* bar = Bar()) {
    bar->SetOpenMode();
    bar->AddButtonsToTabOrder(this);
    bar->UpdateMinesText();
  }
  FocusTabStop(m_pField, 1);
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(m_pField, 1);
  return 0;
}

void CMSGameWnd::LoadBackImage() {
  const SIniSectionInfo* section = GetGamesIni().FindSection(games::ms::kDescriptor.frame->windowSection);
  if (section == nullptr) return;
  section->GetRect("back_img_rect", &m_rcBackImg);
  // The frame of the board changes with the view: the picture is taken
  // afresh and the frame painted into it at the next paint. Until that
  // paint it is still as decoded (a restore starts a fresh level, then the
  // saved board, in the frame the game window is made): no decode again.
  const bool clean = m_bBackDirty && m_surfBack.GetWidth() != 0;
  // The picture is decoded only when none is held yet or its frame has already been painted in
  // (m_bBackDirty false). A decoded picture still waiting for its frame is reused as it is.
  if (!clean && section->LoadSurface(&m_surfBack, "back_img")) {
    ERect whole{0, 0, static_cast<int32_t>(m_surfBack.GetWidth()),
                static_cast<int32_t>(m_surfBack.GetHeight())};
    // The clip covers the whole picture, so the frame and border painted into it later are not cut
    // off.
    m_surfBack.SetClipRect(&whole);
  }
  m_bBackDirty = true;
  Invalidate();
}

void CMSGameWnd::ZoomIn() {
  if (m_pField == nullptr) return;
  // The frame changes with the view, so the background is refreshed before the theme switches to
  // zoomed.
  LoadBackImage();
  Field()->Theme().ZoomOn();
  m_pField->Invalidate();
}

void CMSGameWnd::ZoomOut() {
  if (m_pField == nullptr) return;
  LoadBackImage();
  Field()->Theme().ZoomOff();
  m_pField->Invalidate();
}

int32_t CMSGameWnd::OnRawKeyDown(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }

int32_t CMSGameWnd::OnKeyDown(int32_t code) {
  // The second key flips between open and flag mode through the bar, so the check box pair shows
  // the new mode. Without a bar, the run's mode is set directly.
  if (code == CE_KEY_SECOND) {
    CMSGameMenuBottom* bar = Bar();
    if (bar != nullptr) {
      if (m_Play.m_bFlagMode) {
        bar->SetOpenMode();
      } else {
        bar->SetFlagMode();
      }
    } else {
      m_Play.m_bFlagMode = m_Play.m_bFlagMode ? CE_KEY_NOT_TAKEN : CE_KEY_TAKEN;
    }
    return CE_KEY_TAKEN;
  }
  // Area keys let the field show or hide its cursor at once, instead of waiting for the next tick.
  const int32_t taken = NavigateByKey(code);
  if (IsAreaKey(code) && m_pField != nullptr) Field()->FollowKeys();
  return taken;
}

void CMSGameWnd::OnTimer(int32_t tickMs) {
  CGameFrameWnd::OnTimer(tickMs);
  // The shell hides this window when it finishes; nothing of it runs after.
  if (m_Play.TickPause()) FinishGame(0);
}

int32_t CMSGameWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CGameFrameWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != MSG_MS_BOARD_DONE) return CE_MSG_NOT_HANDLED;
  if (CMSGameMenuBottom* bar = Bar()) bar->RemoveButtonsFromTabOrder(this);
  // The result is handed over before EndPlay, so it is recorded while the board stays on show.
  if (m_pGameInfo != nullptr) m_pGameInfo->TakeResult(m_Play.Result());
  ETrace("ms done %d %d %d %d", static_cast<int>(m_Play.Result().PlayerScore),
         static_cast<int>(m_Play.Result().param[kMSSafeCellsOpened]),
         static_cast<int>(m_Play.Result().param[kMSBombsExploded]),
         static_cast<int>(m_Play.Result().PlayerTime));
  // The board stays on show for the pause before the game finishes; the
  // run is recorded now, so a kill during that pause loses nothing.
  EndPlay();
  return CE_MSG_HANDLED;
}

void CMSGameWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  // The board's frame is painted at the field's offset inside the picture, then the toolbar
  // border. Clearing the flag means later paints only blit the picture.
  if (m_bBackDirty && m_surfBack.GetWidth() != 0) {
    if (m_pField != nullptr) {
      Field()->PaintBorder(&m_surfBack, m_pField->m_rcWnd.left - m_rcBackImg.left,
                           m_pField->m_rcWnd.top - m_rcBackImg.top);
    }
    if (const SIniSectionInfo* toolbar = GetGamesIni().FindSection("ms_toolbar_border")) {
      PaintBackground(&m_surfBack, toolbar);
    }
    m_bBackDirty = false;
  }
  if (surface != nullptr && m_surfBack.GetWidth() != 0)
    surface->Blit(x + m_rcBackImg.left, y + m_rcBackImg.top, &m_surfBack);
}

int32_t CMSGameWnd::SaveGameState(SIniSectionInfo* section) {
  // Without a section there is nothing to write, and the call answers 0.
  if (section == nullptr) return 0;
  return m_Play.SaveGameState(section);
}

int32_t CMSGameWnd::LoadGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  SetFocus(this);
  const char* problem = CheckSavedDifficulty(section);
  // A refused difficulty or run is reported and the call still answers 1. The field, the bar and
  // the difficulty are then left untouched.
  if (problem != nullptr || m_Play.LoadGameState(section, &problem) != 1) {
    RefuseSavedRun("MS", problem);
    return 1;
  }
  m_nDifficulty = m_Play.m_nDifficulty;
  if (m_pField == nullptr) return 1;
  StartGameTimer();
  Field()->AfterLoad();
  if (CMSGameMenuBottom* bar = Bar()) {
    if (m_Play.m_bFlagMode) {
      bar->SetFlagMode();
    } else {
      bar->SetOpenMode();
    }
    // The buttons are removed, then added back only while the run is still in play. A restored
    // finished board therefore keeps them out of the tab order, as after MSG_MS_BOARD_DONE.
    bar->RemoveButtonsFromTabOrder(this);
    if (!m_Play.IsOver()) bar->AddButtonsToTabOrder(this);
    bar->UpdateMinesText();
  }
  FocusTabStop(m_pField, 1);
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(m_pField, 1);
  return 1;
}

CMiniGame_BaseWnd* MakeMSGameWnd() { return new CMSGameWnd; }

CMS_MainWnd::CMS_MainWnd() : CGameShellWnd(*games::ms::kDescriptor.shell) {}

CMiniGame_BaseWnd* MakeMSShell() { return new CMS_MainWnd; }
