// What both daily training forms share (see brain_train_base.h).
#include "app/shell.h"
#include "training/brain_train_base.h"

#include <algorithm>
#include <utility>

#include "app/app_ids.h"
#include "app/application.h"
#include "app/error_box.h"
#include "app/minigames_hook.h"
#include "app/menu_manager.h"
#include "app/profiles.h"
#include "app/trainer_wnd.h"
#include "foundation/checked_format.h"
#include "foundation/result_codes.h"
#include "gui/controls/button.h"
#include "gui/controls/scroller.h"
#include "gui/controls/text.h"
#include "gui/sprite.h"
#include "resources/app_context.h"
#include "resources/ini_parser.h"
#include "training/minigames_manager.h"
#include "training/training_history.h"

// The plan is told which training form it serves. Every other member starts at its in-class
// default, so there is no selected record (index -1) and the day is not done.
CBrainTrainBaseWnd::CBrainTrainBaseWnd(ETrainingForm form) : m_Plan(form) {}

CBrainTrainBaseWnd::~CBrainTrainBaseWnd() {
  // The scroller's buttons go with it; the records must not point at them.
  m_pSelItem = nullptr;
  // The plan's records are freed only after m_pSelItem, which points into them, has been dropped.
  m_Plan.FreeGamesList();
}

// Raw keys are never taken here, so they go on to the next handler.
int32_t CBrainTrainBaseWnd::OnRawKeyDown(int32_t, int32_t) { return CE_KEY_NOT_TAKEN; }

int32_t CBrainTrainBaseWnd::CreateScreen(int32_t id, const efcRect& rect, CeWnd* parent, uint32_t flags,
                                         const char* layoutName) {
  // The menu window is made first so that LoadLayout can fill m_pMenuSection. A nonzero result and
  // a missing section both fail the screen.
  CeMenuWnd::Create(id, rect, parent, flags);
  if (LoadLayout(&GetShellIni(), layoutName) != 0 || m_pMenuSection == nullptr) return CE_E_FAIL;
  m_Plan.SetProfileFile(GetShell().ProfileFile());
  CreateProgressLine();
  ClearTabStops();
  // ClearTabStops ran just before, so the trainer's top-bar buttons open the focus chain and this
  // screen's own stops follow them.
  if (CTrainerWnd* trainer = GetTrainer()) trainer->TopWnd().AddButtonsToFocusChain(this);
  return 0;
}

int32_t CBrainTrainBaseWnd::FinishCreate(SScrollerParts& parts) {
  // The background and the games list are ready before BuildScroller runs its fill, so the buttons
  // are built from the current records. The day boundary runs once the list exists, so a new plan
  // is shown over a filled column.
  PrepareBackground();
  m_Plan.UpdateGamesList(CurrentRegistry());
  if (BuildScroller(this, m_pMenuSection, parts) != 0) return CE_E_FAIL;
  AddTabStop(&m_Scroller);
  if (m_pNewTrainingBtn) AddTabStop(m_pNewTrainingBtn);
  FocusList();
  DayBoundary();
  UpdateTrainingProgress();
  OnListReady();
  // The first record is selected only when nothing earlier, such as the progress update, made a
  // selection.
  if (m_pSelItem == nullptr) SelectGameItem(0, 1);
  SetUpHelp(HelpSection());
  return 0;
}

void CBrainTrainBaseWnd::DayBoundary() {
  // m_bAllDone is read again after TryNewDay, so a message opened below sees the state of the new
  // plan.
  const EDayBoundary boundary = m_Plan.TryNewDay(CurrentRegistry());
  m_bAllDone = m_Plan.IsComplete();
  switch (boundary) {
    case EDayBoundary::Failed:
      ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:TryCreateNew_DailyTrainingList()",
                        CString(L"Error create brain_train section."));
      break;
    case EDayBoundary::NewPlan:
      ShowNewPlanMessage();
      break;
    case EDayBoundary::AskUnfinished:
      // Yes is the left (back) button, so its answer comes back to this screen as MSG_TRAINER_BACK
      // carrying CMD_BT_YES.
      ShowMessage("b_train_create_new_train", L"Yes", ETrainerButtonRole::kForward, CMD_BT_YES, L"No",
                  ETrainerButtonRole::kRefuses, CMD_BT_NO, 0);
      break;
    default:
      break;
  }
}

