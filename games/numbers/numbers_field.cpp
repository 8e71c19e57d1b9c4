// Numbers' field window: see numbers_field.h.
#include "games/numbers/numbers_field.h"

#include <algorithm>

#include "app/application.h"
#include "foundation/result_codes.h"
#include "gui/focus_look.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// Frames 0 to 9 of "numbers_big" are the digits themselves, since PaintCell draws a digit cell
// with its value as the frame index; 10 is the free cell, 11 the backdrop, and 12 is the least
// frame count the field accepts.
constexpr int32_t kFreeFrame = 10;
constexpr int32_t kBackdropFrame = 11;
constexpr int32_t kCellFrames = 12;

// The clip in force, narrowed to a rectangle.
ERect Narrowed(E2DSurface* surface, const ERect& rect) {
  ERect clip{};
  surface->GetClipRect(&clip);
  // The result is the intersection of the current clip and `rect`, so painting never spreads
  // beyond a clip already in force.
  return ERect{std::max(clip.left, rect.left), std::max(clip.top, rect.top), std::min(clip.right, rect.right),
               std::min(clip.bottom, rect.bottom)};
}

}  // namespace

CNumbers_GameField::CNumbers_GameField(CNumbers_Board::RandomSource random) : m_Board(std::move(random)) {}

int32_t CNumbers_GameField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  // The base window is created first, and any nonzero code it returns is handed back unchanged
  // before the layout section is read.
  const int32_t created = CGameFieldWnd::CreateFromLayout(id, rect, parent, flags);
  if (created != 0) return created;
  constexpr const char* where = "CNumbers_GameField::CreateFromLayout()";
  const SIniSectionInfo* section = GetGamesIni().FindSection(SectionName());
  int32_t size[2] = {0, 0};
  // Both numbers must be positive: they are the grid pitch used for painting and for turning pen
  // pixels into cells.
  if (!section->GetIntPair("field_number_size", size) || size[0] <= 0 || size[1] <= 0) {
    RefuseLayoutValue(where, section, "field_number_size", "missing or not positive");
    return CE_E_FAIL;
  }
  m_nCellWidth = size[0];
  m_nCellHeight = size[1];
  if (section->LoadSprite(&m_sprNumbers, "numbers_big", 0) != 1) {
    RefuseLayoutPicture(where, section, "numbers_big", "the picture does not load");
    return CE_E_FAIL;
  }
  if (m_sprNumbers.GetFrameCount() < kCellFrames) {
    RefuseLayoutValue(where, section, "numbers_big", "fewer frames than digits, free cell and backdrop");
    return CE_E_FAIL;
  }
  int32_t digitWidth = 0;
  int32_t digitHeight = 0;
  // Frame 0's size is passed to the board, which treats a vanishing digit as gone once it has
  // shrunk by that much.
  m_sprNumbers.GetSize(0, &digitWidth, &digitHeight);
  m_Board.SetDigitSize(digitWidth, digitHeight);
  // By default the clip is the whole window; "draw_clip_rect" may replace it.
  m_rcClip = efcRect{0, 0, GetWidth(), GetHeight()};
  section->GetRect("draw_clip_rect", &m_rcClip);
  section->GetInt4("border_offset", m_BorderOffset);
  section->GetColor("border_color", &m_clrBorder);
  m_nBorderThick = section->GetInt("border_thick", 0);
  m_nBorderOpacity = section->GetInt("border_transparent", 0);
  section->GetColor("border1_color", &m_clrBorder1);
  m_nBorder1Thick = section->GetInt("border1_thick", 0);
  m_nBorder1Opacity = section->GetInt("border1_transparent", 0);
  m_ScoreText.Load(section);
  m_WrongFrame.Load(section);
  // The field reads the point tables into the board here, alongside the disappear speed and help
  // animation.
  m_Board.ReadLayout(section);
  m_GoodMove.Load(section->GetUInt("good_move_sound", 0), 0);
  m_WrongMove.Load(section->GetUInt("wrong_move_sound", 0), 0);
  return 0;
}

