// CeButton: the push button every screen's buttons rest on, and the base of
// the check box and the radio button. It shows one of four state images
// (disabled, appearing, normal, pressed), an optional caption and mapped-key
// label, plays its press sound, draws a focus image while focused, and
// reports presses and clicks to its owner (messages 33 to 36).
#pragma once

#include <cstdint>

#include "gui/controls/control_support.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "resources/sound.h"

class CeText;
class CeResFile;
struct SIniSectionInfo;

// Create flags of a button (above the window's own).
constexpr uint32_t CE_BTN_MAP_KEYS = 0x400;
constexpr uint32_t CE_BTN_SHAPE_HIT = 0x10000;
constexpr uint32_t CE_BTN_ANIM_END_MSG = 0x20000;
constexpr uint32_t CE_BTN_DEFERRED_CLICK = 0x40000;
constexpr uint32_t CE_BTN_CLICK_ON_RELEASE = 0x80000;
constexpr uint32_t CE_BTN_SINGLE_SPRITE = 0x100000;
constexpr uint32_t CE_BTN_SLICE_H = 0x200000;
constexpr uint32_t CE_BTN_SLICE_V = 0x400000;
constexpr uint32_t CE_BTN_PLAIN_FRAMES = 0x800000;
constexpr uint32_t CE_BTN_KEY_COMMAND = 0x1000000;
constexpr uint32_t CE_BTN_WRAP_CAPTION = 0x2000000;

// Button states.
constexpr int32_t CE_BS_DISABLED = 0;
constexpr int32_t CE_BS_APPEARING = 1;
constexpr int32_t CE_BS_NORMAL = 2;
constexpr int32_t CE_BS_PRESSED = 3;

// Child ids of the caption and the key label.
constexpr int32_t CE_BTN_CAPTION_ID = 3;
constexpr int32_t CE_BTN_KEY_LABEL_ID = 4;

struct SButtonState {
  int32_t m_bLoaded = 0;
  uint32_t m_dwResId = 0;  // 0 none; 0xFFFFFFFF copied from a sprite
  uint32_t m_clrKey = 0xFF00FF;
  CeGLSprite m_spr;
  const CeGLSprite* m_pSourceImage = nullptr;
  int32_t m_nCaptionDx = 0;
  int32_t m_nCaptionDy = 0;
  int32_t m_nSliceMode = 0;
  // The record the image was started with (kept so a reload plays the same).
  SAnimRecord m_anim;
  int32_t m_bHasAnim = 0;
};

// Loads (or reloads) a state's image from its archive or source sprite and
// starts its animation; used by the button and the slider's thumb.
bool LoadStateImage(SButtonState& state);
void UnloadStateImage(SButtonState& state);
// CEM_RELEASE_GFX and CEM_RESTORE_GFX for a state's image, by the rule all
// controls share (ReleaseControlPicture, RestoreControlPicture).
void ReleaseStateImage(SButtonState& state);
bool RestoreStateImage(SButtonState& state);

// Whether a pen held down on a control has wandered far enough beyond its
// widened rectangle to cancel the press.
bool PenLeftPressArea(const CeWnd* wnd, efcPoint pt);

// Reads a section's "map_param" (key, label x and y offsets, label font) in
// both its forms: four integers, or the key as a letter ('w' for '*', 'x'
// for '#') and three integers. False, all values 0, when the key is absent.
bool ReadMapParam(const SIniSectionInfo* section, int32_t values[4]);

class CeButton : public CeWnd {
 public:
  static constexpr uint32_t kCopiedImage = kCopiedPicture;

