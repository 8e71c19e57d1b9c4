// The sliding panel: see sliding_panel.h.
#include "gui/sliding_panel.h"

#include <cmath>
#include <cstdlib>

#include "foundation/result_codes.h"
#include "gui/display.h"
#include "platform/memory.h"
#include "platform/screen_device.h"
#include "resources/app_context.h"

namespace {

constexpr double kQuarterTurn = 1.57079632675;
enum Edge { kLeft, kRight, kTop, kBottom };

int32_t& EdgeOf(efcRect& r, int edge) {
  switch (edge) {
    case kLeft:
      return r.left;
    case kRight:
      return r.right;
    case kTop:
      return r.top;
    default:
      return r.bottom;
  }
}

int32_t EdgeOf(const efcRect& r, int edge) { return EdgeOf(const_cast<efcRect&>(r), edge); }

}  // namespace

CeMovableMenu::CeMovableMenu() { m_nClassType = CE_TYPE_MOVABLEMENU; }

CeMovableMenu::~CeMovableMenu() {
  RemoveAllItems();
  m_Background.Release(1);
  m_Picture.Free();
}

int32_t CeMovableMenu::FinishCreate(uint32_t flags) {
  m_rcCurrent = m_rcWnd;
  m_bShapeTest = (flags & kShapeTest) ? 1 : 0;
  EScreenDevice* display = GetWndDisplay();
  if (display == nullptr) return CE_E_NO_DISPLAY;
  int32_t width = GetWidth();
  int32_t height = GetHeight();
  if (width <= 0 || height <= 0) return E_SURFACE_BAD_ARGUMENT;
  return display->CreateSurface(&m_Picture, static_cast<uint32_t>(width),
                                static_cast<uint32_t>(height), 0);
}

int32_t CeMovableMenu::CreatePanel(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                   uint32_t backgroundId) {
  CeWnd::Create(id, rect, parent, flags);
  if (backgroundId != 0) {
    void* data = nullptr;
    uint32_t size = 0;
    // The resource set answers nonzero when it found the data; the sprite
    // takes the buffer over, loaded or not.
    if (GetAppContext().m_Resource.GetResourceData(backgroundId, &data, &size) == 0 || data == nullptr) {
      EMemFree(data);
    } else if (ReportPictureResult(backgroundId, m_Background.LoadImage(data, size, 0, 0)) == 0) {
      m_bHasBackground = 1;
      m_nBackgroundId = static_cast<int32_t>(backgroundId);
      m_dwBackgroundKey = m_Background.GetColorKey(-1);
    }
  }
  return FinishCreate(flags);
}

int32_t CeMovableMenu::CreateWithImage(int32_t id, const efcRect& rect, CeWnd* parent,
                                       uint32_t flags, const CeGLSprite* sprite) {
  CeWnd::Create(id, rect, parent, flags);
  if (sprite != nullptr && m_Background.Assign(*sprite) == 0) {
    m_bHasBackground = 1;
    m_nBackgroundId = -1;
    m_dwBackgroundKey = m_Background.GetColorKey(-1);
  }
  return FinishCreate(flags);
}

void CeMovableMenu::SetSlide(const efcRect& from, const efcRect& to, int32_t speed,
                             int32_t topPart, int32_t leftAnchor) {
  // Each distance is divided by the speed: below 1 it would divide by zero.
  if (speed < 1) speed = 1;
  m_rcFrom = from;
  m_rcTo = to;
  m_nSpeed = speed;
  m_bTopPart = topPart ? 1 : 0;
  m_bLeftAnchor = leftAnchor ? 1 : 0;
  for (int edge = kLeft; edge <= kBottom; ++edge) {
    int32_t distance = EdgeOf(to, edge) - EdgeOf(from, edge);
    if (distance == 0) continue;
    m_nDistance[edge] = distance;
    m_bEdgeMoves[edge] = 1;
    int32_t steps = std::abs(distance) / speed;
    // A distance shorter than the speed is covered in the first step.
    m_dPhaseStep[edge] = steps > 0 ? kQuarterTurn / steps : kQuarterTurn;
  }
}

