// Znax's field window: see znax_field.h.
#include "games/znax/znax_field.h"

#include <algorithm>
#include <string>

#include "app/application.h"
#include "foundation/result_codes.h"
#include "gui/focus_look.h"
#include "platform/debug.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Shows the Znax board and passes the player's input to it. CreateFromLayout reads the cell size,
// the cell pictures, the selection mark, the cursor and the sounds, then hands the layout and the
// cell size to the board. Taps, cursor keys and timer ticks all reach the board through Select,
// StepCursor or OnTimer. Each turns what the board reports into sounds, score text and a repaint.
// Paint draws, inside the draw clip, the cells, then the selection marks, the cursor, the
// wrong-move frame and the score text, so later layers cover earlier ones.
constexpr int32_t kSoundVolume = 50;
// Frame 6 (kZnaxEmpty) is the empty cell, so the sprite needs frames 0 to 6, and CreateFromLayout
// refuses a sprite with fewer.
constexpr int32_t kItemFrames = 7;  // six colours and the empty cell

}  // namespace

// The board is held by reference, so it must outlive this window.
CZnax_GameField::CZnax_GameField(CZnaxBoard& board) : CGridCursorField(4), board_(board) {}

CZnax_GameField::~CZnax_GameField() {
  setMark_.Stop();
  goodMove_.Stop();
  wrongMove_.Stop();
}

// Paint and OnTimer both depend on this test. The cursor shows only when the board has it visible,
// a bar exists and the game window has focus.
bool CZnax_GameField::CursorDrawn() const { return board_.CursorShown() && m_pBar != nullptr && GameWndHasFocus(); }

int32_t CZnax_GameField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  // A failure of the base window is returned unchanged, before any layout is read.
  const int32_t created = CGameFieldWnd::CreateFromLayout(id, rect, parent, flags);
  if (created != 0) return created;
  const SIniSectionInfo* section = GetGamesIni().FindSection(SectionName());
  constexpr const char* where = "CZnax_GameField::CreateFromLayout()";
  int32_t size[2] = {0, 0};
  // Both sides must be at least 1 because OnStylusDown divides pen points by them.
  if (!section->GetIntPair("field_number_size", size) || size[0] < 1 || size[1] < 1) {
    RefuseLayoutValue(where, section, "field_number_size", "missing or not positive");
    return CE_E_FAIL;
  }
  cellWidth_ = size[0];
  cellHeight_ = size[1];
  if (section->LoadSprite(&items_, "items", 0) != 1) {
    RefuseLayoutPicture(where, section, "items", "the cell picture does not load");
    return CE_E_FAIL;
  }
  if (items_.GetFrameCount() < kItemFrames) {
    RefuseLayoutValue(where, section, "items", "fewer than 7 frames");
    return CE_E_FAIL;
  }
  if (section->LoadSprite(&select_, "item_select", 0) != 1 || select_.GetFrameCount() < 1) {
    RefuseLayoutPicture(where, section, "item_select", "the selection mark does not load");
    return CE_E_FAIL;
  }
  if (!cursor_.Load(*section, {0, 1, 4, 0})) {
    RefuseLayoutPicture(where, section, "cursor_img", "the cursor picture does not load");
    return CE_E_FAIL;
  }
  std::string problem;
  // ReadLayout leaves its reason in problem, and this window reports it as CE_E_LAYOUT.
  if (board_.ReadLayout(section, &problem) != 0) {
    EDebugPrintUtf8(("Err:" + std::string(where) + ": " + problem).c_str());
    return CE_E_LAYOUT;
  }
  board_.SetCellSize(cellWidth_, cellHeight_);
  // No refill is pending until a level starts.
  board_.NeedGenerateLevel = -1;

  // The clip defaults to the whole window, and draw_clip_rect in the section may replace it.
  drawClip_ = efcRect{0, 0, GetWidth(), GetHeight()};
  section->GetRect("draw_clip_rect", &drawClip_);
  scoreText_.Load(section);
  wrongFrame_.Load(section);
  setMark_.Load(section->GetUInt("set_mark_sound", 0), 0);
  goodMove_.Load(section->GetUInt("good_move_sound", 0), 0);
  wrongMove_.Load(section->GetUInt("wrong_move_sound", 0), 0);
  return 0;
}

int32_t CZnax_GameField::StartLevel(int32_t difficulty, int32_t) {
  // Hiding the cursor lets OnTimer show it again in the middle of the new board.
  board_.InitLevel(difficulty, kGameTicksPerSecond);
  board_.HideCursor();
  CancelKeyRepeat();
  scoreText_.Hide();
  wrongFrame_.Stop();
  Invalidate();
  return 0;
}

// Only the empty frame is drawn here; Paint draws the coloured cells over it.
void CZnax_GameField::PaintStaticBackground(E2DSurface* surface, int32_t x, int32_t y) {
  for (int32_t row = 0; row < board_.Height(); ++row) {
    for (int32_t column = 0; column < board_.Width(); ++column) {
      items_.Draw(surface, kZnaxEmpty, x + column * cellWidth_, y + row * cellHeight_);
    }
  }
}

void CZnax_GameField::PlayOnce(CePlaySound& sound) {
  // Stopping first makes each move start the sound again.
  sound.Stop();
  sound.Play(1, kSoundVolume);
}

