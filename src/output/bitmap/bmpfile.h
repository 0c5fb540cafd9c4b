#pragma once
// Windows BMP files of 32 bits per pixel: the 14-byte file header, the
// 40-byte information header (uncompressed, the resolution in pixels per
// metre or 0 when none is given, no colour table), then the rows bottom-up, each pixel as blue, green, red and a zero
// byte. A bitmap with no pixels (width or height 0) makes an empty file.
//
// Files are written whole or not at all: a failure throws
// FileCreateError(path) and leaves an existing file of that name untouched.

#include "bandwriter.h"
#include "output/files/atomicfile.h"

#include <QByteArray>
#include <QImage>
#include <QString>
#include <cstdint>
#include <vector>

namespace tavolin {

inline constexpr int kBmpHeaderSize = 54;

// Size of the file for width x height pixels; 0 when either is 0.
std::int64_t BmpFileSize(int width, int height);

// The two headers for width x height pixels (both greater than 0). Throws
// std::length_error when the file would not fit the 32-bit size fields.
// dotsPerInch fills both resolution fields; 0 leaves them 0.
QByteArray BmpHeader(int width, int height, int dotsPerInch = 0);

// Writes the image (any format; converted to 32 bits per pixel) as a BMP
// file; a null image makes an empty file.
void WriteBmpFile(const QString &path, const QImage &image);

// Writes a BMP file piece by piece, so that a large sheet can be drawn in
// bands without holding the whole bitmap: the constructor writes the headers,
// WriteBand appends bands in file order (the bottom band first) and Finish
// puts the file in place. A writer destroyed before Finish leaves no file.
class BmpWriter : public BandWriter {
public:
  // Throws FileCreateError when the file cannot be made or is too large.
  BmpWriter(const QString &path, int width, int height, int dotsPerInch = 0);

  Order BandOrder() const override { return Order::BottomUp; }
  // Appends the band's rows, its bottom row first. The band must be as wide
  // as the file and may not hold more rows than remain. Throws
  // FileCreateError on a failed write.
  void WriteBand(const QImage &band) override;
  int RowsLeft() const { return rowsLeft_; }
  // Throws FileCreateError, or std::logic_error when rows are missing.
  void Finish();

private:
  QString path_;
  AtomicFile file_;
  int width_;
  int rowsLeft_;
  std::vector<std::uint32_t> row_;
};

} // namespace tavolin
