// The name-entry dialog (see keyboard_wnd.h).
#include "app/keyboard_wnd.h"

#include "app/app_ids.h"
#include "app/application.h"
#include "foundation/result_codes.h"
#include "gui/controls/text.h"
#include "gui/drawing.h"
#include "platform/input.h"
#include "platform/surface.h"
#include "resources/app_context.h"

namespace {

constexpr int32_t kEnterCharacter = CE_KB_ENTER;
constexpr int32_t kStylusBlockTicks = 3;
constexpr int32_t kCaretBlink = 10;

bool IsBlank(wchar_t c) { return c == L' ' || c == L'\t'; }

}  // namespace

bool ApplyNameRules(CString* text) {
  const int32_t length = text->GetLength();
  int32_t begin = 0;
  int32_t end = length;
  while (begin < end && IsBlank(text->GetAt(begin))) ++begin;
  while (end > begin && IsBlank(text->GetAt(end - 1))) --end;
  if (begin == end) {
    *text = L"Unknown";
    return false;
  }
  CString trimmed = text->Mid(begin, end - begin);
  // Profile names are drawn with the fonts' printable ASCII and stored in
  // Game.ino; anything else is shown removed before it is accepted.
  CString kept;
  for (int32_t i = 0; i < trimmed.GetLength(); ++i) {
    const wchar_t c = trimmed.GetAt(i);
    if (c >= 32 && c <= 127) kept.AppendChar(c);
  }
  const bool unchanged = kept.GetLength() == trimmed.GetLength();
  *text = kept;
  return unchanged;
}

CKeyboardWnd::CKeyboardWnd() { m_nLayer = CE_LAYER_KEYBOARD; }

CKeyboardWnd::~CKeyboardWnd() {
  if (m_bEditMade && GetFocusWnd() == &m_Edit) SetFocus(nullptr);
  m_sprTrainer.Release(1);
}

int32_t CKeyboardWnd::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  if (rect) m_rcWnd = *rect;
  focusBefore_.Set(GetFocusWnd());
  CeMenuWnd::Create(id, m_rcWnd, parent, flags);
  // A dialog smaller than the screen shades what lies behind it, and the
  // trainer looks over its top edge.
  m_dwCreateFlags |= CE_WF_SHADES_BEHIND;
  InvalidateRootWnd();
  m_nLayer = CE_LAYER_KEYBOARD;
  CeIniParser& shell = GetShellIni();
  if (LoadLayout(&shell, "keyb_wnd") != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  const SIniSectionInfo* section = m_pMenuSection;
  CenterWindow(nullptr, 0);
  m_bCenterButtons = section->GetBool("no_btn_center", 0) == 0;

  m_pHead = CreateText("keyb_head_txt", 0);
  if (m_pHead) {
    CString head;
    if (!m_strHeadKey.empty()) section->GetString(m_strHeadKey.c_str(), &head, 1);
    m_pHead->SetText(head);
  }

  efcRect editRect;
  if (section->GetRect("edit_rect", &editRect)) {
    const int32_t font = section->GetInt("edit_font", 0);
    const uint32_t back = section->GetUInt("edit_back", 0);
    if (m_Edit.Create(IDC_KEYBOARD_EDIT, editRect, this, 0, font, CE_EDIT_ALL, back, 0, kCaretBlink) == 0) {
      m_bEditMade = 1;
      m_Edit.SetFocusPicture(section->GetUInt("edit_focus", 0));
      efcRect textRect;
      if (section->GetRect("edit_text_rect", &textRect)) m_Edit.m_rcText = textRect;
      m_nMaxLetters = section->GetInt("max_letters_in_name", kDefaultMaxLetters);
      if (m_bNameMode) {
        m_Edit.SetMaxLength(m_nMaxLetters, 1);
        m_Edit.m_bOverwrite = 1;
      } else {
        // An account field is cut by its request's size, not the box's
        // width: the box scrolls instead.
        m_Edit.SetMaxUtf8Bytes(kMaxCredentialBytes);
        m_Edit.SetPasswordMode(m_bPassword);
      }
      int32_t insets[2];
      if (section->GetIntPair("edit_cursor_top_bottom", insets)) {
        m_Edit.m_nCaretInsetTop = insets[0];
        m_Edit.m_nCaretInsetBottom = insets[1];
      }
      m_Edit.m_nCaretThickness = section->GetInt("edit_cursor_thick", 1);
      uint32_t caretColor = 0;
      if (section->GetColor("edit_cursor_color", &caretColor)) m_Edit.m_clrCaret = caretColor;
      m_Edit.SetText(m_strText);
      m_Edit.SetCursorPos(-1);
    }
  }
  // Without an edit box nothing typed can reach the dialog: it confirms an
  // empty text, as the name rules expect.
  if (!m_bEditMade) m_strText.Empty();

  // A dialog without its keys has no way to type or to close; the opener
  // takes its failure path instead.
  if (m_Keyboard.LoadLayoutByName(IDC_KEYBOARD_KEYS, nullptr, this, 0, "keybaord_keys", &shell) != 0) {
    return CE_E_FAIL;
  }
  m_Keyboard.SetKeyCapture(nullptr, nullptr);
  m_rcKeyboardArea = efcRect{0, 0, GetWidth(), m_Keyboard.m_rcWnd.top};

  m_pOk = CreateButton("keyb_ok_btn", MSG_KEYBOARD_OK, 0, 2, 1, 0);
  m_pCancel = CreateButton("keyb_cancel_btn", MSG_KEYBOARD_CANCEL, 0, 2, 1, 0);
  // Escape answers Cancel where it is offered; in the field it reaches the
  // field instead (a character taken back), and without Cancel (the first
  // start's name) nothing backs out.
  SetWayBack(m_pCancel);

  m_nOvershadowOpacity = section->GetUInt("back_overshadow_transp", kNoOvershadow);
  uint32_t shadow = 0;
  m_clrOvershadow = section->GetColor("back_overshadow_color", &shadow) ? shadow : 0;

  ShowButtons(1, 1);
  if (m_Button.m_bShown) m_Button.Show(0);

  // The field, then its answers below it.
  ClearTabStops();
  if (m_bEditMade) AddTabStop(&m_Edit);
  if (m_pOk) {
    m_pOk->m_nTabArea = CE_TAB_AREA_BOTTOM;
    AddTabStop(m_pOk);
  }
  if (m_pCancel) {
    m_pCancel->m_nTabArea = CE_TAB_AREA_BOTTOM;
    AddTabStop(m_pCancel);
  }
  if (m_bEditMade) SetFocus(&m_Edit);
  BlockStylus(kStylusBlockTicks);

  const uint32_t trainerImg = section->GetUInt("trainer_img", 0);
  if (trainerImg != 0 && section->GetRect("trainer_rect", &m_rcTrainer)) {
    m_bTrainerLoaded =
        m_sprTrainer.LoadFromResource(GetAppContext().m_Resource.FindArchive(trainerImg), trainerImg) == 0 ? 1 : 0;
  }
  return 0;
}

