// The daily training screen, first form (see brain_train_wnd.h).
#include "app/shell.h"
#include "training/brain_train_wnd.h"

#include <algorithm>
#include <cstdio>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/menu_manager.h"
#include "app/minigames_hook.h"
#include "app/trainer_wnd.h"
#include "app/value_units.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "gui/controls/scroller.h"
#include "gui/controls/text.h"
#include "gui/font.h"
#include "gui/raw_image.h"
#include "gui/screens/background_painter.h"
#include "gui/sprite.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "resources/layout_values.h"
#include "training/training_plan.h"
#include "training/minigames_manager.h"

namespace {

constexpr uint32_t kGameButtonFlags = 0x1100002;

// Frame 0 is drawn colour-keyed at x, y. A failed load draws nothing.
void DrawSpriteAt(E2DSurface* target, const SIniSectionInfo* section, const char* imageKey, int32_t x, int32_t y) {
  CeGLSprite sprite;
  if (section->LoadSprite(&sprite, imageKey, 0)) sprite.Draw(target, 0, x, y, nullptr, EFX_COLORKEY);
}

// Whether the focus is on a control of the trainer's box that is up.
bool FocusInTrainersBox() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || !trainer->MsgBox().IsShown()) return false;
  // The search walks from the focused window up through its parents, so a focused button inside
  // the box counts as well.
  for (CeWnd* wnd = GetFocusWnd(); wnd != nullptr; wnd = wnd->GetParent()) {
    if (wnd == &trainer->MsgBox()) return true;
  }
  return false;
}

}  // namespace

CBrainTrainMenuWnd::CBrainTrainMenuWnd() : CBrainTrainBaseWnd(ETrainingForm::First) {}

CBrainTrainMenuWnd::~CBrainTrainMenuWnd() = default;

int32_t CBrainTrainMenuWnd::TabState(int32_t menuId) const {
  // A tab to a screen that is not in this build is shown disabled.
  return HasMenuScreen(menuId) ? CE_BS_NORMAL : CE_BS_DISABLED;
}

int32_t CBrainTrainMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  if (CreateScreen(id, rect, parent, flags, "b_train_wnd") != 0) return CE_E_FAIL;
  const SIniSectionInfo* section = m_pMenuSection;

  m_pTabs[0] = CreateButton("b_train_b_mark_tab", CMD_BT_TAB_MARK, 0, TabState(IDM_BRAIN_MARK), 1, 1);
  m_pTabs[1] = CreateButton("b_train_b_train_tab", CMD_BT_TAB_TRAIN, 0, CE_BS_DISABLED, 1, 1);
  m_pTabs[2] = CreateButton("b_train_mtab_my_diary", CMD_BT_TAB_DIARY, 0, TabState(IDM_GRAPHICS), 1, 1);
  m_pTabs[3] = CreateButton("b_train_mtab_settings", CMD_BT_TAB_SETTINGS, 0, TabState(IDM_PROFILES), 1, 1);

  m_pStartBtn = CreateButton("b_train_start_game_btn", CMD_BT_START_GAME, 0, CE_BS_NORMAL, 0, 1);
  m_pStartBtn2 = CreateButton("b_train_start_game2_btn", CMD_BT_START_GAME, 0, CE_BS_NORMAL, 0, 1);
  // Return on the chosen game's row starts it (asking first when it is
  // done), so the start buttons are the pen's alone: a key player stays on
  // the list, where Up and Down choose and Return plays.
  for (CeButton* start : {m_pStartBtn, m_pStartBtn2}) {
    if (start == nullptr) continue;
    RemoveTabStop(start);
    start->SetFocusable(0);
  }
  m_pDifficultyText = CreateText("b_train_difficulty_text", 0);
  m_pResultsText = CreateText("b_train_results_text", 0x20000);
  m_pBlockedText = CreateText("b_train_blocked_game_text", 0x20000);
  // Each text's layout text is copied as its format string before the control is hidden. Later
  // SetText calls replace m_strText, and DrawDetails formats from these copies every time.
  for (auto [text, format] : {std::pair{m_pDifficultyText, &m_strDifficultyFmt},
                              std::pair{m_pResultsText, &m_strResultsFmt},
                              std::pair{m_pBlockedText, &m_strBlockedFmt}}) {
    if (text == nullptr) continue;
    *format = text->m_strText;
    text->Show(0);
  }
  // DrawDetails draws a logo only when this rect has a width.
  section->GetRect("mg_logo_rect", &m_rcLogo);

  SScrollerParts parts;
  parts.list = &m_Scroller;
  parts.listId = IDC_BT_SCROLLER;
  // BuildScroller fills the list through this callback. UpdateTrainingProgress calls
  // FillGameButtons directly afterwards.
  parts.fillItems = [this](CeScrollWnd& list) { FillGameButtons(list); };
  if (FinishCreate(parts) != 0) return CE_E_FAIL;
  // The tabs at the screen's foot are an area of their own; the diary's
  // graphs have no other way in. This screen's own tab is disabled, so the
  // walk passes it.
  for (CeButton* tab : m_pTabs) {
    if (tab == nullptr) continue;
    tab->m_nTabArea = CE_TAB_AREA_BOTTOM;
    AddTabStop(tab);
  }
  return 0;
}

