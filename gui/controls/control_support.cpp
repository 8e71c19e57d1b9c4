// Helpers every control shares: see control_support.h.
#include "gui/controls/control_support.h"

#include <algorithm>
#include <cstdlib>

#include "gui/font.h"
#include "gui/font_store.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

// The window's own lookup wins; the context's font store is asked only when the window is null or
// does not know the code.
CeGLFont* ControlFont(CeWnd* wnd, uint32_t fontCode) {
  if (wnd != nullptr) {
    if (CeGLFont* font = wnd->GetFont(fontCode)) return font;
  }
  // The window framework may not reach the font store yet; the context's
  // store is the same one the application fills.
  if (CeFontStore* store = GetAppContext().m_pFontStore) return store->GetFont(fontCode, 1);
  return nullptr;
}

// An explicit rectangle overrides the layout entirely, and the key is not read at all in that
// case.
efcRect ControlPlace(const SIniSectionInfo& section, const efcRect* rect, const char* key) {
  efcRect place{0, 0, 0, 0};
  if (rect != nullptr) {
    place = *rect;
  } else {
    section.GetRect(key, &place);
  }
  return place;
}

int32_t FontHeight(const CeGLFont* font) {
  if (font == nullptr) return 0;
  // A negative glyph height reads as 0, so callers can add the result to coordinates without
  // further checks.
  return std::max(font->GetGlyphHeight(), 0);
}

void ResolveRelativeRect(efcRect& rect, CeWnd* wnd) {
  if (!IsValidWnd(wnd)) return;
  // The answer is a coordinate, not a size: width -100 ends the control at
  // the window's right edge wherever it starts, so a layout can stretch a
  // control from any x to the edge.
  const int64_t width = static_cast<int64_t>(rect.right) - rect.left;
  // Both spans are taken in 64 bits so that a large right minus a very negative left cannot
  // overflow. The percentage comes from the span, not from right alone: left 20 and right -80 give
  // a span of -100, so right becomes the whole extent; in a 400-wide window, left 20 and right -70
  // give a span of -90 and a right of 360.
  const int64_t height = static_cast<int64_t>(rect.bottom) - rect.top;
  if (width < 0) {
    const int64_t percent = std::min<int64_t>(-width, 100);
    // The absolute value keeps the extent positive even for a window rectangle stored with its
    // edges swapped.
    const int64_t extent = std::abs(static_cast<int64_t>(wnd->m_rcWnd.right) - wnd->m_rcWnd.left);
    rect.right = static_cast<int32_t>(extent * percent / 100);
  }
  if (height < 0) {
    const int64_t percent = std::min<int64_t>(-height, 100);
    const int64_t extent = std::abs(static_cast<int64_t>(wnd->m_rcWnd.bottom) - wnd->m_rcWnd.top);
    rect.bottom = static_cast<int32_t>(extent * percent / 100);
  }
}

bool IsSpriteHole(const CeGLSprite& sprite, uint32_t colorKey, int32_t x, int32_t y) {
  int32_t width = 0, height = 0;
  sprite.GetSize(-1, &width, &height);
  if (x < 0 || y < 0 || x >= width || y >= height) return false;
  if (CeGLSurface* frame = sprite.GetFrame(-1)) {
    const int32_t format = frame->GetFormat();
    return EColorToPixel(frame->GetPixel(x, y), format) == EColorToPixel(colorKey, format);
  }
  return (sprite.GetPixel(x, y, -1) >> 24) == 0;
}

void CenterOnPoint(CeWnd* wnd, const efcPoint& point) {
  if (wnd == nullptr) return;
  efcRect& rect = wnd->m_rcWnd;
  // Example: width 5 centred on x 10 gives left 8 and right 13, so the width is kept and the odd
  // pixel falls to the right.
  if (point.x != kNoCenterAxis) {
    const int32_t w = rect.right - rect.left;
    rect.left = point.x - w / 2;
    rect.right = point.x + w / 2 + w % 2;
  }
  if (point.y != kNoCenterAxis) {
    const int32_t h = rect.bottom - rect.top;
    rect.top = point.y - h / 2;
    rect.bottom = point.y + h / 2 + h % 2;
  }
}

