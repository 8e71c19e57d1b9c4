// AntHead's bottom bar: the row of features the player looks for. The bar
// draws nothing itself; the game window asks it to draw the current board's
// features into the window's background, so a repaint is one blit.
#pragma once

#include <cstdint>

#include "foundation/array.h"
#include "games/common/game_frame.h"
#include "gui/sprite.h"

class E2DSurface;

class CAntHead_GameMenuBottom : public CGameBarWnd {
 public:
  CAntHead_GameMenuBottom();

  // The frame's creation, then the bar's pictures and colours.
  int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) override;

  // Draws a frame sized for `cells` cells and, in its first cells, the
  // features the filter shows (antenna, shape, colour, texture), with a
  // separator before every cell but the first; answers how many features
  // were drawn. Coordinates are the game window's.
  int32_t DrawTargetFeatures(E2DSurface* surface, int32_t cells, uint32_t filter);

  // Where cell `index` of `cells` lies, in the game window's coordinates.
  efcRect CellRect(int32_t index, int32_t cells) const;

 protected:
  const char* SectionName() const override { return "ant_head_bottom"; }

 private:
  void DrawCentred(E2DSurface* surface, const CeGLSprite& sprite, int32_t frame, const efcRect& cell) const;

  const SIniSectionInfo* m_pSection = nullptr;
  bool m_bVertTile = false;
  efcRect m_rcItems{0, 0, 0, 0};
  int32_t m_BordersOffset[4] = {0, 0, 0, 0};
  bool m_bBorders = false;
  CeGLSprite m_sprBorders;
  CeGLSprite m_sprSeparator;
  CeGLSprite m_sprAntennas;
  CeGLSprite m_sprShapes;
  CeGLSprite m_sprTextures;
  CeGLSprite m_sprColorShape;
  efcArray<uint32_t, uint32_t> m_arrColors;
};
