// Cubic spline through a point table: a tridiagonal solve for the second
// derivatives at the knots, then one cubic per interval.
#include "foundation/spline.h"

#include <cstdlib>
#include <vector>

// Freeing null does nothing, so a table that was never built, or whose build stopped early, can
// still be destroyed.
SCubicSpline::~SCubicSpline() { std::free(coefficients); }

namespace {

// Diminishing-gap insertion sort; equal x values are never exchanged.
void SortPoints(int32_t n, double* x, double* y) {
  // The gaps halve from n / 2 down to 1, and the last pass with gap 1 is a plain insertion sort,
  // so the points always leave ordered by x.
  for (int32_t gap = n / 2; gap > 0; gap /= 2) {
    for (int32_t i = gap; i < n; ++i) {
      double xi = x[i];
      double yi = y[i];
      int32_t j = i;
      for (; j >= gap && x[j - gap] > xi; j -= gap) {
        x[j] = x[j - gap];
        y[j] = y[j - gap];
      }
      x[j] = xi;
      y[j] = yi;
    }
  }
}

}  // namespace

void BuildCubicSpline(int32_t n, int32_t kind, double* x, double* y, double start, double end,
                      SCubicSpline* table) {
  if (!table) return;
  // The old rows are freed first, so a reused table never keeps a stale build. Each return before
  // the allocation leaves count 0 and no rows.
  std::free(table->coefficients);
  table->coefficients = nullptr;
  table->stride = 5;
  table->count = 0;
  if (n <= 0 || !x || !y) return;
  SortPoints(n, x, y);
  // calloc zeroes the rows, so b, c and d stay 0 until the back substitution fills them. Row n - 1
  // keeps them at 0.
  auto* rows = static_cast<double*>(std::calloc(static_cast<size_t>(n) * 5, sizeof(double)));
  if (!rows) return;
  table->coefficients = rows;
  table->count = n;
  // Every row knows its point, so even a one-point table evaluates to its y.
  for (int32_t i = 0; i < n; ++i) {
    rows[i * 5 + 0] = y[i];
    rows[i * 5 + 4] = x[i];
  }
  if (n < 2) return;

  double h0 = x[1] - x[0];
  double hl = x[n - 1] - x[n - 2];
  double g;
  double e;
  double f;
  // The end rows of the system read 2 M0 + f M1 = g and f M(n-2) + 2 M(n-1) = e. With f = 0 these
  // give M0 = start and M(n-1) = end directly.
  if (kind == kSplineClamped) {
    g = 6.0 / h0 * ((y[1] - y[0]) / h0 - start);
    e = 6.0 / hl * (end - (y[n - 1] - y[n - 2]) / hl);
    f = 1.0;
  } else {
    g = 2.0 * start;
    e = 2.0 * end;
    f = 0.0;
  }
  std::vector<double> cp(n);
  std::vector<double> dp(n);
  std::vector<double> m(n);
  cp[0] = -f / 2.0;
  dp[0] = g / 2.0;
  // The forward sweep runs over the interior rows mu M(i-1) + 2 M(i) + lambda M(i+1) = rhs. It
  // leaves each M(i) = dp[i] + cp[i] M(i+1).
  for (int32_t i = 1; i <= n - 2; ++i) {
    double hPrev = x[i] - x[i - 1];
    double hNext = x[i + 1] - x[i];
    double lambda = hNext / (hPrev + hNext);
    double mu = 1.0 - lambda;
    double rhs = 6.0 / (hPrev + hNext) * ((y[i + 1] - y[i]) / hNext - (y[i] - y[i - 1]) / hPrev);
    double p = 2.0 + mu * cp[i - 1];
    cp[i] = -lambda / p;
    dp[i] = (rhs - mu * dp[i - 1]) / p;
  }
  m[n - 1] = (e - f * dp[n - 2]) / (2.0 + f * cp[n - 2]);
  // Back substitution, then the cubic of interval i in t = x - x[i]: c = M(i) / 2, d from the
  // change in M, and b chosen so the cubic reaches y[i+1] at t = h. Two natural points (0, 0) give
  // M = 0 and the straight line b = (y1 - y0) / h.
  for (int32_t i = n - 2; i >= 0; --i) {
    double h = x[i + 1] - x[i];
    m[i] = dp[i] + cp[i] * m[i + 1];
    double d = (m[i + 1] - m[i]) / (6.0 * h);
    double c = m[i] / 2.0;
    double b = (y[i + 1] - y[i]) / h - (c + h * d) * h;
    rows[i * 5 + 1] = b;
    rows[i * 5 + 2] = c;
    rows[i * 5 + 3] = d;
  }
}

double EvalCubicSpline(int32_t n, const SCubicSpline* table, double x) {
  if (!table || !table->coefficients || n <= 0) return 0.0;
  if (n > table->count) n = table->count;
  const double* rows = table->coefficients;
  const int32_t stride = table->stride > 0 ? table->stride : 5;
  // k = rows among the first n - 1 whose x0 lies below x.
  int32_t lo = 0;
  int32_t hi = n - 1;
  while (lo < hi) {
    int32_t mid = lo + (hi - lo) / 2;
    if (rows[mid * stride + 4] < x) {
      lo = mid + 1;
    } else {
      hi = mid;
    }
  }
  // Take knots 0, 1, 2. With x = 1.5 the search gives lo 2, so row 1 is used with t 0.5. With x =
  // 1 it uses row 0 at t = 1, and with x = -3 it uses row 0, extrapolating. Row n - 1 is used only
  // when n is 1.
  int32_t row = lo - 1 < 0 ? 0 : lo - 1;
  const double* r = rows + row * stride;
  double t = x - r[4];
  return r[0] + t * (r[1] + t * (r[2] + t * r[3]));
}
