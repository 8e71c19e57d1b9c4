// CRBTheme: the pictures RB's board is drawn with. The floor and block tile
// strip, the ball, the one-way arrow cells and the direction arrows that
// fade in beside the resting ball. A theme that does not load leaves the
// board unpainted but playable.
#pragma once

#include <cstdint>

#include "games/rb/rb_field.h"
#include "gui/sprite.h"

class CeIniParser;
class CRBGame;
class E2DSurface;

class CRBTheme {
 public:
  // Reads "rb_field_tile", "rb_ball", "rb_pointers" (all three needed) and
  // the optional "rb_arrows"; sets the run's cell size. 0, or CE_E_FAIL with
  // every sprite released.
  int32_t LoadFromLayout(const CeIniParser& games, SRBRunState* run);
  void ReleaseSprites();
  void Tick();
  bool Loaded() const { return loaded_; }

  // The floor and blocks, one cell apart, at the field's origin (x, y); an
  // arrow cell gets the floor, its picture comes with the pieces.
  void PaintBoard(E2DSurface* surface, int32_t x, int32_t y, const CRBField& field) const;
  // The arrow cells in their current frames, the ball and, while they show
  // and the board holds the focus, the direction arrows it may take.
  void PaintPieces(E2DSurface* surface, int32_t x, int32_t y, const CRBGame& game, bool focused = true) const;

  efcPoint BallSize() const;
  // Where the direction arrow toward `direction` shows now, in the field;
  // false while it does not (the ball rolls, the arrows wait for their
  // delay or are not yet seen at all, the board lacks the focus, or no way
  // leads there). What the arrows are painted by and what the pen is
  // offered both ask this.
  bool ArrowRect(const CRBGame& game, ERBDirection direction, bool focused, efcRect* rect) const;

 private:
  CeGLSprite tiles_;
  CeGLSprite ball_;
  CeGLSprite pointers_[4];  // cells entered from the left, right, top, bottom
  CeGLSprite arrows_[4];    // up, down, left, right beside the ball
  bool arrowsLoaded_ = false;
  efcPoint arrowSpace_{0, 0};
  // The cell the ball moves in ("cellSize", else the tile's frame size): the
  // tiles lie one cell apart whatever their pictures' size.
  efcPoint cell_{0, 0};
  int32_t emptyFrame_ = 0;
  int32_t blockFrame_ = 1;
  bool loaded_ = false;
};
