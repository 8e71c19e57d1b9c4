// The profile screen: see profile_menu_wnd.h.
#include "online/profile_menu_wnd.h"

#include <algorithm>
#include <climits>
#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/keyboard_wnd.h"
#include "app/profile_list.h"
#include "app/shell.h"
#include "app/profiles.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "gui/controls/image.h"
#include "gui/controls/scroller.h"
#include "online/profile_panels.h"
#include "online/row_list_screen.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"

namespace {

// A row's marker image id is this base plus the profile's number, through RowId.
constexpr int32_t kFirstMarkerId = 6000;

// A row's ids are a base plus the profile's number: they fit for every number.
static_assert(kHighestProfileIndex <= INT32_MAX - kFirstBackgroundId);

// Ids of a row's windows; an index from a damaged "count" must not overflow.
int32_t RowId(int32_t base, int32_t index) {
  // Clamps instead of wrapping: with base 6000 and index INT32_MAX - 10, the id is INT32_MAX.
  return index <= INT32_MAX - base ? base + index : INT32_MAX;
}

}  // namespace

CProfileMenuWnd::CProfileMenuWnd() = default;

CProfileMenuWnd::~CProfileMenuWnd() { FreeItems(); }

// m_pSelItem points into m_Items, so it is cleared together with the items.
void CProfileMenuWnd::FreeItems() {
  m_Items.clear();
  m_pSelItem = nullptr;
}

// Searches by profile number, not by row position.
SProfileItem* CProfileMenuWnd::FindItem(int32_t index) const {
  for (const auto& item : m_Items) {
    if (item->user_index == index) return item.get();
  }
  return nullptr;
}

// Load, Rename and Delete stay null under the action-menu layout, because Create makes them only
// without it; any other command gives null.
CeButton* CProfileMenuWnd::GetActionButton(int32_t command) const {
  switch (command) {
    case CMD_PROFILE_LOAD:
      return m_pLoadBtn.Get();
    case CMD_PROFILE_RENAME:
      return m_pRenameBtn.Get();
    case CMD_PROFILE_DELETE:
      return m_pDeleteBtn.Get();
    case CMD_PROFILE_CREATE:
      return m_pCreateBtn.Get();
    default:
      return nullptr;
  }
}

int32_t CProfileMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (CeMenuWnd::Create(id, rect, parent, flags) != 0) return CE_E_FAIL;
  // Every later step reads m_pMenuSection, so a layout without the menu section fails the whole
  // screen.
  if (LoadLayout(&GetShellIni(), "profile_wnd") != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  const SIniSectionInfo* section = m_pMenuSection;
  m_bTopCentBottom = section->GetBool("top_cent_bottom_btn", 0);
  m_bActionMenu = section->GetBool("use_profile_action_menu", 0);
  PrepareBackground();

  SScrollerParts parts;
  parts.list = &m_List;
  parts.listId = IDW_PROFILE_SCROLL_WND;
  parts.bar = &m_Bar;
  parts.barId = IDW_PROFILE_SCROLL_BAR;
  // The list fills itself through FillProfileList whenever the scroller asks for its items.
  parts.fillItems = [this](CeScrollWnd&) { FillProfileList(); };
  if (BuildScroller(this, section, parts) != 0) return CE_E_FAIL;

  // The top bar's buttons enter the focus chain before the list, so Tab reaches them first.
  CTrainerWnd* trainer = GetTrainer();
  if (trainer != nullptr) trainer->TopWnd().AddButtonsToFocusChain(this);
  AddTabStop(&m_List);
  if (trainer != nullptr) trainer->SetActiveGameWnd(&m_List, 0);

  AddListArrows(*this, m_List, "profile_scroll_up_btn", CMD_PROFILE_SCROLL_UP, "profile_scroll_down_btn",
                CMD_PROFILE_SCROLL_DOWN);

  if (!m_bActionMenu) {
    struct {
      const char* section;
      int32_t command;
      CeWndPtr<CeButton>* slot;
    } actions[] = {{"profile_load_profile_btn", CMD_PROFILE_LOAD, &m_pLoadBtn},
                   {"profile_change_name_btn", CMD_PROFILE_RENAME, &m_pRenameBtn},
                   {"profile_del_profile_btn", CMD_PROFILE_DELETE, &m_pDeleteBtn}};
    // Made and entered in the order they are drawn, top to bottom: Load, the
    // forward action on another player's row, comes first.
    for (auto& action : actions) {
      CeButton* button = CreateButton(action.section, action.command, 0, CE_BS_NORMAL, 0, 1);
      *action.slot = button;
      AddFootButton(*this, button);
    }
  }
  m_pCreateBtn = CreateButton("profile_create_profile_btn", CMD_PROFILE_CREATE, 0, CE_BS_NORMAL, 1, 1);
  AddFootButton(*this, m_pCreateBtn.Get());

  // The first selection is the loaded profile, with the focus on its row and no actions panel
  // opened.
  if (m_pSelItem == nullptr) SelectProfile(GetActiveUser().index, 1, 0);
  if (trainer != nullptr) trainer->SetHelpMsg(GetShellIni().FindSection("profile_help"));
  return 0;
}

