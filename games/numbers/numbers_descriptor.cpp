// Numbers' descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/numbers/numbers_descriptor.h"
#include "games/numbers/numbers_field.h"
#include "games/numbers/numbers_game_wnd.h"

namespace games::numbers {
namespace {

constexpr SGameShellTraits kShell{
    .gameId = GID_NUMBERS,
    .helpSection = "numbers_help",
    .resultsSection = "numbers_show_results",
    .backSection = "numbers_trainer_back_img",
    .gameWndId = IDW_NUMBERS_GAME_WND,
    .makeGameWnd = &MakeNumbersGameWnd,
};

constexpr SGameFrameTraits kFrame{
    .windowSection = "numbers_wnd",
    .fieldBorderSection = "numbers_field_border",
    .bottomBorderSection = "numbers_bottom_border",
    .fieldId = IDW_NUMBERS_FIELD,
    .barId = IDW_NUMBERS_BOTTOM,
    // The field reads the score arrays with the board.
    .scoreArraysFromWindow = false,
};

}  // namespace

const SGameDescriptor kDescriptor{
    .gameId = GID_NUMBERS,
    .code = "#NUMB",
    .variantSections = {"numbers_easy", "numbers_medium", "numbers_hard"},
    .makeShell = &MakeNumbersShell,
    .shell = &kShell,
    .frame = &kFrame,
    .resultSlots = kNumbersResultSlots,
    .tuningKeys = {},
};

}  // namespace games::numbers