// The arrows wait until the list is filled, because CanScroll depends on its items.
void CBrainTrainMenuWnd::OnListReady() { CreateArrows(); }

void CBrainTrainMenuWnd::CreateArrows() {
  // Arrows are made at most once, and only when the list scrolls.
  if (!m_Scroller.CanScroll(0) || m_pScrollUpBtn != nullptr) return;
  m_pScrollUpBtn = CreateButton("b_train_scroll_up_btn", CMD_BT_SCROLL_UP, 0, CE_BS_NORMAL, 1, 1);
  m_pScrollDownBtn = CreateButton("b_train_scroll_down_btn", CMD_BT_SCROLL_DOWN, 0, CE_BS_NORMAL, 1, 1);
  if (m_pScrollUpBtn == nullptr || m_pScrollDownBtn == nullptr) return;
  // The list fits between the arrows.
  efcRect listRect = m_Scroller.m_rcWnd;
  // For example, an up arrow ending at 40 and a down arrow starting at 300 put the list's top at
  // 40 and its bottom at 301. MoveWindow places it first, and the bottom is then set directly.
  listRect.top = m_pScrollUpBtn->m_rcWnd.bottom;
  listRect.bottom = m_pScrollDownBtn->m_rcWnd.top + 1;
  m_Scroller.MoveWindow(listRect.left, listRect.top);
  m_Scroller.m_rcWnd.bottom = listRect.bottom;
  for (auto [arrow, index] : {std::pair{m_pScrollUpBtn, 0}, std::pair{m_pScrollDownBtn, 1}}) {
    // The arrows are pen-only, like the start buttons. Index 0 scrolls up and index 1 scrolls
    // down.
    RemoveTabStop(arrow);
    ConnectListArrow(m_Scroller, index, arrow);
  }
  m_Scroller.RecalcLayout(1, 1);
}

int32_t CBrainTrainMenuWnd::PrepareBackground() {
  // The background is drawn once and cached. ClearSelection repaints only the right border over
  // the cached surface.
  if (m_BackSurface.GetWidth() > 0) return 1;
  if (m_pMenuSection == nullptr) return 0;
  if (!m_pMenuSection->LoadSurface(&m_BackSurface, "main_backRCID")) {
    CreateScreenBackground(&m_BackSurface, GetWidth(), GetHeight());
    // Without "main_backRCID" a screen-sized surface is filled with 0 and the panels are drawn
    // over it.
    m_BackSurface.FillRect(nullptr, 0);
  }
  DrawSpriteAt(&m_BackSurface, m_pMenuSection, "tab_back", 0, 0);
  CeIniParser& shell = GetShellIni();
  for (const char* panel : {"b_train_border_left", "b_train_border_right", "b_train_border_bott"}) {
    PaintBackground(&m_BackSurface, shell.FindSection(panel));
  }
  return 1;
}

