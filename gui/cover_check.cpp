// The check mode's look for a text drawn over: see cover_check.h.
#include "gui/cover_check.h"

#include <algorithm>
#include <cstring>

#include "foundation/narrow_string.h"
#include "gui/window.h"

namespace {

// A few glyph pixels changed may be an anti-aliased neighbour's edge; a mark
// crossing a stroke changes more.
constexpr size_t kLeastCovered = 3;
// Share of a text's glyphs changed above which something was laid over the
// whole text (an overlay, a window over it) rather than on a part of it.
constexpr double kWholeText = 0.9;
// The band along a text's clip in which a glyph is being cut by its window's
// or list's edge, where a list's focus frame (2 px) lies.
constexpr int32_t kEdgeBand = 2;

// The window below the root that holds `wnd`: its screen, box or overlay.
const CeWnd* ScreenOf(const CeWnd* wnd) {
  while (wnd != nullptr && IsValidWnd(wnd) && wnd->m_pParent != nullptr && wnd->m_pParent->m_pParent != nullptr) {
    wnd = wnd->m_pParent;
  }
  return wnd;
}

// The last shown window, in painting order, that holds the point.
void TopmostAt(CeWnd* wnd, int32_t x, int32_t y, const CeWnd** found) {
  if (!IsValidWnd(wnd) || !wnd->m_bShown) return;
  const efcRect r = wnd->GetScreenRect();
  if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) *found = wnd;
  for (int32_t i = 0; i < wnd->GetChildCount(); ++i) TopmostAt(wnd->GetChild(i), x, y, found);
}

}  // namespace

void CeCoverWatch::Begin(const E2DSurface* target) {
  target_ = target;
  drawn_.clear();
  carets_.clear();
}

void CeCoverWatch::NoteInsertionPoint(const E2DSurface& surface, const ERect& area) {
  if (target_ != nullptr && &surface == target_) carets_.push_back(area);
}

void CeCoverWatch::NoteText(const E2DSurface& surface, const ERect& cut, const std::vector<uint8_t>& stored,
                            const std::vector<uint8_t>& ink, const wchar_t* text, const CeWnd* drawer) {
  if (target_ == nullptr || &surface != target_ || text == nullptr) return;
  if (std::none_of(ink.begin(), ink.end(), [](uint8_t b) { return b != 0; })) return;
  Drawn drawn{text, drawer, {}, cut, stored, ink, {}};
  surface.GetClipRect(&drawn.clip);
  drawn_.push_back(std::move(drawn));
}

bool CeCoverWatch::Changed(const Drawn& drawn, const E2DSurface& target) const {
  const size_t bytes = static_cast<size_t>(EBytesPerPixel(target.GetFormat()));
  const size_t rowBytes = static_cast<size_t>(drawn.cut.right - drawn.cut.left) * bytes;
  const uint8_t* stored = drawn.stored.data();
  for (int32_t y = drawn.cut.top; y < drawn.cut.bottom; ++y, stored += rowBytes) {
    const uint8_t* now = target.Row(static_cast<uint32_t>(y)) + static_cast<size_t>(drawn.cut.left) * bytes;
    if (std::memcmp(now, stored, rowBytes) != 0) return true;
  }
  return false;
}

void CeCoverWatch::ListGlyph(Drawn* drawn, const E2DSurface& target) const {
  const int32_t format = target.GetFormat();
  const size_t bytes = static_cast<size_t>(EBytesPerPixel(format));
  const uint32_t width = target.GetWidth();
  size_t i = 0;
  drawn->glyph.clear();
  for (int32_t y = drawn->cut.top; y < drawn->cut.bottom; ++y) {
    for (int32_t x = drawn->cut.left; x < drawn->cut.right; ++x, ++i) {
      if (drawn->ink[i] == 0) continue;
      drawn->glyph.emplace_back(static_cast<uint32_t>(y) * width + static_cast<uint32_t>(x),
                                EStoredColor(drawn->stored.data() + i * bytes, format));
    }
  }
}

