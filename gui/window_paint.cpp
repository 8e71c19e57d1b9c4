// The per-tick heart of the window tree: ticking with the input-block
// countdowns, the root's dirty-rectangle list, painting the tree back to front
// (own surfaces composited with the colour key) within the dirty rectangles,
// and relayout.
#include <algorithm>
#include <vector>

#include "foundation/result_codes.h"
#include "gui/window.h"
#include "gui/window_internal.h"
#include "gui/window_services.h"

namespace {

bool IsEmpty(const efcRect& r) { return r.left >= r.right || r.top >= r.bottom; }

// Overlap or touch: rectangles sharing only an edge or a corner count.
bool Meets(const efcRect& a, const efcRect& b) {
  return std::max(a.left, b.left) <= std::min(a.right, b.right) &&
         std::max(a.top, b.top) <= std::min(a.bottom, b.bottom);
}

void Unite(efcRect& into, const efcRect& other) {
  if (IsEmpty(other)) return;
  if (IsEmpty(into)) {
    into = other;
    return;
  }
  into.left = std::min(into.left, other.left);
  into.top = std::min(into.top, other.top);
  into.right = std::max(into.right, other.right);
  into.bottom = std::max(into.bottom, other.bottom);
}

efcRect Intersect(const efcRect& a, const efcRect& b) {
  return efcRect{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right),
                 std::min(a.bottom, b.bottom)};
}

ERect ToERect(const efcRect& r) { return ERect{r.left, r.top, r.right, r.bottom}; }

// The rectangles a frame repaints, taken off the root's list before painting
// so that invalidations made while painting wait for the next frame. Kept
// between frames: a frame that repaints allocates nothing.
std::vector<efcRect>& FrameRects() {
  static std::vector<efcRect> rects;
  return rects;
}

uint32_t g_paintFrame = 0;
// The window whose own painting runs (Paint, PaintAfterChildren or
// PaintOverlay); null between them.
CeWnd* g_paintingWnd = nullptr;
// The dirty rectangle being repainted, in the painted surface's pixels; null
// outside a dirty pass.
const efcRect* g_paintArea = nullptr;

}  // namespace

uint32_t GetPaintFrame() { return g_paintFrame; }

CeWnd* GetPaintingWnd() { return g_paintingWnd; }

CePaintingScope::CePaintingScope(CeWnd* wnd) : saved_(g_paintingWnd) { g_paintingWnd = wnd; }
CePaintingScope::~CePaintingScope() { g_paintingWnd = saved_; }

ERect GetPaintArea(const E2DSurface* surface) {
  if (g_paintArea != nullptr) return ToERect(*g_paintArea);
  if (surface == nullptr) return ERect{};
  return ERect{0, 0, static_cast<int32_t>(surface->GetWidth()), static_cast<int32_t>(surface->GetHeight())};
}

// ---------------------------------------------------------------------------
// Ticks

int32_t CeWnd::FrameTick(int32_t tickMs) {
  // The flush may delete this very window (a root that queued itself):
  // then there is nothing left to tick.
  const CeWndRef self(this);
  FlushDestroyQueue();
  if (self.Get() != nullptr) TickTree(tickMs);
  if (self.Get() != nullptr) SettleFocus();
  return 0;
}

int32_t CeWnd::TickTree(int32_t tickMs) {
  if (!m_bShown || !m_bTick) return 0;
  // A block of n ticks ends on the (n + 1)-th tick, before its OnTimer.
  if (m_nStylusBlockTicks > 0) {
    --m_nStylusBlockTicks;
  } else if (m_nStylusBlockTicks == 0) {
    m_nStylusBlockTicks = -1;
    m_nStylusMode = 1;
  }
  if (m_nKeyBlockTicks > 0) {
    --m_nKeyBlockTicks;
  } else if (m_nKeyBlockTicks == 0) {
    m_nKeyBlockTicks = -1;
    m_bKeysEnabled = 1;
    // A focus look inside shows again (ShowsKeyFocus).
    Invalidate();
  }
  OnTimer(tickMs);
  if (m_bShown && m_bTickChildren) {
    for (int32_t i = 0; i < m_Children.GetSize(); ++i) {
      CeWnd* child = m_Children[i];
      if (IsValidWnd(child)) child->TickTree(tickMs);
    }
  }
  return 0;
}

// ---------------------------------------------------------------------------
// Dirty rectangles

