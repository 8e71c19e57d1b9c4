// CeEditBox: the one-line text entry the name-entry window embeds. A text in
// a bitmap font over a stretched background, a caret (an image or a blinking
// line), a filter of accepted characters and a length limit in characters,
// optionally in pixels or in bytes of UTF-8. A password shows one '*' per
// character; a text wider than the box scrolls so the caret stays in view.
// Every key is reported to the owner (CEM_EDIT_KEY) and every change of the
// text too (CEM_EDIT_CHANGED).
#pragma once

#include <cstdint>

#include "gui/pen_targets.h"
#include "gui/sprite.h"
#include "gui/window.h"

struct SIniSectionInfo;

// Filter bits (m_dwFilter).
constexpr uint32_t CE_EDIT_DIGITS = 0x1;
constexpr uint32_t CE_EDIT_LETTERS = 0x2;
constexpr uint32_t CE_EDIT_SYMBOLS = 0x4;  // neither letters nor digits
constexpr uint32_t CE_EDIT_SPACE = 0x8;
constexpr uint32_t CE_EDIT_ALL = 0xF;
constexpr uint32_t CE_EDIT_NAMES = 0x20;  // the characters of player names

// Create flag: without a background image, draw a grey box.
constexpr uint32_t CE_EDIT_PLAIN_BOX = 0x10;

// Raw key classes the box acts on.
constexpr int32_t CE_RAW_LEFT = 1;
constexpr int32_t CE_RAW_RIGHT = 3;
constexpr int32_t CE_RAW_BACKSPACE = 257;
constexpr int32_t CE_RAW_DELETE = 258;
constexpr int32_t CE_RAW_OVERWRITE = 259;
constexpr int32_t CE_RAW_ESCAPE = 260;

// Whether a filter accepts a character (control characters never pass).
bool EditFilterAccepts(uint32_t filter, int32_t character);

class CeEditBox : public CeWnd, public CePenTargets {
 public:
  CeEditBox();
  ~CeEditBox() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnRawKeyUp(int32_t rawClass, int32_t deviceKey) override;
  int32_t OnChar(int32_t character, int32_t deviceKey) override;
  int32_t OnSetFocus() override;
  int32_t OnKillFocus(CeWnd* newFocus) override;
  int32_t OnStylusDown(efcPoint pt, const SStylusEvent* event) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  void ReloadLayout(int32_t relayoutValue) override;
  void ListPenTargets(std::vector<SPenTarget>* out) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  using CeWnd::Create;

  virtual int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, int32_t fontCode,
                         uint32_t filter, uint32_t backId, uint32_t caretId, int32_t blinkPeriod);
  // 4 for a missing or empty section, else 0.
  virtual int32_t LoadLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                             const SIniSectionInfo* section);
  virtual int32_t LoadLayoutByName(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags,
                                   const char* sectionName, CeIniParser* parser);

  void SetText(const wchar_t* text);
  void SetCursorPos(int32_t pos);
  void SetMaxLength(int32_t length, int32_t inPixels);
  // A limit in bytes of the text's UTF-8 form (a request field's size);
  // negative: none.
  void SetMaxUtf8Bytes(int32_t bytes);
  void SetPasswordMode(bool on);
  bool IsPasswordMode() const { return m_bPassword; }
  int32_t GetCursorPos() const { return m_nCaretPos; }
  // What the box draws: the text, or one '*' per character of a password.
  CString GetShownText() const;
  // The ring drawn over the field while it has the keyboard focus (the
  // layout's "edit_focus"); without one an amber frame shows it. False when
  // the picture does not load.
  bool SetFocusPicture(uint32_t id);

  efcRect m_rcText;
  int32_t m_nFontCode = 0;
  CeGLSprite m_sprBack;
  CeGLSprite m_sprCaret;
  uint32_t m_dwBackId = 0;  // resource ids of the two pictures, for a restore
  uint32_t m_dwCaretId = 0;
  int32_t m_nCaretPos = 0;
  int32_t m_nBlinkPeriod = 15;
  int32_t m_nBlinkCount = 15;
  int32_t m_bOverwrite = 0;
  uint32_t m_dwFilter = CE_EDIT_NAMES;
  int32_t m_nMaxLength = 1000;
  int32_t m_nMaxPixelWidth = -1;
  int32_t m_nMaxUtf8Bytes = -1;
  bool m_bPassword = false;
  int32_t m_nCaretInsetTop = 0;
  int32_t m_nCaretInsetBottom = 0;
  int32_t m_nCaretThickness = 1;
  ECOLOR m_clrCaret = 0;

 private:
  CeGLSprite focusRing_;
  uint32_t focusRingId_ = 0;
  void PaintFocus(E2DSurface* surface, int32_t x, int32_t y);
  // Marks only the caret's column dirty.
  void InvalidateCaret();
  int32_t CaretWidth();
  // After the text changed at `from` (a character count): marks the columns
  // from there to the end of the longer of the old text (`endBefore`
  // pixels) and the new one, caret included; the whole box when the text
  // scrolled (`scrollBefore` was the offset before the change).
  void InvalidateTextFrom(int32_t from, int32_t endBefore, int32_t scrollBefore);
  CeGLFont* Font();
  // Width of the first `count` shown characters in the box's font.
  int32_t PrefixWidth(int32_t count);
  // How far the text is drawn to the left so that the caret shows.
  int32_t ScrollOffset();
  // Where a press at `x` (in the box) puts the caret.
  int32_t CaretAt(int32_t x);
  void ApplyLimits();
  int32_t Report(int32_t message, void* p);
  // The width of the background's three slices for the box's width.
  void SnapWidthToBackground();
};
