#pragma once
// PNG files of a bitmap drawn band by band, in bounded memory: the rows are
// compressed as they arrive, top row first. The pixels are those the band
// holds, stored as grey: one bit per pixel for a black-and-white bitmap,
// eight for one with shades of grey (text edges); as 8-bit RGB for a sheet
// in colour; with an alpha channel for one whose ground lets what lies
// below show through. The file carries a physical resolution (pHYs) when
// one is given, like the BMP, and no other ancillary chunk.
//
// Compression is tuned for sheets that are mostly white: no row filter and
// the fastest deflate level, which on such rows is also the smallest of the
// fast settings (see the benchmark in the README). A band is compressed on a
// second thread while the next one is drawn, so that the file takes little
// longer than the drawing; the bands still go into the file one at a time
// and in order.
//
// Files are written whole or not at all: a failure throws
// FileCreateError(path) and leaves an existing file of that name untouched.

#include "bandwriter.h"
#include "output/files/atomicfile.h"

#include <QImage>
#include <QString>
#include <cstdint>
#include <array>
#include <exception>
#include <future>
#include <memory>
#include <vector>

struct spng_ctx;

namespace tavolin {

enum class PngPixels {
  BlackWhite, // every pixel black or white: 1-bit grey
  Grey,       // every pixel grey (red = green = blue): 8-bit grey
  Rgb,        // 8-bit RGB
  GreyAlpha,  // grey pixels of any opacity: 8-bit grey and alpha
  Rgba,       // 8-bit RGB and alpha
};

class PngWriter : public BandWriter {
public:
  // Opens the file and writes the header for width x height pixels (both at
  // least 1) of the given kind, with the resolution dotsPerInch when it is
  // greater than 0. Throws FileCreateError.
  PngWriter(const QString &path, int width, int height, PngPixels pixels,
            int dotsPerInch = 0);
  ~PngWriter() override;
  PngWriter(const PngWriter &) = delete;
  PngWriter &operator=(const PngWriter &) = delete;

  Order BandOrder() const override { return Order::TopDown; }
  bool TakesAlpha() const override {
    return pixels_ == PngPixels::GreyAlpha || pixels_ == PngPixels::Rgba;
  }
  // Appends the band's rows, top row first. The band must be as wide as the
  // file, may not hold more rows than remain, and must hold only pixels of
  // the writer's kind (std::logic_error otherwise: the file would not show
  // the bitmap). Throws FileCreateError on a failed write.
  void WriteBand(const QImage &band) override;
  int RowsLeft() const { return rowsLeft_; }
  // Throws FileCreateError, or std::logic_error when rows are missing.
  void Finish();

private:
  static int Write(spng_ctx *ctx, void *self, void *data, std::size_t size);
  void Check(int status);
  void Encode(const std::vector<std::uint8_t> &rows, int count);
  void WaitForEncoder();

  QString path_;
  AtomicFile file_;
  int width_;
  int rowsLeft_;
  PngPixels pixels_;
  // Freed on every path, also when the constructor fails half-way; declared
  // before the encoder, whose future waits for its thread when destroyed.
  std::unique_ptr<spng_ctx, void (*)(spng_ctx *)> ctx_;
  std::size_t rowBytes_;
  // Two bands of converted rows: one being compressed, one being filled.
  std::array<std::vector<std::uint8_t>, 2> bands_;
  int next_ = 0;
  std::future<void> encoder_; // the band being compressed, if any
  std::exception_ptr writeFailure_;
};

} // namespace tavolin
