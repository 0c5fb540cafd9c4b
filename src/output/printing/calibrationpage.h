#pragma once
// The calibration page: two rulers of exactly 150 mm, one across and one
// down, with millimetre ticks numbered every 10 mm, and how to measure them
// and enter the lengths. It is printed without the queue's calibration, so
// that what is measured is always the printer's own error and a new
// measurement replaces the old one instead of compounding it.

#include "hex/surface.h"

#include <QString>

namespace tavolin {

class QtPrinting;

// Where the rulers lie, in millimetres from the printable area's top-left
// corner: the across ruler's 0 mark and its baseline, the down ruler's 0
// mark and its baseline.
struct CalibrationRulers {
  static constexpr double kAcrossStartX = 10, kAcrossY = 30;
  static constexpr double kDownX = 20, kDownStartY = 50;
  // The printable area the page needs, in millimetres.
  static constexpr double kNeedWidth = 170, kNeedHeight = 210;
};

// Draws the page for `queue` on a page of width × height printer pixels at
// dpiX × dpiY. Throws OutputError when the printable area cannot hold the
// rulers.
void DrawCalibrationPage(Surface &page, const QString &queue, int dpiX, int dpiY,
                         int width, int height);

// Prints the page on the printing system's current printer, uncalibrated,
// with the job options of any other page. Throws OutputError as
// PrintOnePage does.
void PrintCalibrationPage(QtPrinting &printing, const QString &queue);

} // namespace tavolin
