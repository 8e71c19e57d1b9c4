// The Sudoku board's theme (games/sudoku/sudoku_theme.h).
#include "games/sudoku/sudoku_theme.h"

#include <cstdio>

#include "app/application.h"
#include "foundation/result_codes.h"
#include "gui/key_codes.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"

namespace {

constexpr const char* kSpriteKeys[CSudokuTheme::kSpriteCount] = {
    "emptyCell1",        "emptyCell2",       "choosenCell", "predefinedNumbers",
    "correctNumbers",    "incorrectNumbers", "pencilmarks", "numSelection"};

// A band of the board (0, 1, 2) is outer for 0 and 2.
bool OuterBand(int32_t index) { return index / 3 != 1; }

int32_t Wrap(int32_t value) { return (value + 9) % 9; }

}  // namespace

void CSudokuTheme::Release() {
  for (auto& sprite : m_Sprites) sprite.reset();
  for (auto& ink : ink_) ink.clear();
}

void CSudokuTheme::FindInk() {
  for (int32_t i = 0; i < kSpriteCount; ++i) {
    ink_[i].clear();
    const CeGLSprite* sprite = m_Sprites[i].get();
    if (sprite == nullptr || sprite->GetFrame(0) == nullptr) continue;
    for (int32_t frame = 0; frame < sprite->GetFrameCount(); ++frame) {
      SFrameInk ink{};
      const bool keyed = sprite->GetFrame(frame)->FindKeyedInk(&ink.rect);
      ink.flags = keyed ? EFX_COLORKEY : 0;
      ink_[i].push_back(ink);
    }
  }
}

void CSudokuTheme::DrawFrame(E2DSurface* surface, ESprite which, int32_t frame, int32_t x, int32_t y) const {
  const CeGLSprite* sprite = m_Sprites[which].get();
  const int32_t index = frame < 0 ? sprite->GetCurrentFrame() : frame;
  const std::vector<SFrameInk>& inks = ink_[which];
  if (index < 0 || static_cast<size_t>(index) >= inks.size()) {
    sprite->Draw(surface, frame, x, y, nullptr, EFX_COLORKEY);
    return;
  }
  const SFrameInk& ink = inks[static_cast<size_t>(index)];
  // A frame of the key alone draws nothing.
  if (ink.rect.right <= ink.rect.left) return;
  sprite->Draw(surface, index, x + ink.rect.left, y + ink.rect.top, &ink.rect, ink.flags);
}

