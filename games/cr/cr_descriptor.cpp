// CR's descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/common/game_descriptor.h"
#include "games/common/shell_template.h"
#include "games/cr/cr_descriptor.h"
#include "games/cr/cr_game_wnd.h"
#include "games/cr/cr_windows.h"
#include "games/cr/cr_play.h"
#include "games/cr/cr_tuning.h"
#include "games/common/game_tuning.h"

namespace games::cr {
namespace {

// Shell traits that CCR_MainWnd hands to CGameShellWnd through kDescriptor.shell; makeGameWnd
// builds the CCRGameWnd that plays the rounds.
constexpr SGameShellTraits kShell{
    .gameId = GID_CR,
    .helpSection = "cr_help",
    .resultsSection = "cr_show_results",
    .backSection = "ms_trainer_back_img",
    .gameWndId = IDW_CR_GAME,
    .makeGameWnd = &MakeCRGameWnd,
    .activeGameWnd = false,
};

// Built at compile time from the same kCRTuningKeys table that CCRGameWnd::Create reads with
// LoadTuningKeys, so the names listed here and the keys loaded cannot drift apart.
constexpr auto kTuningKeyNames = TuningKeyNames(kCRTuningKeys);

}  // namespace

// CR sets no frame here, and its three variant sections are listed easy to hard.
const SGameDescriptor kDescriptor{
    .gameId = GID_CR,
    .code = "#MEMO",
    .variantSections = {"cr_easy", "cr_medium", "cr_hard"},
    .makeShell = &MakeCRShell,
    .shell = &kShell,
    .frame = nullptr,
    .resultSlots = kCRResultSlots,
    .tuningKeys = kTuningKeyNames,
};

}  // namespace games::cr
