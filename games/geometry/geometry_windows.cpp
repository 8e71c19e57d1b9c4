// Geometry's windows and shell: see geometry_windows.h.
#include "games/geometry/geometry_windows.h"

#include <algorithm>
#include <string>

#include "app/application.h"
#include "app/profiles.h"
#include "app/value_units.h"
#include "foundation/checked_format.h"
#include "foundation/date_time.h"
#include "foundation/fixed.h"
#include "foundation/result_codes.h"
#include "games/common/shell_template.h"
#include "games/geometry/geometry_descriptor.h"
#include "gui/drawing.h"
#include "gui/focus_look.h"
#include "platform/debug.h"
#include "platform/math_tables.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Volume handed to the good-move sound each time the drawing reports kGeometryPlaySound.
constexpr int32_t kDoneSoundVolume = 64;
// Window ids of the four phase texts, in the order remember, draw, edit, compare; the same index
// picks the layout section in kPhaseSections and the visibility flag in UpdatePhase.
constexpr int32_t IDW_GEOMETRY_PHASE_TXT[4] = {20349, 20350, 20351, 20352};
constexpr const char* kPhaseSections[4] = {"geometry_remember_fig_txt", "geometry_draw_fig_txt",
                                           "geometry_edit_fig_txt", "geometry_compare_fig_txt"};

// The shell window, built from the shell part of Geometry's descriptor; it adds nothing of its
// own.
class CGeometry_MainWnd : public CGameShellWnd {
 public:
  CGeometry_MainWnd() : CGameShellWnd(*games::geometry::kDescriptor.shell) {}
};

// A phase line's height follows its lines, from the top of its place: a
// line that fits once would sit at the top of the card drawn for two (4 px
// above it, 22 below). It stands in the middle of its place instead, one
// line or two.
void CentreInItsPlace(CeText& text, const SIniSectionInfo* section) {
  efcRect place{};
  if (!text.IsCreated() || section == nullptr || !section->GetRect("text_rect", &place)) return;
  // Spare room is the place's height less the text's. With a 60 px place and 20 px of text, spare
  // is 40 and the text's top moves to place.top + 20. OffsetWindow takes a delta, so the current
  // top is subtracted. A text as tall as its place or taller stays where it is.
  const int32_t spare = (place.bottom - place.top) - text.GetHeight();
  if (spare > 0) text.OffsetWindow(0, place.top + spare / 2 - text.m_rcWnd.top);
}

int32_t ProgramTurn(int32_t lo, int32_t hi) {
  CAppCore* app = GetAppCore();
  if (app != nullptr && app->Math() != nullptr) return app->Math()->Random(lo, hi);
  return lo + Random() % (hi - lo + 1);
}

// Calls Show only on a created window whose shown state differs from the wanted one; m_bShown is
// read as a plain true or false.
void ShowIf(CeWnd& wnd, bool shown) {
  if (wnd.IsCreated() && (wnd.m_bShown != 0) != shown) wnd.Show(shown ? 1 : 0);
}

// Walks the parent chain upward from wnd. A window counts as inside itself, and a null wnd is
// never inside.
bool IsInside(const CeWnd* wnd, const CeWnd* container) {
  for (; wnd != nullptr; wnd = wnd->GetParent()) {
    if (wnd == container) return true;
  }
  return false;
}

// A button counts only when it exists and is shown; PlaceFocus uses this to avoid moving the focus
// onto a hidden control.
bool IsShownButton(CeButton& button) { return button.IsCreated() && button.m_bShown != 0; }

}  // namespace

// Factories for the shell; each returns a new window that the caller owns.
CMiniGame_BaseWnd* MakeGeometryShell() { return new CGeometry_MainWnd; }
CMiniGame_BaseWnd* MakeGeometryGameWnd() { return new CGeometry_GameWnd; }

// ---------------------------------------------------------------------------
// The field

CGeometry_GameField::CGeometry_GameField(CGeometry_GameWnd* game) : m_pGame(game) {}

// Stops the good-move sound so nothing keeps playing after the field is gone.
CGeometry_GameField::~CGeometry_GameField() { m_GoodSound.Stop(); }

