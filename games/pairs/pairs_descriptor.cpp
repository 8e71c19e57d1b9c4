// Pairs' descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/pairs/pairs_descriptor.h"
#include "games/pairs/pairs_field.h"
#include "games/pairs/pairs_game_wnd.h"

namespace games::pairs {
namespace {

// Ties Pairs' game id to its help, results and back-picture sections, to the id and factory of its
// game window, and to the key that its saved run is kept under.
constexpr SGameShellTraits kShell{
    .gameId = GID_PAIRS,
    .helpSection = "pairs_help",
    .resultsSection = "pairs_show_results",
    .backSection = "pairs_trainer_back_img",
    .gameWndId = IDW_PAIRS_GAME_WND,
    .makeGameWnd = &MakePairsGameWnd,
    .stateKey = "pairs_game_state",
};

// The layout sections and field id of the game frame; with scoreArraysFromWindow false, the window
// supplies no score arrays.
constexpr SGameFrameTraits kFrame{
    .windowSection = "pairs_wnd",
    .fieldBorderSection = "pairs_field_border",
    .bottomBorderSection = "pairs_bottom_border",
    .fieldId = IDW_PAIRS_FIELD,
    .scoreArraysFromWindow = false,
};

}  // namespace

// The variant sections run from easy to hard. The tuning keys are empty, so Pairs offers nothing
// to tune.
const SGameDescriptor kDescriptor{
    .gameId = GID_PAIRS,
    .code = "#PAIR",
    .variantSections = {"pairs_easy", "pairs_medium", "pairs_hard"},
    .makeShell = &MakePairsShell,
    .shell = &kShell,
    .frame = &kFrame,
    .resultSlots = kPairsResultSlots,
    .tuningKeys = {},
};

}  // namespace games::pairs
