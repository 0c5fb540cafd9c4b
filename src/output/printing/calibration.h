#pragma once
// A printer's calibration: what the two 150 mm rulers of the calibration
// page measured on that printer's paper, kept per queue in the user's
// configuration. It is the one thing the program keeps between runs, and it
// is written only when the user asks for it.
//
// Every page printed to a calibrated queue is stretched in the printer's own
// pixels by 150 / across along the printer's across axis and 150 / down
// along its down axis (whichever way the page lies on the paper), so that
// what the printer shrinks or stretches comes out true. Files are never
// calibrated.

#include <QChar>
#include <QPageLayout>
#include <QString>
#include <functional>
#include <optional>

class QPainter;

namespace tavolin {

inline constexpr double kRulerMm = 150;
// A measurement further than this from 150 mm is a misreading, not a
// printer that is a little off: 135 .. 165 mm.
inline constexpr double kMostOffMm = 15;

struct Calibration {
  double across = kRulerMm; // the across ruler, as measured on paper (mm)
  double down = kRulerMm;   // the down ruler

  double ScaleX() const { return kRulerMm / across; }
  double ScaleY() const { return kRulerMm / down; }
  bool operator==(const Calibration &) const = default;
};

// A measured length as the user typed it: a decimal number with '.' or
// `localeSeparator` (surrounding spaces allowed). Throws OutputError with a
// message naming the text when it is no number or lies more than 15 mm from
// 150 mm.
double ParseMeasuredLength(const QString &text, QChar localeSeparator = QLatin1Char('.'));

// "横 99.01 %、縦 101.01 %": the scale applied on each axis, in percent.
QString ScaleText(const Calibration &calibration);

// The calibration to print with on a queue, as the printing system asks for
// it once at the start of each job.
using CalibrationLookup = std::function<Calibration(const QString &queue)>;

// Reads the user's file each time it is asked, so a change made between two
// jobs applies to the next one; a file that cannot be read is reported
// through `warn` and the job is printed uncalibrated.
CalibrationLookup KeptCalibration(std::function<void(const QString &)> warn);

// The calibration's scales along a page's own axes. The rulers measure the
// printer's axes (across the paper and along its feed), whichever way a page
// lies on the paper: a landscape page lies turned a quarter, so its
// horizontal runs along the printer's down axis and its vertical along the
// across axis.
struct PageScale {
  double x = 1, y = 1;
  bool operator==(const PageScale &) const = default;
};
PageScale ScaleOnPage(const Calibration &calibration, QPageLayout::Orientation orientation);

// The page's size in the painter's units once it is stretched.
struct CalibratedArea {
  int width = 0, height = 0;
};

// Stretches the painter's units by the page's scales, so that a length
// drawn as L printer pixels along the page's horizontal covers L × scale.x
// printer pixels (and likewise vertically). Returns the printable area of
// `width` × `height` printer pixels in the stretched units, rounded up so
// that a drawing filling it reaches every edge.
CalibratedArea Calibrate(QPainter &painter, const PageScale &scale, int width, int height);

} // namespace tavolin
