// The surface's row kernels (platform/surface_rows.h) on 256-bit registers.
// This file alone is built with AVX2 enabled; nothing in it runs unless
// HasWideLanes() said the processor has it.
#include "platform/surface_rows.h"

#if defined(__x86_64__) && defined(__AVX2__)
#include <immintrin.h>

namespace {

// The lanes the kernels ask for, eight pixels to a register. Unpacking and
// packing work within each 128-bit half, so a low/high pair still packs back
// into the pixels' own order.
struct Avx2Lanes {
  using V = __m256i;
  static constexpr size_t kPixels = 8;
  static V Zero() { return _mm256_setzero_si256(); }
  static V Splat16(int16_t v) { return _mm256_set1_epi16(v); }
  static V Splat32(int32_t v) { return _mm256_set1_epi32(v); }
  static V Load(const void* p) { return _mm256_loadu_si256(static_cast<const V*>(p)); }
  static void Store(void* p, V v) { _mm256_storeu_si256(static_cast<V*>(p), v); }
  static V Add16(V a, V b) { return _mm256_add_epi16(a, b); }
  static V Sub16(V a, V b) { return _mm256_sub_epi16(a, b); }
  static V Mul16(V a, V b) { return _mm256_mullo_epi16(a, b); }
  static V Shr16By8(V a) { return _mm256_srli_epi16(a, 8); }
  static V Shr32By16(V a) { return _mm256_srli_epi32(a, 16); }
  static V Shr32By24(V a) { return _mm256_srli_epi32(a, 24); }
  static V Shl32By8(V a) { return _mm256_slli_epi32(a, 8); }
  static V Shl32By16(V a) { return _mm256_slli_epi32(a, 16); }
  static V And(V a, V b) { return _mm256_and_si256(a, b); }
  static V Or(V a, V b) { return _mm256_or_si256(a, b); }
  static V AndNot(V a, V b) { return _mm256_andnot_si256(a, b); }
  static V Low8(V a) { return _mm256_unpacklo_epi8(a, _mm256_setzero_si256()); }
  static V High8(V a) { return _mm256_unpackhi_epi8(a, _mm256_setzero_si256()); }
  static V Pack16(V a, V b) { return _mm256_packus_epi16(a, b); }
  static V Equal32(V a, V b) { return _mm256_cmpeq_epi32(a, b); }
  static bool AllSet(V a) { return _mm256_movemask_epi8(a) == -1; }
};

}  // namespace

namespace surface_rows {

size_t FillBlendWide(uint32_t* d, size_t n, uint32_t pixel, uint32_t o) {
  return FillBlendPixels<Avx2Lanes>(d, n, pixel, o);
}

size_t BlendAlphaWide(const uint8_t* source, uint8_t* destination, size_t n, uint32_t o, bool swap) {
  return BlendAlphaPixels<Avx2Lanes>(source, destination, n, o, swap);
}

size_t CopyKeyedWide(const uint32_t* s, uint32_t* d, size_t n, uint32_t key) {
  return CopyKeyedPixels<Avx2Lanes>(s, d, n, key);
}

}  // namespace surface_rows
#endif
