// Anti-aliased lines, masked blits and scaled blits.
#include "gui/drawing.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <utility>

#include "foundation/result_codes.h"

int32_t FixedIntPart(efcFixed x) { return x.ToInt(); }

// With x = -1.25 the integer part is -1, so this leaves -0.25; the fraction carries x's sign,
// which is why the weights can leave the 0..1 range near negative coordinates.
efcFixed FixedFracPart(efcFixed x) { return x - efcFixed(x.ToInt()); }

namespace {

// Used as 0.5: adding it before truncating picks the column an end point falls in, so an end at x
// = 2.6 lands in column 3.
const efcFixed kHalf = efcFixed(0, 50000);
const efcFixed kOne = efcFixed(1);

// Opacity of a weight. Weights above 1 or below 0 happen near negative
// coordinates (the end gap uses a signed fraction); they are held to the
// opacity range instead of wrapping into an unrelated value.
uint32_t OpacityOf(efcFixed weight) {
  // A weight of 0.5 gives 127 (127.5 truncated); a weight of 1.2 would give 306 and is held to
  // 255.
  int32_t o = FixedIntPart(weight * efcFixed(255));
  return static_cast<uint32_t>(std::clamp(o, 0, 255));
}

// One plotted point of a line walked along u (x, or y for a steep line).
void Plot(E2DSurface* surface, bool steep, int32_t u, int32_t v, ECOLOR color, efcFixed weight) {
  // A steep line was walked with x and y exchanged by Orient, so the coordinates are exchanged
  // back here before the pixel is put.
  if (steep)
    surface->PutPixel(v, u, color, EFX_OPACITY, OpacityOf(weight));
  else
    surface->PutPixel(u, v, color, EFX_OPACITY, OpacityOf(weight));
}

// Flags 0 put the colour at full strength; the thick line uses this for the rows inside its band.
void PlotSolid(E2DSurface* surface, bool steep, int32_t u, int32_t v, ECOLOR color) {
  if (steep)
    surface->PutPixel(v, u, color, 0, 0);
  else
    surface->PutPixel(u, v, color, 0, 0);
}

// The columns Wu's algorithm plots: each end and every column between them,
// with the row of the line's centre and the weights of that row and the next.
struct LineColumn {
  // The column along the walk; row is the integer part of the line's centre there, upper the
  // weight for that row and lower the weight for row + 1.
  int32_t u;
  int32_t row;
  efcFixed upper;
  efcFixed lower;
};

struct LineWalk {
  bool steep = false;
  efcFixed x0, y0, x1, y1, gradient;
};

// Steps 3 to 5 of the line: the steep exchange, left-to-right order, gradient.
LineWalk Orient(efcFixed x0, efcFixed y0, efcFixed x1, efcFixed y1) {
  LineWalk walk;
  efcFixed dx = x1 - x0, dy = y1 - y0;
  // Equal magnitudes count as steep.
  walk.steep = !(dx.Abs() > dy.Abs());
  if (walk.steep) {
    std::swap(x0, y0);
    std::swap(x1, y1);
    std::swap(dx, dy);
  }
  // Walking left to right lets WalkColumns step u by one from the first end to the second; dx and
  // dy are worked out again because the exchange changed their signs.
  if (x0 > x1) {
    std::swap(x0, x1);
    std::swap(y0, y1);
    dx = x1 - x0;
    dy = y1 - y0;
  }
  walk.x0 = x0;
  walk.y0 = y0;
  walk.x1 = x1;
  walk.y1 = y1;
  // After the steep exchange |dx| is at least |dy|, so the gradient lies in -1..1; callers return
  // early when dx and dy are both zero, and if only one is zero the walk's dx is the other one.
  // For (0,0) to (4,2) the line is not steep and the gradient is 0.5.
  walk.gradient = dy / dx;
  return walk;
}

template <typename Visit>
void WalkColumns(const LineWalk& walk, Visit&& visit) {
  const efcFixed g = walk.gradient;
  // First end.
  efcFixed xe = efcFixed(FixedIntPart(walk.x0 + kHalf));
  efcFixed ye = walk.y0 + g * (xe - walk.x0);
  efcFixed gap = kOne - FixedFracPart(walk.x0 + kHalf);
  int32_t px1 = FixedIntPart(walk.x0 + kHalf);
  visit(LineColumn{px1, FixedIntPart(ye), (kOne - FixedFracPart(ye)) * gap, FixedFracPart(ye) * gap});
  // The middle columns start one gradient step past the first end's y, so the first middle column
  // of the example has intery 0.5: row 0 gets 0.5 and row 1 gets 0.5.
  efcFixed intery = ye + g;
  // Second end: its gap uses the fraction of x1 - 0.5, not of x1 + 0.5.
  xe = efcFixed(FixedIntPart(walk.x1 + kHalf));
  ye = walk.y1 + g * (xe - walk.x1);
  // In the example the second end is column 4, row 2, with a gap of 1 - 0.5, so its weights are
  // 0.5 and 0.
  gap = kOne - FixedFracPart(walk.x1 - kHalf);
  int32_t px2 = FixedIntPart(walk.x1 + kHalf);
  visit(LineColumn{px2, FixedIntPart(ye), (kOne - FixedFracPart(ye)) * gap, FixedFracPart(ye) * gap});
  // When both ends round to the same column, that column is visited twice and this loop visits
  // none. In the example, columns 1, 2 and 3 get rows 0, 1 and 1, with upper weights 0.5, 1 and
  // 0.5.
  for (int32_t x = px1 + 1; x < px2; ++x) {
    visit(LineColumn{x, FixedIntPart(intery), kOne - FixedFracPart(intery), FixedFracPart(intery)});
    intery = intery + g;
  }
}

}  // namespace

