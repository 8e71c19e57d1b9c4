// CeWnd_Animate: a window that fades its whole painted subtree in or out. It
// takes one picture of itself over what lies behind it, and while the fade
// runs the tree painter draws that picture with a changing opacity in place
// of the window and its children.
#pragma once

#include <memory>

#include "gui/window.h"

class CeWnd_Animate : public CeWnd {
 public:
  static constexpr int32_t kEaseLinear = 0;
  static constexpr int32_t kEaseQuadratic = 1;
  static constexpr int32_t kEaseCubic = 2;
  static constexpr int32_t kQuery = -1;

  CeWnd_Animate();
  ~CeWnd_Animate() override;

  void PaintOverlay(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  void ReloadLayout(int32_t relayoutValue) override;
  // Called with 1 when a fade ends (at once when start and end are equal).
  virtual void OnAnimationEnd(int32_t ended);

  // 1 started (or ended at once), 0 refused while a fade or an effect runs.
  // Easing kQuery only asks: 1 while a fade or an effect runs, else 0.
  int32_t StartFade(int32_t frames, int32_t startAlpha, int32_t endAlpha, int32_t easing);
  // Takes the picture: what `surface` holds at (x, y) under the window, with
  // the window's subtree painted over it. 1 done, 0 without a picture.
  int32_t RenderSubtree(E2DSurface* surface, int32_t x, int32_t y);
  void ReleaseSurface();

  bool IsFading() const { return m_bFading != 0; }
  int32_t GetAlpha() const { return m_nAlpha; }
  int32_t GetStartAlpha() const { return m_nStartAlpha; }
  int32_t GetEndAlpha() const { return m_nEndAlpha; }
  int32_t GetStep() const { return m_nStep; }
  int32_t GetFrames() const { return m_nFrames; }
  const CeGLSurface* GetPicture() const { return m_pPicture.get(); }

 protected:
  int32_t m_bFading = 0;
  std::unique_ptr<CeGLSurface> m_pPicture;
  int32_t m_nFrames = 0;
  int32_t m_nAlpha = 0;
  int32_t m_nStep = 0;
  int32_t m_nStartAlpha = 0;
  int32_t m_nEndAlpha = 0;
  uint32_t m_dwRenderRequest = 0;
  int32_t m_nEasing = 0;
  int32_t m_nTick = 0;
  double m_dCoefficient = 0;
};
