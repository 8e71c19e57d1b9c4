// The publish panel, the login editor and the run's Internet permission: see
// publish_panel.h.
#include "online/publish_panel.h"

#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/shell.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "gui/controls/image.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/screens/message_box.h"
#include "online/web_base.h"
#include "resources/app_context.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"

namespace {

// Section of the game settings that EditPublishLogins deletes and refills on each call; each
// listed row gets a login key and a password key whose value is the client index times 10 plus 1
// or plus 2, so client 1's keys hold 11 and 12.
constexpr const char kEditSection[] = "edit_publish";

// -1 until the first panel or screen reads the stored setting.
int32_t g_nInetPermission = -1;
// Once set, SettleRoaming returns true at once without checking roaming again; only
// ResetInetPermission clears it.
bool g_bRoamingSettled = false;

// A key of "inet_msg": the language key the layout names for it, else the
// default (also for an empty value).
std::wstring InetText(const char* key, const wchar_t* fallback) {
  const SIniSectionInfo* section = FindShellSection("inet_msg");
  const char* value = section != nullptr && key != nullptr ? section->GetValue(key) : nullptr;
  if (value == nullptr || value[0] == '\0') return fallback;
  return std::wstring(CString(value).GetString());
}

// Tries the layout from the shell's "message_box" section first. On success the box reports its
// answer to `target` and closes itself; on failure the box is destroyed and freed, and false tells
// the caller nothing is showing.
bool OpenQuestion(CeWnd* target, int32_t id, uint32_t kind, const char* headKey, const char* textKey,
                  const wchar_t* textDefault, const char* checkKey) {
  if (GetRootWnd() == nullptr) return false;
  auto* box = new CeMessageBox;
  if (checkKey != nullptr) box->m_strCheckBoxText = InetText(checkKey, L"Don't ask me again").c_str();
  const std::wstring head = InetText(headKey, L"Warning");
  const std::wstring text = InetText(textKey, textDefault);
  int32_t result = box->LoadLayout(id, head.c_str(), text.c_str(), kind, FindShellSection("message_box"));
  // For the results 4 and CE_E_LAYOUT the box is built again from the same texts without a layout
  // section; any other failure, or a failure of CreateBox, is final.
  if (result == 4 || result == CE_E_LAYOUT) result = box->CreateBox(id, head.c_str(), text.c_str(), kind);
  if (result != 0) {
    if (IsValidWnd(box)) box->Destroy(0);
    delete box;
    return false;
  }
  // The answer comes back to `target` as CEM_MSGBOX_RESULT with the box as p and the pressed
  // button as n, and CPublishToWebWnd::ProcessMessage tells the two questions apart by the box's
  // id.
  box->m_pNotify = target;
  box->m_bAutoClose = 1;
  return true;
}

}  // namespace

bool IsInetAllowed() {
  // The stored setting is read only on the first call. After that the cached 0 or 1 holds until
  // AllowInet sets 1 or ResetInetPermission sets -1, so a stored value changed later in the run is
  // not seen.
  if (g_nInetPermission < 0) g_nInetPermission = GetAppContext().GetAllowInetConnect() != 0 ? 1 : 0;
  return g_nInetPermission > 0;
}

void AllowInet(bool remember) {
  g_nInetPermission = 1;
  // Without `remember` the permission lasts only for this run and the stored setting keeps its old
  // value.
  if (remember) GetAppContext().SetAllowInetConnect(1);
}

bool AskInetPermission(CeWnd* target, const char* textKey) {
  return OpenQuestion(target, IDW_INET_CONFIRM_BOX, MB_OKCANCEL, "on_inet_connect_head", textKey,
                      L"Allow Internet Connection?", "on_inet_connect_checkbox");
}

bool SettleRoaming(CeWnd* target) {
  if (g_bRoamingSettled) return true;
  // False means a roaming box is open and the caller must wait for its answer. When roaming is
  // found but the box cannot be opened, the code falls through and roaming counts as settled, so
  // publishing is not blocked.
  if (IsRoaming() && OpenQuestion(target, IDW_ROAMING_BOX, MB_YESNO, "on_roaming_head", "on_roaming_text",
                                  L"Roaming!", nullptr)) {
    return false;
  }
  g_bRoamingSettled = true;
  return true;
}

void AcceptRoaming() { g_bRoamingSettled = true; }

bool IsRememberTicked(CeWnd* box) {
  // Any window that is not a CeMessageBox, or a box whose check box is not a valid window, reads
  // as not ticked.
  auto* question = dynamic_cast<CeMessageBox*>(box);
  return question != nullptr && IsValidWnd(&question->m_CheckBox) && question->m_CheckBox.GetCheck() != 0;
}

void ResetInetPermission() {
  g_nInetPermission = -1;
  g_bRoamingSettled = false;
}

// ---- the panel ----