void CBrainTrainMenuWnd::FillGameButtons(CeScrollWnd& list) {
  list.RemoveAllItems(1);
  m_nItemCount = 0;
  // Every record loses its button first, so a game whose button is not made this time points at
  // nothing.
  for (const auto& item : m_Plan.Items()) item->button = nullptr;
  CeIniParser& shell = GetShellIni();
  if (!shell.FindSection("b_train_game_btn") || !shell.FindSection("b_train_done_game_btn") ||
      !shell.FindSection("b_train_blocked_game_btn")) {
    // If any of the three styles is missing, the list stays empty and no spacer is added.
    return;
  }
  const int32_t gap = m_pMenuSection->GetInt("add_height_to_game_item", 0);
  int32_t y = 0;
  // Playable games first, then the locked ones, each in registry order.
  for (bool playable : {true, false}) {
    for (int32_t i = 0; i < m_Plan.GetCount(); ++i) {
      SListGameItem* item = m_Plan.GetItem(i);
      if (item->Playable() != playable) continue;
      const char* style = !playable ? "b_train_blocked_game_btn"
                          : item->done ? "b_train_done_game_btn"
                                       : "b_train_game_btn";
      auto* button = new CeButton;
      // Button ids are 2000 plus the record's index in the plan, not its place in the column. This
      // lets ProcessMessage map an id back to its record even though locked games come last.
      if (button->LoadLayoutByName(IDC_BT_FIRST_GAME + i, nullptr, &list, kGameButtonFlags, style, &shell) != 0) {
        delete button;
        continue;
      }
      item->button = button;
      button->SetText(item->short_name.GetString(), -1);
      list.AddItem(button, 0, nullptr);
      const efcRect r = button->m_rcWnd;
      button->MoveWindow(r.left, r.top + y);
      // Each button keeps its layout offset and moves down by the running y. For example, with a
      // gap of 4 and a layout rect from 0 to 30, the first button spans 0..30 and y becomes 34;
      // the second spans 34..64 and y becomes 68.
      y = gap + button->m_rcWnd.bottom;
      ++m_nItemCount;
    }
  }
  auto* spacer = new CeText;
  // A final empty text, gap tall, closes the column below the last button.
  spacer->Create(IDC_BT_FIRST_GAME + m_nItemCount, efcRect{0, y, 10, y + gap}, &list, 0x10000, L"", 0, 0, 0);
  list.AddItem(spacer, 0, nullptr);
}

void CBrainTrainMenuWnd::ShowNewPlanMessage() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  CTrainerMsgBox& box = trainer->MsgBox();
  trainer->Show(1);
  box.ClearMsg(0);
  // @DATE gets an empty value, and @GM_COUNT gets the day's game count. The OK comes back as
  // MSG_TRAINER_NEXT with CMD_BT_OK.
  box.AddMsgParam(0, L"@DATE", L"", -1);
  CString count;
  count.Format(L"%d", m_Plan.ItemsCount());
  box.AddMsgParam(0, L"@GM_COUNT", count.GetString(), -1);
  box.SetMsgText(0, &GetShellIni(), "b_train_start_new_train");
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, this, L"OK", CMD_BT_OK, 1, ETrainerButtonRole::kCloses);
  box.ShowMsg(0);
}

int32_t CBrainTrainMenuWnd::UpdateTrainingProgress() {
  if (!HasDaySection()) return CE_E_FAIL;
  const int32_t selected = m_nSelItem;
  ClearSelection();
  // ClearSelection resets the index to -1, so it is put back for callers that reselect from
  // m_nSelItem. The pointer stays cleared because the buttons are rebuilt next.
  m_nSelItem = selected;
  FillGameButtons(m_Scroller);
  RefreshScroller(m_Scroller);
  m_bAllDone = m_Plan.IsComplete();
  // The completion is written on every call that finds the day done while the minigames manager
  // exists.
  if (m_bAllDone && GetMiniGamesManager() != nullptr) m_Plan.WriteCompletion();
  if (m_bAllDone && !m_Plan.CalendarShown()) {
    // The day-end message goes through ShowDayEnd, so during a result intake it waits until the
    // run is saved. Its Next returns CMD_BT_ALL_DONE.
    ShowDayEnd([this] {
      ShowMessage("b_train_all_done", nullptr, ETrainerButtonRole::kGoesBack, 0, L"Next", ETrainerButtonRole::kForward,
                  CMD_BT_ALL_DONE, 0);
    });
  }
  UpdateProgressLine();
  return 0;
}

