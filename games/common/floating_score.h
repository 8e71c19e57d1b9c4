// The floating score text of the fields that score each move (Numbers,
// Znax): after a move the points appear on a three-slice tile at the move's
// place, fade up to a top opacity and down again, then disappear; and the
// painter of a cell whose picture shrinks and fades as it vanishes. Layout
// keys of the field's section: "inc_scores_tile" and "dec_scores_tile" (the
// tiles behind points of 0 or more and behind negative points, each a
// sideways three-slice picture), "scores_show_param" (start opacity, top
// opacity, end opacity, opacity step per tick) and "scores_text_param"
// (extra width, text x offset, text y, font code).
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "foundation/geometry.h"
#include "gui/raw_image.h"
#include "gui/sprite.h"

struct SIniSectionInfo;
class E2DSurface;

class CFloatingScoreText {
 public:
  // Reads the keys; the tiles get their sideways three-slice mode.
  void Load(const SIniSectionInfo* section);
  // Shows the points centred on (x, y) of a field of the given size, kept
  // inside it. Nothing is shown without a font or when the surface cannot
  // be made.
  void Show(int32_t x, int32_t y, int32_t points, int32_t fieldWidth, int32_t fieldHeight);
  // One tick of the fade; true while the text is shown (repaint the field).
  bool Tick();
  // Draws the text at the field's origin (x, y) when shown.
  void Paint(E2DSurface* surface, int32_t x, int32_t y) const;
  void Hide() { m_bShown = false; }

  bool IsShown() const { return m_bShown; }
  int32_t Opacity() const { return m_nOpacity; }
  const efcRect& Place() const { return m_rcPlace; }
  const CString& Text() const { return m_strText; }
  // Which tile the text was drawn on: true for the tile of negative points.
  bool OnLossTile() const { return m_bLoss; }

 private:
  CeGLSprite m_sprGain;
  CeGLSprite m_sprLoss;
  int32_t m_ShowParam[4] = {0, 255, 0, 16};  // start, top, end, step
  int32_t m_TextParam[4] = {0, 0, 0, 0};     // extra width, text x, text y, font code
  CeGLSurface m_surfText;
  efcRect m_rcPlace{0, 0, 0, 0};
  CString m_strText;
  bool m_bShown = false;
  bool m_bLoss = false;
  int32_t m_nOpacity = 0;
  int32_t m_nStep = 0;
};

// Draws frame `frame` of a cell sprite at (x, y) shrunk by `level` pixels on
// every side, fading as it shrinks (opaque at 0, gone at half the frame's
// width). False when nothing is left to draw: the cell has vanished.
bool PaintVanishingCell(E2DSurface* surface, const CeGLSprite& sprite, int32_t frame, int32_t x, int32_t y,
                        int32_t level);
