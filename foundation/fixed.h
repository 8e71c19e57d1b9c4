// efcFixed: a decimal number with exactly five digits after the point, held
// in one signed 32-bit integer as value x 100000 (anti-aliased lines, graphs,
// the Geometry game). Results outside the range wrap, keeping the low 32 bits;
// products and quotients go through one 64-bit intermediate and truncate
// toward zero.
#pragma once

#include <cmath>
#include <cstdint>
#include <type_traits>

class efcFixed {
 public:
  static constexpr int32_t kOne = 100000;

  struct RawTag {};

  constexpr efcFixed() = default;
  // n x 100000 in 32-bit arithmetic (integers beyond +-21474 do not fit).
  template <typename I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
  constexpr efcFixed(I n) : m_nRaw(Wrap(static_cast<int64_t>(n) * kOne)) {}  // NOLINT: implicit, as a number
  // Integer part and raw fraction: efcFixed(0, 50000) is 0.5.
  constexpr efcFixed(int32_t whole, int32_t rawFraction)
      : m_nRaw(Wrap(static_cast<int64_t>(whole) * kOne + rawFraction)) {}
  constexpr efcFixed(int32_t raw, RawTag) : m_nRaw(raw) {}
  // Rounds to the nearest 0.00001, halves up: floor((x + 0.000005) x 100000).
  efcFixed(double x) : m_nRaw(FromDouble(x)) {}  // NOLINT
  efcFixed(float x) : m_nRaw(FromFloat(x)) {}    // NOLINT

  static constexpr efcFixed FromRaw(int32_t raw) { return efcFixed(raw, RawTag{}); }
  constexpr int32_t GetRaw() const { return m_nRaw; }

  // Integer part, truncated toward zero.
  constexpr int32_t ToInt() const { return m_nRaw / kOne; }
  double ToDouble() const { return m_nRaw / 100000.0; }
  float ToFloat() const { return static_cast<float>(m_nRaw) / 100000.0f; }
  explicit constexpr operator int32_t() const { return ToInt(); }
  explicit constexpr operator uint32_t() const { return static_cast<uint32_t>(ToInt()); }
  explicit constexpr operator int16_t() const { return static_cast<int16_t>(ToInt()); }
  explicit constexpr operator uint16_t() const { return static_cast<uint16_t>(ToInt()); }
  explicit operator double() const { return ToDouble(); }
  explicit operator float() const { return ToFloat(); }

  // The integer part as a value, and that plus one.
  constexpr efcFixed Trunc() const { return efcFixed(ToInt()); }
  constexpr efcFixed TruncPlusOne() const { return efcFixed(ToInt() + 1); }
  constexpr efcFixed Abs() const { return m_nRaw < 0 ? -*this : *this; }

  constexpr efcFixed operator-() const { return FromRaw(Wrap(-static_cast<int64_t>(m_nRaw))); }
  constexpr efcFixed& operator++() { m_nRaw = Wrap(static_cast<int64_t>(m_nRaw) + kOne); return *this; }
  constexpr efcFixed& operator--() { m_nRaw = Wrap(static_cast<int64_t>(m_nRaw) - kOne); return *this; }

  friend constexpr efcFixed operator+(efcFixed a, efcFixed b) {
    return FromRaw(Wrap(static_cast<int64_t>(a.m_nRaw) + b.m_nRaw));
  }
  friend constexpr efcFixed operator-(efcFixed a, efcFixed b) {
    return FromRaw(Wrap(static_cast<int64_t>(a.m_nRaw) - b.m_nRaw));
  }
  friend constexpr efcFixed operator*(efcFixed a, efcFixed b) {
    return FromRaw(Wrap(static_cast<int64_t>(a.m_nRaw) * b.m_nRaw / kOne));
  }
  // A zero divisor gives raw -1.
  friend constexpr efcFixed operator/(efcFixed a, efcFixed b) {
    if (b.m_nRaw == 0) return FromRaw(-1);
    return FromRaw(Wrap(static_cast<int64_t>(a.m_nRaw) * kOne / b.m_nRaw));
  }
  // Remainder with the sign of the dividend; a zero divisor gives raw -1.
  friend constexpr efcFixed operator%(efcFixed a, efcFixed b) {
    if (b.m_nRaw == 0) return FromRaw(-1);
    return FromRaw(Wrap(static_cast<int64_t>(a.m_nRaw) % b.m_nRaw));
  }

