// Piecewise cubic interpolating spline: built once from a point table, then
// evaluated anywhere (the assessment turns game results into marks with it).
#pragma once

#include <cstdint>

struct SCubicSpline {
  SCubicSpline() = default;
  ~SCubicSpline();
  SCubicSpline(const SCubicSpline&) = delete;
  SCubicSpline& operator=(const SCubicSpline&) = delete;

  // count rows of {a, b, c, d, x0}; owned.
  double* coefficients = nullptr;
  int32_t stride = 5;
  int32_t count = 0;
};

// Boundary kind 1: start and end are the first derivatives at the ends;
// otherwise they are the second derivatives (0, 0: natural spline).
constexpr int32_t kSplineClamped = 1;

// Sorts the n points by x in place (each y moves with its x) and builds the
// table. The caller supplies distinct x values.
void BuildCubicSpline(int32_t n, int32_t kind, double* x, double* y, double start, double end,
                      SCubicSpline* table);
// The spline at x; past either end the end cubic extrapolates. A one-point
// table answers that point's y; an empty one 0.
double EvalCubicSpline(int32_t n, const SCubicSpline* table, double x);
