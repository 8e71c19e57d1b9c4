// The message box (see message_box.h).
#include "gui/screens/message_box.h"

#include <algorithm>

#include "foundation/result_codes.h"
#include "gui/controls/control_support.h"
#include "gui/sprite.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "resources/localizer.h"

namespace {

// Fill colours for a box built by CreateBox, which has no background sprite: the box body here and
// the head band on the next line.
constexpr uint32_t kNoLayoutBoxColor = ERgb(0x94, 0x9E, 0xBD);
constexpr uint32_t kNoLayoutHeadColor = ERgb(0xBC, 0xC6, 0xE5);
// The show sound is a notice, quieter than a button's press.
constexpr int32_t kShowSoundVolume = 50;

// Button loads: keep one state image, transparent.
constexpr uint32_t kBoxButtonLoadFlags = CE_BTN_SINGLE_SPRITE | CE_WF_TRANSPARENT;

// A kind's default caption keys. The second key is null for MB_OK, which never reads it because
// HasTwoButtons is false for that kind.
struct SKindCaptions {
  uint32_t kind;
  const wchar_t* first;
  const wchar_t* second;
};

// Holds exactly the five reduced kinds, with MB_OK first so that CaptionsOf can fall back to index
// 0.
constexpr SKindCaptions kCaptions[] = {
    {MB_OK, L"OK", nullptr},          {MB_OKCANCEL, L"OK", L"Cancel"}, {MB_RETRYCANCEL, L"Retry", L"Cancel"},
    {MB_YESNO, L"Yes", L"No"},        {MB_METRICUS, L"Metric", L"US"},
};

// A linear search. A kind missing from the table falls back to MB_OK's single OK caption, so the
// result is never a dangling reference.
const SKindCaptions& CaptionsOf(uint32_t kind) {
  for (const SKindCaptions& entry : kCaptions) {
    if (entry.kind == kind) return entry;
  }
  return kCaptions[0];
}

// A null pointer and an empty string both count as no text, so no head or body control is created
// for either.
bool IsEmptyText(const wchar_t* text) { return text == nullptr || text[0] == 0; }

// Shifts the window vertically and keeps its height. A layout top then works as an offset below
// the content placed so far. For example, a splitter whose layout top is 4, moved by a body bottom
// of 90, spans 94 onward.
void MoveDown(CeWnd& wnd, int32_t dy) {
  wnd.m_rcWnd.top += dy;
  wnd.m_rcWnd.bottom += dy;
  wnd.Invalidate();
}

}  // namespace

// Every kind shares bit 0x2000000, so a candidate matches only when all of its bits are present,
// and the order decides overlaps. For example, 0x2A00000 holds both the OKCANCEL and YESNO bits
// and reduces to MB_OKCANCEL because that is tested first. A word such as 0 or 0x2100000 reduces
// to MB_OK.
uint32_t ReduceMessageBoxKind(uint32_t kind) {
  for (uint32_t candidate : {MB_OKCANCEL, MB_RETRYCANCEL, MB_YESNO, MB_METRICUS}) {
    if ((kind & candidate) == candidate) return candidate;
  }
  return MB_OK;
}

// Button 0 is the affirmative answer: IDYES for Yes/No and Metric/US, IDRETRY for Retry/Cancel,
// IDOK otherwise. Any other button number gives IDNO or IDCANCEL; Metric/US's second button, for
// example, gives IDNO (7).
int32_t MessageBoxResult(uint32_t kind, int32_t button) {
  const bool yesNo = kind == MB_YESNO || kind == MB_METRICUS;
  if (button == 0) {
    if (yesNo) return IDYES;
    return kind == MB_RETRYCANCEL ? IDRETRY : IDOK;
  }
  return yesNo ? IDNO : IDCANCEL;
}

// The default branch covers MB_METRICUS and any unreduced word, so neither has a button that
// Escape presses.
int32_t MessageBoxEscapeButton(uint32_t kind) {
  switch (kind) {
    case MB_OK:
      return 0;
    case MB_OKCANCEL:
    case MB_RETRYCANCEL:
    case MB_YESNO:
      return 1;
    default:
      return -1;
  }
}

// The building constructor delegates here, so the class type and layer are set before CreateBox
// runs.
CeMessageBox::CeMessageBox() {
  m_nClassType = CE_TYPE_MESSAGEBOX;
  m_nLayer = CE_LAYER_MESSAGE_BOX;
}

