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
// fast settings (see the benchmark in the README). The image data is one
// zlib stream made of independent pieces, each a run of whole rows
// compressed on its own, so that every processor compresses at once (the
// threads take the pieces in turn, a few ahead of the writing): a
// piece is deflated with the 32 KB of rows before it as its dictionary and
// ends on a byte boundary (a sync flush), so the pieces join into one valid
// stream, and their Adler-32 sums combine into the stream's. Each piece
// goes into the file as an IDAT chunk of its own, in order, as soon as the
// pieces before it have. What the writer holds besides the band it is
// given: a few pieces' compressed bytes and the last 32 KB of rows.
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
  // greater than 0. `threads` compress at once (at least one). Throws
  // FileCreateError.
  PngWriter(const QString &path, int width, int height, PngPixels pixels, int threads = 2,
            int dotsPerInch = 0);
  ~PngWriter() override;
  PngWriter(const PngWriter &) = delete;
  PngWriter &operator=(const PngWriter &) = delete;

  Order BandOrder() const override { return Order::TopDown; }
  bool TakesAlpha() const override {
    return pixels_ == PngPixels::GreyAlpha || pixels_ == PngPixels::Rgba;
  }
  // Appends the band's rows, top row first, compressed before it returns.
  // The band must be as wide as the file, may not hold more rows than
  // remain, and must hold only pixels of the writer's kind
  // (std::logic_error otherwise: the file would not show the bitmap).
  // Throws FileCreateError on a failed write.
  void WriteBand(const QImage &band) override;
  int RowsLeft() const { return rowsLeft_; }
  // Throws FileCreateError, or std::logic_error when rows are missing.
  void Finish();

  // Raw bytes of image data (filter bytes included) a piece holds at most.
  static constexpr std::size_t kPieceBytes = 2 << 20;

private:
  struct Piece;
  void WriteChunk(const char type[4], const QByteArray &data);
  void WriteHeader(int width, int height, int dotsPerInch);
  void Compress(const QImage &band, Piece &piece) const;
  void CompressInOrder(const QImage &band, std::vector<Piece> &pieces);
  void WritePiece(Piece &piece);
  void KeepTail(const QImage &band);

  QString path_;
  AtomicFile file_;
  int width_;
  int rowsLeft_;
  PngPixels pixels_;
  int threads_;
  std::size_t rowBytes_;
  bool levels_ = false;      // the band being written holds grey levels
  bool started_ = false;     // the stream's header is out
  std::uint32_t adler_ = 1;  // of the image data so far
  std::vector<std::uint8_t> tail_; // the last 32 KB of image data so far
};

} // namespace tavolin
