// MS's bottom bar: the mode pair, zoom buttons, clock and mines left.
#include "games/ms/ms_game_bar.h"

#include "app/application.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "games/ms/ms_game_wnd.h"
#include "games/ms/ms_play.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

CMSGameMenuBottom::CMSGameMenuBottom(CMSGameWnd* game, CMSPlay* play) : game_(game), play_(play) {}

int32_t CMSGameMenuBottom::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent,
                                            uint32_t flags) {
  if (game_ == nullptr || play_ == nullptr) return CE_E_LAYOUT;
  const int32_t result = CGameBarWnd::CreateFromLayout(id, rect, parent, flags);
  if (result != 0) return result;

  CeIniParser& games = GetGamesIni();
  // A control whose section is missing is left out; the bar works without it.
  struct Control {
    CeButton* button;
    int32_t id;
    const char* section;
  } buttons[] = {{&m_FlagCheck, CMD_MS_FLAG_MODE, "ms_gmb_flag_checkbox"},
                 {&m_FieldCheck, CMD_MS_OPEN_MODE, "ms_gmb_field_checkbox"},
                 {&m_ZoomBtn, CMD_MS_ZOOM, "ms_gmb_field_zoom_btn"},
                 {&m_UnzoomBtn, CMD_MS_UNZOOM, "ms_gmb_field_unzoom_btn"}};
  for (const Control& control : buttons) {
    if (const SIniSectionInfo* section = games.FindSection(control.section)) {
      control.button->LoadLayout(control.id, nullptr, this, 0, section);
    }
  }
  if (const SIniSectionInfo* section = games.FindSection("mss_gmb_time_txt")) {
    m_TimeText.LoadLayout(IDW_MS_TIME_TEXT, nullptr, this, 0, section);
  }
  if (const SIniSectionInfo* section = games.FindSection("ms_gmb_mines_txt")) {
    m_MinesText.LoadLayout(IDW_MS_MINES_TEXT, nullptr, this, 0, section);
    m_strMinesFormat = m_MinesText.m_strText;
  }

  // The mode lives in the run; the flag check box follows it.
  m_FlagCheck.SetCheck(play_->m_bFlagMode);
  m_FlagCheck.BindValue(&play_->m_bFlagMode);
  SetOpenMode();
  ShowZoomButtons(false);

  const SIniSectionInfo* mines = games.FindSection("ms_gmb_mines_img");
  const uint32_t image = mines != nullptr ? mines->GetUInt("image", 0) : 0;
  if (image == 0) return 0;
  if (m_sprMines.LoadFromResource(image) != 0) {
    RefuseLayoutPicture("CMSGameMenuBottom::CreateFromLayout()", mines, "image", "the picture does not load");
    return CE_E_FAIL;
  }
  efcRect place{0, 0, 0, 0};
  mines->GetRect("image_rect", &place);
  m_ptMines = efcPoint{place.left, place.top};
  return 0;
}

void CMSGameMenuBottom::ShowControl(CeWnd& control, bool shown) {
  if (!control.IsCreated()) return;
  if ((control.m_bShown != 0) != shown) control.Show(shown ? 1 : 0);
}

void CMSGameMenuBottom::ShowMode(bool flag) {
  // The flag check box is bound to the run's mode; each box of the pair is
  // shown in the mode its tap leaves.
  play_->m_bFlagMode = flag ? 1 : 0;
  if (m_FlagCheck.IsCreated()) m_FlagCheck.SetCheck(flag ? 1 : 0);
  if (m_FieldCheck.IsCreated()) m_FieldCheck.SetCheck(flag ? 0 : 1);
  ShowControl(m_FieldCheck, flag);
  ShowControl(m_FlagCheck, !flag);
}

void CMSGameMenuBottom::SetFlagMode() { ShowMode(true); }
void CMSGameMenuBottom::SetOpenMode() { ShowMode(false); }

void CMSGameMenuBottom::ShowZoomButtons(bool zoomed) {
  ShowControl(m_UnzoomBtn, zoomed);
  ShowControl(m_ZoomBtn, !zoomed);
}

