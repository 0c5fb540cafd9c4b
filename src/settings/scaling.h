#pragma once
// Sheet pitches in the units of one surface. Every pitch is worked out in
// extended precision, strictly left to right, and stored as a double.

namespace tavolin {

struct Pitches {
  double RowPitch;
  double ColPitch;
};

// A pitch in millimetres (unit index 0) or hundredths of an inch (any other
// index), in hundredths of an inch.
double HundredthsPitch(double value, int unitIndex);

// tan 30 degrees, of the extended value of pi/6.
long double Tan30();

Pitches BitmapScaling(double pixels);
Pitches ScreenScaling(double hundredths, int screenDpi);
Pitches PrinterScaling(double hundredths, int dpiX, int dpiY);
Pitches PlainScaling(double hundredths);

} // namespace tavolin
