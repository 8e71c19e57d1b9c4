// The Pairs and Znax parts of the saved-board fuzzing: each feeds a saved
// section to its board's load, then plays and saves what was restored (or
// the board it kept after a refusal), so a damaged state that slips through
// the checks shows up as a crash or a sanitizer report.
#pragma once

#include <cstdint>

#include "games/pairs/pairs_board.h"
#include "games/znax/znax_board.h"
#include "resources/ini_parser.h"

namespace tovali::fuzz {

inline int32_t FuzzRandom(uint32_t& seed) { return static_cast<int32_t>((seed = seed * 1103515245u + 12345u) >> 17); }

inline void FeedPairsBoard(SIniSectionInfo* section) {
  uint32_t seed = 1;
  CPairsBoard board([&seed] { return FuzzRandom(seed); });
  board.SetKindCount(12);
  board.SetGameOverDelay(2);
  board.InitLevel(0);
  board.LoadState(section);
  for (int32_t tick = 0; tick < 60; ++tick) {
    board.OpenCard(tick % kPairsColumns, (tick / kPairsColumns) % kPairsRows);
    board.Tick();
  }
  board.SaveState(section);
}

inline void FeedZnaxBoard(SIniSectionInfo* section) {
  uint32_t seed = 1;
  CZnaxBoard board([&seed] { return FuzzRandom(seed); });
  board.SetCellSize(52, 52);
  board.InitLevel(0);
  board.LoadState(section);
  for (int32_t step = 0; step < 40; ++step) {
    const int32_t column = step % board.Width();
    const int32_t row = (step * 7) % board.Height();
    board.MakeMove(column, row, efcPoint{column * 52 + 20, row * 52 + 30}, step % 2);
    board.Tick();
  }
  board.SaveState(section);
}

}  // namespace tovali::fuzz