void CeMovableMenu::SlideToTarget(int32_t animate) {
  if (m_bAtTarget || m_bRunning) return;
  if (m_Picture.IsValid()) {
    m_Picture.SetClipRect(nullptr);
    m_Picture.FillRect(nullptr, E_COLOR_KEY);
    // The panel is drawn at the picture's origin, as it stands at F.
    efcRect clip{0, 0, static_cast<int32_t>(m_Picture.GetWidth()),
                 static_cast<int32_t>(m_Picture.GetHeight())};
    efcRect visible = m_rcVisible;
    PaintTreePlain(&m_Picture, -m_rcWnd.left, -m_rcWnd.top, &clip, 0);
    m_rcVisible = visible;
  }
  if (animate) {
    for (double& phase : m_dPhase) phase = 0;
    m_bRunning = 1;
    m_bEffect = 1;
    Invalidate();
  } else {
    Invalidate();
    m_rcWnd = m_rcTo;
    m_rcCurrent = m_rcTo;
    m_bAtTarget = 1;
    Invalidate();
  }
}

void CeMovableMenu::SlideBack(int32_t animate) {
  if (!m_bAtTarget || m_bRunning) return;
  if (animate) {
    for (double& phase : m_dPhase) phase = 0;
    m_bRunning = 1;
    m_bEffect = 1;
    // The strip grows back out of T: the window must cover F meanwhile, or
    // the painter would clip the strip to T.
    m_rcWnd = m_rcFrom;
    Invalidate();
  } else {
    Invalidate();
    m_bAtTarget = 0;
    m_rcWnd = m_rcFrom;
    m_rcCurrent = m_rcFrom;
    Invalidate();
  }
}

bool CeMovableMenu::Step() {
  bool towardsTarget = !m_bAtTarget;
  bool moved = false;
  for (int edge = kLeft; edge <= kBottom; ++edge) {
    if (!m_bEdgeMoves[edge]) continue;
    int32_t current = EdgeOf(m_rcCurrent, edge);
    int32_t to = EdgeOf(m_rcTo, edge);
    int32_t from = EdgeOf(m_rcFrom, edge);
    bool reached;
    if (towardsTarget) {
      reached = (edge == kLeft || edge == kTop) ? current >= to : current <= to;
    } else {
      reached = (edge == kLeft || edge == kTop) ? current <= from : current >= from;
    }
    if (reached) continue;
    // Held at a quarter turn: sin stays 1 there and the edge lands exactly.
    m_dPhase[edge] = std::min(m_dPhase[edge] + m_dPhaseStep[edge], kQuarterTurn);
    double rest = 1.0 - std::sin(m_dPhase[edge]);
    int32_t offset = static_cast<int32_t>(m_nDistance[edge] * rest * rest);
    EdgeOf(m_rcCurrent, edge) = towardsTarget ? to - offset : from + offset;
    moved = true;
  }
  return moved;
}

void CeMovableMenu::EndSlide() {
  Invalidate();
  bool towardsTarget = !m_bAtTarget;
  const efcRect& destination = towardsTarget ? m_rcTo : m_rcFrom;
  m_rcWnd = destination;
  m_rcCurrent = destination;
  m_bEffect = 0;
  m_bRunning = 0;
  m_bAtTarget = towardsTarget ? 1 : 0;
  Invalidate();
}

