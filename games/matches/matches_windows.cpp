// Matches' windows and shell: see matches_windows.h.
#include "games/matches/matches_windows.h"

#include <algorithm>
#include <cstdio>
#include <string>
#include <utility>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "games/common/shell_template.h"
#include "games/matches/matches_descriptor.h"
#include "gui/focus_look.h"
#include "gui/screens/background_painter.h"
#include "platform/debug.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Volumes given to Play: 50 for ShowCheck's good and wrong sounds, 64 for PlayKeySound's key
// sounds.
constexpr int32_t kMoveSoundVolume = 50;
constexpr int32_t kKeySoundVolume = 64;
// Logical keys of the field beyond the arrows and select.
constexpr int32_t kKeyRotateRight = CE_KEY_SECOND;
// One key stands for both add and remove; BtnAddOrDelMatches decides which, as it decides which of
// the two bar buttons shows.
constexpr int32_t kKeyAddOrRemove = CE_KEY_THIRD;

// The shell window, built from the shell part of the game's descriptor; MakeMatchesShell hands out
// a new one.
class CMatches_MainWnd : public CGameShellWnd {
 public:
  CMatches_MainWnd() : CGameShellWnd(*games::matches::kDescriptor.shell) {}
};

// An empty list when the section is missing or the key gives no list; otherwise the values in
// their order.
std::vector<int32_t> IntList(const SIniSectionInfo* section, const char* key) {
  std::vector<int32_t> values;
  efcArray<int32_t, int32_t> list;
  if (section != nullptr && section->GetIntList(key, &list)) {
    for (int32_t i = 0; i < list.GetSize(); ++i) values.push_back(list[i]);
  }
  return values;
}

// 0 x 0 when the section or the pair is missing; the callers treat a size that is not positive as
// absent.
efcSize SizeOf(const SIniSectionInfo* section, const char* key) {
  int32_t pair[2] = {0, 0};
  if (section == nullptr || !section->GetIntPair(key, pair)) return efcSize{0, 0};
  return efcSize{pair[0], pair[1]};
}

}  // namespace

CMiniGame_BaseWnd* MakeMatchesShell() { return new CMatches_MainWnd; }
CMiniGame_BaseWnd* MakeMatchesGameWnd() { return new CMatches_GameWnd; }

// Each match is centred on its lattice point, origin plus step times its position. The selected
// one is drawn after all others so it lies on top; with selected -1 or out of range every match is
// drawn once in order. Directions outside 0..7 are skipped, and the highlight picture is used only
// when it has frames, so an unloaded one falls back to plain.
void DrawMatches(E2DSurface* surface, const std::vector<SMatchesItem>& items, int32_t selected, efcPoint origin,
                 efcSize step, const CeGLSprite& plain, const CeGLSprite& chosen) {
  if (surface == nullptr) return;
  auto draw = [&](const SMatchesItem& item) {
    if (item.direction < 0 || item.direction > 7) return;
    const CeGLSprite& sprite = (item.flags & kMatchHighlighted) != 0 && chosen.GetFrameCount() > 0 ? chosen : plain;
    int32_t w = 0, h = 0;
    sprite.GetSize(item.direction, &w, &h);
    sprite.Draw(surface, item.direction, origin.x + step.width * item.x - w / 2,
                origin.y + step.height * item.y - h / 2, nullptr, EFX_COLORKEY);
  };
  for (size_t i = 0; i < items.size(); ++i) {
    if (static_cast<int32_t>(i) != selected) draw(items[i]);
  }
  if (selected >= 0 && selected < static_cast<int32_t>(items.size())) draw(items[static_cast<size_t>(selected)]);
}

// ---------------------------------------------------------------------------
// The field

CMatches_GameField::CMatches_GameField(CMatches_GameWnd* game) : m_pGame(game) {}

// Stops every sound the field may have loaded, so none plays on once the field is gone.
CMatches_GameField::~CMatches_GameField() {
  for (CePlaySound* sound : {&m_GoodSound, &m_WrongSound, &m_RotRightSound, &m_AddSound, &m_RemoveSound}) {
    sound->Stop();
  }
}

