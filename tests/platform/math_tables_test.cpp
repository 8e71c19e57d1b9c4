// The math object's generator and sine tables.
#include "platform/math_tables.h"

#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "platform/options.h"

namespace {

// Angles run 4096 units to a full turn and results are scaled by 65536, so a quarter turn is 1024
// and must give exactly 65536. The eighth turn 512 checks rounding: 65536 × sin(45°) ≈ 46340.95,
// so 46341. Negative angles and angles past a full turn must wrap: -1024 gives -65536, and
// 4096*3+1024 reads as 1024.
TEST(MathTables, SineIsTheRoundedTableWithExactQuarterPoints) {
  EMathTables math;
  struct Case {
    int32_t angle;
    int32_t sin;
    int32_t cos;
  } quarters[] = {{0, 0, 65536},     {1024, 65536, 0},    {2048, 0, -65536},
                  {3072, -65536, 0}, {4096, 0, 65536},    {-1024, -65536, 0},
                  {512, 46341, 46341}, {4096 * 3 + 1024, 65536, 0}};
  for (const Case& c : quarters) {
    EXPECT_EQ(math.Sin(c.angle), c.sin) << c.angle;
    EXPECT_EQ(math.Cos(c.angle), c.cos) << c.angle;
  }
  // Checks every table entry, not only the quarter points, so one wrongly rounded entry fails
  // here.
  for (int32_t a = 0; a < 4096; ++a) {
    // The reference is worked in long double with pi spelt out, so its own rounding stays far
    // below the half-unit tolerance.
    long double exact = std::sin(a * 2.0L * 3.14159265358979323846264338L / 4096.0L) * 65536.0L;
    ASSERT_LE(std::fabs(static_cast<long double>(math.Sin(a)) - exact), 0.5L) << a;
    // Odd symmetry about a full turn: for a = 1, Sin(4095) must be -Sin(1); for a = 0, Sin(4096)
    // must wrap to Sin(0), which is 0.
    ASSERT_EQ(math.Sin(a), -math.Sin(4096 - a)) << a;
    ASSERT_EQ(math.Cos(a), math.Sin(a + 1024)) << a;
  }
}

// Traced from state 1 with shifts 13, 17, 5: 1 ^ (1<<13) = 8193; 8193 >> 17 is 0, so it stays
// 8193; 8193 ^ (8193<<5) = 8193 ^ 262176 = 270369.
TEST(MathTables, GeneratorIsXorshift32) {
  EMathTables math;
  math.SetRandomSeed(1);
  // The first outputs of xorshift32 (13, 17, 5) from state 1.
  EXPECT_EQ(math.NextRandom(), 270369u);
  EXPECT_EQ(math.NextRandom(), 67634689u);
  EXPECT_EQ(math.NextRandom(), 2647435461u);

  // A zero state would stay zero for ever under xorshift, so seed 0 must be swapped for a non-zero
  // one, and the test fixes that one as the seed given to `replaced`.
  EMathTables zero, replaced;
  zero.SetRandomSeed(0);
  replaced.SetRandomSeed(0x9E3779B9u);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(zero.NextRandom(), replaced.NextRandom());
}

// Bounds may come in either order, and the full int32 span and the span at INT32_MAX would
// overflow a careless hi - lo + 1.
TEST(MathTables, RandomStaysInRangeAndReachesBothEnds) {
  EMathTables math;
  math.SetRandomSeed(12345);
  struct Case {
    int32_t lo, hi;
  } cases[] = {{0, 32767}, {1, 6}, {6, 1}, {-5, 5}, {7, 7}, {INT32_MIN, INT32_MAX}, {INT32_MAX - 1, INT32_MAX}};
  for (const Case& c : cases) {
    int32_t lo = std::min(c.lo, c.hi), hi = std::max(c.lo, c.hi);
    std::set<int32_t> seen;
    for (int i = 0; i < 2000; ++i) {
      int32_t v = math.Random(c.lo, c.hi);
      ASSERT_GE(v, lo);
      ASSERT_LE(v, hi);
      seen.insert(v);
    }
    // The span is widened to 64 bits because INT32_MAX - INT32_MIN does not fit in int32; only
    // spans under 100 are expected to show every value within 2000 draws.
    if (static_cast<int64_t>(hi) - lo < 100) {
      EXPECT_EQ(seen.size(), static_cast<size_t>(hi - lo + 1)) << c.lo << ".." << c.hi;
    }
  }
}

TEST(MathTables, SameSeedSameSequence) {
  EMathTables a, b;
  a.SetRandomSeed(2009);
  b.SetRandomSeed(2009);
  for (int i = 0; i < 100; ++i) ASSERT_EQ(a.Random(0, 999), b.Random(0, 999));
}

TEST(MathTables, SeededDrawsKeepTheirValues) {
  // Recorded once: games replay saved and scripted runs from a seed, so a
  // faster way to the same draw must give the same numbers.
  struct Case {
    int32_t lo, hi;
    int32_t draws[4];
  } cases[] = {
      {0, 32767, {21284, 6905, 9529, 32268}},
      {1, 6, {3, 6, 4, 1}},
      {0, 999, {972, 569, 505, 948}},
      {-8, 7, {-4, 1, 1, 4}},
  };
  for (const Case& c : cases) {
    EMathTables math;
    math.SetRandomSeed(2009);
    for (int32_t expected : c.draws) EXPECT_EQ(math.Random(c.lo, c.hi), expected) << c.lo << ".." << c.hi;
  }
}

TEST(MathTables, PinnedSeedOverridesTheApplicationsReseed) {
  // Process options are shared by the whole process, so the pinned seed is switched off again
  // before the reference is seeded, and later tests see it off.
  EGetProcessOptions().hasSeed = true;
  EGetProcessOptions().seed = 42;
  EMathTables pinned, reference;
  pinned.SetRandomSeed(1237032000);  // the application seeds from the time
  EGetProcessOptions().hasSeed = false;
  reference.SetRandomSeed(42);
  // With a pinned seed, SetRandomSeed ignores its argument and starts from the pinned value, so
  // both draw the same sequence.
  for (int i = 0; i < 10; ++i) ASSERT_EQ(pinned.NextRandom(), reference.NextRandom());
}

}  // namespace
