// The training calendar (see calendar_wnd.h).
#include "app/shell.h"
#include "training/calendar_wnd.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/menu_manager.h"
#include "app/minigames_hook.h"
#include "app/profiles.h"
#include "app/trainer_wnd.h"
#include "app/value_units.h"
#include "foundation/checked_format.h"
#include "foundation/date_time.h"
#include "foundation/result_codes.h"
#include "foundation/system.h"
#include "gui/controls/button.h"
#include "gui/controls/text.h"
#include "gui/font.h"
#include "gui/screens/background_painter.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "training/brain_train_base.h"
#include "training/minigames_manager.h"
#include "training/month_page.h"
#include "training/training_history.h"
#include "training/training_plan.h"

namespace {

efcRect Offset(const efcRect& r, int32_t dx, int32_t dy) {
  return efcRect{r.left + dx, r.top + dy, r.right + dx, r.bottom + dy};
}

}  // namespace

CCalendarMenuWnd::CCalendarMenuWnd() = default;

// The destructor clears m_pAnimBtn first because it points at one of the day buttons deleted
// below. Entries that IsValidWnd no longer accepts are skipped rather than deleted.
CCalendarMenuWnd::~CCalendarMenuWnd() {
  // The day buttons are this screen's own: the window tree only detaches
  // them.
  m_pAnimBtn = nullptr;
  for (CeButton* button : m_arrDayBtns) {
    if (IsValidWnd(button)) delete button;
  }
}

// Loads the "calendar_wnd" layout and reads the panel rectangle, the day cell and the
// after-training delay. It then creates the foot tabs and the month arrows in focus order and
// draws the current month. Returns CE_E_FAIL when the layout or its section is missing, otherwise
// 0.
int32_t CCalendarMenuWnd::Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) {
  CeMenuWnd::Create(id, rect, parent, flags);
  if (LoadLayout(&GetShellIni(), "calendar_wnd") != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  const SIniSectionInfo* section = m_pMenuSection;
  section->GetRect("back_rect", &m_rcBack);
  section->GetRect("day_rect", &m_rcDay);
  // m_nBtModeDelay counts the OnTimer ticks that must pass after the day's animation ends before
  // the final count is drawn. It falls back to kDefaultBtModeDelay when the layout has no value.
  m_nBtModeDelay = section->GetInt("delay_in_bt_mode", kDefaultBtModeDelay);
  // Tab stops start empty, so the focus order is exactly the order of the AddTabStop calls that
  // follow.
  ClearTabStops();

  // A tab is enabled only when HasMenuScreen reports its target menu; otherwise it is created
  // disabled.
  const auto tab = [](int32_t menuId) { return HasMenuScreen(menuId) ? CE_BS_NORMAL : CE_BS_DISABLED; };
  // The tabs and the two buttons below them are the screen's foot; the
  // month's arrows and days its own area.
  const auto addTab = [this](CeButton* button) {
    // A null button passes straight through, so a layout that lacks one of these buttons just
    // leaves it out of the foot.
    if (button == nullptr) return button;
    button->m_nTabArea = CE_TAB_AREA_BOTTOM;
    AddTabStop(button);
    return button;
  };
  CTrainerWnd* trainer = GetTrainer();
  addTab(CreateButton("calendar_show_awards_btn", CMD_CAL_AWARDS, 0, tab(IDM_AWARDS_LIST), 1, 1));
  // The brain-mark statistics tab receives the initial focus and becomes the trainer's active game
  // window.
  if (CeButton* b = addTab(CreateButton("calendar_brain_mark_stat_btn", CMD_CAL_BM_STAT, 0, tab(IDM_GRAPHICS), 1, 1))) {
    FocusTabStop(b, 1);
    if (trainer) trainer->SetActiveGameWnd(b, 0);
  }
  // When the layout asks for it, the train-statistics button is drawn like a tab. It is always
  // disabled and never added as a tab stop.
  if (section->GetBool("draw_bm_bt_btn_like_tab", 0)) {
    CreateButton("graphics_brain_train_stat_btn", CMD_CAL_BT_STAT, 0, CE_BS_DISABLED, 1, 1);
  }
  addTab(CreateButton("calendar_inter_facts_tab", CMD_CAL_FACTS, 0, tab(IDM_FACTS), 1, 1));
  // The statistics tab is created disabled and kept out of the tab order.
  CreateButton("calendar_statistics_tab", CMD_CAL_STAT_TAB, 0, CE_BS_DISABLED, 1, 1);
  addTab(CreateButton("calendar_mtab_play", CMD_CAL_PLAY, 0, tab(IDM_BRAIN_TRAIN), 1, 1));
  addTab(CreateButton("calendar_mtab_settings", CMD_CAL_SETTINGS, 0, tab(IDM_PROFILES), 1, 1));
  // The trainer's top-window buttons join the focus chain here, after the foot tabs and before the
  // month arrows.
  if (trainer) trainer->TopWnd().AddButtonsToFocusChain(this);
  if (CeButton* b = CreateButton("calendar_left_btn", CMD_CAL_PREV_MONTH, 0, CE_BS_NORMAL, 1, 1)) AddTabStop(b);
  if (CeButton* b = CreateButton("calendar_right_btn", CMD_CAL_NEXT_MONTH, 0, CE_BS_NORMAL, 1, 1)) AddTabStop(b);
  CreateText("calendar_header_txt", 0);

  // m_nToday is compared with dates built as year*10000+month*100+day in BuildMonthPage. Only a
  // number of that same form marks today.
  m_nToday = GetDateNumber();
  BuildMonthPage(::GetMonthIndex());
  SetUpHelp();
  return 0;
}

// Points the trainer's help at "calendar_help". It runs on Create and on each SetMenuParam, and
// does nothing without a trainer.
void CCalendarMenuWnd::SetUpHelp() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  trainer->SetHelpMsg(GetShellIni().FindSection("calendar_help"));
}

