// Integer geometry records shared by every layer, and the small integer
// helpers that go with them.
#pragma once

#include <cstdint>

struct efcPoint {
  int32_t x = 0;
  int32_t y = 0;
  bool operator==(const efcPoint& o) const { return x == o.x && y == o.y; }
  bool operator!=(const efcPoint& o) const { return !(*this == o); }
};

struct efcSize {
  int32_t width = 0;
  int32_t height = 0;
  bool operator==(const efcSize& o) const { return width == o.width && height == o.height; }
  bool operator!=(const efcSize& o) const { return !(*this == o); }
};

// {left, top, right, bottom}; right and bottom exclusive.
struct efcRect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const efcRect& o) const {
    return left == o.left && top == o.top && right == o.right && bottom == o.bottom;
  }
  bool operator!=(const efcRect& o) const { return !(*this == o); }
};

// Nothing inside: no width or no height.
inline bool IsEmptyRect(const efcRect& r) { return r.right <= r.left || r.bottom <= r.top; }

// (x1 - x2)^2 + (y1 - y2)^2 in 32-bit arithmetic (wrapping, as the games'
// hit tests only ever pass screen coordinates).
int32_t DistanceSq(const efcPoint& a, const efcPoint& b);

// The value, or 0 when it is negative.
inline int32_t ClampNonNegative(int32_t value) { return value < 0 ? 0 : value; }