void DrawLineAA(E2DSurface* surface, efcFixed x0, efcFixed y0, efcFixed x1, efcFixed y1, ECOLOR color) {
  if (surface == nullptr) return;
  efcFixed dx = x1 - x0, dy = y1 - y0;
  // A zero-length line draws nothing.
  if (dx == efcFixed() && dy == efcFixed()) return;
  // Horizontal and vertical lines go to the platform as solid lines at truncated coordinates, so a
  // fractional position does not spread them over two rows.
  if (dx == efcFixed() || dy == efcFixed()) {
    surface->DrawLine(FixedIntPart(x0), FixedIntPart(y0), FixedIntPart(x1), FixedIntPart(y1), color, 0, 0);
    return;
  }
  LineWalk walk = Orient(x0, y0, x1, y1);
  WalkColumns(walk, [&](const LineColumn& c) {
    // Each column puts two pixels, the centre row and the one below, and their weights add up to
    // the end gap or, in the middle, to 1.
    Plot(surface, walk.steep, c.u, c.row, color, c.upper);
    Plot(surface, walk.steep, c.u, c.row + 1, color, c.lower);
  });
}

void DrawThickLineAA(E2DSurface* surface, efcFixed x0, efcFixed y0, efcFixed x1, efcFixed y1, ECOLOR color,
                     int32_t width) {
  if (surface == nullptr || width <= 0) return;
  if (width == 1) {
    DrawLineAA(surface, x0, y0, x1, y1, color);
    return;
  }
  efcFixed dx = x1 - x0, dy = y1 - y0;
  if (dx == efcFixed() && dy == efcFixed()) return;
  const efcFixed halfWidth = efcFixed(width) / efcFixed(2);
  if (dx == efcFixed()) {
    // The width is laid out as whole columns around x0: for x0 = 10, width 3 gives 10 - 1.5 + 1 =
    // 9.5, so columns 9 to 11; width 4 gives columns 9 to 12.
    int32_t start = FixedIntPart(x0 - halfWidth + kOne);
    for (int32_t j = start; j < start + width; ++j)
      surface->DrawLine(j, FixedIntPart(y0), j, FixedIntPart(y1), color, 0, 0);
    return;
  }
  if (dy == efcFixed()) {
    int32_t start = FixedIntPart(y0 - halfWidth + kOne);
    for (int32_t j = start; j < start + width; ++j)
      surface->DrawLine(FixedIntPart(x0), j, FixedIntPart(x1), j, color, 0, 0);
    return;
  }
  LineWalk walk = Orient(x0, y0, x1, y1);
  // The band across the walk grows with the slope so that slanted lines keep
  // their width; wide lines grow by half as much.
  efcFixed slope = efcFixed(width) * walk.gradient.Abs();
  // For width 3 and gradient 0.5, slope is 1.5 and n = 4, so first = -2 and last = 2. For width 4
  // and gradient 1, slope 4 is halved to 2 and n = 6, so first = -3 and last = 3.
  if (width >= 4) slope = slope * kHalf;
  int32_t n = FixedIntPart(efcFixed(width) + slope);
  int32_t first = -(n / 2);
  int32_t last = n + first;
  // The band runs from row + first to row + last, n + 1 rows in all: its two outer rows carry Wu's
  // weights, so the edges stay smooth, and the rows between them are solid.
  WalkColumns(walk, [&](const LineColumn& c) {
    Plot(surface, walk.steep, c.u, c.row + first, color, c.upper);
    for (int32_t r = c.row + first + 1; r < c.row + last; ++r) PlotSolid(surface, walk.steep, c.u, r, color);
    Plot(surface, walk.steep, c.u, c.row + last, color, c.lower);
  });
}

