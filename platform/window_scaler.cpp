// Nearest and linear scaling of the logical screen for the desktop window.
#include "platform/window_scaler.h"

#include <algorithm>

namespace {

// Blends two colour words channel by channel, weight 0..256 for b; red and
// blue travel together, 16 bits apart, so neither carries into the other.
inline uint32_t Mix(uint32_t a, uint32_t b, uint32_t weight) {
  // Each channel's two products sum to at most 0xFF * 256, so it stays in its 16-bit slot; weight
  // 128 between red 0 and 255 gives 127. The result's top byte is 0, except on this early return,
  // which hands back a unchanged.
  if (weight == 0 || a == b) return a;
  const uint32_t keep = 256 - weight;
  const uint32_t redBlue = (((a & 0x00FF00FFu) * keep + (b & 0x00FF00FFu) * weight) >> 8) & 0x00FF00FFu;
  const uint32_t green = (((a & 0x0000FF00u) * keep + (b & 0x0000FF00u) * weight) >> 8) & 0x0000FF00u;
  return redBlue | green;
}

}  // namespace

// The width fills the area first and the height follows the aspect; if that is too tall, the
// height fills instead. For 640x480 into 1920x1080, h = 1440 > 1080, so h = 1080 and w = 1440,
// placed at {240, 0, 1680, 1080}. The products are 64-bit so that large sizes do not overflow.
ERect EPlacePicture(int32_t logicalWidth, int32_t logicalHeight, int32_t surfaceWidth, int32_t surfaceHeight,
                    int32_t shownWidth, int32_t shownHeight) {
  if (logicalWidth <= 0 || logicalHeight <= 0 || surfaceWidth <= 0 || surfaceHeight <= 0) return ERect{};
  const int64_t areaWidth = shownWidth > 0 ? std::min(shownWidth, surfaceWidth) : surfaceWidth;
  const int64_t areaHeight = shownHeight > 0 ? std::min(shownHeight, surfaceHeight) : surfaceHeight;
  int64_t w = areaWidth;
  int64_t h = w * logicalHeight / logicalWidth;
  if (h > areaHeight) {
    h = areaHeight;
    w = h * logicalWidth / logicalHeight;
  }
  const auto left = static_cast<int32_t>((areaWidth - w) / 2);
  const auto top = static_cast<int32_t>((areaHeight - h) / 2);
  return ERect{left, top, left + static_cast<int32_t>(w), top + static_cast<int32_t>(h)};
}

// Nearest mode floors d * logical / window and leaves every weight 0. In linear mode, logical 320
// over window 640 at d = 3 gives at = 7 * 320 * 256 / 1280 - 128 = 320, so first is 1 and weight
// is 64, a quarter share of pixel 2.
void EWindowScaler::Axis::Build(int32_t logicalSize, int32_t windowSize, bool smooth) {
  logical = logicalSize;
  first.resize(static_cast<size_t>(windowSize));
  weight.assign(static_cast<size_t>(windowSize), 0);
  const int64_t lastStart = static_cast<int64_t>(logicalSize - 1) * 256;
  for (int32_t d = 0; d < windowSize; ++d) {
    if (!smooth) {
      first[static_cast<size_t>(d)] = static_cast<int32_t>(static_cast<int64_t>(d) * logicalSize / windowSize);
      continue;
    }
    // The window pixel's centre in logical pixels, in 1/256ths, measured
    // from the centre of logical pixel 0.
    int64_t at = (static_cast<int64_t>(2 * d + 1) * logicalSize * 256) / (2 * static_cast<int64_t>(windowSize)) - 128;
    // Clamping keeps first within [0, logical - 1] and gives weight 0 wherever the centre falls
    // outside, so the edge pixel repeats instead of blending past it.
    at = std::clamp<int64_t>(at, 0, lastStart);
    first[static_cast<size_t>(d)] = static_cast<int32_t>(at >> 8);
    weight[static_cast<size_t>(d)] = static_cast<uint32_t>(at & 255);
  }
}