// A failure of the base creation is returned unchanged. The field then needs both its layout
// section and its game window, and returns CE_E_LAYOUT without either.
int32_t CGeometry_GameField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameFieldWnd::CreateFromLayout(id, rect, parent, flags);
  if (created != 0) return created;
  CeIniParser& games = GetGamesIni();
  const SIniSectionInfo* section = games.FindSection(SectionName());
  if (section == nullptr || m_pGame == nullptr) return CE_E_LAYOUT;

  // The bag lambda looks up, or adds, the profile section on every call. The random sources come
  // from the game window, so the sources injected through its test constructor reach the model.
  m_pModel = std::make_unique<CGeometryModel>(
      &games, [] { return FindOrAddProfileSection(-1, kGeometryBagSectionName); }, m_pGame->RandomSource(),
      m_pGame->TurnSource());
  // The field size is set before any figure is chosen, because ChooseLevel places the figure onto
  // this size.
  m_pModel->SetFieldSize(efcSize{GetWidth(), GetHeight()});
  SGeometryDrawingOptions options;
  options.field = efcSize{GetWidth(), GetHeight()};
  options.doneDelay = BoundedLayoutInt(section, "fig_done_accept_timer", kGameTicksPerSecond / 2, 1);
  options.pressRadius = section->GetInt("edit_item_press_radius", 5);
  // The 5, 5 default stays in place when the layout gives no cursor_step pair.
  int32_t step[2] = {5, 5};
  section->GetIntPair("cursor_step", step);
  options.cursorStep = efcSize{step[0], step[1]};
  m_pDrawing = std::make_unique<CGeometryDrawing>(m_pModel.get(), options);

  // By default the clip covers the whole field. A layout rect is read as left, top, width, height
  // and turned into right and bottom: {10, 20, 100, 50} becomes right 110, bottom 70.
  m_rcDrawClip = efcRect{0, 0, GetWidth(), GetHeight()};
  if (section->GetRect("draw_clip_rect", &m_rcDrawClip)) {
    m_rcDrawClip.right += m_rcDrawClip.left;
    m_rcDrawClip.bottom += m_rcDrawClip.top;
  }
  // A sound is loaded only for a nonzero id, so a layout without good_move_sound plays nothing.
  if (uint32_t sound = section->GetUInt("good_move_sound", 0)) m_GoodSound.Load(sound, 0);
  section->LoadSprite(&m_sprBaseItem, "base_fig_item", 0);
  section->LoadSprite(&m_sprUserBaseRel, "user_fig_item_base_rel", 0);
  section->LoadSprite(&m_sprUserBasePr, "user_fig_item_base_pr", 0);
  section->LoadSprite(&m_sprUserRel, "user_fig_item_rel", 0);
  section->LoadSprite(&m_sprUserPr, "user_fig_item_pr", 0);
  section->LoadSprite(&m_sprCursor, "cursor_img", 0);
  section->GetColor("base_fig_line_color", &m_clrBaseLine);
  section->GetColor("user_fig_line_color", &m_clrUserLine);
  m_nBaseLineThick = section->GetInt("base_fig_line_thick", 3);
  m_nUserLineThick = section->GetInt("user_fig_line_thick", 3);
  int32_t anim[4] = {0, 0, 0, 0};
  // The cursor is animated only when the layout gives all four values and the sprite has more than
  // one frame. anim[0] is the starting frame, and a non-positive anim[3] is passed as -1 in the
  // fifth argument.
  if (section->GetInt4("cursor_animpar", anim) && m_sprCursor.GetFrameCount() > 1) {
    m_sprCursor.SetAnimation(1, anim[2], anim[1], anim[3], anim[3] > 0 ? anim[3] : -1, 0);
    m_sprCursor.SetFrame(anim[0]);
  }
  return 0;
}

// Without a live game window this reports 0, the remember phase with no ticks left; in that phase
// the drawing does not take the pen.
int32_t CGeometry_GameField::Phase() const {
  return m_pGame != nullptr && IsValidWnd(m_pGame) ? m_pGame->Phase() : 0;
}

// Both the active window and the focus must be the game window itself. Focus on the field, or on a
// bar button, does not count.
bool CGeometry_GameField::GameWndHasFocus() const {
  return m_pGame != nullptr && GetActiveWnd() == m_pGame && GetFocusWnd() == m_pGame;
}

// Turns the event bits returned by CGeometryDrawing into window actions. The sound is stopped
// before it plays, so a quick repeat starts again from the beginning.
void CGeometry_GameField::Apply(uint32_t events) {
  if ((events & kGeometryCursorMoved) != 0) m_sprCursor.SetFrame(0);
  if ((events & kGeometryPlaySound) != 0) {
    m_GoodSound.Stop();
    m_GoodSound.Play(1, kDoneSoundVolume);
  }
  if ((events & (kGeometryRepaint | kGeometryCursorMoved)) != 0) Invalidate();
  // Last: the game window moves to the next phase at once.
  if ((events & kGeometrySendDone) != 0) SendToParent(MSG_GEOMETRY_DONE, this, static_cast<intptr_t>(m_dwId));
}

// The model chooses and places the figure first, and the drawing then resets for it, so the
// drawing's state matches the emptied drawing list.
void CGeometry_GameField::ChooseLevel() {
  if (!m_pModel) return;
  m_pModel->ChooseLevel();
  m_pDrawing->NewFigure();
  if (ETraceEnabled()) {
    // The corners in field coordinates, so a script can redraw the figure.
    std::string corners;
    for (const efcPoint& p : m_pModel->Model()) corners += " " + std::to_string(p.x) + " " + std::to_string(p.y);
    ETrace("geometry figure %d difficulty %d vertices %d:%s", static_cast<int>(m_pModel->FigureIndex()),
           static_cast<int>(m_pModel->Difficulty()), static_cast<int>(m_pModel->Model().size()), corners.c_str());
  }
  Invalidate();
}