CeMessageBox::CeMessageBox(int32_t id, const wchar_t* head, const wchar_t* body, uint32_t kind) : CeMessageBox() {
  CreateBox(id, head, body, kind);
}

// Only the sprite is deleted explicitly; the text, button and sound members go with the object.
CeMessageBox::~CeMessageBox() {
  delete m_pBackSprite;
  m_pBackSprite = nullptr;
  // What lay under the dimming must be painted again.
  InvalidateRootWnd();
}

// The size comes from the root's rectangle, where only differences matter. With a 800x480 root and
// 3/4 this gives 600x160; CreateBox's 9/10 gives 720x160. Auto-close is cleared here, so a caller
// must set m_bAutoClose after the build. PushModal makes the box modal.
int32_t CeMessageBox::BeginBuild(int32_t id, int32_t widthNumerator, int32_t widthDenominator) {
  CeWnd* root = GetRootWnd();
  if (root == nullptr) return CE_E_FAIL;
  efcRect screen = root->m_rcWnd;
  if (CeWnd* parent = root->GetParent()) parent->ClientToScreen(screen);
  const int32_t width = (screen.right - screen.left) * widthNumerator / widthDenominator;
  const int32_t height = (screen.bottom - screen.top) / 3;
  Create(id, efcRect{0, 0, width, height}, root, CE_WF_TOPMOST_HIT);
  m_bAutoClose = 0;
  PushModal(this);
  return 0;
}

// Reads the key's value as a section name and looks it up through the section's own parser.
// Returns null when the value is missing or empty, or when the section has no parser.
const SIniSectionInfo* CeMessageBox::ChildSection(const SIniSectionInfo* section, const char* key) const {
  const char* name = section->GetValue(key);
  if (name == nullptr || name[0] == 0 || section->parser == nullptr) return nullptr;
  return section->parser->FindSection(name);
}

// Only slice modes 1 and 2, which LoadBackground sets, let the sprite resize the box. CalcSlices
// rewrites the wanted width and height to what its slices can make. On failure the rectangle stays
// as it was; left and top are always kept.
void CeMessageBox::SizeToBackground() {
  if (m_pBackSprite == nullptr) return;
  const int32_t mode = m_pBackSprite->GetSliceInfo().mode;
  if (mode != 1 && mode != 2) return;
  int32_t width = GetWidth(), height = GetHeight();
  if (m_pBackSprite->CalcSlices(&width, &height, nullptr) != 0) return;
  m_rcWnd.right = m_rcWnd.left + width;
  m_rcWnd.bottom = m_rcWnd.top + height;
}

// Nothing changes when the id is 0 or no resource archive is loaded. Otherwise any previous sprite
// is replaced. A failed load leaves no sprite, so Paint falls back to plain rectangles.
void CeMessageBox::LoadBackground(const SIniSectionInfo* section) {
  const uint32_t id = section->GetUInt("BackTileRCID", 0);
  CeResource& resources = GetAppContext().m_Resource;
  if (id == 0 || resources.GetCount() == 0) return;
  delete m_pBackSprite;
  m_pBackSprite = new CeGLSprite;
  if (m_pBackSprite->LoadFromResource(resources.FindArchive(id), id) != 0) {
    delete m_pBackSprite;
    m_pBackSprite = nullptr;
    return;
  }
  // "BackTileTypeHor" chooses mode 1, else mode 2. The box is snapped at once, so the gaps
  // computed later from GetWidth use the tile's width.
  if (m_pBackSprite->SetSliceMode(section->GetBool("BackTileTypeHor", 0) ? 1 : 2) == 0) SizeToBackground();
}

void CeMessageBox::MapButtonKey(CeButton& button, const SIniSectionInfo* buttonSection, int32_t key,
                                const wchar_t* label) {
  // The box loads its buttons with fixed create flags that never ask for
  // layout keys, so a button can carry no key of its own here; the button
  // section's "map_param" alone says that the digit keys answer the box
  // (the shipped layouts rely on it), and gives the label's place and font.
  // Its first value names no key here: the box's buttons are always 1 and 2,
  // each with its label, so the player sees which digit answers.
  int32_t values[4];
  // Without "map_param", or when the button failed to load, the button keeps no digit key.
  if (!ReadMapParam(buttonSection, values) || !button.IsCreated()) return;
  button.SetMappedKey(key, label, values[1], values[2], values[3]);
}

