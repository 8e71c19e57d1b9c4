// The extra menu panel: its buttons as items of the box's scroller, the stop
// button's caption, and the commands that switch screens, show the game's
// help or stop the game.
#include "app/extra_menu.h"

#include <algorithm>
#include <cstdlib>

#include "app/app_ids.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "gui/controls/button.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace {

constexpr uint32_t kMenuButtonFlags = 0x2100002;
constexpr uint32_t kGameButtonFlags = 0x100002;
constexpr int32_t kPlaceBelow = 0x18;

struct SMenuCommand {
  const char* section;
  int32_t command;
  int32_t menu;
};

constexpr SMenuCommand kMenuCommands[] = {
    {"ex_menu_brain_train_btn", CMD_EX_BRAIN_TRAIN, IDM_BRAIN_TRAIN},
    {"ex_menu_brain_mark_btn", CMD_EX_BRAIN_MARK, IDM_BRAIN_MARK},
    {"ex_menu_int_facts_btn", CMD_EX_FACTS, IDM_FACTS},
    {"ex_menu_highscores_btn", CMD_EX_HIGHSCORES, IDM_HIGHSCORES},
    {"ex_menu_my_awards_btn", CMD_EX_AWARDS, IDM_AWARDS_LIST},
    {"ex_menu_profiles_btn", CMD_EX_PROFILES, IDM_PROFILES},
};

bool IsEmptyRect(const efcRect& r) { return r.right <= r.left || r.bottom <= r.top; }

}  // namespace

CExMenuWnd::CExMenuWnd() {
  m_nLayer = CE_LAYER_TRAINER_TOP;
  m_bFocusable = 0;
}

CExMenuWnd::~CExMenuWnd() = default;

int32_t CExMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  int32_t result = CeWnd::Create(id, rect, parent, flags);
  if (result != 0) return result;
  CeIniParser* layout = GetTrainerHost().GetShellLayout();
  m_pSection = layout != nullptr ? layout->FindSection("ex_menu_wnd") : nullptr;
  if (m_pSection == nullptr) return CE_E_FAIL;
  efcRect own;
  if (m_pSection->GetRect("rect", &own)) SetWindowRect(&own);
  return 0;
}

CeButton* CExMenuWnd::LoadButton(CeScrollWnd* scroller, const char* sectionName, int32_t command, uint32_t flags) {
  CeIniParser* layout = GetTrainerHost().GetShellLayout();
  const SIniSectionInfo* section = layout != nullptr ? layout->FindSection(sectionName) : nullptr;
  if (section == nullptr) return nullptr;
  auto* button = new CeButton();
  if (button->LoadLayout(command, nullptr, scroller, flags, section) != 0) {
    if (IsValidWnd(button)) button->Destroy(0);
    delete button;
    return nullptr;
  }
  button->m_pNotify = this;
  return button;
}

CString CExMenuWnd::BuildStopCaption(const CString& ownCaption) const {
  CTrainerHost& host = GetTrainerHost();
  uint32_t runFlags = host.GetRunFlags();
  const char* key = nullptr;
  const wchar_t* runName = nullptr;
  if (runFlags & RUN_FLAG_TRAINING) {
    key = "stop_BT";
    runName = L"Zaruv Idovodav";
  } else if (runFlags & RUN_FLAG_ASSESSMENT) {
    key = GetAppContext().IsFirstStart() ? "skip_BM" : "stop_BM";
    runName = L"Ririd Ozaz";
  }
  CString caption;
  if (key != nullptr && m_pSection != nullptr && m_pSection->GetString(key, &caption, 1)) return caption;
  // The caption comes from the language text: it is a format for one text
  // only, and any other conversion in it is shown as written.
  CString name = runName != nullptr ? CString(runName) : host.GetCurrentGameName();
  FormatFromData(caption, ownCaption.GetString(), {CFormatArg(name)});
  return caption;
}

