// Glyph strips as the program reads them: one image whose row 0 is a marker
// row (each glyph a run of non-key pixels, runs closed by key pixels) and
// whose other rows hold the glyphs side by side. Used by the font generator
// and by tests, which build their strips here rather than keep binary blobs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tovali::fontgen {

// Colour strips carry the glyphs' own colours on a magenta key; mask strips
// carry coverage (0 = nothing) and use black as their key.
enum class StripKind { Colour, Mask };

// One glyph cell: `width` columns by the strip's glyph rows, coverage 0..255
// row by row. Its run in the marker row is exactly `width` wide.
struct GlyphCell {
  int width = 0;
  std::vector<uint8_t> coverage;
};

// A decoded picture in colour words (0x00BBGGRR), row by row.
struct StripImage {
  int width = 0;
  int height = 0;
  std::vector<uint32_t> pixels;
  uint32_t colorKey = 0;
};

// Lays out cells left to right: a key column first, then each run followed by
// one key column, so every run (the last included) is closed. With a
// `totalWidth` the strip is padded with key columns to that width; cells that
// do not fit make the call fail (empty image). `inkColor` is the colour of
// full coverage in a colour strip; coverage below half is left as key there,
// because a colour-keyed blit cannot blend.
StripImage LayOutStrip(const std::vector<GlyphCell>& cells, int glyphRows, StripKind kind,
                       uint32_t inkColor = 0xFFFFFF, int totalWidth = 0);

// eBM encodings of a strip. "565" rows are padded to an even width, as the
// decoder expects; `firstRowOffset` is written at header offset 40 (the
// built-in fonts carry 0 there and the program patches it).
std::vector<uint8_t> EncodeEbm565(const StripImage& image, uint32_t firstRowOffset = 48);
std::vector<uint8_t> EncodeEbmGrey(const StripImage& image);

// zlib stream of a buffer (level 9); empty on failure.
std::vector<uint8_t> Compress(const std::vector<uint8_t>& bytes);

// Counts the runs of a marker row the way the program's builder does, so a
// check can prove a strip maps exactly its characters.
int CountClosedRuns(const StripImage& image);

}  // namespace tovali::fontgen
