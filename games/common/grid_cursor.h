// The keyboard cursor of the game fields played on cells (Pairs, Znax,
// Numbers, AntHead). CGridCursorField holds their keys in one place: an
// arrow moves the cursor one step at once and, while held, again at the key
// repeat's pace; select acts where the cursor stands; letting go of any key
// stops the repeat. A field says what a step and a select mean on its board,
// and ticks the repeat only while its cursor is the player's, since a
// repeat must not walk a cursor nobody sees. CGridCursorPicture is the
// animated cursor picture the card fields draw over a cell.
#pragma once

#include <cstdint>

#include "games/common/game_frame.h"
#include "games/common/key_repeat.h"
#include "gui/sprite.h"

struct SIniSectionInfo;

class CGridCursorField : public CGameFieldWnd {
 public:
  // The logical select key; 1 to 4 are the arrows.
  static constexpr int32_t kSelectKey = 5;

  // An arrow: 1 (the step and its repeat start). Select: what the field's
  // select answers. Any other key: 0, for the game window to handle.
  int32_t OnKeyDown(int32_t code) override;
  // Always 1: the field holds the keys while the game window has them.
  int32_t OnKeyUp(int32_t code) override;

 protected:
  // Ticks between repeats once a held arrow repeats (see CKeyRepeat).
  explicit CGridCursorField(int32_t repeatStep = CKeyRepeat::kNextDelay) : repeat_(repeatStep) {}

  // The step of an arrow key (1 up, 2 down, 3 left, 4 right unless a field
  // turns them); false for any other key.
  virtual bool KeyDirection(int32_t code, int32_t* dx, int32_t* dy) const;
  // Moves the cursor one step, by a press or its repeat.
  virtual void StepCursor(int32_t dx, int32_t dy) = 0;
  // The select key: 1 when the field took it, 0 to leave it to others.
  virtual int32_t SelectAtCursor() = 0;

  // One tick of a held arrow: the step again when its time has come.
  void TickKeyRepeat();
  // A new level forgets the arrow held over the old one.
  void CancelKeyRepeat() { repeat_.Cancel(); }

 private:
  CKeyRepeat repeat_;
  // The step is the one of the press: a repeat keeps going the same way
  // even when the field turns its arrows meanwhile.
  int32_t repeatDx_ = 0;
  int32_t repeatDy_ = 0;
};

class CGridCursorPicture {
 public:
  // "cursor_img" and "cursor_anim" (first frame, frame step, ticks per
  // frame; the default's where the key is missing) of the field's section.
  // False when the picture does not load.
  bool Load(const SIniSectionInfo& section, const int32_t (&defaultAnim)[4]);
  // One tick of the animation; true when another frame shows.
  bool Tick();
  // Draws the cursor with its top left at (x, y).
  void Draw(E2DSurface* surface, int32_t x, int32_t y) const;

 private:
  CeGLSprite sprite_;
};