bool CProfileMenuWnd::PrepareBackground() {
  // The background is built once; it is remade only if the surface has lost its width.
  if (m_bBackMade && m_surfBack.GetWidth() > 0) return true;
  m_bBackMade = PrepareScreenBackground(m_surfBack, m_pMenuSection, *this,
                                        {"profile_border_left", "profile_border_right", "profile_border_bottom"});
  return m_bBackMade;
}

void CProfileMenuWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  // The background goes down before the base paint, so the children are drawn over it.
  if (surface != nullptr && m_surfBack.GetWidth() > 0) surface->Blit(x, y, &m_surfBack);
  CeMenuWnd::Paint(surface, x, y, param);
}

// Rebuilds every row from the profile list, laying rows top to bottom from btn_start_offset with a
// gap of add_height_to_game_item between them. In the three-piece layout each row is a background
// image, a button laid into it and a marker image.
int32_t CProfileMenuWnd::FillProfileList() {
  CeIniParser& shell = GetShellIni();
  const SIniSectionInfo* top = nullptr;
  const SIniSectionInfo* centre = nullptr;
  const SIniSectionInfo* bottom = nullptr;
  if (m_bTopCentBottom) {
    top = shell.FindSection("profile_top_btn");
    centre = shell.FindSection("profile_cent_btn");
    bottom = shell.FindSection("profile_bott_btn");
  } else {
    centre = shell.FindSection("profile_profile_btn");
  }
  // Returns before clearing, so the rows from an earlier fill stay when the centre section is
  // missing.
  if (centre == nullptr || m_pMenuSection == nullptr) return 0;
  // A row's caption is the name, in the font its section gives.
  m_nRowFont = centre->GetInt("text_font", -1);
  int32_t y = m_pMenuSection->GetInt("btn_start_offset", 0);
  int32_t gap = m_pMenuSection->GetInt("add_height_to_game_item", 0);
  FreeItems();
  m_List.RemoveAllItems(1);

  std::vector<SListedProfile> profiles;
  // By this point the old rows are already gone, so a failure leaves the list empty.
  if (!ListProfiles(&profiles)) return CE_E_FAIL;
  const int32_t highest = GetActiveUser().highestIndex;
  const int32_t loaded = GetActiveUser().index;
  const int32_t files = CountProfileFiles(highest);
  // A single profile still shows a top and a bottom piece.
  const bool blankRow = m_bTopCentBottom && files == 1;
  if (blankRow && highest < INT32_MAX - 1) profiles.push_back(SListedProfile{highest + 1, CString()});
  // The last piece goes to the row that counts the files: a file without a
  // name makes the list end without one, as it always has.
  const int32_t lastRow = files + (blankRow ? 1 : 0);

  int32_t row = 0;
  for (const SListedProfile& profile : profiles) {
    const bool blank = blankRow && profile.index == highest + 1;
    const int32_t k = row + 1;
    auto item = std::make_unique<SProfileItem>();
    item->user_index = profile.index;
    item->current = !blank && profile.index == loaded ? 1 : 0;
    item->name = profile.name;

    efcRect rowRect{};
    const efcRect* buttonRect = nullptr;
    if (m_bTopCentBottom) {
      // Middle and bottom rows alternate by parity: odd k takes the "1" images and even k takes
      // the "2" images.
      const char* backName = k == 1         ? "profile_top_back_img"
                             : k == lastRow ? (k % 2 ? "profile_bott1_back_img" : "profile_bott2_back_img")
                                            : (k % 2 ? "profile_cent1_back_img" : "profile_cent2_back_img");
      // When the background exists, its rectangle becomes the row's rectangle, and the button is
      // placed inside it.
      if (CeImage* back = LoadRowPart<CeImage>(m_List, shell.FindSection(backName),
                                               RowId(kFirstBackgroundId, profile.index), nullptr, 0)) {
        back->OffsetWindow(0, y);
        rowRect = back->m_rcWnd;
        buttonRect = &rowRect;
      }
    }
    // A missing top or bottom section falls back to the centre section.
    const SIniSectionInfo* buttonSection = !m_bTopCentBottom ? centre : k == 1 ? top : k == lastRow ? bottom : centre;
    if (buttonSection == nullptr) buttonSection = centre;
    CeButton* button = LoadRowPart<CeButton>(m_List, buttonSection, RowId(CMD_PROFILE_FIRST, profile.index),
                                             buttonRect, kRowButtonFlags);
    // A row whose button failed still keeps its item, so FindItem finds it; y does not move, so
    // the next row takes its place.
    if (button == nullptr) {
      m_Items.push_back(std::move(item));
      ++row;
      continue;
    }
    // In the plain layout the button alone is the row, moved down to y.
    if (!m_bTopCentBottom) {
      button->OffsetWindow(0, y);
      rowRect = button->m_rcWnd;
    } else if (buttonRect == nullptr) {
      rowRect = button->m_rcWnd;
    }
    item->button = button;
    if (m_bTopCentBottom) {
      // The blank row is disabled and gets no marker.
      if (blank) {
        button->SetState(CE_BS_DISABLED, 0);
      } else {
        const char* markerName = item->current ? "profile_cur_marker_img" : "profile_marker_img";
        if (CeImage* marker = LoadRowPart<CeImage>(m_List, shell.FindSection(markerName),
                                                   RowId(kFirstMarkerId, profile.index), nullptr, 0)) {
          marker->OffsetWindow(0, y);
        }
      }
    }
    UpdateRowCaption(*item);
    // The next row starts below this one's rectangle plus the gap.
    y = rowRect.bottom + gap;
    m_Items.push_back(std::move(item));
    ++row;
  }
  // A spacer is added after the last row at y.
  AddListSpacer(m_List, RowId(kSpacerIdBase, highest), y, gap);
  return 0;
}

