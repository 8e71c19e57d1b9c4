// CZnax_GameField: the window Znax is played in. It reads the field's layout
// ("znax_game_field"), hands the board its size, records and cell size,
// turns taps and keys into selection steps with their sounds, score texts
// and wrong-move frame, ticks the board (vanishing cells, refills) and draws
// it with the selection marks and the keyboard cursor.
#pragma once

#include <cstdint>

#include "games/common/score_text.h"
#include "games/common/grid_cursor.h"
#include "games/common/wrong_move_frame.h"
#include "games/znax/znax_board.h"
#include "gui/sprite.h"
#include "resources/sound.h"

constexpr int32_t IDW_ZNAX_FIELD = 20399;

class CZnax_GameField : public CGridCursorField {
 public:
  explicit CZnax_GameField(CZnaxBoard& board);
  ~CZnax_GameField() override;

  // CE_E_RESOURCE; CE_E_LAYOUT without the section or parent, or for a
  // board the layout cannot make; CE_E_FAIL without "field_number_size" or
  // one of the pictures "items" (7 frames), "item_select", "cursor_img".
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t IsFocusable() override { return 0; }
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  // Each cell.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t StartLevel(int32_t difficulty, int32_t level) override;
  // The empty cell at every place of the board, into the game window's
  // background.
  void PaintStaticBackground(E2DSurface* surface, int32_t x, int32_t y) override;

  // A selection step and what the player sees and hears of it.
  SZnaxMove Select(int32_t column, int32_t row, efcPoint pen, int32_t assist);

  CZnaxBoard& Board() { return board_; }
  int32_t CellWidth() const { return cellWidth_; }
  int32_t CellHeight() const { return cellHeight_; }
  const CFloatingScoreText& ScoreText() const { return scoreText_; }
  const CWrongMoveFrame& WrongFrame() const { return wrongFrame_; }
  bool CursorDrawn() const;

 protected:
  const char* SectionName() const override { return "znax_game_field"; }
  void StepCursor(int32_t dx, int32_t dy) override;
  // Selects the cell under the cursor; 0 while the cursor is hidden.
  int32_t SelectAtCursor() override;

 private:
  static void PlayOnce(CePlaySound& sound);

  CZnaxBoard& board_;
  int32_t cellWidth_ = 1;
  int32_t cellHeight_ = 1;
  efcRect drawClip_{0, 0, 0, 0};
  CeGLSprite items_;
  CeGLSprite select_;
  CGridCursorPicture cursor_;
  CFloatingScoreText scoreText_;
  CWrongMoveFrame wrongFrame_;
  CePlaySound setMark_;
  CePlaySound goodMove_;
  CePlaySound wrongMove_;
};
