// The extra and shortcut menu panels: their buttons as items of the box's
// scroller, the stop button's caption, and the commands that switch screens,
// show the game's help or stop the game.
#include "app/extra_menu.h"

#include <algorithm>
#include <cstdlib>

#include "app/app_ids.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "gui/controls/button.h"
#include "gui/controls/image.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/controls/text.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace {

// Passed to each main-screen button of the extra menu as its load flags.
constexpr uint32_t kMenuButtonFlags = 0x2100002;
// Load flags of the help and stop buttons of both menus and of every shortcut-menu button.
constexpr uint32_t kGameButtonFlags = 0x100002;
// Given to AddItem together with the item the new one is placed after; a null item there makes no
// chain.
constexpr int32_t kPlaceBelow = 0x18;

// One menu row: the layout section that describes the button, the command it sends to the panel,
// and the menu that command activates (0 where the command does something else).
struct SMenuCommand {
  const char* section;
  int32_t command;
  int32_t menu;
};

// Order here is the order the buttons are added to the scroller outside a game; a section missing
// from the layout just drops its row.
constexpr SMenuCommand kMenuCommands[] = {
    {"ex_menu_brain_train_btn", CMD_EX_BRAIN_TRAIN, IDM_BRAIN_TRAIN},
    {"ex_menu_brain_mark_btn", CMD_EX_BRAIN_MARK, IDM_BRAIN_MARK},
    {"ex_menu_int_facts_btn", CMD_EX_FACTS, IDM_FACTS},
    {"ex_menu_highscores_btn", CMD_EX_HIGHSCORES, IDM_HIGHSCORES},
    {"ex_menu_my_awards_btn", CMD_EX_AWARDS, IDM_AWARDS_LIST},
    {"ex_menu_profiles_btn", CMD_EX_PROFILES, IDM_PROFILES},
};

}  // namespace

CExMenuWnd::CExMenuWnd() {
  // The panel itself takes no focus; it sits on the trainer's top layer.
  m_nLayer = CE_LAYER_TRAINER_TOP;
  m_bFocusable = 0;
}

CExMenuWnd::~CExMenuWnd() = default;

int32_t CExMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  int32_t result = 0;
  // CreatePanelWindow returns the panel's layout section, which BuildStopCaption reads later for
  // the stop button's caption.
  m_pSection = CreatePanelWindow(*this, id, rect, parent, flags, "ex_menu_wnd", &result);
  return m_pSection != nullptr ? 0 : result;
}

namespace {

// A button of a menu panel, loaded as an item of the box's scroller that
// reports to the panel; null when its section is missing or unusable.
CeButton* LoadMenuButton(CeWnd* panel, CeScrollWnd* scroller, const char* sectionName, int32_t command,
                         uint32_t flags) {
  // With no shell layout every lookup fails, so no button is made.
  CeIniParser* layout = GetShell().GetShellLayout();
  const SIniSectionInfo* section = layout != nullptr ? layout->FindSection(sectionName) : nullptr;
  if (section == nullptr) return nullptr;
  auto* button = new CeButton();
  // A failed load may still have made the window, so it is destroyed before the object is deleted.
  if (button->LoadLayout(command, nullptr, scroller, flags, section) != 0) {
    if (IsValidWnd(button)) button->Destroy(0);
    delete button;
    return nullptr;
  }
  // The button lives in the scroller but reports to the panel, so its command reaches the panel's
  // ProcessMessage.
  button->m_pNotify = panel;
  return button;
}

CeText* LoadFrameText(CeScrollWnd* scroller, const char* sectionName) {
  CeIniParser* layout = GetShell().GetShellLayout();
  const SIniSectionInfo* section = layout != nullptr ? layout->FindSection(sectionName) : nullptr;
  if (section == nullptr) return nullptr;
  auto* frame = new CeText();
  // Both menus' frames use the extra menu's border-text id.
  if (frame->LoadLayout(IDC_EX_MENU_BORDER_TEXT, nullptr, scroller, 0, section) != 0) {
    if (IsValidWnd(frame)) frame->Destroy(0);
    delete frame;
    return nullptr;
  }
  return frame;
}

void CaptionStopButton(CeButton* stop, const SIniSectionInfo* menuSection) {
  CString own;
  // The caption from the button's layout serves as the format when the menu section has no text of
  // its own.
  stop->GetText(own);
  CString caption = BuildStopCaption(menuSection, own);
  stop->SetText(caption.GetString(), -1);
}

// The game's help in place of the menu, when the game has one.
void ShowGameHelp() {
  CTrainerWnd* trainer = GetTrainer();
  // Only when the trainer's message 1 holds text: the open box is hidden and message 1 is shown in
  // its place.
  if (trainer != nullptr && !trainer->MsgBox().IsMsgEmpty(1)) {
    trainer->MsgBox().HideMsg();
    trainer->MsgBox().ShowMsg(1);
  }
}

void StopGame(CeWnd* panel) {
  // The game window is forgotten first: when the box has closed no game
  // window may take the tab position back.
  if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(nullptr, 0);
  // The owner hears the close before the game is told it finished, and the finish is only reported
  // while a game is running.
  panel->NotifyOwner(CEM_COMMAND, nullptr, MSG_TRAINER_CLOSE);
  IShell& shell = GetShell();
  if (shell.HasGamesManager() && shell.IsGameRunning()) shell.OnGameFinished(1);
}

void CloseBoxThenActivate(int32_t menu) {
  // The box goes before the menu switch, so the new screen is not covered by it.
  if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().HideMsg();
  GetShell().ActivateMenu(menu, 0);
}

}  // namespace

