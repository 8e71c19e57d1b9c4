// Basic types of the platform layer, shared by every layer above it.
#pragma once

#include <cstdint>

// Colour word: red in bits 0-7, green 8-15, blue 16-23 (0x00BBGGRR). Bits 24-31
// carry alpha or opacity only where an operation says so.
using ECOLOR = uint32_t;

// Rectangles are {left, top, right, bottom}; right and bottom are exclusive.
struct ERect {
  int32_t left = 0;
  int32_t top = 0;
  int32_t right = 0;
  int32_t bottom = 0;
  bool operator==(const ERect&) const = default;
};

// UTF-16 code unit: paths, captions and debug text cross the layer in UTF-16.
using EChar16 = char16_t;

// The one place a colour word is made from its components, so the byte order
// is written down once.
constexpr ECOLOR ERgb(uint32_t red, uint32_t green, uint32_t blue) {
  return (red & 0xFF) | ((green & 0xFF) << 8) | ((blue & 0xFF) << 16);
}

constexpr uint32_t ERed(ECOLOR c) { return c & 0xFF; }
constexpr uint32_t EGreen(ECOLOR c) { return (c >> 8) & 0xFF; }
constexpr uint32_t EBlue(ECOLOR c) { return (c >> 16) & 0xFF; }

// Magenta: the colour key of images, glyph strips and off-screen surfaces.
constexpr ECOLOR E_COLOR_KEY = ERgb(255, 0, 255);
