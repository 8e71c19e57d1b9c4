// The two random streams of the Sudoku engine, behind one interface so that a
// test can replay any board: the program's generator (patterns, bank draws)
// and a second stream in the manner of the C library's rand() (random
// solutions, half turns), reseeded each time a pattern draws its symmetry.
#pragma once

#include <cstdint>

// One xorshift32 step; the state must not be 0.
inline uint32_t SudokuXorshift(uint32_t& state) {
  state ^= state << 13;
  state ^= state >> 17;
  state ^= state << 5;
  return state;
}

class ISudokuRandom {
 public:
  virtual ~ISudokuRandom() = default;
  // 0..32767, the program's generator.
  virtual int32_t Random() = 0;
  // Reseeds the second stream.
  virtual void SeedRand() = 0;
  // 0..2^31 - 1 from the second stream.
  virtual int32_t Rand() = 0;
};

// The game's source: both streams come from the process generator, so a
// pinned --seed replays the same puzzle.
class CSudokuProcessRandom : public ISudokuRandom {
 public:
  int32_t Random() override;
  void SeedRand() override;
  int32_t Rand() override;

 private:
  uint32_t m_nRandState = 0x2545F491u;
};

// Both streams from one fixed seed: the tools and benchmarks replay their
// runs with it.
class CSudokuSeededRandom : public ISudokuRandom {
 public:
  explicit CSudokuSeededRandom(uint32_t seed) : m_nState(seed ? seed : 0x9E3779B9u) {}
  int32_t Random() override { return static_cast<int32_t>(Next() % 32768); }
  void SeedRand() override {}
  int32_t Rand() override { return static_cast<int32_t>(Next() >> 1); }

 private:
  uint32_t Next() { return SudokuXorshift(m_nState); }
  uint32_t m_nState;
};