int32_t CeMessageBox::LoadLayout(int32_t id, const wchar_t* head, const wchar_t* body, uint32_t kind,
                                 const SIniSectionInfo* section) {
  // Every refusal happens before BeginBuild, so no window is created or pushed modal. A "btn"
  // value naming an absent section is reported through RefuseMissingSection; a missing "btn" key,
  // or an empty button section, gives CE_E_LAYOUT.
  if (section == nullptr || section->IsEmpty()) return 4;
  if (GetRootWnd() == nullptr) return CE_E_FAIL;
  const SIniSectionInfo* buttonSection = ChildSection(section, "btn");
  if (buttonSection == nullptr && section->GetValue("btn") != nullptr) {
    return RefuseMissingSection("CeMessageBox::LoadLayout()", section->parser, section->GetValue("btn"));
  }
  if (buttonSection == nullptr || buttonSection->IsEmpty()) return CE_E_LAYOUT;
  int32_t result = BeginBuild(id, 3, 4);
  if (result != 0) return result;

  LoadBackground(section);

  // The head is built only when there is text and a "head_text" section. A failed load leaves it
  // uncreated, and it is later centred only if it exists.
  if (!IsEmptyText(head)) {
    if (const SIniSectionInfo* child = ChildSection(section, "head_text")) {
      if (m_HeadText.LoadLayout(IDC_MSGBOX_TEXT, nullptr, this, CE_TEXT_WIDTH_FOLLOWS, child) == 0) {
        m_HeadText.SetText(TranslateText(head));
      }
    }
  }
  if (!IsEmptyText(body)) {
    if (const SIniSectionInfo* child = ChildSection(section, "text_text")) {
      if (m_BodyText.LoadLayout(IDC_MSGBOX_TEXT, nullptr, this,
                                CE_TEXT_HEIGHT_FOLLOWS | CE_TEXT_WRAP, child) == 0) {
        m_BodyText.SetText(TranslateText(body));
        m_rcBody.bottom = m_BodyText.m_rcWnd.bottom;
      }
    }
  }

  // The check-box part appears only when the caller set m_strCheckBoxText before LoadLayout. Each
  // piece is stacked under the running bottom in turn: splitter, then check box, with the label
  // centred on the check box.
  if (!m_strCheckBoxText.IsEmpty()) {
    const SIniSectionInfo* splitter = ChildSection(section, "splitter");
    if (splitter != nullptr && m_Splitter.LoadLayout(IDC_MSGBOX_SPLITTER, nullptr, this, CE_WF_TRANSPARENT,
                                                     splitter) == 0) {
      MoveDown(m_Splitter, m_rcBody.bottom);
      m_rcBody.bottom = m_Splitter.m_rcWnd.bottom;
    }
    const SIniSectionInfo* label = ChildSection(section, "check_box_text");
    if (label != nullptr && m_CheckBoxLabel.LoadLayout(IDC_MSGBOX_CHECKBOX_LABEL, nullptr, this,
                                                       CE_TEXT_HEIGHT_FOLLOWS | CE_TEXT_WRAP, label) == 0) {
      m_CheckBoxLabel.SetText(TranslateText(m_strCheckBoxText));
      if (const SIniSectionInfo* checkBox = ChildSection(section, "check_box")) {
        if (m_CheckBox.LoadLayout(IDC_MSGBOX_CHECKBOX, nullptr, this, CE_BTN_ANIM_END_MSG | CE_WF_TRANSPARENT,
                                  checkBox) == 0) {
          m_CheckBox.SetTextWnd(&m_CheckBoxLabel);
          MoveDown(m_CheckBox, m_rcBody.bottom);
          m_CheckBoxLabel.CenterWindow(&m_CheckBox, 1);
        }
        // The running bottom follows the label even when the check box itself failed to load.
        m_rcBody.bottom = m_CheckBoxLabel.m_rcWnd.bottom;
      }
    }
  }

  // The reduced kind must be known before CaptionsOf and HasTwoButtons are used for the buttons.
  m_dwKind = ReduceMessageBoxKind(kind);
  const SKindCaptions& captions = CaptionsOf(m_dwKind);

  // Both buttons load from the same button section. A caption the caller set replaces the kind's
  // default key.
  m_FirstButton.LoadLayout(IDC_MSGBOX_FIRST, nullptr, this, kBoxButtonLoadFlags, buttonSection);
  m_FirstButton.SetText(TranslateText(m_strFirstCaption.IsEmpty() ? captions.first : m_strFirstCaption.GetString()),
                        -1);
  // The offset adds to the running bottom. For example, with a bottom of 120, an offset of 10 and
  // a layout top of 0, the button's top becomes 130.
  MoveDown(m_FirstButton, m_rcBody.bottom + section->GetInt("text_to_btn_offset", 0));
  MapButtonKey(m_FirstButton, buttonSection, '1', L"1.");

  // The box height is the button's bottom plus the border offset, then snapped to the background
  // slices. The snap may change the width, which is why it runs before the gaps are computed.
  m_rcWnd.bottom = m_rcWnd.top + m_FirstButton.m_rcWnd.bottom + section->GetInt("btn_to_border_offset", 0);
  SizeToBackground();

  // Removing the second button from the children keeps it out of FocusFirstAnswer's tab order.
  if (!HasTwoButtons()) {
    m_FirstButton.CenterWindow(this, -1);
    RemoveChild(&m_SecondButton);
  } else {
    m_SecondButton.LoadLayout(IDC_MSGBOX_SECOND, nullptr, this, kBoxButtonLoadFlags, buttonSection);
    m_SecondButton.SetText(
        TranslateText(m_strSecondCaption.IsEmpty() ? captions.second : m_strSecondCaption.GetString()), -1);
    // Before the two are sized alike: the room a label needs may widen its
    // button, and the other must follow or the two differ.
    MapButtonKey(m_SecondButton, buttonSection, '2', L"2.");
    // The buttons are made equal in size, then the width is split into three equal gaps. For
    // example, a 600-wide box with two 180-wide buttons gives gap 80: first at 80..260, second at
    // 340..520. Any remainder of the division goes to the right margin.
    const int32_t width = std::max(m_FirstButton.GetWidth(), m_SecondButton.GetWidth());
    const int32_t height = std::max(m_FirstButton.GetHeight(), m_SecondButton.GetHeight());
    m_FirstButton.Resize(width, height);
    m_SecondButton.Resize(width, height);
    const int32_t firstWidth = m_FirstButton.GetWidth();
    const int32_t secondWidth = m_SecondButton.GetWidth();
    const int32_t gap = (GetWidth() - firstWidth - secondWidth) / 3;
    // The second button takes the first's top, so both share one row.
    const int32_t top = m_FirstButton.m_rcWnd.top;
    const int32_t secondHeight = m_SecondButton.GetHeight();
    m_FirstButton.m_rcWnd.left = gap;
    m_FirstButton.m_rcWnd.right = gap + firstWidth;
    m_SecondButton.m_rcWnd = efcRect{2 * gap + firstWidth, top, 2 * gap + firstWidth + secondWidth, top + secondHeight};
    m_FirstButton.Invalidate();
    m_SecondButton.Invalidate();
  }

  if (m_HeadText.IsCreated()) m_HeadText.CenterWindow(this, -1);
  // The box is centred on the root only now, once its final size is known.
  CenterWindow(GetRootWnd(), 0);

  // The sound is only loaded here; OnTimer plays it on the first tick.
  const uint32_t sound = section->GetUInt("show_sound", 0);
  if (sound != 0) m_sndShow.Load(sound, 0);

  FocusFirstAnswer();
  GetRootWnd()->Invalidate();
  return 0;
}

