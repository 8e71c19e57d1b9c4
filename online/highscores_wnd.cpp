// The high-score screen: see highscores_wnd.h.
#include "online/highscores_wnd.h"

#include <string>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/shell.h"
#include "app/minigames_hook.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "foundation/result_codes.h"
#include "gui/controls/image.h"
#include "gui/controls/scroller.h"
#include "gui/screens/message_box.h"
#include "online/net_progress_wnd.h"
#include "online/publish_panel.h"
#include "online/row_list_screen.h"
#include "resources/game_settings.h"
#include "resources/ini_parser.h"
#include "training/minigames_manager.h"

namespace {

// Row k's icon gets id kFirstIconId + k (row 3 gets 6003), beside backgrounds at
// kFirstBackgroundId + k and buttons at CMD_HS_FIRST_ROW + k.
constexpr int32_t kFirstIconId = 6000;
// The list's logical key that gives the focus back to its row.
constexpr int32_t kListKeyLeft = 3;

}  // namespace

// A format without @GAME gets "@GAME " in front, so the name leads: format "Top" with short name
// "Xo" gives "Xo Top", and "Best of @GAME" gives "Best of Xo". A null name becomes empty.
CString HighscoresRowCaption(const CString& format, const wchar_t* shortName) {
  CString caption = format;
  if (caption.Find(L"@GAME") < 0) caption = CString(L"@GAME ") + format.GetString();
  caption.Replace(L"@GAME", shortName != nullptr ? shortName : L"");
  return caption;
}

CHighscoresMenuWnd::CHighscoresMenuWnd() = default;

// m_pCurItem points into m_Items, so it is reset together with them.
CHighscoresMenuWnd::~CHighscoresMenuWnd() {
  m_Items.clear();
  m_pCurItem = nullptr;
}

// Order matters: base window, then layout (which must yield m_pMenuSection), background, the
// scroller (whose fillItems builds the rows), focus chain, arrows, mode buttons, and finally
// SetListMode. A failure in the first steps returns CE_E_FAIL.
int32_t CHighscoresMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (CeMenuWnd::Create(id, rect, parent, flags) != 0) return CE_E_FAIL;
  if (LoadLayout(&GetShellIni(), "highscores_wnd") != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  const SIniSectionInfo* section = m_pMenuSection;
  PrepareBackground();

  SScrollerParts parts;
  parts.list = &m_List;
  parts.listId = IDW_HS_SCROLL_WND;
  parts.bar = &m_Bar;
  parts.barId = IDW_HS_SCROLL_BAR;
  parts.fillItems = [this](CeScrollWnd&) { FillHighscoresList(); };
  if (BuildScroller(this, section, parts) != 0) return CE_E_FAIL;

  CTrainerWnd* trainer = GetTrainer();
  if (trainer != nullptr) trainer->TopWnd().AddButtonsToFocusChain(this);
  AddTabStop(&m_List);
  if (trainer != nullptr) trainer->SetActiveGameWnd(&m_List, 0);

  AddListArrows(*this, m_List, "highscores_scroll_up_btn", CMD_HS_SCROLL_UP, "highscores_scroll_down_btn",
                CMD_HS_SCROLL_DOWN);

  m_p7DaysBtn = CreateButton("highscores_7day_mode_btn", CMD_HS_MODE_7DAYS, 0, CE_BS_NORMAL, 1, 1);
  m_pAllBtn = CreateButton("highscores_all_day_mode_btn", CMD_HS_MODE_ALL, 0, CE_BS_NORMAL, 1, 1);
  for (CeButton* button : {m_p7DaysBtn.Get(), m_pAllBtn.Get()}) AddFootButton(*this, button);
  // SetListMode does nothing when the mode is unchanged, so m_nListMode must start at a value
  // other than kLast7Days for the button states and focus to be set here.
  SetListMode(kLast7Days);

  if (trainer != nullptr) trainer->SetHelpMsg(GetShellIni().FindSection("highscores_help"));
  return 0;
}

// The background is cached. A failure leaves m_bBackMade false, so the next call tries again; a
// made but empty surface is also rebuilt.
bool CHighscoresMenuWnd::PrepareBackground() {
  if (m_bBackMade && m_surfBack.GetWidth() > 0) return true;
  m_bBackMade = PrepareScreenBackground(m_surfBack, m_pMenuSection, *this, {"highscores_border_bottom"});
  return m_bBackMade;
}

// The background goes down first, and the base class then paints the children over it.
void CHighscoresMenuWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  if (surface != nullptr && m_surfBack.GetWidth() > 0) surface->Blit(x, y, &m_surfBack);
  CeMenuWnd::Paint(surface, x, y, param);
}

