// CeKeyboard: the on-screen keyboard players type their names with. A
// picture with one frame per character set (two languages, lower and upper
// case) and invisible key rectangles in rows read from a layout section. A
// tap types the key's character into the focus window through the window
// framework's character routing, or performs shift, caps lock, the next
// language, or an editing key pressed as a device key.
#pragma once

#include <cstdint>
#include <memory>
#include <vector>

#include "gui/pen_targets.h"
#include "gui/sprite.h"
#include "gui/window.h"
#include "resources/sound.h"

struct SIniSectionInfo;

// Key codes of the functions (typed characters use their own code).
constexpr int32_t CE_KB_ENTER = 19;
constexpr int32_t CE_KB_NEXT_LANGUAGE = 2;
constexpr int32_t CE_KB_SHIFT = 16;
constexpr int32_t CE_KB_CAPS = 20;

struct SKeyType {
  int32_t width = 0;
  int32_t height = 0;
  std::unique_ptr<CeGLSprite> sprite;  // only drawn as the device-key cursor
  uint32_t resId = 0;                  // the sprite's picture, for a restore
};

struct SKey {
  const SKeyType* type = nullptr;
  int32_t code = 0;
  int32_t x = 0;  // from the row's left edge
};

struct SKeyLine {
  efcRect rect;
  std::vector<SKey> sets[4];
  int32_t setCount = 0;
};

// The four values of the device-key cursor's look.
struct SKeyboardStyle {
  ECOLOR focusColor = 0xFF;
  uint32_t focusOpacity = 128;
  int32_t pressMinPaints = 1;
  int32_t blinkPeriod = 10;
};

class CeKeyboard : public CeWnd, public CePenTargets {
 public:
  CeKeyboard();
  ~CeKeyboard() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnRawKeyUp(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusUp(efcPoint pt, const SStylusEvent* event) override;
  int32_t OnStylusMove(efcPoint pt, const SStylusEvent* event) override;
  // Each key of the set shown.
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  void OnCaptureLost(CeWnd* newCapture) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  void ReloadLayout(int32_t relayoutValue) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  using CeWnd::Create;

  virtual int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, uint32_t pictureId,
                         int32_t setCount);
  // 4 for a missing or empty section, else 0.
  virtual int32_t LoadLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                             const SIniSectionInfo* section);
  // CE_E_LAYOUT when the parser has no such section; 4 without a parser.
  virtual int32_t LoadLayoutByName(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                                   const char* sectionName, CeIniParser* parser);

  // capture null: device-key mode off. style null: read from the section.
  void SetKeyCapture(CeWnd* capture, const SKeyboardStyle* style);
  int32_t HitTest(int32_t x, int32_t y);
  int32_t OnKeyRelease();
  void MoveFocus(int32_t lineStep, int32_t keyStep);

  // Reads one row's key text into a set; false when the text uses no set
  // (empty, or a count of 0 or less).
  bool ParseKeys(const char* text, std::vector<SKey>* keys) const;

  bool m_bKeyCapture = false;
  SKeyboardStyle m_style;
  int32_t m_nBlinkCount = 10;
  int32_t m_nFocusKey = 5;
  int32_t m_nFocusLine = 2;
  int32_t m_bPerforming = 0;
  uint32_t m_dwPictureId = 0;
  ECOLOR m_clrPictureKey = 0xFF00FF;
  CeGLSprite m_sprPicture;
  int32_t m_nSet = 0;
  int32_t m_nSetCount = 0;
  int32_t m_bShift = 0;
  efcRect m_rcShift;
  int32_t m_bCaps = 0;
  efcRect m_rcCaps;
  std::vector<std::unique_ptr<SKeyType>> m_arrTypes;
  std::vector<std::unique_ptr<SKeyLine>> m_arrLines;
  int32_t m_nLangCount = 1;
  int32_t m_nPressCountdown = 0;
  // The painted frame the countdown last counted (it counts frames, and a
  // frame may paint the keyboard once for each dirty rectangle it meets).
  uint32_t m_nPressCountedFrame = 0;
  bool m_bPressCounted = false;
  int32_t m_bPressed = 0;
  efcRect m_rcPressed;
  int32_t m_nPressedCode = 0;
  CePlaySound m_sndKey;
  int32_t m_nRepeatLine = 0;
  int32_t m_nRepeatKey = 0;
  int32_t m_nRepeatDelay = -1;

 private:
  void ToggleCase();
  void Press(const efcRect& rect, int32_t code);
  void Darken(E2DSurface* surface, const efcRect& rect, int32_t x, int32_t y);
  void LoadRows(const SIniSectionInfo* section);
  const SKey* FocusedKey() const;
};