int32_t InvalidateRect(CeWnd* wnd, const efcRect* rect) {
  if (!IsValidWnd(wnd)) return CE_E_FAIL;
  CeWnd* root = GetRootWnd();
  if (root == nullptr) return CE_E_FAIL;
  efcRect area = rect != nullptr ? *rect : wnd->m_rcWnd;
  if (IsEmpty(area)) return 0;
  if (IsValidWnd(wnd->m_pParent)) wnd->m_pParent->ClientToScreen(area);

  auto& list = root->m_DirtyRects;
  int32_t i = list.GetSize() - 1;
  while (i >= 0) {
    if (Meets(list[i], area)) {
      Unite(area, list[i]);
      list.RemoveAt(i);
      // The grown area may now meet entries already passed.
      i = list.GetSize() - 1;
    } else {
      --i;
    }
  }
  area = Intersect(area, root->GetScreenRect());
  // An area wholly outside the screen repaints nothing.
  if (IsEmpty(area)) return 0;
  list.SetAtGrow(list.GetSize(), area);
  return 0;
}

int32_t CeWnd::Invalidate(const efcRect* rect) { return InvalidateRect(this, rect); }

int32_t CeWnd::GetDirtyRects(const efcRect** rects) const {
  if (rects != nullptr) *rects = m_DirtyRects.GetSize() > 0 ? &m_DirtyRects[0] : nullptr;
  return m_DirtyRects.GetSize();
}

// ---------------------------------------------------------------------------
// Painting

int32_t CeWnd::PaintDirty(E2DSurface* surface, int32_t x, int32_t y, const efcRect* clip,
                          int32_t param) {
  CeWnd* root = GetRootWnd();
  // A window painted by itself (a one-shot image into its screen) leaves the
  // root's pending repaints alone: they belong to the next frame.
  if (root != this) {
    PaintTree(surface, x, y, clip, param);
    return 0;
  }
  if (GetUpdateMode() == 0) {
    ++g_paintFrame;
    PaintTree(surface, x, y, clip, param);
    m_DirtyRects.SetSize(0);
    return 0;
  }
  std::vector<efcRect>& rects = FrameRects();
  rects.clear();
  for (int32_t i = 0; i < m_DirtyRects.GetSize(); ++i) {
    if (!IsEmpty(m_DirtyRects[i])) rects.push_back(m_DirtyRects[i]);
  }
  // Emptied without giving up its storage, which the next frame's
  // invalidations fill again.
  m_DirtyRects.RemoveAt(0, m_DirtyRects.GetSize());
  if (rects.empty()) return 0;
  ++g_paintFrame;
  // Only the dirty rectangles are repainted, each on its own: a blinking
  // caret repaints the caret's box, not the screen. The list's rectangles
  // never meet (invalidation merges those that do), so no pixel is painted
  // twice; a window that lies in several is painted once for each.
  // The rectangles are in root coordinates and the root lies at (x, y).
  for (const efcRect& r : rects) {
    efcRect area{r.left + x, r.top + y, r.right + x, r.bottom + y};
    if (clip != nullptr) area = Intersect(area, *clip);
    if (IsEmpty(area)) continue;
    PaintDirtyArea(surface, x, y, area, param);
  }
  return 0;
}

efcRect CeWnd::OpaqueGround() const { return efcRect{0, 0, 0, 0}; }

// Under the opaque ground of the last-painted child that has one in the area
// (a dialog's panel over the dimmed screen), everything painted before that
// child would be painted over: there the area is painted from that child on,
// and around it as a whole. The windows before it are then painted once for
// each of up to four bands around the ground.
void CeWnd::PaintDirtyArea(E2DSurface* surface, int32_t x, int32_t y, const efcRect& area, int32_t param) {
  int32_t cover = -1;
  efcRect hidden{};
  // An own surface or an effect lays the whole tree on at once.
  if (m_bShown && !m_bEffect && !(m_bHasSurface && m_Surface.IsValid())) {
    const int32_t originX = m_rcWnd.left + x;
    const int32_t originY = m_rcWnd.top + y;
    for (int32_t i = m_Children.GetSize() - 1; i >= 0 && cover < 0; --i) {
      const CeWnd* child = m_Children[i];
      if (!IsValidWnd(child) || !child->m_bShown || child->m_bEffect || child->m_bHasSurface) continue;
      const efcRect ground =
          Intersect(child->OpaqueGround(), efcRect{0, 0, child->GetWidth(), child->GetHeight()});
      if (IsEmpty(ground)) continue;
      const int32_t left = originX + child->m_rcWnd.left;
      const int32_t top = originY + child->m_rcWnd.top;
      hidden = Intersect(area, efcRect{left + ground.left, top + ground.top, left + ground.right,
                                       top + ground.bottom});
      if (!IsEmpty(hidden)) cover = i;
    }
  }
  if (cover < 0) {
    g_paintArea = &area;
    PaintTree(surface, x, y, &area, param);
    g_paintArea = nullptr;
    return;
  }
  const efcRect bands[] = {
      {area.left, area.top, area.right, hidden.top},
      {area.left, hidden.bottom, area.right, area.bottom},
      {area.left, hidden.top, hidden.left, hidden.bottom},
      {hidden.right, hidden.top, area.right, hidden.bottom},
  };
  for (const efcRect& band : bands) {
    if (IsEmpty(band)) continue;
    g_paintArea = &band;
    PaintTree(surface, x, y, &band, param);
  }
  g_paintArea = &hidden;
  PaintTreeFrom(surface, x, y, &hidden, param, cover);
  g_paintArea = nullptr;
}

