// The interesting facts screen (see facts_wnd.h).
#include "training/facts_wnd.h"

#include <cstdio>

#include "app/application.h"
#include "app/app_ids.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "gui/controls/image.h"
#include "gui/controls/scroller.h"
#include "gui/controls/text.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/localizer.h"
#include "training/training_history.h"

namespace {

// Each item's windows get these bases plus the item's index (its number minus 1), so
// ProcessMessage can turn a button's command back into a fact number: the button with id 2004
// belongs to fact 5.
constexpr int32_t kButtonBase = 2000;
constexpr int32_t kNumberBase = 4000;
constexpr int32_t kTextBase = 6000;
constexpr int32_t kBackBase = 8000;

// Keeps the window's x and moves it down by dy. Layout sections place an item's parts near the
// list's top, and this shifts them to the item's running y.
void MoveDown(CeWnd* wnd, int32_t dy) { wnd->MoveWindow(wnd->m_rcWnd.left, wnd->m_rcWnd.top + dy); }

// Which of the three-part pictures and buttons an item uses.
const char* BackSection(int32_t number, int32_t count) {
  // The first item takes the top picture and the last takes a bottom one. Every other item takes a
  // centre one, alternating by odd or even number so neighbours differ. With count 4 the items are
  // top, cent2, cent1, bott2; with count 1 the single item is top.
  if (number == 1) return "int_fact_top_back_img";
  const bool odd = number % 2 != 0;
  if (number == count) return odd ? "int_fact_bott1_back_img" : "int_fact_bott2_back_img";
  return odd ? "int_fact_cent1_back_img" : "int_fact_cent2_back_img";
}

// A one-item list is checked for number 1 first, so it gets the top button, not the bottom one.
const char* ButtonSection(int32_t number, int32_t count, bool threePart) {
  if (!threePart) return "int_fact_btn";
  if (number == 1) return "int_fact_top_btn";
  return number == count ? "int_fact_bott_btn" : "int_fact_cent_btn";
}

}  // namespace

CInterestingFactsMenuWnd::CInterestingFactsMenuWnd() = default;

CInterestingFactsMenuWnd::~CInterestingFactsMenuWnd() = default;

int32_t CInterestingFactsMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  CeMenuWnd::Create(id, rect, parent, flags);
  // The base Create's result is not checked; only a missing "int_fact_wnd" layout makes this fail.
  if (LoadLayout(&GetShellIni(), "int_fact_wnd") != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  const SIniSectionInfo* section = m_pMenuSection;

  // The list's border is drawn into the background once. It is "scroller_wnd_border_tick"
  // rectangles, each one pixel further out: thickness 2 draws frames grown by 1 and 2. A missing
  // colour stays 0, and a missing rectangle draws no border.
  if (section->LoadSurface(&m_BackSurface, "main_backRCID")) {
    efcRect listRect{};
    if (section->GetRect("scroller_wnd_rect", &listRect)) {
      uint32_t color = 0;
      section->GetColor("scroller_wnd_border_color", &color);
      const int32_t thickness = section->GetInt("scroller_wnd_border_tick", 0);
      for (int32_t i = 1; i <= thickness; ++i) {
        ERect frame{listRect.left - i, listRect.top - i, listRect.right + i, listRect.bottom + i};
        m_BackSurface.DrawRect(&frame, color);
      }
    }
  }

  m_pUpBtn = CreateButton("int_fact_scroll_up_btn", CMD_FACTS_SCROLL_UP, 0, 2, 1, 0);
  m_pDownBtn = CreateButton("int_fact_scroll_down_btn", CMD_FACTS_SCROLL_DOWN, 0, 2, 1, 0);
  // This is read before BuildScroller because the fill callback below lays items out according to
  // it.
  m_bThreePart = section->GetBool("top_cent_bottom_btn", 0) != 0;

  SScrollerParts parts;
  parts.list = &m_Scroller;
  parts.listId = IDC_FACTS_SCROLLER;
  parts.bar = &m_ScrollBar;
  parts.barId = IDC_FACTS_SCROLL_BAR;
  parts.upArrow = m_pUpBtn;
  parts.downArrow = m_pDownBtn;
  parts.fillItems = [this](CeScrollWnd& list) { FillFactsList(list); };
  if (BuildScroller(this, section, parts) != 0) return CE_E_FAIL;

  // Focus and help are wired only when a trainer exists. The scroller is the only tab stop,
  // besides the trainer's own buttons.
  if (CTrainerWnd* trainer = GetTrainer()) {
    ClearTabStops();
    trainer->TopWnd().AddButtonsToFocusChain(this);
    AddTabStop(&m_Scroller);
    FocusTabStop(&m_Scroller, 1);
    m_Scroller.FocusWhenShown();
    trainer->SetActiveGameWnd(&m_Scroller, 0);
    trainer->SetHelpMsg(GetShellIni().FindSection("int_fact_help"));
  }
  return 0;
}

