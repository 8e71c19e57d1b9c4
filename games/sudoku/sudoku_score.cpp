// The Sudoku score (games/sudoku/sudoku_score.h).
#include "games/sudoku/sudoku_score.h"

#include <algorithm>
#include <limits>

int32_t SudokuTuningDifficulty(int32_t kind) { return kind == 0 || kind == 1 ? kind : 2; }

int32_t SudokuMostFills(int32_t kind) { return kind == 2 ? 99999 : 0; }

SRunResult SudokuScore(const SSudokuTuning& tuning, int32_t kind, int32_t seconds, int32_t mistakes,
                       int32_t fills) {
  const int32_t d = SudokuTuningDifficulty(kind);
  const int64_t cost = tuning.levelCost[d];
  const int64_t score = cost + int64_t{seconds} * tuning.timeCfx[d] + int64_t{mistakes} * tuning.wrongCfx[d] +
                        int64_t{fills} * tuning.pmCheatCost[d];
  SRunResult result;
  result.PlayerScore = static_cast<int32_t>(std::clamp<int64_t>(score, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
  result.PlayerDistance = tuning.levelCost[d];
  result.PlayerTime = seconds > 0 ? seconds : 1;
  result.param[kSudokuMistakes] = mistakes;
  result.param[kSudokuFillsBought] = kind == 0 || kind == 1 ? 100000 : fills;
  result.param[kSudokuPuzzlesSolved] = 1;
  result.param[kSudokuPuzzleWorth] = tuning.levelCost[d];
  return result;
}
