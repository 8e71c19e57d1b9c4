// Znax's descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/znax/znax_descriptor.h"
#include "games/znax/znax_field.h"
#include "games/znax/znax_game_wnd.h"

namespace games::znax {
namespace {

constexpr SGameShellTraits kShell{
    .gameId = GID_ZNAX,
    .helpSection = "znax_help",
    .resultsSection = "znax_show_results",
    .backSection = "znax_trainer_back_img",
    .gameWndId = IDW_ZNAX_GAME_WND,
    .makeGameWnd = &MakeZnaxGameWnd,
};

constexpr SGameFrameTraits kFrame{
    .windowSection = "znax_wnd",
    .fieldBorderSection = "znax_field_border",
    .bottomBorderSection = "znax_bottom_border",
    .fieldId = IDW_ZNAX_FIELD,
    .barId = IDW_ZNAX_BOTTOM,
    .scoreArraysFromWindow = false,  // the field reads its points
};

}  // namespace

const SGameDescriptor kDescriptor{
    .gameId = GID_ZNAX,
    .code = "#QUAD",
    .variantSections = {"znax_easy", "znax_medium", "znax_hard"},
    .makeShell = &MakeZnaxShell,
    .shell = &kShell,
    .frame = &kFrame,
    .resultSlots = kZnaxResultSlots,
    .tuningKeys = {},
};

}  // namespace games::znax
