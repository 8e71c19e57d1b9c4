// The trainer window: creation of the strip with its box and top bar, the
// trainer's commands and the box's modal and restore messages, the frozen and
// darkened copy of the screen behind the box, the pause screen, and the framed
// panel drawn from a layout section.
#include "app/trainer_wnd.h"

#include <algorithm>
#include <cstdio>

#include "app/app_ids.h"
#include "app/trainer_host.h"
#include "foundation/result_codes.h"
#include "gui/controls/control_support.h"
#include "gui/display.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

CTrainerWnd* g_pTrainer = nullptr;

ERect ToERect(const efcRect& r) { return ERect{r.left, r.top, r.right, r.bottom}; }

// Draws one border image of a framed panel fitted along the side it covers;
// the fitted length (or -1 when the tile was skipped).
int32_t DrawTile(E2DSurface* surface, uint32_t id, int32_t sliceMode, int32_t x, int32_t y, int32_t length,
                 int32_t* across) {
  if (id == 0) return -1;
  CeGLSprite tile;
  if (tile.LoadFromResource(id) != 0 || tile.SetSliceMode(sliceMode) != 0) return -1;
  int32_t width = sliceMode == 1 ? length : 1;
  int32_t height = sliceMode == 1 ? 1 : length;
  if (tile.CalcSlices(&width, &height, nullptr) != 0) return -1;
  if (across != nullptr) *across = sliceMode == 1 ? height : width;
  tile.DrawStretched(surface, -1, x, y, width, height, EFX_COLORKEY);
  return sliceMode == 1 ? width : height;
}

int32_t TileAcross(uint32_t id, int32_t sliceMode) {
  CeGLSprite tile;
  if (id == 0 || tile.LoadFromResource(id) != 0 || tile.SetSliceMode(sliceMode) != 0) return 0;
  int32_t width = 1;
  int32_t height = 1;
  if (tile.CalcSlices(&width, &height, nullptr) != 0) return 0;
  return sliceMode == 1 ? height : width;
}

}  // namespace

CTrainerWnd* GetTrainer() { return IsValidWnd(g_pTrainer) ? g_pTrainer : nullptr; }

CTrainerWnd::CTrainerWnd() { g_pTrainer = this; }

CTrainerWnd::~CTrainerWnd() {
  if (g_pTrainer == this) g_pTrainer = nullptr;
}