// Keys and stylus are switched on and off together.
void CCalendarMenuWnd::SetInput(bool on) {
  m_bKeysEnabled = on ? 1 : 0;
  m_nStylusMode = on ? 1 : 0;
  // The focused tab shows its ring only while the keys act (ShowsKeyFocus).
  Invalidate();
}

// Only CALENDAR_AFTER_TRAINING goes past the help refresh. That value turns input off, builds the
// month of the trained day and lets that day's button animate.
void CCalendarMenuWnd::SetMenuParam(int32_t param) {
  CeMenuWnd::SetMenuParam(param);
  SetUpHelp();
  if (param != CALENDAR_AFTER_TRAINING) return;
  SetInput(false);
  m_bBtMode = true;
  const SIniSectionInfo* plan = Profile().FindSection("brain_train");
  int32_t date = m_nToday;
  if (plan) {
    int32_t active[4];
    // The trained day is taken from active_train's first integer when it is nonzero, then from the
    // plan's "date", then from today. For D = y*10000+m*100+d, D/10000%10000 is y and D/100%100 is
    // m; for example 10305 gives year 1, month 3.
    if (ReadIntegers(plan->GetValue("active_train"), active, 4) && active[0] != 0) {
      date = active[0];
    } else if (plan->GetUInt("date", 0) != 0) {
      date = static_cast<int32_t>(plan->GetUInt("date", 0));
    }
  }
  m_nActiveDate = date;
  BuildMonthPage(MonthIndex(date / 10000 % 10000, date / 100 % 100));
  // The after-training road must end even when the day left no record to
  // animate: without it input would stay off for good.
  if (m_bBtMode && m_pAnimBtn == nullptr) EndAfterTrainingMode();
}

// Input comes back and "calendar_shown" is set in the profile's brain_train section, written only
// when it is not already set.
void CCalendarMenuWnd::EndAfterTrainingMode() {
  m_bBtMode = false;
  SetInput(true);
  if (SIniSectionInfo* plan = FindOrAddProfileSection(GetShell().ProfileFile(), "brain_train")) {
    if (!plan->GetBool("calendar_shown", 0)) plan->SetBool("calendar_shown", 1);
  }
}

