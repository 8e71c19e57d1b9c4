// IV's page and question windows: see iv_windows.h.
#include "games/iv/iv_windows.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>

#include "app/application.h"
#include "foundation/result_codes.h"
#include "platform/surface.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace {

// The page's name text wraps and takes the height its rows need; answer
// buttons are one transparent picture that also report the select key.
constexpr uint32_t kNameTextFlags = CE_TEXT_WRAP | CE_TEXT_HEIGHT_FOLLOWS;
constexpr uint32_t kAnswerButtonFlags = 0x1100002;

uint32_t LayoutColor(const SIniSectionInfo* section, const char* key) {
  uint32_t color = 0;
  section->GetColor(key, &color);
  return color & 0xFFFFFF;
}

void FillBox(E2DSurface* surface, int32_t left, int32_t top, int32_t right, int32_t bottom, uint32_t color) {
  if (right <= left || bottom <= top) return;
  ERect rect{left, top, right, bottom};
  surface->FillRect(&rect, color);
}

// A tap on a child gives the keyboard back to the game window.
void GiveFocusToParent(CeWnd* parent, bool resetTab) {
  if (parent == nullptr || !IsValidWnd(parent) || GetFocusWnd() == parent) return;
  SetFocus(nullptr);
  SetFocus(parent);
  if (resetTab) parent->m_nTabPos = -1;
}

// What both child windows do first: the window from its section's "rect"
// (or the one given) and its draw clip (default: the whole window). 0, or
// the failure code; *section is the layout section on success.
int32_t CreateChild(CeWnd& wnd, const char* sectionName, int32_t id, const efcRect* rect, CeWnd* parent,
                    uint32_t flags, efcRect* clip, const SIniSectionInfo** section) {
  if (GetAppContext().m_Resource.GetCount() == 0) return CE_E_RESOURCE;
  *section = GetGamesIni().FindSection(sectionName);
  if (*section == nullptr || parent == nullptr) return CE_E_LAYOUT;
  efcRect own{0, 0, 0, 0};
  if (rect != nullptr) {
    own = *rect;
  } else {
    (*section)->GetRect("rect", &own);
  }
  if (wnd.CeWnd::Create(id, own, parent, flags) != 0) return CE_E_FAIL;
  *clip = efcRect{0, 0, wnd.GetWidth(), wnd.GetHeight()};
  (*section)->GetRect("draw_clip_rect", clip);
  return 0;
}

}  // namespace

// ---------------------------------------------------------------------------
// The page

CIV_DemoField::CIV_DemoField() { m_bFocusable = 0; }

int32_t CIV_DemoField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const SIniSectionInfo* section = nullptr;
  if (int32_t result = CreateChild(*this, "iv_demo_field", id, rect, parent, flags, &m_rcDrawClip, &section)) {
    return result;
  }
  CeIniParser& games = GetGamesIni();

  const SIniSectionInfo* params = games.FindSection("iv_drawing_params");
  if (params == nullptr) return CE_E_RESOURCE;
  SIVDrawingParams& p = m_Params;
  p.textSideOffset = params->GetInt("m_nTextLeftRightOffset", 0);
  p.line1Length = params->GetInt("m_nLineLenght1", 0);
  p.line1Thick = params->GetInt("m_nLineThick1", 0);
  p.line1Color = LayoutColor(params, "oLineColor1");
  p.line2Length = params->GetInt("m_nLineLenght2", 0);
  p.line2Thick = params->GetInt("m_nLineThick2", 0);
  p.line2Color = LayoutColor(params, "oLineColor2");
  efcRect box{0, 0, 0, 0};
  params->GetRect("m_oNumberRect", &box);
  p.numberWidth = box.right - box.left;
  p.numberHeight = box.bottom - box.top;
  p.numberOffset = params->GetInt("m_nNumberRectOffset", 0);
  p.numberColor = LayoutColor(params, "m_oNumberRectColor");
  p.numberBorderThick = params->GetInt("m_nNumberRectBorderThick", 0);
  p.numberBorderColor = LayoutColor(params, "m_oNumberBorderColor");
  p.valueTextOffset = params->GetInt("m_nValueTextOffset", 0);
  return 0;
}

int32_t CIV_DemoField::OnKeyDown(int32_t) { return CE_KEY_TAKEN; }

int32_t CIV_DemoField::OnStylusDown(efcPoint, const SStylusEvent*) {
  GiveFocusToParent(m_pParent, true);
  return CE_PEN_TAKEN;
}

int32_t CIV_DemoField::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CIV_DemoField::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

