// The wrong-move frame: see wrong_move_frame.h.
#include "games/common/wrong_move_frame.h"

#include "gui/screens/background_painter.h"
#include "platform/surface.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"

// Three ways of drawing are chosen here: edge pictures only when the thickness is 0 and
// "wrong_move_tiles" gives four resource ids, otherwise a line at least 1 thick, with an
// eight-frame tile sprite preferred when it loads.
void CWrongMoveFrame::Load(const SIniSectionInfo* section) {
  if (section == nullptr) return;
  m_nTime = section->GetInt("wrong_move_time", m_nTime);
  // A negative time shows no frame, as 0 does, but no layout means one.
  if (m_nTime < 0) RefuseLayoutValue("CWrongMoveFrame::Load()", section, "wrong_move_time", "negative; no frame shows");
  section->GetRect("wrong_move_rect", &m_rcFrame);
  uint32_t color = 0;
  // Only the low 24 bits of the colour are kept.
  if (section->GetColor("wrong_move_color", &color)) m_clrFrame = color & 0xFFFFFF;
  m_nThick = section->GetInt("wrong_move_thick", m_nThick);
  int32_t edges[4] = {0, 0, 0, 0};
  m_bEdges = m_nThick == 0 && section->GetInt4("wrong_move_tiles", edges);
  if (m_bEdges) {
    for (int32_t i = 0; i < 4; ++i) {
      m_sprEdges[i].Release(1);
      // Left and right (0 and 2) stretch downwards, top and bottom sideways.
      if (edges[i] != 0 && m_sprEdges[i].LoadFromResource(static_cast<uint32_t>(edges[i])) == 0) {
        m_sprEdges[i].SetSliceMode(i % 2 == 0 ? 2 : 1);
      }
    }
    return;
  }
  // Without edge pictures a line of no thickness would never show; one of
  // less than none is damage.
  if (m_nThick < 0) RefuseLayoutValue("CWrongMoveFrame::Load()", section, "wrong_move_thick", "negative; 1 is used");
  if (m_nThick < 1) m_nThick = 1;
  // Paint uses frames 0 to 7 (corners and edges), so a sprite with fewer frames is refused and the
  // plain line is drawn.
  m_bTiles = section->GetValue("wrong_move_tiles") != nullptr &&
             section->LoadSprite(&m_sprTiles, "wrong_move_tiles", 0) == 1 && m_sprTiles.GetFrameCount() >= 8;
}

// A zero or negative time leaves nothing counting, so Paint draws nothing.
void CWrongMoveFrame::Start() { m_nTicksLeft = m_nTime > 0 ? m_nTime : 0; }

// True only on the tick that ends the frame: a time of 3 gives false, false, true, then false for
// as long as nothing restarts it.
bool CWrongMoveFrame::Tick() {
  if (m_nTicksLeft <= 0) return false;
  return --m_nTicksLeft == 0;
}

void CWrongMoveFrame::Paint(E2DSurface* surface, int32_t x, int32_t y) const {
  if (surface == nullptr || m_nTicksLeft <= 0) return;
  int32_t left = x + m_rcFrame.left;
  int32_t top = y + m_rcFrame.top;
  int32_t right = x + m_rcFrame.right;
  int32_t bottom = y + m_rcFrame.bottom;
  if (right <= left || bottom <= top) return;
  if (m_bEdges) {
    efcRect frame{left, top, right, bottom};
    DrawBorderSprites(surface, &frame, &m_sprEdges[0], &m_sprEdges[1], &m_sprEdges[2], &m_sprEdges[3]);
    return;
  }
  if (m_bTiles) {
    int32_t w = 0;
    int32_t h = 0;
    m_sprTiles.GetSize(0, &w, &h);
    // A frame 0 of no size falls through to the plain line.
    if (w > 0 && h > 0) {
      // The edge tiles start one tile in and stop short of the last, and the corners are drawn
      // after them: with left 0, right 40 and w 8, tiles go at 8, 16 and 24, and corners at 0 and
      // 32.
      for (int32_t tx = left + w; tx < right - w; tx += w) {
        m_sprTiles.Draw(surface, 1, tx, top);
        m_sprTiles.Draw(surface, 5, tx, bottom - h);
      }
      for (int32_t ty = top + h; ty < bottom - h; ty += h) {
        m_sprTiles.Draw(surface, 7, left, ty);
        m_sprTiles.Draw(surface, 3, right - w, ty);
      }
      m_sprTiles.Draw(surface, 0, left, top);
      m_sprTiles.Draw(surface, 2, right - w, top);
      m_sprTiles.Draw(surface, 4, right - w, bottom - h);
      m_sprTiles.Draw(surface, 6, left, bottom - h);
      return;
    }
  }
  // Four bars, top, bottom, left and right, that overlap at the corners.
  int32_t thick = m_nThick;
  ERect edges[4] = {
      {left, top, right, top + thick},
      {left, bottom - thick, right, bottom},
      {left, top, left + thick, bottom},
      {right - thick, top, right, bottom},
  };
  for (const ERect& edge : edges) surface->FillRect(&edge, m_clrFrame);
}
