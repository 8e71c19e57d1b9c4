// AntHead's descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/anthead/anthead_descriptor.h"
#include "games/anthead/anthead_game_wnd.h"
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/anthead/anthead_game_model.h"

namespace games::anthead {
namespace {

constexpr SGameShellTraits kShell{
    .gameId = GID_ANTHEAD,
    .helpSection = "ant_head_help",
    .resultsSection = "ant_head_show_results",
    .backSection = "ant_head_trainer_back_img",
    .gameWndId = IDW_ANT_HEAD_GAME_WND,
    .makeGameWnd = &MakeAntHeadGameWnd,
};

constexpr SGameFrameTraits kFrame{
    .windowSection = "ant_head_wnd",
    .fieldBorderSection = "ant_head_field_border",
    .bottomBorderSection = "ant_head_bottom_border",
    .fieldId = IDW_ANT_HEAD_FIELD,
    .barId = IDW_ANT_HEAD_BOTTOM,
    // The run model keeps the clock and the score arrays.
    .countTicks = false,
    .scoreArraysFromWindow = false,
    .addSelfFirst = true,
};

}  // namespace

const SGameDescriptor kDescriptor{
    .gameId = GID_ANTHEAD,
    .code = "#GUES",
    .variantSections = {"ant_head_easy", "ant_head_medium", "ant_head_hard"},
    .makeShell = &MakeAntHeadShell,
    .shell = &kShell,
    .frame = &kFrame,
    .resultSlots = kAntHeadResultSlots,
    .tuningKeys = {},
};

}  // namespace games::anthead
