// How the logical screen maps onto a window picture of another size: which
// logical pixels each window pixel shows, nearest or blended linearly
// (--smooth), which window pixels a changed logical area touches, and how a
// row of colour words becomes the window picture's own pixels. Kept apart
// from the SDL back end so that the arithmetic is tested without a window.
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "platform/types.h"

// Where the logical screen lies in the window surface: the largest picture
// of its aspect that fits, rounded down, centred, black around. It is fitted
// to what the window really shows, its top-left shownWidth x shownHeight
// pixels of the surface: a full-screen request that no window manager
// carried out (a kiosk X session) leaves the window at its own size while
// the surface has the screen's, and the part past the window is never seen.
// A shown size of 0 or larger than the surface means the whole surface.
// Empty when the logical screen or the surface is.
ERect EPlacePicture(int32_t logicalWidth, int32_t logicalHeight, int32_t surfaceWidth, int32_t surfaceHeight,
                    int32_t shownWidth, int32_t shownHeight);

class EWindowScaler {
 public:
  // Sizes in pixels, all positive. Tables are rebuilt only when something
  // changed, so calling this every frame is cheap and allocates nothing.
  void Place(int32_t logicalWidth, int32_t logicalHeight, int32_t windowWidth, int32_t windowHeight, bool smooth);

  // The window pixels whose value depends on the logical area (a linear
  // picture also reads the pixel after each one); may be empty.
  ERect WindowArea(const ERect& area) const;

  // Window row y, pixels [left, right), from a logical frame of 0x00BBGGRR
  // words laid out row after row.
  void ScaleRow(const uint32_t* frame, int32_t y, int32_t left, int32_t right, uint32_t* out) const;

 private:
  struct Axis {
    std::vector<int32_t> first;   // first logical pixel read
    std::vector<uint32_t> weight;  // share of the next one, 0..256
    int32_t logical = 0;
    void Build(int32_t logicalSize, int32_t windowSize, bool smooth);
    // [begin, end) of the window pixels that read any of [from, to).
    void Span(int32_t from, int32_t to, bool smooth, int32_t* begin, int32_t* end) const;
  };
  Axis x_, y_;
  int32_t windowWidth_ = 0, windowHeight_ = 0;
  bool smooth_ = false;
  bool placed_ = false;
};

// The window pictures' 32-bit layouts that the back end writes itself, as
// words: 0x00RRGGBB (X: padding, A: alpha in the fourth byte) and 0x00BBGGRR.
// A whole frame goes through SDL's general converter at several times the
// cost of this one step, which a window's first picture waits for.
enum class EWindowLayout { Xrgb, Argb, Xbgr, Abgr };

// Writes n colour words (0x00BBGGRR; the fourth byte is ignored) in `layout`:
// the fourth byte becomes 0xFF where it is alpha, 0 where it is padding.
void EConvertToWindowRow(const uint32_t* from, size_t n, EWindowLayout layout, uint32_t* to);
