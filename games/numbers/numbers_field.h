// Numbers' field window: it holds the board, paints it (digits, the blinking
// target at the cursor, the cursor's frame around the 3 x 3 block, vanishing
// digits, the wrong-move frame and the floating score text), and turns keys
// and pen into cursor moves. A move is made only through the accept message
// the game window handles; the pen never makes one by itself.
#pragma once

#include <cstdint>

#include "games/common/grid_cursor.h"
#include "games/common/score_text.h"
#include "games/common/wrong_move_frame.h"
#include "games/numbers/numbers_board.h"
#include "gui/sprite.h"
#include "resources/sound.h"

constexpr int32_t IDW_NUMBERS_FIELD = 20337;
// The accept button's id and the message the field and bar send the game
// window.
constexpr int32_t CMD_NUMBERS_ACCEPT = 20338;

class CNumbers_GameField : public CGridCursorField {
 public:
  explicit CNumbers_GameField(CNumbers_Board::RandomSource random);

  // CE_E_RESOURCE, CE_E_LAYOUT without "numbers_game_field" or parent,
  // CE_E_FAIL without "field_number_size" or the cell pictures.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  // A new board of the difficulty with its first target digit.
  int32_t StartLevel(int32_t difficulty, int32_t level) override;
  void PaintStaticBackground(E2DSurface* surface, int32_t x, int32_t y) override;
  int32_t SaveState(SIniSectionInfo* section) override;
  int32_t LoadState(SIniSectionInfo* section) override;

  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  // Each free cell of the board.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void OnTimer(int32_t tickMs) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;

  // The backdrop frame at each of the 81 cell positions.
  void PaintGrid(E2DSurface* surface, int32_t x, int32_t y);
  // Plays the target digit at the cursor with its sound, score text and
  // wrong-move frame.
  SNumbersMove MakeMove();
  void MoveCursorToPoint(int32_t x, int32_t y);
  void ShowScoreText(int32_t x, int32_t y, int32_t points);

  CNumbers_Board& Board() { return m_Board; }
  const CNumbers_Board& Board() const { return m_Board; }
  const CFloatingScoreText& ScoreText() const { return m_ScoreText; }
  const CWrongMoveFrame& WrongFrame() const { return m_WrongFrame; }
  int32_t CellWidth() const { return m_nCellWidth; }
  int32_t CellHeight() const { return m_nCellHeight; }

 protected:
  const char* SectionName() const override { return "numbers_game_field"; }
  void StepCursor(int32_t dx, int32_t dy) override;
  // Asks the game window for the move (select never plays by itself).
  int32_t SelectAtCursor() override;

 private:
  // The game window is both the active window and the focus.
  bool GameHasKeys() const;
  void PaintCell(E2DSurface* surface, const SNumbersCell& cell, int32_t x, int32_t y) const;
  void PaintCursorFrame(E2DSurface* surface, int32_t x0, int32_t y0) const;
  static void PlayOnce(CePlaySound& sound);

  CNumbers_Board m_Board;
  CeGLSprite m_sprNumbers;
  int32_t m_nCellWidth = 0;
  int32_t m_nCellHeight = 0;
  efcRect m_rcClip{0, 0, 0, 0};
  int32_t m_BorderOffset[4] = {0, 0, 0, 0};
  uint32_t m_clrBorder = 0;
  int32_t m_nBorderThick = 0;
  int32_t m_nBorderOpacity = 0;
  uint32_t m_clrBorder1 = 0;
  int32_t m_nBorder1Thick = 0;
  int32_t m_nBorder1Opacity = 0;
  CFloatingScoreText m_ScoreText;
  CWrongMoveFrame m_WrongFrame;
  int32_t m_nAcceptLock = 0;
  // Whether the last tick found the game holding the keys: the cursor shows
  // or goes when that changes.
  bool m_bHadKeys = false;
  CePlaySound m_GoodMove;
  CePlaySound m_WrongMove;
};
