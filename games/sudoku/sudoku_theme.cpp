// The Sudoku board's theme (games/sudoku/sudoku_theme.h).
#include "games/sudoku/sudoku_theme.h"

#include <cstdio>

#include "app/application.h"
#include "foundation/result_codes.h"
#include "gui/key_codes.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

namespace {

// The place named in every report of a refused theme.
constexpr const char* kWhere = "CSudokuTheme::LoadTheme()";

// The layout keys of the pictures, indexed by ESprite, so their order must follow the enum:
// kSpriteKeys[kCursor] is the seventh key, the one a theme may leave out.
constexpr const char* kSpriteKeys[CSudokuTheme::kSpriteCount] = {
    "emptyCell1",        "emptyCell2",       "choosenCell", "predefinedNumbers",
    "correctNumbers",    "incorrectNumbers", "pencilmarks", "numSelection"};

// A band of the board (0, 1, 2) is outer for 0 and 2.
bool OuterBand(int32_t index) { return index / 3 != 1; }

// Steps a 0..8 index by one with wrap-around, for steps down to -9: Wrap(0 - 1) = 8 and Wrap(8 +
// 1) = 0.
int32_t Wrap(int32_t value) { return (value + 9) % 9; }

}  // namespace

// IsLoaded looks only at the first empty-cell picture, so after this the theme reports itself
// unloaded and PaintBoard draws nothing.
void CSudokuTheme::Release() {
  for (auto& sprite : m_Sprites) sprite.reset();
}

// The old pictures go first, and every refusal below releases again, so a failed load never leaves
// part of a theme drawable.
int32_t CSudokuTheme::LoadTheme(int32_t number) {
  Release();
  char name[32];
  std::snprintf(name, sizeof name, "sudoku_theme_%d", static_cast<int>(number));
  const SIniSectionInfo* section = GetGamesIni().FindSection(name);
  // No section of that number is a plain failure, not reported as a damaged layout.
  if (section == nullptr) return CE_E_FAIL;
  // A theme that cannot be used is a damaged layout, named as such.
  auto fail = [this, section](const char* key, const char* why) {
    Release();
    RefuseLayoutValue(kWhere, section, key, why);
    return CE_E_FAIL;
  };
  for (int32_t i = 0; i < kSpriteCount; ++i) {
    // -1 stands for a key the section does not have.
    const int32_t id = section->GetInt(kSpriteKeys[i], -1);
    if (id < 0) {
      // Only the cursor may be left out.
      if (i == kCursor) continue;
      return fail(kSpriteKeys[i], "the picture is missing");
    }
    // The picture stays local until it has loaded and has a frame; only then does it take its
    // slot.
    auto sprite = std::make_unique<CeGLSprite>();
    if (sprite->LoadFromResource(static_cast<uint32_t>(id)) != 0) {
      // Released as fail() does, but reported as a picture that does not load rather than as a bad
      // value.
      Release();
      RefuseLayoutPicture(kWhere, section, kSpriteKeys[i], "the picture does not load");
      return CE_E_FAIL;
    }
    if (sprite->GetFrameCount() == 0) return fail(kSpriteKeys[i], "the picture has no frame");
    m_Sprites[i] = std::move(sprite);
  }
  if (m_Sprites[kCursor]) {
    m_Sprites[kCursor]->SetAnimation(1, section->GetInt("numSelectionAnimSpeed", 10), 1, 0, -1, 0);
  }
  // Frame d - 1 is digit d: a sheet of another length would draw wrong digits.
  for (ESprite digits : {kGivenDigits, kEnteredDigits, kWrongDigits, kPencilmarks}) {
    // Every sheet here was loaded above, since only the cursor may be missing, so the dereference
    // needs no null check.
    if (m_Sprites[digits]->GetFrameCount() != kDigitFrames) return fail(kSpriteKeys[digits], "not one frame a digit");
  }
  // Without a cellSize key, the cell size is the size the first empty-cell picture reports.
  if (!section->GetPoint("cellSize", &m_CellSize)) m_Sprites[kEmptyCell1]->GetSize(-1, &m_CellSize.x, &m_CellSize.y);
  // A cell without size would stack the board on one spot and make every
  // pen position miss; a theme that asks for it is refused.
  if (m_CellSize.x <= 0 || m_CellSize.y <= 0) return fail("cellSize", "not positive");
  // Required even though painting here does not read it.
  if (!section->GetPoint("barFirstCellCoord", &m_BarFirstCell)) return fail("barFirstCellCoord", "it is missing");
  return 0;
}

