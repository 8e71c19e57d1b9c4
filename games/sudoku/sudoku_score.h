// The score of a solved Sudoku: a pure function of the run's counts and the
// tuning's coefficients, so it is tested without windows.
#pragma once

#include <cstdint>

#include "games/sudoku/sudoku_tuning.h"

struct SIniSectionInfo;
#include "training/run_result.h"

// The run record's counters Sudoku fills, by their place in `param`, and
// their names by the same place ("@P1" is place 0).
enum ESudokuResultSlot : int32_t {
  kSudokuMistakes = 0,
  kSudokuFillsBought = 1,  // 100000 for generated kinds, which sell none
  // The solved puzzle as a count and a price, so the results panel shows
  // "1 x" the level's worth: 1, and the worth (the distance).
  kSudokuPuzzlesSolved = 2,
  kSudokuPuzzleWorth = 3,
  // 1 in a mode whose run the shell ends as aborted; the scored road writes 0.
  kSudokuRunAborts = 7,
};
inline constexpr const char* kSudokuResultSlots[] = {"mistakes", "fills_bought", "puzzles_solved", "puzzle_worth",
                                                     nullptr,    nullptr,        nullptr,          "run_aborts"};

// Which difficulty's coefficients a kind takes: kinds 0 and 1 have their own;
// every other kind is scored hard.
int32_t SudokuTuningDifficulty(int32_t kind);

// The most fills a run of the kind can have bought: none but in kind 2, the
// only one whose bar sells them. There each is a cost box answered Yes;
// past 99999 the results panel leaves their line out while the total still
// pays for them, so no real run is let past it.
int32_t SudokuMostFills(int32_t kind);

// Cost + seconds x time + mistakes x wrong + fills x fill, worked out in 64
// bits and held to the 32-bit range: a run that lasted days cannot wrap
// round into a high score.
// The distance is the level's worth; the time at least 1 second.
SRunResult SudokuScore(const SSudokuTuning& tuning, int32_t kind, int32_t seconds, int32_t mistakes,
                          int32_t fills);

// The most mistakes a run may make before it is lost: the bar's limit.
constexpr int32_t kSudokuMistakeLimit = 900000;

// The counters a Sudoku run saves beside its puzzle (the game window's and
// its bar's keys), as a real run of the kind holds them.
struct SSudokuSavedRun {
  int32_t gameMode = 0;
  int32_t autoPencilMarks = 0;
  int32_t showWrongValues = 1;
  int32_t validationResult = 0;
  int32_t fillsBought = 0;
  int32_t playTime = 0;
  int32_t steps = 0;
  int32_t mistakesAll = kSudokuMistakeLimit;
  int32_t mistakesLeft = 0;
  int32_t pencilOn = 0;
};

// Reads the saved counters of a run of `kind` into *run only when each lies
// in what such a run reaches; otherwise CE_E_FAIL with the key refused in
// *problem. A missing key reads as `run`'s value.
int LoadSudokuSavedRun(const SIniSectionInfo* section, int32_t kind, SSudokuSavedRun* run, const char** problem);