void CBrainTrainMenuWnd::ClearSelection() {
  for (const auto& item : m_Plan.Items()) {
    // At most one button is pressed at a time, so the loop stops at the first one it finds.
    if (item->button && item->button->GetState() == CE_BS_PRESSED) {
      item->button->SetState(CE_BS_NORMAL, 0);
      break;
    }
  }
  m_pSelItem = nullptr;
  m_nSelItem = -1;
  for (CeWnd* wnd : std::initializer_list<CeWnd*>{m_pStartBtn, m_pStartBtn2, m_pDifficultyText, m_pResultsText,
                                                  m_pBlockedText}) {
    if (wnd) wnd->Show(0);
  }
  // The right panel erases the previous game's logo and level bar.
  if (m_BackSurface.GetWidth() > 0) PaintBackground(&m_BackSurface, GetShellIni().FindSection("b_train_border_right"));
  m_LevelBar = SLevelBarCells{};
  Invalidate();
}

int32_t CBrainTrainMenuWnd::SelectGameItem(int32_t index, int32_t focus) {
  SListGameItem* item = m_Plan.GetItem(index);
  // An index outside the plan changes nothing and answers 0.
  if (item == nullptr) return 0;
  ClearSelection();
  m_pSelItem = item;
  m_nSelItem = index;
  if (item->button) {
    item->button->SetState(CE_BS_PRESSED, 0);
    // The scroll goes by the button's id, which is 2000 plus this index.
    m_Scroller.ScrollToItem(item->button->m_dwId, 0, 0);
  }
  DrawDetails(*item);
  m_Scroller.UpdateVisibleItems();
  if (focus && FocusInTrainersBox()) {
    // The trainer's box (the day's greeting, built with this screen) keeps
    // its focused answer; the list takes the focus once the box goes.
    m_bFocusPending = true;
  } else if (focus) {
    // The list hands its activity back before it takes the focus afresh.
    // Only the list's own: while the trainer's box is open the trainer is
    // the active window.
    if (GetActiveWnd() == &m_Scroller) ActivatePrevious();
    SetFocus(nullptr);
    FocusList();
  }
  Invalidate();
  return 1;
}