void CIV_DemoField::FillPage(CIV_Values& values, const SIVReadContext& context, E2DSurface* surface, int32_t first,
                             int32_t count) {
  m_LinedRows.clear();
  const int32_t shown = static_cast<int32_t>(values.m_aShown.size());
  // A page of no values would divide the window's height by zero.
  if (surface == nullptr || count < 1 || first < 0 || first >= shown) return;
  const efcRect r = m_rcWnd;
  const int32_t width = r.right - r.left;
  const int32_t rowHeight = (r.bottom - r.top) / count;
  const SIVDrawingParams& p = m_Params;
  ERect clip{r.left + m_rcDrawClip.left, r.top + m_rcDrawClip.top, r.left + m_rcDrawClip.right,
             r.top + m_rcDrawClip.bottom};
  surface->SetClipRect(&clip);

  // The texts live only while the page is painted; they are children so they
  // take the page's fonts and language.
  CeIniParser& games = GetGamesIni();
  CeText valueText;
  CeText nameText;
  const SIniSectionInfo* valueSection = games.FindSection("iv_text1_txt");
  const SIniSectionInfo* nameSection = games.FindSection("iv_text2_txt");
  const bool valueMade = valueSection != nullptr &&
                         valueText.LoadLayout(IDW_IV_VALUE_TEXT, nullptr, this, 0, valueSection) == 0;
  const bool nameMade = nameSection != nullptr &&
                        nameText.LoadLayout(IDW_IV_NAME_TEXT, nullptr, this, kNameTextFlags, nameSection) == 0;

  for (int32_t i = first; i < first + count && i < shown; ++i) {
    const int32_t row = i - first;
    const int32_t bottom = r.top + (row + 1) * rowHeight;
    if (i < first + count - 1) {
      const int32_t x1 = r.left + (width - p.line1Length) / 2;
      FillBox(surface, x1, bottom, x1 + p.line1Length, bottom + p.line1Thick, p.line1Color);
      const int32_t x2 = r.left + (width - p.line2Length) / 2;
      FillBox(surface, x2, bottom + p.line1Thick, x2 + p.line2Length, bottom + p.line1Thick + p.line2Thick,
              p.line2Color);
      m_LinedRows.push_back(row);
    }
    const int32_t x0 = r.left + (width - p.numberWidth) / 2;
    const int32_t y1 = bottom - p.numberOffset;
    const int32_t y0 = y1 - p.numberHeight;
    FillBox(surface, x0, y0, x0 + p.numberWidth, y1, p.numberColor);
    for (int32_t k = 0; k < p.numberBorderThick; ++k) {
      ERect outline{x0 - k, y0 - k, x0 + p.numberWidth + k, y1 + k};
      surface->DrawRect(&outline, p.numberBorderColor);
    }

    const int32_t position = values.m_aShown[static_cast<size_t>(i)];
    if (position < 0 || position >= static_cast<int32_t>(values.m_aValues.size())) continue;
    // A copy: the library keeps only display texts and numbers.
    CIV_Value value = values.m_aValues[static_cast<size_t>(position)];
    if (valueMade) {
      efcRect place{0, 0, p.numberWidth, p.numberHeight};
      valueText.SetWindowRect(&place);
      valueText.SetText(value.m_strValue);
      valueText.Paint(surface, x0, y0 + (p.numberHeight - valueText.GetTextHeight()) / 2, 0);
    }
    if (nameMade) {
      const int32_t left = r.left + p.textSideOffset;
      const int32_t right = r.right - p.textSideOffset;
      const int32_t top = r.top + row * rowHeight + p.line1Thick + p.line2Thick;
      const int32_t areaBottom = y0 - p.valueTextOffset;
      efcRect place{0, 0, std::max(right - left, 0), std::max(areaBottom - top, 0)};
      nameText.SetWindowRect(&place);
      nameText.SetText(FormatIVValue(value, context));
      const int32_t height = nameText.GetTextHeight();
      // A short name stands just above the box; a long one starts at the
      // top of its area and may run over the box.
      const int32_t y = height < areaBottom - top ? areaBottom - height - p.valueTextOffset : top;
      nameText.Paint(surface, left, y, 0);
    }
  }
  if (valueMade) valueText.Destroy(0);
  if (nameMade) nameText.Destroy(0);
  surface->SetClipRect(nullptr);
}

// ---------------------------------------------------------------------------
// The question

CIV_HowmuchField::CIV_HowmuchField() { m_bFocusable = 0; }

CIV_HowmuchField::~CIV_HowmuchField() {
  for (CeButton* button : m_Buttons) {
    if (button != nullptr) button->DeleteWnd();
  }
}

int32_t CIV_HowmuchField::CreateFromLayout(int32_t id, const efcRect* rect, CeWnd* parent, uint32_t flags) {
  const SIniSectionInfo* section = nullptr;
  if (int32_t result = CreateChild(*this, "iv_howmuch_field", id, rect, parent, flags, &m_rcDrawClip, &section)) {
    return result;
  }
  CeIniParser& games = GetGamesIni();
  m_WrongMove.Load(section);
  // The frame stays one frame longer than "wrong_move_time" says: a layout
  // without the key still flashes it once.
  m_WrongMove.m_nTime += 1;

  if (const SIniSectionInfo* text = games.FindSection("iv_howmuch_txt")) {
    m_bTextMade = m_QuestText.LoadLayout(IDW_IV_REMEMBER_TEXT, nullptr, this, CE_TEXT_WRAP, text) == 0;
  }
  for (int32_t n = 1; n <= 4; ++n) {
    char name[32];
    std::snprintf(name, sizeof name, "iv_howmuch_answer_btn%d", static_cast<int>(n));
    const SIniSectionInfo* layout = games.FindSection(name);
    if (layout == nullptr) continue;
    auto* button = new CeButton;
    if (button->LoadLayout(CMD_IV_ANSWER_1 - 1 + n, nullptr, this, kAnswerButtonFlags, layout) == 0) {
      m_Buttons.push_back(button);
    } else {
      button->DeleteWnd();
    }
  }
  return 0;
}

