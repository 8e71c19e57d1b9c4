// The composition root: see program_parts.h.
#include "program/program_parts.h"

#include "app/minigames_hook.h"
#include "games/game_shells.h"
#include "gui/frame_check.h"
#include "online/online_parts.h"
#include "training/minigames_manager.h"
#include "training/training_parts.h"

namespace {

IMiniGamesManager* MakeMiniGamesManager() { return new CMiniGames_ManagerWnd(GetGameShellTable()); }

}  // namespace

void InstallProgramParts() {
  SetMiniGamesManagerMaker(&MakeMiniGamesManager);
  RegisterTrainingParts();
  RegisterOnlineParts();
  ESetFrameChecker(&GetFrameCheck());
}