int32_t CTrainerWnd::OnStylusDown(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CTrainerWnd::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CTrainerWnd::OnStylusDouble(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CTrainerWnd::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

int32_t CTrainerWnd::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (!HaveResources()) return CE_E_RESOURCE;
  CeIniParser* layout = GetShell().GetShellLayout();
  const SIniSectionInfo* section = layout ? layout->FindSection("trainer_wnd") : nullptr;
  if (section == nullptr) return CE_E_LAYOUT;
  g_pTrainer = this;
  efcRect wndRect{0, 0, 0, 0};
  if (rect != nullptr) {
    wndRect = *rect;
  } else {
    section->GetRect("rect", &wndRect);
  }
  // The pause card stands for the whole screen below the strip while a game
  // is paused: every pass that repaints part of the screen must paint it.
  CeWnd::Create(id, wndRect, parent, flags | CE_WF_TOPMOST_HIT | CE_WF_MODAL | CE_WF_SHADES_BEHIND);
  section->GetPoint("pause_offset", &m_ptPauseOffset);
  m_rcSaved = m_rcWnd;

  m_MsgBox.CreateFromLayout(IDW_TRAINER_BOX, nullptr, this, 0);
  m_TopWnd.CreateFromLayout(IDW_TRAINER_TOP, nullptr, this, 0);

  uint32_t backId = section->GetUInt("games_back", 0);
  if (backId == 0 || m_sprGamesBack.LoadFromResource(backId) != 0) return CE_PEN_NOT_TAKEN;
  m_nOvershadowOpacity = section->GetUInt("back_overshadow_transp", 128);
  section->GetColor("back_overshadow_color", &m_clrOvershadow);

  ClearTabStops();
  m_TopWnd.AddButtonsToFocusChain(this);
  m_MsgBox.AddToTabOrder(this);
  if (CeButton* help = m_TopWnd.GetHelpButton()) {
    if (help->GetState() != CE_BS_PRESSED) help->SetState(CE_BS_DISABLED, 0);
  }
  PrepareSnapshotPixels();
  return 0;
}

void CTrainerWnd::PrepareSnapshotPixels() {
  // Nearly every session shows a box early (the first start's, a game's
  // help, its results), and its darkened copy of the screen needs a
  // screen's worth of pixels: made with the trainer, they are not fresh
  // memory faulted in page by page in the frame of the first box.
  CeWnd* root = GetRootWnd();
  EScreenDevice* display = GetWndDisplay();
  if (root == nullptr || display == nullptr || m_surfSnapshotSpare.IsValid()) return;
  const int32_t width = root->m_rcWnd.right - root->m_rcWnd.left;
  const int32_t height = root->m_rcWnd.bottom - root->m_rcWnd.top;
  if (width <= 0 || height <= 0) return;
  if (display->CreateSurface(&m_surfSnapshotSpare, static_cast<uint32_t>(width), static_cast<uint32_t>(height), 0,
                             false) != 0) {
    m_surfSnapshotSpare.Free();
  }
}

void CTrainerWnd::SetActiveGameWnd(CeWnd* wnd, int32_t focus) {
  m_pGameWnd = wnd;
  m_bGameFocus = focus;
}

void CTrainerWnd::SetHeadText(const wchar_t* text) { m_TopWnd.SetHeadText(text); }

int32_t CTrainerWnd::OnKeyDown(int32_t code) {
  if (m_MsgBox.IsShown() && m_MsgBox.TakeVerticalKey(code)) return CE_KEY_TAKEN;
  return NavigateByKey(code);
}

CeWnd* CTrainerWnd::GetWayBack() {
  if (m_MsgBox.IsShown()) return m_MsgBox.GetWayBack();
  CeButton* play = m_TopWnd.GetPlayButton();
  if (m_TopWnd.IsPaused() && play != nullptr && CanPressWayBack(play)) return play;
  return nullptr;
}

void CTrainerWnd::RememberBoxOpener() {
  CeWnd* focus = GetFocusWnd();
  // A focus already in the box (or on nothing) names no opener.
  m_BoxOpener.Set(focus != nullptr && IsValidWnd(focus) && !IsWithinWnd(focus, &m_MsgBox) ? focus : nullptr);
  m_BoxOpenerScreen.Set(m_pGameWnd.Get());
}

bool CTrainerWnd::GiveFocusToBoxOpener(CeWnd* opener) {
  // Only while it is still there to be seen: a box whose answer changed the
  // screen leaves the opener hidden or gone, and the screen's control takes it.
  if (opener == nullptr || !opener->m_bCreated || !opener->IsShownRecursively() ||
      !opener->IsFocusable() || (GetModalTop() != nullptr && !IsWithinWnd(opener, GetModalTop()))) {
    return false;
  }
  return FocusControl(opener);
}

void CTrainerWnd::ReturnFocusToGame() {
  CeWnd* active = GetActiveWnd();
  if (active == nullptr) return;
  if (IsValidWnd(m_pGameWnd)) {
    if (active->m_nClassType == CE_TYPE_SCROLLWND) {
      // A list keeps its own focus among its items: it hands the activity
      // back first (without a keyed step, which would ring its neighbour).
      ActivatePrevious();
      active = GetActiveWnd();
      if (active == nullptr) return;
    }
    // The screen's own control takes the focus and shows it, whatever the
    // flag: left as a tab position alone, the focus rested nowhere, Return
    // did nothing and the next arrow rang the exit button.
    if (active->FocusTabStop(m_pGameWnd, 1) == 0 && m_pGameWnd->m_bShown && m_pGameWnd->IsShownRecursively() &&
        m_pGameWnd->IsFocusable()) {
      SetFocus(m_pGameWnd);
    }
  } else {
    active->NextTabStop(0);
  }
}

int32_t CTrainerWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  switch (message) {
    case CEM_COMMAND:
      switch (n) {
        case CMD_TRAINER_MENU:
          m_MsgBox.ShowMsg(TP_OPTIONS);
          break;
        case CMD_TRAINER_EX_MENU:
          m_MsgBox.ShowMsg(TP_EX_MENU);
          break;
        case CMD_TRAINER_PLAY:
          m_TopWnd.ForgetPauseState();
          if (m_MsgBox.IsShown()) {
            // Play answers the shown message as Next and closes the box,
            // instead of going back to older entries.
            m_MsgBox.CutStackToTop();
            SendMessage(&m_MsgBox, CEM_COMMAND, nullptr, MSG_TRAINER_NEXT);
          } else {
            m_TopWnd.RestorePauseState();
            // Wherever it stands: under a message box that is up it is not the top.
            RemoveModal(this);
            ReturnFocusToGame();
          }
          break;
        case CMD_TRAINER_HELP:
          if (!m_MsgBox.IsShown()) {
            if (!m_MsgBox.IsMsgEmpty(1)) m_MsgBox.ShowMsg(1);
          } else if (m_MsgBox.GetTopEntry() == 1) {
            m_MsgBox.HideMsg();
          }
          break;
        default:
          break;
      }
      return CE_MSG_HANDLED;
    case MSG_TRAINER_BACK:
    case MSG_TRAINER_NEXT:
      if (reinterpret_cast<intptr_t>(p) == CMD_HELP_OK) m_MsgBox.HideMsg();
      return CE_MSG_NOT_HANDLED;
    case MSG_TRAINER_MODAL: {
      efcRect covering = m_rcWnd;
      CeWnd* root = GetRootWnd();
      // The strip covers the screen down to the root's bottom edge.
      covering.bottom = root != nullptr ? root->m_rcWnd.bottom - root->m_rcWnd.top : 800;
      if (covering != m_rcWnd) SetWindowRect(&covering);
      if (GetModalTop() != this) PushModal(this);
      m_TopWnd.HoldFocusBehindBox(true);
      NextTabStop(-1000);
      InvalidateRootWnd();
      return CE_MSG_HANDLED;
    }
    case MSG_TRAINER_RESTORE: {
      // An answer that brought another screen hands it its own control: the
      // opener (a top bar button outlives the screen) is not what it shows.
      CeWnd* opener = m_BoxOpenerScreen.Get() == m_pGameWnd.Get() ? m_BoxOpener.Get() : nullptr;
      m_BoxOpener.Clear();
      m_BoxOpenerScreen.Clear();
      m_TopWnd.HoldFocusBehindBox(false);
      if (m_rcSaved != m_rcWnd) SetWindowRect(&m_rcSaved);
      IShell& shell = GetShell();
      if (m_bManagersHidden) {
        // The screen the box covered comes back before its control takes
        // the focus (the next paint would show it, too late for that).
        m_bManagersHidden = 0;
        if (!(shell.HasGamesManager() && shell.IsGameRunning()) && shell.HasMainWnd()) shell.HideManagers(0);
      }
      // A box closed over a paused game goes back to the pause card, which
      // keeps the keys until play is pressed (by then the box has given the
      // pause back: nothing is still to be restored).
      const bool pauseApplies = shell.HasGamesManager() && shell.IsGameRunning() &&
                                m_TopWnd.GetPauseEnabled() && m_TopWnd.IsPaused();
      const bool backToPause = pauseApplies && m_TopWnd.GetRememberedPause() < 0;
      if (pauseApplies && m_bOvershadowDrawn) {
        // The pause card is drawn afresh from the screen in this frame's
        // paint: the field shows for that paint, which takes its band, and
        // hides again.
        m_bPauseDrawn = 0;
        m_bOvershadowDrawn = 0;
        ReleaseSnapshot();
        shell.HideGameField(0);
      }
      CeButton* play = m_TopWnd.GetPlayButton();
      if (backToPause && play != nullptr) {
        if (GetModalTop() != this) PushModal(this);
        FocusTabStop(play, 1);
      } else {
        // Wherever it stands: under a message box that is up it is not the top.
        RemoveModal(this);
        if (!GiveFocusToBoxOpener(opener)) ReturnFocusToGame();
      }
      InvalidateRootWnd();
      return CE_MSG_HANDLED;
    }
    default:
      return CE_MSG_NOT_HANDLED;
  }
}

