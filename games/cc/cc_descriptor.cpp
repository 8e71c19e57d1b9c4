// CC's descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/cc/cc_descriptor.h"
#include "games/cc/cc_game_wnd.h"
#include "games/cc/cc_howmuch_field.h"
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/cc/cc_game_model.h"
#include "games/cc/cc_tuning.h"
#include "games/common/game_tuning.h"

namespace games::cc {
namespace {

constexpr SGameShellTraits kShell{
    .gameId = GID_CC,
    .helpSection = "cc_help",
    .resultsSection = "cc_show_results",
    .backSection = "cc_trainer_back_img",
    .gameWndId = IDW_CC_GAME,
    .makeGameWnd = &MakeCCGameWnd,
    // The game window names the pad's centre to the trainer itself: the
    // trainer gives the focus back there, not to the window around the pad.
    .activeGameWnd = false,
};

constexpr SGameFrameTraits kFrame{
    .windowSection = "cc_game_wnd",
    .fieldBorderSection = nullptr,
    .bottomBorderSection = nullptr,
    .fieldId = IDW_CC_FIELD,
    .barId = IDW_CC_BOTTOM,
    .clampDifficulty = false,
    .countTicks = false,  // the bar keeps the clock
    .scoreArraysFromWindow = false,
    .selfInTabOrder = false,  // the pad's buttons are the stops
    .fieldIsBoard = false,  // the pad answers; the arrows walk it
};

constexpr auto kTuningKeyNames = TuningKeyNames(kCCTuningKeys);

}  // namespace

const SGameDescriptor kDescriptor{
    .gameId = GID_CC,
    .code = "#ARIT",
    .variantSections = {"cc_easy", "cc_medium", "cc_hard"},
    .makeShell = &MakeCCShell,
    .shell = &kShell,
    .frame = &kFrame,
    .resultSlots = kCCResultSlots,
    .tuningKeys = kTuningKeyNames,
};

}  // namespace games::cc