void CeMovableMenu::PaintOverlay(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (!m_bShown || !m_bRunning) return;
  // Painting goes by dirty rectangle, and an effect window is painted in
  // every one of them: stepping on each paint would make the slide's speed
  // depend on whatever else changed on the screen in that frame.
  if (m_nSteppedFrame != GetPaintFrame()) {
    m_nSteppedFrame = GetPaintFrame();
    if (!Step()) {
      EndSlide();
      return;
    }
  }
  if (surface == nullptr || !m_Picture.IsValid()) return;
  int32_t visibleWidth = m_rcCurrent.right - m_rcCurrent.left;
  int32_t visibleHeight = m_rcCurrent.bottom - m_rcCurrent.top;
  if (visibleWidth <= 0 || visibleHeight <= 0) return;
  // The picture is the panel as it stands at F, addressed from F's corner.
  int32_t fromHeight = m_rcFrom.bottom - m_rcFrom.top;
  ERect source{m_rcCurrent.left - m_rcFrom.left, m_bTopPart ? 0 : fromHeight - visibleHeight,
               m_rcCurrent.right - m_rcFrom.left, m_bTopPart ? visibleHeight : fromHeight};
  // x, y place this window; the strip is placed in its parent's coordinates.
  int32_t parentX = x - m_rcWnd.left;
  int32_t parentY = y - m_rcWnd.top;
  int32_t destX = parentX + (m_bLeftAnchor ? m_rcFrom.left : m_rcFrom.right - visibleWidth);
  int32_t destY = parentY + m_rcCurrent.top;
  uint32_t flags = m_bTransparent ? EFX_COLORKEY : 0;
  if (m_nOpacity != 0) flags |= EFX_OPACITY;
  surface->Blit(destX, destY, &m_Picture, &source, flags, static_cast<uint32_t>(m_nOpacity));
}

efcRect CeMovableMenu::SlideArea() const {
  return efcRect{std::min(m_rcFrom.left, m_rcTo.left), std::min(m_rcFrom.top, m_rcTo.top),
                 std::max(m_rcFrom.right, m_rcTo.right), std::max(m_rcFrom.bottom, m_rcTo.bottom)};
}

void CeMovableMenu::OnTimer(int32_t) {
  if (m_bHasBackground) m_Background.Tick();
  // A slide advances once per painted frame; make sure each tick paints.
  if (m_bRunning) {
    efcRect area = SlideArea();
    InvalidateRect(this, &area);
  }
}

void CeMovableMenu::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (!m_bShown || !m_bHasBackground) return;
  uint32_t flags = m_bTransparent ? EFX_COLORKEY : 0;
  if (m_nOpacity != 0) flags |= EFX_OPACITY;
  m_Background.Draw(surface, -1, x, y, nullptr, flags, static_cast<uint32_t>(m_nOpacity));
}

int32_t CeMovableMenu::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  return PassToParent(message, p, n);
}

int32_t CeMovableMenu::OnStylusUp(efcPoint pt, const SStylusEvent*) {
  if (!m_bShown) return CE_PEN_NOT_TAKEN;
  if (m_bShapeTest && m_bHasBackground) {
    ECOLOR pixel = m_Background.GetPixel(pt.x, pt.y, -1);
    if ((pixel & 0xFFFFFF) == (m_dwBackgroundKey & 0xFFFFFF)) {
      SendToParent(CEM_PANEL_TAPPED, this, m_dwId);
    }
  }
  return CE_PEN_TAKEN;
}

int32_t CeMovableMenu::AddItem(CeWnd* item) {
  if (item == nullptr) return 512;
  for (const CeWndRef& existing : m_Items) {
    if (existing.Get() == item) return 0;
  }
  m_Items.Add(CeWndRef(item));
  AddChild(item);
  return 0;
}

int32_t CeMovableMenu::RemoveItem(int32_t id) {
  for (int32_t i = 0; i < m_Items.GetSize(); ++i) {
    CeWnd* item = m_Items[i].Get();
    if (item == nullptr || item->m_dwId != id) continue;
    m_Items.RemoveAt(i);
    RemoveChild(item);
    item->DeleteWnd();
    return 0;
  }
  return CE_MSG_NO_TARGET;
}

int32_t CeMovableMenu::RemoveAllItems() {
  while (m_Items.GetSize() > 0) {
    CeWnd* item = m_Items[m_Items.GetSize() - 1].Get();
    m_Items.RemoveAt(m_Items.GetSize() - 1);
    if (item == nullptr) continue;
    RemoveChild(item);
    item->DeleteWnd();
  }
  return 0;
}

CeWnd* CeMovableMenu::FindItem(int32_t id) {
  for (const CeWndRef& ref : m_Items) {
    CeWnd* item = ref.Get();
    if (item != nullptr && item->m_dwId == id) return item;
  }
  return nullptr;
}
