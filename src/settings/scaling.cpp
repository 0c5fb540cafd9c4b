/*
 * Converts a hex sheet's pitch into row and column pitches for a bitmap, a screen, a printer or
 * plain hundredths of an inch. Each scaling works out pitch and stagger step in the surface's
 * units and passes both to Oriented, which narrows the results to double.
 */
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
  // 25.4 mm gives 100.
  return double(Extended(value) / 25.4L * 100);
}

namespace {

// The pitches of a layout from the sheet's pitch and its stagger step
// (tan 30 x 3/2 of the pitch), each given in the units of both axes.
Pitches Oriented(HexLayout layout, Extended pitchX, Extended pitchY,
                 Extended staggerX, Extended staggerY) {
  const HexSteps steps = StepsOf(layout, pitchX, pitchY, staggerX, staggerY);
  return {double(steps.row), double(steps.col)};
}

} // namespace

Pitches BitmapScaling(double pixels, HexLayout layout) {
  const Extended b = pixels;
  // Left to right, the product is multiplied by 3 and then halved; 3 / 2 in brackets would be the
  // integer 1.
  const Extended t = b * Tan30() * 3 / 2;
  return Oriented(layout, b, b, t, t);
}

Pitches ScreenScaling(double hundredths, int screenDpi, HexLayout layout) {
  const Extended p = hundredths, s = screenDpi;
  const Extended pitch = s * p / 100, stagger = Tan30() * p * 3 / 2 * s / 100;
  return Oriented(layout, pitch, pitch, stagger, stagger);
}

Pitches PrinterScaling(double hundredths, int dpiX, int dpiY, HexLayout layout) {
  const Extended p = hundredths;
  const Extended tp = Tan30() * p * 3 / 2;
  // The axes may differ in resolution: at 600 x 300 dpi a pitch of 100 is 600 across and 300 down.
  return Oriented(layout, Extended(dpiX) * p / 100, Extended(dpiY) * p / 100,
                  Extended(dpiX) * tp / 100, Extended(dpiY) * tp / 100);
}

Pitches PlainScaling(double hundredths, HexLayout layout) {
  const Extended p = hundredths;
  const Extended t = Tan30() * p * 3 / 2;
  return Oriented(layout, p, p, t, t);
}

} // namespace tavolin
