#pragma once
// Numbers as this program writes them into a PDF, and its unit.

#include <QByteArray>

namespace tavolin {

// A PDF's unit is the point, 1/72 inch.
inline constexpr double kPointsPerHmm = 72.0 / 2540.0;

// To a ten-thousandth, in the fewest characters ("12", "0.5", "-3.25";
// never "-0").
inline QByteArray PdfNumber(double v) {
  QByteArray s = QByteArray::number(v, 'f', 4);
  while (s.endsWith('0'))
    s.chop(1);
  if (s.endsWith('.'))
    s.chop(1);
  return s == "-0" ? QByteArray("0") : s;
}

} // namespace tavolin
