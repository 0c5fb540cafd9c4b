/*
 * Does the buffer's less common work: formatting numbers the header's short way does not take, and
 * moving the bytes to a larger block when room runs out.
 */
#include "pdfbuffer.h"

#include "pdfnumber.h"

#include <algorithm>
#include <cmath>

namespace tavolin {

void PdfBuffer::Fraction(double v) {
  const bool negative = v < 0;
  const double magnitude = negative ? -v : v;
  // Negated so that NaN also goes to PdfNumber.
  if (!(magnitude < kShortLimit)) {
    Append(PdfNumber(v));
    return;
  }
  const long long scaled = std::llround(magnitude * 10000);
  char buffer[32];
  char *end = buffer + sizeof buffer, *p = end;
  int fraction = int(scaled % 10000);
  if (fraction != 0) {
    int digits = 4;
    while (fraction % 10 == 0) {
      fraction /= 10;
      --digits;
    }
    // The digit count keeps leading zeros: 0.05 gives 500, cut to 5 with two digits, written "05".
    for (int i = 0; i < digits; ++i) {
      *--p = char('0' + fraction % 10);
      fraction /= 10;
    }
    *--p = '.';
  }
  long long whole = scaled / 10000;
  do {
    *--p = char('0' + whole % 10);
    whole /= 10;
  } while (whole != 0);
  // -0.00001 rounds to 0 and gets no sign.
  if (negative && scaled != 0)
    *--p = '-';
  Append(p, std::size_t(end - p));
}

void PdfBuffer::Grow(std::size_t more) {
  // Doubling keeps repeated appends cheap; size_ + more covers a single larger one.
  const std::size_t capacity = std::max({capacity_ * 2, size_ + more, std::size_t(64 * 1024)});
  std::unique_ptr<char[]> data(new char[capacity]);
  if (size_ > 0)
    std::memcpy(data.get(), data_.get(), size_);
  data_ = std::move(data);
  capacity_ = capacity;
}

} // namespace tavolin