void ApplyAnimRecord(CeGLSprite& sprite, const SAnimRecord& record) {
  // Stop 0 loops with -1 as its last frame; stop 3 plays once and ends on frame 3; stop -2 plays
  // once with -1 as its last frame.
  const int32_t playOnce = record.stop != 0 ? 1 : 0;
  const int32_t lastFrame = record.stop > 0 ? record.stop : -1;
  sprite.SetAnimation(1, record.ticksPerFrame, record.step, playOnce, lastFrame, 0);
  sprite.SetFrame(record.firstFrame);
}

CeResFile* FindArchiveOf(uint32_t id) {
  // Id 0 means no picture, so it never reaches the archive lookup.
  if (id == 0) return nullptr;
  return GetAppContext().m_Resource.FindArchive(id);
}

bool HaveResources() { return GetAppContext().m_Resource.GetCount() > 0; }

bool LoadControlPicture(CeGLSprite& sprite, uint32_t resId, int32_t sliceMode) {
  if (resId == 0 || resId == kCopiedPicture) return false;
  CeResFile* archive = FindArchiveOf(resId);
  // LoadFromResource signals success with 0; a load that succeeds but yields no frames still
  // counts as a failure.
  if (archive == nullptr || sprite.LoadFromResource(archive, resId) != 0 || sprite.GetFrameCount() == 0) {
    return false;
  }
  if (sliceMode != 0) sprite.SetSliceMode(sliceMode);
  return true;
}

bool ReleaseControlPicture(CeGLSprite& sprite, uint32_t resId) {
  // A sprite without frames has nothing to free, so a second release does nothing and returns
  // false.
  if (resId == 0 || resId == kCopiedPicture || sprite.GetFrameCount() == 0) return false;
  // Release(0) keeps the slice mode, the animation and the frame.
  sprite.Release(0);
  return true;
}

bool RestoreControlPicture(CeGLSprite& sprite, uint32_t resId) {
  // Only a released sprite, one with zero frames, is reloaded; one that still holds frames is left
  // as it is.
  if (resId == 0 || resId == kCopiedPicture || sprite.GetFrameCount() != 0) return false;
  // Loading starts the sprite afresh: what it was doing is put back after.
  int32_t playing = 0, ticks = 0, step = 0, once = 0, last = -1;
  sprite.GetAnimation(&playing, &ticks, &step, &once, &last, nullptr);
  const int32_t frame = sprite.GetCurrentFrame();
  const int32_t slice = sprite.GetSliceInfo().mode;
  // The saved slice mode is passed on, so a picture cut into slices before its release comes back
  // cut the same way; mode 0 applies no cut.
  if (!LoadControlPicture(sprite, resId, slice)) {
    sprite.SetAnimation(playing, ticks, step, once, last, 0);
    return false;
  }
  sprite.SetAnimation(playing, ticks, step, once, last, 0);
  sprite.SetFrame(frame);
  return true;
}

bool KeepLayoutSource(CeWnd& wnd, uint32_t flags, const char* sectionName, CeIniParser* parser) {
  // On a re-placing call the name and parser kept by the first call stay, so a reload reads the
  // same section.
  if (!(flags & CE_CF_REPLACE)) {
    wnd.m_strLayoutName.SetText(sectionName);
    wnd.m_pLayoutParser = parser;
  }
  return wnd.m_pLayoutParser != nullptr;
}

const SIniSectionInfo* KeptLayoutSection(const CeWnd& wnd) {
  // Both a parser and a non-empty name are needed; if either is missing, the result is null
  // without a lookup.
  if (wnd.m_pLayoutParser == nullptr || wnd.m_strLayoutName.GetLength() == 0) return nullptr;
  return wnd.m_pLayoutParser->FindSection(wnd.m_strLayoutName.GetText());
}