// handled starts at 0 and is set by the drawing, so a key the drawing ignores is reported as not
// taken.
int32_t CGeometry_GameField::OnKeyDown(int32_t code) {
  if (!m_pDrawing || m_pGame == nullptr || !IsValidWnd(m_pGame)) return CE_KEY_NOT_TAKEN;
  int32_t handled = 0;
  Apply(m_pDrawing->KeyDown(Phase(), code, &handled));
  return handled;
}

// A key release always goes to the drawing, whatever the phase.
int32_t CGeometry_GameField::OnKeyUp(int32_t) {
  if (!m_pDrawing) return CE_KEY_NOT_TAKEN;
  m_pDrawing->KeyUp();
  return CE_KEY_TAKEN;
}

// The pen is reported as taken even when nothing can be drawn, so it never reaches the windows
// underneath. Activating null and then the game forces a fresh activation. Capture keeps the moves
// and the release coming to the field once the pen leaves it.
int32_t CGeometry_GameField::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  if (!m_pDrawing || m_pGame == nullptr || !IsValidWnd(m_pGame)) return CE_PEN_TAKEN;
  if (!GameWndHasFocus()) {
    Activate(nullptr);
    Activate(m_pGame);
    SetFocus(m_pGame);
  }
  SetCapture(this);
  Apply(m_pDrawing->PenDown(Phase(), pt));
  Invalidate();
  return CE_PEN_TAKEN;
}

// Reports a single 3 × 3 target in the middle of the field. Its inert reason stays null only in
// the draw phase, where a tap places a corner; each other phase gives its own reason.
void CGeometry_GameField::ListPenTargets(std::vector<SPenTarget>* out) {
  const int32_t phase = Phase();
  const char* inert = nullptr;
  if (phase == kGeometryPhaseEdit) {
    inert = "the corners move by a drag, which a tap is not";
  } else if (phase == kGeometryPhaseCompare) {
    inert = "the drawing is held against the figure";
  } else if (phase != kGeometryPhaseDraw) {
    inert = "the figure is on show: the pen draws once it has gone";
  }
  const efcPoint middle{GetWidth() / 2, GetHeight() / 2};
  out->push_back(SPenTarget{efcRect{middle.x - 1, middle.y - 1, middle.x + 2, middle.y + 2}, "the middle of the field", inert});
}

// Moves outside the draw and edit handling still go to the drawing, which decides from the phase
// what they do.
int32_t CGeometry_GameField::OnStylusMove(efcPoint pt, const SStylusEvent*) {
  if (!m_pDrawing || m_pGame == nullptr || !IsValidWnd(m_pGame)) return CE_PEN_TAKEN;
  Apply(m_pDrawing->PenMove(Phase(), pt));
  return CE_PEN_TAKEN;
}

int32_t CGeometry_GameField::OnStylusUp(efcPoint, const SStylusEvent*) {
  // Capture is released before any check, so a field whose game window is gone cannot keep the
  // pen.
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  if (!m_pDrawing || m_pGame == nullptr || !IsValidWnd(m_pGame)) return CE_PEN_TAKEN;
  Apply(m_pDrawing->PenUp(Phase()));
  return CE_PEN_TAKEN;
}

// Runs on every timer tick, whether or not the game has the focus.
void CGeometry_GameField::OnTimer(int32_t) {
  if (!m_pDrawing || m_pGame == nullptr || !IsValidWnd(m_pGame)) return;
  const bool focused = GameWndHasFocus();
  const int32_t phase = Phase();
  // A drawing shows where the keys act from its first frame: the cursor
  // stands in the middle, and the first arrow moves it.
  if (focused && (phase == kGeometryPhaseDraw || phase == kGeometryPhaseEdit) && !m_pDrawing->CursorActive()) {
    m_pDrawing->ShowCursor();
    Invalidate();
  }
  // The cursor sprite advances only while the game is focused, and the field repaints only when
  // the frame actually changed.
  if (focused && m_pDrawing->CursorActive() && m_sprCursor.GetFrameCount() > 1) {
    const int32_t frame = m_sprCursor.GetCurrentFrame();
    m_sprCursor.Tick();
    if (m_sprCursor.GetCurrentFrame() != frame) Invalidate();
  }
  // The drawing gets its tick with the focus flag each time; the events it returns are applied
  // here.
  Apply(m_pDrawing->Tick(phase, focused));
}

