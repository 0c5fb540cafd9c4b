#include "pngfile.h"

#include "output/outputerror.h"
#include "settings/language.h"

#include <algorithm>
#include <cstring>
#include <stdexcept>
#include <condition_variable>
#include <future>
#include <mutex>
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

// The IHDR's colour type.
std::uint8_t ColourTypeOf(PngPixels pixels) {
  switch (pixels) {
  case PngPixels::Rgb:
    return 2;
  case PngPixels::GreyAlpha:
    return 4;
  case PngPixels::Rgba:
    return 6;
  default:
    return 0;
  }
}

void PutBigEndian(QByteArray &out, std::uint32_t v) {
  out += char(v >> 24);
  out += char(v >> 16);
  out += char(v >> 8);
  out += char(v);
}

constexpr std::size_t kWindow = 32768; // deflate's window: the dictionary's size
constexpr std::uint8_t kNoFilter = 0;

OutputError NoMemory() { return OutputError(Tr("OutputError", "メモリが不足しています")); }

// A raw deflate stream (no zlib header or trailer: the pieces share one).
class Deflater {
public:
  Deflater() {
    if (deflateInit2(&z_, 1, Z_DEFLATED, -15, 8, Z_DEFAULT_STRATEGY) != Z_OK)
      throw NoMemory();
  }
  ~Deflater() { deflateEnd(&z_); }
  Deflater(const Deflater &) = delete;
  Deflater &operator=(const Deflater &) = delete;

  void Dictionary(const std::vector<std::uint8_t> &dictionary) {
    if (!dictionary.empty() &&
        deflateSetDictionary(&z_, dictionary.data(), uInt(dictionary.size())) != Z_OK)
      throw std::runtime_error("PNG dictionary refused");
  }
  // Compresses the bytes onto out; flush as deflate takes it.
  void Add(const std::uint8_t *data, std::size_t size, int flush, QByteArray &out) {
    z_.next_in = const_cast<Bytef *>(data);
    z_.avail_in = uInt(size);
    do {
      // Room for what the input can become, grown as it fills.
      if (out.capacity() - out.size() < 64 * 1024)
        out.reserve(std::max<qsizetype>(out.size() * 2, 256 * 1024));
      const qsizetype at = out.size();
      const qsizetype room = out.capacity() - at;
      out.resize(out.capacity());
      z_.next_out = reinterpret_cast<Bytef *>(out.data() + at);
      z_.avail_out = uInt(room);
      const int status = deflate(&z_, flush);
      out.resize(at + room - qsizetype(z_.avail_out));
      if (status == Z_STREAM_END)
        return;
      if (status != Z_OK && status != Z_BUF_ERROR)
        throw std::runtime_error("PNG compression failed");
    } while (z_.avail_in > 0 || z_.avail_out == 0);
  }

private:
  z_stream z_{};
};

} // namespace

// A run of whole rows of the band, compressed on its own.
struct PngWriter::Piece {
  int firstRow = 0, rows = 0; // of the band
  bool last = false;          // ends the image
  QByteArray out;             // deflated, ending on a byte boundary
  std::uint32_t adler = 1;    // of the piece's image data
  std::uint64_t rawBytes = 0; // how much image data that is
};

namespace {

// A row of the band in the file's bytes: in place when the band holds them
// already, else converted into `buffer`, which holds a row's bytes.
const std::uint8_t *RowOf(const QImage &image, int y, PngPixels pixels, bool levels,
                          int width, std::uint8_t *buffer) {
  if (levels && pixels == PngPixels::Grey)
    return image.constScanLine(y);
  const auto *src = reinterpret_cast<const std::uint32_t *>(image.constScanLine(y));
  if (levels)
    LevelsToBits(image.constScanLine(y), width, buffer);
  else if (pixels == PngPixels::BlackWhite)
    ToBits(src, width, buffer);
  else if (pixels == PngPixels::Grey)
    ToGrey(src, width, buffer);
  else
    ToChannels(src, width, pixels, buffer);
  return buffer;
}

} // namespace

PngWriter::PngWriter(const QString &path, int width, int height, PngPixels pixels,
                     int threads, int dotsPerInch)
    : path_(path), file_(path), width_(width), rowsLeft_(height), pixels_(pixels),
      threads_(std::max(threads, 1)) {
  if (width <= 0 || height <= 0)
    throw FileCreateError(path);
  const int bits = pixels == PngPixels::BlackWhite ? 1 : 8;
  rowBytes_ = (std::size_t(width) * std::size_t(bits * ChannelsOf(pixels)) + 7) / 8;
  WriteHeader(width, height, dotsPerInch);
}

PngWriter::~PngWriter() = default;

