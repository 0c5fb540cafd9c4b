#pragma once
// Sheet pitches in the units of one surface. Every pitch is worked out in
// extended precision, strictly left to right, and stored as a double.

#include "hex/hexlayout.h"

namespace tavolin {

// The y distance between neighbouring rows and the x distance between
// neighbouring columns, in the layout they were made for: for flat hexes the
// row pitch is the sheet's pitch, for pointy ones the column pitch.
struct Pitches {
  double RowPitch;
  double ColPitch;
};

// A pitch in millimetres (unit index 0) or hundredths of an inch (any other
// index), in hundredths of an inch.
double HundredthsPitch(double value, int unitIndex);

// tan 30 degrees, of the extended value of pi/6.
long double Tan30();

Pitches BitmapScaling(double pixels, HexLayout layout);
Pitches ScreenScaling(double hundredths, int screenDpi, HexLayout layout);
Pitches PrinterScaling(double hundredths, int dpiX, int dpiY, HexLayout layout);
Pitches PlainScaling(double hundredths, HexLayout layout);

} // namespace tavolin
