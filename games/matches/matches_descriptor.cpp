// Matches' descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/matches/matches_descriptor.h"
#include "games/matches/matches_windows.h"
#include "games/matches/matches_game.h"

namespace games::matches {
namespace {

constexpr SGameShellTraits kShell{
    .gameId = GID_MATCHES,
    .helpSection = "matches_help",
    .resultsSection = "matches_show_results",
    .backSection = "matches_trainer_back_img",
    .gameWndId = IDW_MATCHES_GAME_WND,
    .makeGameWnd = &MakeMatchesGameWnd,
    // The task is the help: it shows at the level's first tick, not before.
    .noHelpBeforePlay = true,
    .freshPauseScreen = true,
};

constexpr SGameFrameTraits kFrame{
    .windowSection = "matches_wnd",
    .fieldBorderSection = "matches_field_border",
    .bottomBorderSection = "matches_bottom_border",
    .fieldId = IDW_MATCHES_FIELD,
    .barId = IDW_MATCHES_BOTTOM,
    // The run keeps its clock; Matches reports no play time.
    .countTicks = false,
    .addSelfFirst = true,
};

}  // namespace

const SGameDescriptor kDescriptor{
    .gameId = GID_MATCHES,
    .code = "#MATC",
    .variantSections = {"matches_easy", "matches_medium", "matches_hard"},
    .makeShell = &MakeMatchesShell,
    .shell = &kShell,
    .frame = &kFrame,
    .resultSlots = kMatchesResultSlots,
    .tuningKeys = {},
};

}  // namespace games::matches