// Every valid day button is destroyed and the list emptied. Unlike SetAsideDayButtons, nothing is
// kept for reuse.
void CCalendarMenuWnd::ClearDayButtons() {
  for (CeButton* button : m_arrDayBtns) {
    if (!IsValidWnd(button)) continue;
    RemoveTabStop(button);
    button->Destroy(1);
  }
  m_arrDayBtns.clear();
  m_pAnimBtn = nullptr;
}

bool CCalendarMenuWnd::CanTakeOver(const CeButton* button) const {
  // Only a plain day at rest: the day just trained is made with its own
  // appearing picture, and a button the focus, the pen or a press holds
  // goes as it always went, so that the focus settles as before.
  if (button->GetState() != CE_BS_NORMAL) return false;
  // Only buttons made with kPlainDayStyle qualify, so an animated tick button is never reused as a
  // plain day.
  if (std::strcmp(button->m_strLayoutSection.GetText(), kPlainDayStyle) != 0) return false;
  const CeWnd* focus = GetFocusWnd();
  // A button that holds the focus, or contains the focused window, is not reused.
  if (focus != nullptr && IsWithinWnd(focus, button)) return false;
  return GetCaptureWnd() != button && GetStylusTarget() != button;
}

// The page is emptied. Reusable buttons wait in spareDays_ for PlaceDayButton and all others are
// destroyed; nextSpareDay_ restarts at the front.
void CCalendarMenuWnd::SetAsideDayButtons() {
  spareDays_.clear();
  nextSpareDay_ = 0;
  for (CeButton* button : m_arrDayBtns) {
    if (!IsValidWnd(button)) continue;
    // Taken out of the tab order and put back in day order as the page
    // places them, so the order is the one a fresh page has.
    RemoveTabStop(button);
    if (CanTakeOver(button)) {
      spareDays_.push_back(button);
    } else {
      button->Destroy(1);
    }
  }
  m_arrDayBtns.clear();
  m_pAnimBtn = nullptr;
}

void CCalendarMenuWnd::DestroySpareDayButtons() {
  // Spares from nextSpareDay_ onward were not taken by any day. Taken ones now live in
  // m_arrDayBtns. With 5 spares and 3 reused, indexes 3 and 4 are destroyed.
  for (size_t i = nextSpareDay_; i < spareDays_.size(); ++i) {
    if (IsValidWnd(spareDays_[i])) spareDays_[i]->Destroy(1);
  }
  spareDays_.clear();
  nextSpareDay_ = 0;
}

// A plain day takes the next valid spare, skipping invalid ones. An animated day, or a plain day
// once the spares run out, gets a new button in its layout style. Returns null when that layout
// fails to load.
CeButton* CCalendarMenuWnd::PlaceDayButton(int32_t day, const efcRect& cell, bool animated) {
  // The id is IDC_CAL_DAY plus the day, so day 1 sends IDC_CAL_DAY+1; ProcessMessage subtracts
  // IDC_CAL_DAY to get the day back.
  const int32_t id = IDC_CAL_DAY + day;
  CeButton* button = nullptr;
  while (!animated && button == nullptr && nextSpareDay_ < spareDays_.size()) {
    CeButton* spare = spareDays_[nextSpareDay_++];
    if (IsValidWnd(spare)) button = spare;
  }
  if (button != nullptr) {
    // What a fresh button of this day would carry: its id (the command it
    // sends) and the cell a relayout puts it back into.
    button->m_dwId = id;
    button->m_rcLayout = cell;
    return button;
  }
  button = new CeButton;
  const char* style = animated ? "calendar_day_tick_btn" : kPlainDayStyle;
  // On a failed load the new button is destroyed and null is returned, so BuildMonthPage skips
  // that day.
  if (button->LoadLayoutByName(id, &cell, this, 0, style, &GetShellIni()) != 0) {
    button->Destroy(1);
    return nullptr;
  }
  return button;
}

CCalendarMenuWnd::SCountStyle CCalendarMenuWnd::CountStyle() {
  SCountStyle style;
  style.font = GetFont(m_pMenuSection->GetUInt("tr_count_FontID", 0));
  m_pMenuSection->GetRect("tr_count_rect", &style.place);
  return style;
}

