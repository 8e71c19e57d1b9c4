// CKeyboardWnd: the modal dialog in which the player types a text on the
// on-screen keyboard: a new player's name, a new name for a profile, or the
// login or password of a web account. In name mode OK first applies the
// rules for profile names; the result goes to the opener (m_pNotify) as
// MSG_KEYBOARD_OK or MSG_KEYBOARD_CANCEL with the dialog as pointer, and the
// dialog then closes itself. The text travels in the window's own text.
// Outside name mode the text is a web account's field: up to the 127 bytes
// of UTF-8 a request carries, and in password mode shown as '*'.
#pragma once

#include <cstdint>
#include <string>

#include "foundation/cstring.h"
#include "gui/controls/edit_box.h"
#include "gui/controls/keyboard.h"
#include "gui/screens/menu_wnd.h"
#include "gui/sprite.h"
#include "gui/window_registry.h"

class CKeyboardWnd : public CeMenuWnd {
 public:
  static constexpr uint32_t kNoOvershadow = 0xFFFFFFFFu;
  static constexpr int32_t kDefaultMaxLetters = 8;
  // A web account's login or password: what one request field carries.
  static constexpr int32_t kMaxCredentialBytes = 127;

  CKeyboardWnd();
  ~CKeyboardWnd() override;

  int32_t OnKeyDown(int32_t code) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;

  // 0; CE_E_FAIL when "keyb_wnd" or the keyboard's section cannot be loaded
  // (a dialog without keys or buttons could never be closed).
  virtual int32_t CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags);
  void ShowButtons(int32_t okShown, int32_t cancelShown);

  // Before CreateFromLayout: the key of "keyb_wnd" whose translation heads
  // the dialog, and whether the name rules apply.
  void SetHeadTextKey(const char* key) { m_strHeadKey = key ? key : ""; }
  void SetNameMode(bool on) { m_bNameMode = on; }
  // Also leaves name mode.
  void SetPasswordMode(bool on) {
    m_bPassword = on;
    if (on) m_bNameMode = false;
  }

  CeEditBox* GetEditBox() { return m_bEditMade ? &m_Edit : nullptr; }
  CeKeyboard& GetKeyboard() { return m_Keyboard; }
  CeButton* GetOkButton() const { return m_pOk; }
  CeButton* GetCancelButton() const { return m_pCancel; }
  CeText* GetHeadText() const { return m_pHead; }
  const efcRect& GetKeyboardArea() const { return m_rcKeyboardArea; }

 private:
  void Confirm();
  void Cancel();
  void Finish(int32_t message);

  CeText* m_pHead = nullptr;
  CeEditBox m_Edit;
  int32_t m_bEditMade = 0;
  efcRect m_rcKeyboardArea{0, 0, 0, 0};
  CeKeyboard m_Keyboard;
  CeButton* m_pOk = nullptr;
  CeButton* m_pCancel = nullptr;
  uint32_t m_nOvershadowOpacity = kNoOvershadow;
  ECOLOR m_clrOvershadow = 0;
  int32_t m_bOkRequested = 0;
  efcRect m_rcTrainer{0, 0, 0, 0};
  CeGLSprite m_sprTrainer;
  int32_t m_bTrainerLoaded = 0;
  bool m_bCenterButtons = true;
  int32_t m_nMaxLetters = -1;
  std::string m_strHeadKey = "text_head";
  bool m_bNameMode = true;
  bool m_bPassword = false;
  int32_t m_bClosing = 0;
  // The control that had the focus when the dialog opened (Rename, a
  // login's line): it has it again when the dialog closes.
  CeWndRef focusBefore_;
};

// The name rules of OK in name mode. Answers true when `text` may be taken
// as it is now (then `text` holds the trimmed result); false when the edit
// box must first show the corrected `text` ("Unknown" for an empty name, the
// name without characters outside 32..127).
bool ApplyNameRules(CString* text);
