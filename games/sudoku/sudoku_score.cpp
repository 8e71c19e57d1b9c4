// The Sudoku score (games/sudoku/sudoku_score.h).
#include "games/sudoku/sudoku_score.h"

#include <algorithm>
#include <limits>

#include "foundation/result_codes.h"
#include "games/common/saved_counters.h"

int32_t SudokuTuningDifficulty(int32_t kind) { return kind == 0 || kind == 1 ? kind : 2; }

int32_t SudokuMostFills(int32_t kind) { return kind == 2 ? 99999 : 0; }

SRunResult SudokuScore(const SSudokuTuning& tuning, int32_t kind, int32_t seconds, int32_t mistakes,
                       int32_t fills) {
  const int32_t d = SudokuTuningDifficulty(kind);
  const int64_t cost = tuning.levelCost[d];
  // The panel prices the time it shows, at least a second.
  const int32_t time = seconds > 0 ? seconds : 1;
  const int64_t score = cost + int64_t{time} * tuning.timeCfx[d] + int64_t{mistakes} * tuning.wrongCfx[d] +
                        int64_t{fills} * tuning.pmCheatCost[d];
  SRunResult result;
  result.PlayerScore = static_cast<int32_t>(std::clamp<int64_t>(score, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
  result.PlayerDistance = tuning.levelCost[d];
  result.PlayerTime = time;
  result.param[kSudokuMistakes] = mistakes;
  result.param[kSudokuFillsBought] = kind == 0 || kind == 1 ? 100000 : fills;
  result.param[kSudokuPuzzlesSolved] = 1;
  result.param[kSudokuPuzzleWorth] = tuning.levelCost[d];
  return result;
}

int LoadSudokuSavedRun(const SIniSectionInfo* section, int32_t kind, SSudokuSavedRun* run, const char** problem) {
  SSudokuSavedRun read = *run;
  // 0 before the first level is dealt (behind the waiting picture), 1 while
  // one is played.
  const SSavedBound mode[] = {{"GetGameMode()", 0, 1, &read.gameMode, read.gameMode}};
  if (LoadSavedBounds(section, mode, problem) != 0) return CE_E_FAIL;
  // Before the level the bar holds its fresh zeros: no limit set yet, no
  // clock, no digit, nothing bought. A section without the mode (the bar's
  // keys alone) is held to a level's bounds, as it always was.
  const bool dealt = read.gameMode == 1 || section->GetValue("GetGameMode()") == nullptr;
  const SSavedBound table[] = {
      {"g_dwAutoPencilmarks", 0, 1, &read.autoPencilMarks, read.autoPencilMarks},
      {"g_dwShowWrongValues", 0, 1, &read.showWrongValues, read.showWrongValues},
      {"g_dwValidationResult", 0, 1, &read.validationResult, read.validationResult},
      // Fills are sold in one kind only, each for a box answered Yes.
      {"m_nPMCheatUsed", 0, dealt ? SudokuMostFills(kind) : 0, &read.fillsBought, read.fillsBought},
      // The clock stops at its longest.
      {"m_nPlayTime", 0, dealt ? kMostPlaySeconds : 0, &read.playTime, read.playTime},
      // A digit set is a key press or a tap: at most one a frame.
      {"m_nSteps", 0, dealt ? kMostRunMoves : 0, &read.steps, read.steps},
      // The level sets the limit; a run at it is lost, not saved in play.
      {"m_nMistakesAll", dealt ? 1 : 0, dealt ? kSudokuMistakeLimit : 0, &read.mistakesAll, read.mistakesAll},
      {"m_dwPencilOn", 0, dealt ? 1 : 0, &read.pencilOn, read.pencilOn},
  };
  if (LoadSavedBounds(section, table, problem) != 0) return CE_E_FAIL;
  const SSavedBound mistakes[] = {
      {"m_nMistakesLeft", 0, std::max(0, read.mistakesAll - 1), &read.mistakesLeft, read.mistakesLeft}};
  if (LoadSavedBounds(section, mistakes, problem) != 0) return CE_E_FAIL;
  *run = read;
  return 0;
}