std::vector<std::string> CeCoverWatch::Finish(CeWnd* root,
                                              const std::function<std::string(const CeWnd*)>& describe) {
  std::vector<std::string> faults;
  const E2DSurface* target = target_;
  target_ = nullptr;
  if (target == nullptr || drawn_.empty()) return faults;
  // A frame where no text's part changed after it was drawn has nothing to
  // judge; the glyphs are listed only when one did.
  if (EBytesPerPixel(target->GetFormat()) == 0 ||
      std::none_of(drawn_.begin(), drawn_.end(), [&](const Drawn& drawn) { return Changed(drawn, *target); })) {
    drawn_.clear();
    return faults;
  }
  for (Drawn& drawn : drawn_) ListGlyph(&drawn, *target);
  const int32_t width = static_cast<int32_t>(target->GetWidth());
  // Every entry is 0 between frames (the end clears what a frame set), so
  // a frame pays for its glyphs, not for the whole screen.
  const size_t pixels = static_cast<size_t>(width) * target->GetHeight();
  if (lastGlyph_.size() != pixels) lastGlyph_.assign(pixels, 0);
  for (size_t i = 0; i < drawn_.size(); ++i) {
    for (const auto& [at, colour] : drawn_[i].glyph) lastGlyph_[at] = static_cast<uint32_t>(i + 1);
  }
  auto now = [&](uint32_t at) {
    return target->GetPixel(static_cast<int32_t>(at % static_cast<uint32_t>(width)),
                            static_cast<int32_t>(at / static_cast<uint32_t>(width)));
  };
  for (size_t i = 0; i < drawn_.size(); ++i) {
    const Drawn& drawn = drawn_[i];
    if (!IsValidWnd(drawn.drawer)) continue;
    size_t changed = 0;
    uint32_t first = 0;
    for (const auto& [at, colour] : drawn.glyph) {
      if (now(at) == colour) continue;
      const int32_t x = static_cast<int32_t>(at % static_cast<uint32_t>(width));
      const int32_t y = static_cast<int32_t>(at / static_cast<uint32_t>(width));
      if (x < drawn.clip.left + kEdgeBand || x >= drawn.clip.right - kEdgeBand || y < drawn.clip.top + kEdgeBand ||
          y >= drawn.clip.bottom - kEdgeBand) {
        continue;
      }
      if (std::any_of(carets_.begin(), carets_.end(), [x, y](const ERect& caret) {
            return x >= caret.left && x < caret.right && y >= caret.top && y < caret.bottom;
          })) {
        continue;
      }
      // The same window drawing a text over its own (a shadow, a second
      // pass) draws one text.
      const uint32_t last = lastGlyph_[at];
      if (last != i + 1 && last != 0 && drawn_[last - 1].drawer == drawn.drawer) continue;
      if (changed++ == 0) first = at;
    }
    // Nearly every glyph changed: the whole text was laid over (a fade, a
    // window over it) or drawn again as a whole, not marked on a part.
    if (changed < kLeastCovered || changed >= kWholeText * static_cast<double>(drawn.glyph.size())) continue;
    // What lies on top there: a window of another screen or box opened over
    // this one covers what it covers.
    const CeWnd* over = nullptr;
    TopmostAt(root, static_cast<int32_t>(first % static_cast<uint32_t>(width)),
              static_cast<int32_t>(first / static_cast<uint32_t>(width)), &over);
    if (over != nullptr && ScreenOf(over) != ScreenOf(drawn.drawer)) continue;
    const std::string at = "(" + std::to_string(first % static_cast<uint32_t>(width)) + "," +
                           std::to_string(first / static_cast<uint32_t>(width)) + ")";
    std::string line = "\"" + std::string(CUtf8String(drawn.text.c_str()).c_str()) + "\" has its glyphs drawn over at " +
                       at + ", " + std::to_string(changed) + " of " + std::to_string(drawn.glyph.size()) + " pixels";
    if (over != nullptr && over != drawn.drawer) line += ", where " + describe(over) + " lies";
    faults.push_back(line + ", drawn by " + describe(drawn.drawer));
  }
  for (const Drawn& drawn : drawn_) {
    for (const auto& [at, colour] : drawn.glyph) lastGlyph_[at] = 0;
  }
  drawn_.clear();
  return faults;
}

CeCoverWatch& GetCoverWatch() {
  static CeCoverWatch watch;
  return watch;
}
