#pragma once
// Arithmetic conventions shared by the geometry, the settings and the
// outputs: coordinates are worked out in x87 extended precision and turned
// into whole numbers once, half to even.

#include <cfenv>
#include <cmath>
#include <cstdint>
#include <limits>

namespace tavolin {

using Extended = long double;
static_assert(std::numeric_limits<Extended>::digits == 64,
              "the geometry needs an extended type with a 64-bit significand");

// Nearest whole number, halves to the even neighbour (the default rounding
// mode). A value outside the 64-bit range is an invalid operation and yields
// the platform's integer indefinite value, as the hardware does.
inline std::int64_t Round(Extended v) { return std::llrint(v); }

// a * b / c rounded to the nearest integer, halves away from zero.
inline std::int32_t MulDiv(std::int32_t a, std::int32_t b, std::int32_t c) {
  const std::int64_t num = std::int64_t(a) * b;
  const std::int64_t den = c;
  const bool negative = (num < 0) != (den < 0);
  const std::int64_t n = num < 0 ? -num : num;
  const std::int64_t d = den < 0 ? -den : den;
  const std::int64_t q = (2 * n + d) / (2 * d);
  return std::int32_t(negative ? -q : q);
}

// The nearest extended values of the fractions the geometry uses.
inline constexpr Extended kOneThird = 1.0L / 3.0L;
inline constexpr Extended kTwoThirds = 2.0L / 3.0L;
inline constexpr Extended kFourThirds = 4.0L / 3.0L;

} // namespace tavolin
