// The Sudoku score (games/sudoku/sudoku_score.h).
#include "games/sudoku/sudoku_score.h"

#include <algorithm>
#include <limits>

#include "training/minigame_tuning.h"

int32_t SudokuTuningBase(int32_t kind) {
  if (kind == 0) return 60;
  if (kind == 1) return 64;
  return 68;
}

SRunResult SudokuScore(const SMiniGameTuning& tuning, int32_t kind, int32_t seconds, int32_t mistakes,
                          int32_t fills) {
  const int32_t base = SudokuTuningBase(kind);
  const int64_t cost = tuning[base];
  const int64_t score = cost + int64_t{seconds} * tuning[base + 2] + int64_t{mistakes} * tuning[base + 1] +
                        int64_t{fills} * tuning[base + 3];
  SRunResult result;
  result.PlayerScore = static_cast<int32_t>(std::clamp<int64_t>(score, std::numeric_limits<int32_t>::min(),
                                                                std::numeric_limits<int32_t>::max()));
  result.PlayerDistance = tuning[base];
  result.PlayerTime = seconds > 0 ? seconds : 1;
  result.param[kSudokuMistakes] = mistakes;
  result.param[kSudokuFillsBought] = kind == 0 || kind == 1 ? 100000 : fills;
  return result;
}