// Points are moved up and left by half the line thickness before drawing. An open figure of n
// points gets n - 1 segments; a closed one with n > 1 also joins its last point back to the first,
// so 4 points give 4 segments. The colour's top byte is masked off.
void CGeometry_GameField::PaintFigure(E2DSurface* surface, int32_t x, int32_t y, const GeometryFigure& figure,
                                      bool closed, uint32_t colour, int32_t thickness) const {
  const size_t n = figure.size();
  const int32_t ox = x - thickness / 2;
  const int32_t oy = y - thickness / 2;
  for (size_t i = 0; i + 1 < n || (closed && n > 1 && i < n); ++i) {
    const efcPoint& a = figure[i];
    const efcPoint& b = figure[(i + 1) % n];
    DrawThickLineAA(surface, efcFixed(a.x + ox), efcFixed(a.y + oy), efcFixed(b.x + ox), efcFixed(b.y + oy),
                    colour & 0xFFFFFF, thickness);
  }
}

// Painting is limited to the draw clip, shifted to the surface position and intersected with the
// caller's clip. An empty intersection returns before the clip is changed; otherwise the caller's
// clip is restored at the end.
void CGeometry_GameField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr || !m_pModel || m_pGame == nullptr || !IsValidWnd(m_pGame)) return;
  ERect own;
  surface->GetClipRect(&own);
  ERect clip{std::max(own.left, m_rcDrawClip.left + x), std::max(own.top, m_rcDrawClip.top + y),
             std::min(own.right, m_rcDrawClip.right + x), std::min(own.bottom, m_rcDrawClip.bottom + y)};
  if (clip.right <= clip.left || clip.bottom <= clip.top) return;
  surface->SetClipRect(&clip);
  const int32_t phase = Phase();
  // Each item is centred on its point, one pixel up and left; a sprite without frames is skipped.
  const auto drawItem = [&](const CeGLSprite& sprite, const efcPoint& p) {
    if (sprite.GetFrameCount() == 0) return;
    int32_t w = 0, h = 0;
    sprite.GetSize(-1, &w, &h);
    sprite.Draw(surface, -1, p.x + x - 1 - w / 2, p.y + y - 1 - h / 2, nullptr, EFX_COLORKEY);
  };
  const GeometryFigure& model = m_pModel->Model();
  // The model shows while it is remembered (phase >= 0) and while it is compared, and is hidden
  // while the player draws and edits.
  if ((phase >= 0 || phase == kGeometryPhaseCompare) && !model.empty()) {
    PaintFigure(surface, x, y, model, true, m_clrBaseLine, m_nBaseLineThick);
    for (const efcPoint& p : model) drawItem(m_sprBaseItem, p);
  }
  const GeometryFigure& drawing = m_pModel->Drawing();
  if (phase < 0 && !drawing.empty()) {
    // The drawing closes only once it has at least as many corners as the model. With a
    // five-corner model, three drawn corners show as two segments.
    PaintFigure(surface, x, y, drawing, drawing.size() >= model.size(), m_clrUserLine, m_nUserLineThick);
    // In the compare phase the selection is dropped while painting, so no corner is shown as
    // chosen.
    if (phase == kGeometryPhaseCompare) m_pDrawing->DropSelection();
    const bool edit = phase == kGeometryPhaseEdit;
    const int32_t selected = m_pDrawing->Selected();
    for (size_t i = 0; i < drawing.size(); ++i) {
      const bool chosen = static_cast<int32_t>(i) == selected;
      // The chosen corner uses the pressed sprite while editing, or while it is dragged in the
      // draw phase, and the base pressed sprite otherwise. Every other corner uses the edit or
      // base released sprite.
      const CeGLSprite& sprite = chosen ? ((edit || (phase == kGeometryPhaseDraw && m_pDrawing->Dragging()))
                                               ? m_sprUserPr
                                               : m_sprUserBasePr)
                                        : (edit ? m_sprUserRel : m_sprUserBaseRel);
      drawItem(sprite, drawing[i]);
    }
  }
  // The focus look is reported even while a corner is carried by the keys; only the cursor sprite
  // itself is left out then.
  if (m_pDrawing->CursorActive() && (phase == kGeometryPhaseDraw || phase == kGeometryPhaseEdit) &&
      GameWndHasFocus()) {
    // A vertex carried by the keys is drawn chosen in place of the cursor:
    // it is the look then.
    ReportFocusLook(m_pGame);
    if (!m_pDrawing->Carrying() && m_sprCursor.GetFrameCount() > 0) {
      int32_t w = 0, h = 0;
      m_sprCursor.GetSize(-1, &w, &h);
      const efcPoint c = m_pDrawing->Cursor();
      // The cursor is centred on its point without the one-pixel shift that the corner items get.
      m_sprCursor.Draw(surface, -1, c.x + x - w / 2, c.y + y - h / 2, nullptr, EFX_COLORKEY);
    }
  }
  surface->SetClipRect(&own);
}

