// CBrainTrainBaseWnd: what both forms of the daily training screen share
// (brain_train_wnd.h, brain_train2_wnd.h): the day's plan, the cached
// background, the scrolling list of games, the progress line with its
// new-training button, the trainer's messages and help slot, the intake of a
// finished run's result and the reset. Also the road after a completed day
// that the second form and the calendar share: the next interesting fact and
// the training diploma.
#pragma once

#include <cstdint>

#include "app/trainer_msgbox.h"
#include "gui/controls/scroll_wnd.h"
#include "gui/raw_image.h"
#include "gui/screens/menu_wnd.h"
#include "training/results_records.h"
#include "training/training_plan.h"

class CeButton;
class CeText;
class CTrainerWnd;
struct SScrollerParts;

constexpr int32_t IDC_BT_SCROLLER = 20152;
constexpr int32_t CMD_BT_START_GAME = 20161;
constexpr int32_t CMD_BT_NEW_TRAINING = 20162;
constexpr int32_t CMD_BT_OK = 20166;
constexpr int32_t CMD_BT_LEVEL_NEXT = IDC_LEVEL_CHANGES_NEXT;
constexpr int32_t CMD_BT_ALL_DONE = 20169;
constexpr int32_t CMD_BT_YES = 20164;
constexpr int32_t CMD_BT_NO = 20165;
constexpr int32_t CMD_BT_PLAY_ANYWAY = 20170;
// Game buttons are 2000 + the record's index in the day's list.
constexpr int32_t IDC_BT_FIRST_GAME = 2000;

class CBrainTrainBaseWnd : public CeMenuWnd {
 public:
  explicit CBrainTrainBaseWnd(ETrainingForm form);
  ~CBrainTrainBaseWnd() override;

  int32_t OnRawKeyDown(int32_t rawClass, int32_t deviceKey) override;
  // The start and new-training commands; the first form adds its tabs.
  int32_t OnCommand(int32_t commandId, CeMenuWndCtrl* entry) override;
  // Reactivation: the help, then the finished run's result.
  void SetMenuParam(int32_t param) override;
  void Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) override;
  void OnTimer(int32_t tickMs) override;
  void UpdateHeadText() override;

  CTrainingPlan& Plan() { return m_Plan; }
  CeScrollWnd& Scroller() { return m_Scroller; }
  const CeGLSurface& Background() const { return m_BackSurface; }
  SListGameItem* GetSelItem() const { return m_pSelItem; }
  int32_t GetSelIndex() const { return m_nSelItem; }
  bool IsAllDone() const { return m_bAllDone; }
  int32_t GetItemCount() const { return m_nItemCount; }

  // 1 when the index names a record and it was selected.
  virtual int32_t SelectGameItem(int32_t index, int32_t focus) = 0;
  virtual int32_t UpdateTrainingProgress() = 0;

 protected:
  // The start of both forms' Create: the menu window, its layout, the plan's
  // profile file, the progress line and the tab order opened by the trainer's
  // top bar. CE_E_FAIL without the layout section.
  int32_t CreateScreen(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags, const char* layoutName);
  // The end of both forms' Create, once their own controls exist: the
  // background, the list of the day's games, the day boundary, the progress,
  // the first selection and the help. CE_E_FAIL when the list cannot be made.
  int32_t FinishCreate(SScrollerParts& parts);
  virtual int32_t PrepareBackground() = 0;
  // A new day's plan (its message), or the first form's question about an
  // unfinished one.
  void DayBoundary();
  virtual void ShowNewPlanMessage() = 0;
  // The new-training button: a fresh plan, kept on the selected game.
  void StartNewTraining();
  // False, after telling the player, when the day's section cannot be made.
  bool HasDaySection();
  // Between the progress and the first selection, once the list knows
  // whether it scrolls.
  virtual void OnListReady() {}
  // A run ended by the player, before its result is taken.
  virtual void OnRunAborted() {}
  // The selected game started, or the form's question before it.
  virtual void StartOrAsk() = 0;
  // The progress line and the (hidden) new-training button.
  void CreateProgressLine();
  void UpdateProgressLine();
  // Slot 0 of the trainer's box with a text section and its buttons, both
  // aimed at this screen, each with its role; no back caption hides the
  // left button. The box takes the captions when it is shown, so both are
  // set before.
  void ShowMessage(const char* section, const wchar_t* backCaption, ETrainerButtonRole backRole, intptr_t backId,
                   const wchar_t* nextCaption, ETrainerButtonRole nextRole, intptr_t nextId, int32_t center);
  void HideMessage();
  void SetUpHelp(const char* section);
  // The trainer's help text of the form.
  virtual const char* HelpSection() const { return "b_train_help"; }
  void FocusList();
  // Counts a finished run (the menu parameter) once and answers the index of
  // the game to select; `counted` tells whether the day's count moved.
  int32_t TakeRunResult(int32_t param, bool* counted);
  // Saves after a scored run; the parameter is one-shot so a restored
  // profile does not count the run again.
  void EndRunResult(int32_t param);
  // A run's result on reactivation: counted, its game selected and the
  // list focused, then saved.
  void AcceptRunResult(int32_t param);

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
  // The list could not take the focus while the screen was hidden.
  bool m_bFocusPending = false;
};

// A game's level bar: `cells` full and half pictures ("lev_dif_item_img",
// "lev_dif_item2_img") side by side from "lev_dif_item_rect"'s corner.
void DrawLevelBar(E2DSurface* target, const SIniSectionInfo* section, const SLevelBarCells& cells);

// The fact step after a completed day: shows the next interesting fact in
// slot 0 with an OK (`okCommand`) aimed at `target` and answers 1; answers
// 0 when there is nothing to show (every fact was opened before, or the
// sections are missing), and the caller goes on at once.
int32_t ShowNextInterestingFact(CeWnd* target, int32_t okCommand);
// Opens the training diploma when it is due (and the diploma screen is in
// the build); 1 when it did.
int32_t OpenTrainingDiplomaIfDue();