// A failure of the base creation passes on unchanged. The field needs the run's board, so without
// its section or a run it refuses the layout. The view is made before the input, which is given
// pointers to the board and the view.
int32_t CMatches_GameField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameFieldWnd::CreateFromLayout(id, rect, parent, flags);
  if (created != 0) return created;
  const SIniSectionInfo* section = GetGamesIni().FindSection(SectionName());
  if (section == nullptr || m_pGame == nullptr || !m_pGame->HasGame()) return CE_E_LAYOUT;
  SMatchesViewLayout layout;
  layout.window = efcSize{GetWidth(), GetHeight()};
  constexpr const char* where = "CMatches_GameField::CreateFromLayout()";
  layout.step = SizeOf(section, "field_number_size");
  if (layout.step.width <= 0 || layout.step.height <= 0) {
    return RefuseLayoutValue(where, section, "field_number_size", "missing or not positive");
  }
  section->GetRectRaw("max_overboard_ltrb", &layout.margins);
  layout.smartScroll = section->GetBool("use_smart_scroll", 0) != 0;
  m_BoardOptions.smartScroll = layout.smartScroll;
  m_BoardOptions.maxMoves = IntList(section, "diff_max_moves");
  m_pView = std::make_unique<MatchesView>(layout);
  m_pInput = std::make_unique<MatchesInput>(&m_pGame->Board(), m_pView.get());

  // draw_clip_rect gives a corner and a size; adding the corner makes right and bottom, e.g. {10,
  // 20, 100, 50} becomes {10, 20, 110, 70}. Without the key the whole window is drawn.
  m_rcDrawClip = efcRect{0, 0, GetWidth(), GetHeight()};
  if (section->GetRect("draw_clip_rect", &m_rcDrawClip)) {
    m_rcDrawClip.right += m_rcDrawClip.left;
    m_rcDrawClip.bottom += m_rcDrawClip.top;
  }
  // Without the pictures of all eight directions and their masks the board
  // could be neither shown nor touched.
  for (auto [sprite, key] : {std::pair{&m_sprMatches, "matches_sprite"}, std::pair{&m_sprHit, "matches_hit_sprite"}}) {
    if (section->LoadSprite(sprite, key, 0) != 1)
      return RefuseLayoutPicture(where, section, key, "the picture does not load");
    if (sprite->GetFrameCount() < 8) return RefuseLayoutValue(where, section, key, "fewer than eight directions");
  }
  // Optional pictures: without frames the selected match falls back to the plain picture in
  // DrawMatches, the cursor is not drawn and the floor has no tiles.
  section->LoadSprite(&m_sprSelected, "matches_sel_sprite", 0);
  section->LoadSprite(&m_sprCursor, "cursor_img", 0);
  section->LoadSprite(&m_sprTile, "field_tile", 0);
  section->GetRect("tile_rect", &m_rcTile);
  // The outlines frame the board that scrolls (smart scroll only); they
  // have no colour of their own to fall back on.
  if (layout.smartScroll && section->GetColor("tile_borders_color", &m_clrTileBorders)) {
    m_nTileBordersThick = BoundedLayoutInt(section, "tile_borders_thick", 0, 0);
  }
  // First frame, step, ticks per frame, last frame (0: loop; above 0: stop
  // there).
  int32_t anim[4] = {0, 0, 0, 0};
  // anim[3] of 0 loops with no stop frame, above 0 plays once and stops at that frame, below 0
  // plays once with no stop frame. Nothing is set up unless the cursor picture loaded.
  if (section->GetInt4("cursor_animpar", anim) && m_sprCursor.GetFrameCount() > 0) {
    const int32_t last = anim[3];
    m_sprCursor.SetAnimation(1, HoldLayoutValue(section, "cursor_animpar", anim[2], 0), anim[1], last != 0 ? 1 : 0,
                             last > 0 ? last : -1, 0);
    m_sprCursor.SetFrame(HoldLayoutValue(section, "cursor_animpar", anim[0], 0, m_sprCursor.GetFrameCount() - 1));
  }
  m_WrongMove.m_nTime = 3;
  m_WrongMove.Load(section);
  // A sound id of 0 means none: that sound stays unloaded.
  if (uint32_t sound = section->GetUInt("good_move_sound", 0)) m_GoodSound.Load(sound, 0);
  if (uint32_t sound = section->GetUInt("wrong_move_sound", 0)) m_WrongSound.Load(sound, 0);
  const CeIniParser& games = GetGamesIni();
  const struct {
    CePlaySound* sound;
    const char* button;
  } keySounds[] = {{&m_RotRightSound, "matches_bottom_rot_right_btn"},
                   {&m_AddSound, "matches_bottom_plus_btn"},
                   {&m_RemoveSound, "matches_bottom_minus_btn"}};
  // The key sounds are read from the bar buttons' own sections, so a key sounds like the button it
  // stands for.
  for (const auto& entry : keySounds) {
    const SIniSectionInfo* button = games.FindSection(entry.button);
    if (uint32_t sound = button != nullptr ? button->GetUInt("press_sound", 0) : 0) entry.sound->Load(sound, 0);
  }
  return 0;
}

// A new or restarted level: the input's state is dropped, the board recentred (smart scroll only)
// and a running wrong-move show stopped.
void CMatches_GameField::NewLevel() {
  if (m_pInput) m_pInput->Reset();
  if (m_pView) m_pView->Centre();
  m_WrongMove.Stop();
  Invalidate();
}

// Stopping first restarts the sound from its beginning when checks follow one another. Every check
// other than a solve comes here as wrong, and only wrong starts the wrong-move show.
void CMatches_GameField::ShowCheck(bool wrong) {
  CePlaySound& sound = wrong ? m_WrongSound : m_GoodSound;
  sound.Stop();
  sound.Play(1, kMoveSoundVolume);
  if (wrong) m_WrongMove.Start();
  Invalidate();
}

// inside is the pen's point within the match's box of two steps per axis, scaled to mask pixels:
// step 20 and a mask 50 wide, inside.x 30 give 30 * 50 / 40 = 37. A pixel hits when its colour
// bits, top byte ignored, are not all zero.
bool CMatches_GameField::HitMask(const SMatchesItem& item, efcPoint inside) const {
  if (item.direction < 0 || item.direction > 7 || !m_pView) return false;
  int32_t w = 0, h = 0;
  m_sprHit.GetSize(item.direction, &w, &h);
  const efcSize step = m_pView->Layout().step;
  if (w <= 0 || h <= 0) return false;
  // The mask covers the two-step box, whatever its own size.
  const int32_t px = inside.x * w / (2 * step.width);
  const int32_t py = inside.y * h / (2 * step.height);
  if (px < 0 || py < 0 || px >= w || py >= h) return false;
  return (m_sprHit.GetPixel(px, py, item.direction) & 0xFFFFFF) != 0;
}

// The game window must be both the active and the focus window; the field itself never needs to
// be.
bool CMatches_GameField::GameWndHasFocus() const {
  return m_pGame != nullptr && GetActiveWnd() == m_pGame && GetFocusWnd() == m_pGame;
}

