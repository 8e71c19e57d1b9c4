// The composition root: see program_parts.h.
#include "program/program_parts.h"

#include "app/minigames_hook.h"
#include "games/game_shells.h"
#include "gui/controls/shown_text_fit.h"
#include "gui/frame_check.h"
#include "online/online_parts.h"
#include "resources/localizer.h"
#include "training/minigames_manager.h"
#include "training/training_parts.h"

namespace {

IMiniGamesManager* MakeMiniGamesManager() { return new CMiniGames_ManagerWnd(GetGameShellTable()); }

// The units a shown number keeps beside it: the score's, in both cases, and
// the plan's days. Looked up here, not through the score's own cache, which
// keeps the words of its first call: the check must not decide them.
std::vector<std::wstring> ShownUnits() {
  std::vector<std::wstring> units;
  if (GetLocalizer(0) == nullptr) return units;
  for (const wchar_t* key : {L"points", L"Points", L"days"}) {
    const CString word = TranslateText(key);
    if (!word.IsEmpty()) units.emplace_back(word.GetString(), static_cast<size_t>(word.GetLength()));
  }
  return units;
}

}  // namespace

void InstallProgramParts() {
  SetMiniGamesManagerMaker(&MakeMiniGamesManager);
  RegisterTrainingParts();
  RegisterOnlineParts();
  ESetFrameChecker(&GetFrameCheck());
  SetShownTextFitJudge(&FindShownTextFitFaults);
  SetShownTextFitUnits(&ShownUnits);
}
