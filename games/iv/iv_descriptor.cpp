// IV's descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/common/game_descriptor.h"
#include "games/common/shell_template.h"
#include "games/iv/iv_descriptor.h"
#include "games/iv/iv_game_wnd.h"
#include "games/iv/iv_windows.h"
#include "games/iv/iv_tuning.h"
#include "games/common/game_tuning.h"

namespace games::iv {
namespace {

constexpr SGameShellTraits kShell{
    .gameId = GID_IV,
    .helpSection = "iv_help",
    .resultsSection = "iv_show_results",
    .backSection = "ms_trainer_back_img",
    .gameWndId = IDW_IV_GAME,
    .makeGameWnd = &MakeIVGameWnd,
    // The game window is not the trainer's active window: the skip button and
    // then the answer buttons take that place.
    .activeGameWnd = false,
};

constexpr auto kTuningKeyNames = TuningKeyNames(kIVTuningKeys);

}  // namespace

const SGameDescriptor kDescriptor{
    .gameId = GID_IV,
    .code = "#ENCY",
    .variantSections = {"iv_easy", "iv_medium", "iv_hard"},
    .makeShell = &MakeIVShell,
    .shell = &kShell,
    .frame = nullptr,
    .resultSlots = kIVResultSlots,
    .tuningKeys = kTuningKeyNames,
};

}  // namespace games::iv