void CMatches_GameField::PlayKeySound(CePlaySound& sound) {
  sound.Stop();
  sound.Play(1, kKeySoundVolume);
}

// The turn key always sends its command with its sound. The add-or-remove key is taken even when
// the board offers neither, so it never passes on, but then it makes no sound and sends nothing.
// cursorMoves is read before KeyDown, which may change the selection.
int32_t CMatches_GameField::OnKeyDown(int32_t code) {
  if (!m_pInput || m_pGame == nullptr) return CE_KEY_NOT_TAKEN;
  if (code == kKeyRotateRight) {
    PlayKeySound(m_RotRightSound);
    return m_pGame->Command(CMD_MATCHES_ROT_RIGHT);
  }
  if (code == kKeyAddOrRemove) {
    const int32_t mode = m_pGame->Board().BtnAddOrDelMatches;
    if (mode == 0) return CE_KEY_TAKEN;
    PlayKeySound(mode > 0 ? m_AddSound : m_RemoveSound);
    m_pGame->Command(mode > 0 ? CMD_MATCHES_ADD : CMD_MATCHES_REMOVE);
    return CE_KEY_TAKEN;
  }
  const bool cursorMoves = IsArrowKey(code) && !m_pGame->Board().HasSelection();
  const int32_t handled = m_pInput->KeyDown(code);
  // A moved cursor starts its animation again, from the first tick of its
  // first frame: it has been running since the level showed it.
  if (handled && cursorMoves) {
    int32_t playing = 0, ticks = 0, step = 0, once = 0, last = 0, counter = 0;
    m_sprCursor.GetAnimation(&playing, &ticks, &step, &once, &last, &counter);
    m_sprCursor.SetAnimation(playing, -1, CeGLSprite::kKeepStep, once, last, 0);
    m_sprCursor.SetFrame(0);
  }
  // The bar is renewed only when the input took the key.
  if (handled) BoardChanged();
  return handled;
}

int32_t CMatches_GameField::OnKeyUp(int32_t code) { return m_pInput ? m_pInput->KeyUp(code) : CE_KEY_NOT_TAKEN; }

// A pen on the field first makes the game window active and focused. The input tests matches
// against the hit masks through HitMask; only when it reports a grab does the field take the
// capture, so moves and the up reach it off the field. The bar is renewed either way.
int32_t CMatches_GameField::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  if (!m_pInput || m_pGame == nullptr) return CE_PEN_TAKEN;
  if (!GameWndHasFocus()) {
    Activate(nullptr);
    Activate(m_pGame);
    SetFocus(m_pGame);
  }
  if (m_pInput->PenDown(pt, [this](const SMatchesItem& item, efcPoint inside) { return HitMask(item, inside); })) {
    SetCapture(this);
  }
  BoardChanged();
  return CE_PEN_TAKEN;
}

// One 3 x 3 pixel target around each match's lattice point in field coordinates, named by its
// index in Items(); matches with a negative direction are skipped, so the names keep the board's
// indexes, gaps included.
void CMatches_GameField::ListPenTargets(std::vector<SPenTarget>* out) {
  if (!m_pView || m_pGame == nullptr) return;
  const efcRect& view = m_pView->View();
  const efcSize step = m_pView->Layout().step;
  const std::vector<SMatchesItem>& items = m_pGame->Board().Items();
  for (size_t i = 0; i < items.size(); ++i) {
    if (items[i].direction < 0) continue;
    const efcPoint at{view.left + step.width * items[i].x, view.top + step.height * items[i].y};
    out->push_back(SPenTarget{efcRect{at.x - 1, at.y - 1, at.x + 2, at.y + 2}, "match " + std::to_string(i)});
  }
}

// Moves count only after a pen went down on the field.
int32_t CMatches_GameField::OnStylusMove(efcPoint pt, const SStylusEvent*) {
  if (!m_pInput || !m_pInput->PenIsDown()) return CE_PEN_TAKEN;
  m_pInput->PenMove(pt);
  BoardChanged();
  return CE_PEN_TAKEN;
}

int32_t CMatches_GameField::OnStylusUp(efcPoint pt, const SStylusEvent*) {
  if (!m_pInput) return CE_PEN_TAKEN;
  if (m_pInput->PenIsDown()) m_pInput->PenUp(pt);
  // The capture is released on every up that finds it held, whether or not a pen was down.
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  BoardChanged();
  return CE_PEN_TAKEN;
}

void CMatches_GameField::BoardChanged() {
  // The bar's buttons and its mini-map show the board too.
  if (m_pGame != nullptr) {
    if (CMatches_GameMenuBottom* bar = m_pGame->Bar()) {
      bar->UpdateButtons();
      bar->Invalidate();
    }
  }
  Invalidate();
}

// Tick is told the focus and reports whether the board moved. A repaint also follows when the
// wrong-move show asks or the focus changed since the last tick, since selection and cursor show
// only with focus. The cursor picture advances only while it shows, repainting only when its frame
// changes.
void CMatches_GameField::OnTimer(int32_t) {
  if (!m_pInput) return;
  const bool focused = GameWndHasFocus();
  // A repeated key or the edge scrolling moves what the mini-map shows too.
  if (m_pInput->Tick(focused)) BoardChanged();
  bool repaint = m_WrongMove.Tick() || focused != m_bFocusShown;
  m_bFocusShown = focused;
  if (focused && m_pGame != nullptr && m_pGame->Board().CursorShown()) {
    // The cursor's picture runs through its frames while it shows.
    const int32_t frame = m_sprCursor.GetCurrentFrame();
    m_sprCursor.Tick();
    repaint = repaint || m_sprCursor.GetCurrentFrame() != frame;
  }
  if (repaint) Invalidate();
}