namespace {

// A rectangle of zero or negative width or height counts as empty; this is how Intersect's result
// is tested when the two rectangles do not meet.
bool IsEmpty(const ERect& r) { return r.right <= r.left || r.bottom <= r.top; }

ERect Intersect(const ERect& a, const ERect& b) {
  return ERect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
               std::min(a.bottom, b.bottom)};
}

// memcpy reads and writes pixels at any byte address, in the machine's own byte order, without
// assuming alignment.
uint16_t Load16(const uint8_t* p) {
  uint16_t v;
  std::memcpy(&v, p, 2);
  return v;
}
uint32_t Load32(const uint8_t* p) {
  uint32_t v;
  std::memcpy(&v, p, 4);
  return v;
}
void Store16(uint8_t* p, uint32_t v) {
  uint16_t w = static_cast<uint16_t>(v);
  std::memcpy(p, &w, 2);
}
void Store32(uint8_t* p, uint32_t v) { std::memcpy(p, &v, 4); }

// One locked surface walked from the first pixel of an area.
struct Cursor {
  uint8_t* origin = nullptr;
  int32_t xStep = 0;
  int32_t yStep = 0;
  // The pixel at (x, y) lies x * xStep + y * yStep bytes from the origin; the byte strides come
  // from the lock information.
  uint8_t* At(int32_t x, int32_t y) const {
    return origin + static_cast<ptrdiff_t>(x) * xStep + static_cast<ptrdiff_t>(y) * yStep;
  }
};

Cursor CursorAt(const ESurfaceInfo& info, int32_t left, int32_t top) {
  Cursor c{info.pixels + info.originOffset, info.xStep, info.yStep};
  // The origin is moved to (left, top), so At(0, 0) is the area's first pixel and At(x, y) is
  // relative to the area.
  c.origin = c.At(left, top);
  return c;
}

struct MaskedArea {
  Cursor destination, source, mask;
  int32_t width = 0, height = 0;
  uint32_t opacity = 255;
  uint32_t solid = 0;  // the flag value's colour in the destination layout
};

// Weight of a mask pixel: 0..63 for 5-6-5 destinations, 0..255 for 32-bit.
template <bool kWide, bool kMask8>
uint32_t Weight(uint32_t m, uint32_t opacity) {
  // An 8-bit mask pixel is its coverage; a 5-6-5 mask gives its six green bits times 4, so 0..252.
  uint32_t coverage = kMask8 ? m : ((m >> 5) & 63) * 4;
  if (opacity == 255) {
    if constexpr (kWide) return coverage;
    // At full opacity a 5-6-5 destination needs a 6-bit weight: the 8-bit mask drops two bits, and
    // the 5-6-5 mask gives its green bits as they are.
    return kMask8 ? m >> 2 : (m >> 5) & 63;
  }
  // Coverage 255 at opacity 128 gives (32640 + 510) >> 8 = 129 for a 32-bit destination, and >> 10
  // = 32 for a 5-6-5 one.
  return (coverage * opacity + 510) >> (kWide ? 8 : 10);
}

