// The game's random source for the Sudoku engine.
#include "games/sudoku/sudoku_random.h"

#include "foundation/date_time.h"

int32_t CSudokuProcessRandom::Random() { return ::Random(); }

void CSudokuProcessRandom::SeedRand() {
  // Drawn from the process generator, not the clock, so that --seed replays.
  uint32_t seed = (static_cast<uint32_t>(::Random()) << 15) ^ static_cast<uint32_t>(::Random());
  m_nRandState = seed ? seed : 0x2545F491u;
}

int32_t CSudokuProcessRandom::Rand() {
  // The second stream needs no more than rand() gave.
  return static_cast<int32_t>(SudokuXorshift(m_nRandState) >> 1);
}
