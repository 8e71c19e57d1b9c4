// The math object of the framework services: a seeded random generator and
// 16.16 sine and cosine tables over 4096 steps per turn.
#pragma once

#include <cstdint>

class EMathTables {
 public:
  // Seeded as SetRandomSeed(0) would be, or with the pinned --seed.
  EMathTables();

  // Reseeds the generator (xorshift32, a zero seed replaced by 0x9E3779B9).
  // When the process was started with --seed N, the given value is ignored
  // and N is used, so the application's time-based reseed keeps runs
  // reproducible.
  void SetRandomSeed(uint32_t seed);
  // Uniform in lo..hi inclusive (swapped when lo > hi).
  int32_t Random(int32_t lo, int32_t hi);
  // The raw 32-bit output of the generator. In the header, so every draw
  // (and Random's own) inlines its three shifts rather than calling.
  uint32_t NextRandom() {
    uint32_t x = state_;
    x ^= x << 13;
    x ^= x >> 17;
    x ^= x << 5;
    state_ = x;
    return x;
  }

  // a & 4095 in 1/4096 of a turn; round(sin * 65536), exactly 0 and +-65536
  // at the quarter points.
  int32_t Sin(int32_t angle) const;
  int32_t Cos(int32_t angle) const;

 private:
  uint32_t state_ = 0;
};