// Rebuilds from scratch: items, current item and list rows are cleared and ids restart at 1. The
// two fixed rows take ids 1 and 2, then one row per game.
int32_t CHighscoresMenuWnd::FillHighscoresList() {
  CeIniParser& shell = GetShellIni();
  const SIniSectionInfo* centre = shell.FindSection("highscores_cent_btn");
  if (centre == nullptr || m_pMenuSection == nullptr) return 0;
  const SIniSectionInfo* top = shell.FindSection("highscores_top_btn");
  const SIniSectionInfo* bottom = shell.FindSection("highscores_bott_btn");
  // y is the vertical cursor in list coordinates, advanced past each row that gets placed.
  int32_t y = m_pMenuSection->GetInt("btn_start_offset", 0);
  const int32_t gap = m_pMenuSection->GetInt("add_height_to_game_item", 0);
  const int32_t groupGap = m_pMenuSection->GetInt("btn_2_btn_offset", 0);
  m_Items.clear();
  m_pCurItem = nullptr;
  m_List.RemoveAllItems(1);
  m_nNextItemId = 1;

  auto addRow = [&](int32_t type, int32_t gameId, const CString& caption) {
    auto item = std::make_unique<SHighscoresItem>();
    item->id = m_nNextItemId++;
    item->type = type;
    item->game_id = gameId;
    item->caption = caption;
    m_Items.push_back(std::move(item));
  };
  CString bm;
  CString bt;
  if (!m_pMenuSection->GetString("item_bm_name", &bm, 1)) bm = L"View Ririd Ozaz Top";
  if (!m_pMenuSection->GetString("item_bt_name", &bt, 1)) bt = L"View Vizaz Izaze Top";
  addRow(HS_ROW_BM, 0, bm);
  addRow(HS_ROW_BT, 0, bt);

  CString format;
  m_pMenuSection->GetString("item_format", &format, 1);
  // A game whose ID already has a row is skipped, so a repeated ID yields one row; row ids follow
  // the order rows are added.
  if (CMiniGames_ManagerWnd* games = GetMiniGamesManager()) {
    for (int32_t i = 0; i < games->GetGameCount(); ++i) {
      const SMiniGameDescription* game = games->GetGame(i);
      if (game == nullptr) continue;
      bool listed = false;
      for (const auto& item : m_Items) {
        listed = listed || (item->type == HS_ROW_GAME && item->game_id == static_cast<int32_t>(game->ID));
      }
      if (listed) continue;
      addRow(HS_ROW_GAME, static_cast<int32_t>(game->ID), HighscoresRowCaption(format, game->short_name.GetString()));
    }
  }

  // Two groups, each with a top and a bottom piece and alternating middle
  // pieces: the two fixed rows, then the games.
  const int32_t count = static_cast<int32_t>(m_Items.size());
  // Pieces by id k: 1 and 3 start a group (top), 2 and the last row end one (bottom), and the
  // others alternate middle pieces by parity. With five rows: top, bott2, top, cent2, bott1. With
  // three rows, row 3 is a top piece because that test comes first.
  for (const auto& item : m_Items) {
    const int32_t k = item->id;
    const char* backName = nullptr;
    const SIniSectionInfo* buttonSection = centre;
    if (k == 1 || k == 3) {
      backName = "highscores_top_back_img";
      buttonSection = top;
    } else if (k == 2 || k == count) {
      backName = k % 2 ? "highscores_bott1_back_img" : "highscores_bott2_back_img";
      buttonSection = bottom;
    } else {
      backName = k % 2 ? "highscores_cent1_back_img" : "highscores_cent2_back_img";
    }
    efcRect rowRect{};
    const efcRect* buttonRect = nullptr;
    // When the background loads, its rectangle places the button; otherwise the button keeps its
    // section's rectangle and is offset by y.
    if (CeImage* back = LoadRowPart<CeImage>(m_List, shell.FindSection(backName), kFirstBackgroundId + k, nullptr, 0)) {
      back->OffsetWindow(0, y);
      rowRect = back->m_rcWnd;
      buttonRect = &rowRect;
    }
    CeButton* button =
        LoadRowPart<CeButton>(m_List, buttonSection, CMD_HS_FIRST_ROW + k, buttonRect, kRowButtonFlags);
    // A row whose button fails to load is skipped without advancing y, and its item keeps no
    // button.
    if (button == nullptr) continue;
    if (buttonRect == nullptr) {
      button->OffsetWindow(0, y);
      rowRect = button->m_rcWnd;
    }
    const char* iconName = item->type == HS_ROW_BM   ? "highscores_BM_ico"
                           : item->type == HS_ROW_BT ? "highscores_BT_ico"
                                                     : "highscores_games_ico";
    if (CeImage* icon = LoadRowPart<CeImage>(m_List, shell.FindSection(iconName), kFirstIconId + k, nullptr, 0)) {
      icon->OffsetWindow(0, y);
    }
    // The caption in the font of the row's section.
    button->SetText(item->caption.GetString(), buttonSection->GetInt("text_font", -1));
    item->button = button;
    // The next row starts gap below this one; after row 2, groupGap more separates the fixed rows
    // from the games. Bottom 120, gap 4 and groupGap 10 put row 3 at 134.
    y = rowRect.bottom + gap;
    if (k == 2) y += groupGap;
  }
  // The spacer id uses m_nNextItemId, one past the last row id.
  AddListSpacer(m_List, kSpacerIdBase + m_nNextItemId, y, gap);
  return 0;
}

