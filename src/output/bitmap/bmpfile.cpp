/*
 * Builds the headers and turns image rows into file rows held in one reused row buffer. The
 * constructor checks the size and writes the headers, each WriteBand call then counts its rows off
 * rowsLeft_, and Finish commits only once that count is zero. Since rows go out bottom-up, bands
 * must arrive from the bottom of the sheet upwards; nothing here can check that order, only the
 * width and the number of rows.
 */
#include "bmpfile.h"

#include "output/outputerror.h"

#include <bit>
#include <limits>
#include <stdexcept>

namespace tavolin {

namespace {

// A file row is the image row with the top byte (alpha or padding) zeroed:
// little-endian 0x00RRGGBB is blue, green, red, 0.
static_assert(std::endian::native == std::endian::little);

void Put16(QByteArray &out, std::uint32_t v) {
  out.append(char(v & 0xFF));
  out.append(char((v >> 8) & 0xFF));
}

void Put32(QByteArray &out, std::uint32_t v) {
  Put16(out, v & 0xFFFF);
  Put16(out, v >> 16);
}

// ARGB32 passes unconverted because WriteBand masks off the top byte anyway; other formats,
// premultiplied ones included, are converted.
QImage As32Bit(const QImage &image) {
  const auto f = image.format();
  if (f == QImage::Format_RGB32 || f == QImage::Format_ARGB32)
    return image;
  return image.convertToFormat(QImage::Format_RGB32);
}

bool FitsFile(int width, int height) {
  return width >= 0 && height >= 0 &&
         BmpFileSize(width, height) <= std::numeric_limits<std::uint32_t>::max();
}

} // namespace

std::int64_t BmpFileSize(int width, int height) {
  if (width == 0 || height == 0)
    return 0;
  // Widened before multiplying: 40000 x 30000 pixels take 4,800,000,054 bytes, which FitsFile must
  // see whole to refuse. Four-byte pixels need no row padding.
  return kBmpHeaderSize + std::int64_t(width) * height * 4;
}

QByteArray BmpHeader(int width, int height, int dotsPerInch) {
  if (width <= 0 || height <= 0)
    throw std::invalid_argument("a BMP header needs at least one pixel");
  if (!FitsFile(width, height))
    throw std::length_error("bitmap too large for a BMP file");
  const auto fileSize = std::uint32_t(BmpFileSize(width, height));
  QByteArray h;
  h.reserve(kBmpHeaderSize);
  h.append("BM", 2);
  Put32(h, fileSize);
  Put32(h, 0);              // two reserved words
  Put32(h, kBmpHeaderSize); // offset of the pixels
  Put32(h, 40);             // size of the information header
  Put32(h, std::uint32_t(width));
  Put32(h, std::uint32_t(height)); // positive: rows bottom-up
  Put16(h, 1);                     // planes
  Put16(h, 32);                    // bits per pixel
  Put32(h, 0);                     // BI_RGB, uncompressed
  Put32(h, fileSize - kBmpHeaderSize);
  const std::uint32_t resolution = dotsPerInch > 0 ? PixelsPerMetre(dotsPerInch) : 0;
  Put32(h, resolution); // horizontal resolution
  Put32(h, resolution); // vertical resolution
  Put32(h, 0); // colours used
  Put32(h, 0); // colours important
  return h;
}

BmpWriter::BmpWriter(const QString &path, int width, int height, int dotsPerInch)
    : path_(path), file_(path), width_(width), rowsLeft_(height) {
  if (!FitsFile(width, height))
    throw FileCreateError(path);
  // With one side 0 the other may still be positive, so the count is cleared for Finish to commit
  // the empty file.
  if (BmpFileSize(width, height) == 0) {
    rowsLeft_ = 0;
    return;
  }
  file_.Write(BmpHeader(width, height, dotsPerInch));
  row_.resize(std::size_t(width));
}

void BmpWriter::WriteBand(const QImage &band) {
  if (band.isNull())
    return;
  // row_ holds exactly width_ pixels, so a wider band would overrun it.
  if (band.width() != width_ || band.height() > rowsLeft_)
    throw std::logic_error("BMP band does not fit the file");
  // Multiplying copies the level into blue, green and red and leaves the top byte 0: 0x80 becomes
  // 0x00808080.
  if (band.format() == QImage::Format_Grayscale8) {
    for (int y = band.height() - 1; y >= 0; --y) {
      const uchar *src = band.constScanLine(y);
      for (int x = 0; x < width_; ++x)
        row_[std::size_t(x)] = std::uint32_t(src[x]) * 0x010101u;
      file_.Write(reinterpret_cast<const char *>(row_.data()), qint64(width_) * 4);
    }
    rowsLeft_ -= band.height();
    return;
  }
  const QImage image = As32Bit(band);
  for (int y = image.height() - 1; y >= 0; --y) {
    const auto *src = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
    for (int x = 0; x < width_; ++x)
      row_[std::size_t(x)] = src[x] & 0x00FFFFFFu;
    file_.Write(reinterpret_cast<const char *>(row_.data()), qint64(width_) * 4);
  }
  rowsLeft_ -= image.height();
}

void BmpWriter::Finish() {
  // The headers already state the full size, so a short file must not be committed.
  if (rowsLeft_ != 0)
    throw std::logic_error("BMP file finished before its last row");
  file_.Commit();
}

void WriteBmpFile(const QString &path, const QImage &image) {
  BmpWriter writer(path, image.width(), image.height());
  writer.WriteBand(image);
  writer.Finish();
}

} // namespace tavolin