// Both ends are binary searches on the sorted table. For nearest mode at 320 over 640, the table
// is 0,0,1,1,2,2,...; the area [1, 2) gives window pixels [2, 4).
void EWindowScaler::Axis::Span(int32_t from, int32_t to, bool smooth, int32_t* begin, int32_t* end) const {
  // A linear pixel reading `first` also reads first + 1, so one before the
  // area counts too. `first` never decreases along the axis.
  const int32_t low = smooth ? from - 1 : from;
  *begin = static_cast<int32_t>(std::lower_bound(first.begin(), first.end(), low) - first.begin());
  *end = static_cast<int32_t>(std::lower_bound(first.begin(), first.end(), to) - first.begin());
}

// placed_ makes the first call always build, whatever the sizes.
void EWindowScaler::Place(int32_t logicalWidth, int32_t logicalHeight, int32_t windowWidth, int32_t windowHeight,
                          bool smooth) {
  if (placed_ && x_.logical == logicalWidth && y_.logical == logicalHeight && windowWidth_ == windowWidth &&
      windowHeight_ == windowHeight && smooth_ == smooth) {
    return;
  }
  x_.Build(logicalWidth, windowWidth, smooth);
  y_.Build(logicalHeight, windowHeight, smooth);
  windowWidth_ = windowWidth;
  windowHeight_ = windowHeight;
  smooth_ = smooth;
  placed_ = true;
}

// The result is in window pixel indices, 0..windowWidth and 0..windowHeight. An area that reaches
// no window pixel, or a call before Place, gives the empty rect.
ERect EWindowScaler::WindowArea(const ERect& area) const {
  ERect out{0, 0, 0, 0};
  if (!placed_) return out;
  x_.Span(area.left, area.right, smooth_, &out.left, &out.right);
  y_.Span(area.top, area.bottom, smooth_, &out.top, &out.bottom);
  if (out.left >= out.right || out.top >= out.bottom) out = ERect{0, 0, 0, 0};
  return out;
}

// Expects Place first, y below the window height and [left, right) within the window width; frame
// holds logical width x height words.
void EWindowScaler::ScaleRow(const uint32_t* frame, int32_t y, int32_t left, int32_t right, uint32_t* out) const {
  const int32_t width = x_.logical;
  const int32_t sourceY = y_.first[static_cast<size_t>(y)];
  const uint32_t* upper = frame + static_cast<int64_t>(sourceY) * width;
  if (!smooth_) {
    for (int32_t d = left; d < right; ++d) *out++ = upper[x_.first[static_cast<size_t>(d)]];
    return;
  }
  const uint32_t down = y_.weight[static_cast<size_t>(y)];
  // On the last logical row, and the last column below, the neighbour is the pixel itself, so no
  // read passes the frame's end. Build's clamp gives those pixels weight 0 anyway.
  const uint32_t* lower = sourceY + 1 < y_.logical ? upper + width : upper;
  for (int32_t d = left; d < right; ++d) {
    const int32_t x = x_.first[static_cast<size_t>(d)];
    const int32_t next = x + 1 < width ? x + 1 : x;
    const uint32_t across = x_.weight[static_cast<size_t>(d)];
    *out++ = Mix(Mix(upper[x], upper[next], across), Mix(lower[x], lower[next], across), down);
  }
}

// The Bgr layouts already match the colour word and keep its low three bytes; the Rgb layouts swap
// the red and blue bytes. 0x00332211 in Argb becomes 0xFF112233.
void EConvertToWindowRow(const uint32_t* from, size_t n, EWindowLayout layout, uint32_t* to) {
  const uint32_t fourth = layout == EWindowLayout::Argb || layout == EWindowLayout::Abgr ? 0xFF000000u : 0u;
  // Plain loops over whole words: the compiler turns each into vector steps.
  if (layout == EWindowLayout::Xbgr || layout == EWindowLayout::Abgr) {
    for (size_t i = 0; i < n; ++i) to[i] = (from[i] & 0x00FFFFFFu) | fourth;
    return;
  }
  for (size_t i = 0; i < n; ++i) {
    const uint32_t word = from[i];
    to[i] = ((word & 0xFFu) << 16) | (word & 0xFF00u) | ((word >> 16) & 0xFFu) | fourth;
  }
}
