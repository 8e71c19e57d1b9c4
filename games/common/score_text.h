// The floating score text of the fields that count points per move (Numbers,
// Znax): after a move its points ("+60", "-20", "0") show on a three-slice
// tile at the cell, solid, for as long as its opacity ramp takes to rise to
// the top and fall again (the ramp times it; the text is never see-through,
// or the board beneath would read as part of it). Gain and loss
// have their own tiles ("inc_scores_tile", "dec_scores_tile"), so the sign
// shows in shape as well as in the text. The layout keys of the field's
// section: "scores_show_param" (start, top, end opacity, step per tick) and
// "scores_text_param" (extra width, text x, text y, font code).
//
// The vanishing-cell painter beside it draws a cell's picture shrunk by a
// level on every side and faded as it shrinks.
#pragma once

#include <cstdint>

#include "foundation/geometry.h"
#include "gui/raw_image.h"
#include "gui/sprite.h"

struct SIniSectionInfo;
class CeWnd;

// The ring drawn around the score's glyphs (white).
constexpr ECOLOR kScoreOutlineColor = 0x00FFFFFF;

class CFloatingScoreText {
 public:
  CFloatingScoreText() = default;
  CFloatingScoreText(const CFloatingScoreText&) = delete;
  CFloatingScoreText& operator=(const CFloatingScoreText&) = delete;

  // The tiles and parameters of the field's section; the tiles that load
  // stretch sideways.
  void Load(const SIniSectionInfo* section);
  // Shows the points centred at (x, y) of a field of the given size, kept
  // inside it; the font comes through the window's font lookup. Nothing is
  // shown without a font or a surface (the last text goes either way).
  void Show(CeWnd* wnd, int32_t x, int32_t y, int32_t points, int32_t fieldWidth, int32_t fieldHeight);
  void Hide();
  // One tick of the fade; true while shown (the field repaints meanwhile).
  bool Tick();
  // Blits the text, solid, at the field's origin (x0, y0).
  void Paint(E2DSurface* surface, int32_t x0, int32_t y0) const;

  bool IsShown() const { return m_bShown; }
  int32_t Opacity() const { return m_nOpacity; }
  // Where the text lies in the field.
  const efcRect& Place() const { return m_rcPlace; }
  // Which tile the last text was drawn on: true for the loss tile.
  bool ShowsLoss() const { return m_bLoss; }

  int32_t m_ShowParam[4] = {0, 255, 0, 16};  // start, top, end, step
  int32_t m_TextParam[4] = {0, 0, 0, 0};     // extra width, text x, text y, font

 private:
  CeGLSprite m_sprInc;
  CeGLSprite m_sprDec;
  bool m_bInc = false;
  bool m_bDec = false;
  CeGLSurface m_surfText;
  efcRect m_rcPlace{0, 0, 0, 0};
  bool m_bShown = false;
  bool m_bLoss = false;
  int32_t m_nOpacity = 0;
  int32_t m_nStep = 0;
};

// Opacity of a cell shrunk by `level` pixels on each side of a picture
// `frameWidth` wide: opaque at rest, clear when half the width is gone.
int32_t VanishingOpacity(int32_t level, int32_t frameWidth);
// Draws frame `frame` of the sprite shrunk by `level` on every side of the
// cell at (x, y) and faded; false when nothing is left to draw.
bool PaintVanishingCell(E2DSurface* surface, const CeGLSprite& sprite, int32_t frame, int32_t x, int32_t y,
                        int32_t level);