  // Compound forms change this value and return a copy of the new one.
  efcFixed operator+=(efcFixed b) { return *this = *this + b; }
  efcFixed operator-=(efcFixed b) { return *this = *this - b; }
  efcFixed operator*=(efcFixed b) { return *this = *this * b; }
  efcFixed operator/=(efcFixed b) { return *this = *this / b; }
  template <typename I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
  efcFixed operator+=(I n) { return *this += efcFixed(n); }
  template <typename I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
  efcFixed operator-=(I n) { return *this -= efcFixed(n); }
  // raw x n, low 32 bits.
  template <typename I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
  efcFixed operator*=(I n) {
    m_nRaw = Wrap(static_cast<int64_t>(m_nRaw) * static_cast<int64_t>(n));
    return *this;
  }
  // raw / n; a zero divisor gives raw -1.
  template <typename I, std::enable_if_t<std::is_integral_v<I>, int> = 0>
  efcFixed operator/=(I n) {
    m_nRaw = n == 0 ? -1 : Wrap(static_cast<int64_t>(m_nRaw) / static_cast<int64_t>(n));
    return *this;
  }
  // With a floating-point operand the compound forms truncate (construction rounds).
  efcFixed operator+=(double x) { m_nRaw = Wrap(static_cast<int64_t>(m_nRaw) + Truncate(x * kOne)); return *this; }
  efcFixed operator-=(double x) { m_nRaw = Wrap(static_cast<int64_t>(m_nRaw) - Truncate(x * kOne)); return *this; }
  efcFixed operator*=(double x) { m_nRaw = Wrap(Truncate(m_nRaw * x)); return *this; }
  efcFixed operator/=(double x) { m_nRaw = x == 0 ? -1 : Wrap(Truncate(m_nRaw / x)); return *this; }
  efcFixed operator+=(float x) { m_nRaw = Wrap(static_cast<int64_t>(m_nRaw) + Truncate(x * static_cast<float>(kOne))); return *this; }
  efcFixed operator-=(float x) { m_nRaw = Wrap(static_cast<int64_t>(m_nRaw) - Truncate(x * static_cast<float>(kOne))); return *this; }
  efcFixed operator*=(float x) { m_nRaw = Wrap(Truncate(static_cast<float>(m_nRaw) * x)); return *this; }
  efcFixed operator/=(float x) { m_nRaw = x == 0 ? -1 : Wrap(Truncate(static_cast<float>(m_nRaw) / x)); return *this; }

  friend constexpr bool operator==(efcFixed a, efcFixed b) { return a.m_nRaw == b.m_nRaw; }
  friend constexpr bool operator!=(efcFixed a, efcFixed b) { return a.m_nRaw != b.m_nRaw; }
  friend constexpr bool operator<(efcFixed a, efcFixed b) { return a.m_nRaw < b.m_nRaw; }
  friend constexpr bool operator<=(efcFixed a, efcFixed b) { return a.m_nRaw <= b.m_nRaw; }
  friend constexpr bool operator>(efcFixed a, efcFixed b) { return a.m_nRaw > b.m_nRaw; }
  friend constexpr bool operator>=(efcFixed a, efcFixed b) { return a.m_nRaw >= b.m_nRaw; }

  // Computed in the type's own arithmetic. Ln of a value <= 0 answers 0;
  // Sqrt of a value <= 0 answers 0; Pow(0, y) is 0 for y > 0 and 1 for y = 0.
  static efcFixed Ln(efcFixed x);
  static efcFixed Log10(efcFixed x);
  // Meaningful while e^x stays in range (x below about 9.97).
  static efcFixed Exp(efcFixed x);
  static efcFixed Sqrt(efcFixed x);
  static efcFixed Pow(efcFixed base, efcFixed exponent);
  static efcFixed Sin(efcFixed x);
  static efcFixed Cos(efcFixed x);
  static efcFixed Tan(efcFixed x);

  // Public as in the rest of the program's plain records.
  int32_t m_nRaw = 0;

 private:
  static constexpr int32_t Wrap(int64_t v) { return static_cast<int32_t>(static_cast<uint32_t>(v)); }
  // Truncation toward zero that never leaves the 64-bit range (out-of-range
  // and NaN operands have no meaningful result; they give 0 instead of
  // undefined behaviour).
  static int64_t Truncate(double v) {
    if (!(v > -9.2e18 && v < 9.2e18)) return 0;
    return static_cast<int64_t>(v);
  }
  static int32_t FromDouble(double x) { return Wrap(Truncate(std::floor((x + 0.000005) * 100000.0))); }
  static int32_t FromFloat(float x) {
    return Wrap(Truncate(std::floor((x + 0.000005f) * 100000.0f)));
  }
};

// Floating-point values combined with an efcFixed on the right, in their own precision.
inline double& operator+=(double& d, efcFixed f) { return d += f.ToDouble(); }
inline double& operator-=(double& d, efcFixed f) { return d -= f.ToDouble(); }
inline double& operator*=(double& d, efcFixed f) { return d *= f.ToDouble(); }
inline double& operator/=(double& d, efcFixed f) { return d /= f.ToDouble(); }
inline float& operator+=(float& d, efcFixed f) { return d += f.ToFloat(); }
inline float& operator-=(float& d, efcFixed f) { return d -= f.ToFloat(); }
inline float& operator*=(float& d, efcFixed f) { return d *= f.ToFloat(); }
inline float& operator/=(float& d, efcFixed f) { return d /= f.ToFloat(); }