// The count is centred on the middle of style.place moved into the cell. With cell.left 100 and
// place 4..36, x is 100+20=120 and y is cell.top+place.top.
void CCalendarMenuWnd::DrawCount(int32_t count, const efcRect& cell, const SCountStyle& style) {
  if (style.font == nullptr) return;
  CString text;
  text.Format(L"%d", count);
  DrawText(&m_BackSurface, cell.left + (style.place.left + style.place.right) / 2, cell.top + style.place.top,
           text.GetString(), style.font, CE_TEXT_CENTER, 0, 0);
}

// The old buttons are set aside and the ground and panel redrawn. The title and weekday names are
// drawn, then a plain number for each untrained day and a button for each trained day. Leftover
// spares are destroyed, the clip restored, the bottom border painted and the window invalidated.
// Returns 0 without a layout section, otherwise 1.
int32_t CCalendarMenuWnd::BuildMonthPage(int32_t monthIndex) {
  const SIniSectionInfo* section = m_pMenuSection;
  if (section == nullptr) return 0;
  SetAsideDayButtons();
  m_nMonthIndex = monthIndex;
  const SMonth month = MonthFromIndex(monthIndex);

  // Read before PrepareMonthBackground, so it tells whether an earlier page had already drawn the
  // ground.
  const bool groundWasReady = m_BackSurface.GetWidth() > 0;
  PrepareMonthBackground(*section, m_rcBack, GetWidth(), GetHeight(), &m_BackSurface, &m_PanelSurface);
  // The sprites load once; later pages reuse them.
  if (m_sprTick.GetFrameCount() == 0) section->LoadSprite(&m_sprTick, "tick_img", 0);
  if (m_sprCurDate.GetFrameCount() == 0) section->LoadSprite(&m_sprCurDate, "cur_date_sprite", 0);

  // The month lives on its panel: everything of it is drawn inside, so a new
  // month changes nothing else of the screen and only the panel is painted
  // again.
  const efcRect page = PageRect();
  // The clip is saved and narrowed to the page so all month drawing stays on the panel. It is
  // restored after the day loop.
  ERect savedClip{};
  m_BackSurface.GetClipRect(&savedClip);
  const ERect pageClip{page.left, page.top, page.right, page.bottom};
  m_BackSurface.SetClipRect(&pageClip);
  const SCountStyle countStyle = CountStyle();
  CeGLFont* font = GetFont(section->GetUInt("text_font", 0));
  if (font != nullptr) {
    DrawMonthTitle(*section, month, font, &m_BackSurface, &m_strMonthName);
    efcRect rect{};
    if (section->GetRect("day_of_week_rect", &rect)) {
      CString label;
      const int32_t width = rect.right - rect.left;
      for (int32_t column = 0; column < 7; ++column) {
        char key[16];
        // Each label's key comes from WeekdayLabelKey with the week start day. The label is
        // centred in its column: column 2, width 30 and left 10 give 10+60+15=85.
        std::snprintf(key, sizeof key, "day_%d", WeekdayLabelKey(column, GetWeekStartDay()));
        section->GetString(key, &label, 1);
        DrawText(&m_BackSurface, rect.left + column * width + width / 2, rect.top, label.GetString(), font,
                 CE_TEXT_CENTER, 0, 0);
      }
    }
    efcRect nameRect{};
    if (section->GetRect("day_name_rect", &nameRect)) {
      const SIniSectionInfo* plan = Profile().FindSection("brain_train");
      int32_t active[4] = {0, 0, 0, 0};
      // With no active_train record, after-training mode ends here, because there is no trained
      // day to animate.
      const bool haveActive = plan && ReadIntegers(plan->GetValue("active_train"), active, 4);
      if (!haveActive && m_bBtMode) EndAfterTrainingMode();
      if (haveActive && active[0] != 0) m_nActiveDate = active[0];

      const SIniSectionInfo* dates = Profile().FindSection("bt_hdate");
      const int32_t first = GetFirstWeekday(month.month, month.year);
      const int32_t days = GetDaysInMonth(month.month, month.year);
      const int32_t cellWidth = m_rcDay.right - m_rcDay.left;
      const int32_t cellHeight = m_rcDay.bottom - m_rcDay.top;
      const int32_t nameWidth = nameRect.right - nameRect.left;
      const int32_t nameHeight = nameRect.bottom - nameRect.top;
      for (int32_t day = 1; day <= days; ++day) {
        // DayCell gives the row and column from the day and the month's first weekday. m_rcDay and
        // nameRect move by whole cells of their own size.
        const SDayCell at = DayCell(day, first);
        const efcRect cell = Offset(m_rcDay, at.column * cellWidth, at.row * cellHeight);
        const efcRect textCell = Offset(nameRect, at.column * nameWidth, at.row * nameHeight);
        const int32_t date = month.year * 10000 + month.month * 100 + day;
        if (date == m_nToday) {
          efcRect marker{};
          section->GetRect("cur_date_rect", &marker);
          marker = Offset(marker, cell.left, cell.top);
          if (m_sprCurDate.GetFrameCount() > 0) {
            // Frame 1 is used only for the cell at row 5, column 0, and only when the sprite has
            // at least two frames; every other case uses frame 0.
            const int32_t frame = at.row == 5 && at.column == 0 && m_sprCurDate.GetFrameCount() >= 2 ? 1 : 0;
            m_sprCurDate.Draw(&m_BackSurface, frame, marker.left, marker.top, nullptr, EFX_COLORKEY);
          } else {
            uint32_t color = 0;
            section->GetColor("cur_date_color", &color);
            // Without the sprite, today gets cur_date_tick nested outlines, each one pixel further
            // in; a value of 3 draws three rings.
            for (int32_t i = 0; i < section->GetInt("cur_date_tick", 0); ++i) {
              ERect outline{marker.left + i, marker.top + i, marker.right - i, marker.bottom - i};
              m_BackSurface.DrawRect(&outline, color);
            }
          }
        }
        char key[16];
        std::snprintf(key, sizeof key, "%d", date);
        // A day gets a button only when bt_hdate has a record under its date key.
        const char* record = dates ? dates->GetValue(key) : nullptr;
        CString number;
        number.Format(L"%d", day);
        if (record == nullptr) {
          // Centred in its text cell, as a training day's number is on its
          // button and each weekday's name over its column.
          DrawText(&m_BackSurface, (textCell.left + textCell.right) / 2, textCell.top, number.GetString(), font,
                   CE_TEXT_CENTER, 0, 0);
          continue;
        }
        int32_t counts[2];
        // The record's first integer is the number of trainings, clamped at zero.
        ReadIntegers(record, counts, 2);
        const int32_t trainings = std::max(counts[0], 0);
        // Only the trained day animates in after-training mode. It first shows one less than its
        // count, and OnTimer draws the full count later: 3 trainings show 2, then 3.
        const bool animated = m_bBtMode && date == m_nActiveDate;
        CeButton* button = PlaceDayButton(day, cell, animated);
        if (button == nullptr) continue;
        if (animated) {
          button->SetState(CE_BS_APPEARING, 1);
          m_pAnimBtn = button;
          m_nAnimTicks = 0;
          m_nAnimCount = trainings;
          m_nShownActiveCount = trainings - 1;
          if (trainings > 1) DrawCount(trainings - 1, cell, countStyle);
        } else {
          if (m_sprTick.GetFrameCount() > 0) {
            m_sprTick.Draw(&m_BackSurface, m_sprTick.GetCurrentFrame(), cell.left, cell.top, nullptr, EFX_COLORKEY);
          }
          DrawCount(trainings, cell, countStyle);
        }
        m_arrDayBtns.push_back(button);
        // Reused buttons are moved too, so each one ends up in this month's cell with this day's
        // caption.
        button->SetWindowRect(&cell);
        button->Invalidate();
        // A button taken over from the page before often shows this number
        // already: the caption is laid out again only when it changes.
        CString shown;
        button->GetText(shown);
        if (shown != number) button->SetText(number.GetString(), -1);
        AddTabStop(button);
      }
    }
  }
  // Spares are destroyed only after every day is placed, so any day could take any of them.
  DestroySpareDayButtons();
  m_BackSurface.SetClipRect(&savedClip);
  // The border is painted after the clip is restored, so it can reach outside the page.
  PaintBackground(&m_BackSurface, GetShellIni().FindSection("calendar_bottom_border"));
  // The first page is the whole screen's ground; a later one changed only
  // its panel (the border beneath is painted the same every time).
  if (groundWasReady) {
    // Invalidate takes the parent's coordinates, as the window's rectangle.
    const efcRect onParent = Offset(page, m_rcWnd.left, m_rcWnd.top);
    Invalidate(&onParent);
  } else {
    Invalidate();
  }
  return 1;
}