// The tile area starts at the origin plus tile_rect's corner; its size is tile_rect's right and
// bottom when positive, else the 12-step grid. Tiles are laid by the picture's own size, so the
// last row and column may overhang and only the clip limits them.
void CMatches_GameField::PaintFloor(E2DSurface* surface, efcPoint origin) const {
  const efcSize step = m_pView->Layout().step;
  if (m_sprTile.GetFrameCount() > 0) {
    int32_t w = 0, h = 0;
    m_sprTile.GetSize(0, &w, &h);
    // The tile covers one unit square: two steps between lattice nodes.
    const efcRect area{origin.x + m_rcTile.left, origin.y + m_rcTile.top,
                       origin.x + m_rcTile.left + (m_rcTile.right > 0 ? m_rcTile.right : 12 * step.width),
                       origin.y + m_rcTile.top + (m_rcTile.bottom > 0 ? m_rcTile.bottom : 12 * step.height)};
    if (w > 0 && h > 0) {
      for (int32_t ty = area.top; ty < area.bottom; ty += h) {
        for (int32_t tx = area.left; tx < area.right; tx += w) m_sprTile.Draw(surface, 0, tx, ty);
      }
    }
  }
  // With thick 3 the outlines lie 3, 5 and 6 pixels out. Each is a one-pixel line as long as the
  // 12-step grid, whatever tile_rect's size.
  if (m_nTileBordersThick <= 0) return;
  // Outlines along the tile area's left and top, each further out than the
  // one before by a step a pixel shorter: o(1) = thick, o(k) = o(k - 1) +
  // thick - k + 1.
  const uint32_t colour = m_clrTileBorders & 0xFFFFFF;
  const int32_t thick = m_nTileBordersThick;
  const efcPoint tiles{origin.x + m_rcTile.left, origin.y + m_rcTile.top};
  const int32_t width = 12 * step.width;
  const int32_t height = 12 * step.height;
  int32_t out = 0;
  for (int32_t k = 1; k <= thick; ++k) {
    out += thick - k + 1;
    const int32_t x = tiles.x - out;
    const int32_t y = tiles.y - out;
    surface->DrawLine(x, y, x, y + height, colour);
    surface->DrawLine(x, y, x + width, y, colour);
  }
}

// x and y are where the field lies on the surface. The clip is the surface's own cut to
// draw_clip_rect moved there; when nothing is left nothing is drawn. The grid's origin adds the
// view's corner, and the caller's clip comes back at the end.
void CMatches_GameField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr || !m_pView || m_pGame == nullptr) return;
  ERect own;
  surface->GetClipRect(&own);
  ERect clip{std::max(own.left, m_rcDrawClip.left + x), std::max(own.top, m_rcDrawClip.top + y),
             std::min(own.right, m_rcDrawClip.right + x), std::min(own.bottom, m_rcDrawClip.bottom + y)};
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  surface->SetClipRect(&clip);
  const efcRect& view = m_pView->View();
  const efcPoint origin{x + view.left, y + view.top};
  PaintFloor(surface, origin);
  const MatchesBoard& board = m_pGame->Board();
  // The selection and the cursor belong to the keys: they show only while
  // the game window holds the focus.
  const bool focused = GameWndHasFocus();
  // Without the focus the selected match is drawn with the plain picture, though still on top.
  DrawMatches(surface, board.Items(), board.SelectedIndex(), origin, m_pView->Layout().step, m_sprMatches,
              focused ? m_sprSelected : m_sprMatches);
  if (focused && board.CursorShown() && m_sprCursor.GetFrameCount() > 0) {
    const efcPoint cursor = board.Cursor();
    const int32_t frame = std::clamp(m_sprCursor.GetCurrentFrame(), 0, m_sprCursor.GetFrameCount() - 1);
    int32_t w = 0, h = 0;
    m_sprCursor.GetSize(frame, &w, &h);
    m_sprCursor.Draw(surface, frame, origin.x + m_pView->Layout().step.width * cursor.x - w / 2,
                     origin.y + m_pView->Layout().step.height * cursor.y - h / 2, nullptr, EFX_COLORKEY);
  }
  // The chosen match or the cursor shows where the keys act.
  if (focused && (board.CursorShown() || board.SelectedIndex() >= 0)) ReportFocusLook(m_pGame);
  // The wrong-move show is drawn last, over the matches and inside the same clip.
  m_WrongMove.Paint(surface, x, y);
  surface->SetClipRect(&own);
}

// ---------------------------------------------------------------------------
// The bottom bar

CMatches_GameMenuBottom::CMatches_GameMenuBottom(CMatches_GameWnd* game) : m_pGame(game) {
  m_bReactivateOnPen = true;
}

// Any other command, CMD_MATCHES_REMOVE included, gives the minus button.
CeButton& CMatches_GameMenuBottom::Button(int32_t command) {
  switch (command) {
    case CMD_MATCHES_ACCEPT: return m_Accept;
    case CMD_MATCHES_RESET: return m_Reset;
    case CMD_MATCHES_ROT_LEFT: return m_RotLeft;
    case CMD_MATCHES_ROT_RIGHT: return m_RotRight;
    case CMD_MATCHES_ADD: return m_Plus;
    default: return m_Minus;
  }
}

