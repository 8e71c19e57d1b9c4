// CeImage: one picture or animation from the archives, drawn plainly or
// three-slice stretched, with optional centring and a message when a
// play-once animation ends. Takes neither pen nor focus.
#pragma once

#include <cstdint>

#include "gui/controls/control_support.h"
#include "gui/sprite.h"
#include "gui/window.h"

struct SIniSectionInfo;

class CeImage : public CeWnd {
 public:
  static constexpr uint32_t kCopiedImage = kCopiedPicture;

  CeImage();
  ~CeImage() override;

  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  void ReloadLayout(int32_t relayoutValue) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  using CeWnd::Create;

  // Loops at the given ticks per frame. The load result (0 also when no
  // archive holds the id).
  virtual int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, uint32_t resId,
                         int32_t ticksPerFrame);
  virtual int32_t CreateFromSprite(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                   const CeGLSprite& sprite);
  // 4 for a missing or empty section, else 0.
  virtual int32_t LoadLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                             const SIniSectionInfo* section);
  // CE_E_LAYOUT when the parser holds no section of that name; 4 without a parser.
  virtual int32_t LoadLayoutByName(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                                   const char* sectionName, CeIniParser* parser);

  // CE_E_LAYOUT without resources, for id 0 or an id no archive holds.
  int32_t SetImage(uint32_t resId, const SAnimRecord* record, int32_t tile);
  int32_t SetAnimation(int32_t playing, int32_t ticksPerFrame, int32_t step, int32_t stop, int32_t lastFrame);
  int32_t GetAnimation(int32_t* playing, int32_t* ticksPerFrame, int32_t* step, int32_t* stop,
                       int32_t* lastFrame) const;
  void UpdatePlacement();

  uint32_t m_dwResId = 0;
  CeGLSprite m_spr;
  SAnimRecord m_anim;
  int32_t m_nTile = 0;
  const SIniSectionInfo* m_pSection = nullptr;
  int32_t m_nCenterOnParent = 0;
  efcPoint m_ptCenterOn{-1000, -1000};
};