void PngWriter::WriteChunk(const char type[4], const QByteArray &data) {
  QByteArray head;
  PutBigEndian(head, std::uint32_t(data.size()));
  head.append(type, 4);
  uLong crc = crc32(0, reinterpret_cast<const Bytef *>(type), 4);
  crc = crc32_z(crc, reinterpret_cast<const Bytef *>(data.constData()), std::size_t(data.size()));
  QByteArray end;
  PutBigEndian(end, std::uint32_t(crc));
  file_.Write(head);
  file_.Write(data);
  file_.Write(end);
}

// The signature and the chunks before the image data.
void PngWriter::WriteHeader(int width, int height, int dotsPerInch) {
  file_.Write(QByteArray("\x89PNG\r\n\x1a\n", 8));
  QByteArray ihdr;
  PutBigEndian(ihdr, std::uint32_t(width));
  PutBigEndian(ihdr, std::uint32_t(height));
  ihdr += char(pixels_ == PngPixels::BlackWhite ? 1 : 8); // bit depth
  ihdr += char(ColourTypeOf(pixels_));
  ihdr += char(0); // deflate
  ihdr += char(0); // adaptive filtering (every row says "none")
  ihdr += char(0); // not interlaced
  WriteChunk("IHDR", ihdr);
  if (dotsPerInch > 0) {
    QByteArray phys;
    PutBigEndian(phys, PixelsPerMetre(dotsPerInch)); // across
    PutBigEndian(phys, PixelsPerMetre(dotsPerInch)); // down
    phys += char(1);                                 // the unit: the metre
    WriteChunk("pHYs", phys);
  }
}

void PngWriter::Compress(const QImage &band, Piece &piece) const {
  std::vector<std::uint8_t> buffer(rowBytes_);
  const std::size_t rowRaw = rowBytes_ + 1;
  Deflater deflater;
  // The dictionary: the window of image data before the piece, from the
  // band's rows before it and, for what they do not hold, the previous band's.
  const int before = int(std::min<std::size_t>((kWindow + rowRaw - 1) / rowRaw,
                                               std::size_t(piece.firstRow)));
  std::vector<std::uint8_t> dictionary;
  if (std::size_t(before) * rowRaw < kWindow)
    dictionary = tail_;
  for (int y = piece.firstRow - before; y < piece.firstRow; ++y) {
    dictionary.push_back(kNoFilter);
    const std::uint8_t *row = RowOf(band, y, pixels_, levels_, width_, buffer.data());
    dictionary.insert(dictionary.end(), row, row + rowBytes_);
  }
  if (dictionary.size() > kWindow)
    dictionary.erase(dictionary.begin(), dictionary.end() - std::ptrdiff_t(kWindow));
  deflater.Dictionary(dictionary);

  std::uint32_t adler = std::uint32_t(adler32(0, nullptr, 0));
  for (int i = 0; i < piece.rows; ++i) {
    const std::uint8_t *row =
        RowOf(band, piece.firstRow + i, pixels_, levels_, width_, buffer.data());
    const int flush = i + 1 < piece.rows ? Z_NO_FLUSH : piece.last ? Z_FINISH : Z_SYNC_FLUSH;
    deflater.Add(&kNoFilter, 1, Z_NO_FLUSH, piece.out);
    deflater.Add(row, rowBytes_, flush, piece.out);
    adler = std::uint32_t(adler32_z(adler, &kNoFilter, 1));
    adler = std::uint32_t(adler32_z(adler, row, rowBytes_));
  }
  piece.adler = adler;
  piece.rawBytes = std::uint64_t(piece.rows) * rowRaw;
}

// Keeps the last window of image data, for the dictionary of the next
// band's first piece.
void PngWriter::KeepTail(const QImage &band) {
  const std::size_t rowRaw = rowBytes_ + 1;
  const int rows = int(std::min<std::size_t>((kWindow + rowRaw - 1) / rowRaw,
                                             std::size_t(band.height())));
  std::vector<std::uint8_t> buffer(rowBytes_);
  std::vector<std::uint8_t> tail;
  if (std::size_t(rows) * rowRaw < kWindow)
    tail = tail_;
  for (int y = band.height() - rows; y < band.height(); ++y) {
    tail.push_back(kNoFilter);
    const std::uint8_t *row = RowOf(band, y, pixels_, levels_, width_, buffer.data());
    tail.insert(tail.end(), row, row + rowBytes_);
  }
  if (tail.size() > kWindow)
    tail.erase(tail.begin(), tail.end() - std::ptrdiff_t(kWindow));
  tail_ = std::move(tail);
}