int32_t CMatches_GameMenuBottom::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameBarWnd::CreateFromLayout(id, rect, parent, flags);
  if (created != 0) return created;
  CeIniParser& games = GetGamesIni();
  const SIniSectionInfo* section = games.FindSection(SectionName());
  // In one-button mode the turn-left button is never made; placing, renewing and tab stops all
  // skip it through IsCreated.
  m_bOneRotateButton = section->GetBool("one_btn_rotate_mode", 0) != 0;
  struct Control {
    int32_t command;
    const char* section;
  } const controls[] = {{CMD_MATCHES_ACCEPT, "matches_bottom_accept_move_btn"},
                        {CMD_MATCHES_RESET, "matches_bottom_reset_btn"},
                        {CMD_MATCHES_ROT_LEFT, "matches_bottom_rot_left_btn"},
                        {CMD_MATCHES_ROT_RIGHT, "matches_bottom_rot_right_btn"},
                        {CMD_MATCHES_ADD, "matches_bottom_plus_btn"},
                        {CMD_MATCHES_REMOVE, "matches_bottom_minus_btn"}};
  for (const Control& control : controls) {
    if (control.command == CMD_MATCHES_ROT_LEFT && m_bOneRotateButton) continue;
    // A button whose section is missing is left out; the keys still work.
    if (const SIniSectionInfo* button = games.FindSection(control.section)) {
      Button(control.command).LoadLayout(control.command, nullptr, this, 0, button);
    }
  }
  // Placed after loading, so only the buttons made are placed.
  PlaceButtons(*section);
  // "mini_rect" and "mini_clip_rect" give a corner and a size, kept as
  // they are: the mini-map's code measures from its corner.
  if (section->GetRectRaw("mini_rect", &m_rcMini)) {
    SMatchesMiniMapLayout layout;
    layout.miniStep = SizeOf(section, "field_number_size");
    layout.markSize = SizeOf(section, "mini_sel_rect_size");
    if (layout.miniStep.width > 0 && layout.miniStep.height > 0 &&
        section->LoadSprite(&m_sprMiniMatches, "matches_sprite", 0) == 1) {
      m_bMiniMap = true;
      m_pMiniMap = std::make_unique<MatchesMiniMap>(layout);
      m_MiniStep = layout.miniStep;
      section->LoadSprite(&m_sprMiniSelected, "matches_sel_sprite", 0);
      if (section->GetRect("mini_back_rect", &m_rcMiniBack)) section->LoadSprite(&m_sprMiniBack, "mini_back_img", 0);
      m_rcMiniClip = efcRect{0, 0, m_rcMini.right, m_rcMini.bottom};
      section->GetRectRaw("mini_clip_rect", &m_rcMiniClip);
      section->GetColor("mini_sel_color", &m_clrMiniSel);
      m_nMiniSelThick = BoundedLayoutInt(section, "mini_sel_thick", 0, 0);
    }
  }
  UpdateButtons();
  return 0;
}

// Accept sits at first_rbtn_offset, reset beside it by rbtn_offset. Turn right goes beside turn
// left by lbtn_offset, or at first_lbtn_offset itself when turn left was not made. Plus and minus
// both go beside the last turn button made, or with no anchor when neither was.
void CMatches_GameMenuBottom::PlaceButtons(const SIniSectionInfo& section) {
  int32_t first[2] = {0, 0}, next[2] = {0, 0}, firstLeft[2] = {0, 0}, nextLeft[2] = {0, 0};
  section.GetIntPair("first_rbtn_offset", first);
  section.GetIntPair("rbtn_offset", next);
  section.GetIntPair("first_lbtn_offset", firstLeft);
  section.GetIntPair("lbtn_offset", nextLeft);
  // Each button sits beside the one before it, so that one offset moves a
  // whole row. A button that was not made is not placed.
  auto place = [](CeButton* anchor, CeButton& button, const int32_t* offset) -> CeButton* {
    if (!button.IsCreated()) return nullptr;
    PlaceBeside(anchor, &button, offset[0], offset[1]);
    return &button;
  };
  CeButton* accept = place(nullptr, m_Accept, first);
  place(accept, m_Reset, next);
  CeButton* turnLeft = place(nullptr, m_RotLeft, firstLeft);
  CeButton* turnRight = place(turnLeft, m_RotRight, turnLeft != nullptr ? nextLeft : firstLeft);
  CeButton* lastTurn = turnRight != nullptr ? turnRight : turnLeft;
  // Add and remove share one place: never shown together.
  place(lastTurn, m_Plus, nextLeft);
  place(lastTurn, m_Minus, nextLeft);
}

// A button's shown and enabled states change only when they differ from what it has. Reset gets
// its pen-inert text while the board lies as the level began and loses it otherwise.
void CMatches_GameMenuBottom::UpdateButtons() {
  if (m_pGame == nullptr || !m_pGame->HasGame()) return;
  const SMatchesBarButtons state = MatchesBarButtons(m_pGame->Board());
  auto set = [](CeButton& button, bool shown, bool enabled) {
    if (!button.IsCreated()) return;
    if ((button.m_bShown != 0) != shown) button.Show(shown ? 1 : 0);
    const bool isEnabled = button.GetState() != CE_BS_DISABLED;
    if (isEnabled != enabled) button.SetState(enabled ? CE_BS_NORMAL : CE_BS_DISABLED, 0);
  };
  set(m_Plus, state.addShown, state.addEnabled);
  set(m_Minus, state.removeShown, state.removeEnabled);
  set(m_RotLeft, true, state.turnEnabled);
  set(m_RotRight, true, state.turnEnabled);
  m_Reset.m_pszPenInert = m_pGame->Board().AsLevelBegan() ? "the matches lie as the level began" : nullptr;
}

