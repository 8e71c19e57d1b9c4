// The cubic spline: interpolation, end conditions, sorting and small tables.
#include "foundation/spline.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

// Central difference with step 1e-6. At a table end one of the two samples falls outside the
// knots, so the ends are measured only because EvalCubicSpline extrapolates.
double Slope(const SCubicSpline& t, int32_t n, double x) {
  const double h = 1e-6;
  return (EvalCubicSpline(n, &t, x + h) - EvalCubicSpline(n, &t, x - h)) / (2 * h);
}

// With both end slopes clamped to zero, the only cubic through (0, 0) and (10, 10) is 10(3t² −
// 2t³) with t = x / 10. At 2.5, t = 0.25 gives 10(0.1875 − 0.03125) = 1.5625. The midpoint gives
// 5, and 7.5 gives 8.4375 by symmetry.
TEST(CubicSpline, TwoPointsClampedFlat) {
  double x[] = {0, 10};
  double y[] = {0, 10};
  SCubicSpline t;
  BuildCubicSpline(2, kSplineClamped, x, y, 0, 0, &t);
  EXPECT_NEAR(EvalCubicSpline(2, &t, 2.5), 1.5625, 1e-12);
  EXPECT_NEAR(EvalCubicSpline(2, &t, 5), 5, 1e-12);
  EXPECT_NEAR(EvalCubicSpline(2, &t, 7.5), 8.4375, 1e-12);
  EXPECT_NEAR(Slope(t, 2, 0), 0, 1e-5);
  EXPECT_NEAR(Slope(t, 2, 10), 0, 1e-5);
}

// Both the clamped kind and kind 0, the natural ends, are checked. BuildCubicSpline may reorder x
// and y in place, so expected values are read from copies taken beforehand.
TEST(CubicSpline, InterpolatesEveryKnotWithContinuousSlope) {
  for (int32_t kind : {kSplineClamped, 0}) {
    std::vector<double> x = {0, 1, 3, 4, 7, 9};
    std::vector<double> y = {2, -1, 5, 4, 0, 3};
    const std::vector<double> wantX = x;
    const std::vector<double> wantY = y;
    SCubicSpline t;
    BuildCubicSpline(6, kind, x.data(), y.data(), 0.5, -0.5, &t);
    for (size_t i = 0; i < wantX.size(); ++i) {
      EXPECT_NEAR(EvalCubicSpline(6, &t, wantX[i]), wantY[i], 1e-9) << "kind " << kind << " knot " << i;
    }
    // Only interior knots are checked. One-sided differences with h = 1e-6 carry an error of about
    // h times the second derivative, hence the looser 1e-3 tolerance.
    for (size_t i = 1; i + 1 < wantX.size(); ++i) {
      const double h = 1e-6;
      double left = (EvalCubicSpline(6, &t, wantX[i]) - EvalCubicSpline(6, &t, wantX[i] - h)) / h;
      double right = (EvalCubicSpline(6, &t, wantX[i] + h) - EvalCubicSpline(6, &t, wantX[i])) / h;
      EXPECT_NEAR(left, right, 1e-3) << "kind " << kind << " knot " << i;
    }
    // The end slopes 0.5 and −0.5 are passed for both kinds, but only the clamped kind has to
    // honour them.
    if (kind == kSplineClamped) {
      EXPECT_NEAR(Slope(t, 6, 0), 0.5, 1e-5);
      EXPECT_NEAR(Slope(t, 6, 9), -0.5, 1e-5);
    }
  }
}

TEST(CubicSpline, NaturalEndsHaveNoCurvature) {
  double x[] = {0, 2, 5, 6};
  double y[] = {1, 3, 2, 7};
  SCubicSpline t;
  BuildCubicSpline(4, 0, x, y, 0, 0, &t);
  // The first row's c is half the second derivative at the first point.
  EXPECT_NEAR(t.coefficients[2], 0, 1e-12);
  // Second backward difference at the last knot. It estimates the curvature near 6 − h rather than
  // at 6 exactly, and the 1e-2 tolerance absorbs that offset.
  const double h = 1e-4;
  double curvatureEnd = (EvalCubicSpline(4, &t, 6) - 2 * EvalCubicSpline(4, &t, 6 - h) + EvalCubicSpline(4, &t, 6 - 2 * h)) / (h * h);
  EXPECT_NEAR(curvatureEnd, 0, 1e-2);
}

// The points lie on y = 10x and the clamped slopes are also 10, so the spline is that line.
// Sorting must keep each y with its x.
TEST(CubicSpline, DescendingInputIsSortedInPlace) {
  double x[] = {10, 5, 0};
  double y[] = {100, 50, 0};
  SCubicSpline t;
  BuildCubicSpline(3, kSplineClamped, x, y, 10, 10, &t);
  EXPECT_EQ(x[0], 0);
  EXPECT_EQ(x[2], 10);
  EXPECT_EQ(y[0], 0);
  EXPECT_EQ(y[2], 100);
  EXPECT_NEAR(EvalCubicSpline(3, &t, 2.5), 25, 1e-9);  // a straight line stays straight
  EXPECT_NEAR(EvalCubicSpline(3, &t, 12), 120, 1e-9);  // and extrapolates
}

// A single point gives a constant 7 everywhere. Building again into the same table replaces it:
// two natural points give a straight line, so 0.5 maps to 0.5.
TEST(CubicSpline, SmallTablesAndRebuilds) {
  double x1[] = {4};
  double y1[] = {7};
  SCubicSpline t;
  BuildCubicSpline(1, kSplineClamped, x1, y1, 0, 0, &t);
  EXPECT_EQ(EvalCubicSpline(1, &t, 0), 7);
  EXPECT_EQ(EvalCubicSpline(1, &t, 100), 7);

  double x2[] = {0, 1};
  double y2[] = {0, 1};
  BuildCubicSpline(2, 0, x2, y2, 0, 0, &t);  // the old block is replaced
  EXPECT_EQ(t.count, 2);
  EXPECT_NEAR(EvalCubicSpline(2, &t, 0.5), 0.5, 1e-12);

  // With n = 0 the table is emptied and evaluates to 0. A default-constructed table also gives 0
  // even when the caller passes n = 3.
  BuildCubicSpline(0, 0, x2, y2, 0, 0, &t);
  EXPECT_EQ(t.count, 0);
  EXPECT_EQ(EvalCubicSpline(0, &t, 1), 0);
  SCubicSpline never;
  EXPECT_EQ(EvalCubicSpline(3, &never, 1), 0);
}

}  // namespace
