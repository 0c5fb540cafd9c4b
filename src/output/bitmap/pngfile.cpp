#include "pngfile.h"

#include "output/outputerror.h"

#include <algorithm>
#include <cstring>
#include <spng.h>
#include <stdexcept>
#include <system_error>
#include <zlib.h>

namespace tavolin {

namespace {

constexpr std::uint32_t kRgb = 0x00FFFFFFu;

// Grey levels taken from a 32-bit row, every pixel checked to be grey. The
// check is gathered over the row, without a branch per pixel, so that the
// loop stays as fast as a copy.
void ToGrey(const std::uint32_t *src, int width, std::uint8_t *out) {
  std::uint32_t mixed = 0;
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = src[x];
    const std::uint32_t level = p & 0xFFu;
    mixed |= (p ^ (level * 0x010101u)) & kRgb;
    out[x] = std::uint8_t(level);
  }
  if (mixed != 0)
    throw std::logic_error("a pixel of a grey PNG is not grey");
}

// Eight pixels to a byte, the leftmost in the high bit; 1 is white.
void ToBits(const std::uint32_t *src, int width, std::uint8_t *out) {
  for (int x0 = 0; x0 < width; x0 += 8) {
    std::uint8_t byte = 0;
    const int n = std::min(8, width - x0);
    for (int k = 0; k < n; ++k) {
      const std::uint32_t p = src[x0 + k] & kRgb;
      if (p == kRgb)
        byte |= std::uint8_t(0x80u >> k);
      else if (p != 0)
        throw std::logic_error("a pixel of a black-and-white PNG is grey");
    }
    out[x0 / 8] = byte;
  }
}

// The same from grey levels.
void LevelsToBits(const std::uint8_t *src, int width, std::uint8_t *out) {
  for (int x0 = 0; x0 < width; x0 += 8) {
    std::uint8_t byte = 0;
    const int n = std::min(8, width - x0);
    for (int k = 0; k < n; ++k) {
      const std::uint8_t level = src[x0 + k];
      if (level == 0xFF)
        byte |= std::uint8_t(0x80u >> k);
      else if (level != 0)
        throw std::logic_error("a pixel of a black-and-white PNG is grey");
    }
    out[x0 / 8] = byte;
  }
}

// A premultiplied pixel's channel at full strength.
std::uint8_t Straight(std::uint32_t channel, std::uint32_t alpha) {
  return alpha == 0 ? 0 : std::uint8_t(std::min<std::uint32_t>(255, (channel * 255 + alpha / 2) / alpha));
}

// Channels of a row, in the file's order: grey or red, green, blue, then
// alpha where the file has it; alpha rows come premultiplied.
void ToChannels(const std::uint32_t *src, int width, PngPixels pixels,
                std::uint8_t *out) {
  const bool alpha = pixels == PngPixels::GreyAlpha || pixels == PngPixels::Rgba;
  const bool grey = pixels == PngPixels::GreyAlpha;
  std::uint32_t mixed = 0;
  for (int x = 0; x < width; ++x) {
    const std::uint32_t p = src[x];
    const std::uint32_t a = alpha ? p >> 24 : 255;
    const std::uint32_t r = (p >> 16) & 0xFF, g = (p >> 8) & 0xFF, b = p & 0xFF;
    if (grey) {
      mixed |= (r ^ b) | (g ^ b);
      *out++ = Straight(b, a);
    } else {
      *out++ = alpha ? Straight(r, a) : std::uint8_t(r);
      *out++ = alpha ? Straight(g, a) : std::uint8_t(g);
      *out++ = alpha ? Straight(b, a) : std::uint8_t(b);
    }
    if (alpha)
      *out++ = std::uint8_t(a);
  }
  if (mixed != 0)
    throw std::logic_error("a pixel of a grey PNG is not grey");
}

int ChannelsOf(PngPixels pixels) {
  switch (pixels) {
  case PngPixels::Rgb:
    return 3;
  case PngPixels::GreyAlpha:
    return 2;
  case PngPixels::Rgba:
    return 4;
  default:
    return 1;
  }
}

std::uint8_t ColourTypeOf(PngPixels pixels) {
  switch (pixels) {
  case PngPixels::Rgb:
    return SPNG_COLOR_TYPE_TRUECOLOR;
  case PngPixels::GreyAlpha:
    return SPNG_COLOR_TYPE_GRAYSCALE_ALPHA;
  case PngPixels::Rgba:
    return SPNG_COLOR_TYPE_TRUECOLOR_ALPHA;
  default:
    return SPNG_COLOR_TYPE_GRAYSCALE;
  }
}

} // namespace