void CBrainTrainMenuWnd::DrawDetails(const SListGameItem& item) {
  const SIniSectionInfo* section = m_pMenuSection;
  const bool haveBack = m_BackSurface.GetWidth() > 0;
  // The logo is drawn only with a cached background, a logo slot that has a width and a resource
  // id other than 0.
  if (haveBack && m_rcLogo.right > m_rcLogo.left && item.logo_img != 0) {
    CeGLSprite logo;
    // The slot sits beside the level and lock texts: a logo must not cross them.
    const ERect slot{m_rcLogo.left, m_rcLogo.top, m_rcLogo.right, m_rcLogo.bottom};
    if (logo.LoadFromResource(item.logo_img) == 0) logo.DrawCentred(&m_BackSurface, 0, slot, EFX_COLORKEY);
  }
  if (!item.Playable()) {
    if (m_pBlockedText) {
      const CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
      const int32_t counter = manager ? manager->GetLevelUpCounter() : 0;
      // A game that is locked always needs at least one more level-up.
      const int32_t needed = std::max(item.level_up_param[3] - counter, 1);
      m_pBlockedText->SetText(FormatFromData(m_strBlockedFmt.GetString(), {needed}));
      m_pBlockedText->Show(1);
    }
    return;
  }
  if (m_pStartBtn) m_pStartBtn->Show(1);
  if (m_pStartBtn2) m_pStartBtn2->Show(1);
  CString current;
  CString next;
  char key[16];
  if (m_pDifficultyText) {
    // A max_dif of 2 looks up "dif_2" now and "dif_3" next. Both strings are read only when the
    // difficulty text exists; otherwise the level texts below draw empty.
    std::snprintf(key, sizeof key, "dif_%d", item.max_dif);
    if (section->GetString(key, &current, 1)) {
      m_pDifficultyText->SetText(FormatFromData(m_strDifficultyFmt.GetString(), {current}));
      m_pDifficultyText->Show(1);
    }
    std::snprintf(key, sizeof key, "dif_%d", item.max_dif + 1);
    section->GetString(key, &next, 1);
  }
  // Game statistics live in the profile section "stat_" plus the game's section. Without it, the
  // last score, the best score and the progress all read 0.
  const SIniSectionInfo* stats = GetAppContext().m_Profile.FindSection(("stat_" + item.section).c_str());
  const int32_t last = stats ? stats->GetInt("last_score", 0) : 0;
  const int32_t best = stats ? stats->GetInt("best_score", 0) : 0;
  const int32_t progress = stats ? stats->GetInt("dif_up_progress", 0) : 0;
  if (m_pResultsText) {
    CString bestText;
    CString lastText;
    FormatValueWithUnits(bestText, best, 1, 1);
    FormatValueWithUnits(lastText, last, 1, 1);
    m_pResultsText->SetText(FormatFromData(m_strResultsFmt.GetString(), {bestText, lastText}));
    m_pResultsText->Show(1);
  }
  // Without a cached background only the texts and start buttons change.
  if (!haveBack) return;
  efcRect rect{};
  // A mastered game shows the all-done picture instead of the level bar.
  if (item.Mastered()) {
    if (section->GetRect("all_done_item_rect", &rect)) DrawSpriteAt(&m_BackSurface, section, "all_done_item_img", rect.left, rect.top);
    return;
  }
  if (section->GetRect("lev_dif_back_rect", &rect)) DrawSpriteAt(&m_BackSurface, section, "lev_dif_back_img", rect.left, rect.top);
  if (section->GetRect("lev_dif_text_rect", &rect)) {
    if (CeGLFont* font = GetFont(section->GetUInt("lev_dif_font_id", 0))) {
      DrawText(&m_BackSurface, rect.left, rect.top, current.GetString(), font, 0, 0, 0);
      DrawText(&m_BackSurface, rect.right, rect.top, next.GetString(), font, CE_TEXT_RIGHT, 0, 0);
    }
  }
  // The cell count is read from the layout and bounded to 0..kMaxLevelBarCells. The cells are kept
  // in m_LevelBar.
  m_LevelBar = LevelBarCells(progress, item.level_up_param[2], BoundedLayoutInt(section, "lev_dif_item_count", 0, 0, kMaxLevelBarCells));
  DrawLevelBar(&m_BackSurface, section, m_LevelBar);
}

void CBrainTrainMenuWnd::StartOrAsk() {
  // Nothing starts for a locked game or when no game is selected.
  if (m_pSelItem == nullptr || !m_pSelItem->Playable()) return;
  if (!m_pSelItem->done && !m_bAllDone) {
    StartSelectedGame();
    return;
  }
  // A game that is already done, or any game once the day is complete, asks first. Its Next
  // returns CMD_BT_PLAY_ANYWAY.
  ShowMessage(m_bAllDone ? "b_train_training_compl_msg" : "b_train_quick_play_msg", L"Back",
              ETrainerButtonRole::kGoesBack, 0, L"Next", ETrainerButtonRole::kForward, CMD_BT_PLAY_ANYWAY, 0);
}

void CBrainTrainMenuWnd::StartSelectedGame() {
  if (m_pSelItem == nullptr) return;
  const SStartRequest request = m_Plan.PrepareStart(*m_pSelItem);
  if (request.mgid == 0) return;
  // The index is kept before ClearSelection resets it, for the reselection below.
  const int32_t index = m_nSelItem;
  ClearSelection();
  // May hide this screen; it stays alive for the result.
  if (GetShell().StartMiniGame(request.mgid, request.runFlags) == 0) return;
  // The game did not start and the screen stays: no run is waiting for a
  // result, and the player still sees the game they chose.
  m_Plan.TakeResult(MGR_ABORTED, CurrentRegistry());
  SelectGameItem(index, 1);
}