// 32-bit two's complement throughout: the differences wrap and the shifts are
// logical, one multiplication per channel group.
template <bool kWide, bool kMask8, bool kSolid>
void BlendArea(const MaskedArea& a) {
  for (int32_t y = 0; y < a.height; ++y) {
    uint8_t* d = a.destination.At(0, y);
    const uint8_t* s = kSolid ? nullptr : a.source.At(0, y);
    const uint8_t* m = a.mask.At(0, y);
    for (int32_t x = 0; x < a.width; ++x, d += a.destination.xStep, m += a.mask.xStep) {
      uint32_t mp = kMask8 ? *m : Load16(m);
      uint32_t w = Weight<kWide, kMask8>(mp, a.opacity);
      if constexpr (kWide) {
        uint32_t sp = kSolid ? a.solid : Load32(s);
        // The source pointer moves on before the skip below, so it stays in step with the
        // destination and mask pointers.
        if (!kSolid) s += a.source.xStep;
        // A zero weight under a partial opacity leaves the destination pixel unread and unwritten.
        if (w == 0 && a.opacity != 255) continue;
        uint32_t dp = Load32(d);
        // Green, and then red and blue together, are blended with one multiplication per group,
        // each masked back to its own bits. With green 0x10 in the destination, 0x30 in the source
        // and w = 128: the difference 0x2000 times 128, shifted right by 8, is 0x1000, which gives
        // green 0x20, halfway between.
        uint32_t g = ((dp & 0xFF00u) + (((sp & 0xFF00u) - (dp & 0xFF00u)) * w >> 8)) & 0xFF00u;
        uint32_t rb = ((dp & 0xFF00FFu) + (((sp & 0xFF00FFu) - (dp & 0xFF00FFu)) * w >> 8)) & 0xFF00FFu;
        Store32(d, g | rb);
      } else {
        uint32_t sp = kSolid ? a.solid : Load16(s);
        if (!kSolid) s += a.source.xStep;
        uint32_t dp = Load16(d);
        // The 5-6-5 groups are green (bits 5-10) and red with blue (bits 11-15 and 0-4); the
        // weight is 0..63, so the shift is 6.
        uint32_t g = ((dp & 0x07E0u) + (((sp & 0x07E0u) - (dp & 0x07E0u)) * w >> 6)) & 0x07E0u;
        uint32_t rb = ((dp & 0xF81Fu) + (((sp & 0xF81Fu) - (dp & 0xF81Fu)) * w >> 6)) & 0xF81Fu;
        Store16(d, g | rb);
      }
    }
  }
}

template <bool kWide, bool kMask8>
void BlendWith(const MaskedArea& a, bool solid) {
  if (solid)
    BlendArea<kWide, kMask8, true>(a);
  else
    BlendArea<kWide, kMask8, false>(a);
}

// The area to read from: the given rectangle (or the clip), its left and top
// moved past what the destination clip cut away, kept inside the clip.
ERect ReadArea(const E2DSurface* surface, const ERect* rect, int32_t skipX, int32_t skipY) {
  ERect clip;
  surface->GetClipRect(&clip);
  ERect area = rect ? *rect : clip;
  // Only the left and top move: if the destination was cut by 5 pixels on the left, the reading
  // starts 5 pixels further right. The right and bottom are cut later against the destination
  // clip.
  area.left += skipX;
  area.top += skipY;
  return Intersect(area, clip);
}

}  // namespace