bool CTrainerWnd::HasSnapshot() const { return m_surfSnapshot.IsValid(); }

void CTrainerWnd::ReleaseSnapshot() {
  if (m_surfSnapshot.IsValid()) m_surfSnapshotSpare.SwapPixels(m_surfSnapshot);
  m_surfSnapshot.Free();
}

void CTrainerWnd::DiscardPauseScreen() {
  m_bPauseDrawn = 0;
  m_bOvershadowDrawn = 0;
  m_bSnapshotUsed = 0;
  if (m_surfSnapshot.GetWidth() != 0) ReleaseSnapshot();
}

void CTrainerWnd::RetakeCoveredScreen() {
  // Only the box's darkened copy; a pause picture belongs to its own game.
  if (!m_bOvershadowDrawn) return;
  m_bOvershadowDrawn = 0;
  ReleaseSnapshot();
  InvalidateRootWnd();
}

void CTrainerWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t /*param*/) {
  if (surface == nullptr) return;
  CeWnd* root = GetRootWnd();
  efcRect screen = root != nullptr ? root->m_rcWnd : efcRect{0, 0, 0, 0};
  int32_t screenWidth = screen.right - screen.left;
  int32_t screenHeight = screen.bottom - screen.top;
  ERect savedClip;
  surface->GetClipRect(&savedClip);
  IShell& shell = GetShell();
  bool gameRunning = shell.HasGamesManager() && shell.IsGameRunning();

  if (gameRunning || GetAppContext().IsFirstStart()) m_sprGamesBack.Draw(surface, -1, x, y);

  auto makeSnapshot = [&](int32_t bandHeight) {
    EScreenDevice* display = GetWndDisplay();
    if (display == nullptr || screenWidth <= 0 || screenHeight <= 0) return;
    // Filled below: the kept pixels serve again when the screen's size is.
    m_surfSnapshot.SwapPixels(m_surfSnapshotSpare);
    if (display->CreateSurface(&m_surfSnapshot, static_cast<uint32_t>(screenWidth),
                               static_cast<uint32_t>(screenHeight), 0, false) != 0) {
      m_surfSnapshot.Free();
      return;
    }
    // Black only below the band: the band's copy covers the rest, and a
    // message's snapshot is all band.
    const int32_t covered = std::clamp(bandHeight, 0, screenHeight);
    if (covered < screenHeight) {
      const ERect below{0, covered, screenWidth, screenHeight};
      m_surfSnapshot.FillRect(&below, ERgb(0, 0, 0));
    }
    ERect band{screen.left, screen.top, screen.left + screenWidth, screen.top + bandHeight};
    m_surfSnapshot.Blit(0, 0, surface, &band);
  };

  bool snapshotUsed = false;
  bool pauseApplies = gameRunning && m_TopWnd.GetPauseEnabled() && m_TopWnd.IsPaused();
  if (!pauseApplies) {
    m_bPauseDrawn = 0;
  } else {
    if (!m_surfSnapshot.IsValid()) {
      // Only the strip is kept from the screen: every row below it belongs to
      // the game, whose board a player must not study while the clock stands.
      makeSnapshot(m_rcSaved.bottom - screen.top);
    }
    if (!m_bPauseDrawn) {
      m_bPauseDrawn = 1;
      PaintPauseScreen();
      shell.HideGameField(1);
      surface->SetClipRect(nullptr);
    }
    snapshotUsed = true;
  }

  if (!m_MsgBox.IsShown()) {
    if (m_bOvershadowDrawn) {
      if (pauseApplies) {
        m_bPauseDrawn = 0;
        m_bOvershadowDrawn = 0;
        if (m_surfSnapshot.IsValid()) surface->Blit(screen.left, screen.top, &m_surfSnapshot);
        // The pause picture is taken afresh from the screen: the field shows
        // again for that one paint, or the copy would keep whatever the box
        // left where the hidden field no longer paints.
        shell.HideGameField(0);
        InvalidateRootWnd();
        snapshotUsed = false;
      }
      m_bOvershadowDrawn = 0;
      if (m_bManagersHidden) {
        m_bManagersHidden = 0;
        if (!gameRunning && shell.HasMainWnd()) shell.HideManagers(0);
      }
    }
    if (!snapshotUsed) ReleaseSnapshot();
  } else {
    if (!m_surfSnapshot.IsValid()) makeSnapshot(screenHeight);
    if (!m_bOvershadowDrawn) {
      m_bOvershadowDrawn = 1;
      if (m_surfSnapshot.IsValid()) {
        m_surfSnapshot.FillRect(nullptr, m_clrOvershadow & 0xFFFFFFu, EFX_OPACITY, m_nOvershadowOpacity & 0xFF);
      }
      if (!gameRunning && shell.HasMainWnd()) {
        shell.HideManagers(1);
        m_bManagersHidden = 1;
      }
      surface->SetClipRect(nullptr);
    }
  }
  if (m_surfSnapshot.IsValid()) {
    // Wherever this pass repaints, also beyond the strip: a pass that missed
    // the snapshot would let the hidden field's place show through, and
    // one over the rest of the frame would cover pixels it does not repaint.
    const ERect area = GetPaintArea(surface);
    surface->SetClipRect(&area);
    surface->Blit(screen.left, screen.top, &m_surfSnapshot);
  }
  surface->SetClipRect(&savedClip);
}