void CBrainTrainMenuWnd::AfterCompletion(int32_t step) {
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  if (manager == nullptr) return;
  // When there are no level changes at the first step, the road goes straight to the calendar.
  if (step == 0 && !manager->HasLevelChanges()) {
    GetShell().ActivateMenu(IDM_CALENDAR, CALENDAR_AFTER_TRAINING);
    return;
  }
  // Each kind's Next comes back here as CMD_BT_LEVEL_NEXT.
  m_nLevelChangeIndex = manager->ShowLevelChanges(step, this);
  // A negative index from ShowLevelChanges ends the level changes and goes on to the calendar.
  if (m_nLevelChangeIndex < 0) GetShell().ActivateMenu(IDM_CALENDAR, CALENDAR_AFTER_TRAINING);
}

int32_t CBrainTrainMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  if (message == CEM_QUERY_FOCUS_ITEM) {
    // The list focuses the chosen game, not its first one: otherwise the
    // focus it then reports would undo a game picked with the pen.
    CeButton* button = m_pSelItem != nullptr ? m_pSelItem->button : nullptr;
    // `n` carries the address of the caller's window slot. The message counts as handled even when
    // nothing is written there.
    if (button != nullptr && button->IsFocusable() && n != 0) *reinterpret_cast<CeWnd**>(n) = button;
    return CE_MSG_HANDLED;
  }
  // The trainer's box hands its button id over in p.
  const intptr_t button = reinterpret_cast<intptr_t>(p);
  const int32_t index = static_cast<int32_t>(n) - IDC_BT_FIRST_GAME;
  // Trainer answers carry a button id rather than a control id, so they never look up a record.
  SListGameItem* item = n >= IDC_BT_FIRST_GAME && message != MSG_TRAINER_BACK && message != MSG_TRAINER_NEXT
                            ? m_Plan.GetItem(index)
                            : nullptr;
  switch (message) {
    case CEM_COMMAND:
      if (item) SelectGameItem(index, 1);
      break;
    case CEM_KEY_COMMAND:
      if (item && item->Playable()) {
        // A key command selects without moving the focus and then starts the game, or asks first
        // when it is done.
        if (m_pSelItem != item) SelectGameItem(index, 0);
        OnCommand(CMD_BT_START_GAME, nullptr);
      }
      break;
    case CEM_ITEM_FOCUSED:
      // The focus already moved with the keys, so the selection does not take the focus again.
      if (item) SelectGameItem(index, 0);
      break;
    case MSG_TRAINER_BACK:
      HideMessage();
      // The No answer only closes the message and leaves the unfinished plan as it is.
      if (button == CMD_BT_YES) {
        const CTrainingPlan::Registry registry = CurrentRegistry();
        m_Plan.UpdateGamesList(registry);
        if (m_Plan.CreateNewPlan(registry) > 0) ShowNewPlanMessage();
        UpdateTrainingProgress();
        SelectGameItem(std::max(m_nSelItem, 0), 1);
      }
      break;
    case MSG_TRAINER_NEXT: {
      HideMessage();
      if (button == CMD_BT_ALL_DONE) {
        AfterCompletion(0);
      } else if (button == CMD_BT_LEVEL_NEXT) {
        AfterCompletion(m_nLevelChangeIndex);
      } else if (button == CMD_BT_PLAY_ANYWAY) {
        StartSelectedGame();
      }
      break;
    }
    default:
      break;
  }
  // The base result is returned even after acting, so later handlers still see the message.
  return CE_MSG_NOT_HANDLED;
}

int32_t CBrainTrainMenuWnd::OnCommand(int32_t commandId, CeMenuWndCtrl* entry) {
  switch (commandId) {
    case CMD_BT_TAB_TRAIN:
      // The training tab is created disabled, but its command reactivates this menu.
      GetShell().ActivateMenu(IDM_BRAIN_TRAIN, 0);
      return 1;
    case CMD_BT_TAB_MARK:
      GetShell().ActivateMenu(IDM_BRAIN_MARK, 0);
      return 1;
    case CMD_BT_TAB_DIARY:
      GetShell().ActivateMenu(IDM_GRAPHICS, 0);
      return 1;
    case CMD_BT_TAB_SETTINGS:
      GetShell().ActivateMenu(IDM_PROFILES, 0);
      return 1;
    default:
      return CBrainTrainBaseWnd::OnCommand(commandId, entry);
  }
}