PngWriter::PngWriter(const QString &path, int width, int height, PngPixels pixels,
                     int dotsPerInch)
    : path_(path), file_(path), width_(width), rowsLeft_(height), pixels_(pixels),
      ctx_(nullptr, spng_ctx_free) {
  if (width <= 0 || height <= 0)
    throw FileCreateError(path);
  const int bits = pixels == PngPixels::BlackWhite ? 1 : 8;
  rowBytes_ = (std::size_t(width) * std::size_t(bits * ChannelsOf(pixels)) + 7) / 8;
  ctx_.reset(spng_ctx_new(SPNG_CTX_ENCODER));
  if (!ctx_)
    throw OutputError(QStringLiteral("メモリが不足しています"));
  spng_ihdr ihdr{};
  ihdr.width = std::uint32_t(width);
  ihdr.height = std::uint32_t(height);
  ihdr.bit_depth = std::uint8_t(bits);
  ihdr.color_type = ColourTypeOf(pixels);
  spng_ctx *const ctx = ctx_.get();
  Check(spng_set_png_stream(ctx, &PngWriter::Write, this));
  Check(spng_set_ihdr(ctx, &ihdr));
  if (dotsPerInch > 0) {
    spng_phys phys{PixelsPerMetre(dotsPerInch), PixelsPerMetre(dotsPerInch), 1}; // 1: metre
    Check(spng_set_phys(ctx, &phys));
  }
  Check(spng_set_option(ctx, SPNG_FILTER_CHOICE, SPNG_FILTER_CHOICE_NONE));
  Check(spng_set_option(ctx, SPNG_IMG_COMPRESSION_LEVEL, 1));
  Check(spng_set_option(ctx, SPNG_IMG_COMPRESSION_STRATEGY, Z_DEFAULT_STRATEGY));
  Check(spng_encode_image(ctx, nullptr, 0, SPNG_FMT_PNG,
                          SPNG_ENCODE_PROGRESSIVE | SPNG_ENCODE_FINALIZE));
}

PngWriter::~PngWriter() {
  if (encoder_.valid())
    encoder_.wait(); // its failure, if any, no longer matters
}

int PngWriter::Write(spng_ctx *, void *self, void *data, std::size_t size) {
  auto *writer = static_cast<PngWriter *>(self);
  // The library is C: the failure crosses it as a status and is thrown again
  // on this side.
  try {
    writer->file_.Write(static_cast<const char *>(data), qint64(size));
    return 0;
  } catch (...) {
    writer->writeFailure_ = std::current_exception();
    return SPNG_IO_ERROR;
  }
}

void PngWriter::Check(int status) {
  if (status == 0)
    return;
  if (writeFailure_)
    std::rethrow_exception(writeFailure_);
  if (status == SPNG_EMEM)
    throw OutputError(QStringLiteral("メモリが不足しています"));
  throw std::runtime_error(std::string("PNG encoding failed: ") + spng_strerror(status));
}

void PngWriter::WriteBand(const QImage &band) {
  if (band.isNull())
    return;
  if (band.width() != width_ || band.height() > rowsLeft_)
    throw std::logic_error("PNG band does not fit the file");
  const QImage::Format wanted =
      TakesAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  // A grey band gives a grey file its levels as they are.
  const bool levels = band.format() == QImage::Format_Grayscale8 &&
                      (pixels_ == PngPixels::Grey || pixels_ == PngPixels::BlackWhite);
  const QImage image = levels || band.format() == wanted ||
                               (!TakesAlpha() && band.format() == QImage::Format_ARGB32)
                           ? band
                           : band.convertToFormat(wanted);
  // Converted into the buffer the encoder is not reading: the one it read
  // before last, which it finished with before it took its present band.
  std::vector<std::uint8_t> &rows = bands_[std::size_t(next_)];
  next_ = 1 - next_;
  rows.resize(rowBytes_ * std::size_t(image.height()));
  for (int y = 0; y < image.height(); ++y) {
    const auto *src = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
    std::uint8_t *out = rows.data() + rowBytes_ * std::size_t(y);
    if (levels && pixels_ == PngPixels::Grey)
      std::memcpy(out, image.constScanLine(y), std::size_t(width_));
    else if (levels)
      LevelsToBits(image.constScanLine(y), width_, out);
    else if (pixels_ == PngPixels::BlackWhite)
      ToBits(src, width_, out);
    else if (pixels_ == PngPixels::Grey)
      ToGrey(src, width_, out);
    else
      ToChannels(src, width_, pixels_, out);
  }
  WaitForEncoder();
  rowsLeft_ -= image.height();
  const int count = image.height();
  const auto encode = [this, &rows, count] { Encode(rows, count); };
  try {
    encoder_ = std::async(std::launch::async, encode);
  } catch (const std::system_error &) {
    // No thread to be had (a process limit): the band is encoded here when
    // it is waited for.
    encoder_ = std::async(std::launch::deferred, encode);
  }
}

void PngWriter::Encode(const std::vector<std::uint8_t> &rows, int count) {
  for (int y = 0; y < count; ++y) {
    const int status =
        spng_encode_row(ctx_.get(), rows.data() + rowBytes_ * std::size_t(y), rowBytes_);
    // The last row ends the image and the library writes the end chunk.
    if (status != SPNG_EOI)
      Check(status);
  }
}

void PngWriter::WaitForEncoder() {
  if (encoder_.valid())
    encoder_.get(); // throws what the encoding threw
}

void PngWriter::Finish() {
  WaitForEncoder();
  if (rowsLeft_ != 0)
    throw std::logic_error("PNG file finished before its last row");
  file_.Commit();
}

} // namespace tavolin
