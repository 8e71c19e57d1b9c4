// The mathematical functions of efcFixed, computed in the type's own
// truncating arithmetic. Every loop is bounded: the series stop when a term
// no longer changes the sum, and a step limit guards the cases where
// truncation keeps them alternating.
#include "foundation/fixed.h"

namespace {

constexpr efcFixed kE = efcFixed::FromRaw(271828);
constexpr efcFixed kLn10 = efcFixed::FromRaw(230259);
constexpr int kMaxSeriesSteps = 250000;
constexpr int kMaxNewtonSteps = 64;

efcFixed SinOfRaw(int64_t raw) {
  static const efcFixed pi = efcFixed::FromRaw(314159);
  static const efcFixed twoPi = efcFixed::FromRaw(628319);
  static const efcFixed halfPi = efcFixed::FromRaw(157080);
  int32_t wrapped = static_cast<int32_t>(static_cast<uint32_t>(raw));
  efcFixed a = efcFixed::FromRaw(wrapped % 628319);
  if (a < efcFixed()) a = a + twoPi;
  bool negate = false;
  if (a > pi) {
    a = a - pi;
    negate = true;
  }
  if (a > halfPi) a = halfPi - (a - halfPi);
  efcFixed power = a;
  efcFixed sum = power / 1;
  power = power * a * a;
  sum = sum - power / 6;
  power = power * a * a;
  sum = sum + power / 120;
  return negate ? -sum : sum;
}

}  // namespace

efcFixed efcFixed::Ln(efcFixed x) {
  // The series does not settle for x <= 0, where ln has no value.
  if (x <= efcFixed()) return efcFixed();
  if (x == efcFixed(1)) return efcFixed();
  int32_t k = 0;
  while (x.Abs() >= efcFixed(2)) {
    x /= kE;
    ++k;
  }
  efcFixed y = x - 1;
  efcFixed sum = y;
  efcFixed power = y;
  efcFixed term = 1;
  int32_t n = 1;
  for (int steps = 0; sum + term != sum && steps < kMaxSeriesSteps; ++steps) {
    power = -(power * y);
    ++n;
    term = power / n;
    sum = sum + term;
  }
  return sum + k;
}

efcFixed efcFixed::Log10(efcFixed x) { return Ln(x) / kLn10; }

efcFixed efcFixed::Exp(efcFixed x) {
  efcFixed sum = 1;
  efcFixed term = 1;
  int32_t n = 1;
  for (int steps = 0; sum + term != sum && steps < kMaxSeriesSteps; ++steps) {
    term = term * (x / n);
    sum = sum + term;
    ++n;
  }
  return sum;
}

efcFixed efcFixed::Sqrt(efcFixed x) {
  if (x <= efcFixed()) return efcFixed();
  efcFixed g = x / 2;
  efcFixed tolerance = x * efcFixed::FromRaw(10);
  // Below 0.1 the tolerance is 0 and truncation can make the guess swing
  // between two neighbours for ever: stop when it stands still or after a
  // fixed number of steps.
  for (int steps = 0; steps < kMaxNewtonSteps; ++steps) {
    efcFixed f = g * g - x;
    efcFixed next = g - f / (g * 2);
    bool settled = -tolerance <= f && f <= tolerance;
    bool unchanged = next == g;
    g = next;
    if (settled || unchanged) break;
  }
  return g;
}

efcFixed efcFixed::Pow(efcFixed base, efcFixed exponent) {
  if (base == efcFixed()) {
    if (exponent > efcFixed()) return efcFixed();
    if (exponent == efcFixed()) return efcFixed(1);
    return FromRaw(-1);  // 0 to a negative power: the type's "division by zero"
  }
  if (base < efcFixed() && exponent % efcFixed(2) != efcFixed()) return -Exp(exponent * Ln(-base));
  return Exp(exponent * Ln(base.Abs()));
}

efcFixed efcFixed::Sin(efcFixed x) { return SinOfRaw(x.m_nRaw); }

efcFixed efcFixed::Cos(efcFixed x) { return SinOfRaw(static_cast<int64_t>(x.m_nRaw) + 157080); }

efcFixed efcFixed::Tan(efcFixed x) { return Sin(x) / Cos(x); }