// The tile is loaded from the layout on each call. Tile counts are floor(W / w) + 1: a 100 px
// field with 30 px tiles gets 4 columns covering 120 px, and the clip cuts off the overhang.
void CGeometry_GameField::PaintStaticBackground(E2DSurface* surface, int32_t x, int32_t y) {
  const SIniSectionInfo* section = GetGamesIni().FindSection(SectionName());
  CeGLSprite tile;
  if (surface == nullptr || section == nullptr || section->LoadSprite(&tile, "back_tile_img", 0) != 1) return;
  int32_t w = 0, h = 0;
  tile.GetSize(0, &w, &h);
  if (w <= 0 || h <= 0) return;
  const ERect clip{x, y, x + GetWidth(), y + GetHeight()};
  surface->SetClipRect(&clip);
  const int32_t columns = (GetWidth() + w) / w;
  const int32_t rows = (GetHeight() + h) / h;
  for (int32_t row = 0; row < rows; ++row) {
    for (int32_t column = 0; column < columns; ++column) tile.Draw(surface, 0, x + column * w, y + row * h);
  }
  // The frame resets the clip of its background after the borders; ours too.
  const ERect whole{0, 0, static_cast<int32_t>(surface->GetWidth()), static_cast<int32_t>(surface->GetHeight())};
  surface->SetClipRect(&whole);
}

// Without a model there is nothing to save or restore, and 0 is returned.
int32_t CGeometry_GameField::SaveState(SIniSectionInfo* section) {
  return m_pModel ? m_pModel->SaveState(section) : 0;
}

int32_t CGeometry_GameField::LoadState(SIniSectionInfo* section) {
  return m_pModel ? m_pModel->LoadState(section) : 0;
}

// ---------------------------------------------------------------------------
// The bottom bar

CGeometry_GameMenuBottom::CGeometry_GameMenuBottom(CGeometry_GameWnd* game) : m_pGame(game) {
  m_bReactivateOnPen = true;
}

int32_t CGeometry_GameMenuBottom::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameBarWnd::CreateFromLayout(id, rect, parent, flags);
  if (created != 0) return created;
  CeIniParser& games = GetGamesIni();
  // The time and result formats are taken from the layout texts as loaded, before those texts are
  // overwritten. The result text is then emptied and hidden until a comparison.
  m_TimeBack.LoadLayoutByName(IDW_GEOMETRY_TIME_BACK, nullptr, this, 0, "geometry_timer_back_img", &games);
  m_TimeTxt.LoadLayoutByName(IDW_GEOMETRY_TIME_TXT, nullptr, this, 0x10000, "geometry_timer_txt", &games);
  m_strTimeFormat = m_TimeTxt.m_strText;
  m_ResultTxt.LoadLayoutByName(IDW_GEOMETRY_RESULT_TXT, nullptr, this, 0x30000, "geometry_results_bot_txt", &games);
  m_strResultFormat = m_ResultTxt.m_strText;
  if (m_ResultTxt.IsCreated()) {
    m_ResultTxt.SetText(L"");
    m_ResultTxt.Show(0);
  }
  m_SkipBtn.LoadLayoutByName(MSG_GEOMETRY_SKIP, nullptr, this, 0, "geometry_skip_btn", &games);
  m_OkNextBtn.LoadLayoutByName(MSG_GEOMETRY_DONE, nullptr, this, 0, "geometry_ok_next_btn", &games);
  m_HintTxt.LoadLayoutByName(IDW_GEOMETRY_HINT_TXT, nullptr, this, 0x30000, "geometry_tipo_in_draw_bot_txt", &games);
  if (m_HintTxt.IsCreated()) {
    m_HintTxt.CenterWindow(nullptr, 1);
    m_HintTxt.Show(0);
  }
  // Runs through SetTime so the texts and visibility follow its rules. It does nothing if
  // m_nShownTime already holds 0.
  SetTime(0);
  return 0;
}

// A value of 0 or more is seconds left to remember; negative values are the phase constants. 75
// shows as 1 and 15. Each new time also clears the last result, so the next comparison formats its
// own.
void CGeometry_GameMenuBottom::SetTime(int32_t value) {
  if (value == m_nShownTime) return;
  m_nShownTime = value;
  if (value >= 0) {
    CString text;
    FormatFromData(text, m_strTimeFormat.GetString(), {CFormatArg(value / 60), CFormatArg(value % 60)});
    if (m_TimeTxt.IsCreated()) m_TimeTxt.SetText(text);
    m_strResult.Empty();
    if (m_ResultTxt.IsCreated()) m_ResultTxt.SetText(L"");
  }
  ShowIf(m_TimeBack, value >= 0);
  ShowIf(m_TimeTxt, value >= 0);
  ShowIf(m_SkipBtn, value >= 0);
  // The hint shows only while drawing. OK/Next shows while editing and comparing, and the result
  // only while comparing.
  ShowIf(m_HintTxt, value == kGeometryPhaseDraw);
  ShowIf(m_OkNextBtn, value == kGeometryPhaseEdit || value == kGeometryPhaseCompare);
  ShowIf(m_ResultTxt, value == kGeometryPhaseCompare);
}

