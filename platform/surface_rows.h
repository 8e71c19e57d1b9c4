// Row kernels of the surface (platform/surface.cpp), written once over the
// width of the vector registers: surface.cpp instantiates them for SSE2 and
// surface_rows_avx2.cpp, built with AVX2 enabled, for registers twice as wide;
// the wider ones are chosen once at run time when the processor has them. The
// two shades behind a name entry and its soft-edged panel are blended over the
// whole screen each time it is painted, so these loops are what such a frame
// costs.
//
// The kernels have internal linkage: the two instantiations are built for
// different instruction sets and must never be merged by the linker.
#pragma once

#include <cstddef>
#include <cstdint>

namespace surface_rows {

// Pixels done by the wide kernels (a multiple of eight); the caller finishes
// the row. Present only on x86-64 builds; call only when HasWideLanes().
bool HasWideLanes();
size_t FillBlendWide(uint32_t* d, size_t n, uint32_t pixel, uint32_t o);
size_t BlendAlphaWide(const uint8_t* source, uint8_t* destination, size_t n, uint32_t o, bool swap);
size_t CopyKeyedWide(const uint32_t* s, uint32_t* d, size_t n, uint32_t key);

}  // namespace surface_rows

namespace {

// A translucent fill of one colour: d := (colour x o + d x (255 - o)) / 255,
// rounded, in 16-bit lanes where every product and sum fits (255 x 255 + 127
// < 65536) and x / 255 is (x + 1 + (x >> 8)) >> 8, the rule of the scalar
// blend. Returns the pixels done, a multiple of the lanes' width.
template <class L>
size_t FillBlendPixels(uint32_t* d, size_t n, uint32_t pixel, uint32_t o) {
  using V = typename L::V;
  const V inverse = L::Splat16(static_cast<int16_t>(255 - o));
  const V c1 = L::Splat16(1);
  const V share = L::Add16(L::Mul16(L::Low8(L::Splat32(static_cast<int32_t>(pixel))),
                                    L::Splat16(static_cast<int16_t>(o))),
                           L::Splat16(127));
  auto mix = [&](V b) {
    const V x = L::Add16(L::Mul16(b, inverse), share);
    return L::Shr16By8(L::Add16(L::Add16(x, c1), L::Shr16By8(x)));
  };
  size_t i = 0;
  for (; i + L::kPixels <= n; i += L::kPixels) {
    const V under = L::Load(d + i);
    L::Store(d + i, L::Pack16(mix(L::Low8(under)), mix(L::High8(under))));
  }
  return i;
}

// A soft-edged picture (alpha in bits 24-31) laid over a 32-bit row, each
// pixel by the weight alpha x o / 255; weight 0 leaves the pixel, any other
// writes a colour with bits 24-31 clear, 255 copies. `swap` exchanges red and
// blue of the source. Returns the pixels done.
template <class L>
size_t BlendAlphaPixels(const uint8_t* source, uint8_t* destination, size_t n, uint32_t o, bool swap) {
  using V = typename L::V;
  const V zero = L::Zero();
  const V colourBits = L::Splat32(0x00FFFFFF);
  const V full = L::Splat32(255);
  const V c255 = L::Splat16(255);
  const V c127 = L::Splat16(127);
  const V c1 = L::Splat16(1);
  const V opacity = L::Splat16(static_cast<int16_t>(o));
  auto div255 = [&](V x) { return L::Shr16By8(L::Add16(L::Add16(x, c1), L::Shr16By8(x))); };
  size_t i = 0;
  for (; i + L::kPixels <= n; i += L::kPixels) {
    V s = L::Load(source + i * 4);
    V weight = L::Shr32By24(s);
    // Lanes are 32 bits with the weight in the low half; the high halves
    // become (0 + 127) / 255 = 0 again.
    if (o != 255) weight = div255(L::Add16(L::Mul16(weight, opacity), c127));
    const V clear = L::Equal32(weight, zero);
    if (L::AllSet(clear)) continue;
    if (swap) {
      s = L::Or(L::And(s, L::Splat32(static_cast<int32_t>(0xFF00FF00u))),
                L::Or(L::Shl32By16(L::And(s, L::Splat32(0xFF))), L::And(L::Shr32By16(s), L::Splat32(0xFF))));
    }
    uint8_t* to = destination + i * 4;
    if (L::AllSet(L::Equal32(weight, full))) {
      L::Store(to, L::And(s, colourBits));
      continue;
    }
    const V d = L::Load(to);
    // The weight in the three colour bytes of each pixel, 0 in the fourth.
    const V w = L::Or(weight, L::Or(L::Shl32By8(weight), L::Shl32By16(weight)));
    const V wLow = L::Low8(w);
    const V wHigh = L::High8(w);
    const V low = div255(L::Add16(
        L::Add16(L::Mul16(L::Low8(s), wLow), L::Mul16(L::Low8(d), L::Sub16(c255, wLow))), c127));
    const V high = div255(L::Add16(
        L::Add16(L::Mul16(L::High8(s), wHigh), L::Mul16(L::High8(d), L::Sub16(c255, wHigh))), c127));
    const V blended = L::And(L::Pack16(low, high), colourBits);
    L::Store(to, L::Or(L::And(clear, d), L::AndNot(clear, blended)));
  }
  return i;
}

// A keyed picture copied onto a row of its own layout: each pixel's colour
// (bits 24-31 cleared) replaces the one under it unless it is the key, which
// leaves it as it was. Every sprite, digit and match is drawn through this.
// Returns the pixels done.
template <class L>
size_t CopyKeyedPixels(const uint32_t* s, uint32_t* d, size_t n, uint32_t key) {
  using V = typename L::V;
  const V colourBits = L::Splat32(0x00FFFFFF);
  const V keyPixels = L::Splat32(static_cast<int32_t>(key));
  size_t i = 0;
  for (; i + L::kPixels <= n; i += L::kPixels) {
    const V colour = L::And(L::Load(s + i), colourBits);
    const V keep = L::Equal32(colour, keyPixels);
    L::Store(d + i, L::Or(L::And(keep, L::Load(d + i)), L::AndNot(keep, colour)));
  }
  return i;
}

}  // namespace
