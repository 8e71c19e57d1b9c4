// The check mode's look for a text drawn over: see cover_check.h.
#include "gui/cover_check.h"

#include <algorithm>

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

void CeCoverWatch::NoteText(const E2DSurface& surface, const ERect& area, const ERect& cut, const uint8_t* ink,
                            const wchar_t* text, const CeWnd* drawer) {
  if (target_ == nullptr || &surface != target_ || text == nullptr) return;
  const int32_t width = static_cast<int32_t>(surface.GetWidth());
  const int32_t areaWidth = area.right - area.left;
  Drawn drawn{text, drawer, {}, {}};
  surface.GetClipRect(&drawn.clip);
  const int32_t left = std::max<int32_t>(cut.left, 0);
  const int32_t right = std::min(cut.right, width);
  row_.resize(static_cast<size_t>(std::max(right - left, 0)));
  for (int32_t y = std::max<int32_t>(cut.top, 0); y < std::min<int32_t>(cut.bottom, surface.GetHeight()); ++y) {
    surface.GetPixels(y, left, right, row_.data());
    for (int32_t x = left; x < right; ++x) {
      const uint32_t at = static_cast<uint32_t>(y * width + x);
      if (ink[static_cast<size_t>((y - area.top) * areaWidth + (x - area.left))] == 0) continue;
      drawn.glyph.emplace_back(at, row_[static_cast<size_t>(x - left)]);
    }
  }
  if (!drawn.glyph.empty()) drawn_.push_back(std::move(drawn));
}

std::vector<std::string> CeCoverWatch::Finish(CeWnd* root,
                                              const std::function<std::string(const CeWnd*)>& describe) {
  std::vector<std::string> faults;
  const E2DSurface* target = target_;
  target_ = nullptr;
  if (target == nullptr || drawn_.empty()) return faults;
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