void CGeometry_GameMenuBottom::SetResult(int32_t key, const CString& name, int32_t points) {
  // The key is the accuracy. A repeat is skipped only while the text is still filled, and SetTime
  // empties it on each figure, so the same accuracy on a later figure is shown again.
  if (key == m_nShownResult && !m_strResult.IsEmpty()) return;
  m_nShownResult = key;
  CString pointsText;
  FormatValueWithUnits(pointsText, points, 1, 1);
  FormatFromData(m_strResult, m_strResultFormat.GetString(),
                 {CFormatArg(name.GetString()), CFormatArg(pointsText.GetString())});
  if (m_ResultTxt.IsCreated()) {
    m_ResultTxt.SetText(m_strResult);
    m_ResultTxt.CenterWindow(nullptr, 1);
  }
}

// Skip comes before OK/Next in the tab order; a button that was not created is left out.
void CGeometry_GameMenuBottom::AddButtonsToTabOrder(CeWnd* wnd) {
  if (wnd == nullptr || !IsValidWnd(wnd)) return;
  if (m_SkipBtn.IsCreated()) wnd->AddTabStop(&m_SkipBtn);
  if (m_OkNextBtn.IsCreated()) wnd->AddTabStop(&m_OkNextBtn);
}

// Any command that is not Done or Skip is still reported as handled. Done and Skip are sent on to
// the parent with the bar's id.
int32_t CGeometry_GameMenuBottom::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  if ((n == MSG_GEOMETRY_DONE || n == MSG_GEOMETRY_SKIP) && m_pGame != nullptr) {
    // A press while another window is active only gives the game back its place.
    if (GetActiveWnd() != m_pGame) {
      Activate(nullptr);
      Activate(m_pGame);
      return CE_MSG_HANDLED;
    }
    SendToParent(static_cast<int32_t>(n), this, static_cast<intptr_t>(m_dwId));
  }
  return CE_MSG_HANDLED;
}

// ---------------------------------------------------------------------------
// The game window

CGeometry_GameWnd::CGeometry_GameWnd()
    : CGeometry_GameWnd([] { return Random(); }, [](int32_t lo, int32_t hi) { return ProgramTurn(lo, hi); }) {}

// The injected sources reach the field's model through RandomSource and TurnSource, so a test can
// replay a run exactly.
CGeometry_GameWnd::CGeometry_GameWnd(GeometryRandom random, GeometryRangeRandom turn)
    : CGameFrameWnd(*games::geometry::kDescriptor.frame), m_Random(std::move(random)), m_Turn(std::move(turn)) {}

CGeometry_GameWnd::~CGeometry_GameWnd() {
  // The field and the bar read the phase and the run: they go first.
  DeleteFieldAndBar();
}

CGameFieldWnd* CGeometry_GameWnd::MakeField() { return new CGeometry_GameField(this); }
CGameBarWnd* CGeometry_GameWnd::MakeBar() { return new CGeometry_GameMenuBottom(this); }

// All three difficulties, d0 to d2, must have at least one figure. Of the phase texts, only
// remember and draw stay shown after loading; UpdatePhase later keeps only the current phase's
// text.
int32_t CGeometry_GameWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameFrameWnd::Create(id, rect, parent, flags);
  if (created != 0) return created;
  CeIniParser& games = GetGamesIni();
  // Without figures at every difficulty a run could show nothing to redraw:
  // the creation fails, which the shell turns into an aborted run.
  for (int d = 0; d < 3; ++d) {
    const std::string name = "geometry_fig_d" + std::to_string(d);
    const SIniSectionInfo* figures = games.FindSection(name.c_str());
    if (figures == nullptr || figures->GetInt("item_count", 0) < 1) {
      return RefuseLayoutValue("CGeometry_GameWnd::Create()", figures, "item_count", "no figures in " + name);
    }
  }
  for (int i = 0; i < 4; ++i) {
    m_PhaseTxt[i].LoadLayoutByName(IDW_GEOMETRY_PHASE_TXT[i], nullptr, this, 0x30000, kPhaseSections[i], &games);
    CentreInItsPlace(m_PhaseTxt[i], games.FindSection(kPhaseSections[i]));
    if (i >= 2 && m_PhaseTxt[i].IsCreated()) m_PhaseTxt[i].Show(0);
  }
  // The bar's buttons join the tab order after the game window's own creation.
  if (CGeometry_GameMenuBottom* bar = Bar()) bar->AddButtonsToTabOrder(this);
  return 0;
}

// Any failure of the base is reported as CE_E_FAIL. UpdatePhase then brings the bar and phase
// texts in line with m_nPhase.
int32_t CGeometry_GameWnd::SetGameInfo(SMiniGameInfo* info) {
  if (CGameFrameWnd::SetGameInfo(info) != 0) return CE_E_FAIL;
  UpdatePhase();
  return 0;
}