int32_t CInterestingFactsMenuWnd::CropLetters() const {
  // With 40 in the layout and language flag bit 0 set, items show 20 characters. Without a menu
  // section the result is 0.
  int32_t letters = m_pMenuSection ? m_pMenuSection->GetInt("crop_text_letters", 0) : 0;
  CeKestroLocalizer* localizer = GetLocalizer(0);
  if (localizer && (localizer->GetLanguageFlags() & 1u) != 0) letters /= 2;
  return letters;
}

int32_t CInterestingFactsMenuWnd::FillFactsList(CeScrollWnd& list) {
  // Each fill starts from an empty list and a zero count. If a section is missing, m_nItemCount
  // stays 0, so ProcessMessage ignores every fact command.
  list.RemoveAllItems(1);
  m_nItemCount = 0;
  CeIniParser& shell = GetShellIni();
  const SIniSectionInfo* profileFacts = GetAppContext().m_Profile.FindSection("interesting_facts");
  const SIniSectionInfo* layoutFacts = shell.FindSection("interesting_facts");
  const char* middle = m_bThreePart ? "int_fact_cent_btn" : "int_fact_btn";
  if (profileFacts == nullptr || layoutFacts == nullptr || shell.FindSection(middle) == nullptr) return CE_E_FAIL;

  const int32_t count = OpenedFactCount(profileFacts, layoutFacts->GetInt("count", 0));
  const int32_t letters = CropLetters();
  const int32_t gap = m_pMenuSection->GetInt("add_height_to_game_item", 0);
  int32_t y = m_pMenuSection->GetInt("btn_start_offset", 0);
  for (int32_t number = 1; number <= count; ++number) {
    const int32_t k = number - 1;
    CString text = FactText(layoutFacts, number);
    text = CropFactText(text, letters);

    // The item starts as an empty rectangle at y. If neither picture nor button loads, the next
    // item starts gap pixels lower.
    efcRect item{0, y, 0, y};
    if (m_bThreePart) {
      auto* back = new CeImage;
      if (back->LoadLayoutByName(kBackBase + k, nullptr, &list, 0, BackSection(number, count), &shell) == 0) {
        list.AddItem(back, 0, nullptr);
        MoveDown(back, y);
        item = back->m_rcWnd;
      } else {
        delete back;
      }
    }
    auto* button = new CeButton;
    const char* buttonSection = ButtonSection(number, count, m_bThreePart);
    // In three-part mode the button is laid on the picture's already moved rectangle, so it is not
    // moved down again.
    const efcRect* buttonRect = m_bThreePart ? &item : nullptr;
    if (button->LoadLayoutByName(kButtonBase + k, buttonRect, &list, 0x100002, buttonSection, &shell) == 0) {
      list.AddItem(button, 0, nullptr);
      if (!m_bThreePart) {
        // Without item pictures the button's own rectangle is the item.
        MoveDown(button, y);
        item = button->m_rcWnd;
      }
    } else {
      delete button;
      button = nullptr;
    }
    auto* numberText = new CeText;
    if (numberText->LoadLayoutByName(kNumberBase + k, nullptr, &list, 0, "int_fact_num_txt", &shell) == 0) {
      // The layout's own text is used as the format, filled with the fact's number.
      numberText->SetText(FormatFromData(numberText->m_strText.GetString(), {number}));
      list.AddItem(numberText, 0, nullptr);
      MoveDown(numberText, y);
    } else {
      delete numberText;
    }
    auto* factText = new CeText;
    if (factText->LoadLayoutByName(kTextBase + k, nullptr, &list, 0x20000, "int_fact_fact_txt", &shell) == 0) {
      factText->SetText(text);
      list.AddItem(factText, 0, nullptr);
      MoveDown(factText, y);
      // When the button was made, it is linked to the item's text.
      if (button) button->SetTextWnd(factText);
    } else {
      delete factText;
    }
    // Each item's height comes from its picture or button, so items may differ in height.
    y = item.bottom + gap;
    ++m_nItemCount;
  }
  // A 10-pixel spacer under the last item. Its id is kButtonBase + m_nItemCount, one past the fact
  // button ids, so ProcessMessage never takes it for a fact.
  auto* spacer = new CeText;
  spacer->Create(kButtonBase + m_nItemCount, efcRect{0, y, 10, y + 10}, &list, 0, L"", 0, 0x10000, 0);
  list.AddItem(spacer, 0, nullptr);
  return 0;
}