// The list gets its left key so the focus returns to its row; this window's focus is then cleared
// and the list's tab stop focused.
void CHighscoresMenuWnd::FocusList() {
  m_List.OnKeyDown(kListKeyLeft);
  SetFocus(nullptr);
  FocusTabStop(&m_List, 1);
}

void CHighscoresMenuWnd::SetListMode(int32_t mode) {
  if (mode == m_nListMode) return;
  m_nListMode = mode;
  // The current mode's button is the one that cannot be pressed.
  if (CeButton* week = m_p7DaysBtn.Get()) week->SetState(mode == kLast7Days ? CE_BS_DISABLED : CE_BS_NORMAL, 1);
  if (CeButton* all = m_pAllBtn.Get()) all->SetState(mode == kAllTime ? CE_BS_DISABLED : CE_BS_NORMAL, 1);
  FocusList();
}

// Ids outside 0..m_nNextItemId return nullptr without a search; otherwise a linear search by id.
SHighscoresItem* CHighscoresMenuWnd::FindItem(int32_t rowId) const {
  if (rowId < 0 || rowId > m_nNextItemId) return nullptr;
  for (const auto& item : m_Items) {
    if (item->id == rowId) return item.get();
  }
  return nullptr;
}

// The row always becomes current. With download set, the permission or roaming step can stop
// early, leaving m_nPendingItem for CEM_MSGBOX_RESULT to retry. Returns 1 whenever the row exists.
int32_t CHighscoresMenuWnd::DownloadHighscores(int32_t rowId, int32_t focus, int32_t download) {
  SHighscoresItem* item = FindItem(rowId);
  if (item == nullptr) return 0;
  m_pCurItem = item;
  if (download && GetTrainer() != nullptr) {
    if (!IsInetAllowed()) {
      m_nPendingItem = rowId;
      AskInetPermission(this, "on_inet_connect_text");
      return 0;
    }
    // The row is kept pending; an IDYES from IDW_ROAMING_BOX retries it.
    if (!SettleRoaming(this)) {
      m_nPendingItem = rowId;
      return 0;
    }
    // The section is deleted first so no key from an earlier request survives. MGID is the game id
    // times 10 (game 7 sends 70, fixed rows 0), and down_type is 1 for all time and 0 for seven
    // days.
    if (CGameSettings* settings = GetGameSettings()) {
      settings->DeleteKey("download_from_web", nullptr);
      settings->SetInt("download_from_web", "protocol", WEB_CLIENT_SCORES);
      settings->SetInt("download_from_web", "type", item->type);
      settings->SetInt("download_from_web", "MGID", item->game_id * 10);
      settings->SetInt("download_from_web", "down_type", m_nListMode == kAllTime ? 1 : 0);
      // The download window takes the focus to its button: the list under
      // it must not take it back.
      if (CeWnd* wnd = OpenDownloadProcessWnd(IDW_DOWNLOAD_PROCESS)) {
        // Held by reference so OnTimer can tell when this window has been destroyed.
        m_DownloadWnd.Set(wnd);
        focus = 0;
      }
    }
  }
  // Scrolls even when no download started, and only while the row's button is live.
  if (CeButton* button = item->button.Get()) m_List.ScrollToItem(button->m_dwId, 0, -1);
  m_List.UpdateVisibleItems();
  if (focus) FocusList();
  return 1;
}

