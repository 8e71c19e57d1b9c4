// The framework's math object: xorshift32 random numbers and sine tables.
#include "platform/math_tables.h"

#include <array>
#include <cmath>

#include "platform/options.h"

namespace {

constexpr uint32_t kZeroSeedReplacement = 0x9E3779B9u;

// One quarter wave, mirrored for the other three, so the table is exactly
// symmetric and the quarter points are exact whatever the library's sin
// rounds to near pi.
const std::array<int32_t, 4096>& SineTable() {
  static const std::array<int32_t, 4096> table = [] {
    std::array<int32_t, 4096> t{};
    const double kStep = 2.0 * 3.14159265358979323846 / 4096.0;
    for (int i = 0; i <= 1024; ++i) {
      int32_t v = (i == 1024) ? 65536 : static_cast<int32_t>(std::lround(std::sin(i * kStep) * 65536.0));
      t[i] = v;
      t[2048 - i] = v;
      t[(2048 + i) & 4095] = -v;
      t[(4096 - i) & 4095] = -v;
    }
    t[0] = 0;
    t[2048] = 0;
    return t;
  }();
  return table;
}

}  // namespace

EMathTables::EMathTables() { SetRandomSeed(0); }

void EMathTables::SetRandomSeed(uint32_t seed) {
  const EProcessOptions& options = EGetProcessOptions();
  if (options.hasSeed) seed = options.seed;
  state_ = seed != 0 ? seed : kZeroSeedReplacement;
}

int32_t EMathTables::Random(int32_t lo, int32_t hi) {
  if (lo > hi) {
    int32_t t = lo;
    lo = hi;
    hi = t;
  }
  const uint64_t range = static_cast<uint64_t>(static_cast<int64_t>(hi) - lo) + 1;
  if (range == (uint64_t{1} << 32)) return static_cast<int32_t>(NextRandom());
  const uint32_t span = static_cast<uint32_t>(range);
  // A span that divides 2^32 (the games' 0..32767 among them) keeps every
  // draw and needs no division; its value is the same the remainder gives.
  if ((span & (span - 1)) == 0) return static_cast<int32_t>(lo + static_cast<int64_t>(NextRandom() & (span - 1)));
  // Rejection keeps every value equally likely; a plain modulo would favour
  // the low end for ranges that do not divide 2^32. 2^32 mod span is taken
  // in 32 bits, as (2^32 - span) mod span.
  const uint64_t limit = (uint64_t{1} << 32) - (static_cast<uint32_t>(0u - span) % span);
  uint32_t x;
  do {
    x = NextRandom();
  } while (x >= limit);
  return static_cast<int32_t>(lo + static_cast<int64_t>(x % span));
}

int32_t EMathTables::Sin(int32_t angle) const { return SineTable()[static_cast<uint32_t>(angle) & 4095]; }

int32_t EMathTables::Cos(int32_t angle) const {
  return SineTable()[(static_cast<uint32_t>(angle) + 1024) & 4095];
}