void CSudokuTheme::PaintBoard(E2DSurface* surface, int32_t x, int32_t y, CSudokuPuzzle& puzzle,
                              int32_t showWrongValues) const {
  if (surface == nullptr || !IsLoaded()) return;
  for (int32_t row = 0; row < 9; ++row) {
    for (int32_t column = 0; column < 9; ++column) {
      const int32_t cx = x + column * m_CellSize.x;
      const int32_t cy = y + row * m_CellSize.y;
      if (column == m_Selection.x && row == m_Selection.y) {
        m_Sprites[kChosenCell]->Draw(surface, 0, cx, cy, nullptr, EFX_COLORKEY);
        if (!m_bChoosing && m_bCursorShown && m_Sprites[kCursor])
          m_Sprites[kCursor]->Draw(surface, -1, cx, cy, nullptr, EFX_COLORKEY);
      } else {
        // Boxes alternate like a chequerboard: corner boxes and the centre box take the first
        // empty picture, edge boxes the second. Row 0 column 0 is outer with outer (kEmptyCell1),
        // row 4 column 4 inner with inner (kEmptyCell1), row 4 column 1 inner with outer
        // (kEmptyCell2).
        const bool first = OuterBand(row) == OuterBand(column);
        m_Sprites[first ? kEmptyCell1 : kEmptyCell2]->Draw(surface, -1, cx, cy, nullptr, EFX_COLORKEY);
      }
      const CSudokuCell* cell = puzzle.m_CellsField.GetCell(row, column);
      // A cell with a value shows only its digit, from frame value - 1, and skips its pencil marks
      // through the continue.
      if (cell->m_nValue >= 1 && cell->m_nValue <= 9) {
        ESprite sheet = kEnteredDigits;
        if (cell->m_nState <= SUDOKU_STATE_FIXED) {
          sheet = kGivenDigits;
        } else if (cell->m_nState == SUDOKU_STATE_WRONG && showWrongValues == 1) {
          sheet = kWrongDigits;
        }
        m_Sprites[sheet]->Draw(surface, cell->m_nValue - 1, cx, cy, nullptr, EFX_COLORKEY);
        continue;
      }
      // Every candidate is drawn at the same cell origin with its own frame; marks outside 1..9
      // are skipped.
      for (int32_t k = 0; k < cell->GetCandidateCount(); ++k) {
        const int32_t mark = cell->GetCandidate(k);
        if (mark >= 1 && mark <= 9) m_Sprites[kPencilmarks]->Draw(surface, mark - 1, cx, cy, nullptr, EFX_COLORKEY);
      }
    }
  }
}

// Choosing ends and the cursor hides even when the position hits no cell. With cells 20 wide, x =
// 45 is column 2, while x = 40 lies on a line and is ignored.
void CSudokuTheme::HitCell(int32_t x, int32_t y, CSudokuPuzzle& puzzle) {
  m_bChoosing = false;
  m_bCursorShown = false;
  if (m_CellSize.x <= 0 || m_CellSize.y <= 0 || x < 0 || y < 0) return;
  const int32_t column = x / m_CellSize.x;
  const int32_t row = y / m_CellSize.y;
  // A position on a line between cells belongs to neither.
  if (column > 8 || row > 8 || x % m_CellSize.x == 0 || y % m_CellSize.y == 0) return;
  const CSudokuCell* cell = puzzle.m_CellsField.GetCell(row, column);
  // A fixed cell cannot be selected; the previous selection stays.
  if (cell == nullptr || cell->m_nState == SUDOKU_STATE_FIXED) return;
  m_Selection = efcPoint{column, row};
}

void CSudokuTheme::OnKey(int32_t code, CSudokuPuzzle& puzzle, const SSudokuMoveRules& rules,
                         SSudokuMoveReport* report) {
  // Any key shows the cursor. A first key with no selection (-1, -1) only places it on the centre
  // cell.
  m_bCursorShown = true;
  if (m_Selection.x == -1 && m_Selection.y == -1) {
    m_Selection = efcPoint{4, 4};
    return;
  }
  switch (code) {
    case CE_KEY_UP:
    case CE_KEY_DOWN:
      // Up and down are ignored while a digit is being chosen; the row wraps from 0 to 8 and back.
      if (!m_bChoosing) m_Selection.y = Wrap(m_Selection.y + (code == CE_KEY_UP ? -1 : 1));
      break;
    case CE_KEY_LEFT:
    case CE_KEY_RIGHT:
      if (m_bChoosing) {
        // While choosing, left and right cycle the offered digit: 8 (digit 9) plus one wraps to 0
        // (digit 1).
        m_nChosenDigit = Wrap(m_nChosenDigit + (code == CE_KEY_LEFT ? -1 : 1));
      } else {
        m_Selection.x = Wrap(m_Selection.x + (code == CE_KEY_LEFT ? -1 : 1));
      }
      break;
    // The first press starts choosing; the second ends it and enters the offered index plus one as
    // the digit.
    case CE_KEY_SELECT:
      if (!m_bChoosing) {
        m_bChoosing = true;
      } else {
        m_bChoosing = false;
        ApplyDigit(m_nChosenDigit + 1, puzzle, rules, report);
      }
      break;
    default: break;
  }
}

void CSudokuTheme::ApplyDigit(int32_t digit, CSudokuPuzzle& puzzle, const SSudokuMoveRules& rules,
                              SSudokuMoveReport* report) {
  if (m_bPencilMode) {
    puzzle.TogglePencilmark(m_Selection, digit, rules, report);
  } else {
    puzzle.EnterValue(m_Selection, digit, rules, report);
  }
}

void CSudokuTheme::EnterDigit(int32_t digit, CSudokuPuzzle& puzzle, const SSudokuMoveRules& rules,
                              SSudokuMoveReport* report) {
  // Refuses a selection off the board, such as (-1, -1), and digits outside 1..9.
  if (m_Selection.x < 0 || m_Selection.x > 8 || m_Selection.y < 0 || m_Selection.y > 8) return;
  if (digit < 1 || digit > 9) return;
  ApplyDigit(digit, puzzle, rules, report);
}

// The animation advances only while the cursor is shown and present. The result is true only when
// the frame differs from the one last seen, so a caller can repaint on frame changes alone.
bool CSudokuTheme::TickCursor() {
  CeGLSprite* cursor = m_Sprites[kCursor].get();
  if (!m_bCursorShown || cursor == nullptr) return false;
  cursor->Tick();
  if (cursor->GetCurrentFrame() == m_nLastCursorFrame) return false;
  m_nLastCursorFrame = cursor->GetCurrentFrame();
  return true;
}