CPublishToWebWnd::CPublishToWebWnd() : CTrainerPanelFrame("publish_wnd") {}

CPublishToWebWnd::~CPublishToWebWnd() = default;

int32_t CPublishToWebWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  // CE_WF_PAINT_AFTER is added to the caller's flags. Only after a successful create is the stored
  // permission read, so the cache is already filled when Publish is pressed.
  int32_t result = CTrainerPanelFrame::Create(id, rect, parent, flags | CE_WF_PAINT_AFTER);
  if (result == 0) IsInetAllowed();
  return result;
}

CeCheckBox* CPublishToWebWnd::GetCheckBox(int32_t client) const {
  // Only indices 0 and 1 name a client; any other index gives null instead of reading past the
  // array.
  return client >= 0 && client < 2 ? m_pCheckBox[client].Get() : nullptr;
}

STrainerPanelButtons CPublishToWebWnd::StateButtons(CeWnd* /*box*/, const STrainerMsgSlot& /*slot0*/) {
  STrainerPanelButtons buttons;
  // Publish fills the back slot and Cancel the next slot. This is why ProcessMessage runs
  // PublishSteps for MSG_TRAINER_BACK and hides the box for MSG_TRAINER_NEXT.
  buttons.back = TrainerButton(L"Publish", ETrainerButtonRole::kForward, this, 0);
  buttons.next = TrainerButton(L"Cancel", ETrainerButtonRole::kRefuses, this, 0);
  return buttons;
}

int32_t CPublishToWebWnd::CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& /*slot0*/) {
  if (scroller == nullptr) return 0;
  ClearControlList();
  CeText* head = AddText(scroller, "publish_head_txt", IDW_PUBLISH_HEAD_TXT, CE_TEXT_WIDTH_FOLLOWS, nullptr);
  if (head != nullptr) {
    head->CenterWindow(nullptr, -1);
    AddToControlList(head);
  }
  CGameSettings* settings = GetGameSettings();
  CString message = settings != nullptr ? settings->GetString("publish_to_web", "msg", L"") : CString();
  // Without a "msg" value the panel stops here with only its head added and returns 0.
  if (message.IsEmpty()) return 0;
  // The microblog client puts its link there when it sends.
  message.Replace(L"@URL", L"");

  CeText* text = AddText(scroller, "publish_msg_txt", IDW_PUBLISH_MSG_TXT, CE_TEXT_HEIGHT_FOLLOWS | CE_TEXT_WRAP,
                         head);
  m_pMsgText = text;
  if (text != nullptr) {
    text->SetText(message);
    AddToControlList(text);
  }
  // The splitter is the first anchor. Each check box that is made becomes the anchor of the next
  // one, so a box that fails to load is skipped and the next sits under the previous anchor.
  CeImage* splitter = AddImage(scroller, "publish_splitter_img", IDW_PUBLISH_SPLITTER, 0, text);
  SetReferenceWnd(splitter);
  CeWnd* anchor = splitter;
  for (int32_t index = 0; index < 2; ++index) {
    IWebClient* client = GetShell().GetWebClient(index);
    // A missing client still gets a row, with an empty name and unticked.
    const CString name = client != nullptr ? client->GetName() : CString();
    CeCheckBox* box = AddLabelledCheckBox(scroller, "publish_checkbox_txt", IDW_PUBLISH_CHECKBOX_TXT + index,
                                          "publish_checkbox", IDW_PUBLISH_CHECKBOX + index, anchor, nullptr, &name);
    m_pCheckBox[index] = box;
    if (box != nullptr) {
      box->SetCheck(client != nullptr && client->IsEnabled() ? 1 : 0);
      anchor = box;
    }
  }
  // The border sits under the last check box made, or under the splitter when none was made.
  AddText(scroller, "publish_border_txt", IDW_PANEL_BORDER_TXT, CE_TEXT_HEIGHT_FOLLOWS, anchor);
  FitToChildren(scroller);
  scroller->UpdateVisibleItems();
  return 1;
}

// Runs again from ProcessMessage after each question is answered. The order is permission, then
// roaming, then saving the ticks and running the editor; a step that opens a box returns and
// leaves the rest to that later call.
void CPublishToWebWnd::PublishSteps() {
  if (!IsInetAllowed()) {
    // The result is not checked. When the box cannot show, this press of Publish does nothing.
    AskInetPermission(this, "on_inet_infrom_user_about_publish");
    return;
  }
  if (!SettleRoaming(this)) return;
  for (int32_t index = 0; index < 2; ++index) {
    CeCheckBox* box = m_pCheckBox[index].Get();
    IWebClient* client = GetShell().GetWebClient(index);
    // The tick is copied only when both the box and the client exist; otherwise the client keeps
    // its enabled flag.
    if (box != nullptr && client != nullptr) client->SetEnabled(box->GetCheck() != 0);
  }
  // The panel stays on the box's stack under the editor or the progress
  // window; both close it when they are done.
  EditPublishLogins(1);
}