int32_t CNumbers_GameField::StartLevel(int32_t difficulty, int32_t) {
  // InitLevel builds the board, then FindNextItem picks the first target and cursor; neither
  // return value is checked. The score text, wrong frame and key repeat are then cleared so
  // nothing carries over from the previous level.
  m_Board.InitLevel(difficulty);
  m_Board.FindNextItem();
  m_ScoreText.Hide();
  m_WrongFrame.Stop();
  CancelKeyRepeat();
  Invalidate();
  return 0;
}

int32_t CNumbers_GameField::SaveState(SIniSectionInfo* section) { return m_Board.SaveState(section); }

int32_t CNumbers_GameField::LoadState(SIniSectionInfo* section) {
  // The board's 0 / CE_E_FAIL is turned into 1 / 0, matching SaveState's convention. The window
  // repaints even on failure, and a refused board leaves the old one in place.
  const int32_t loaded = m_Board.LoadState(section);
  Invalidate();
  return loaded == 0 ? 1 : 0;
}

void CNumbers_GameField::PaintStaticBackground(E2DSurface* surface, int32_t x, int32_t y) { PaintGrid(surface, x, y); }

void CNumbers_GameField::PaintGrid(E2DSurface* surface, int32_t x, int32_t y) {
  if (surface == nullptr) return;
  for (int32_t row = 0; row < kNumbersSide; ++row) {
    for (int32_t column = 0; column < kNumbersSide; ++column) {
      // Each of the 81 positions gets the backdrop frame, whether or not the cell is on the board.
      m_sprNumbers.Draw(surface, kBackdropFrame, x + column * m_nCellWidth, y + row * m_nCellHeight, nullptr,
                        EFX_COLORKEY);
    }
  }
}

bool CNumbers_GameField::GameHasKeys() const {
  return m_pParent != nullptr && GetActiveWnd() == m_pParent && GetFocusWnd() == m_pParent;
}

void CNumbers_GameField::PlayOnce(CePlaySound& sound) {
  // Stopping first restarts a sound that is still playing from a quick earlier move.
  sound.Stop();
  sound.Play(1, 50);
}

SNumbersMove CNumbers_GameField::MakeMove() {
  // Without a bar, no move is made and a default refused move is returned. A refused move brings
  // no sound, frame or score text.
  if (m_pBar == nullptr) return SNumbersMove{};
  const SNumbersMove move = m_Board.MakeMove();
  if (move.kind == SNumbersMove::EKind::kRefused) return move;
  PlayOnce(move.kind == SNumbersMove::EKind::kRight ? m_GoodMove : m_WrongMove);
  if (move.kind == SNumbersMove::EKind::kWrong) m_WrongFrame.Start();
  // The score text is centred on the played cell. For example, cell (3, 4) with 52-pixel cells
  // gives 3*52+26 = 182 and 4*52+26 = 234.
  ShowScoreText(move.cell.x * m_nCellWidth + m_nCellWidth / 2, move.cell.y * m_nCellHeight + m_nCellHeight / 2,
                move.points);
  Invalidate();
  return move;
}

void CNumbers_GameField::ShowScoreText(int32_t x, int32_t y, int32_t points) {
  m_ScoreText.Show(this, x, y, points, GetWidth(), GetHeight());
  Invalidate();
}

void CNumbers_GameField::MoveCursorToPoint(int32_t x, int32_t y) {
  // This guard keeps a window without a layout from dividing by zero. With 52-pixel cells, x = 130
  // falls in column 2; the board then limits the cell and moves to the nearest free one.
  if (m_nCellWidth <= 0 || m_nCellHeight <= 0) return;
  m_Board.MoveCursorToCell(x / m_nCellWidth, y / m_nCellHeight);
  Invalidate();
}

void CNumbers_GameField::StepCursor(int32_t dx, int32_t dy) {
  m_Board.MoveCursor(dx, dy);
  Invalidate();
}

int32_t CNumbers_GameField::SelectAtCursor() {
  // A second press within the lock is the same press, bouncing.
  if (m_nAcceptLock == 0) {
    // OnTimer lowers the lock once per tick, so any select within the next two ticks sends
    // nothing. The method returns 1 either way.
    m_nAcceptLock = 2;
    SendToParent(CMD_NUMBERS_ACCEPT, this, static_cast<intptr_t>(m_dwId));
  }
  return 1;
}