CString BuildStopCaption(const SIniSectionInfo* menuSection, const CString& ownCaption) {
  IShell& shell = GetShell();
  uint32_t runFlags = shell.GetRunFlags();
  const char* key = nullptr;
  const wchar_t* runName = nullptr;
  // Training is tested first, so flags holding both bits (6) are captioned as training.
  if (runFlags & RUN_FLAG_TRAINING) {
    key = "stop_BT";
    runName = L"Zaruv Idovodav";
  } else if (runFlags & RUN_FLAG_ASSESSMENT) {
    // On the first start the assessment button reads "skip_BM" rather than "stop_BM".
    key = GetAppContext().IsFirstStart() ? "skip_BM" : "stop_BM";
    runName = L"Ririd Ozaz";
  }
  CString caption;
  // Example: flags 2 with "stop_BT" present in the section returns that text as it is; without it,
  // the button's own caption is formatted with the fixed training name.
  if (key != nullptr && menuSection != nullptr && menuSection->GetString(key, &caption, 1)) return caption;
  // The caption comes from the language text: it is a format for one text
  // only, and any other conversion in it is shown as written.
  CString name = runName != nullptr ? CString(runName) : shell.GetCurrentGameName();
  FormatFromData(caption, ownCaption.GetString(), {CFormatArg(name)});
  return caption;
}

CString CExMenuWnd::BuildStopCaption(const CString& ownCaption) const {
  return ::BuildStopCaption(m_pSection, ownCaption);
}

STrainerPanelButtons CExMenuWnd::StateButtons(CeWnd* box, const STrainerMsgSlot& /*slot0*/) {
  STrainerPanelButtons buttons;
  buttons.next = TrainerButton(L"OK", ETrainerButtonRole::kCloses, box, 1);
  // The first Return must never stop a game the player did not see named.
  buttons.focusMode = m_bStopFirst ? 1 : 0;
  return buttons;
}

int32_t CExMenuWnd::CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& /*slot0*/) {
  // Only a null scroller returns 0; a menu with no buttons at all still returns 1.
  if (scroller == nullptr) return 0;
  IShell& shell = GetShell();
  bool gameRunning = shell.HasGamesManager() && shell.IsGameRunning();
  CeWnd* anchor = nullptr;
  // Reset at each build, since the panel can be rebuilt with a game started or stopped in between.
  m_bStopFirst = false;
  if (!gameRunning) {
    for (const SMenuCommand& entry : kMenuCommands) {
      if (CeButton* button = LoadMenuButton(this, scroller, entry.section, entry.command, kMenuButtonFlags)) {
        scroller->AddItem(button, 0, nullptr);
      }
    }
  } else {
    CeButton* help = LoadMenuButton(this, scroller, "ex_menu_help_btn", CMD_TRAINER_HELP, kGameButtonFlags);
    if (help != nullptr) {
      help->CenterWindow(nullptr, -1);
      // Help has no item to follow; stop follows help, and follows nothing when help failed to
      // load.
      scroller->AddItem(help, kPlaceBelow, nullptr);
    }
    CeButton* stop = LoadMenuButton(this, scroller, "ex_menu_stop_game_btn", CMD_EX_STOP_GAME, kGameButtonFlags);
    if (stop != nullptr) {
      stop->CenterWindow(nullptr, -1);
      scroller->AddItem(stop, kPlaceBelow, help);
      CaptionStopButton(stop, m_pSection);
      // Without help, the stop button is the first row, and StateButtons keeps the first Return
      // off it.
      m_bStopFirst = help == nullptr;
      anchor = stop;
    }
  }
  // The frame follows the stop button during a game and nothing outside one.
  if (CeText* frame = LoadFrameText(scroller, "ex_menu_border_txt")) scroller->AddItem(frame, kPlaceBelow, anchor);
  // Size is fitted before the scroller updates its visible items.
  FitToChildren(this, scroller);
  scroller->UpdateVisibleItems();
  return 1;
}