// A CreateBox example with head font height 20 and body font height 16: the head band spans 0..20,
// and the body spans 23..55 (two body lines) unless wrapped text grows it.
int32_t CeMessageBox::CreateBox(int32_t id, const wchar_t* head, const wchar_t* body, uint32_t kind) {
  int32_t result = BeginBuild(id, 9, 10);
  if (result != 0) return result;

  const int32_t headHeight = FontHeight(ControlFont(this, static_cast<uint32_t>(m_nHeadFont)));
  const int32_t bodyHeight = FontHeight(ControlFont(this, static_cast<uint32_t>(m_nBodyFont)));
  m_rcHead = efcRect{0, 0, GetWidth() - 1, headHeight};
  if (!IsEmptyText(head)) {
    CString text = TranslateText(head);
    m_HeadText.Create(IDC_MSGBOX_TEXT, m_rcHead, this, CE_TEXT_WIDTH_FOLLOWS, text.GetString(), m_nHeadFont,
                      CE_ALIGN_CENTER, 0);
    m_rcHead.bottom = m_HeadText.m_rcWnd.bottom;
  }

  m_rcBody = efcRect{0, m_rcHead.bottom + 3, GetWidth(), m_rcHead.bottom + 3 + 2 * bodyHeight};
  if (!IsEmptyText(body)) {
    CString text = TranslateText(body);
    m_BodyText.Create(IDC_MSGBOX_TEXT, m_rcBody, this, CE_TEXT_HEIGHT_FOLLOWS | CE_TEXT_WRAP,
                      text.GetString(), m_nBodyFont, CE_ALIGN_CENTER, 0);
    m_rcBody.bottom = m_BodyText.m_rcWnd.bottom;
  }

  m_dwKind = ReduceMessageBoxKind(kind);
  const SKindCaptions& captions = CaptionsOf(m_dwKind);
  // The buttons are one head line tall.
  const int32_t buttonHeight = headHeight;
  const int32_t contentBottom = m_rcBody.bottom;
  const int32_t bodyWidth = m_rcBody.right - m_rcBody.left;
  const uint32_t noImages[4] = {0, 0, 0, 0};
  // One button spans the body width less small margins. With two buttons and bodyWidth 720, half
  // is 357: the first spans 2..359 and the second 360..717.
  efcRect first{2, contentBottom, bodyWidth - 4, contentBottom + buttonHeight};
  if (!HasTwoButtons()) {
    RemoveChild(&m_SecondButton);
  } else {
    const int32_t half = (bodyWidth - 6) / 2;
    first.right = half + 2;
    const efcRect second{half + 3, contentBottom, 2 * half + 3, contentBottom + buttonHeight};
    m_SecondButton.Create(IDC_MSGBOX_SECOND, second, this, CE_BTN_PLAIN_FRAMES, noImages, nullptr);
    m_SecondButton.SetText(TranslateText(captions.second), -1);
  }
  m_FirstButton.Create(IDC_MSGBOX_FIRST, first, this, CE_BTN_PLAIN_FRAMES, noImages, nullptr);
  m_FirstButton.SetText(TranslateText(captions.first), -1);

  // The height is the content, one button row and a 5-pixel bottom margin.
  m_rcWnd.bottom = m_rcWnd.top + contentBottom + buttonHeight + 5;
  if (m_HeadText.IsCreated()) m_HeadText.CenterWindow(this, -1);
  CenterWindow(GetRootWnd(), 0);
  FocusFirstAnswer();
  GetRootWnd()->Invalidate();
  return 0;
}

