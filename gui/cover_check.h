// The check mode's look for a text drawn over (frame_check.h runs it): the
// glyph pixels of every text the whole repaint draws are kept as drawn, and
// once the repaint is done any of them a later drawing of the same screen
// changed (a tick, a ring, an underline, a mark laid across the digits) is a
// fault. What legitimately comes after a text is let be: a ring around a
// control leaves its caption's glyphs alone; a box or another screen opened
// over it covers it as a whole window; an overlay over the whole text (a
// fade) or the text drawn again whole changes nearly every glyph, where a
// mark changes those it crosses; a window drawing over its own text (a
// shadow, a second pass) draws the same text; a list's clipped row draws no
// glyph outside its clip, and a row scrolled to the list's edge passes
// under the frame the list draws along that edge. A mark hiding a whole text is left to the eye.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "platform/surface.h"
#include "platform/types.h"

class CeWnd;

class CeCoverWatch {
 public:
  // Keeps the texts drawn into `target` from now on (none for null).
  void Begin(const E2DSurface* target);
  // A text drawn into `surface` within `cut` (the part of its area the clip
  // let it draw, inside the surface): `stored` holds the cut's pixels as
  // stored once it was drawn (E2DSurface::CopyStored), `ink` a byte for
  // each, non-zero on a glyph's solid body.
  void NoteText(const E2DSurface& surface, const ERect& cut, const std::vector<uint8_t>& stored,
                const std::vector<uint8_t>& ink, const wchar_t* text, const CeWnd* drawer);
  // An edit box's caret at `area` of `surface`: it stands between letters
  // and may cross a stem of either.
  void NoteInsertionPoint(const E2DSurface& surface, const ERect& area);
  // The texts whose glyphs were drawn over by the time `target` shows the
  // whole repaint, one line each; `describe` names a window.
  std::vector<std::string> Finish(CeWnd* root, const std::function<std::string(const CeWnd*)>& describe);

 private:
  struct Drawn {
    std::wstring text;
    const CeWnd* drawer;
    // The clip it was drawn within: its window's and its list's edge.
    ERect clip;
    // The part of the target it drew: the pixels as stored once it was
    // drawn, and a byte each, non-zero on a glyph's body.
    ERect cut;
    std::vector<uint8_t> stored;
    std::vector<uint8_t> ink;
    // Each glyph pixel, as (y * width + x), and the colour it was drawn in:
    // worked out only in a frame where some text's part changed after it.
    std::vector<std::pair<uint32_t, ECOLOR>> glyph;
  };
  // Whether any stored row of `drawn` differs from the target now.
  bool Changed(const Drawn& drawn, const E2DSurface& target) const;
  void ListGlyph(Drawn* drawn, const E2DSurface& target) const;

  const E2DSurface* target_ = nullptr;
  std::vector<Drawn> drawn_;
  std::vector<ERect> carets_;
  // The last text whose glyph each pixel of the target holds (index + 1).
  std::vector<uint32_t> lastGlyph_;
};

CeCoverWatch& GetCoverWatch();