void CKeyboardWnd::ShowButtons(int32_t okShown, int32_t cancelShown) {
  if (!m_bCenterButtons) {
    // The layout placed the buttons: an unwanted one stays where it is,
    // disabled and without a caption.
    if (m_pOk && !okShown) {
      m_pOk->SetState(0, 0);
      m_pOk->SetText(L"", 0);
    }
    if (m_pCancel && !cancelShown) {
      m_pCancel->SetState(0, 0);
      m_pCancel->SetText(L"", 0);
    }
    return;
  }
  if (m_pOk) m_pOk->Show(okShown ? 1 : 0);
  if (m_pCancel) m_pCancel->Show(cancelShown ? 1 : 0);
  const int32_t width = GetWidth();
  auto place = [](CeButton* button, int32_t left) {
    efcRect r = button->m_rcWnd;
    const int32_t w = r.right - r.left;
    r.left = left;
    r.right = left + w;
    button->SetWindowRect(&r);
  };
  const bool ok = m_pOk && okShown;
  const bool cancel = m_pCancel && cancelShown;
  if (ok && cancel) {
    const int32_t okWidth = m_pOk->GetWidth();
    const int32_t cancelWidth = m_pCancel->GetWidth();
    const int32_t gap = (width - okWidth - cancelWidth) / 3;
    place(m_pOk, gap);
    place(m_pCancel, 2 * gap + okWidth);
  } else if (ok) {
    place(m_pOk, (width - m_pOk->GetWidth()) / 2);
  } else if (cancel) {
    place(m_pCancel, (width - m_pCancel->GetWidth()) / 2);
  }
  Invalidate();
}

int32_t CKeyboardWnd::OnCommand(int32_t commandId, CeMenuWndCtrl*) {
  if (commandId == MSG_KEYBOARD_OK) {
    Confirm();
    return CE_E_FAIL;
  }
  if (commandId == MSG_KEYBOARD_CANCEL) {
    Cancel();
    return CE_E_FAIL;
  }
  return 0;
}

