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
  // xorshift32: the second stream needs no more than rand() gave.
  uint32_t x = m_nRandState;
  x ^= x << 13;
  x ^= x >> 17;
  x ^= x << 5;
  m_nRandState = x;
  return static_cast<int32_t>(x >> 1);
}