void CBrainTrainBaseWnd::StartNewTraining() {
  // This follows the same order as FinishCreate but keeps the scroller that already exists;
  // UpdateTrainingProgress refills it.
  m_Plan.Reset();
  PrepareBackground();
  m_Plan.UpdateGamesList(CurrentRegistry());
  DayBoundary();
  UpdateTrainingProgress();
  // std::max turns "nothing selected" (-1) into record 0, so a reset always ends with a selection
  // when the list has records.
  SelectGameItem(std::max(m_nSelItem, 0), 1);
}

bool CBrainTrainBaseWnd::HasDaySection() {
  // The section is created when it is absent. Only a null answer counts as failure, and the player
  // sees the error box on every such call.
  if (FindOrAddProfileSection(GetShell().ProfileFile(), "brain_train") != nullptr) return true;
  ShowShellErrorBox(IDW_NOTICE_BOX, L"Err:UpdateGamesList()", CString(L"Error create brain_train section."));
  return false;
}

void CBrainTrainBaseWnd::ShowDayEnd(std::function<void()> show) {
  // During a result intake the show waits in m_DayEndShow, so it runs only after the run was
  // counted and saved.
  if (m_bTakingResult) {
    m_DayEndShow = std::move(show);
    return;
  }
  GetShell().WhenSaved(this, std::move(show));
}

void CBrainTrainBaseWnd::AcceptRunResult(int32_t param) {
  // The flag brackets the whole intake, so a day-end show raised by UpdateTrainingProgress inside
  // it is parked instead of sent on.
  m_bTakingResult = true;
  bool counted = false;
  const int32_t index = TakeRunResult(param, &counted);
  // The list and the progress line are rebuilt only when the day's done count moved.
  if (counted) UpdateTrainingProgress();
  SelectGameItem(index, 1);
  FocusList();
  EndRunResult(param);
  m_bTakingResult = false;
  if (m_DayEndShow) {
    // The day that ended is kept before it is told.
    if (param != MGR_SCORED) GetShell().SaveAll();
    // std::exchange empties m_DayEndShow, so the parked show is handed over once.
    GetShell().WhenSaved(this, std::exchange(m_DayEndShow, nullptr));
  }
}

void CBrainTrainBaseWnd::CreateProgressLine() {
  m_pTrainText = CreateText("b_train_train_train_text", 0);
  m_pMenuSection->GetString("train_in_progress", &m_strTrainInProgress, 1);
  m_pMenuSection->GetString("train_in_complete", &m_strTrainComplete, 1);
  m_pNewTrainingBtn = CreateButton("b_train_new_training_btn", CMD_BT_NEW_TRAINING, 0, 2, 0, 1);
}

void CBrainTrainBaseWnd::UpdateProgressLine() {
  if (m_pTrainText) {
    // For example, with 3 of 5 games done the in-progress format gets {3, 5}. The complete format
    // gets one empty argument.
    CString line = m_bAllDone ? FormatFromData(m_strTrainComplete.GetString(), {L""})
                              : FormatFromData(m_strTrainInProgress.GetString(),
                                               {m_Plan.DoneCount(), m_Plan.ItemsCount()});
    m_pTrainText->SetText(line);
  }
  // The new-training button is offered only once the whole day is done.
  if (m_pNewTrainingBtn) m_pNewTrainingBtn->Show(m_bAllDone ? 1 : 0);
}

