// Drawing a column graph (graph_scale.h) the way both of its screens do: the
// assessment's history of marks and the training's index graph. The layout
// keys are the graph section's: "y_axis_text_rect", "mash_lines_color",
// "mash_lines_thick", "line_color", "line_thick" and "point_img".
#pragma once

#include <cstdint>

#include "foundation/geometry.h"

class CeGLFont;
class E2DSurface;
struct SColumnGraph;
struct SIniSectionInfo;

// The scale labels, top to bottom, one "y_axis_text_rect" row each, moved by
// (dx, dy).
void DrawColumnGraphLabels(E2DSurface* surface, const SIniSectionInfo& section, const SColumnGraph& graph,
                           CeGLFont* font, int32_t dx, int32_t dy);

// Within `area` (clipped to it): the grid's columns from x0, step apart (the
// oldest column of a scrolling graph lies left of the area and has none),
// and with `curve` the line through the shown values with a point on each;
// yTop and yBottom are the scale's ends below the area's top.
void DrawColumnGraphBody(E2DSurface* surface, const SIniSectionInfo& section, const SColumnGraph& graph,
                         const efcRect& area, int32_t x0, int32_t step, int32_t yTop, int32_t yBottom, bool curve);
