// efcFixed: construction, truncating arithmetic, wrapping, comparisons and
// the mathematical functions (including that every one of them ends).
#include "foundation/fixed.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

TEST(efcFixed, ConstructionRoundsToTheNearestStep) {
  struct Case {
    double x;
    int32_t raw;
  } cases[] = {
      {1.5, 150000}, {0.000004, 0}, {0.000005, 1}, {-0.000004, 0}, {-0.000006, -1}, {2.71828, 271828},
  };
  // Values are held as integers in steps of 1/100000, and doubles round to the nearest step. So
  // 0.000005 is half a step and goes to 1, while -0.000006 is -0.6 of a step and goes to -1.
  for (const Case& c : cases) EXPECT_EQ(efcFixed(c.x).GetRaw(), c.raw) << c.x;
  EXPECT_EQ(efcFixed(1.5f).GetRaw(), 150000);
  EXPECT_EQ(efcFixed(3).GetRaw(), 300000);
  EXPECT_TRUE(efcFixed(3) == 3);
  // The two-argument form adds the second value as raw steps to the first times 100000. So (-1,
  // 50000) is -100000 + 50000, which is -0.5 rather than -1.5.
  EXPECT_EQ(efcFixed(0, 50000), efcFixed(0.5));
  EXPECT_EQ(efcFixed(-1, 50000).GetRaw(), -50000);
  EXPECT_EQ(efcFixed::FromRaw(7).GetRaw(), 7);
}

TEST(efcFixed, ConversionsTruncateTowardZero) {
  // These integer conversions drop the fraction toward zero, so -2.5 gives -2 and the int16_t cast
  // of -3.7 gives -3.
  EXPECT_EQ(efcFixed(-2.5).ToInt(), -2);
  EXPECT_EQ(efcFixed(-2.5).Trunc(), efcFixed(-2));
  EXPECT_EQ(efcFixed(2.99999).Trunc(), efcFixed(2));
  // TruncPlusOne adds one whole unit after truncating: 2.99999 becomes 2, then 3.
  EXPECT_EQ(efcFixed(2.99999).TruncPlusOne(), efcFixed(3));
  EXPECT_EQ(static_cast<int16_t>(efcFixed(-3.7)), -3);
  EXPECT_DOUBLE_EQ(efcFixed(0.25).ToDouble(), 0.25);
}

TEST(efcFixed, ArithmeticTable) {
  struct Case {
    const char* name;
    efcFixed result;
    int32_t raw;
  } cases[] = {
      {"1.5 x -2.00001 truncates", efcFixed(1.5) * efcFixed(-2.00001), -300001},
      {"0.3 / 3", efcFixed(0.3) / efcFixed(3), 10000},
      {"0.4 / 2", efcFixed(0.4) / 2, 20000},
      {"1 / 3", efcFixed(1) / efcFixed(3), 33333},
      {"-1 / 3", efcFixed(-1) / efcFixed(3), -33333},
      {"x / 0", efcFixed(5) / efcFixed(), -1},
      {"x / integer 0", efcFixed(5) / 0, -1},
      {"wraps at the top", efcFixed::FromRaw(2147483647) + efcFixed::FromRaw(1), -2147483647 - 1},
      {"remainder keeps the dividend's sign", efcFixed(-7) % efcFixed(2), -100000},
      {"remainder by zero", efcFixed(7) % efcFixed(), -1},
      {"scalar on the left", 10 - efcFixed(2.5), 750000},
      {"double operand rounds", efcFixed(1) + 0.000005, 100001},
      {"negation", -efcFixed(0.5), -50000},
      {"abs", efcFixed(-0.5).Abs(), 50000},
  };
  for (const Case& c : cases) EXPECT_EQ(c.result.GetRaw(), c.raw) << c.name;
}

// Compound operators with a double truncate instead of rounding: += 0.000019 is 1.9 steps and adds
// 1, and *= 0.5 on raw 3 or -3 gives 1 or -1. Also, /= 2 on 100001 keeps 50000, and prefix ++ adds
// a whole unit of 100000 steps.
TEST(efcFixed, CompoundAssignmentTable) {
  struct Case {
    const char* name;
    // Each lambda returns what the operator returns, so the loop checks the returned value as well
    // as the changed object.
    efcFixed (*apply)(efcFixed&);
    int32_t start;
    int32_t raw;
  } cases[] = {
      {"+= double truncates", [](efcFixed& f) { return f += 0.000019; }, 0, 1},
      {"-= double truncates", [](efcFixed& f) { return f -= 0.000019; }, 0, -1},
      {"*= integer", [](efcFixed& f) { return f *= 3; }, 150000, 450000},
      {"*= double truncates", [](efcFixed& f) { return f *= 0.5; }, 3, 1},
      {"*= double truncates toward zero", [](efcFixed& f) { return f *= 0.5; }, -3, -1},
      {"*= value", [](efcFixed& f) { return f *= efcFixed(2); }, 150000, 300000},
      {"/= integer", [](efcFixed& f) { return f /= 2; }, 100001, 50000},
      {"/= integer 0", [](efcFixed& f) { return f /= 0; }, 100000, -1},
      {"/= value 0", [](efcFixed& f) { return f /= efcFixed(); }, 100000, -1},
      {"/= double", [](efcFixed& f) { return f /= 4.0; }, 100000, 25000},
      {"-= value", [](efcFixed& f) { return f -= efcFixed(1); }, 0, -100000},
      {"prefix ++", [](efcFixed& f) { return ++f; }, 5, 100005},
  };
  for (const Case& c : cases) {
    // The start is a raw value, so 3 means 0.00003.
    efcFixed f = efcFixed::FromRaw(c.start);
    efcFixed returned = c.apply(f);
    EXPECT_EQ(f.GetRaw(), c.raw) << c.name;
    EXPECT_EQ(returned.GetRaw(), c.raw) << c.name;
  }
  double d = 1.5;
  // With the double on the left, *= yields a double: 1.5 × 2 = 3.
  d *= efcFixed(2);
  EXPECT_DOUBLE_EQ(d, 3.0);
}