void CKeyboardWnd::Confirm() {
  if (m_bClosing) return;
  CString text = m_bEditMade ? m_Edit.m_strText : m_strText;
  if (m_bNameMode && !ApplyNameRules(&text)) {
    // The player sees what will be kept and confirms again.
    if (m_bEditMade) {
      m_Edit.SetText(text);
      m_Edit.SetCursorPos(-1);
    } else {
      m_strText = text;
    }
    return;
  }
  m_strText = text;
  Finish(MSG_KEYBOARD_OK);
}

void CKeyboardWnd::Cancel() {
  if (m_bClosing) return;
  Finish(MSG_KEYBOARD_CANCEL);
}

void CKeyboardWnd::Finish(int32_t message) {
  m_bClosing = 1;
  m_bOkRequested = 0;
  Show(0);
  // The opener's answer may move the focus on (a new player's screen); if
  // not, it is back where the dialog was opened.
  CeWnd* before = focusBefore_.Get();
  if (before != nullptr && before->IsShownRecursively() && before->IsFocusable()) {
    if (CeWnd* owner = FindTabOwner(before)) {
      owner->EnterTabStop(before);
    } else {
      SetFocus(before);
    }
  }
  if (IsValidWnd(m_pNotify)) SendMessage(m_pNotify, message, this, m_dwId);
  ::Destroy(this, 1);
}

int32_t CKeyboardWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_EDIT_KEY) return CE_MSG_NOT_HANDLED;
  const auto character = static_cast<int32_t>(reinterpret_cast<intptr_t>(p));
  if (character == kEnterCharacter) {
    m_bOkRequested = 1;
    return CE_MSG_HANDLED;
  }
  const int32_t secondSelect = GetFrameworkKeys().key[kKeyEntrySecondSelect];
  if (!m_Keyboard.m_bKeyCapture && secondSelect != 0 && character == secondSelect) {
    m_bOkRequested = 1;
    return CE_MSG_HANDLED;
  }
  return CE_MSG_NOT_HANDLED;
}

void CKeyboardWnd::OnTimer(int32_t tickMs) {
  CeMenuWnd::OnTimer(tickMs);
  if (m_bOkRequested) {
    m_bOkRequested = 0;
    OnCommand(MSG_KEYBOARD_OK, nullptr);
  }
}

int32_t CKeyboardWnd::OnKeyDown(int32_t code) {
  // Left and Right move the field's caret.
  if ((code == CE_KEY_LEFT || code == CE_KEY_RIGHT) && GetFocusWnd() == &m_Edit) return CE_KEY_NOT_TAKEN;
  return NavigateByKey(code);
}

void CKeyboardWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  if (surface == nullptr) return;
  ERect clip;
  surface->GetClipRect(&clip);
  const efcRect screen = GetScreenRect();
  CeWnd* root = GetRootWnd();
  const int32_t screenW = root ? root->GetWidth() : static_cast<int32_t>(surface->GetWidth());
  const int32_t screenH = root ? root->GetHeight() : static_cast<int32_t>(surface->GetHeight());
  const bool partial = screen.left > 0 || screen.top > 0 || screen.right < screenW - 1 ||
                       screen.right > screenW + 1 || screen.bottom < screenH - 1 || screen.bottom > screenH + 1;
  // Beyond the window only where this pass repaints: the rest of the frame
  // is shadowed already.
  const ERect paintArea = GetPaintArea(surface);
  if (partial) {
    surface->SetClipRect(&paintArea);
    if (m_nOvershadowOpacity != kNoOvershadow) {
      // Not under the dialog's own opaque ground, which covers it at once.
      const efcRect ground = OpaqueGround();
      const ERect covered{x + ground.left, y + ground.top, x + ground.right, y + ground.bottom};
      FillAround(surface, paintArea, covered, m_clrOvershadow, EFX_OPACITY, m_nOvershadowOpacity);
    }
    surface->SetClipRect(&clip);
  }
  if (m_nBackTileMode == kTileByScreen && m_pBackTile) {
    m_pBackTile->DrawStretched(surface, -1, x + m_rcKeyboardArea.left, y + m_rcKeyboardArea.top,
                               m_rcKeyboardArea.right - m_rcKeyboardArea.left,
                               m_rcKeyboardArea.bottom - m_rcKeyboardArea.top, EFX_COLORKEY, 0);
  }
  if (m_bTrainerLoaded) {
    if (partial) surface->SetClipRect(&paintArea);
    m_sprTrainer.Draw(surface, -1, x + m_rcTrainer.left, y + m_rcTrainer.top, nullptr, EFX_COLORKEY, 0);
    if (partial) surface->SetClipRect(&clip);
  }
  CeMenuWnd::Paint(surface, x, y, param);
}
