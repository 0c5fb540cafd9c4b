#pragma once
// A number as this program writes it into a PDF: to a ten-thousandth, in
// the fewest characters ("12", "0.5", "-3.25"; never "-0").

#include <QByteArray>

namespace tavolin {

inline QByteArray PdfNumber(double v) {
  QByteArray s = QByteArray::number(v, 'f', 4);
  while (s.endsWith('0'))
    s.chop(1);
  if (s.endsWith('.'))
    s.chop(1);
  return s == "-0" ? QByteArray("0") : s;
}

} // namespace tavolin