// Only the plain layout brackets the loaded profile's name, for example "Ann" becomes "[Ann]"; the
// three-piece layout marks it with its marker image instead.
void CProfileMenuWnd::UpdateRowCaption(SProfileItem& item) {
  CeButton* button = item.button.Get();
  if (button == nullptr) return;
  if (!m_bTopCentBottom && item.current) {
    CString caption = CString(L"[") + item.name.GetString() + L"]";
    button->SetText(caption.GetString(), m_nRowFont);
  } else {
    button->SetText(item.name.GetString(), m_nRowFont);
  }
}

// Returns 0, changing nothing, for a number outside 0 .. highestIndex or a number without a row.
// `focus` moves the focus onto the list, and `open` opens the actions panel under the action-menu
// layout.
int32_t CProfileMenuWnd::SelectProfile(int32_t index, int32_t focus, int32_t open) {
  if (index < 0 || index > GetActiveUser().highestIndex) return 0;
  SProfileItem* item = FindItem(index);
  if (item == nullptr) return 0;
  m_pSelItem = item;
  if (m_bActionMenu) {
    CTrainerWnd* trainer = GetTrainer();
    if (open && trainer != nullptr) {
      CTrainerMsgBox& box = trainer->MsgBox();
      box.ClearMsg(0);
      // The slot carries the profile's number and loaded flag to the actions panel, which reads
      // the flag to leave out Load.
      box.SetMsgValues(0, item->user_index, item->current);
      // The panel reads the value of the first substitution: the name.
      box.AddMsgParam(0, L"", item->name.GetString(), -1);
      // The panel hands its chosen action back through this Cancel button's command, with the
      // action in `n` (see MSG_TRAINER_NEXT below).
      box.SetMsgNextBtn(0, 1, this, L"Cancel", CMD_PROFILE_ACT_CANCEL, 1, ETrainerButtonRole::kRefuses);
      box.ShowMsg(TP_PROFILE_ACTIONS);
    }
  } else {
    // Only one row is pressed at a time; the first pressed row found is released.
    for (const auto& other : m_Items) {
      CeButton* button = other->button.Get();
      if (button != nullptr && button->GetState() == CE_BS_PRESSED) {
        button->SetState(CE_BS_NORMAL, 0);
        break;
      }
    }
    // Load is hidden for the profile that is already loaded.
    if (CeButton* load = m_pLoadBtn.Get()) load->Show(item->current ? 0 : 1);
    if (CeButton* rename = m_pRenameBtn.Get()) rename->Show(1);
    if (CeButton* remove = m_pDeleteBtn.Get()) remove->Show(1);
    if (CeButton* button = item->button.Get()) button->SetState(CE_BS_PRESSED, 0);
  }
  if (CeButton* button = item->button.Get()) m_List.ScrollToItem(button->m_dwId, 1, -1);
  m_List.UpdateVisibleItems();
  if (focus) {
    // Clearing the focus first makes FocusTabStop enter the list again, and the list then asks
    // CEM_QUERY_FOCUS_ITEM for the selected row.
    SetFocus(nullptr);
    FocusTabStop(&m_List, 1);
  }
  return 1;
}