void CTrainerWnd::PaintPauseScreen() {
  if (!m_surfSnapshot.IsValid()) return;
  CeIniParser* layout = GetShell().GetShellLayout();
  const SIniSectionInfo* section = layout ? layout->FindSection("trainer_pause") : nullptr;
  if (section == nullptr) return;
  DrawPanel(&m_surfSnapshot, section, m_ptPauseOffset.x, m_ptPauseOffset.y);
  IShell& shell = GetShell();
  efcRect logoRect;
  if (shell.HasGamesManager() && section->GetRect("logo_rect", &logoRect)) {
    uint32_t logoId = shell.GetCurrentGameLogoId();
    CeGLSprite logo;
    if (logoId != 0 && logo.LoadFromResource(logoId) == 0) {
      const ERect slot{logoRect.left + m_ptPauseOffset.x, logoRect.top + m_ptPauseOffset.y,
                       logoRect.right + m_ptPauseOffset.x, logoRect.bottom + m_ptPauseOffset.y};
      logo.DrawCentred(&m_surfSnapshot, -1, slot);
    }
  }
  efcRect pauseRect;
  if (section->GetRect("pause_rect", &pauseRect)) {
    uint32_t imageId = section->GetUInt("pause_img", 0);
    CeGLSprite image;
    if (imageId != 0 && image.LoadFromResource(imageId) == 0) {
      int32_t width = 0;
      int32_t height = 0;
      image.GetSize(0, &width, &height);
      int32_t left = pauseRect.left + m_ptPauseOffset.x;
      int32_t centre = left + (pauseRect.right - pauseRect.left) / 2 - width / 2;
      image.Draw(&m_surfSnapshot, -1, centre, pauseRect.top + m_ptPauseOffset.y, nullptr, EFX_COLORKEY);
    }
  }
}