int32_t BlitMasked(E2DSurface* destination, int32_t x, int32_t y, E2DSurface* source, const ERect* sourceRect,
                   E2DSurface* mask, const ERect* maskRect, uint32_t flags, uint32_t value) {
  const bool solid = (flags & CE_BLIT_SOLID) != 0;
  if (source != nullptr && !source->IsValid()) return E_SURFACE_BAD_ARGUMENT;
  if (source == nullptr && !solid) return E_SURFACE_BAD_ARGUMENT;
  if (destination == nullptr || !destination->IsValid()) return E_SURFACE_BAD_ARGUMENT;
  // Without a mask, all flags, including flag 2, reach the platform blit unchanged.
  if (mask == nullptr) return destination->Blit(x, y, source, sourceRect, flags, value);
  if (!mask->IsValid()) return E_SURFACE_BAD_ARGUMENT;

  ERect clip;
  destination->GetClipRect(&clip);
  int32_t skipX = 0, skipY = 0;
  // A start left of or above the clip is moved onto the clip's edge, and the mask and source are
  // read from the same number of pixels further in.
  if (x < clip.left) {
    skipX = clip.left - x;
    x = clip.left;
  }
  if (y < clip.top) {
    skipY = clip.top - y;
    y = clip.top;
  }
  ERect maskArea = ReadArea(mask, maskRect, skipX, skipY);
  if (IsEmpty(maskArea)) return 0;
  // A source handed in together with flag 2 is not drawn.
  const bool useSource = !solid;
  // With flag 2 the source area stands in as the mask area, so only the mask and the clip limit
  // the size below.
  ERect sourceArea = maskArea;
  if (useSource) {
    sourceArea = ReadArea(source, sourceRect, skipX, skipY);
    if (IsEmpty(sourceArea)) return 0;
  }
  int32_t width = std::min(sourceArea.right - sourceArea.left, maskArea.right - maskArea.left);
  int32_t height = std::min(sourceArea.bottom - sourceArea.top, maskArea.bottom - maskArea.top);
  // The right and bottom are cut here: for x = 90 and clip.right = 100, at most 10 columns are
  // drawn.
  width = std::min(width, clip.right - x);
  height = std::min(height, clip.bottom - y);
  if (width <= 0 || height <= 0) return 0;

  ESurfaceInfo dInfo, sInfo, mInfo;
  // The destination, the source and the mask are locked in that order; each failure unlocks
  // exactly the surfaces locked before it.
  if (destination->Lock(&dInfo) == nullptr) return E_SURFACE_LOCK_FAILED;
  if (useSource && source->Lock(&sInfo) == nullptr) {
    destination->Unlock();
    return E_SURFACE_LOCK_FAILED;
  }
  auto unlockAll = [&](bool maskLocked) {
    if (maskLocked) mask->Unlock();
    destination->Unlock();
    if (useSource) source->Unlock();
  };
  if (mask->Lock(&mInfo) == nullptr) {
    unlockAll(false);
    return E_SURFACE_LOCK_FAILED;
  }
  if ((useSource && sInfo.format != dInfo.format) ||
      (mInfo.format != E_PIXELFORMAT_GREY8 && mInfo.format != E_PIXELFORMAT_RGB565)) {
    unlockAll(true);
    return E_SURFACE_BAD_IMAGE;
  }

  MaskedArea area;
  area.destination = CursorAt(dInfo, x, y);
  if (useSource) area.source = CursorAt(sInfo, sourceArea.left, sourceArea.top);
  area.mask = CursorAt(mInfo, maskArea.left, maskArea.top);
  area.width = width;
  area.height = height;
  // Without flag 8 the opacity is full; with it, value 0x80000000 gives an opacity of 128.
  area.opacity = (flags & CE_BLIT_OPACITY) ? (value >> 24) & 0xFF : 255;
  const bool mask8 = mInfo.format == E_PIXELFORMAT_GREY8;
  switch (dInfo.format) {
    case E_PIXELFORMAT_RGB565:
      // The value's low byte goes to bits 11-15, the top six bits of its second byte to bits 5-10,
      // and the top five bits of its third byte to bits 0-4; value 0x0000FF gives 0xF800.
      area.solid = ((value >> 3) & 31) << 11 | ((value >> 10) & 63) << 5 | ((value >> 19) & 31);
      mask8 ? BlendWith<false, true>(area, solid) : BlendWith<false, false>(area, solid);
      break;
    case E_PIXELFORMAT_XBGR:
    case E_PIXELFORMAT_XRGB:
      // For the other 32-bit layout, bytes 0 and 2 of the value are exchanged so that the colour
      // lands in the right channels.
      area.solid = dInfo.format == E_PIXELFORMAT_XBGR
                       ? value
                       : (value & 0xFF00FF00u) | ((value & 0xFF) << 16) | ((value >> 16) & 0xFF);
      mask8 ? BlendWith<true, true>(area, solid) : BlendWith<true, false>(area, solid);
      break;
    // Any other destination layout blends nothing; the surfaces are still unlocked and 0 is
    // returned.
    default:
      break;
  }
  unlockAll(true);
  return 0;
}