void CInterestingFactsMenuWnd::ShowFact(int32_t number) {
  CTrainerWnd* trainer = GetTrainer();
  const SIniSectionInfo* layoutFacts = GetShellIni().FindSection("interesting_facts");
  if (trainer == nullptr || layoutFacts == nullptr) return;
  // The box shows the whole text from FactText, not the cropped text in the list.
  const CString text = FactText(layoutFacts, number);
  CTrainerMsgBox& box = trainer->MsgBox();
  trainer->Show(1);
  box.ClearMsg(0);
  // The fact's text replaces "@FACT" in the "interesting_fact_trainer" message.
  box.AddMsgParam(0, L"@FACT", text.GetString(), -1);
  box.SetMsgText(0, &GetShellIni(), "interesting_fact_trainer");
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  // OK sends CMD_FACT_OK back to this window, where ProcessMessage clears and hides the box.
  box.SetMsgNextBtn(0, 1, this, L"OK", CMD_FACT_OK, 1, ETrainerButtonRole::kCloses);
  box.ShowMsg(0);
}

int32_t CInterestingFactsMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  // The id range depends on the count from the last fill: with 3 items, commands 2000 to 2002 open
  // facts 1 to 3.
  if (message == CEM_COMMAND && n >= kButtonBase && n < kButtonBase + m_nItemCount) {
    ShowFact(static_cast<int32_t>(n) - kButtonBase + 1);
  } else if (message == MSG_TRAINER_NEXT && reinterpret_cast<intptr_t>(p) == CMD_FACT_OK) {
    if (CTrainerWnd* trainer = GetTrainer()) {
      trainer->MsgBox().ClearMsg(0);
      trainer->MsgBox().HideMsg();
    }
  }
  // The base class gets the message first. This method returns not handled even for messages it
  // acted on.
  return CE_MSG_NOT_HANDLED;
}

void CInterestingFactsMenuWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  // The background is drawn only once it has loaded (width above 0); the base then paints the
  // children over it.
  if (m_BackSurface.GetWidth() > 0) surface->Blit(x, y, &m_BackSurface);
  CeMenuWnd::Paint(surface, x, y, param);
}

void CInterestingFactsMenuWnd::UpdateHeadText() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  CString head;
  // Without a "head_text" key, or without a section, the head is set to an empty string.
  if (m_pMenuSection) m_pMenuSection->GetString("head_text", &head, 1);
  trainer->SetHeadText(head.GetString());
}

void CInterestingFactsMenuWnd::SetMenuParam(int32_t param) {
  CeMenuWnd::SetMenuParam(param);
  // Each time the menu is entered again, focus returns to the list and the trainer's active window
  // is set to it.
  FocusTabStop(&m_Scroller, 1);
  m_Scroller.FocusWhenShown();
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(&m_Scroller, 0);
}
