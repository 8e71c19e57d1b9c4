// CBrainTrainMenuWnd: the daily training screen in its first form (menu
// IDM_BRAIN_TRAIN when the shell layout has no "b_train2_wnd"). It shows the
// day's progress, one button per game (playable games first, then the
// locked ones), the selected game's details drawn into the cached
// background, two start buttons and the tabs; it runs the day's plan
// (training_plan.h), starts games through the main window and takes their
// results back when it is reactivated.
#pragma once

#include <cstdint>

#include "training/brain_train_base.h"

class CeText;

constexpr int32_t CMD_BT_SCROLL_UP = 20154;
constexpr int32_t CMD_BT_SCROLL_DOWN = 20155;
constexpr int32_t CMD_BT_TAB_TRAIN = 20157;
constexpr int32_t CMD_BT_TAB_MARK = 20158;
constexpr int32_t CMD_BT_TAB_DIARY = 20159;
constexpr int32_t CMD_BT_TAB_SETTINGS = 20160;

class CBrainTrainMenuWnd : public CBrainTrainBaseWnd {
 public:
  CBrainTrainMenuWnd();
  ~CBrainTrainMenuWnd() override;

  // CE_E_FAIL without "b_train_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;

  int32_t SelectGameItem(int32_t index, int32_t focus) override;
  void ClearSelection();
  int32_t UpdateTrainingProgress() override;

  // The level bar's cells last drawn (tests and the benchmark look at them).
  const SLevelBarCells& GetLevelBar() const { return m_LevelBar; }

 private:
  int32_t PrepareBackground() override;
  void FillGameButtons(CeScrollWnd& list);
  void CreateArrows();
  void OnListReady() override;
  void OnRunAborted() override { FocusList(); }
  void ShowNewPlanMessage() override;
  void StartOrAsk() override;
  void StartSelectedGame();
  void DrawDetails(const SListGameItem& item);
  int32_t TabState(int32_t menuId) const;
  void AfterCompletion(int32_t step);

  CeButton* m_pScrollUpBtn = nullptr;
  CeButton* m_pScrollDownBtn = nullptr;
  CeButton* m_pStartBtn = nullptr;
  // Test, Train, Diary and Options, left to right (null where not made).
  CeButton* m_pTabs[4] = {nullptr, nullptr, nullptr, nullptr};
  CeButton* m_pStartBtn2 = nullptr;
  CeText* m_pDifficultyText = nullptr;
  CString m_strDifficultyFmt;
  CeText* m_pResultsText = nullptr;
  CString m_strResultsFmt;
  CeText* m_pBlockedText = nullptr;
  CString m_strBlockedFmt;
  efcRect m_rcLogo{};
  SLevelBarCells m_LevelBar;
};