// Returns m_rcBack when it has positive width and height, otherwise the whole window; an all-zero
// m_rcBack therefore means the full screen.
efcRect CCalendarMenuWnd::PageRect() const {
  // Without a panel of its own the month covers the screen.
  if (m_rcBack.right <= m_rcBack.left || m_rcBack.bottom <= m_rcBack.top) {
    return efcRect{0, 0, GetWidth(), GetHeight()};
  }
  return m_rcBack;
}

// False while there is no valid animated button. True once the button has left the appearing
// state, when no loaded appearing record exists, or after kMaxAnimationTicks calls.
bool CCalendarMenuWnd::AnimationEnded() {
  // The pointer is cleared whenever the day buttons are destroyed.
  if (m_pAnimBtn == nullptr || !IsValidWnd(m_pAnimBtn)) return false;
  if (m_pAnimBtn->GetState() != CE_BS_APPEARING) return true;
  // A layout without an appearing picture, or one whose animation never
  // ends, must not keep the player's input off for good.
  const SButtonState* appearing = m_pAnimBtn->GetStateRecord(CE_BS_APPEARING);
  // m_nAnimTicks grows only while the button is appearing and is reset to 0 when the page gives a
  // day its animation.
  return appearing == nullptr || !appearing->m_bLoaded || ++m_nAnimTicks > kMaxAnimationTicks;
}