// The base gets the message first. Only command ids from CMD_MATCHES_ACCEPT to
// CMD_MATCHES_ROT_RIGHT, in number order, reach the game.
int32_t CMatches_GameMenuBottom::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  if (n < CMD_MATCHES_ACCEPT || n > CMD_MATCHES_ROT_RIGHT || m_pGame == nullptr) return CE_MSG_NOT_HANDLED;
  // A press while another window is active only gives the game back its place.
  if (GetActiveWnd() != m_pGame) {
    Activate(nullptr);
    Activate(m_pGame);
    return CE_MSG_HANDLED;
  }
  m_pGame->Command(static_cast<int32_t>(n));
  return CE_MSG_HANDLED;
}

// Tab order: the turn buttons, add, remove, reset, accept; buttons not made are left out.
void CMatches_GameMenuBottom::AddTabStops(CeWnd* container) {
  if (container == nullptr) return;
  for (CeButton* button : {&m_RotLeft, &m_RotRight, &m_Plus, &m_Minus, &m_Reset, &m_Accept}) {
    if (button->IsCreated()) container->AddTabStop(button);
  }
}

// q is measured from the mini rect's corner; its right and bottom hold the size, so the test spans
// the corner to the corner plus size. A press there grabs the capture so the drag follows the pen
// off the bar, and both windows repaint since the view moved.
int32_t CMatches_GameMenuBottom::OnStylusDown(efcPoint pt, const SStylusEvent* event) {
  const int32_t result = CGameBarWnd::OnStylusDown(pt, event);
  if (!m_bMiniMap || m_pGame == nullptr || m_pGame->Field() == nullptr) return result;
  const efcPoint q{pt.x - m_rcMini.left, pt.y - m_rcMini.top};
  if (q.x < 0 || q.y < 0 || q.x > m_rcMini.right || q.y > m_rcMini.bottom) return result;
  m_pMiniMap->PenDown(q, &m_pGame->Field()->View());
  m_bMiniPen = true;
  SetCapture(this);
  m_pGame->Field()->Invalidate();
  Invalidate();
  return result;
}

// The base sees the up first; the capture is released whether or not the mini-map held the pen.
int32_t CMatches_GameMenuBottom::OnStylusUp(efcPoint pt, const SStylusEvent* event) {
  const int32_t result = CGameBarWnd::OnStylusUp(pt, event);
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  if (!m_bMiniPen) return result;
  // The drag ends where the pen left the mini-map; later pens start afresh.
  OnStylusMove(pt, event);
  m_bMiniPen = false;
  return result;
}

int32_t CMatches_GameMenuBottom::OnStylusMove(efcPoint pt, const SStylusEvent* event) {
  const int32_t result = CGameBarWnd::OnStylusMove(pt, event);
  if (!m_bMiniPen || m_pGame == nullptr || m_pGame->Field() == nullptr) return result;
  m_pMiniMap->PenMove(efcPoint{pt.x - m_rcMini.left, pt.y - m_rcMini.top}, &m_pGame->Field()->View());
  m_pGame->Field()->Invalidate();
  Invalidate();
  return result;
}

void CMatches_GameMenuBottom::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  // Renewed at every paint: the board may have changed through the keys.
  UpdateButtons();
  if (!m_bMiniMap || surface == nullptr || m_pGame == nullptr || m_pGame->Field() == nullptr) return;
  // The mini board is drawn only over its background.
  if (m_sprMiniBack.GetFrameCount() <= 0) return;
  m_sprMiniBack.Draw(surface, -1, x + m_rcMiniBack.left, y + m_rcMiniBack.top);
  ERect own;
  surface->GetClipRect(&own);
  const efcPoint mini{x + m_rcMini.left, y + m_rcMini.top};
  // Each area is a corner and a size from the mini rect's corner, cut to the surface's clip; an
  // empty one skips its part.
  auto clipTo = [&](const efcRect& area) {
    ERect clip{std::max(own.left, mini.x + area.left), std::max(own.top, mini.y + area.top),
               std::min(own.right, mini.x + area.left + area.right),
               std::min(own.bottom, mini.y + area.top + area.bottom)};
    if (clip.right <= clip.left || clip.bottom <= clip.top) return false;
    surface->SetClipRect(&clip);
    return true;
  };
  const efcRect whole{0, 0, m_rcMini.right, m_rcMini.bottom};
  if (clipTo(m_rcMiniClip)) {
    const MatchesBoard& board = m_pGame->Board();
    DrawMatches(surface, board.Items(), board.SelectedIndex(), mini, m_MiniStep, m_sprMiniMatches,
                m_sprMiniSelected);
  }
  if (m_nMiniSelThick <= 0 || !clipTo(whole)) {
    surface->SetClipRect(&own);
    return;
  }
  const efcRect& mark = m_pMiniMap->UpdateViewMark(m_pGame->Field()->View());
  // Nested outlines, each a pixel inside the last: thick 2 and mark {20, 10, 100, 60} give {20,
  // 10, 100, 60} and {21, 11, 99, 59}, stopping early once one goes empty.
  for (int32_t line = 0; line < m_nMiniSelThick; ++line) {
    ERect outline{x + m_rcMini.left + mark.left + line, y + m_rcMini.top + mark.top + line,
                  x + m_rcMini.left + mark.right - line, y + m_rcMini.top + mark.bottom - line};
    if (outline.right <= outline.left || outline.bottom <= outline.top) break;
    surface->DrawRect(&outline, m_clrMiniSel & 0xFFFFFF);
  }
  surface->SetClipRect(&own);
}

// ---------------------------------------------------------------------------
// The game window

