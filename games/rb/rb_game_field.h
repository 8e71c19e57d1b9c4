// CRBGameField: the board RB is played on. It turns keys 1-4 and pen taps
// into pushes of the ball, steps the ball once a tick and answers each step
// with its sound and, for a lost try, the wrong-move frame; it paints the
// ball and the direction arrows over the tiles the game window keeps in its
// background.
#pragma once

#include <cstdint>

#include "games/common/game_frame.h"
#include "games/common/wrong_move_frame.h"
#include "games/rb/rb_theme.h"
#include "resources/sound.h"

class CRBGameWnd;

constexpr int32_t IDW_RB_FIELD = 20354;

class CRBGameField : public CGameFieldWnd {
 public:
  explicit CRBGameField(CRBGameWnd* game);

  // CE_E_RESOURCE, CE_E_LAYOUT without "rb_game_filed" or a game window.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t code) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  // The direction arrows, where they show.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void OnTimer(int32_t tickMs) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  // The floor and blocks of the current level into the game window's
  // background, at the field's place (x, y) there.
  void PaintStaticBackground(E2DSurface* surface, int32_t x, int32_t y) override;

  void ShowWrongMove();
  CRBTheme& Theme() { return theme_; }
  const CWrongMoveFrame& WrongMove() const { return wrongMove_; }
  // Where the ball was last painted, in the field (its top-left corner),
  // and the middle of it there, which pen pushes aim from.
  efcPoint LastBallPosition() const { return lastBall_; }
  efcPoint BallMiddle() const;

 protected:
  const char* SectionName() const override { return "rb_game_filed"; }

 private:
  static void PlayOnce(CePlaySound& sound);

  CRBGameWnd* game_;
  CRBTheme theme_;
  CWrongMoveFrame wrongMove_;
  efcPoint lastBall_{0, 0};
  CePlaySound goodMove_;
  CePlaySound wrongMoveSound_;
  CePlaySound wallHit_;
};