// The tab order is the check box, then the first button, then the second. Only controls that exist
// and are still children of the box join it, so a removed second button is skipped.
void CeMessageBox::FocusFirstAnswer() {
  ClearTabStops();
  for (CeWnd* control : {static_cast<CeWnd*>(&m_CheckBox), static_cast<CeWnd*>(&m_FirstButton),
                         static_cast<CeWnd*>(&m_SecondButton)}) {
    if (control->IsCreated() && control->GetParent() == this) AddTabStop(control);
  }
  if (m_FirstButton.IsCreated() && m_FirstButton.IsFocusable() && m_FirstButton.GetState() != CE_BS_DISABLED) {
    SetFocus(&m_FirstButton);
  }
}

// This also requires the button to be shown, and returns 1 only when focus really landed on it.
// Otherwise the base class places the focus.
int32_t CeMessageBox::PlaceDefaultFocus() {
  if (m_FirstButton.IsCreated() && m_FirstButton.m_bShown && m_FirstButton.IsFocusable() &&
      m_FirstButton.GetState() != CE_BS_DISABLED) {
    SetFocus(&m_FirstButton);
    return GetFocusWnd() == &m_FirstButton ? 1 : 0;
  }
  return CeWnd::PlaceDefaultFocus();
}

// The key is stored untranslated, so a later LoadLayout translates it again. An existing button
// gets the translation at once.
void CeMessageBox::SetFirstButtonText(const wchar_t* key) {
  m_strFirstCaption = CString(key);
  if (m_FirstButton.IsCreated()) m_FirstButton.SetText(TranslateText(key), -1);
}

