// CeMessageBox: the modal question box, a child of the root window on layer
// 1000 over a dimmed picture of everything else, with a head text, a body
// text, an optional check box and one or two buttons. Answering sends
// CEM_MSGBOX_RESULT (p = the box, n = the result) to the box's notify target,
// else to its parent; with m_bAutoClose the box then hides and queues itself
// for deletion, so it stays readable while the answer is handled.
//
// Built from a layout section (LoadLayout: background image, child layouts,
// offsets, a show sound) or without one (CreateBox: plain painted
// rectangles sized from the screen and the font heights).
#pragma once

#include <cstdint>

#include "foundation/cstring.h"
#include "foundation/geometry.h"
#include "gui/controls/button.h"
#include "gui/controls/check_box.h"
#include "gui/controls/image.h"
#include "gui/controls/text.h"
#include "gui/window.h"
#include "resources/sound.h"

class CeGLSprite;
struct SIniSectionInfo;

// Kinds (the bit 0x2000000 is common to all).
constexpr uint32_t MB_OK = 0x2100000;
constexpr uint32_t MB_OKCANCEL = 0x2200000;
constexpr uint32_t MB_RETRYCANCEL = 0x2400000;
constexpr uint32_t MB_YESNO = 0x2800000;
constexpr uint32_t MB_METRICUS = 0x3000000;

// Results.
constexpr int32_t IDOK = 1;
constexpr int32_t IDCANCEL = 2;
constexpr int32_t IDRETRY = 4;
constexpr int32_t IDYES = 6;
constexpr int32_t IDNO = 7;

// Child ids.
constexpr int32_t IDC_MSGBOX_TEXT = 0x2000003;  // head and body texts alike
constexpr int32_t IDC_MSGBOX_SPLITTER = 0x2000004;
constexpr int32_t IDC_MSGBOX_CHECKBOX = 0x2000005;
constexpr int32_t IDC_MSGBOX_CHECKBOX_LABEL = 0x2000006;
constexpr int32_t IDC_MSGBOX_FIRST = 0x2000008;
constexpr int32_t IDC_MSGBOX_SECOND = 0x2000009;

// The kind a caller's word stands for: the first of OKCANCEL, RETRYCANCEL,
// YESNO and METRICUS whose bits are all present, else MB_OK.
uint32_t ReduceMessageBoxKind(uint32_t kind);
// The result of a button (0 first, 1 second) of a reduced kind.
int32_t MessageBoxResult(uint32_t kind, int32_t button);
// The button Escape presses in a box of a reduced kind: 0 the first, 1 the
// second, -1 none. It answers No or Cancel, or the OK of a notice; a choice
// without a way back (Metric or US) keeps the box up.
int32_t MessageBoxEscapeButton(uint32_t kind);

class CeMessageBox : public CeWnd {
 public:
  CeMessageBox();
  // Constructs and builds at once (CreateBox).
  CeMessageBox(int32_t id, const wchar_t* head, const wchar_t* body, uint32_t kind);
  ~CeMessageBox() override;

  int32_t OnKeyDown(int32_t code) override;
  // The answer the box opened on.
  int32_t PlaceDefaultFocus() override;
  // The answer that backs out (MessageBoxEscapeButton), while it is shown
  // and enabled; null for a kind without one.
  CeWnd* GetWayBack() override;
  // Presses that answer; false when there is none.
  bool BackOut();
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  using CeWnd::Create;

  // Without layout. 0; CE_E_FAIL without a root window.
  virtual int32_t CreateBox(int32_t id, const wchar_t* head, const wchar_t* body, uint32_t kind);
  // From a layout section. 0; 4 for a null or empty section; CE_E_LAYOUT
  // when "btn" names no usable button section (a box nobody could close
  // is never shown); CE_E_FAIL without a root window.
  virtual int32_t LoadLayout(int32_t id, const wchar_t* head, const wchar_t* body, uint32_t kind,
                             const SIniSectionInfo* section);

  // Caption keys that replace the kind's in LoadLayout; set on the buttons
  // at once when they exist (the second only for two-button kinds).
  void SetFirstButtonText(const wchar_t* key);
  void SetSecondButtonText(const wchar_t* key);

  uint32_t GetKind() const { return m_dwKind; }
  CeButton& FirstButton() { return m_FirstButton; }
  CeButton& SecondButton() { return m_SecondButton; }
  CeText& HeadText() { return m_HeadText; }
  CeText& BodyText() { return m_BodyText; }
  const efcRect& HeadBand() const { return m_rcHead; }

  CeGLSprite* m_pBackSprite = nullptr;
  int32_t m_nHeadFont = 0;
  efcRect m_rcHead{0, 0, 0, 0};
  CeText m_HeadText;
  int32_t m_nBodyFont = 0;
  // Its bottom is the running bottom of the content placed so far.
  efcRect m_rcBody{0, 0, 0, 0};
  CeText m_BodyText;
  CeButton m_FirstButton;
  CeButton m_SecondButton;
  CString m_strCheckBoxText;
  CeCheckBox m_CheckBox;
  CeText m_CheckBoxLabel;
  CeImage m_Splitter;
  int32_t m_bAutoClose = 0;
  CePlaySound m_sndShow;
  int32_t m_nTicks = 0;
  uint32_t m_dwKind = MB_OK;
  CString m_strFirstCaption;
  CString m_strSecondCaption;

 private:
  // Steps shared by both builds: the first rectangle (a third of the root's
  // height, the given fraction of its width), creation, modality.
  int32_t BeginBuild(int32_t id, int32_t widthNumerator, int32_t widthDenominator);
  const SIniSectionInfo* ChildSection(const SIniSectionInfo* section, const char* key) const;
  void LoadBackground(const SIniSectionInfo* section);
  void SizeToBackground();
  void MapButtonKey(CeButton& button, const SIniSectionInfo* buttonSection, int32_t key, const wchar_t* label);
  int32_t SendResult(int32_t message, void* p, intptr_t n);
  bool HasTwoButtons() const { return m_dwKind != MB_OK; }
  // Makes the tab order of the box's controls. The box opens with its first
  // answer (OK, Yes, Retry) focused, its ring shown: the first Return
  // answers it.
  void FocusFirstAnswer();
};
