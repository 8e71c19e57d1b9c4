// Whether a laid-out text reads whole in the room its layout gives it: every
// row inside the room (with a margin where no wrap shortens it), rows broken only at a blank or a line
// break, no sign or unit starting a row alone (nor a unit parted from its
// number), and no paragraph ending in a short word alone where the
// word before it could keep it company. The shipped-text tests hold every
// text a layout shows to it; the wrap in text.cpp keeps most of it by
// itself, this is the check that it did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "foundation/cstring.h"

class CeText;

// Room a row that no wrap shortens (a title, a caption, a label) must leave
// free at each side of its place, so no glyph touches what frames it. A
// wrapped row fills its window, as the wrap makes it: its margin is the
// place's inset in its panel, which the layouts give.
constexpr int32_t kTextFitMargin = 2;

struct STextRoom {
  int32_t width = 0;
  // 0: the text's window grows to its rows (a scroller item), no limit.
  int32_t height = 0;
};

// The room a row of `text` takes where it is drawn: the blanks that end a
// left-aligned row draw nothing and push nothing, so a row padded with
// blanks to push a column out (the best scores' names) takes only its
// glyphs' width.
int32_t ShownRowWidth(CeText& text, const CString& row);

// The faults of `text` (its rows as SplitRows made them) in `room`, one
// line each naming the row; empty when it fits. `units` are the unit words
// that must not start a row after the number they count, nor stand on one
// alone.
std::vector<std::string> FindTextFitFaults(CeText& text, STextRoom room,
                                           const std::vector<std::wstring>& units = {});