CMatches_GameWnd::CMatches_GameWnd() : CMatches_GameWnd([] { return Random(); }) {}

// The random source goes to the run made in Create; the default constructor uses Random().
CMatches_GameWnd::CMatches_GameWnd(MatchesRandom random)
    : CGameFrameWnd(*games::matches::kDescriptor.frame), m_Random(std::move(random)) {}

CMatches_GameWnd::~CMatches_GameWnd() {
  // The field and the bar hold the run's board: they go first.
  DeleteFieldAndBar();
}

CGameFieldWnd* CMatches_GameWnd::MakeField() { return new CMatches_GameField(this); }
CGameBarWnd* CMatches_GameWnd::MakeBar() { return new CMatches_GameMenuBottom(this); }

// Fails with CE_E_RESOURCE while no resources are loaded. The options come from the same field
// section the field reads, and the points from matches_wnd.
int32_t CMatches_GameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  // The run comes first: the field and the bar are made around its board.
  CeIniParser& games = GetGamesIni();
  const SIniSectionInfo* field = games.FindSection("matches_game_field");
  const SIniSectionInfo* window = games.FindSection("matches_wnd");
  SMatchesGameOptions options;
  options.board.maxMoves = IntList(field, "diff_max_moves");
  options.board.smartScroll = field != nullptr && field->GetBool("use_smart_scroll", 0) != 0;
  options.goodPoints = IntList(window, "points_good_move_arr");
  options.wrongPoints = IntList(window, "points_wrong_move_arr");
  m_pGame = std::make_unique<CMatchesGame>(options, &games, &GetAppContext().m_Profile, m_Random);
  // The field refuses its layout without a run, so m_pGame must be set before this call.
  const int32_t created = CGameFrameWnd::Create(id, rect, parent, flags);
  if (created != 0) return created;
  // Accept has no key of its own: the next-area key reaches the bar's
  // buttons from the board.
  ClearTabStops();
  // The chain starts at the game window, then the bar's buttons, then the trainer's top buttons.
  AddTabStop(this);
  if (CMatches_GameMenuBottom* bar = Bar()) bar->AddTabStops(this);
  if (CTrainerWnd* trainer = GetTrainer()) trainer->TopWnd().AddButtonsToFocusChain(this);
  SetFocus(this);
  m_nTabPos = 0;
  return 0;
}

// Fails with CE_E_FAIL when the base refuses or no run was made. StartRun may change the
// difficulty asked for; the one it returns is written back into info and kept in m_nDifficulty.
int32_t CMatches_GameWnd::SetGameInfo(SMiniGameInfo* info) {
  if (CMiniGame_BaseWnd::SetGameInfo(info) != 0 || info == nullptr || !m_pGame) return CE_E_FAIL;
  const bool quickPlay = (info->MGFlags & MGF_FREE_PLAY) != 0;
  const bool training = (info->MGFlags & MGF_TRAINING) != 0;
  info->Difficulty = m_pGame->StartRun(info->Difficulty, quickPlay, training);
  m_nDifficulty = info->Difficulty;
  ETrace("matches level difficulty %d level %d", static_cast<int>(m_pGame->m_nDifficulty),
         static_cast<int>(m_pGame->m_nLevelNum));
  Changed();
  return 0;
}

// The second argument is not used; the field and the bar follow through Changed.
int32_t CMatches_GameWnd::StartLevel(int32_t difficulty, int32_t) {
  if (m_pField == nullptr || !m_pGame) return CE_E_FAIL;
  m_pGame->StartLevel(difficulty);
  Changed();
  return 0;
}

void CMatches_GameWnd::Changed() {
  if (CMatches_GameField* field = Field()) field->NewLevel();
  if (CMatches_GameMenuBottom* bar = Bar()) bar->UpdateButtons();
  Invalidate();
}

int32_t CMatches_GameWnd::OnKeyDown(int32_t code) {
  // Turning and adding or removing have keys of their own beside the arrows.
  if ((code == kKeyRotateRight || code == kKeyAddOrRemove) && m_pField != nullptr && GetFocusWnd() == this) {
    return m_pField->OnKeyDown(code);
  }
  return CGameFrameWnd::OnKeyDown(code);
}

// Accept returns 1 whatever the answer; every answer but a solve shows as wrong, and a solve or
// the end of the tries finishes the game. Reset counts as a change only when LoadLevel returns 0,
// and only then resets the field. Every other handled command renews the bar and field and returns
// 1 only when the board changed.
int32_t CMatches_GameWnd::Command(int32_t command) {
  if (!m_pGame || m_pField == nullptr) return 0;
  MatchesBoard& board = m_pGame->Board();
  bool changed = false;
  switch (command) {
    case CMD_MATCHES_ACCEPT: {
      const EMatchesAccept answer = m_pGame->Accept();
      ETrace("matches accept %s wrong %d", answer == EMatchesAccept::kSolved ? "solved"
                                           : answer == EMatchesAccept::kTriesOver ? "tries over"
                                           : answer == EMatchesAccept::kWrong ? "wrong" : "no level",
             static_cast<int>(board.MovesWrong));
      Field()->ShowCheck(answer != EMatchesAccept::kSolved);
      if (answer == EMatchesAccept::kSolved || answer == EMatchesAccept::kTriesOver) {
        Finish(answer == EMatchesAccept::kSolved);
      }
      return 1;
    }
    case CMD_MATCHES_RESET:
      changed = board.LoadLevel(true) == 0;
      if (changed) Field()->NewLevel();
      break;
    case CMD_MATCHES_ROT_LEFT: changed = board.RotateLeft(); break;
    case CMD_MATCHES_ROT_RIGHT: changed = board.RotateRight(); break;
    case CMD_MATCHES_ADD: changed = board.InsertMatch(); break;
    case CMD_MATCHES_REMOVE: changed = board.RemoveSelected(); break;
    default: return 0;
  }
  if (CMatches_GameMenuBottom* bar = Bar()) {
    bar->UpdateButtons();
    bar->Invalidate();
  }
  Field()->Invalidate();
  return changed ? 1 : 0;
}

