// Integer geometry helpers.
#include "foundation/geometry.h"

int32_t DistanceSq(const efcPoint& a, const efcPoint& b) {
  // Unsigned arithmetic wraps where signed overflow would be undefined.
  uint32_t dx = static_cast<uint32_t>(a.x) - static_cast<uint32_t>(b.x);
  uint32_t dy = static_cast<uint32_t>(a.y) - static_cast<uint32_t>(b.y);
  return static_cast<int32_t>(dx * dx + dy * dy);
}
