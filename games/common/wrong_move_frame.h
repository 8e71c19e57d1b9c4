// The wrong-move frame of the game fields: after a wrong move a frame shows
// around a rectangle of the field for a while. Its layout keys, in the
// field's section: "wrong_move_time" (ticks it stays), "wrong_move_rect"
// (x y w h in the field), "wrong_move_color" (r g b a), "wrong_move_thick"
// (line width in pixels) and, for the fields that draw it with pictures,
// "wrong_move_tiles": either one picture whose frames are the corner and
// edge tiles (top-left, top, top-right, right, bottom-right, bottom,
// bottom-left, left), or, with a thickness of 0, four pictures for the left,
// top, right and bottom edges, each stretched along its edge (three-slice:
// left and right sliced downwards, top and bottom sideways).
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "gui/sprite.h"

struct SIniSectionInfo;
class E2DSurface;

class CWrongMoveFrame {
 public:
  // Reads the keys; missing ones keep their defaults (no time: never shown).
  void Load(const SIniSectionInfo* section);
  // Shows the frame for its time (again from the start when it shows).
  void Start();
  void Stop() { m_nTicksLeft = 0; }
  // One tick; true when the frame just disappeared (the caller repaints).
  bool Tick();
  bool IsShown() const { return m_nTicksLeft > 0; }
  int32_t TicksLeft() const { return m_nTicksLeft; }
  // Draws the frame at the field's origin (x, y) when shown.
  void Paint(E2DSurface* surface, int32_t x, int32_t y) const;

  int32_t m_nTime = 0;
  efcRect m_rcFrame{0, 0, 0, 0};
  uint32_t m_clrFrame = 0x0000FF;
  int32_t m_nThick = 2;
  CeGLSprite m_sprTiles;
  bool m_bTiles = false;
  // The four-edge form: left, top, right, bottom; a picture that does not
  // load leaves its edge bare.
  CeGLSprite m_sprEdges[4];
  bool m_bEdges = false;

 private:
  int32_t m_nTicksLeft = 0;
};