int32_t CTrainerWnd::DrawPanel(E2DSurface* surface, const SIniSectionInfo* section, int32_t dx, int32_t dy) {
  if (surface == nullptr || section == nullptr) return 0;
  auto moved = [dx, dy](efcRect r) {
    r.left += dx;
    r.right += dx;
    r.top += dy;
    r.bottom += dy;
    return r;
  };
  auto opacityFlags = [](uint32_t opacity) { return opacity < 255 ? EFX_OPACITY : 0u; };

  uint32_t fillColor = 0;
  efcRect fill;
  if (section->GetColor("fill_color", &fillColor) && section->GetRect("fill_rect", &fill)) {
    uint32_t opacity = section->GetUInt("fill_transparent", 255);
    ERect r = ToERect(moved(fill));
    surface->FillRect(&r, fillColor & 0xFFFFFFu, opacityFlags(opacity), opacity & 0xFF);
  }

  efcRect tiles;
  if (section->GetRect("tile_rect", &tiles) && HaveResources()) {
    efcRect r = moved(tiles);
    uint32_t rightId = section->GetUInt("right_tile", 0);
    uint32_t bottomId = section->GetUInt("bott_tile", 0);
    int32_t fitted = DrawTile(surface, section->GetUInt("left_tile", 0), 2, r.left, r.top, r.bottom - r.top, nullptr);
    if (fitted >= 0) r.bottom = r.top + fitted;
    fitted = DrawTile(surface, section->GetUInt("top_tile", 0), 1, r.left, r.top, r.right - r.left, nullptr);
    if (fitted >= 0) r.right = r.left + fitted;
    DrawTile(surface, rightId, 2, r.right + 1 - TileAcross(rightId, 2), r.top, r.bottom - r.top, nullptr);
    DrawTile(surface, bottomId, 1, r.left, r.bottom + 1 - TileAcross(bottomId, 1), r.right - r.left, nullptr);
  }

  efcRect border;
  if (section->GetRect("start_b_rect", &border)) {
    efcRect r = moved(border);
    char key[32];
    for (const int32_t i : LayoutItemNumbers(section, {"borders_count", "b", "_color"})) {
      uint32_t color = 0;
      std::snprintf(key, sizeof key, "b%d_color", i);
      if (!section->GetColor(key, &color)) continue;
      std::snprintf(key, sizeof key, "b%d_thick", i);
      // A frame is a few pixels; past the screen's size it is damage.
      const int32_t thick = BoundedLayoutInt(section, key, 1, 0, 64);
      std::snprintf(key, sizeof key, "b%d_transparent", i);
      uint32_t opacity = section->GetUInt(key, 255);
      for (int32_t t = 0; t < thick; ++t) {
        ERect outline = ToERect(r);
        surface->DrawRect(&outline, color & 0xFFFFFFu, opacityFlags(opacity), opacity & 0xFF);
        r.left -= 1;
        r.top -= 1;
        r.right += 1;
        r.bottom += 1;
      }
    }
  }
  return 1;
}

int32_t CTrainerWnd::ResetTrainerSection() {
  CeIniParser& profile = GetAppContext().m_Profile;
  if (SIniSectionInfo* section = profile.FindSection("save_trainer")) {
    section->Clear();
    return 1;
  }
  if (profile.GetFileCount() == 0) return 0;
  return profile.AddSection(0, "save_trainer", 512) >= 0 ? 1 : 0;
}

int32_t CTrainerWnd::DeleteTrainerSection() {
  CeIniParser& profile = GetAppContext().m_Profile;
  int32_t position = profile.FindSectionIndex("save_trainer");
  if (position < 0) return 0;
  return profile.RemoveSection(position) ? 1 : 0;
}

void CTrainerWnd::SetHelpMsg(const SIniSectionInfo* text) {
  m_MsgBox.ClearMsg(1);
  m_MsgBox.SetMsgText(1, text, 0);
  m_MsgBox.SetMsgBackBtn(1, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  m_MsgBox.SetMsgNextBtn(1, 1, this, L"OK", CMD_HELP_OK, 1, ETrainerButtonRole::kCloses);
}