void CProfileMenuWnd::FocusSelectedRow() {
  // The list answers for its row: the chosen one (CEM_QUERY_FOCUS_ITEM).
  if (m_pSelItem == nullptr || m_pSelItem->button.Get() == nullptr) return;
  if (GetActiveWnd() == &m_List) ActivatePrevious();
  SetFocus(nullptr);
  FocusTabStop(&m_List, 1);
}

// Slot 0 is cleared as well as hidden, so the next ShowMsg starts from an empty message.
void CProfileMenuWnd::HideBoxMessage() {
  if (CTrainerWnd* trainer = GetTrainer()) {
    trainer->MsgBox().ClearMsg(0);
    trainer->MsgBox().HideMsg();
  }
}

int32_t CProfileMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  const int32_t highest = GetActiveUser().highestIndex;
  // Maps a row command id to its profile number, or to -1 for an id outside CMD_PROFILE_FIRST ..
  // CMD_PROFILE_FIRST + highest or a number without a row; for example CMD_PROFILE_FIRST + 4 gives
  // 4 when row 4 exists.
  auto rowIndex = [&](intptr_t id) -> int32_t {
    if (id < CMD_PROFILE_FIRST || id > static_cast<intptr_t>(CMD_PROFILE_FIRST) + highest) return -1;
    int32_t index = static_cast<int32_t>(id - CMD_PROFILE_FIRST);
    return FindItem(index) != nullptr ? index : -1;
  };
  const auto id = reinterpret_cast<intptr_t>(p);
  switch (message) {
    case CEM_COMMAND:
      // A tap selects the row, focuses it and opens the actions panel. The message still goes on
      // as not handled.
      if (int32_t index = rowIndex(n); index >= 0) SelectProfile(index, 1, 1);
      return CE_MSG_NOT_HANDLED;
    case CEM_ITEM_FOCUSED:
      // A row reached by keys is only selected, with no focus change and no panel.
      if (int32_t index = rowIndex(n); index >= 0) SelectProfile(index, 0, 0);
      return CE_MSG_NOT_HANDLED;
    case CEM_KEY_COMMAND:
      MoveFocusOnFromList(m_List);
      return CE_MSG_NOT_HANDLED;
    case CEM_QUERY_FOCUS_ITEM: {
      // The list focuses the chosen row, not its first one.
      CeButton* button = m_pSelItem != nullptr ? m_pSelItem->button.Get() : nullptr;
      // `n` carries the address the list reads its focus target from; a row that cannot take the
      // focus leaves it unset.
      if (button != nullptr && button->IsFocusable() && n != 0) *reinterpret_cast<CeWnd**>(n) = button;
      return CE_MSG_HANDLED;
    }
    case MSG_TRAINER_BACK:
      // Yes sits on the box's back button, so confirming a delete arrives as MSG_TRAINER_BACK.
      if (id == CMD_PROFILE_DEL_YES) {
        DeleteSelected();
        return CE_MSG_HANDLED;
      }
      break;
    case MSG_TRAINER_NEXT:
      if (id == CMD_PROFILE_DEL_NO) {
        HideBoxMessage();
        return CE_MSG_HANDLED;
      }
      if (id == CMD_PROFILE_ACT_CANCEL) {
        HideBoxMessage();
        // `n` holds the action that the panel passed on; a plain Cancel matches none of them and
        // only hides the box.
        if (n == CMD_PROFILE_ACT_LOAD) {
          OnCommand(CMD_PROFILE_LOAD, nullptr);
        } else if (n == CMD_PROFILE_ACT_RENAME) {
          // The name entry comes up over a closed box, and gives the focus
          // back where it was opened from when it closes: the row that
          // opened the panel, not the panel's row that went with the box.
          if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().CloseMsgBoxNow();
          FocusSelectedRow();
          OnCommand(CMD_PROFILE_RENAME, nullptr);
        } else if (n == CMD_PROFILE_ACT_DELETE) {
          OnCommand(CMD_PROFILE_DELETE, nullptr);
        }
        return CE_MSG_HANDLED;
      }
      break;
    case MSG_KEYBOARD_OK: {
      auto* entry = static_cast<CeWnd*>(p);
      // The entry window is checked for validity before its text is read, and a rename needs a
      // selected row.
      if (entry != nullptr && IsValidWnd(entry) && m_pSelItem != nullptr) Rename(entry->m_strText);
      return CE_MSG_NOT_HANDLED;
    }
    default:
      break;
  }
  return CE_MSG_NOT_HANDLED;
}

