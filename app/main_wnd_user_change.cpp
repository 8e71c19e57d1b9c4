// The one road by which the choice at the start, the profile screen and the
// intro change the player (IShell::ChangeUser): the load, what follows a
// profile that cannot be used, and the player's screens brought back. Each
// screen once answered a failed load its own way; the player now meets the
// same boxes and the same way back wherever they chose.
#include <vector>

#include "app/app_ids.h"
#include "app/error_box.h"
#include "app/main_wnd.h"
#include "app/menu_manager.h"
#include "app/profile_list.h"
#include "app/profiles.h"
#include "app/trainer_msgbox.h"
#include "app/trainer_wnd.h"
#include "gui/screens/menu_wnd.h"

EUserChange CMainWnd::ChangeUser(int32_t index) {
  if (m_bClosing) return EUserChange::kNoShell;
  const int32_t previous = GetActiveUser().index;
  CTrainerWnd* trainer = GetTrainer();
  // The screen being left named the trainer's active window.
  if (trainer != nullptr) trainer->SetActiveGameWnd(nullptr, 0);
  if (index == previous) {
    // The loaded player chosen again stays loaded (the load leaves them be):
    // their state is saved as they leave it and their screens come back from
    // it. Closed and read again from the disk, a save that did not get there
    // would bring back the screens saved before and lose what was played
    // since.
    SaveUserState(1, 1);
  } else {
    CloseUser();
  }
  const int32_t result = LoadUserSettings(index, 0);
  if (result == PROFILE_UNREADABLE || result == PROFILE_CANNOT_OPEN) {
    // The load told the player why (and kept a damaged file aside, off the
    // list); the other players are fine, so the game goes on without it.
    if (previous > 0 && previous != index) {
      // The player who was playing comes back on a fresh list; were even
      // they lost, the start decides again with whoever is left.
      const bool back = LoadUserSettings(previous, 0) >= 0;
      ActivateMenu(back ? IDM_PROFILES : IDM_INTRO, 0);
      return EUserChange::kNotLoaded;
    }
    std::vector<SListedProfile> left;
    ListProfiles(&left);
    if (!left.empty() && trainer != nullptr) {
      trainer->Show(1);
      trainer->MsgBox().ClearMsg(0);
      // Under the box that says why, which keeps the keys until answered.
      trainer->MsgBox().ShowMsg(TP_SELECT_PROFILE);
    } else {
      ActivateMenu(IDM_INTRO, INTRO_NEW_PROFILE);
    }
    return EUserChange::kNotLoaded;
  }
  if (result < 0) {
    // The program itself failed (no memory, the games' registry): the box
    // says what failed, and its answer ends the game.
    ShowProfileLoadFailure(result);
    return EUserChange::kFatal;
  }
  if (trainer != nullptr) {
    if (!trainer->m_bShown) trainer->Show(1);
    trainer->MsgBox().ClearMsg(0);
    trainer->MsgBox().HideMsg();
  }
  // The screen the player chose on gives way to theirs.
  if (CM_MenuManager* menu = MenuManager()) {
    if (CeWnd* screen = menu->GetCurrentMenu()) screen->Show(0);
  }
  if (RestoreUserScreens() == 0) ActivateMenu(IDM_BRAIN_TRAIN, 0);
  return EUserChange::kPlaying;
}
