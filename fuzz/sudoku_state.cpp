// Sudoku's saved run: the input's "key = value" lines are the counters the
// game window and its bar save beside the puzzle (the puzzle itself is
// fuzz/sudoku_board.cpp's), read for a run of the kind the input's length
// picks, with the shipped prices. A restored run is then played out with a
// fixed hand (its level dealt, a minute on the clock, one mistake, the
// puzzle solved): it must end, lost at its mistake limit or solved, and a
// solved run's results panel must add up.
#include <cstddef>
#include <cstdint>

#include "fuzz/run_judge.h"
#include "fuzz/saved_section.h"
#include "games/common/saved_counters.h"
#include "games/sudoku/sudoku_board_wnd.h"
#include "games/sudoku/sudoku_score.h"
#include "games/sudoku/sudoku_tuning.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size > 16384) return 0;
  CeIniParser store;
  SIniSectionInfo* section = tovali::fuzz::SavedSection(store, data, size);
  if (!section) return 0;
  static const SSudokuTuning tuning = [] {
    SSudokuTuning read;
    LoadTuningKeys<SSudokuTuning>(tovali::fuzz::ShippedSection("sudoku", "sudoku_game_wnd"), kSudokuTuningKeys, read);
    return read;
  }();
  const int32_t own = static_cast<int32_t>(size % (kSudokuLastKind + 1));
  if (CheckRunDifficulty(section, own, kSudokuLastKind) != nullptr) return 0;
  SSudokuSavedRun run;
  if (LoadSudokuSavedRun(section, own, &run, nullptr) != 0) return 0;
  // A run saved before its level was dealt gets the level's limit when it is.
  if (run.gameMode == 0 && run.mistakesAll == 0) run.mistakesAll = kSudokuMistakeLimit;
  for (int32_t second = 0; second < 60; ++second) CountUpTo(run.playTime, kMostPlaySeconds);
  if (++run.mistakesLeft >= run.mistakesAll) return 0;  // lost: the run has no result to show
  tovali::fuzz::JudgeResults(*tovali::fuzz::ShippedSection("sudoku", "sudoku_show_results"),
                             SudokuScore(tuning, own, run.playTime, run.mistakesLeft, run.fillsBought), own);
  return 0;
}