int32_t CSudokuTheme::LoadTheme(int32_t number) {
  Release();
  char name[32];
  std::snprintf(name, sizeof name, "sudoku_theme_%d", static_cast<int>(number));
  const SIniSectionInfo* section = GetGamesIni().FindSection(name);
  if (section == nullptr) return CE_E_FAIL;
  auto fail = [this] {
    Release();
    return CE_E_FAIL;
  };
  for (int32_t i = 0; i < kSpriteCount; ++i) {
    const int32_t id = section->GetInt(kSpriteKeys[i], -1);
    if (id < 0) {
      // Only the cursor may be left out.
      if (i == kCursor) continue;
      return fail();
    }
    auto sprite = std::make_unique<CeGLSprite>();
    if (sprite->LoadFromResource(static_cast<uint32_t>(id)) != 0 || sprite->GetFrameCount() == 0) return fail();
    m_Sprites[i] = std::move(sprite);
  }
  if (m_Sprites[kCursor]) {
    m_Sprites[kCursor]->SetAnimation(1, section->GetInt("numSelectionAnimSpeed", 10), 1, 0, -1, 0);
  }
  // Frame d - 1 is digit d: a sheet of another length would draw wrong digits.
  for (ESprite digits : {kGivenDigits, kEnteredDigits, kWrongDigits, kPencilmarks}) {
    if (m_Sprites[digits]->GetFrameCount() != kDigitFrames) return fail();
  }
  if (!section->GetPoint("cellSize", &m_CellSize)) m_Sprites[kEmptyCell1]->GetSize(-1, &m_CellSize.x, &m_CellSize.y);
  // A cell without size would stack the board on one spot and make every
  // pen position miss; a theme that asks for it is refused.
  if (m_CellSize.x <= 0 || m_CellSize.y <= 0) return fail();
  if (!section->GetPoint("barFirstCellCoord", &m_BarFirstCell)) return fail();
  FindInk();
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
        DrawFrame(surface, kChosenCell, 0, cx, cy);
        if (!m_bChoosing && m_bCursorShown && m_Sprites[kCursor]) DrawFrame(surface, kCursor, -1, cx, cy);
      } else {
        const bool first = OuterBand(row) == OuterBand(column);
        DrawFrame(surface, first ? kEmptyCell1 : kEmptyCell2, -1, cx, cy);
      }
      const CSudokuCell* cell = puzzle.m_CellsField.GetCell(row, column);
      if (cell->m_nValue >= 1 && cell->m_nValue <= 9) {
        ESprite sheet = kEnteredDigits;
        if (cell->m_nState <= SUDOKU_STATE_FIXED) {
          sheet = kGivenDigits;
        } else if (cell->m_nState == SUDOKU_STATE_WRONG && showWrongValues == 1) {
          sheet = kWrongDigits;
        }
        DrawFrame(surface, sheet, cell->m_nValue - 1, cx, cy);
        continue;
      }
      for (int32_t k = 0; k < cell->GetCandidateCount(); ++k) {
        const int32_t mark = cell->GetCandidate(k);
        if (mark >= 1 && mark <= 9) DrawFrame(surface, kPencilmarks, mark - 1, cx, cy);
      }
    }
  }
}

void CSudokuTheme::HitCell(int32_t x, int32_t y, CSudokuPuzzle& puzzle) {
  m_bChoosing = false;
  m_bCursorShown = false;
  if (m_CellSize.x <= 0 || m_CellSize.y <= 0 || x < 0 || y < 0) return;
  const int32_t column = x / m_CellSize.x;
  const int32_t row = y / m_CellSize.y;
  // A position on a line between cells belongs to neither.
  if (column > 8 || row > 8 || x % m_CellSize.x == 0 || y % m_CellSize.y == 0) return;
  const CSudokuCell* cell = puzzle.m_CellsField.GetCell(row, column);
  if (cell == nullptr || cell->m_nState == SUDOKU_STATE_FIXED) return;
  m_Selection = efcPoint{column, row};
}

void CSudokuTheme::OnKey(int32_t code, CSudokuPuzzle& puzzle, const SSudokuMoveRules& rules,
                         SSudokuMoveReport* report) {
  m_bCursorShown = true;
  if (m_Selection.x == -1 && m_Selection.y == -1) {
    m_Selection = efcPoint{4, 4};
    return;
  }
  switch (code) {
    case CE_KEY_UP:
    case CE_KEY_DOWN:
      if (!m_bChoosing) m_Selection.y = Wrap(m_Selection.y + (code == CE_KEY_UP ? -1 : 1));
      break;
    case CE_KEY_LEFT:
    case CE_KEY_RIGHT:
      if (m_bChoosing) {
        m_nChosenDigit = Wrap(m_nChosenDigit + (code == CE_KEY_LEFT ? -1 : 1));
      } else {
        m_Selection.x = Wrap(m_Selection.x + (code == CE_KEY_LEFT ? -1 : 1));
      }
      break;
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
  if (m_Selection.x < 0 || m_Selection.x > 8 || m_Selection.y < 0 || m_Selection.y > 8) return;
  if (digit < 1 || digit > 9) return;
  ApplyDigit(digit, puzzle, rules, report);
}

bool CSudokuTheme::TickCursor() {
  CeGLSprite* cursor = m_Sprites[kCursor].get();
  if (!m_bCursorShown || cursor == nullptr) return false;
  cursor->Tick();
  if (cursor->GetCurrentFrame() == m_nLastCursorFrame) return false;
  m_nLastCursorFrame = cursor->GetCurrentFrame();
  return true;
}
