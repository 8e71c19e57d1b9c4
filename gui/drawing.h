// Drawing beyond the platform's fills, lines and blits: anti-aliased lines of
// any width in fixed-point coordinates (graphs, the Geometry game's figures), a
// blit through an alpha mask (anti-aliased glyphs, masked textures) and a
// scaled blit of one rectangle into another (scaled sprite frames). Everything
// draws into a surface and respects its clip rectangle.
#pragma once

#include <cstdint>

#include "foundation/fixed.h"
#include "platform/surface.h"
#include "platform/types.h"

// Integer part, truncated toward zero, and what is left (with the sign of x).
int32_t FixedIntPart(efcFixed x);
efcFixed FixedFracPart(efcFixed x);

// Wu's anti-aliased line between two points; one platform pixel call per
// plotted pixel, so a line outside the surface is clipped there.
void DrawLineAA(E2DSurface* surface, efcFixed x0, efcFixed y0, efcFixed x1, efcFixed y1, ECOLOR color);
// The same `width` pixels thick; width 1 is DrawLineAA, below 1 draws nothing.
void DrawThickLineAA(E2DSurface* surface, efcFixed x0, efcFixed y0, efcFixed x1, efcFixed y1, ECOLOR color,
                     int32_t width);

// Blit flags this unit reads itself (the rest go to the platform unchanged).
constexpr uint32_t CE_BLIT_SOLID = 2;    // draw the colour in the flag value, not a source
constexpr uint32_t CE_BLIT_OPACITY = 8;  // flag value bits 24-31 are an opacity (masked blits)

// Draws source pixels (or, with flag 2, the value's colour) at x, y through the
// coverage of a mask: an 8-bit mask or the green of a 5-6-5 one. Rectangles
// may be null (the surface's clip rectangle). Without a mask this is the
// platform blit. 0 drawn or nothing to draw; 4 a surface without pixels or
// neither source nor flag 2; 12 a surface cannot be locked; 3 the source's
// layout differs from the destination's or the mask is neither 8-bit nor 5-6-5.
int32_t BlitMasked(E2DSurface* destination, int32_t x, int32_t y, E2DSurface* source, const ERect* sourceRect,
                   E2DSurface* mask, const ERect* maskRect, uint32_t flags, uint32_t value);

// Draws the source rectangle scaled into the destination rectangle (null: the
// clip rectangles); sizes within one pixel of each other are drawn unscaled.
// CE_E_LAYOUT without a source; 0 for an empty or outside rectangle; else the
// platform's transform blit result.
int32_t StretchBlit(E2DSurface* destination, const ERect* destinationRect, const E2DSurfaceBase* source,
                    const ERect* sourceRect, uint32_t flags, uint32_t value, int32_t angle, int32_t extra);

// Fills `area` except `hole` (FillRect's colour, flags and value), in at most
// four bands around it. A translucent shade under a screen's opaque picture
// would only be painted over, and over the whole screen it is the dearest
// fill there is.
void FillAround(E2DSurface* surface, const ERect& area, const ERect& hole, ECOLOR color, uint32_t flags = 0,
                uint32_t value = 0);

// Inverts the pixels along a rectangle's outline (16- and 32-bit surfaces).
void XorRect(E2DSurface* surface, const ERect* rect);