int32_t CExMenuWnd::CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& /*slot0*/) {
  if (scroller == nullptr) return 0;
  CTrainerHost& host = GetTrainerHost();
  bool gameRunning = host.HasGamesManager() && host.IsGameRunning();
  CeWnd* anchor = nullptr;
  if (!gameRunning) {
    for (const SMenuCommand& entry : kMenuCommands) {
      if (CeButton* button = LoadButton(scroller, entry.section, entry.command, kMenuButtonFlags)) {
        scroller->AddItem(button, 0, nullptr);
      }
    }
  } else {
    CeButton* help = LoadButton(scroller, "ex_menu_help_btn", CMD_TRAINER_HELP, kGameButtonFlags);
    if (help != nullptr) {
      help->CenterWindow(nullptr, -1);
      scroller->AddItem(help, kPlaceBelow, nullptr);
    }
    CeButton* stop = LoadButton(scroller, "ex_menu_stop_game_btn", CMD_EX_STOP_GAME, kGameButtonFlags);
    if (stop != nullptr) {
      stop->CenterWindow(nullptr, -1);
      scroller->AddItem(stop, kPlaceBelow, help);
      CString own;
      stop->GetText(own);
      CString caption = BuildStopCaption(own);
      stop->SetText(caption.GetString(), -1);
      anchor = stop;
    }
  }
  CeIniParser* layout = host.GetShellLayout();
  if (const SIniSectionInfo* s = layout != nullptr ? layout->FindSection("ex_menu_border_txt") : nullptr) {
    auto* frame = new CeText();
    if (frame->LoadLayout(IDC_EX_MENU_BORDER_TEXT, nullptr, scroller, 0, s) == 0) {
      scroller->AddItem(frame, kPlaceBelow, anchor);
    } else {
      if (IsValidWnd(frame)) frame->Destroy(0);
      delete frame;
    }
  }
  FitToChildren(this, scroller);
  scroller->UpdateVisibleItems();
  return 1;
}

int32_t CExMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  CTrainerWnd* trainer = GetTrainer();
  CTrainerHost& host = GetTrainerHost();
  if (n == CMD_TRAINER_HELP) {
    if (trainer != nullptr && !trainer->MsgBox().IsMsgEmpty(1)) {
      trainer->MsgBox().HideMsg();
      trainer->MsgBox().ShowMsg(1);
    }
    return CE_MSG_NOT_HANDLED;
  }
  if (n == CMD_EX_STOP_GAME) {
    // The game window is forgotten first: when the box has closed no game
    // window may take the tab position back.
    if (trainer != nullptr) trainer->SetActiveGameWnd(nullptr, 0);
    NotifyOwner(CEM_COMMAND, nullptr, MSG_TRAINER_CLOSE);
    if (host.HasGamesManager() && host.IsGameRunning()) host.OnGameFinished(1);
    return CE_MSG_NOT_HANDLED;
  }
  for (const SMenuCommand& entry : kMenuCommands) {
    if (n != entry.command) continue;
    if (trainer != nullptr) trainer->MsgBox().HideMsg();
    host.ActivateMenu(entry.menu, 0);
    break;
  }
  return CE_MSG_NOT_HANDLED;
}

void FitToChildren(CeWnd* panel, CeWnd* scroller) {
  if (!IsValidWnd(panel) || !IsValidWnd(scroller)) return;
  efcRect area{0, 0, 0, 0};
  bool any = false;
  for (int32_t i = 0; i < scroller->GetChildCount(); ++i) {
    CeWnd* child = scroller->GetChild(i);
    if (!IsValidWnd(child) || IsEmptyRect(child->m_rcWnd)) continue;
    const efcRect& r = child->m_rcWnd;
    if (!any) {
      area = r;
      any = true;
    } else {
      area.left = std::min(area.left, r.left);
      area.top = std::min(area.top, r.top);
      area.right = std::max(area.right, r.right);
      area.bottom = std::max(area.bottom, r.bottom);
    }
  }
  efcRect fitted = panel->m_rcWnd;
  fitted.right = fitted.left + (any ? std::abs(area.right - area.left) : 0);
  fitted.bottom = fitted.top + (any ? std::abs(area.bottom - area.top) : 0);
  if (fitted != panel->m_rcWnd) panel->SetWindowRect(&fitted);
}