// Integer and double operands compare on either side of the fixed value; -0.00001 is raw -1 and so
// lies below zero.
TEST(efcFixed, Comparisons) {
  EXPECT_TRUE(efcFixed(2.5) > 2);
  EXPECT_TRUE(efcFixed(2.0) == 2);
  EXPECT_TRUE(efcFixed(2.0) <= 2.0);
  EXPECT_TRUE(1 <= efcFixed(1));
  EXPECT_TRUE(efcFixed(-0.00001) < efcFixed());
  EXPECT_TRUE(efcFixed(0.1) == 0.1);
}

// Sqrt of a negative gives zero rather than failing, and Pow(0, 0) gives 1.
TEST(efcFixed, MathFunctionsOnPlainArguments) {
  EXPECT_EQ(efcFixed::Ln(1), efcFixed());
  EXPECT_EQ(efcFixed::Log10(1), efcFixed());
  EXPECT_EQ(efcFixed::Exp(0), efcFixed(1));
  EXPECT_EQ(efcFixed::Sqrt(0), efcFixed());
  EXPECT_EQ(efcFixed::Sqrt(-4), efcFixed());
  EXPECT_EQ(efcFixed::Sin(0), efcFixed());
  EXPECT_EQ(efcFixed::Pow(3, 0), efcFixed(1));
  EXPECT_EQ(efcFixed::Pow(0, 2), efcFixed());
  EXPECT_EQ(efcFixed::Pow(0, 0), efcFixed(1));

  // Raw 157080 is π/2 to five places. Arguments such as 4 and -1 lie outside 0 to π/2, and the
  // power and trigonometric results get a looser tolerance.
  struct Case {
    const char* name;
    efcFixed value;
    double expected;
    double tolerance;
  } cases[] = {
      {"ln 10", efcFixed::Ln(10), std::log(10.0), 1e-3},
      {"ln 0.5", efcFixed::Ln(0.5), std::log(0.5), 1e-3},
      {"log10 100", efcFixed::Log10(100), 2.0, 1e-3},
      {"exp 1", efcFixed::Exp(1), std::exp(1.0), 1e-3},
      {"exp -2", efcFixed::Exp(-2), std::exp(-2.0), 1e-3},
      {"sqrt 2", efcFixed::Sqrt(2), std::sqrt(2.0), 1e-3},
      {"sqrt 100", efcFixed::Sqrt(100), 10.0, 1e-3},
      {"pow -2, 3", efcFixed::Pow(-2, 3), -8.0, 1e-2},
      {"pow -2, 2", efcFixed::Pow(-2, 2), 4.0, 1e-2},
      {"sin pi/2", efcFixed::Sin(efcFixed::FromRaw(157080)), 1.0, 1e-2},
      {"sin -1", efcFixed::Sin(-1), std::sin(-1.0), 1e-2},
      {"sin 4", efcFixed::Sin(4), std::sin(4.0), 1e-2},
      {"cos 0", efcFixed::Cos(0), 1.0, 1e-2},
      {"cos 2", efcFixed::Cos(2), std::cos(2.0), 1e-2},
      {"tan 0.5", efcFixed::Tan(0.5), std::tan(0.5), 1e-2},
  };
  for (const Case& c : cases) EXPECT_NEAR(c.value.ToDouble(), c.expected, c.tolerance) << c.name;
}

TEST(efcFixed, MathFunctionsEndOnAwkwardArguments) {
  // Each of these either settles or stops at its step limit; a hang fails
  // the test by its time-out.
  for (int32_t raw : {1, 2, 3, 7, 99, 9999, 10000, 50000}) {
    // Raw values 1 to 50000 all lie below 1.0, so each root must be near the double root and each
    // logarithm negative.
    efcFixed x = efcFixed::FromRaw(raw);
    efcFixed root = efcFixed::Sqrt(x);
    EXPECT_GE(root.GetRaw(), 0) << raw;
    EXPECT_NEAR(root.ToDouble(), std::sqrt(raw / 100000.0), 2e-3) << raw;
    EXPECT_LT(efcFixed::Ln(x).GetRaw(), 0) << raw;
  }
  // Ln of zero, of a negative value and of the most negative raw value all give zero.
  EXPECT_EQ(efcFixed::Ln(0), efcFixed());
  EXPECT_EQ(efcFixed::Ln(-3), efcFixed());
  EXPECT_EQ(efcFixed::Ln(efcFixed::FromRaw(-2147483647 - 1)), efcFixed());
  // The remaining calls only have to return; their results are not examined. 21474 is the largest
  // integer whose raw form, 2147400000, fits in 32 bits.
  efcFixed::Ln(efcFixed::FromRaw(2147483647));
  efcFixed::Exp(21474);
  efcFixed::Exp(-21474);
  efcFixed::Sqrt(efcFixed::FromRaw(2147483647));
  efcFixed::Sin(efcFixed::FromRaw(2147483647));
  efcFixed::Cos(efcFixed::FromRaw(2147483647));
  // 157080 - 628319 is π/2 minus 2π, about -4.71239, where tangent has a pole.
  efcFixed::Tan(efcFixed::FromRaw(157080 - 628319));
}

}  // namespace
