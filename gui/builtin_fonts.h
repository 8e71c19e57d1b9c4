// The fonts compiled into the program: glyph strips for the ASCII
// characters, used before any layout is loaded and for the frame-rate text.
// Index 3, the box font, is a mask strip at a size a player reads: the
// default font when no layout could be loaded (a start that failed for want
// of archives says why in it), and the stand-in of a font whose strip is
// damaged, drawn in the colour its text asks for.
// Their images are generated at build time (tools/fonts/) into the build
// tree as zlib streams; gui/font.cpp unpacks them on first use.
#pragma once

#include <cstdint>

// The strip sizes and unpack buffers the built-in fonts are made to. Each
// buffer is exactly the eBM "565" image: a 48-byte header and rows padded to
// an even width.
struct SBuiltinFontFormat {
  int32_t width;
  int32_t height;
  uint32_t bufferSize;
  // Coverage on a black key (drawn in one colour) rather than white glyphs
  // on magenta.
  bool mask = false;
};

inline constexpr int32_t kBuiltinFontCount = 4;
inline constexpr int32_t kBuiltinBoxFont = 3;

inline constexpr SBuiltinFontFormat kBuiltinFontFormats[kBuiltinFontCount] = {
    {2740, 18, 100000},
    {536, 8, 8624},
    {723, 10, 14528},
    {1243, 28, 69712, true},
};

// One packed image; `data` is a zlib stream that unpacks to at most
// `bufferSize` bytes.
struct SBuiltinFontImage {
  const unsigned char* data;
  uint32_t size;
  uint32_t bufferSize;
};

// Defined in the generated source (builtin_fonts_data.cpp in the build tree).
extern const SBuiltinFontImage g_builtinFontImages[kBuiltinFontCount];