int32_t CExMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  // Commands are handled after the base class, and the result is CE_MSG_NOT_HANDLED either way.
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  if (n == CMD_TRAINER_HELP) {
    ShowGameHelp();
  } else if (n == CMD_EX_STOP_GAME) {
    StopGame(this);
  } else {
    for (const SMenuCommand& entry : kMenuCommands) {
      // A command matches at most one row, since the commands in the table differ.
      if (n == entry.command) CloseBoxThenActivate(entry.menu);
    }
  }
  return CE_MSG_NOT_HANDLED;
}

// ---- the shortcut menu ----

namespace {

// Menu 0: the awards button shows the awards panel in the box instead.
constexpr SMenuCommand kShortcutCommands[] = {
    {"sp_menu_brain_train_btn", CMD_SP_BRAIN_TRAIN, IDM_BRAIN_TRAIN},
    {"sp_menu_brain_mark_btn", CMD_SP_BRAIN_MARK, IDM_BRAIN_MARK},
    {"sp_menu_int_facts_btn", CMD_SP_FACTS, IDM_FACTS},
    {"sp_menu_bt_history_btn", CMD_SP_BT_HISTORY, IDM_CALENDAR},
    {"sp_menu_bm_history_btn", CMD_SP_BM_HISTORY, IDM_GRAPHICS},
    {"sp_menu_my_awards_btn", CMD_SP_AWARDS, 0},
    {"sp_menu_profiles_btn", CMD_SP_PROFILES, IDM_PROFILES},
};

}  // namespace

CSPMenuWnd::CSPMenuWnd() {
  // Same layer and focus setting as the extra menu.
  m_nLayer = CE_LAYER_TRAINER_TOP;
  m_bFocusable = 0;
}

CSPMenuWnd::~CSPMenuWnd() = default;

int32_t CSPMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  // The window is made first; a missing "sp_menu_wnd" section then fails with the window already
  // created.
  int32_t result = CeWnd::Create(id, rect, parent, flags);
  if (result != 0) return result;
  CeIniParser* layout = GetShell().GetShellLayout();
  m_pSection = layout != nullptr ? layout->FindSection("sp_menu_wnd") : nullptr;
  if (m_pSection == nullptr) return CE_E_FAIL;
  efcRect own;
  // A "rect" in the section replaces the rectangle the caller passed.
  if (m_pSection->GetRect("rect", &own)) SetWindowRect(&own);
  return 0;
}

// The splitter pointer is only handed out while its window is still valid, so a destroyed splitter
// reads as none.
CeWnd* CSPMenuWnd::GetSplitter() const { return IsValidWnd(m_pSplitter) ? m_pSplitter : nullptr; }

int32_t CSPMenuWnd::CreateControls(CeScrollWnd* scroller, const STrainerMsgSlot& /*slot0*/) {
  if (scroller == nullptr) return 0;
  // A rebuild starts from nothing, so buttons from an earlier build are not sized or moved again.
  m_Buttons.clear();
  m_pSplitter = nullptr;
  CeIniParser* layout = GetShell().GetShellLayout();
  if (const SIniSectionInfo* s = layout != nullptr ? layout->FindSection("sp_menu_splitter_1_img") : nullptr) {
    auto* splitter = new CeImage();
    if (splitter->LoadLayout(IDC_SP_MENU_SPLITTER, nullptr, scroller, 0, s) == 0) {
      scroller->AddItem(splitter, 0, nullptr);
      // The splitter is added hidden; it stays the buttons' anchor for placement and centring.
      splitter->Show(0);
      m_pSplitter = splitter;
    } else {
      if (IsValidWnd(splitter)) splitter->Destroy(0);
      delete splitter;
    }
  }
  CeWnd* previous = m_pSplitter;
  // Each loaded button is placed after the one before it, the first after the splitter (or after
  // nothing without it); a button that fails to load leaves the chain as it was.
  auto add = [&](const char* section, int32_t command) -> CeButton* {
    CeButton* button = LoadMenuButton(this, scroller, section, command, kGameButtonFlags);
    if (button == nullptr) return nullptr;
    button->CenterWindow(nullptr, -1);
    scroller->AddItem(button, kPlaceBelow, previous);
    m_Buttons.push_back(button);
    previous = button;
    return button;
  };
  IShell& shell = GetShell();
  if (shell.HasGamesManager() && shell.IsGameRunning()) {
    add("sp_menu_help_btn", CMD_TRAINER_HELP);
    if (CeButton* stop = add("sp_menu_stop_game_btn", CMD_SP_STOP_GAME)) CaptionStopButton(stop, m_pSection);
  } else {
    // Outside a game all seven shortcut rows are tried, the awards row included.
    for (const SMenuCommand& entry : kShortcutCommands) add(entry.section, entry.command);
  }
  // The frame follows the last button added, or the splitter when no button loaded.
  if (CeText* frame = LoadFrameText(scroller, "sp_menu_border_txt")) scroller->AddItem(frame, kPlaceBelow, previous);
  EqualizeButtonSizes();
  FitToChildren(this, scroller);
  scroller->UpdateVisibleItems();
  return 1;
}