  CeButton();
  ~CeButton() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnRawKeyUp(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnKeyDown(int32_t code) override;
  int32_t OnKeyUp(int32_t code) override;
  // A size set from outside (two buttons made as wide as each other) keeps
  // the caption where the button's own sizing puts it: centred, not left
  // where the narrower size had it.
  void OnMoved(const efcRect& oldRect) override;
  int32_t OnSetFocus() override;
  int32_t OnKillFocus(CeWnd* newFocus) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusDouble(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  void OnCaptureLost(CeWnd* newCapture) override;
  int32_t IsFocusable() override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  void ReloadLayout(int32_t relayoutValue) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  using CeWnd::Create;

  // ids: disabled, appearing, normal, pressed. anim may be null.
  virtual int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, const uint32_t ids[4],
                         const SAnimRecord* anim);
  // sprites: disabled, appearing, normal, pressed (any may be null).
  virtual int32_t CreateFromImages(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                   const CeGLSprite* const sprites[4], const SAnimRecord* anim);
  // 4 for a missing or empty section, else 0.
  virtual int32_t LoadLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                             const SIniSectionInfo* section);
  virtual int32_t LoadLayoutByName(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                                   const char* sectionName, CeIniParser* parser);

  void SetState(int32_t state, int32_t restart);
  int32_t GetState() const { return m_nState; }
  void SetText(const wchar_t* text, int32_t fontCode);
  void GetText(CString& out) const;
  // Returns the previous caption window.
  CeWnd* SetTextWnd(CeWnd* wnd);
  int32_t SetMappedKey(int32_t key, const wchar_t* label, int32_t dx, int32_t dy, int32_t fontCode);
  void Resize(int32_t width, int32_t height);
  int32_t SetPressSound(uint32_t id);
  SButtonState* GetStateRecord(int32_t index);
  void FitToCaption();
  void PlaceCaption();
  CeText* GetCaption() const;
  CeText* GetKeyLabel() const;

  SButtonState m_aState[4];
  int32_t m_nState = -1;
  int32_t m_bShapeHitTest = 0;
  CePlaySound m_sndPress;
  int32_t m_bClickPending = 0;
  CeWndPtr<CeWnd> m_pPrevCapture;
  CeWndPtr<CeWnd> m_pCaption;  // own or given (SetTextWnd); null once it died
  int32_t m_bExternalCaption = 0;
  int32_t m_nCaptionFont = 0;
  efcRect m_rcTileSizeUp{0, 0, 0, 0};
  int32_t m_nSizedState = -1;
  uint32_t m_clrHighlight = 0xFFFFFFFFu;
  int32_t m_nSavedCaptionFont = -1;
  // The caption's focus colour was taken back while the keys were off
  // around the focused button; it comes back when they act again.
  bool captionFocusHeld_ = false;
  void FollowKeysInCaption();
  int32_t m_nMappedKey = 0;
  CeWndPtr<CeText> m_pKeyLabel;
  int32_t m_nKeyLabelDx = 0;
  int32_t m_nKeyLabelDy = 0;
  int32_t m_nKeyLabelFont = 0;
  int32_t m_nCenterOnParent = 0;
  efcPoint m_ptCenterOn{-1000, -1000};
  CeGLSprite m_sprFocus;
  int32_t m_nFocusMode = 0;
  efcRect m_rcFocusMargins{0, 0, 0, 0};
  // The layout's "pressed_is_chosen": the pressed picture marks the chosen
  // item, which the button may rest in while it has the focus.
  int32_t m_bPressedIsChosen = 0;
  const SIniSectionInfo* m_pSection = nullptr;

 protected:
  bool SingleSprite() const { return (m_dwCreateFlags & CE_BTN_SINGLE_SPRITE) != 0; }
  bool HoldsCapture() const { return GetCaptureWnd() == this; }
  // With the shape hit test: true when the point is on a colour-key pixel of
  // the state's image (the event is swallowed).
  bool OnShapeHole(int32_t state, efcPoint pt) const;
  void PlayPressSound();
  void ApplySizeLimits(int32_t& width, int32_t& height);
  void MapKeysFromLayout(const SIniSectionInfo* section);
  void DestroyOwnCaption();
  void DestroyKeyLabel();
  void StartImages(uint32_t flags, const SAnimRecord* anim);
  // A control acts on the release of select only for a press it took
  // itself: a press that went down on another control, which moved the
  // focus here, must not end on this one. True once per press taken.
  void TakeKeyPress() { m_bKeyPressed = true; }
  bool ReleaseKeyPress() {
    const bool pressed = m_bKeyPressed;
    m_bKeyPressed = false;
    return pressed;
  }

 private:
  bool m_bKeyPressed = false;
};