void CMSGameMenuBottom::LeaveZoom() {
  if (game_ == nullptr) return;
  game_->ZoomOut();
  ShowZoomButtons(false);
  Activate(game_);
}

int32_t CMSGameMenuBottom::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  if (n != CMD_MS_FLAG_MODE && n != CMD_MS_OPEN_MODE && n != CMD_MS_ZOOM && n != CMD_MS_UNZOOM) {
    return CE_MSG_NOT_HANDLED;
  }
  if (GetActiveWnd() != game_) {
    Activate(nullptr);
    Activate(game_);
    // The check box has already turned itself; the pair shows the mode the
    // run is now in, so the two never disagree.
    ShowMode(play_->m_bFlagMode != 0);
    return CE_MSG_HANDLED;
  }
  switch (n) {
    case CMD_MS_FLAG_MODE:
      SetFlagMode();
      break;
    case CMD_MS_OPEN_MODE:
      SetOpenMode();
      break;
    case CMD_MS_ZOOM:
      game_->ZoomIn();
      ShowZoomButtons(true);
      break;
    default:
      game_->ZoomOut();
      ShowZoomButtons(false);
      break;
  }
  Activate(game_);
  return CE_MSG_HANDLED;
}

int32_t CMSGameMenuBottom::OnKeyDown(int32_t) { return CE_KEY_NOT_TAKEN; }

void CMSGameMenuBottom::ShowMinesLeft(int32_t mines, bool plain) {
  if (!m_MinesText.IsCreated()) return;
  // The format comes from the layout: the checked formatter never lets it
  // read more than the one number it is given.
  const bool bare = plain || m_strMinesFormat.IsEmpty();
  m_MinesText.SetText(FormatFromData(bare ? L"%d" : m_strMinesFormat.GetString(), {mines}));
}

int32_t CMSGameMenuBottom::UpdateMinesText() {
  if (game_ == nullptr) return CE_E_FAIL;
  // With the picture beside it the label is the bare number from the start,
  // as every later tick shows it.
  m_nLastMinesShown = game_->GetMinesLeft();
  ShowMinesLeft(m_nLastMinesShown, m_sprMines.GetFrameCount() > 0);
  return 0;
}

void CMSGameMenuBottom::OnTimer(int32_t tickMs) {
  CGameBarWnd::OnTimer(tickMs);
  play_->TickClock(kGameTicksPerSecond);
  const CString clock(CMSPlay::ClockText(play_->m_nPlayTime).c_str());
  if (!(clock == m_strClock)) {
    m_strClock = clock;
    if (m_TimeText.IsCreated()) m_TimeText.SetText(clock);
  }
  if (game_ == nullptr) return;
  const int32_t mines = game_->GetMinesLeft();
  if (mines != m_nLastMinesShown) {
    m_nLastMinesShown = mines;
    ShowMinesLeft(mines, m_sprMines.GetFrameCount() > 0);
  }
}

void CMSGameMenuBottom::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface != nullptr && m_sprMines.GetFrameCount() > 0) {
    m_sprMines.Draw(surface, -1, x + m_ptMines.x, y + m_ptMines.y, nullptr, EFX_COLORKEY);
  }
}

void CMSGameMenuBottom::AddButtonsToTabOrder(CeWnd* wnd) {
  if (wnd == nullptr) return;
  for (CeWnd* control : {static_cast<CeWnd*>(&m_FieldCheck), static_cast<CeWnd*>(&m_FlagCheck),
                         static_cast<CeWnd*>(&m_ZoomBtn), static_cast<CeWnd*>(&m_UnzoomBtn)}) {
    if (control->IsCreated() && wnd->IndexOfTabStop(control) < 0) wnd->AddTabStop(control);
  }
}

void CMSGameMenuBottom::RemoveButtonsFromTabOrder(CeWnd* wnd) {
  if (wnd == nullptr) return;
  for (CeWnd* control : {static_cast<CeWnd*>(&m_FieldCheck), static_cast<CeWnd*>(&m_FlagCheck),
                         static_cast<CeWnd*>(&m_ZoomBtn), static_cast<CeWnd*>(&m_UnzoomBtn)}) {
    wnd->RemoveTabStop(control);
  }
}
