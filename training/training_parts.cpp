// The training folder's registrations: see training_parts.h.
#include "training/training_parts.h"

#include "app/app_ids.h"
#include "app/menu_manager.h"
#include "app/trainer_host.h"
#include "app/trainer_msgbox.h"
#include "training/awards_list_wnd.h"
#include "training/brain_mark_wnd.h"
#include "training/brain_train2_wnd.h"
#include "training/brain_train_wnd.h"
#include "training/calendar_wnd.h"
#include "training/facts_wnd.h"
#include "training/first_start_wnd.h"
#include "training/graphics_wnd.h"
#include "training/results_panel.h"

namespace {

// Builds the screen for one of the ids registered below. The brain-train id has two forms, chosen
// by secondForm, and any other id gives null.
CeMenuWnd* MakeTrainingScreen(int32_t menuId, bool secondForm) {
  switch (menuId) {
    case IDM_BRAIN_TRAIN:
      if (secondForm) return new CBrainTrain2MenuWnd;
      return new CBrainTrainMenuWnd;
    case IDM_CALENDAR:
      return new CCalendarMenuWnd;
    case IDM_FACTS:
      return new CInterestingFactsMenuWnd;
    case IDM_BRAIN_MARK:
      return new CBrainMarkMenuWnd;
    case IDM_FIRST_START:
      return new CFirstStartWnd;
    case IDM_GRAPHICS:
      return new CGraphicsMenuWnd;
    case IDM_AWARDS_LIST:
      return new CAwardsListMenuWnd;
    default:
      return nullptr;
  }
}

}  // namespace

// The mini-games manager itself is made by the program's maker.
void RegisterTrainingParts() {
  // The results panel is registered under its own panel kind, apart from the menu screens.
  RegisterTrainerPanel(TP_RESULTS, &MakeResultsPanel);
  // Every id gets the same factory, which switches on the id again, so a new screen needs both an
  // entry here and a case above.
  for (int32_t id : {IDM_BRAIN_TRAIN, IDM_CALENDAR, IDM_FACTS, IDM_BRAIN_MARK, IDM_FIRST_START, IDM_GRAPHICS,
                     IDM_AWARDS_LIST}) {
    RegisterMenuScreen(id, &MakeTrainingScreen);
  }
}
