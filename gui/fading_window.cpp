// The fading window: see fading_window.h.
#include "gui/fading_window.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

#include "gui/display.h"
#include "platform/screen_device.h"

namespace {
// A bit in m_dwRenderRequest: the next PaintOverlay takes a new picture before drawing it.
constexpr uint32_t kRenderPicture = 1;
}

CeWnd_Animate::CeWnd_Animate() = default;

CeWnd_Animate::~CeWnd_Animate() { ReleaseSurface(); }

void CeWnd_Animate::OnAnimationEnd(int32_t) {}

void CeWnd_Animate::ReleaseSurface() { m_pPicture.reset(); }

int32_t CeWnd_Animate::StartFade(int32_t frames, int32_t startAlpha, int32_t endAlpha,
                                 int32_t easing) {
  // A query changes nothing, not even while no fade runs.
  if (easing == kQuery) return (m_bFading || m_bEffect) ? 1 : 0;
  if (m_bFading || m_bEffect) return 0;
  startAlpha = std::clamp(startAlpha, 0, 255);
  endAlpha = std::clamp(endAlpha, 0, 255);
  if (frames < 1) frames = 1;
  // Equal alphas need no fade: the picture is dropped and the end is reported at once, without
  // setting m_bFading.
  if (startAlpha == endAlpha) {
    ReleaseSurface();
    OnAnimationEnd(1);
    return 1;
  }
  // An easing this window does not know fades linearly rather than never ending.
  if (easing != kEaseQuadratic && easing != kEaseCubic) easing = kEaseLinear;
  m_nFrames = frames;
  m_nAlpha = startAlpha;
  m_nTick = 0;
  m_bFading = 1;
  int32_t distance = endAlpha - startAlpha;
  if (easing == kEaseLinear) {
    // A distance of 200 over 10 frames steps by 20 a tick; a distance of 5 over 10 frames still
    // steps by 1, so it ends after 5 ticks.
    int32_t step = std::max(1, std::abs(distance) / frames);
    m_nStep = distance < 0 ? -step : step;
  } else {
    // For the eased fades, m_nStep only gives the direction for the end test; the alpha comes from
    // the tick. From 0 to 255 over 10 frames quadratically, the coefficient is 2.55 and tick 5
    // gives 63.
    m_nStep = distance > 0 ? 1 : -1;
    double power = easing == kEaseQuadratic ? double(frames) * frames
                                            : double(frames) * frames * frames;
    m_dCoefficient = distance / power;
  }
  m_nStartAlpha = startAlpha;
  m_nEndAlpha = endAlpha;
  m_nEasing = easing;
  m_bEffect = 1;
  // The picture is taken at the next PaintOverlay, from the surface as it stands then.
  m_dwRenderRequest |= kRenderPicture;
  return 1;
}

void CeWnd_Animate::OnTimer(int32_t) {
  if (!m_bEffect) return;
  if (m_bFading) {
    double tick = m_nTick;
    switch (m_nEasing) {
      case kEaseQuadratic:
        m_nAlpha = m_nStartAlpha + static_cast<int32_t>(tick * tick * m_dCoefficient);
        break;
      case kEaseCubic:
        m_nAlpha = m_nStartAlpha + static_cast<int32_t>(tick * tick * tick * m_dCoefficient);
        break;
      default:
        m_nAlpha += m_nStep;
        break;
    }
    // The end is tested in the fade's direction, so an alpha that passes the end value in one step
    // also ends it.
    bool ended = m_nStep < 0 ? m_nAlpha <= m_nEndAlpha : m_nAlpha >= m_nEndAlpha;
    if (ended) {
      m_bEffect = 0;
      m_bFading = 0;
      ReleaseSurface();
      OnAnimationEnd(1);
    }
  }
  ++m_nTick;
  // Every tick of a fade repaints, and so does the tick that ends it.
  Invalidate();
}

void CeWnd_Animate::ReloadLayout(int32_t) {
  // While a fade runs, a new layout asks for a fresh picture at the next paint.
  if (m_bFading && m_bEffect) m_dwRenderRequest |= kRenderPicture;
}

void CeWnd_Animate::PaintOverlay(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (m_dwRenderRequest & kRenderPicture) {
    m_dwRenderRequest &= ~kRenderPicture;
    RenderSubtree(surface, x, y);
  }
  // The alpha is held to 0..255 before it is used as the blit's opacity.
  if (m_pPicture && m_bFading && surface != nullptr) {
    surface->Blit(x, y, m_pPicture.get(), nullptr, EFX_OPACITY,
                  static_cast<uint32_t>(std::clamp(m_nAlpha, 0, 255)));
  }
}

int32_t CeWnd_Animate::RenderSubtree(E2DSurface* surface, int32_t x, int32_t y) {
  // The old picture goes first, so any failure below leaves the window without one and
  // PaintOverlay draws nothing.
  ReleaseSurface();
  EScreenDevice* display = GetWndDisplay();
  int32_t width = GetWidth();
  int32_t height = GetHeight();
  if (display == nullptr || width <= 0 || height <= 0) return 0;
  auto picture = std::make_unique<CeGLSurface>();
  if (display->CreateSurface(picture.get(), static_cast<uint32_t>(width),
                             static_cast<uint32_t>(height), 0) != 0) {
    return 0;
  }
  ERect whole{0, 0, width, height};
  picture->SetClipRect(&whole);
  // The background under the window is copied first, so the translucent blit shows it blended in
  // with the window's painting.
  if (surface != nullptr) {
    ERect behind{x, y, x + width, y + height};
    picture->Blit(0, 0, surface, &behind, 0, 0);
  }
  // The window is painted at the picture's origin, where the copied
  // background behind it lies.
  efcRect clip{0, 0, width, height};
  efcRect visible = m_rcVisible;  // the screen's, not the picture's
  int32_t result = PaintTreePlain(picture.get(), -m_rcWnd.left, -m_rcWnd.top, &clip, 0);
  m_rcVisible = visible;
  // On a failed paint the new picture is destroyed here and not kept.
  if (result != 0) return 0;
  m_pPicture = std::move(picture);
  return 1;
}
