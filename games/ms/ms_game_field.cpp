// MS's field window: pen, keys, sounds and the end of play.
#include "games/ms/ms_game_field.h"

#include "app/application.h"
#include "foundation/result_codes.h"
#include "games/ms/ms_game_bar.h"
#include "games/ms/ms_game_wnd.h"
#include "gui/focus_look.h"
#include "resources/ini_parser.h"

CMSGameField::CMSGameField(CMSGameWnd* game, CMSPlay* play) : game_(game), play_(play) {
  m_bFocusable = 1;
}

int32_t CMSGameField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent,
                                       uint32_t flags) {
  if (game_ == nullptr || play_ == nullptr) return CE_E_LAYOUT;
  const int32_t result = CGameFieldWnd::CreateFromLayout(id, rect, parent, flags);
  if (result != 0) return result;
  const SIniSectionInfo* section = GetGamesIni().FindSection(SectionName());
  goodMove_.Load(section->GetUInt("good_move_sound", 0), 0);
  wrongMove_.Load(section->GetUInt("wrong_move_sound", 0), 0);
  win_.Load(section->GetUInt("win_sound", 0), 0);
  return 0;
}

void CMSGameField::NewView() {
  // A theme that cannot be loaded leaves the board unpainted but playable.
  theme_.Load(1);
  repeat_.Cancel();
  // A finished board takes no more pen and keys of its own; a new or
  // restored one in play does.
  const int32_t input = play_->IsOver() ? 0 : 1;
  m_bKeysEnabled = input;
  m_nStylusMode = input;
  if (game_ != nullptr) game_->LoadBackImage();
  Invalidate();
}

int32_t CMSGameField::InitLevel(int32_t mode, int32_t difficulty) {
  play_->StartLevel(mode, difficulty);
  NewView();
  return 0;
}

void CMSGameField::AfterLoad() { NewView(); }

void CMSGameField::PlayOnce(CePlaySound& sound) {
  sound.Stop();
  sound.Play(1, 50);
}

void CMSGameField::Apply(const SMSMove& move) {
  if (move.sound == EMSSound::kGoodMove) PlayOnce(goodMove_);
  if (move.sound == EMSSound::kWrongMove) PlayOnce(wrongMove_);
  if (move.changed) Invalidate();
  if (move.boardDone) {
    PlayOnce(win_);
    m_bKeysEnabled = 0;
    m_nStylusMode = 0;
    SendToParent(MSG_MS_BOARD_DONE, nullptr, 0);
  }
}

int32_t CMSGameField::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  if (GetFocusWnd() != this) {
    SetFocus(nullptr);
    SetFocus(this);
  }
  theme_.BeginDrag(pt.x, pt.y);
  penDown_ = pt;
  SetCapture(this);
  return CE_PEN_TAKEN;
}

int32_t CMSGameField::OnStylusMove(efcPoint pt, const SStylusEvent*) {
  theme_.Drag(pt.x, pt.y, &play_->Field());
  // Only the zoomed board moves with the pen.
  if (theme_.IsZoomed()) Invalidate();
  return CE_PEN_TAKEN;
}

int32_t CMSGameField::OnStylusUp(efcPoint pt, const SStylusEvent*) {
  if (GetCaptureWnd() == this) SetCapture(nullptr);
  const bool cursorWasShown = theme_.CursorShown();
  const SMSCellPos cell = theme_.HitTest(pt.x, pt.y, m_rcWnd, &play_->Field());
  if (cursorWasShown && !theme_.CursorShown()) Invalidate();
  if (cell.row >= 0)
    Apply(play_->PenUp(cell.row, cell.column, pt.x - penDown_.x, pt.y - penDown_.y));
  return CE_PEN_TAKEN;
}

