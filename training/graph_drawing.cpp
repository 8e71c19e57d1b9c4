// The column graphs' shared drawing (see graph_drawing.h).
#include "training/graph_drawing.h"

#include <algorithm>

#include "foundation/cstring.h"
#include "foundation/fixed.h"
#include "gui/drawing.h"
#include "gui/font.h"
#include "gui/sprite.h"
#include "resources/ini_parser.h"
#include "training/graph_scale.h"

void DrawColumnGraphLabels(E2DSurface* surface, const SIniSectionInfo& section, const SColumnGraph& graph,
                           CeGLFont* font, int32_t dx, int32_t dy) {
  // Without a font no labels are drawn.
  if (font == nullptr) return;
  efcRect cell{};
  section.GetRect("y_axis_text_rect", &cell);
  // Labels are centred in the cell's width and stacked one cell height apart. With the cell's top
  // at 10 and a height of 20, label k=2 is drawn at y 50 plus dy.
  const int32_t cellHeight = cell.bottom - cell.top;
  for (size_t k = 0; k < graph.labels.size(); ++k) {
    CString label;
    label.Format(L"%d", graph.labels[k]);
    DrawText(surface, dx + cell.left + (cell.right - cell.left) / 2,
             dy + cell.top + static_cast<int32_t>(k) * cellHeight, label.GetString(), font, CE_TEXT_CENTER, 0, 0);
  }
}

void DrawColumnGraphBody(E2DSurface* surface, const SIniSectionInfo& section, const SColumnGraph& graph,
                         const efcRect& area, int32_t x0, int32_t step, int32_t yTop, int32_t yBottom, bool curve) {
  // The caller's clip is saved and restored at the end, so the grid and the line stay inside the
  // area without changing later drawing.
  ERect savedClip{};
  surface->GetClipRect(&savedClip);
  const ERect clip{area.left, area.top, area.right, area.bottom};
  surface->SetClipRect(&clip);
  uint32_t gridColor = 255;
  section.GetColor("mash_lines_color", &gridColor);
  // A damaged thickness is held to 0 to 64. Each grid line is made of that many one-pixel columns,
  // drawn rightwards from its x.
  const int32_t gridThick = std::clamp(section.GetInt("mash_lines_thick", 0), 0, 64);
  // A scrolling graph starts at column 1 because its oldest column lies left of the area.
  for (int32_t i = graph.scrolling ? 1 : 0; i < graph.columns; ++i) {
    for (int32_t t = 0; t < gridThick; ++t) {
      const int32_t x = x0 + i * step + t;
      const ERect line{x, area.top, x + 1, area.bottom};
      surface->FillRect(&line, gridColor);
    }
  }
  if (curve) {
    uint32_t lineColor = 255;
    section.GetColor("line_color", &lineColor);
    const int32_t thick = std::clamp(section.GetInt("line_thick", 1), 0, 32);
    CeGLSprite point;
    const bool hasPoint = section.LoadSprite(&point, "point_img", 0) && point.GetFrameCount() > 0;
    int32_t pointWidth = 0;
    int32_t pointHeight = 0;
    if (hasPoint) point.GetSize(0, &pointWidth, &pointHeight);
    const efcFixed half(0, 50000);
    // Each value is joined to the next by a segment one step to the right; the last value has no
    // segment, only its point.
    for (size_t i = 0; i < graph.shown.size(); ++i) {
      const efcFixed x(x0 + static_cast<int32_t>(i) * step);
      const efcFixed y = ColumnGraphY(graph, graph.shown[i], yTop, yBottom, area.top);
      if (i + 1 < graph.shown.size()) {
        const efcFixed nextY = ColumnGraphY(graph, graph.shown[i + 1], yTop, yBottom, area.top);
        DrawThickLineAA(surface, x, y, x + efcFixed(step), nextY, lineColor, thick);
      }
      if (hasPoint) {
        // The point picture is centred on the value, and half is added before ToInt to round. A
        // 9-pixel-wide point at x 100 has its left at (100 - 4.5 + 0.5), which is 96.
        const int32_t left = (x - efcFixed(pointWidth) / efcFixed(2) + half).ToInt();
        const int32_t top = (y - efcFixed(pointHeight) / efcFixed(2) + half).ToInt();
        point.Draw(surface, 0, left, top, nullptr, EFX_COLORKEY);
      }
    }
  }
  surface->SetClipRect(&savedClip);
}