int32_t CeWnd::PaintTree(E2DSurface* surface, int32_t x, int32_t y, const efcRect* clip,
                         int32_t param) {
  return PaintTreeFrom(surface, x, y, clip, param, 0);
}

int32_t CeWnd::PaintTreeFrom(E2DSurface* surface, int32_t x, int32_t y, const efcRect* clip, int32_t param,
                             int32_t firstChild) {
  if (!m_bShown || surface == nullptr) return 0;
  efcRect area{m_rcWnd.left + x, m_rcWnd.top + y, m_rcWnd.right + x, m_rcWnd.bottom + y};
  if (clip != nullptr) {
    efcRect visible = Intersect(area, *clip);
    if (!IsEmpty(area) && !IsEmpty(*clip) && !IsEmpty(visible)) {
      m_rcVisible = visible;
    } else {
      m_rcVisible = efcRect{};
      // A window shading beyond itself is painted in every pass, also one
      // whose dirty rectangle lies wholly outside it, or a window behind
      // that repaints itself (a ticking clock) would show through unshaded.
      if (!m_bEffect && !(ShadesBeyondItself(this) && !IsEmpty(*clip))) return 0;
    }
  } else if (!m_bEffect) {
    return 0;
  }

  ERect savedClip;
  surface->GetClipRect(&savedClip);
  ERect visibleClip = ToERect(m_rcVisible);
  surface->SetClipRect(&visibleClip);

  // With an own surface the window and its children paint at (0, 0) of it,
  // clipped to the visible part in that surface's coordinates.
  bool own = m_bHasSurface && m_Surface.IsValid();
  E2DSurface* target = own ? static_cast<E2DSurface*>(&m_Surface) : surface;
  int32_t originX = own ? 0 : area.left;
  int32_t originY = own ? 0 : area.top;
  efcRect childClip = m_rcVisible;
  ERect savedOwnClip;
  if (own) {
    childClip = efcRect{m_rcVisible.left - area.left, m_rcVisible.top - area.top,
                        m_rcVisible.right - area.left, m_rcVisible.bottom - area.top};
    m_Surface.GetClipRect(&savedOwnClip);
    ERect ownClip = ToERect(childClip);
    m_Surface.SetClipRect(&ownClip);
  }

  int32_t result = 0;
  if (m_bEffect) {
    const CePaintingScope painting(this);
    PaintOverlay(target, originX, originY, param);
  } else {
    if (firstChild == 0) {
      const CePaintingScope painting(this);
      Paint(target, originX, originY, param);
    }
    for (int32_t i = firstChild; i < m_Children.GetSize(); ++i) {
      CeWnd* child = m_Children[i];
      if (!IsValidWnd(child)) continue;
      result = child->PaintTree(target, originX, originY, &childClip, param);
      if (result != 0) break;
    }
    if (result == 0) {
      if (m_dwCreateFlags & CE_WF_PAINT_AFTER) {
        const CePaintingScope painting(this);
        PaintAfterChildren(target, originX, originY, param);
      }
      if (own) surface->Blit(area.left, area.top, &m_Surface, nullptr, EFX_COLORKEY, 0);
    }
  }
  if (own) m_Surface.SetClipRect(&savedOwnClip);
  surface->SetClipRect(&savedClip);
  return result;
}

int32_t CeWnd::PaintTreePlain(E2DSurface* surface, int32_t x, int32_t y, const efcRect* clip,
                              int32_t param) {
  int32_t effect = m_bEffect;
  m_bEffect = 0;
  int32_t result = PaintTree(surface, x, y, clip, param);
  m_bEffect = effect;
  return result;
}

// ---------------------------------------------------------------------------
// Relayout

int32_t CeWnd::Relayout(int32_t relayoutValue) {
  if (!m_bShown || !m_bRelayout) {
    m_bRelayoutPending = 1;
    return 0;
  }
  m_bRelayoutPending = 0;
  if (m_dwCreateFlags & CE_WF_RELAYOUT_NOTIFY) OnRelayout(relayoutValue);
  if (m_bRelayoutChildren) {
    for (int32_t i = 0; i < m_Children.GetSize(); ++i) {
      CeWnd* child = m_Children[i];
      if (IsValidWnd(child)) child->Relayout(relayoutValue);
    }
  } else {
    m_bRelayoutPending = 1;
  }
  ReloadLayout(relayoutValue);
  return 0;
}
