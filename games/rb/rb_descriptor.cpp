// RB's descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/rb/rb_descriptor.h"
#include "games/rb/rb_game_bar.h"
#include "games/rb/rb_game_field.h"
#include "games/rb/rb_game_wnd.h"
#include "games/rb/rb_game.h"
#include "games/rb/rb_tuning.h"
#include "games/common/game_tuning.h"

namespace games::rb {
namespace {

constexpr SGameShellTraits kShell{
    .gameId = GID_RB,
    .helpSection = "rb_help",
    .resultsSection = "rb_show_results",
    .backSection = "ms_trainer_back_img",
    .gameWndId = IDW_RB_GAME,
    .makeGameWnd = &MakeRBGameWnd,
    // The game window names its board to the trainer itself: the trainer
    // gives the focus back there, where the ball shows it.
    .activeGameWnd = false,
};

constexpr SGameFrameTraits kFrame{
    .windowSection = "rb_game_wnd",
    .fieldBorderSection = nullptr,
    .bottomBorderSection = nullptr,
    .fieldId = IDW_RB_FIELD,
    .barId = IDW_RB_BOTTOM,
    .clampDifficulty = true,
    .countTicks = false,  // the bar counts the seconds
    .scoreArraysFromWindow = false,
    .selfInTabOrder = false,  // the board takes the window's place
};

constexpr auto kTuningKeyNames = TuningKeyNames(kRBTuningKeys);

}  // namespace

const SGameDescriptor kDescriptor{
    .gameId = GID_RB,
    .code = "#BALL",
    .variantSections = {"rb_easy", "rb_medium", "rb_hard"},
    .makeShell = &MakeRBShell,
    .shell = &kShell,
    .frame = &kFrame,
    .resultSlots = kRBResultSlots,
    .tuningKeys = kTuningKeyNames,
};

}  // namespace games::rb