void CIV_HowmuchField::SetupQuestion(std::vector<CIV_Value>& values, const SIVReadContext& context,
                                     const IVRandom& random) {
  if (values.empty() || values.size() != m_Buttons.size()) return;
  for (CeButton* button : m_Buttons) {
    if (button == nullptr) return;
  }
  if (m_bTextMade) m_QuestText.SetText(IVQuestionText(values[0], context));
  std::vector<int32_t> left;
  for (int32_t i = 0; i < static_cast<int32_t>(values.size()); ++i) left.push_back(i);
  for (CeButton* button : m_Buttons) {
    int32_t r = random ? random() : 0;
    if (r < 0) r = -(r + 1);
    r %= static_cast<int32_t>(left.size());
    const int32_t record = left[static_cast<size_t>(r)];
    button->SetText(values[static_cast<size_t>(record)].m_strValue.GetString(), -1);
    if (record == 0) m_nRightId = button->m_dwId;
    left.erase(left.begin() + r);
  }
  int32_t width = 0, height = 0;
  for (CeButton* button : m_Buttons) {
    width = std::max(width, std::abs(button->GetWidth()));
    height = std::max(height, std::abs(button->GetHeight()));
  }
  for (CeButton* button : m_Buttons) {
    button->Resize(width, height);
    button->CenterWindow(this, -1);  // sideways only: the rows stay
  }
  Invalidate();
}

int32_t CIV_HowmuchField::AddButtonsToTabOrder(CeWnd* wnd) {
  if (wnd == nullptr || m_Buttons.empty()) return -1;
  for (CeButton* button : m_Buttons) wnd->AddTabStop(button);
  return wnd->IndexOfTabStop(FirstButton());
}

void CIV_HowmuchField::RemoveButtonsFromTabOrder(CeWnd* wnd) {
  if (wnd == nullptr) return;
  for (CeButton* button : m_Buttons) {
    if (button != nullptr) wnd->RemoveTabStop(button);
  }
}

CeButton* CIV_HowmuchField::FirstButton() { return m_Buttons.empty() ? nullptr : m_Buttons.front().Get(); }

void CIV_HowmuchField::FocusParent() {
  // A card holding the keys keeps them; else the game window passes them on
  // to the first card.
  if (CeWnd* focus = GetFocusWnd(); focus != nullptr && focus->GetParent() == this) return;
  GiveFocusToParent(m_pParent, false);
}

int32_t CIV_HowmuchField::OnKeyDown(int32_t) { return CE_KEY_TAKEN; }

int32_t CIV_HowmuchField::OnStylusDown(efcPoint, const SStylusEvent*) {
  FocusParent();
  return CE_PEN_TAKEN;
}

int32_t CIV_HowmuchField::OnStylusUp(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }
int32_t CIV_HowmuchField::OnStylusMove(efcPoint, const SStylusEvent*) { return CE_PEN_TAKEN; }

int32_t CIV_HowmuchField::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message == CEM_COMMAND) {
    if (m_bRight) return CE_MSG_HANDLED;  // the question is over; a second tap counts nothing
    if (n == m_nRightId && m_nRightId != 0) {
      m_bRight = true;
    } else if (n >= CMD_IV_ANSWER_1 && n < CMD_IV_ANSWER_1 + 4) {
      m_WrongMove.Start();
      SendToParent(MSG_IV_WRONG, this, 0);
      Invalidate();
    }
    // The chosen card holds the keys, tapped or chosen with them, so its
    // ring shows where the next key acts.
    if (CeWnd* card = static_cast<CeWnd*>(p); IsValidWnd(card) && GetFocusWnd() != card) SetFocus(card);
    return CE_MSG_HANDLED;
  }
  if (message == CEM_KEY_COMMAND) return CE_MSG_HANDLED;
  return CE_MSG_NOT_HANDLED;
}

void CIV_HowmuchField::OnTimer(int32_t) {
  if (m_WrongMove.Tick()) Invalidate();
  // Last: the game window releases this window while it handles the
  // message (deferred, so this tick still ends here safely).
  if (m_bRight && !m_bRightSent) {
    m_bRightSent = true;
    SendToParent(MSG_IV_RIGHT, this, 0);
  }
}

void CIV_HowmuchField::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t) {
  if (surface == nullptr || !m_WrongMove.IsShown()) return;
  ERect clip{x + m_rcDrawClip.left, y + m_rcDrawClip.top, x + m_rcDrawClip.right, y + m_rcDrawClip.bottom};
  surface->SetClipRect(&clip);
  m_WrongMove.Paint(surface, x, y);
  surface->SetClipRect(nullptr);
}
