// Renders the characters of a charset from an outline font into glyph cells
// (tools/fonts/glyph_strip.h) through FreeType, every cell sharing one
// baseline so a line of text lines up.
#pragma once

#include <string>
#include <vector>

#include "tools/fonts/glyph_strip.h"

namespace tovali::fontgen {

struct RenderOptions {
  std::string fontPath;
  int pixelSize = 16;      // FreeType pixel size (em height)
  int glyphRows = 0;       // rows below the marker row; 0 = ascent + descent of the face
  bool monochrome = false; // hinted one-bit outlines: crisp at small sizes, and what key blits need
  int letterGap = -1;      // blank columns after each glyph's ink; -1 = about a twelfth of the size
  int emboldenPercent = 0; // thicker strokes for small sizes, in percent of the size
};

// Cells for `chars` in order. A character the font lacks is drawn as the
// font's missing-glyph box, so the runs still line up with the string.
// Empty result (with `error` set) when the font cannot be read.
std::vector<GlyphCell> RenderCells(const RenderOptions& options, const std::u32string& chars, int* glyphRows,
                                   std::string* error);

}  // namespace tovali::fontgen