SZnaxMove CZnax_GameField::Select(int32_t column, int32_t row, efcPoint pen, int32_t assist) {
  const SZnaxMove move = board_.MakeMove(column, row, pen, assist);
  // An ignored step returns without a sound or repaint. A removal and a wrong move both show their
  // points at the selection's centre, and a wrong move also starts the wrong frame.
  switch (move.kind) {
    case SZnaxMove::kIgnored: return move;
    case SZnaxMove::kDeselected:
    case SZnaxMove::kMarked: PlayOnce(setMark_); break;
    case SZnaxMove::kRemoved:
      scoreText_.Show(this, move.centre.x, move.centre.y, move.points, GetWidth(), GetHeight());
      PlayOnce(goodMove_);
      break;
    case SZnaxMove::kWrong:
      scoreText_.Show(this, move.centre.x, move.centre.y, move.points, GetWidth(), GetHeight());
      wrongFrame_.Start();
      PlayOnce(wrongMove_);
      break;
  }
  Invalidate();
  return move;
}

void CZnax_GameField::StepCursor(int32_t dx, int32_t dy) {
  board_.MoveCursor(dx, dy);
  Invalidate();
}

int32_t CZnax_GameField::SelectAtCursor() {
  // A hidden cursor makes the key do nothing (0). Keys pass no pen point and assist 0.
  if (!board_.CursorShown()) return 0;
  Select(board_.Cursor().x, board_.Cursor().y, efcPoint{0, 0}, 0);
  return 1;
}

int32_t CZnax_GameField::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  FocusGameWnd();
  // Negative points are skipped because integer division truncates toward zero. With cellWidth_
  // 40, x = -5 would give column 0, a cell the pen missed.
  if (pt.x >= 0 && pt.y >= 0) Select(pt.x / cellWidth_, pt.y / cellHeight_, pt, 1);
  // The keys go on from the cell the pen picked.
  board_.PutCursor(pt.x / cellWidth_, pt.y / cellHeight_);
  Invalidate();
  return CE_PEN_TAKEN;
}

int32_t CZnax_GameField::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CZnax_GameField::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

void CZnax_GameField::ListPenTargets(std::vector<SPenTarget>* out) {
  // Each cell is one target of cellWidth_ by cellHeight_ pixels, counted from the field's origin.
  AddCellTargets(efcPoint{0, 0}, efcSize{cellWidth_, cellHeight_}, board_.Width(), board_.Height(), {}, {}, out);
}

void CZnax_GameField::OnTimer(int32_t) {
  // The board shows where the keys act from its first frame, on a new level
  // and a restored one alike; the first arrow then moves the cursor.
  if (m_pBar != nullptr && GameWndHasFocus() && !board_.CursorShown()) {
    board_.ShowCursor();
    Invalidate();
  }
  if (CursorDrawn()) {
    if (cursor_.Tick()) Invalidate();
    TickKeyRepeat();
  }
  // The board finishes its vanishing cells itself, so a refill never waits
  // for a paint that the fading score text no longer asks for.
  if (board_.Tick()) Invalidate();
  if (scoreText_.Tick()) Invalidate();
  // The wrong frame is repainted on every tick while it is shown.
  if (wrongFrame_.Tick() || wrongFrame_.IsShown()) Invalidate();
}

void CZnax_GameField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr) return;
  ERect oldClip{0, 0, 0, 0};
  surface->GetClipRect(&oldClip);
  // The clip is the surface's current clip intersected with drawClip_ moved to x, y. For example,
  // an old right edge of 320, x 10 and a drawClip_ right edge of 300 give a right edge of min(320,
  // 310) = 310.
  const ERect clip{std::max(oldClip.left, x + drawClip_.left), std::max(oldClip.top, y + drawClip_.top),
                   std::min(oldClip.right, x + drawClip_.right), std::min(oldClip.bottom, y + drawClip_.bottom)};
  surface->SetClipRect(&clip);
  for (int32_t row = 0; row < board_.Height(); ++row) {
    for (int32_t column = 0; column < board_.Width(); ++column) {
      const SZnaxCell& cell = board_.Cell(column, row);
      const int32_t cx = x + column * cellWidth_;
      const int32_t cy = y + row * cellHeight_;
      // A vanishing cell draws the empty frame first, then its colour shrunk by level pixels on
      // each side.
      if (cell.vanishing) {
        items_.Draw(surface, kZnaxEmpty, cx, cy);
        PaintVanishingCell(surface, items_, cell.value, cx, cy, cell.level);
      } else {
        // The clamp keeps any cell value on a frame from 0 to 6.
        items_.Draw(surface, std::clamp(cell.value, 0, kZnaxEmpty), cx, cy);
      }
    }
  }
  for (const efcPoint& at : board_.Selection()) {
    select_.Draw(surface, -1, x + at.x * cellWidth_, y + at.y * cellHeight_, nullptr, EFX_COLORKEY);
  }
  if (CursorDrawn()) {
    cursor_.Draw(surface, x + board_.Cursor().x * cellWidth_, y + board_.Cursor().y * cellHeight_);
    ReportFocusLook(m_pParent);
  }
  wrongFrame_.Paint(surface, x, y);
  scoreText_.Paint(surface, x, y);
  // The caller's clip is restored, so this drawing limit does not carry over to later painting.
  surface->SetClipRect(&oldClip);
}