void CMSGameField::ListPenTargets(std::vector<SPenTarget>* out) {
  if (play_ == nullptr) return;
  const CMSField& field = play_->Field();
  const CMSView& view = theme_.View();
  const int32_t columns = std::max(field.Width(), 0);
  const int32_t rows = std::max(field.Height(), 0);
  if (!view.IsZoomed()) {
    const efcPoint cell = theme_.NormalCell();
    AddCellTargets(efcPoint{(GetWidth() - columns * cell.x) / 2, (GetHeight() - rows * cell.y) / 2},
                   efcSize{cell.x, cell.y}, columns, rows, {}, {}, out);
    return;
  }
  // Zoomed, only the cells the view shows whole.
  const efcPoint cell = theme_.ZoomedCell();
  const efcRect& shown = theme_.ZoomRect();
  const efcPoint origin = view.ZoomedOrigin(0, 0);
  AddCellTargets(origin, efcSize{cell.x, cell.y}, columns, rows, [&](int32_t column, int32_t row) {
    const int32_t left = origin.x + column * cell.x;
    const int32_t top = origin.y + row * cell.y;
    return left >= shown.left && top >= shown.top && left + cell.x <= shown.right && top + cell.y <= shown.bottom;
  }, {}, out);
}

void CMSGameField::OnKey(int32_t key) {
  const SMSCellPos cell = theme_.MoveCursor(key, &play_->Field());
  if (cell.row >= 0 && cell.column >= 0) Apply(play_->Select(cell.row, cell.column));
}

int32_t CMSGameField::OnKeyDown(int32_t code) {
  if (theme_.IsZoomed()) {
    // The zoomed view is the pen's magnifier: any key first brings the
    // whole board back, as the unzoom button does, and plays nothing.
    if (CMSGameMenuBottom* bar = game_->Bar()) {
      bar->LeaveZoom();
    } else {
      theme_.ZoomOff();
    }
    Invalidate();
    return CE_KEY_TAKEN;
  }
  OnKey(code);
  if (IsArrowKey(code)) repeat_.Press(code);
  Invalidate();
  return CE_KEY_TAKEN;
}

int32_t CMSGameField::OnKeyUp(int32_t) {
  repeat_.Cancel();
  Invalidate();
  return CE_KEY_TAKEN;
}

bool CMSGameField::HasKeys() const {
  CeWnd* focus = GetFocusWnd();
  // A finished board has its keys off: it shows no cursor then.
  return KeysOnAlong(this) && GetActiveWnd() == game_ && (focus == this || focus == nullptr || focus == game_);
}

void CMSGameField::FollowKeys() {
  if (HasKeys()) {
    // A pen on the bar or the window around the board leaves the focus on
    // nothing or on the game window, which pass the keys on to the board:
    // the board takes it, so the cursor is the look of the window the keys
    // reach.
    if (GetFocusWnd() != this && game_->FocusTabStop(this, 1) == 0) SetFocus(this);
    // Where the keys act shows from the board's first frame, not only after
    // the first arrow; that arrow then moves the cursor.
    if (theme_.ShowCursor(&play_->Field())) Invalidate();
  } else if (theme_.CursorShown()) {
    theme_.SetCursorShown(false);
    Invalidate();
  }
}

void CMSGameField::OnTimer(int32_t tickMs) {
  CGameFieldWnd::OnTimer(tickMs);
  FollowKeys();
  // A held key repeats while keys reach the field.
  if (HasKeys()) {
    if (const int32_t key = repeat_.Tick()) {
      OnKey(key);
      Invalidate();
    }
  }
  // The cursor's picture is animated: only its cell is painted again.
  theme_.TickCursor();
  if (theme_.CursorShown()) {
    const efcRect cursor = theme_.CursorRect(m_rcWnd, &play_->Field());
    if (cursor.right > cursor.left) Invalidate(&cursor);
  }
}

void CMSGameField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  theme_.Paint(surface, x, y, m_rcWnd, &play_->Field());
  if (theme_.CursorShown()) ReportFocusLook(this);
}

void CMSGameField::PaintBorder(E2DSurface* surface, int32_t x, int32_t y) {
  const SIniSectionInfo* section = GetGamesIni().FindSection("ms_field_border");
  const efcRect place{x, y, x + GetWidth(), y + GetHeight()};
  theme_.PaintFrame(surface, place, &play_->Field(), section);
}