void CSPMenuWnd::EqualizeButtonSizes() {
  // Example: buttons 80x20 and 100x24 both become 100x24, each keeping its top-left corner.
  int32_t width = 0;
  int32_t height = 0;
  for (CeButton* button : m_Buttons) {
    width = std::max(width, button->GetWidth());
    height = std::max(height, button->GetHeight());
  }
  for (CeButton* button : m_Buttons) {
    efcRect r{button->m_rcWnd.left, button->m_rcWnd.top, button->m_rcWnd.left + width, button->m_rcWnd.top + height};
    if (r != button->m_rcWnd) button->SetWindowRect(&r);
    // With a splitter, every button is centred on it after resizing.
    if (GetSplitter() != nullptr) button->CenterWindow(m_pSplitter, -1);
  }
}

void CSPMenuWnd::AdjustLayout() {
  CeWnd* splitter = GetSplitter();
  if (splitter == nullptr) return;
  int32_t before = splitter->m_rcWnd.left;
  splitter->CenterWindow(nullptr, -1);
  // Example: the splitter's left edge moving from 10 to 30 shifts each button 20 to the right; the
  // frame text is not moved.
  int32_t dx = splitter->m_rcWnd.left - before;
  if (dx == 0) return;
  for (CeButton* button : m_Buttons) {
    if (IsValidWnd(button)) button->OffsetWindow(dx, 0);
  }
}

int32_t CSPMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message != CEM_COMMAND) return CE_MSG_NOT_HANDLED;
  CTrainerWnd* trainer = GetTrainer();
  switch (n) {
    case CMD_TRAINER_HELP:
      ShowGameHelp();
      break;
    case CMD_SP_STOP_GAME:
      StopGame(this);
      break;
    case CMD_SP_BT_HISTORY:
      // The calendar opens first and the box closes over it.
      GetShell().ActivateMenu(IDM_CALENDAR, 0);
      if (trainer != nullptr) trainer->MsgBox().HideMsg();
      break;
    case CMD_SP_AWARDS:
      if (trainer != nullptr) {
        // The menu in message 0 is replaced by the awards panel, so the box stays open.
        trainer->MsgBox().ClearMsg(0);
        trainer->MsgBox().ShowMsg(TP_AWARDS);
      }
      break;
    default:
      for (const SMenuCommand& entry : kShortcutCommands) {
        // The awards row (menu 0) has its own case above and is skipped here.
        if (n == entry.command && entry.menu != 0) CloseBoxThenActivate(entry.menu);
      }
      break;
  }
  return CE_MSG_NOT_HANDLED;
}
void FitToChildren(CeWnd* panel, CeWnd* scroller) {
  // Both windows must be valid, otherwise the panel is left as it is.
  if (!IsValidWnd(panel) || !IsValidWnd(scroller)) return;
  efcRect area{0, 0, 0, 0};
  bool any = false;
  for (int32_t i = 0; i < scroller->GetChildCount(); ++i) {
    CeWnd* child = scroller->GetChild(i);
    // Children that are invalid or have empty rectangles do not widen the union.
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
  // Only the extent of the union counts; the panel keeps its top-left. Example: children
  // (10,5,90,25) and (0,40,100,60) unite to (0,5,100,60), so a panel at (200,100) becomes
  // (200,100,300,155). With no counted child it shrinks to zero size.
  fitted.right = fitted.left + (any ? std::abs(area.right - area.left) : 0);
  fitted.bottom = fitted.top + (any ? std::abs(area.bottom - area.top) : 0);
  // The rectangle is only set when it actually changes.
  if (fitted != panel->m_rcWnd) panel->SetWindowRect(&fitted);
}
