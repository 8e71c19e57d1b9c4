// Sudoku's descriptor: who the game is to the mini-game framework, the
// registry and the build (games/common/game_descriptor.h).
#include "games/common/game_descriptor.h"
#include "games/common/game_frame.h"
#include "games/common/shell_template.h"
#include "games/sudoku/sudoku_board_wnd.h"
#include "games/sudoku/sudoku_bottom.h"
#include "games/sudoku/sudoku_descriptor.h"
#include "games/sudoku/sudoku_game_wnd.h"
#include "games/sudoku/sudoku_score.h"
#include "games/sudoku/sudoku_tuning.h"
#include "games/common/game_tuning.h"

namespace games::sudoku {
namespace {

constexpr SGameShellTraits kShell{
    .gameId = GID_SUDOKU,
    .helpSection = "sudoku_help",
    .resultsSection = "sudoku_show_results",
    .backSection = "sudoku_trainer_back_img",
    .gameWndId = IDW_SUDOKU_GAME,
    .makeGameWnd = &MakeSudokuGameWnd,
    .closeBoxAtPlay = true,
    .ownModeAborts = true,
};

constexpr SGameFrameTraits kFrame{
    .windowSection = "sudoku_game_wnd",
    .fieldBorderSection = nullptr,
    .bottomBorderSection = nullptr,
    .fieldId = IDW_SUDOKU_FIELD,
    .barId = IDW_SUDOKU_BOTTOM,
    .clampDifficulty = false,  // kind 3 is a difficulty of its own
    .countTicks = false,  // the bar counts the seconds
    .scoreArraysFromWindow = false,
    .selfInTabOrder = false,  // the board takes the window's place
};

constexpr auto kTuningKeyNames = TuningKeyNames(kSudokuTuningKeys);

}  // namespace

const SGameDescriptor kDescriptor{
    .gameId = GID_SUDOKU,
    .code = "#SUDO",
    .variantSections = {"sudoku_easy", "sudoku_medium", "sudoku_hard"},
    .makeShell = &MakeSudokuShell,
    .shell = &kShell,
    .frame = &kFrame,
    .resultSlots = kSudokuResultSlots,
    .tuningKeys = kTuningKeyNames,
};

}  // namespace games::sudoku
