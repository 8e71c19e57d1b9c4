// CSudokuTheme: the pictures of the Sudoku board ("sudoku_theme_<n>" of the
// games layout set) and what only the interface needs: the selected cell,
// the keyboard's number choosing, the pencil mode and the cursor animation.
// It paints a puzzle and turns pen positions and keys into the puzzle's
// moves; the board window (sudoku_board_wnd.h) owns one and plays the
// sounds the moves report.
#pragma once

#include <cstdint>
#include <memory>

#include "foundation/geometry.h"
#include "games/sudoku/sudoku_puzzle.h"
#include "gui/sprite.h"

class E2DSurface;

class CSudokuTheme {
 public:
  // The theme's pictures, in the order the layout lists them.
  enum ESprite : int32_t {
    kEmptyCell1,
    kEmptyCell2,
    kChosenCell,
    kGivenDigits,
    kEnteredDigits,
    kWrongDigits,
    kPencilmarks,
    kCursor,
    kSpriteCount
  };
  static constexpr int32_t kDigitFrames = 9;

  CSudokuTheme() = default;
  ~CSudokuTheme() { Release(); }
  CSudokuTheme(const CSudokuTheme&) = delete;
  CSudokuTheme& operator=(const CSudokuTheme&) = delete;

  // 0, or CE_E_FAIL with every picture released (nothing is drawn then).
  int32_t LoadTheme(int32_t number);
  void Release();
  bool IsLoaded() const { return m_Sprites[kEmptyCell1] != nullptr; }
  const CeGLSprite* Sprite(ESprite which) const { return m_Sprites[which].get(); }

  // Nine rows of nine cells from (x, y); wrong entries look wrong only when
  // showWrongValues is 1.
  void PaintBoard(E2DSurface* surface, int32_t x, int32_t y, CSudokuPuzzle& puzzle, int32_t showWrongValues) const;
  // A pen position relative to the board: the cell strictly inside becomes
  // the selection unless it is a given.
  void HitCell(int32_t x, int32_t y, CSudokuPuzzle& puzzle);
  // Logical keys 1-5; Select enters the chosen digit on its second press.
  void OnKey(int32_t code, CSudokuPuzzle& puzzle, const SSudokuMoveRules& rules, SSudokuMoveReport* report);
  // Digit 1-9 into the selected cell (a pencil mark in pencil mode).
  void EnterDigit(int32_t digit, CSudokuPuzzle& puzzle, const SSudokuMoveRules& rules, SSudokuMoveReport* report);
  // One tick of the cursor animation: true when its frame changed.
  bool TickCursor();

  int32_t m_nChosenDigit = 0;  // digit - 1 offered while choosing
  bool m_bChoosing = false;
  bool m_bCursorShown = false;
  efcPoint m_CellSize{0, 0};
  efcPoint m_BarFirstCell{0, 0};
  efcPoint m_Selection{4, 4};  // x the column, y the row
  bool m_bPencilMode = false;
  int32_t m_nLastCursorFrame = -1;

 private:
  void ApplyDigit(int32_t digit, CSudokuPuzzle& puzzle, const SSudokuMoveRules& rules, SSudokuMoveReport* report);

  std::unique_ptr<CeGLSprite> m_Sprites[kSpriteCount];
};
