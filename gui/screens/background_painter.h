// Backgrounds described by layout sections: screens and game windows paint
// their panels, edge tiles and frames from a section instead of from code.
// Also the small placement helpers screens and bars use while they arrange
// themselves. (Relative layout sizes, ResolveRelativeRect, live with the
// controls, whose layout loading is their main user.)
#pragma once

#include <cstdint>

#include "foundation/array.h"
#include "foundation/geometry.h"
#include "platform/surface.h"

class CeGLSprite;
class CeWnd;
struct SIniSectionInfo;

// Paints the section into the surface, in this order: the main fill
// ("fill_color", "fill_rect", "fill_transparent"), the four three-slice edge
// tiles along "tile_rect", the further fills "f<n>_..." up to "fill_count",
// and the frames "b<n>_..." growing outwards from "start_b_rect". A missing
// key or an image that cannot be used skips only its own element. 1, or 0
// when the surface or the section is missing.
int32_t PaintBackground(E2DSurface* surface, const SIniSectionInfo* section);

// The main fill, the edge tiles and the frames of such a section (not the
// further fills) with every rectangle moved by (x, y): a picture painted over
// a window at its paint origin.
int32_t PaintBackgroundAt(E2DSurface* surface, const SIniSectionInfo* section, int32_t x, int32_t y);

// Lays the given sprites (each optional, slice mode set by the caller) along
// the edges of the rectangle as PaintBackground lays its tiles, and leaves
// the rectangle shrunk or grown to what was drawn. 1, or 0 without a surface.
int32_t DrawBorderSprites(E2DSurface* surface, efcRect* rect, const CeGLSprite* left, const CeGLSprite* top,
                          const CeGLSprite* right, const CeGLSprite* bottom);

// Moves the window (size kept) dx and dy beside the anchor: a positive
// offset measures outwards from the anchor's right or bottom edge, a negative
// one from its left or top edge. Without a valid anchor the distances count
// inwards from the parent's edges. 0 along an axis leaves it. 1 when done or
// nothing to do; 0 when the window or the parent it needs is missing.
int32_t PlaceBeside(CeWnd* anchor, CeWnd* wnd, int32_t dx, int32_t dy);

// A diagnostic line: the text in built-in font 2 (fontFlag set) or 0 over a
// half-transparent box from the surface's left edge. Answers the line
// height (the font height + 1; 9 without a font).
int32_t DrawDebugLabel(E2DSurface* surface, int32_t y, const wchar_t* text, ECOLOR color, int32_t fontFlag);

// Moves the window (size kept) against side 0 left, 1 right, 2 top or
// 3 bottom of the reference's area (null: the parent's). Other sides only
// invalidate.
void AlignToEdge(CeWnd* wnd, CeWnd* reference, int32_t side);

// Orders windows by layer, lowest first (qsort comparator over CeWnd*).
int CompareWndLayer(const void* a, const void* b);
void SortWndsByLayer(efcArray<CeWnd*, CeWnd*>& windows);