void CBrainTrainBaseWnd::ShowMessage(const char* section, const wchar_t* backCaption, ETrainerButtonRole backRole,
                                     intptr_t backId, const wchar_t* nextCaption, ETrainerButtonRole nextRole,
                                     intptr_t nextId, int32_t center) {
  CTrainerWnd* trainer = GetTrainer();
  // Without a trainer nothing is shown, so no answer will come back for these ids.
  if (trainer == nullptr) return;
  CTrainerMsgBox& box = trainer->MsgBox();
  trainer->Show(1);
  box.ClearMsg(0);
  box.SetMsgText(0, &GetShellIni(), section);
  box.SetMsgBackBtn(0, backCaption ? 1 : 0, this, backCaption, backId, center, backRole);
  box.SetMsgNextBtn(0, 1, this, nextCaption, nextId, center, nextRole);
  box.ShowMsg(0);
}

void CBrainTrainBaseWnd::HideMessage() {
  if (CTrainerWnd* trainer = GetTrainer()) {
    trainer->MsgBox().ClearMsg(0);
    trainer->MsgBox().HideMsg();
  }
}

int32_t CBrainTrainBaseWnd::OnCommand(int32_t commandId, CeMenuWndCtrl*) {
  // Answers 1 for a handled command and 0 to let the caller carry on.
  switch (commandId) {
    case CMD_BT_START_GAME:
      StartOrAsk();
      return 1;
    case CMD_BT_NEW_TRAINING:
      StartNewTraining();
      return 1;
    default:
      return 0;
  }
}

void CBrainTrainBaseWnd::SetMenuParam(int32_t param) {
  CeMenuWnd::SetMenuParam(param);
  SetUpHelp(HelpSection());
  // The form's abort hook runs before AcceptRunResult takes the aborted run's result.
  if (param == MGR_ABORTED) OnRunAborted();
  AcceptRunResult(param);
}

void CBrainTrainBaseWnd::SetUpHelp(const char* section) {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr) return;
  // Whatever FindSection answers goes straight to the trainer, found or not.
  trainer->SetHelpMsg(GetShellIni().FindSection(section));
}

void CBrainTrainBaseWnd::FocusList() {
  // Created, or reactivated after a game, the screen is still hidden: the
  // list takes the focus on the first tick it is shown. A message the
  // screen opened meanwhile (the day's greeting, built in the same frame
  // as the screen when a player is loaded from the profile screen) keeps
  // the focus on its answer until it closes.
  CTrainerWnd* trainer = GetTrainer();
  const bool messageUp = trainer != nullptr && trainer->MsgBox().IsShown();
  // The focus stays pending while a message is up or while the list could not take the focus.
  // OnTimer then retries.
  m_bFocusPending = messageUp || FocusTabStop(&m_Scroller, 1) == 0;
  // The scroller becomes the trainer's active game window even while the focus is still pending.
  if (trainer != nullptr) trainer->SetActiveGameWnd(&m_Scroller, 0);
}

void CBrainTrainBaseWnd::OnTimer(int32_t tickMs) {
  CeMenuWnd::OnTimer(tickMs);
  // Retries run only while a focus is pending and the whole screen chain is shown.
  if (!m_bFocusPending || !IsShownRecursively()) return;
  // A message on the screen keeps the focus on its buttons; its closing
  // leaves the focus free for the list.
  CTrainerWnd* trainer = GetTrainer();
  if (trainer != nullptr && trainer->MsgBox().IsShown()) return;
  FocusList();
  m_bFocusPending = false;
}

int32_t CBrainTrainBaseWnd::TakeRunResult(int32_t param, bool* counted) {
  const int32_t doneBefore = m_Plan.DoneCount();
  const int32_t index = m_Plan.TakeResult(param, CurrentRegistry());
  *counted = m_Plan.DoneCount() != doneBefore;
  return index;
}

void CBrainTrainBaseWnd::EndRunResult(int32_t param) {
  m_nMenuParam = 0;
  GetShell().ForgetMenuParam();
  // Only a scored run saves here. Other results are saved by AcceptRunResult when a day end waits.
  if (param == MGR_SCORED) GetShell().SaveAll();
}

void CBrainTrainBaseWnd::Paint(E2DSurface* surface, int32_t x, int32_t y, int32_t param) {
  // An empty cached surface (width 0) is skipped, and the children still paint.
  if (m_BackSurface.GetWidth() > 0) surface->Blit(x, y, &m_BackSurface);
  CeMenuWnd::Paint(surface, x, y, param);
}

