// AntHead's bottom bar: see anthead_bottom_bar.h.
#include "games/anthead/anthead_bottom_bar.h"

#include <algorithm>
#include <cstdio>
#include <memory>

#include "games/anthead/anthead_field_model.h"
#include "gui/drawing.h"
#include "gui/raw_image.h"
#include "app/application.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

CAntHead_GameMenuBottom::CAntHead_GameMenuBottom() {
  // A tap on the bar gives the game window back the keys.
  m_bReactivateOnPen = true;
}

// Runs the frame's own creation first and returns its non-zero code unchanged; m_pSection then
// stays null, so DrawTargetFeatures draws nothing.
int32_t CAntHead_GameMenuBottom::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const int32_t created = CGameBarWnd::CreateFromLayout(id, rect, parent, flags);
  if (created != 0) return created;
  const SIniSectionInfo* section = GetGamesIni().FindSection(SectionName());
  m_pSection = section;
  // vert_tile stacks the cells top to bottom instead of left to right, and also picks the border
  // tile's slice mode (2 or 1).
  m_bVertTile = section->GetBool("vert_tile", 0) != 0;
  section->GetRect("items_rect", &m_rcItems);
  section->GetInt4("borders_offset", m_BordersOffset);
  // Borders are drawn only if the tile loaded (1) and accepted its slice mode (0).
  m_bBorders = section->LoadSprite(&m_sprBorders, "borders_tile", 0) == 1 &&
               m_sprBorders.SetSliceMode(m_bVertTile ? 2 : 1) == 0;
  section->LoadSprite(&m_sprSeparator, "separator", 0);
  section->LoadSprite(&m_sprAntennas, "antennas", 0);
  section->LoadSprite(&m_sprShapes, "shapes", 0);
  section->LoadSprite(&m_sprTextures, "textures", 0);
  section->LoadSprite(&m_sprColorShape, "color_shape_a", 0);
  // Emptied first, so creating the bar again does not append. Keys color1, color2 and so on are
  // read until the first missing one, so a gap ends the list.
  m_arrColors.SetSize(0);
  for (int32_t d = 1; d <= kAntHeadMaxFeatureValues; ++d) {
    char key[16];
    std::snprintf(key, sizeof key, "color%d", static_cast<int>(d));
    uint32_t colour = 0;
    if (!section->GetColor(key, &colour)) break;
    m_arrColors.Add(colour);
  }
  return 0;
}

// Centres the row of cells on the bar's middle; each cell has the size of items_rect and keeps its
// offset across the bar. Example: a bar from 0 to 400, cells 60 wide and 3 cells give cell 0 at
// 200 - 90 = 110, cell 1 at 170 and cell 2 at 230 to 290.
efcRect CAntHead_GameMenuBottom::CellRect(int32_t index, int32_t cells) const {
  const efcRect& bar = m_rcWnd;
  const int32_t w = m_rcItems.right - m_rcItems.left;
  const int32_t h = m_rcItems.bottom - m_rcItems.top;
  if (m_bVertTile) {
    const int32_t top = bar.top + (bar.bottom - bar.top) / 2 - cells * h / 2 + index * h;
    return {bar.left + m_rcItems.left, top, bar.left + m_rcItems.right, top + h};
  }
  const int32_t left = bar.left + (bar.right - bar.left) / 2 - cells * w / 2 + index * w;
  return {left, bar.top + m_rcItems.top, left + w, bar.top + m_rcItems.bottom};
}

// Odd leftover pixels round the frame's position down.
void CAntHead_GameMenuBottom::DrawCentred(E2DSurface* surface, const CeGLSprite& sprite, int32_t frame,
                                          const efcRect& cell) const {
  int32_t w = 0, h = 0;
  sprite.GetSize(frame, &w, &h);
  sprite.Draw(surface, frame, (cell.left + cell.right - w) / 2, (cell.top + cell.bottom - h) / 2);
}

int32_t CAntHead_GameMenuBottom::DrawTargetFeatures(E2DSurface* surface, int32_t cells, uint32_t filter) {
  if (surface == nullptr || m_pSection == nullptr || filter == 0 || cells < 1) return 0;
  const efcRect first = CellRect(0, cells);
  const efcRect last = CellRect(cells - 1, cells);
  // The border frame spans from the first cell's top-left to the last cell's bottom-right, widened
  // by borders_offset as left, top, right and bottom.
  if (m_bBorders) {
    const int32_t* o = m_BordersOffset;
    m_sprBorders.DrawStretched(surface, -1, first.left - o[0], first.top - o[1],
                               last.right - first.left + o[0] + o[2], last.bottom - first.top + o[1] + o[3],
                               EFX_COLORKEY);
  }
  SAntHeadCell shown[4];
  // Capped at `cells`, so no feature is drawn outside the frame; features come in the order
  // antenna, shape, colour, texture.
  const int32_t count = std::min(AntHeadShownFeatures(filter, shown), cells);
  for (int32_t i = 0; i < count; ++i) {
    const efcRect cell = CellRect(i, cells);
    // The separator sits on the cell's leading edge, starting from the bar's own edge.
    if (i > 0) {
      if (m_bVertTile) {
        m_sprSeparator.Draw(surface, -1, m_rcWnd.left, cell.top);
      } else {
        m_sprSeparator.Draw(surface, -1, cell.left, m_rcWnd.top);
      }
    }
    switch (shown[i].kind) {
      case EAntHeadCell::kAntenna:
        DrawCentred(surface, m_sprAntennas, shown[i].frame, cell);
        break;
      case EAntHeadCell::kShape:
        DrawCentred(surface, m_sprShapes, shown[i].frame, cell);
        break;
      case EAntHeadCell::kTexture:
        DrawCentred(surface, m_sprTextures, shown[i].frame, cell);
        break;
      // A colour value d uses entry d - 1, which was read from key "color<d>". A missing mask, a
      // value outside the loaded colours or a failed surface leaves the cell empty.
      case EAntHeadCell::kColour: {
        CeGLSurface* mask = m_sprColorShape.GetFrame(m_sprColorShape.GetCurrentFrame());
        const int32_t d = shown[i].frame;
        if (mask == nullptr || d < 1 || d > m_arrColors.GetSize()) break;
        const int32_t w = static_cast<int32_t>(mask->GetWidth());
        const int32_t h = static_cast<int32_t>(mask->GetHeight());
        CeGLSurface fill;
        if (fill.Create(static_cast<uint32_t>(w), static_cast<uint32_t>(h), surface->GetFormat()) != 0) break;
        fill.FillRect(nullptr, m_arrColors[d - 1]);
        BlitMasked(surface, (cell.left + cell.right - w) / 2, (cell.top + cell.bottom - h) / 2, &fill, nullptr, mask,
                   nullptr, 0, 0);
        break;
      }
    }
  }
  // The count can be less than `cells`, down to zero.
  return count;
}
