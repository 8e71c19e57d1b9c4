// The three fonts compiled into the program: glyph strips for the ASCII
// characters, used before any layout is loaded and for the frame-rate text.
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
};

inline constexpr SBuiltinFontFormat kBuiltinFontFormats[3] = {
    {2740, 18, 100000},
    {536, 8, 8624},
    {723, 10, 14528},
};

// One packed image; `data` is a zlib stream that unpacks to at most
// `bufferSize` bytes.
struct SBuiltinFontImage {
  const unsigned char* data;
  uint32_t size;
  uint32_t bufferSize;
};

// Defined in the generated source (builtin_fonts_data.cpp in the build tree).
extern const SBuiltinFontImage g_builtinFontImages[3];