int32_t CGeometry_GameWnd::StartLevel(int32_t difficulty, int32_t) {
  // A negative difficulty keeps the one from the last run. The clock, phase and level number are
  // reset even if the field turns out to have no model.
  if (difficulty >= 0) m_nDifficulty = difficulty;
  m_dwTimer = 0;
  m_nPhase = 0;
  m_nLevelNum = 1;
  CGeometry_GameField* field = Field();
  if (field == nullptr || !field->HasModel()) return CE_E_FAIL;
  StartGameTimer();
  field->Model().InitLevel(m_nDifficulty);
  StartFigure();
  return 0;
}

// The remember phase is set before the figure is chosen, so the bar and texts already show it when
// the new figure appears.
void CGeometry_GameWnd::StartFigure() {
  CGeometry_GameField* field = Field();
  if (field == nullptr || !field->HasModel()) return;
  m_nPhase = field->Model().GetRememberTicks();
  UpdatePhase();
  field->ChooseLevel();
}

void CGeometry_GameWnd::UpdatePhase() {
  if (CGeometry_GameMenuBottom* bar = Bar()) {
    // Remember ticks are shown in whole seconds, truncated: two and a half seconds left show as 2.
    // A negative phase is passed unchanged so the bar can pick its controls.
    bar->SetTime(m_nPhase >= 0 ? static_cast<int32_t>(static_cast<uint32_t>(m_nPhase) / kGameTicksPerSecond)
                               : m_nPhase);
  }
  const bool shown[4] = {m_nPhase >= 0, m_nPhase == kGeometryPhaseDraw, m_nPhase == kGeometryPhaseEdit,
                         m_nPhase == kGeometryPhaseCompare};
  for (int i = 0; i < 4; ++i) ShowIf(m_PhaseTxt[i], shown[i]);
  if (m_pField != nullptr) m_pField->Invalidate();
  PlaceFocus();
}

void CGeometry_GameWnd::CalcResults() {
  CGeometry_GameField* field = Field();
  if (field == nullptr || !field->HasModel() || m_pGameInfo == nullptr) return;
  const SRunResult results = field->Model().CalcResults(m_dwTimer);
  m_pGameInfo->TakeResult(results);
  ETrace("geometry finished score %d distance %d time %d figures %d", static_cast<int>(results.PlayerScore),
         static_cast<int>(results.PlayerDistance), static_cast<int>(results.PlayerTime),
         static_cast<int>(field->Model().m_oFigureAccuracyPercentArr.size()));
}

// Done moves draw to edit, edit to compare, and compare to the next figure or the end of the run.
// In the remember phase it is ignored. Comparing stores the accuracy in the model before the
// result level is looked up and shown.
int32_t CGeometry_GameWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CMiniGame_BaseWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  CGeometry_GameField* field = Field();
  if (message == MSG_GEOMETRY_DONE) {
    if (field == nullptr || !field->HasModel()) return CE_MSG_HANDLED;
    if (m_nPhase == kGeometryPhaseDraw) {
      m_nPhase = kGeometryPhaseEdit;
    } else if (m_nPhase == kGeometryPhaseEdit) {
      m_nPhase = kGeometryPhaseCompare;
      const int32_t accuracy = field->Model().CompareFigures();
      CString name;
      int32_t points = 0;
      const int32_t level = field->Model().FindResultLevel(accuracy, &name, &points);
      ETrace("geometry compare accuracy %d level %d points %d", static_cast<int>(accuracy), static_cast<int>(level),
             static_cast<int>(points));
      if (CGeometry_GameMenuBottom* bar = Bar()) bar->SetResult(accuracy, name, points);
    } else if (m_nPhase == kGeometryPhaseCompare) {
      if (field->Model().GetFiguresLeft() > 0) {
        StartFigure();
      } else {
        // The run ends in this order: the clock stops, the result is taken from its ticks, and
        // then play ends and the game finishes.
        StopGameTimer();
        CalcResults();
        EndPlay();
        FinishGame(0);
      }
      return CE_MSG_HANDLED;
    } else {
      return CE_MSG_HANDLED;
    }
    UpdatePhase();
    return CE_MSG_HANDLED;
  }
  if (message == MSG_GEOMETRY_SKIP) {
    // Skip acts only in the remember phase. It moves the focus to the game window, where the keys
    // drive the board.
    if (m_nPhase >= 0) {
      m_nPhase = kGeometryPhaseDraw;
      SetFocus(this);
      UpdatePhase();
    }
    return CE_MSG_HANDLED;
  }
  return CE_MSG_NOT_HANDLED;
}

bool CGeometry_GameWnd::IsDrawing() const {
  return m_nPhase == kGeometryPhaseDraw || m_nPhase == kGeometryPhaseEdit;
}