// In after-training mode, once the animation ends, the delay runs down. Then the final count is
// drawn, the animated button dropped and the fact delay started. When the fact delay reaches zero
// the fact step runs once.
void CCalendarMenuWnd::OnTimer(int32_t tickMs) {
  CeMenuWnd::OnTimer(tickMs);
  if (m_bBtMode && AnimationEnded()) {
    // With a delay of 2 the count is drawn on the third tick after the animation ends (2→1, 1→0,
    // 0→-1).
    if (--m_nBtModeDelay < 0) {
      if (m_nAnimCount >= 1 && GetFont(m_pMenuSection->GetUInt("tr_count_FontID", 0)) != nullptr) {
        efcRect place{};
        m_pMenuSection->GetRect("tr_count_rect", &place);
        const efcRect at = Offset(place, m_pAnimBtn->m_rcWnd.left, m_pAnimBtn->m_rcWnd.top);
        // The old count is covered with the same rectangle taken from the current-date sprite's
        // frame, or with tr_count_back_color when there is no sprite.
        if (m_sprCurDate.GetFrameCount() > 0) {
          const ERect source{place.left, place.top, place.right, place.bottom};
          m_sprCurDate.Draw(&m_BackSurface, m_sprCurDate.GetCurrentFrame(), at.left, at.top, &source, 0);
        } else {
          uint32_t color = 0;
          m_pMenuSection->GetColor("tr_count_back_color", &color);
          const ERect erase{at.left, at.top, at.right, at.bottom};
          m_BackSurface.FillRect(&erase, color);
        }
        DrawCount(m_nAnimCount, m_pAnimBtn->m_rcWnd, CountStyle());
        Invalidate();
      }
      // Clearing m_pAnimBtn makes AnimationEnded return false, so this block runs only once per
      // animation.
      m_nShownActiveCount = m_nAnimCount;
      m_pAnimBtn = nullptr;
      m_nFactDelay = kFactDelayTicks;
    }
  }
  if (m_nFactDelay > 0 && --m_nFactDelay == 0) {
    // Set to -1 so later ticks skip the countdown until a new delay is set.
    m_nFactDelay = -1;
    RunFactStep();
  }
}

void CCalendarMenuWnd::RunFactStep() {
  // Nothing to show: the road still has to come back to the player.
  if (!ShowNextInterestingFact(this, CMD_CAL_FACT_OK)) {
    ProcessMessage(MSG_TRAINER_NEXT, reinterpret_cast<void*>(intptr_t{CMD_CAL_FACT_OK}), 0);
  }
}