void CBrainTrainBaseWnd::UpdateHeadText() {
  CTrainerWnd* trainer = GetTrainer();
  if (trainer == nullptr || m_pMenuSection == nullptr) return;
  CString head;
  m_pMenuSection->GetString("head_text", &head, 1);
  trainer->SetHeadText(head.GetString());
}

int32_t ShowNextInterestingFact(CeWnd* target, int32_t okCommand) {
  CTrainerWnd* trainer = GetTrainer();
  // No fact is offered without a live trainer. The caller then goes on at once.
  if (trainer == nullptr || !IsValidWnd(trainer)) return 0;
  SIniSectionInfo* profileFacts =
      FindOrAddProfileSection(GetShell().ProfileFile(), "interesting_facts");
  SIniSectionInfo* plan = GetAppContext().m_Profile.FindSection("brain_train");
  const SIniSectionInfo* layoutFacts = GetShellIni().FindSection("interesting_facts");
  if (profileFacts == nullptr || plan == nullptr || layoutFacts == nullptr) return 0;
  const SFactStep step = OpenNextFact(profileFacts, plan, layoutFacts);
  // A skipped step means there is nothing new to tell, and 0 lets the caller move on.
  if (step.skip) return 0;
  CString text;
  if (step.allFacts) {
    layoutFacts->GetString("all_facts", &text, 1);
    ReplaceFactCharacters(text);
  } else {
    text = FactText(layoutFacts, step.number);
  }
  CTrainerMsgBox& box = trainer->MsgBox();
  trainer->Show(1);
  box.ClearMsg(0);
  // Both parameters are added before SetMsgText takes the text section, as in ShowNewPlanMessage.
  box.AddMsgParam(0, L"@FACT", text.GetString(), -1);
  box.AddMsgParam(0, L"@BLANK", L"", -1);
  box.SetMsgText(0, &GetShellIni(), "interesting_fact_trainer");
  // No back button is offered, so the only answer is the OK aimed at `target`.
  box.SetMsgBackBtn(0, 0, nullptr, nullptr, 0, 0, ETrainerButtonRole::kGoesBack);
  box.SetMsgNextBtn(0, 1, target, L"OK", okCommand, 1, ETrainerButtonRole::kCloses);
  box.ShowMsg(0);
  return 1;
}

int32_t OpenTrainingDiplomaIfDue() {
  // Without the diploma screen the diploma is never due, so the road ends on
  // the training screen instead of stalling.
  if (!HasMenuScreen(IDM_DIPLOMA)) return 0;
  const CMiniGames_ManagerWnd* manager = GetMiniGamesManager();
  if (manager == nullptr) return 0;
  // Whether the diploma is due comes from the profile file, the manager's total game count and the
  // current registry together.
  if (!TrainingDiplomaDue(GetShell().ProfileFile(), manager->GetTotalGamesCount(),
                          CurrentRegistry())) {
    return 0;
  }
  GetShell().ActivateMenu(IDM_DIPLOMA, DIPLOMA_BT);
  return 1;
}

void DrawLevelBar(E2DSurface* target, const SIniSectionInfo* section, const SLevelBarCells& cells) {
  efcRect rect{};
  // Without the rect no bar is drawn at all.
  if (!section->GetRect("lev_dif_item_rect", &rect)) return;
  CeGLSprite full;
  CeGLSprite half;
  section->LoadSprite(&full, "lev_dif_item_img", 0);
  section->LoadSprite(&half, "lev_dif_item2_img", 0);
  int32_t width = 0;
  int32_t height = 0;
  full.GetSize(0, &width, &height);
  int32_t x = rect.left;
  // Cells advance by the full picture's width. For example, left 100, width 12 and three full
  // cells draw at 100, 112 and 124, and a half cell then goes at 136.
  for (int32_t i = 0; i < cells.full; ++i, x += width) full.Draw(target, 0, x, rect.top, nullptr, EFX_COLORKEY);
  if (cells.half) half.Draw(target, 0, x, rect.top, nullptr, EFX_COLORKEY);
}
