// MS's descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/ms/ms_descriptor.h"
#include "games/ms/ms_game_bar.h"
#include "games/ms/ms_game_field.h"
#include "games/ms/ms_game_wnd.h"
#include "games/ms/ms_play.h"
#include "games/ms/ms_tuning.h"
#include "games/common/game_tuning.h"

namespace games::ms {
namespace {

constexpr SGameShellTraits kShell{
    .gameId = GID_MS,
    .helpSection = "ms_help",
    .resultsSection = "ms_show_results",
    .backSection = "ms_trainer_back_img",
    .gameWndId = IDW_MS_GAME,
    .makeGameWnd = &MakeMSGameWnd,
    // The game window names its board to the trainer itself: the trainer
    // gives the focus back there, where the cursor shows it.
    .activeGameWnd = false,
};

constexpr SGameFrameTraits kFrame{
    .windowSection = "ms_game_wnd",
    .fieldBorderSection = nullptr,
    .bottomBorderSection = nullptr,
    .fieldId = IDW_MS_FIELD,
    .barId = IDW_MS_BOTTOM,
    .clampDifficulty = false,
    .countTicks = false,  // the bar keeps the clock
    .scoreArraysFromWindow = false,
    .selfInTabOrder = false,  // the field takes the window's place
};

constexpr auto kTuningKeyNames = TuningKeyNames(kMSTuningKeys);

}  // namespace

const SGameDescriptor kDescriptor{
    .gameId = GID_MS,
    .code = "#MINE",
    .variantSections = {"ms_easy", "ms_medium", "ms_hard"},
    .makeShell = &MakeMSShell,
    .shell = &kShell,
    .frame = &kFrame,
    .resultSlots = kMSResultSlots,
    .tuningKeys = kTuningKeyNames,
};

}  // namespace games::ms
