// CBrainTrainMenuWnd: the daily training screen in its first form (menu
// IDM_BRAIN_TRAIN when the shell layout has no "b_train2_wnd"). It shows the
// day's progress, one button per game (playable games first, then the
// locked ones), the selected game's details drawn into the cached
// background, two start buttons and the tabs; it runs the day's plan
// (training_plan.h), starts games through the main window and takes their
// results back when it is reactivated.
#pragma once

#include <cstdint>

#include "gui/controls/scroll_wnd.h"
#include "gui/raw_image.h"
#include "gui/screens/menu_wnd.h"
#include "training/results_records.h"
#include "training/training_plan.h"

class CeText;

constexpr int32_t IDC_BT_SCROLLER = 20152;
constexpr int32_t CMD_BT_SCROLL_UP = 20154;
constexpr int32_t CMD_BT_SCROLL_DOWN = 20155;
constexpr int32_t CMD_BT_TAB_TRAIN = 20157;
constexpr int32_t CMD_BT_TAB_MARK = 20158;
constexpr int32_t CMD_BT_TAB_DIARY = 20159;
constexpr int32_t CMD_BT_TAB_SETTINGS = 20160;
constexpr int32_t CMD_BT_START_GAME = 20161;
constexpr int32_t CMD_BT_NEW_TRAINING = 20162;
constexpr int32_t CMD_BT_YES = 20164;
constexpr int32_t CMD_BT_NO = 20165;
constexpr int32_t CMD_BT_OK = 20166;
constexpr int32_t CMD_BT_LEVEL_NEXT = IDC_LEVEL_CHANGES_NEXT;
constexpr int32_t CMD_BT_ALL_DONE = 20169;
constexpr int32_t CMD_BT_PLAY_ANYWAY = 20170;
// Game buttons are 2000 + the record's index in the day's list.
constexpr int32_t IDC_BT_FIRST_GAME = 2000;

class CBrainTrainMenuWnd : public CeMenuWnd {
 public:
  CBrainTrainMenuWnd();
  ~CBrainTrainMenuWnd() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  // CE_E_FAIL without "b_train_wnd".
  int32_t Create(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags) override;
  int32_t ProcessMessage(int32_t message, void* p, intptr_t n) override;
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;
  void UpdateHeadText() override;
  void SetMenuParam(int32_t param) override;

  // 1 when the index names a record and it was selected.
  int32_t SelectGameItem(int32_t index, int32_t focus);
  void ClearSelection();
  int32_t UpdateTrainingProgress();

  CTrainingPlan& Plan() { return m_Plan; }
  CeScrollWnd& Scroller() { return m_Scroller; }
  const CeGLSurface& Background() const { return m_BackSurface; }
  SListGameItem* GetSelItem() const { return m_pSelItem; }
  int32_t GetSelIndex() const { return m_nSelItem; }
  bool IsAllDone() const { return m_bAllDone; }
  int32_t GetItemCount() const { return m_nItemCount; }
  // The level bar's cells last drawn (tests and the benchmark look at them).
  const SLevelBarCells& GetLevelBar() const { return m_LevelBar; }

 private:
  int32_t PrepareBackground();
  void FillGameButtons(CeScrollWnd& list);
  void CreateArrows();
  void DayBoundary();
  void ShowNewPlanMessage();
  void ShowMessage(const char* section, const wchar_t* backCaption, intptr_t backId, intptr_t nextId,
                   int32_t center);
  void StartOrAsk();
  void StartSelectedGame();
  void DrawDetails(const SListGameItem& item);
  void SetUpHelp();
  void FocusList();
  int32_t TabState(int32_t menuId) const;
  void AfterCompletion(int32_t step);

  CTrainingPlan m_Plan;
  CeGLSurface m_BackSurface;
  CeScrollWnd m_Scroller;
  SListGameItem* m_pSelItem = nullptr;
  int32_t m_nSelItem = -1;
  bool m_bAllDone = false;
  int32_t m_nItemCount = 0;
  int32_t m_nLevelChangeIndex = 0;
  CeText* m_pTrainText = nullptr;
  CString m_strTrainInProgress;
  CString m_strTrainComplete;
  CeButton* m_pNewTrainingBtn = nullptr;
  CeButton* m_pScrollUpBtn = nullptr;
  CeButton* m_pScrollDownBtn = nullptr;
  CeButton* m_pStartBtn = nullptr;
  CeButton* m_pStartBtn2 = nullptr;
  CeText* m_pDifficultyText = nullptr;
  CString m_strDifficultyFmt;
  CeText* m_pResultsText = nullptr;
  CString m_strResultsFmt;
  CeText* m_pBlockedText = nullptr;
  CString m_strBlockedFmt;
  efcRect m_rcLogo{};
  SLevelBarCells m_LevelBar;
  // The list could not take the focus while the screen was hidden.
  bool m_bFocusPending = false;
};
