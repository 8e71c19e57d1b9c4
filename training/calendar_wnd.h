// CCalendarMenuWnd: one month of the player's daily training (menu
// IDM_CALENDAR). Every day with completed trainings carries a tick button
// with their number; tapping it lists that day's trainings, games and scores
// in the trainer's box. Opened after a completed training (parameter
// CALENDAR_AFTER_TRAINING) it takes no input, animates the day's tick and its
// new count, opens the next interesting fact and then leads to the training
// diploma or back to the daily training.
#pragma once

#include <cstdint>
#include <vector>

#include "gui/raw_image.h"
#include "gui/screens/menu_wnd.h"
#include "gui/sprite.h"

class CeButton;
class CeGLFont;

constexpr int32_t CMD_CAL_PREV_MONTH = 20173;
constexpr int32_t CMD_CAL_NEXT_MONTH = 20174;
constexpr int32_t CMD_CAL_STAT_TAB = 20175;
constexpr int32_t CMD_CAL_FACTS = 20176;
constexpr int32_t CMD_CAL_BM_STAT = 20177;
constexpr int32_t CMD_CAL_AWARDS = 20178;
constexpr int32_t CMD_CAL_BT_STAT = 20179;
constexpr int32_t CMD_CAL_PLAY = 20180;
constexpr int32_t CMD_CAL_SETTINGS = 20181;
constexpr int32_t CMD_CAL_FACT_OK = 20182;
constexpr int32_t CMD_CAL_DAY_INFO_OK = 20183;
// Day buttons are 20410 + the day of the month.
constexpr int32_t IDC_CAL_DAY = 20410;

class CCalendarMenuWnd : public CeMenuWnd {
 public:
  static constexpr int32_t kDefaultBtModeDelay = 30;
  static constexpr int32_t kFactDelayTicks = 14;
  // The longest the appearing animation of the day's tick is waited for.
  static constexpr int32_t kMaxAnimationTicks = 90;
  // The layout of a training day's button (the day just trained has its own).
  static constexpr const char* kPlainDayStyle = "calendar_day_btn";

  CCalendarMenuWnd();
  ~CCalendarMenuWnd() override;

  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  // CE_E_FAIL without "calendar_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;
  void UpdateHeadText() override;
  void SetMenuParam(int32_t param) override;
  // The month's picture is copied over the whole screen, once it is as large.
  efcRect OpaqueGround() const override;

  // 1 when the page was built.
  int32_t BuildMonthPage(int32_t monthIndex);
  void ClearDayButtons();
  // 1 when it opened the training diploma.
  int32_t CheckTrainingDiploma();

  int32_t GetMonthIndex() const { return m_nMonthIndex; }
  bool InAfterTrainingMode() const { return m_bBtMode; }
  int32_t GetActiveDate() const { return m_nActiveDate; }
  const std::vector<CeButton*>& DayButtons() const { return m_arrDayBtns; }
  CeButton* GetAnimButton() const { return m_pAnimBtn; }
  // The count drawn last for the active day (tests watch it step up).
  int32_t GetShownActiveCount() const { return m_nShownActiveCount; }
  const CeGLSurface& Background() const { return m_BackSurface; }

 private:
  // Where the count of trainings is written in a day's cell.
  struct SCountStyle {
    CeGLFont* font = nullptr;
    efcRect place{};
  };

  bool AnimationEnded();
  void ShowDayDetails(int32_t day);
  void RunFactStep();
  void SetInput(bool on);
  void EndAfterTrainingMode();
  SCountStyle CountStyle();
  void DrawCount(int32_t count, const efcRect& cell, const SCountStyle& style);
  void SetUpHelp();
  // The rectangle of the screen a month is drawn in: the panel
  // ("back_rect"), else the whole screen.
  efcRect PageRect() const;

  // The day buttons of a page are taken over by the next one (relabelled,
  // moved, given the new day's id) instead of being made again: paging
  // would otherwise make and destroy up to 31 windows every time.
  // SetAsideDayButtons keeps those that can be taken over and destroys the
  // rest; PlaceDayButton hands out the next kept one (a fresh one when none
  // is left, or for the day just trained, which has its own style);
  // DestroySpareDayButtons destroys those the page did not need.
  bool CanTakeOver(const CeButton* button) const;
  void SetAsideDayButtons();
  // Null when the button could not be made.
  CeButton* PlaceDayButton(int32_t day, const efcRect& cell, bool animated);
  void DestroySpareDayButtons();

  int32_t m_nMonthIndex = 0;
  CeGLSurface m_BackSurface;
  CeGLSurface m_PanelSurface;
  efcRect m_rcBack{};
  efcRect m_rcDay{};
  int32_t m_nToday = 0;
  int32_t m_nActiveDate = 0;
  CString m_strMonthName;
  bool m_bBtMode = false;
  int32_t m_nBtModeDelay = kDefaultBtModeDelay;
  CeButton* m_pAnimBtn = nullptr;
  int32_t m_nAnimCount = 0;
  int32_t m_nAnimTicks = 0;
  int32_t m_nShownActiveCount = -1;
  int32_t m_nFactDelay = -1;
  std::vector<CeButton*> m_arrDayBtns;
  // Only while a page is built: the buttons of the page before it.
  std::vector<CeButton*> spareDays_;
  size_t nextSpareDay_ = 0;
  CeGLSprite m_sprTick;
  CeGLSprite m_sprCurDate;
};