void PngWriter::WriteBand(const QImage &band) {
  if (band.isNull())
    return;
  if (band.width() != width_ || band.height() > rowsLeft_)
    throw std::logic_error("PNG band does not fit the file");
  const QImage::Format wanted =
      TakesAlpha() ? QImage::Format_ARGB32_Premultiplied : QImage::Format_RGB32;
  // A grey band gives a grey file its levels as they are.
  levels_ = band.format() == QImage::Format_Grayscale8 &&
            (pixels_ == PngPixels::Grey || pixels_ == PngPixels::BlackWhite);
  const QImage image = levels_ || band.format() == wanted ||
                               (!TakesAlpha() && band.format() == QImage::Format_ARGB32)
                           ? band
                           : band.convertToFormat(wanted);
  const int height = image.height();
  const int perPiece = int(std::max<std::size_t>(1, kPieceBytes / (rowBytes_ + 1)));
  const bool endsImage = height == rowsLeft_;
  std::vector<Piece> pieces;
  for (int first = 0; first < height; first += perPiece) {
    Piece piece;
    piece.firstRow = first;
    piece.rows = std::min(perPiece, height - first);
    piece.last = endsImage && first + piece.rows == height;
    pieces.push_back(std::move(piece));
  }
  CompressInOrder(image, pieces);
  rowsLeft_ -= height;
  if (rowsLeft_ > 0)
    KeepTail(image);
}

// The pieces are compressed by the threads, each taking the next piece not
// yet taken, while this thread also writes the finished ones in order.
// Only a few pieces may be finished and not yet written, so that the
// compressed bytes held stay few however well the band compresses.
void PngWriter::CompressInOrder(const QImage &image, std::vector<Piece> &pieces) {
  const std::size_t count = pieces.size();
  const std::size_t ahead = std::size_t(threads_) * 2;
  std::mutex mutex;
  std::condition_variable changed;
  std::size_t taken = 0, written = 0;
  std::vector<char> done(count, 0);
  std::exception_ptr failure;
  bool stop = false; // a piece failed: nothing more is taken

  // Compresses pieces while there are any to take within reach; returns
  // when there are none left. With `wait` false it returns as soon as none
  // can be taken now, for the caller to write what is done.
  const auto work = [&](bool wait) {
    std::unique_lock lock(mutex);
    for (;;) {
      while (!stop && taken < count && taken >= written + ahead) {
        if (!wait)
          return;
        changed.wait(lock);
      }
      if (stop || taken >= count)
        return;
      const std::size_t index = taken++;
      lock.unlock();
      try {
        Compress(image, pieces[index]);
        lock.lock();
        done[index] = 1;
      } catch (...) {
        lock.lock();
        if (!failure)
          failure = std::current_exception();
        stop = true;
      }
      changed.notify_all();
      if (!wait)
        return;
    }
  };

  std::vector<std::future<void>> helpers;
  try {
    for (int t = 1; t < threads_ && std::size_t(t) < count; ++t)
      helpers.push_back(std::async(std::launch::async, work, true));
  } catch (const std::system_error &) {
    // No more threads to be had (a process limit): fewer compress.
  }
  try {
    while (written < count) {
      std::unique_lock lock(mutex);
      if (stop)
        break;
      if (done[written]) {
        Piece &piece = pieces[written];
        lock.unlock();
        WritePiece(piece);
        lock.lock();
        ++written;
        changed.notify_all();
        continue;
      }
      if (taken < count && taken < written + ahead) {
        lock.unlock();
        work(false);
        continue;
      }
      changed.wait(lock, [&] { return stop || done[written]; });
    }
  } catch (...) {
    std::lock_guard lock(mutex);
    if (!failure)
      failure = std::current_exception();
    stop = true;
  }
  {
    std::lock_guard lock(mutex);
    if (failure)
      stop = true;
  }
  changed.notify_all();
  for (std::future<void> &helper : helpers)
    helper.wait(); // they touch the pieces and this frame's state
  if (failure)
    std::rethrow_exception(failure);
}

void PngWriter::WritePiece(Piece &piece) {
  QByteArray data;
  if (!started_) {
    // The zlib header: deflate with a 32 KB window, the fastest level.
    data = QByteArray("\x78\x01", 2);
    started_ = true;
  }
  data += piece.out;
  piece.out = QByteArray();
  adler_ = std::uint32_t(adler32_combine(adler_, piece.adler, z_off_t(piece.rawBytes)));
  if (piece.last)
    PutBigEndian(data, adler_);
  WriteChunk("IDAT", data);
}

void PngWriter::Finish() {
  if (rowsLeft_ != 0)
    throw std::logic_error("PNG file finished before its last row");
  WriteChunk("IEND", QByteArray());
  file_.Commit();
}

} // namespace tavolin