// Force up clears the no-rule and force-down flags; no rule clears both force flags; any other
// rule leaves the flags as they were. With game info present the results go into it before EndPlay
// and FinishGame.
void CMatches_GameWnd::Finish(bool solved) {
  if (m_pGameInfo != nullptr) {
    const SMatchesResults& results = m_pGame->Results();
    m_pGameInfo->TakeResult(results);
    if (results.rule == EMatchesLevelRule::kForceLevelUp) {
      m_pGameInfo->PlayerFlags = (m_pGameInfo->PlayerFlags & ~(PF_NO_LEVEL_RULE | PF_FORCE_LEVEL_DOWN)) |
                                 PF_FORCE_LEVEL_UP;
    } else if (results.rule == EMatchesLevelRule::kNoLevelRule) {
      m_pGameInfo->PlayerFlags = (m_pGameInfo->PlayerFlags & ~(PF_FORCE_LEVEL_UP | PF_FORCE_LEVEL_DOWN)) |
                                 PF_NO_LEVEL_RULE;
    }
  }
  ETrace("matches finished %s score %d wrong %d resets %d", solved ? "solved" : "tries over",
         static_cast<int>(m_pGame->Results().PlayerScore),
         static_cast<int>(m_pGame->Results().param[kMatchesWrongChecks]),
         static_cast<int>(m_pGame->Results().param[kMatchesResets]));
  EndPlay();
  FinishGame(0);
}

// The level's section is named by difficulty and level: difficulty 2, level 5 reads
// matches_d2_lev_5. Fails without the trainer or the matches_help section.
bool CMatches_GameWnd::PutTaskInHelp() {
  CString task;
  char name[48];
  std::snprintf(name, sizeof name, "matches_d%d_lev_%d", static_cast<int>(m_pGame->m_nDifficulty),
                static_cast<int>(m_pGame->m_nLevelNum));
  if (const SIniSectionInfo* section = GetGamesIni().FindSection(name)) section->GetString("task", &task, 1);
  CTrainerWnd* trainer = GetTrainer();
  const SIniSectionInfo* help = GetGamesIni().FindSection("matches_help");
  if (trainer == nullptr || help == nullptr) return false;
  // Slot 1 is the help the shell set up for play (with its OK button), and
  // the help during play tells this level's task, however it is opened.
  CTrainerMsgBox& box = trainer->MsgBox();
  // Slot 1 gets its text and OK button only while empty, so a slot already set up stays. The
  // replacers are cleared each time, so @TASK holds only this level's task.
  if (box.IsMsgEmpty(1)) {
    box.SetMsgText(1, help, 0);
    box.SetMsgNextBtn(1, 1, trainer, L"OK", CMD_HELP_OK, 1, ETrainerButtonRole::kCloses);
  }
  box.ClearMsgReplacers(1);
  box.AddMsgParam(1, L"@TH", L" ", -1);
  box.AddMsgParam(1, L"@TASK", task.GetString(), -1);
  return true;
}

void CMatches_GameWnd::ShowTask() {
  // A level's start opens the box on its task.
  const SMatchesLevel* level = m_pGame->Board().Level();
  ETrace("matches task %s", level != nullptr ? level->task.c_str() : "");
  if (!PutTaskInHelp()) return;
  if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().ShowMsg(1);
}

// The game's Tick reports when a level start wants its task shown.
void CMatches_GameWnd::OnTimer(int32_t tickMs) {
  CGameFrameWnd::OnTimer(tickMs);
  if (!m_pGame) return;
  if (m_pGame->Tick()) ShowTask();
}

// 0 without a section, 1 without a run or field; otherwise the run's own result.
int32_t CMatches_GameWnd::SaveGameState(SIniSectionInfo* section) {
  if (section == nullptr) return 0;
  if (!m_pGame || m_pField == nullptr) return 1;
  return m_pGame->SaveState(section);
}

int32_t CMatches_GameWnd::LoadGameState(SIniSectionInfo* section) {
  // Set whatever follows. The difficulty is checked before the board is read; a failed read
  // without a reason gets a generic one. On any problem the error is printed and 0 returned,
  // leaving the level already running.
  m_bTickChildren = 1;
  if (section == nullptr || !m_pGame || m_pField == nullptr) return 0;
  // The fresh level the shell started, of the run's own difficulty, stays;
  // the saved run is not trusted.
  const char* problem = CheckSavedDifficulty(section);
  if (problem == nullptr && m_pGame->LoadState(section, &problem) != 1 && problem == nullptr) {
    problem = "the saved board is damaged";
  }
  if (problem != nullptr) {
    EDebugPrintUtf8((std::string("Err:CMatches_GameWnd::LoadGameState(): ") + problem).c_str());
    return 0;
  }
  ETrace("matches restored difficulty %d level %d matches %d", static_cast<int>(m_pGame->m_nDifficulty),
         static_cast<int>(m_pGame->m_nLevelNum), static_cast<int>(m_pGame->Board().Items().size()));
  // The restored level's task is not shown again, but the help tells it.
  PutTaskInHelp();
  Changed();
  return 1;
}