int32_t StretchBlit(E2DSurface* destination, const ERect* destinationRect, const E2DSurfaceBase* source,
                    const ERect* sourceRect, uint32_t flags, uint32_t value, int32_t angle, int32_t extra) {
  if (source == nullptr) return CE_E_LAYOUT;
  if (destination == nullptr) return E_SURFACE_BAD_ARGUMENT;
  ERect destinationClip, sourceClip;
  destination->GetClipRect(&destinationClip);
  source->GetClipRect(&sourceClip);
  // Both rectangles are cut to their surface's clip first, so the scale is worked out from the
  // parts that can actually be drawn or read.
  ERect d = destinationRect ? Intersect(*destinationRect, destinationClip) : destinationClip;
  ERect s = sourceRect ? Intersect(*sourceRect, sourceClip) : sourceClip;
  if (IsEmpty(d) || IsEmpty(s)) return 0;
  const int32_t dw = d.right - d.left, dh = d.bottom - d.top;
  const int32_t sw = s.right - s.left, sh = s.bottom - s.top;
  // A size within one pixel of the source's is drawn unscaled: rounding in
  // the layout must not turn a picture into a blurred near-copy.
  EBlitTransform transform;
  transform.flags = flags;
  transform.value = value;
  // The scale is 16.16 fixed point: a destination 200 wide from a source 100 wide gives 0x20000,
  // while 101 from 100 stays 0x10000.
  transform.xscale = std::abs(dw - sw) <= 1 ? 0x10000 : static_cast<int32_t>((int64_t{dw} << 16) / sw);
  transform.yscale = std::abs(dh - sh) <= 1 ? 0x10000 : static_cast<int32_t>((int64_t{dh} << 16) / sh);
  transform.angle = angle;
  transform.extra = extra;
  // With d.left = 10, dw = 100 and an even sw, cx is 10 + 50 = 60; an odd sw makes it 59. The same
  // rule gives cy for the rows.
  int32_t cx = d.left + (dw + 1) / 2 - (sw & 1);
  int32_t cy = d.top + (dh + 1) / 2 - (sh & 1);
  ERect saved;
  destination->GetClipRect(&saved);
  // The destination clip is narrowed to d for the transformed blit, so the scaled picture stays
  // inside the destination rectangle, and it is put back before the result is returned.
  destination->SetClipRect(&d);
  int32_t result = destination->BlitTransformed(cx, cy, source, &s, &transform);
  destination->SetClipRect(&saved);
  return result;
}

void FillAround(E2DSurface* surface, const ERect& area, const ERect& hole, ECOLOR color, uint32_t flags,
                uint32_t value) {
  if (surface == nullptr) return;
  // A hole with no area leaves nothing to cut out, so the whole area gets one fill.
  if (hole.left >= hole.right || hole.top >= hole.bottom) {
    surface->FillRect(&area, color, flags, value);
    return;
  }
  const int32_t middleTop = std::max(area.top, hole.top);
  const int32_t middleBottom = std::min(area.bottom, hole.bottom);
  // The top and bottom bands span the full width; the left and right bands cover only the rows
  // beside the hole. For area (0,0,100,100) and hole (20,30,60,70), the bands are rows 0-30, rows
  // 70-100, and columns 0-20 and 60-100 over rows 30-70. The bands never overlap, so a translucent
  // fill is laid once on each pixel.
  const ERect bands[] = {
      {area.left, area.top, area.right, std::min(area.bottom, hole.top)},
      {area.left, std::max(area.top, hole.bottom), area.right, area.bottom},
      {area.left, middleTop, std::min(area.right, hole.left), middleBottom},
      {std::max(area.left, hole.right), middleTop, area.right, middleBottom},
  };
  for (const ERect& band : bands) {
    // Bands left empty, by a hole that touches or overruns an edge of the area, are skipped.
    if (band.left < band.right && band.top < band.bottom) surface->FillRect(&band, color, flags, value);
  }
}

void XorRect(E2DSurface* surface, const ERect* rect) {
  if (surface == nullptr || rect == nullptr || IsEmpty(*rect)) return;
  ESurfaceInfo info;
  if (surface->Lock(&info) == nullptr) return;
  if (info.format == E_PIXELFORMAT_RGB565 || info.format == E_PIXELFORMAT_XBGR ||
      info.format == E_PIXELFORMAT_XRGB) {
    ERect clip;
    surface->GetClipRect(&clip);
    Cursor c = CursorAt(info, 0, 0);
    const bool wide = info.format != E_PIXELFORMAT_RGB565;
    auto invert = [&](int32_t px, int32_t py) {
      // The pixels are written directly in the locked memory, where no platform call applies the
      // clip, so each pixel is tested against it here.
      if (px < clip.left || px >= clip.right || py < clip.top || py >= clip.bottom) return;
      uint8_t* p = c.At(px, py);
      if (wide)
        Store32(p, ~Load32(p));
      else
        Store16(p, ~Load16(p));
    };
    const ERect& r = *rect;
    for (int32_t px = r.left; px < r.right; ++px) {
      invert(px, r.top);
      // A rectangle one row high has no separate bottom row; inverting that row twice would
      // restore it.
      if (r.bottom - 1 != r.top) invert(px, r.bottom - 1);
    }
    // The sides skip the top and bottom rows, which the loop above already inverted, and a
    // one-column rectangle gets a single side.
    for (int32_t py = r.top + 1; py < r.bottom - 1; ++py) {
      invert(r.left, py);
      if (r.right - 1 != r.left) invert(r.right - 1, py);
    }
  }
  surface->Unlock();
}
