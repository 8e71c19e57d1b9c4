// The profile choice and the profile actions: see profile_panels.h.
#include "online/profile_panels.h"

#include <string>

#include "app/app_ids.h"
#include "app/profile_list.h"
#include "app/shell.h"
#include "app/profiles.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "gui/controls/button.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"

// A row's command is 2000 + the profile's number: it must fit for every number.
static_assert(kHighestProfileIndex <= INT32_MAX - CMD_PROFILE_FIRST);

namespace {

// These are the flags that every row and action button of both panels is added with.
constexpr uint32_t kPanelButtonFlags = 0x100002;

// Skips empty entries. Both panels put only buttons into their control list, and the cast relies
// on that.
std::vector<CeButton*> LiveButtons(const std::vector<CeWndPtr<CeWnd>>& controls) {
  std::vector<CeButton*> buttons;
  for (const CeWndPtr<CeWnd>& control : controls) {
    if (CeWnd* wnd = control.Get()) buttons.push_back(static_cast<CeButton*>(wnd));
  }
  return buttons;
}

}  // namespace

// ---- the profile choice ----

CSelectProfileWnd::CSelectProfileWnd() : CTrainerPanelFrame("sel_profile_wnd") {}

CSelectProfileWnd::~CSelectProfileWnd() = default;

std::vector<CeButton*> CSelectProfileWnd::GetProfileButtons() const { return LiveButtons(GetControlList()); }

// The right button offers "New Profile". When a profile is loaded, its row becomes the panel's
// first row.
STrainerPanelButtons CSelectProfileWnd::StateButtons(CeWnd* /*box*/, const STrainerMsgSlot& /*slot0*/) {
  STrainerPanelButtons buttons;
  buttons.next = TrainerButton(L"New Profile", ETrainerButtonRole::kForward, this, 1);
  buttons.focusMode = 0;
  const intptr_t current = static_cast<intptr_t>(CMD_PROFILE_FIRST) + GetActiveUser().index;
  for (CeButton* row : GetProfileButtons()) {
    if (GetActiveUser().index > 0 && static_cast<intptr_t>(row->m_dwId) == current) buttons.firstRow = row;
  }
  return buttons;
}

int32_t CSelectProfileWnd::CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& /*slot0*/) {
  if (scroller == nullptr) return 0;
  ClearControlList();
  CeText* head = AddText(scroller, "sel_profile_txt", IDW_SEL_PROFILE_TXT, CE_TEXT_WIDTH_FOLLOWS, nullptr);
  m_pHead = head;
  if (head != nullptr) {
    head->CenterWindow(nullptr, -1);
    SetReferenceWnd(head);
  }
  CeWnd* previous = head;
  std::vector<SListedProfile> profiles;
  // The result is ignored: without "users", the panel shows only its head and border text.
  ListProfiles(&profiles);
  for (const SListedProfile& profile : profiles) {
    // Each button is placed after the previous one; a failed button is skipped, and the chain goes
    // on from the last one made.
    CeButton* button =
        AddButton(scroller, "sel_profile_btn", CMD_PROFILE_FIRST + profile.index, kPanelButtonFlags, previous);
    if (button == nullptr) continue;
    button->SetText(profile.name.GetString(), -1);
    AddToControlList(button);
    previous = button;
  }
  AddText(scroller, "sel_profile_border_txt", IDW_PANEL_BORDER_TXT, 0, previous);
  EqualizeButtonSizes(GetProfileButtons(), head);
  FitToChildren(scroller);
  scroller->UpdateVisibleItems();
  return 1;
}

void CSelectProfileWnd::LoadProfile(int32_t index) {
  // Replaces the box's content: nothing of this panel is used after.
  GetShell().ChangeUser(index);
}

int32_t CSelectProfileWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message == CEM_COMMAND) {
    int32_t highest = GetActiveUser().highestIndex;
    // Only numbers 1 .. highestIndex load: for example CMD_PROFILE_FIRST + 2 loads profile 2,
    // while CMD_PROFILE_FIRST alone is not handled here.
    if (n > CMD_PROFILE_FIRST && n <= static_cast<intptr_t>(CMD_PROFILE_FIRST) + highest && GetShell().HasMainWnd()) {
      LoadProfile(static_cast<int32_t>(n - CMD_PROFILE_FIRST));
      return CE_MSG_HANDLED;
    }
    return CE_MSG_NOT_HANDLED;
  }
  if (message == MSG_TRAINER_NEXT) {
    IShell& main = GetShell();
    if (!main.HasMainWnd()) return CE_MSG_NOT_HANDLED;
    // The current user is closed before the intro screen opens in new-profile mode.
    main.CloseUser();
    main.ActivateMenu(IDM_INTRO, INTRO_NEW_PROFILE);
    return CE_MSG_HANDLED;
  }
  return CE_MSG_NOT_HANDLED;
}

// ---- the profile actions ----

CProfileActionsWnd::CProfileActionsWnd() : CTrainerPanelFrame("profile_act_wnd") {}

CProfileActionsWnd::~CProfileActionsWnd() = default;

STrainerPanelButtons CProfileActionsWnd::StateButtons(CeWnd* /*box*/, const STrainerMsgSlot& slot0) {
  STrainerPanelButtons buttons;
  // The panel reuses the right button that the opener put in slot 0, which is Cancel from the
  // profile screen.
  buttons.next = slot0.next;
  buttons.showsSlot0 = true;
  return buttons;
}

int32_t CProfileActionsWnd::CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& slot0) {
  if (scroller == nullptr) return 0;
  ClearControlList();
  // The loaded flag comes from the slot's second value and the name from its first substitution;
  // with no substitution the name is empty.
  bool current = slot0.value2 != 0;
  CString name = slot0.replacers.empty() ? CString() : slot0.replacers.front().to;
  CeText* head = AddText(scroller, "profile_act_txt", IDW_PROFILE_ACT_TXT, CE_TEXT_WIDTH_FOLLOWS, nullptr);
  m_pHead = head;
  if (head != nullptr) {
    // The layout's text is a format for the name, from the language file.
    CString text;
    FormatFromData(text, head->m_strText.GetString(), {CFormatArg(name)});
    head->SetText(text);
    head->CenterWindow(nullptr, -1);
    SetReferenceWnd(head);
  }
  CeWnd* previous = head;
  auto add = [&](const char* section, int32_t command) {
    if (CeButton* button = AddButton(scroller, section, command, kPanelButtonFlags, previous)) {
      AddToControlList(button);
      previous = button;
    }
  };
  // The loaded profile gets no Load button, like the profile screen's own hidden Load button.
  if (!current) add("profile_act_load_btn", CMD_PROFILE_ACT_LOAD);
  add("profile_act_rename_btn", CMD_PROFILE_ACT_RENAME);
  add("profile_act_del_btn", CMD_PROFILE_ACT_DELETE);
  AddText(scroller, "profile_border_txt", IDW_PANEL_BORDER_TXT, 0, previous);
  EqualizeButtonSizes(LiveButtons(GetControlList()), head);
  FitToChildren(scroller);
  scroller->UpdateVisibleItems();
  return 1;
}

int32_t CProfileActionsWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  // Any button press first takes the active game window away from the box.
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(nullptr, 0);
  // The box passes it on as a press of its right button: to the profile
  // screen, with the chosen command.
  NotifyOwner(CEM_COMMAND, reinterpret_cast<void*>(n), MSG_TRAINER_NEXT);
  return CE_MSG_NOT_HANDLED;
}