// For MB_OK the key is stored but never shown.
void CeMessageBox::SetSecondButtonText(const wchar_t* key) {
  m_strSecondCaption = CString(key);
  if (HasTwoButtons() && m_SecondButton.IsCreated()) m_SecondButton.SetText(TranslateText(key), -1);
}

void CeMessageBox::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (!m_bShown || surface == nullptr) return;
  // Everything under the box is dimmed, also outside the box, but only where
  // this pass repaints: pixels left as they were are dimmed already.
  ERect clip;
  surface->GetClipRect(&clip);
  const ERect area = GetPaintArea(surface);
  surface->SetClipRect(&area);
  surface->FillRect(nullptr, 0, EFX_OPACITY, 128);
  surface->SetClipRect(&clip);

  // A background sprite is stretched over the whole box with colour keying, and no head band is
  // drawn. Without one, the box and its head band are filled and outlined.
  if (m_pBackSprite != nullptr) {
    m_pBackSprite->DrawStretched(surface, -1, x, y, GetWidth(), GetHeight(), EFX_COLORKEY, 0);
    return;
  }
  ERect box{x, y, x + GetWidth(), y + GetHeight()};
  surface->FillRect(&box, kNoLayoutBoxColor);
  surface->DrawRect(&box, 0);
  ERect band{x + m_rcHead.left, y + m_rcHead.top, x + m_rcHead.right, y + m_rcHead.bottom};
  surface->FillRect(&band, kNoLayoutHeadColor);
  surface->DrawRect(&band, 0);
}

// The sound plays on the first tick only. m_nTicks is never reset, so it plays once per box.
void CeMessageBox::OnTimer(int32_t) {
  if (m_nTicks == 0 && m_sndShow.IsLoaded()) m_sndShow.Play(1, kShowSoundVolume);
  ++m_nTicks;
}

// A focus left on a window behind the box is none of its members: the
// first key enters the box instead of walking the screen it covers.
int32_t CeMessageBox::OnKeyDown(int32_t code) { return NavigateByKey(code); }

// Null also when the chosen button is missing, hidden or disabled. Escape then leaves the box
// open.
CeWnd* CeMessageBox::GetWayBack() {
  const int32_t which = MessageBoxEscapeButton(m_dwKind);
  if (which < 0) return nullptr;
  CeButton* button = which == 0 ? &m_FirstButton : &m_SecondButton;
  if (!button->IsCreated() || !button->m_bShown || button->GetState() == CE_BS_DISABLED) return nullptr;
  return button;
}

bool CeMessageBox::BackOut() {
  CeWnd* button = GetWayBack();
  if (button == nullptr) return false;
  // The answer may close the box: the release goes only to a button still there.
  PressControl(button);
  return true;
}

// A notify target that is still valid takes precedence over the parent.
int32_t CeMessageBox::SendResult(int32_t message, void* p, intptr_t n) {
  if (IsValidWnd(m_pNotify)) return ::SendMessage(m_pNotify, message, p, n);
  return SendToParent(message, p, n);
}

// The base class gets the message first. Messages other than the two answer commands go on only
// where MayPassOn allows.
int32_t CeMessageBox::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND || (n != IDC_MSGBOX_FIRST && n != IDC_MSGBOX_SECOND)) {
    return MayPassOn(message) ? SendResult(message, p, n) : CE_MSG_NOT_HANDLED;
  }

  // A weak reference that becomes null if the receiver deletes the box. Answer 0 is the first
  // button and 1 the second.
  const CeWndRef self(this);
  SendResult(CEM_MSGBOX_RESULT, this, MessageBoxResult(m_dwKind, n == IDC_MSGBOX_FIRST ? 0 : 1));
  // The receiver may have deleted the box outright instead of leaving it to
  // the deferred destruction: then nothing of it may be touched.
  if (self.Get() == nullptr) return CE_MSG_HANDLED;
  // Without auto-close, the caller must take the box down itself.
  if (m_bAutoClose) {
    if (m_bShown) Show(0);
    ::Destroy(this, 1);
  }
  return CE_MSG_HANDLED;
}