// Each phase has one place the keys act: Skip while the figure shows, the
// board (its cursor) while a drawing is made or edited, OK/Next on a
// comparison. A phase that hides the button holding the focus, or a tap on
// the field that takes it, would otherwise leave the keys on a control that
// does nothing there or on a window that shows no look. The focus is moved
// only while it is within this game: a player walking the trainer's top bar
// keeps it there, and in the edit phase OK may hold it as well as the board.
void CGeometry_GameWnd::PlaceFocus() {
  CGeometry_GameMenuBottom* bar = Bar();
  CeWnd* focus = GetFocusWnd();
  if (bar == nullptr || GetActiveWnd() != this || !IsInside(focus, this)) return;
  CeWnd* target = this;
  if (m_nPhase >= 0) {
    if (IsShownButton(bar->SkipButton())) target = &bar->SkipButton();
  } else if (m_nPhase == kGeometryPhaseCompare) {
    if (IsShownButton(bar->OkNextButton())) target = &bar->OkNextButton();
  } else if (m_nPhase == kGeometryPhaseEdit && focus == &bar->OkNextButton() && IsShownButton(bar->OkNextButton())) {
    target = focus;
  }
  if (target != focus) SetFocus(target);
}

// The next-area key leads from a drawing being edited to OK, the bar's first
// control then shown: the drawing is finished with it.
int32_t CGeometry_GameWnd::OnKeyDown(int32_t code) {
  // Only while the figure still has ticks left to show does the select key act as Skip. Other
  // keys, and select in other phases, go to the usual key navigation.
  if (code == CE_KEY_SELECT && m_nPhase > 0) {
    SendMessage(this, MSG_GEOMETRY_SKIP, nullptr, 0);
    return CE_KEY_TAKEN;
  }
  return NavigateByKey(code);
}

// The game window can hold the focus only while drawing or editing; in other phases the keys stay
// on the bar's buttons.
int32_t CGeometry_GameWnd::IsFocusable() { return IsDrawing() ? CGameFrameWnd::IsFocusable() : 0; }

int32_t CGeometry_GameWnd::OnSetFocus() {
  const int32_t taken = CGameFrameWnd::OnSetFocus();
  PlaceFocus();
  return taken;
}

void CGeometry_GameWnd::OnTimer(int32_t tickMs) {
  CGameFrameWnd::OnTimer(tickMs);
  // The remember phase counts down one tick per timer call. From 1 it goes to 0, still
  // remembering, and from 0 to -1, which is exactly kGeometryPhaseDraw.
  PlaceFocus();
  if (m_nPhase >= 0) {
    --m_nPhase;
    UpdatePhase();
  } else if (m_nPhase == kGeometryPhaseDraw && Field() != nullptr && Field()->HasModel() &&
             Field()->Model().Model().empty()) {
    // A figure whose data could not be read has nothing to redraw: the draw
    // phase passes at once and the figure compares 0, instead of waiting
    // for ever for a drawing that can never be complete.
    ProcessMessage(MSG_GEOMETRY_DONE, this, 0);
  }
}

int32_t CGeometry_GameWnd::LoadGameState(SIniSectionInfo* section) {
  // Children are ticked from here on, even when the saved state is refused.
  m_bTickChildren = 1;
  CGeometry_GameField* field = Field();
  if (section == nullptr || field == nullptr || !field->HasModel()) return 0;
  // The saved accuracies and the window's keys are checked before anything
  // of the fresh run goes: the difficulty is the run's, the clock stops at
  // its longest, and a run plays its one level.
  const int32_t difficulty = section->GetInt("m_nDifficulty", RunDifficulty());
  int32_t ticks = 0;
  int32_t level = 0;
  // The saved clock must lie in 0..kMostTimerTicks and the level number in 0..1.
  const SSavedBound window[] = {{"m_dwTimer", 0, kMostTimerTicks, &ticks}, {"m_nLevelNum", 0, 1, &level}};
  const char* problem = CheckSavedDifficulty(section);
  if (problem == nullptr) LoadSavedBounds(section, window, &problem);
  // The state is tried on a copy of the model, so a refused save leaves the live model and its
  // figure untouched.
  CGeometryModel check = field->Model();
  if (problem == nullptr) {
    check.InitLevel(difficulty);
    if (check.LoadState(section, &problem) != 1 && problem == nullptr) problem = "the saved accuracies";
  }
  if (problem != nullptr) {
    RefuseSavedRun("Geometry", problem);
    return 0;
  }
  m_dwTimer = static_cast<uint32_t>(ticks);
  m_nLevelNum = level;
  m_nDifficulty = difficulty;
  CGeometryModel& model = field->Model();
  // InitLevel empties the accuracies; the figure the shell chose stays.
  model.InitLevel(m_nDifficulty);
  model.LoadState(section);
  // The restored run starts again from the remember phase of the figure already loaded, with the
  // clock continuing from the saved ticks.
  m_nPhase = model.GetRememberTicks();
  UpdatePhase();
  StartGameTimer();
  ETrace("geometry restored difficulty %d accuracies %d left %d", static_cast<int>(m_nDifficulty),
         static_cast<int>(model.m_oFigureAccuracyPercentArr.size()), static_cast<int>(model.GetFiguresLeft()));
  return 1;
}
