#include "scaling.h"

#include "hex/numeric.h"

#include <cmath>
#include <numbers>

namespace tavolin {

long double Tan30() {
  const Extended sixth = std::numbers::pi_v<Extended> / 6;
  return std::tan(sixth);
}

double HundredthsPitch(double value, int unitIndex) {
  if (unitIndex != 0)
    return value;
  return double(Extended(value) / 25.4L * 100);
}

Pitches BitmapScaling(double pixels) {
  const Extended b = pixels;
  return {double(b), double(b * Tan30() * 3 / 2)};
}

Pitches ScreenScaling(double hundredths, int screenDpi) {
  const Extended p = hundredths, s = screenDpi;
  return {double(s * p / 100), double(Tan30() * p * 3 / 2 * s / 100)};
}

Pitches PrinterScaling(double hundredths, int dpiX, int dpiY) {
  const Extended p = hundredths;
  const Extended tp = Tan30() * p * 3 / 2;
  return {double(Extended(dpiY) * p / 100), double(Extended(dpiX) * tp / 100)};
}

Pitches PlainScaling(double hundredths) {
  const Extended p = hundredths;
  return {double(p), double(Tan30() * p * 3 / 2)};
}

} // namespace tavolin