// The diploma is offered only while in after-training mode; otherwise this returns 0.
int32_t CCalendarMenuWnd::CheckTrainingDiploma() { return m_bBtMode ? OpenTrainingDiplomaIfDue() : 0; }

// Collects the day's trainings from bt_history and writes them into a cleared "cal_trainer_info"
// profile section as numbered type/value pairs taken from the "calendar_trainer_info" template. It
// then shows them in the trainer's message box with an OK button. It returns early when the
// history, trainer, manager, template or section is missing.
void CCalendarMenuWnd::ShowDayDetails(int32_t day) {
  const SMonth month = MonthFromIndex(m_nMonthIndex);
  const int32_t date = month.year * 10000 + month.month * 100 + day;
  const SIniSectionInfo* history = Profile().FindSection("bt_history");
  if (history == nullptr) return;
  const std::vector<STrainingsData> trainings = CollectDayTrainings(history, date);
  CTrainerWnd* trainer = GetTrainer();
  CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  const SIniSectionInfo* templ = GetShellIni().FindSection("calendar_trainer_info");
  if (trainer == nullptr || manager == nullptr || templ == nullptr) return;
  SIniSectionInfo* info = FindOrAddProfileSection(GetShell().ProfileFile(), "cal_trainer_info");
  if (info == nullptr) return;
  info->Clear();
  info->SetBool("debug_mode", 0);
  info->SetBool("word_wrap", 1);
  info->SetBool("no_loc_mode", 1);
  int32_t item = 0;
  // Items are numbered from 1: the first call writes 1_type and 1_value, the second 2_type and
  // 2_value, and item ends as the count saved in item_count.
  const auto addItem = [&](const char* typeKey, const CString& value) {
    ++item;
    char key[24];
    std::snprintf(key, sizeof key, "%d_type", item);
    if (const char* type = templ->GetValue(typeKey)) info->SetValue(key, type);
    std::snprintf(key, sizeof key, "%d_value", item);
    info->SetString(key, value);
  };
  const auto format = [&](const char* valueKey, std::initializer_list<CFormatArg> args) {
    CString pattern;
    templ->GetString(valueKey, &pattern, 1);
    return FormatFromData(pattern.GetString(), args);
  };
  addItem("1_type", format("1_value", {day, m_strMonthName, month.year}));
  const bool shortPoints = templ->GetBool("short_points", 0) != 0;
  int32_t number = static_cast<int32_t>(trainings.size());
  // Trainings are walked in reverse of CollectDayTrainings' order, with number counting down from
  // the total, so 3 trainings get headers 3, 2, 1.
  for (auto training = trainings.rbegin(); training != trainings.rend(); ++training, --number) {
    addItem("2_type", format("2_value", {number}));
    for (const auto& result : training->results) {
      // result[0] is the game id and result[1] the score. A result whose game the manager cannot
      // find is left out together with its score.
      const SMiniGameDescription* game = manager->FindGame(static_cast<uint32_t>(result[0]));
      if (game == nullptr) continue;
      addItem("3_type", game->name);
      CString score;
      FormatValueWithUnits(score, result[1], shortPoints ? 0 : 1, 1);
      addItem("4_type", score);
    }
  }
  info->SetInt("item_count", item);

  CTrainerMsgBox& box = trainer->MsgBox();
  trainer->Show(1);
  box.ClearMsg(0);
  box.SetMsgText(0, info, 0);
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, this, L"OK", CMD_CAL_DAY_INFO_OK, 1, ETrainerButtonRole::kCloses);
  box.ShowMsg(0);
}

