// FreeType rendering of glyph cells (see glyph_render.h).
#include "tools/fonts/glyph_render.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include <algorithm>
#include <memory>

namespace tovali::fontgen {
namespace {

// Letting unique_ptr call FT_Done_FreeType means every early return below releases the library
// without an explicit cleanup step.
struct LibraryDeleter {
  void operator()(FT_Library library) const { FT_Done_FreeType(library); }
};
struct FaceDeleter {
  void operator()(FT_Face face) const { FT_Done_Face(face); }
};

// Rounds a 26.6 fixed-point value to the nearest whole pixel: 800 (12.5 px) gives (800 + 32) >> 6
// = 13.
int Round26(FT_Pos value) { return static_cast<int>((value + 32) >> 6); }

}  // namespace

std::vector<GlyphCell> RenderCells(const RenderOptions& options, const std::u32string& chars, int* glyphRows,
                                   std::string* error) {
  FT_Library rawLibrary = nullptr;
  if (FT_Init_FreeType(&rawLibrary) != 0) {
    *error = "cannot start FreeType";
    return {};
  }
  std::unique_ptr<FT_LibraryRec_, LibraryDeleter> library(rawLibrary);
  FT_Face rawFace = nullptr;
  if (FT_New_Face(library.get(), options.fontPath.c_str(), 0, &rawFace) != 0) {
    *error = "cannot read font " + options.fontPath;
    return {};
  }
  // The face is declared after the library, so it is destroyed first, before FT_Done_FreeType
  // runs.
  std::unique_ptr<FT_FaceRec_, FaceDeleter> face(rawFace);
  if (FT_Set_Pixel_Sizes(face.get(), 0, static_cast<FT_UInt>(options.pixelSize)) != 0) {
    *error = "font has no size " + std::to_string(options.pixelSize);
    return {};
  }

  const int ascent = Round26(face->size->metrics.ascender);
  const int descent = Round26(-face->size->metrics.descender);
  // With ascent 13 and descent 4, the default is 17 rows and the baseline is 13. If 14 rows are
  // asked for, the descent share is 4 * 14 / 17 = 3, so the baseline moves up to 14 - 3 = 11.
  const int rows = options.glyphRows > 0 ? options.glyphRows : ascent + descent;
  // When the rows are fewer than the face asks for, keep the baseline where the
  // descenders still fit and let the tallest accents lose their top.
  const int baseline = std::min(ascent, rows - std::max(1, descent * rows / (ascent + descent)));
  // The default gap is the size rounded to twelfths and at least 1: 14 px gives 20 / 12 = 1, and
  // 30 px gives 36 / 12 = 3.
  const int gap = options.letterGap >= 0 ? options.letterGap : std::max(1, (options.pixelSize + 6) / 12);

  // Load flags and render mode must agree. One-bit hinting renders to a packed mono bitmap, and
  // light hinting renders to 8-bit grey.
  const FT_Int32 loadFlags = options.monochrome ? (FT_LOAD_TARGET_MONO | FT_LOAD_MONOCHROME) : FT_LOAD_TARGET_LIGHT;
  const FT_Render_Mode renderMode = options.monochrome ? FT_RENDER_MODE_MONO : FT_RENDER_MODE_NORMAL;

  std::vector<GlyphCell> cells;
  cells.reserve(chars.size());
  for (char32_t c : chars) {
    // Index 0 is returned for a character the face lacks, and it loads the font's missing-glyph
    // box, so the cell count still equals chars.size().
    const FT_UInt index = FT_Get_Char_Index(face.get(), c);
    if (FT_Load_Glyph(face.get(), index, loadFlags) != 0) {
      *error = "cannot load glyph U+" + std::to_string(static_cast<unsigned>(c));
      return {};
    }
    FT_GlyphSlot slot = face->glyph;
    if (options.emboldenPercent > 0 && slot->format == FT_GLYPH_FORMAT_OUTLINE) {
      // Strength is in 26.6 units: 14 px at 10% gives 14 * 64 * 10 / 100 = 89, about 1.4 px.
      FT_Outline_Embolden(&slot->outline, options.pixelSize * 64 * options.emboldenPercent / 100);
    }
    if (FT_Render_Glyph(slot, renderMode) != 0) {
      *error = "cannot render glyph";
      return {};
    }
    const FT_Bitmap& bitmap = slot->bitmap;
    GlyphCell cell;
    if (bitmap.width == 0 || bitmap.rows == 0) {
      // Blank glyphs (the space) keep their advance: they have no ink to be tight to.
      cell.width = std::max(1, Round26(slot->advance.x));
      cell.coverage.assign(static_cast<size_t>(cell.width) * rows, 0);
      cells.push_back(std::move(cell));
      continue;
    }
    const int inkWidth = static_cast<int>(bitmap.width);
    cell.width = inkWidth + gap;
    cell.coverage.assign(static_cast<size_t>(cell.width) * rows, 0);
    // bitmap_top is the ink's height above the baseline. Ink rows that fall outside 0..rows-1 are
    // skipped, which is how tall accents lose their top.
    const int top = baseline - slot->bitmap_top;
    for (int y = 0; y < static_cast<int>(bitmap.rows); ++y) {
      const int row = top + y;
      if (row < 0 || row >= rows) continue;
      // Rows are stepped by pitch, not width, because a bitmap row can carry padding bytes.
      const unsigned char* line = bitmap.buffer + static_cast<ptrdiff_t>(y) * bitmap.pitch;
      for (int x = 0; x < inkWidth; ++x) {
        uint8_t value;
        if (bitmap.pixel_mode == FT_PIXEL_MODE_MONO) {
          // Mono bitmaps pack eight pixels per byte, most significant bit first, so x = 9 is bit
          // 0x40 of byte 1.
          value = (line[x >> 3] & (0x80 >> (x & 7))) ? 255 : 0;
        } else {
          value = line[x];
        }
        cell.coverage[static_cast<size_t>(row) * cell.width + x] = value;
      }
    }
    cells.push_back(std::move(cell));
  }
  *glyphRows = rows;
  return cells;
}

}  // namespace tovali::fontgen