int32_t CProfileMenuWnd::OnCommand(int32_t commandId, CeMenuWndCtrl* /*entry*/) {
  switch (commandId) {
    case CMD_PROFILE_LOAD:
      // This only marks the load; OnTimer runs it on the next tick, after this handler has
      // returned.
      if (m_pSelItem != nullptr) m_bLoadPending = 1;
      return 1;
    case CMD_PROFILE_RENAME: {
      if (m_pSelItem == nullptr) return 1;
      auto* entry = new CKeyboardWnd;
      entry->m_strText = m_pSelItem->name;
      // When the entry cannot be built from its layout it is deleted here and nothing happens;
      // otherwise it reports to this screen through MSG_KEYBOARD_OK.
      if (entry->CreateFromLayout(IDW_KEYBOARD_NAME, nullptr, GetRootWnd(), 0) != 0) {
        delete entry;
        return 1;
      }
      entry->m_pNotify = this;
      entry->ShowButtons(1, 1);
      return 1;
    }
    case CMD_PROFILE_DELETE: {
      CTrainerWnd* trainer = GetTrainer();
      if (trainer == nullptr || m_pSelItem == nullptr) return 1;
      CTrainerMsgBox& box = trainer->MsgBox();
      box.ClearMsg(0);
      // "@NAME" in the text from profile_tr_del_profile is replaced by the selected name.
      box.AddMsgParam(0, L"@NAME", m_pSelItem->name.GetString(), -1);
      box.SetMsgText(0, GetShellIni().FindSection("profile_tr_del_profile"), 0);
      box.SetMsgBackBtn(0, 1, this, L"Yes", CMD_PROFILE_DEL_YES, 0, ETrainerButtonRole::kForward);
      box.SetMsgNextBtn(0, 1, this, L"No", CMD_PROFILE_DEL_NO, 0, ETrainerButtonRole::kRefuses);
      box.ShowMsg(0);
      return 1;
    }
    case CMD_PROFILE_CREATE: {
      if (CTrainerWnd* trainer = GetTrainer()) trainer->SetActiveGameWnd(nullptr, 0);
      IShell& shell = GetShell();
      if (!shell.HasMainWnd()) return 1;
      // The player stays loaded until the new profile is made (its load
      // closes them): backing out of the welcome or the name entry comes
      // back here with nothing changed. Replaces this screen: nothing of it
      // is touched afterwards.
      shell.ActivateMenu(IDM_INTRO, INTRO_NEW_PROFILE);
      return 1;
    }
    default:
      return 0;
  }
}

