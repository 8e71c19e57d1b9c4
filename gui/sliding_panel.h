// CeMovableMenu: a panel whose edges slide between a from rectangle F and a
// to rectangle T with a sine-shaped easing, each edge on its own. It renders
// itself and its items once into a picture and, while sliding, shows the
// part of the picture that fits the moving rectangle. It hands the messages
// it does not handle to its parent (MayPassOn) and reports taps on its
// see-through background.
#pragma once

#include "gui/sprite.h"
#include "gui/window.h"

class CeMovableMenu : public CeWnd {
 public:
  // Create flag: taps are tested against the background's pixels.
  static constexpr uint32_t kShapeTest = 0x10000;

  CeMovableMenu();
  ~CeMovableMenu() override;

  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void PaintOverlay(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;

  // 0, the display's failure, or CE_E_NO_DISPLAY; a background that cannot
  // be loaded is simply absent.
  virtual int32_t CreatePanel(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                              uint32_t backgroundId);
  virtual int32_t CreateWithImage(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                  const CeGLSprite* sprite);

  void SetSlide(const efcRect& from, const efcRect& to, int32_t speed, int32_t topPart,
                int32_t leftAnchor);
  void SlideToTarget(int32_t animate);
  void SlideBack(int32_t animate);

  // 512 for null, 0 otherwise (also when already an item). Items are owned:
  // the panel deletes them.
  int32_t AddItem(CeWnd* item);
  // 0, or 256 when no item has the id.
  int32_t RemoveItem(int32_t id);
  int32_t RemoveAllItems();
  CeWnd* FindItem(int32_t id);
  int32_t GetItemCount() const { return m_Items.GetSize(); }
  CeGLSprite* GetBackground() { return m_bHasBackground ? &m_Background : nullptr; }

  const efcRect& GetCurrentRect() const { return m_rcCurrent; }
  bool IsRunning() const { return m_bRunning != 0; }
  bool IsAtTarget() const { return m_bAtTarget != 0; }

 protected:
  int32_t FinishCreate(uint32_t flags);
  // One step towards the destination; false once no edge moved.
  bool Step();
  void EndSlide();
  efcRect SlideArea() const;

  efcArray<CeWndRef, const CeWndRef&> m_Items;
  CeGLSurface m_Picture;
  efcRect m_rcCurrent;
  int32_t m_nSpeed = 10;
  uint8_t m_bAtTarget = 0;
  efcRect m_rcTo;
  efcRect m_rcFrom;
  uint8_t m_bRunning = 0;
  uint8_t m_bEdgeMoves[4] = {0, 0, 0, 0};  // left, right, top, bottom
  double m_dPhase[4] = {0, 0, 0, 0};
  double m_dPhaseStep[4] = {0, 0, 0, 0};
  int32_t m_nDistance[4] = {0, 0, 0, 0};
  uint8_t m_bTopPart = 0;
  uint8_t m_bLeftAnchor = 0;
  CeGLSprite m_Background;
  uint8_t m_bHasBackground = 0;
  int32_t m_nBackgroundId = 0;
  ECOLOR m_dwBackgroundKey = E_COLOR_KEY;
  int32_t m_bShapeTest = 0;
  // The paint frame (GetPaintFrame) of the last step: one step per frame.
  uint32_t m_nSteppedFrame = 0;
};