int32_t CHighscoresMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  // The base class sees every message first; if it handles one, nothing here runs.
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  switch (message) {
    case CEM_COMMAND:
      // n - CMD_HS_FIRST_ROW is the row id (CMD_HS_FIRST_ROW + 3 is row 3); a press downloads and
      // focuses. The message is still reported unhandled.
      if (n >= CMD_HS_FIRST_ROW && n < static_cast<intptr_t>(CMD_HS_FIRST_ROW) + m_nNextItemId) {
        DownloadHighscores(static_cast<int32_t>(n - CMD_HS_FIRST_ROW), 1, 1);
      }
      return CE_MSG_NOT_HANDLED;
    case CEM_ITEM_FOCUSED:
      if (n >= CMD_HS_FIRST_ROW && n <= static_cast<intptr_t>(CMD_HS_FIRST_ROW) + m_nNextItemId) {
        // Focusing a row only makes it current and scrolls, with no download and no focus change.
        DownloadHighscores(static_cast<int32_t>(n - CMD_HS_FIRST_ROW), 0, 0);
      }
      return CE_MSG_NOT_HANDLED;
    case CEM_KEY_COMMAND:
      MoveFocusOnFromList(m_List);
      return CE_MSG_NOT_HANDLED;
    case CEM_QUERY_FOCUS_ITEM: {
      // Only a row getting the keys back from the download window answers;
      // otherwise the list starts at its first row as it always has.
      CeButton* button = m_pCurItem != nullptr ? m_pCurItem->button.Get() : nullptr;
      // n carries the address of a CeWnd* to fill; it is filled only while m_bFocusCurrentRow is
      // on and never when n is 0, yet the message is always reported handled.
      if (m_bFocusCurrentRow && button != nullptr && button->IsFocusable() && n != 0) {
        *reinterpret_cast<CeWnd**>(n) = button;
      }
      return CE_MSG_HANDLED;
    }
    case CEM_MSGBOX_RESULT: {
      auto* box = static_cast<CeWnd*>(p);
      if (box == nullptr || !IsValidWnd(box)) return CE_MSG_NOT_HANDLED;
      // The pending row is taken and cleared before acting, so a second box result finds -1 and
      // does nothing.
      const int32_t pending = m_nPendingItem;
      m_nPendingItem = -1;
      if (pending < 0) return CE_MSG_HANDLED;
      // Only IDOK from the permission box or IDYES from the roaming box retries; any other answer
      // drops the pending row.
      if (box->m_dwId == IDW_INET_CONFIRM_BOX && n == IDOK) {
        AllowInet(IsRememberTicked(box));
        DownloadHighscores(pending, 1, 1);
      } else if (box->m_dwId == IDW_ROAMING_BOX && n == IDYES) {
        AcceptRoaming();
        DownloadHighscores(pending, 1, 1);
      }
      return CE_MSG_HANDLED;
    }
    default:
      return CE_MSG_NOT_HANDLED;
  }
}

void CHighscoresMenuWnd::OnTimer(int32_t /*tickMs*/) {
  // Acts once, on the first tick after the referenced download window dies (set, but Get gives
  // null); Clear stops later ticks from acting.
  if (!m_DownloadWnd.IsSet() || m_DownloadWnd.Get() != nullptr) return;
  m_DownloadWnd.Clear();
  // The closed window took the focus with it: the row it was opened from
  // takes the keys back. A downloaded list shown in the trainer's box keeps
  // them for the box, as every box does, and nothing under it is focused.
  if (GetFocusWnd() != nullptr) return;
  CTrainerWnd* trainer = GetTrainer();
  if (trainer != nullptr && trainer->MsgBox().IsShown()) return;
  // The flag is on only around this call, making CEM_QUERY_FOCUS_ITEM answer with the current
  // row's button.
  m_bFocusCurrentRow = true;
  FocusTabStop(&m_List, 1);
  m_bFocusCurrentRow = false;
}

// Returns 1 only for the two mode commands.
int32_t CHighscoresMenuWnd::OnCommand(int32_t commandId, CeMenuWndCtrl* /*entry*/) {
  if (commandId == CMD_HS_MODE_7DAYS || commandId == CMD_HS_MODE_ALL) {
    SetListMode(commandId == CMD_HS_MODE_7DAYS ? kLast7Days : kAllTime);
    return 1;
  }
  return 0;
}

void CHighscoresMenuWnd::UpdateHeadText() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || m_pMenuSection == nullptr) return;
  CString head;
  // The head text stays empty when the key is missing, and is set anyway.
  m_pMenuSection->GetString("head_text", &head, 1);
  trainer->SetHeadText(head);
}