int32_t CNumbers_GameField::OnStylusDown(efcPoint pt, const SStylusEvent*) {
  // A tap while the game window lacks the keys makes it active and focused again, so the cursor
  // and blink show. Capture then lets moves and the release be followed.
  if (m_pParent != nullptr && !GameHasKeys()) {
    Activate(nullptr);
    Activate(m_pParent);
    SetFocus(m_pParent);
  }
  SetCapture(this);
  MoveCursorToPoint(pt.x, pt.y);
  return CE_PEN_TAKEN;
}

int32_t CNumbers_GameField::OnStylusMove(efcPoint pt, const SStylusEvent*) {
  if (GetCaptureWnd() == this) MoveCursorToPoint(pt.x, pt.y);
  return CE_PEN_TAKEN;
}

void CNumbers_GameField::ListPenTargets(std::vector<SPenTarget>* out) {
  // The free cells, where the next number goes: a tap elsewhere moves the
  // cursor to the free cell nearest to it.
  AddCellTargets(efcPoint{0, 0}, efcSize{m_nCellWidth, m_nCellHeight}, kNumbersSide, kNumbersSide,
                 [this](int32_t column, int32_t row) { return m_Board.Cell(column, row).IsFree(); },
                 [this](int32_t column, int32_t row) -> const char* {
                   // The cell under the cursor is listed with a reason attached; every other free
                   // cell gets none.
                   const efcPoint cursor = m_Board.Cursor();
                   return cursor.x == column && cursor.y == row ? "the cursor stands there already" : nullptr;
                 },
                 out);
}

int32_t CNumbers_GameField::OnStylusUp(efcPoint pt, const SStylusEvent*) {
  if (GetCaptureWnd() == this) {
    // Capture is released before the last move, so later pen moves outside a press are ignored.
    SetCapture(nullptr);
    MoveCursorToPoint(pt.x, pt.y);
  }
  return CE_PEN_TAKEN;
}

void CNumbers_GameField::OnTimer(int32_t tickMs) {
  CGameFieldWnd::OnTimer(tickMs);
  // Vanishing digits repaint themselves: they must not wait for the score
  // text, which may already have faded.
  if (m_Board.TickCells()) Invalidate();
  const bool hasKeys = GameHasKeys();
  // A change in who holds the keys repaints, so the cursor appears or disappears right away.
  if (hasKeys != m_bHadKeys) Invalidate();
  m_bHadKeys = hasKeys;
  if (hasKeys) {
    // The blink and key repeat advance only while the game holds the keys, and the field repaints
    // on every such tick while there is a cursor.
    m_Board.TickBlink();
    if (m_Board.HasCursor()) Invalidate();
    TickKeyRepeat();
  }
  if (m_nAcceptLock > 0) --m_nAcceptLock;
  if (m_ScoreText.Tick()) Invalidate();
  if (m_WrongFrame.Tick()) Invalidate();
}

void CNumbers_GameField::PaintCell(E2DSurface* surface, const SNumbersCell& cell, int32_t x, int32_t y) const {
  // Cells outside the board draw nothing, so the backdrop from PaintStaticBackground shows
  // through.
  if (!cell.IsOnBoard()) return;
  if (cell.IsVanishing()) {
    m_sprNumbers.Draw(surface, kFreeFrame, x, y, nullptr, EFX_COLORKEY);
    // A vanishing cell shows the free frame with the shrinking digit on top, `level` being the
    // pixels shrunk so far.
    if (cell.value >= 0 && cell.value <= 9) PaintVanishingCell(surface, m_sprNumbers, cell.value, x, y, cell.level);
    return;
  }
  if (cell.value == kNumbersFree) {
    m_sprNumbers.Draw(surface, kFreeFrame, x, y, nullptr, EFX_COLORKEY);
    return;
  }
  if (cell.value < 0 || cell.value > 9) return;
  if (cell.flags & NUMBERS_CELL_BLINK) {
    // Blinking maps `level` 0..255 onto opacity 100..200: level 128 gives 100 + 12800/255 = 150.
    m_sprNumbers.Draw(surface, cell.value, x, y, nullptr, EFX_COLORKEY | EFX_OPACITY,
                      static_cast<uint32_t>(100 + std::clamp(cell.level, 0, 255) * 100 / 255));
    return;
  }
  m_sprNumbers.Draw(surface, cell.value, x, y, nullptr, EFX_COLORKEY);
}