int32_t CPublishToWebWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  switch (message) {
    case MSG_TRAINER_NEXT:
      if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().HideMsg();
      return CE_MSG_HANDLED;
    case MSG_TRAINER_BACK:
      PublishSteps();
      return CE_MSG_HANDLED;
    case CEM_MSGBOX_RESULT: {
      auto* box = static_cast<CeWnd*>(p);
      if (box == nullptr || !IsValidWnd(box)) return CE_MSG_NOT_HANDLED;
      if (box->m_dwId == IDW_INET_CONFIRM_BOX) {
        // Cancel leaves the panel as it was. OK stores the permission (for later runs too when the
        // remember tick is set) and retries the publish from the start.
        if (n == IDOK) {
          AllowInet(IsRememberTicked(box));
          PublishSteps();
        }
        return CE_MSG_HANDLED;
      }
      if (box->m_dwId == IDW_ROAMING_BOX) {
        if (n == IDYES) {
          AcceptRoaming();
          PublishSteps();
        }
        return CE_MSG_HANDLED;
      }
      return CE_MSG_NOT_HANDLED;
    }
    default:
      return CE_MSG_NOT_HANDLED;
  }
}

// ---- the login editor ----

int32_t EditPublishLogins(int32_t mode) {
  CTrainerWnd* trainer = GetTrainer();
  CGameSettings* settings = GetGameSettings();
  if (trainer == nullptr || settings == nullptr) return 0;
  CTrainerMsgBox& box = trainer->MsgBox();
  // Slot 3's text and replacers and the edit section are cleared before rebuilding, so rows from
  // an earlier call never remain.
  box.ClearMsg(3);
  box.ClearMsgReplacers(3);
  settings->DeleteKey(kEditSection, nullptr);

  // `counted` is the number of clients taking part and `row` the number listed. In mode 1, client
  // 0 enabled and valid plus client 1 disabled give counted 1 and row 0, so the progress window
  // opens directly; both disabled give counted 0, return 0 and open nothing.
  int32_t counted = 0;
  int32_t row = 0;
  for (int32_t index = 0; index < 2; ++index) {
    IWebClient* client = GetShell().GetWebClient(index);
    if (client == nullptr) continue;
    if (mode != 0 && !client->IsEnabled()) continue;
    ++counted;
    // In mode 1 a client whose GetValid is 1 takes part but needs no editing. Mode 0 lists every
    // existing client whatever its state.
    if (mode != 0 && client->GetValid() == 1) continue;
    // Rows are numbered in listed order, not by client index. If only client 1 is listed it
    // becomes row 0, with "@0_LOGO" and "^edit_pub_0_login" set to 11.
    const std::wstring r = std::to_wstring(row);
    box.AddMsgParam(3, (L"@" + r + L"_LOGO").c_str(), std::to_wstring(client->GetLogoId()).c_str(), -1);
    box.AddMsgParam(3, (L"@" + r + L"_LOGIN").c_str(), client->GetLogin().GetString(), -1);
    // Only whether a password is there shows, never its length.
    box.AddMsgParam(3, (L"@" + r + L"_PASSWORD").c_str(), client->HasPassword() ? L"********" : L"", -1);
    box.AddMsgParam(3, (L"@" + r + L"_EXIST").c_str(), L"", -1);
    const std::string key = "^edit_pub_" + std::to_string(row);
    settings->SetInt(kEditSection, (key + "_login").c_str(), index * 10 + 1);
    settings->SetInt(kEditSection, (key + "_password").c_str(), index * 10 + 2);
    // The backup keeps the values from before the first change.
    if (!client->IsEditing()) client->BackupLogin();
    ++row;
  }
  if (counted == 0) return 0;
  if (row == 0) {
    return GetShell().OpenPublishWnd();
  }
  // Whether the editor's OK should go on to publish: 1 in mode 1, 0 in mode 0.
  settings->SetInt(kEditSection, "bEditIfNeedAndPublish", mode != 0 ? 1 : 0);
  const SIniSectionInfo* text = FindShellSection("edit_publish_providers");
  // Without this layout section nothing is shown and 0 is returned, although slot 3 and the edit
  // section already hold the rows.
  if (text == nullptr) return 0;
  box.SetMsgText(3, text, 0);
  // OK and Cancel report their commands to the root window, not to the panel.
  box.SetMsgBackBtn(3, 1, GetRootWnd(), L"OK", CMD_EDIT_PUBLISH_OK, 0, ETrainerButtonRole::kForward);
  box.SetMsgNextBtn(3, 1, GetRootWnd(), L"Cancel", CMD_EDIT_PUBLISH_CANCEL, 0, ETrainerButtonRole::kRefuses);
  box.ShowMsg(3);
  return 1;
}