void CProfileMenuWnd::OnTimer(int32_t tickMs) {
  CeMenuWnd::OnTimer(tickMs);
  if (!m_bLoadPending) return;
  // The flag is reset before the load, so one Load command runs at most one ChangeUser.
  m_bLoadPending = 0;
  if (m_pSelItem != nullptr) RunPendingLoad();
}

void CProfileMenuWnd::RunPendingLoad() {
  // Replaces this screen whatever comes of it: nothing of it is touched
  // afterwards.
  GetShell().ChangeUser(m_pSelItem->user_index);
}

void CProfileMenuWnd::Rename(const CString& typed) {
  CString name = typed;
  // The rules run on a copy, so `typed` itself is left unchanged.
  ApplyNameRules(&name);
  // A profile without a name is never offered again: an empty entry keeps
  // the old name.
  if (name.IsEmpty()) return;
  SProfileItem& item = *m_pSelItem;
  item.name = name;
  SActiveUser& user = GetActiveUser();
  // Only the loaded profile also updates the active user and the "main" section of its open
  // profile.
  if (item.current) {
    user.name = name;
    // The loaded profile is saved with the name the list gives it.
    if (SIniSectionInfo* main = GetAppContext().m_Profile.FindSection("main")) {
      main->DeleteKey("name");
      main->SetString("name", name);
    }
  }
  UpdateRowCaption(item);
  // The name entry darkened the whole screen around it.
  if (CeWnd* root = GetRootWnd()) root->Invalidate();
  if (CGameSettings* settings = GetGameSettings()) {
    // The key has the form "<n>_name", for example "3_name", which ListProfiles reads back through
    // KeyIndex.
    std::string key = std::to_string(item.user_index) + "_name";
    settings->DeleteKey("users", key.c_str());
    settings->SetString("users", key.c_str(), name);
    // The player list is saved as soon as it changes.
    SaveGameSettings();
  }
}

// Deleting the loaded profile closes the user before its file goes, and leads to the intro screen.
// Deleting any other profile leaves the selection empty and rebuilds the profile screen.
void CProfileMenuWnd::DeleteSelected() {
  HideBoxMessage();
  IShell& main = GetShell();
  if (m_pSelItem == nullptr || !main.HasMainWnd()) return;
  const int32_t index = m_pSelItem->user_index;
  if (m_pSelItem->current) {
    main.CloseUser();
    main.DeleteUserProfile(index, 0);
    // The box is closed at once, before the intro screen replaces this one.
    if (CTrainerWnd* trainer = GetTrainer()) trainer->MsgBox().CloseMsgBoxNow();
    main.ActivateMenu(IDM_INTRO, 0);
    return;
  }
  main.DeleteUserProfile(index, 0);
  m_pSelItem = nullptr;
  main.ActivateMenu(IDM_PROFILES, 0);
}

void CProfileMenuWnd::UpdateHeadText() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || m_pMenuSection == nullptr) return;
  CString head;
  // The head text is read from the menu section's "head_text" key and set as the trainer's head.
  m_pMenuSection->GetString("head_text", &head, 1);
  trainer->SetHeadText(head);
}