void CNumbers_GameField::PaintCursorFrame(E2DSurface* surface, int32_t x0, int32_t y0) const {
  const efcPoint cursor = m_Board.Cursor();
  // The frame surrounds the 3 x 3 block centred on the cursor, from column cursor.x-1 to
  // cursor.x+1, widened by the left, top, right and bottom border offsets. At cursor (0, 0) it
  // starts one cell outside the field, and the clip trims it.
  ERect frame{x0 + (cursor.x - 1) * m_nCellWidth - m_BorderOffset[0],
              y0 + (cursor.y - 1) * m_nCellHeight - m_BorderOffset[1],
              x0 + (cursor.x - 1) * m_nCellWidth + 3 * m_nCellWidth + m_BorderOffset[2],
              y0 + (cursor.y - 1) * m_nCellHeight + 3 * m_nCellHeight + m_BorderOffset[3]};
  // Outer band, middle band, inner band; each outline one pixel further in.
  const struct {
    uint32_t color;
    int32_t thick;
    int32_t opacity;
  } bands[3] = {{m_clrBorder1, m_nBorder1Thick, m_nBorder1Opacity},
                {m_clrBorder, m_nBorderThick, m_nBorderOpacity},
                {m_clrBorder1, m_nBorder1Thick, m_nBorder1Opacity}};
  for (const auto& band : bands) {
    for (int32_t i = 0; i < band.thick; ++i) {
      // The rectangle shrinks before each outline, so the first one lies a pixel inside the frame.
      // Once it collapses, drawing stops for every remaining band.
      frame = ERect{frame.left + 1, frame.top + 1, frame.right - 1, frame.bottom - 1};
      if (frame.right <= frame.left || frame.bottom <= frame.top) return;
      // Only the low 24 bits of the colour are passed on; the opacity travels separately, limited
      // to 0..255.
      surface->DrawRect(&frame, band.color & 0xFFFFFF, EFX_OPACITY,
                        static_cast<uint32_t>(std::clamp(band.opacity, 0, 255)));
    }
  }
}

void CNumbers_GameField::Paint(E2DSurface* surface, int32_t x0, int32_t y0, int32_t) {
  if (surface == nullptr) return;
  ERect saved{};
  // The caller's clip is saved here and restored after all painting, because the clip is narrowed
  // twice below.
  surface->GetClipRect(&saved);
  const ERect clip = Narrowed(surface, ERect{x0 + m_rcClip.left, y0 + m_rcClip.top, x0 + m_rcClip.right,
                                            y0 + m_rcClip.bottom});
  surface->SetClipRect(&clip);
  for (int32_t row = 0; row < kNumbersSide; ++row) {
    for (int32_t column = 0; column < kNumbersSide; ++column) {
      PaintCell(surface, m_Board.Cell(column, row), x0 + column * m_nCellWidth, y0 + row * m_nCellHeight);
    }
  }
  if (GameHasKeys() && m_Board.HasCursor() && m_pBar != nullptr) {
    const efcPoint cursor = m_Board.Cursor();
    // The target digit is painted over the cell under the cursor, before the frame goes on top.
    PaintCell(surface, m_Board.TargetCell(), x0 + cursor.x * m_nCellWidth, y0 + cursor.y * m_nCellHeight);
    PaintCursorFrame(surface, x0, y0);
    ReportFocusLook(m_pParent);
  }
  if (m_WrongFrame.IsShown()) {
    const ERect frameClip = Narrowed(surface, ERect{x0 + m_WrongFrame.m_rcFrame.left, y0 + m_WrongFrame.m_rcFrame.top,
                                                    x0 + m_WrongFrame.m_rcFrame.right,
                                                    y0 + m_WrongFrame.m_rcFrame.bottom});
    // The wrong-move frame is clipped to its own rectangle within the field's clip.
    surface->SetClipRect(&frameClip);
    m_WrongFrame.Paint(surface, x0, y0);
  }
  m_ScoreText.Paint(surface, x0, y0);
  surface->SetClipRect(&saved);
}