// The base class gets the first chance at each message. Day commands open the details, except in
// after-training mode. The day-info OK hides the box and removes "cal_trainer_info". The fact OK
// hides the box, checks for a diploma, ends the mode and, with no diploma, returns to brain
// training.
int32_t CCalendarMenuWnd::ProcessMessage(int32_t message, void* p, intptr_t n) {
  if (CeMenuWnd::ProcessMessage(message, p, n) == CE_MSG_HANDLED) return CE_MSG_HANDLED;
  // The trainer's box hands its button id over in p.
  const intptr_t button = reinterpret_cast<intptr_t>(p);
  // Day ids run from IDC_CAL_DAY+1 to IDC_CAL_DAY+31, so n minus IDC_CAL_DAY is a day from 1 to
  // 31.
  if (message == CEM_COMMAND && n > IDC_CAL_DAY && n <= IDC_CAL_DAY + 31 && !m_bBtMode) {
    ShowDayDetails(static_cast<int32_t>(n - IDC_CAL_DAY));
  } else if (message == MSG_TRAINER_NEXT && button == CMD_CAL_DAY_INFO_OK) {
    if (CTrainerWnd* trainer = GetTrainer()) {
      trainer->MsgBox().ClearMsg(0);
      trainer->MsgBox().HideMsg();
    }
    // RemoveSection takes a position, so the index is looked up first; a negative index means the
    // section is absent.
    const int position = Profile().FindSectionIndex("cal_trainer_info");
    if (position >= 0) Profile().RemoveSection(position);
  } else if (message == MSG_TRAINER_NEXT && button == CMD_CAL_FACT_OK) {
    if (CTrainerWnd* trainer = GetTrainer()) {
      trainer->MsgBox().ClearMsg(0);
      trainer->MsgBox().HideMsg();
    }
    // The diploma check comes before EndAfterTrainingMode because CheckTrainingDiploma acts only
    // while m_bBtMode is still set.
    const bool diploma = CheckTrainingDiploma() != 0;
    if (m_bBtMode) EndAfterTrainingMode();
    // May replace this screen: nothing of it is touched afterwards.
    if (!diploma) GetShell().ActivateMenu(IDM_BRAIN_TRAIN, 0);
  }
  return CE_MSG_NOT_HANDLED;
}

int32_t CCalendarMenuWnd::OnCommand(int32_t commandId, CeMenuWndCtrl*) {
  // During after-training mode every command is ignored; afterwards the arrows move one month and
  // the tabs open their menus. It always returns 0.
  if (m_bBtMode) return 0;
  switch (commandId) {
    case CMD_CAL_PREV_MONTH:
      BuildMonthPage(m_nMonthIndex - 1);
      break;
    case CMD_CAL_NEXT_MONTH:
      BuildMonthPage(m_nMonthIndex + 1);
      break;
    case CMD_CAL_AWARDS:
      GetShell().ActivateMenu(IDM_AWARDS_LIST, 0);
      break;
    case CMD_CAL_BM_STAT:
      GetShell().ActivateMenu(IDM_GRAPHICS, 0);
      break;
    case CMD_CAL_FACTS:
      GetShell().ActivateMenu(IDM_FACTS, 0);
      break;
    case CMD_CAL_PLAY:
      GetShell().ActivateMenu(IDM_BRAIN_TRAIN, 0);
      break;
    case CMD_CAL_SETTINGS:
      GetShell().ActivateMenu(IDM_PROFILES, 0);
      break;
    default:
      break;
  }
  return 0;
}

void CCalendarMenuWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  // The cached ground is blitted first so the base class draws the child buttons over it.
  if (m_BackSurface.GetWidth() > 0) surface->Blit(x, y, &m_BackSurface);
  CeMenuWnd::Paint(surface, x, y, param);
}

// Reports the whole window as opaque only when the cached ground is at least as large as the
// window; otherwise the base class decides.
efcRect CCalendarMenuWnd::OpaqueGround() const {
  // Copied without the colour key: every pixel of it is laid.
  if (m_BackSurface.GetWidth() >= static_cast<uint32_t>(GetWidth()) &&
      m_BackSurface.GetHeight() >= static_cast<uint32_t>(GetHeight())) {
    return efcRect{0, 0, GetWidth(), GetHeight()};
  }
  return CeMenuWnd::OpaqueGround();
}

// Copies the layout's head_text to the trainer's heading. It does nothing without a trainer or a
// layout section.
void CCalendarMenuWnd::UpdateHeadText() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || m_pMenuSection == nullptr) return;
  CString head;
  m_pMenuSection->GetString("head_text", &head, 1);
  trainer->SetHeadText(head.GetString());
}
