#include "bitmapstrips.h"

#include "bandmemory.h"
#include "hex/hexgrid.h"
#include "hex/numeric.h"
#include "output/outputerror.h"
#include "output/raster/rastersurface.h"

#include <QImage>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <sched.h>
#include <system_error>
#include <thread>
#include <vector>
#include <algorithm>
#include <climits>
#include <cstring>
#include <cmath>

namespace tavolin {

namespace {

constexpr std::int64_t kBandPixels = 16 * 1024 * 1024; // 64 MB at 32 bits
// Each drawing thread holds a band: four keep a sheet under 512 MB.
constexpr int kMaxThreads = 4;

// How far the drawing of row i can reach above and below y = i * rowPitch,
// the exact top of its even hexes; generous, never short. Every rounded
// coordinate lies within a unit of its exact value.
struct RowReach {
  Extended up, down;
};

RowReach ReachOf(const StyleArguments &style, const Pitches &p, int cell) {
  const Extended rp = p.RowPitch, cp = p.ColPitch;
  const Extended ratio = std::fabs(Extended(style.MarkRatio));
  // Edges: from the even hexes' top to the odd hexes' bottom, 1.5 pitches
  // down.
  // A wide pen reaches half its width beyond every line.
  const Extended pen = style.Style.lineWidth.Units(kNominalPixelsPerInch) / 2 + 1;
  RowReach reach{2 + pen, Extended(1.5L) * rp + 2 + pen};
  // Marks: centred half a pitch to a pitch down; the circle's box reaches
  // its radius and a unit beyond, the star its longer half stroke.
  if (!style.MarkKind.isEmpty()) {
    const Extended mark = std::max(ratio * 2 / 3 * cp, ratio * std::max(rp, cp)) + 3;
    reach.up += mark;
    reach.down += mark;
  }
  // Labels: the cell's top is its bottom line (a pitch to 1.5 pitches down)
  // less a lift of at most a cell and a pitch; a character's ink keeps
  // within a cell above and below its cell.
  if (style.NumberPos > 0) {
    const Extended h = std::max(cell, 1);
    reach.up += 2 * h + 2;
    reach.down += 2 * h + 2;
  }
  return reach;
}

// The first and last rows whose drawing can reach the drawing rows top to
// bottom (inclusive); last < first when none can.
void RowsReaching(const RowReach &reach, Extended rowPitch, int top, int bottom,
                  int &first, int &last) {
  const Extended lo = std::floor((top - reach.down) / rowPitch) - 1;
  const Extended hi = std::ceil((bottom + reach.up) / rowPitch) + 1;
  first = int(std::clamp<Extended>(lo, 0, INT_MAX));
  last = int(std::clamp<Extended>(hi, -1, INT_MAX));
}

} // namespace

int BandRows(int width) {
  return int(std::max<std::int64_t>(1, kBandPixels / std::max(width, 1)));
}

int DrawingThreads() {
  cpu_set_t set;
  int cpus = 1;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    cpus = CPU_COUNT(&set);
  return std::clamp(cpus, 1, kMaxThreads);
}

namespace {

// One band's pixels and the surface that draws them.
class BandPainter {
public:
  BandPainter(QImage &band, const StyleArguments &style, const Pitches &pitches,
              int dpi, std::uint32_t ground)
      : band_(band), surface_(band, dpi), style_(style), pitches_(pitches),
        ground_(ground) {
    int cell = 0;
    if (style.NumberPos > 0) {
      surface_.SetFont(style.NumberFont);
      cell = surface_.TextHeight(QString());
    }
    reach_ = ReachOf(style, pitches, cell);
  }

  // Draws the band whose top row is top, of the given rows, on the ground.
  void Draw(int top, int maxCols, int maxRows, int width, int height) {
    const std::size_t bytes = std::size_t(band_.bytesPerLine()) * std::size_t(band_.height());
    if (band_.format() == QImage::Format_Grayscale8)
      std::memset(band_.bits(), int(ground_ & 0xFFu), bytes);
    else
      std::fill_n(reinterpret_cast<std::uint32_t *>(band_.bits()), bytes / 4, ground_);
    const int rows = std::min(band_.height(), height - top);
    surface_.SetOrigin(QPoint(0, top));
    int first = 0, last = -1;
    RowsReaching(reach_, pitches_.RowPitch, top, top + rows - 1, first, last);
    const StyleArguments &s = style_;
    if (first <= last)
      DrawHexGridRows(surface_, first, last, maxCols, maxRows, pitches_.ColPitch,
                      pitches_.RowPitch, width, height, s.NumberFont,
                      s.NumberPos, s.YXOrder, s.XType, s.YType, s.Separator,
                      s.ColBase, s.RowBase, s.MarkKind, s.MarkRatio,
                      s.HexPenStyle, s.LookAt(kNominalPixelsPerInch));
  }

private:
  QImage &band_;
  RasterSurface surface_;
  const StyleArguments &style_;
  const Pitches &pitches_;
  std::uint32_t ground_;
  RowReach reach_{};
};

// The pixel every band starts from: the background, premultiplied, or
// opaque where the file keeps no alpha (a transparent sheet is then white).
std::uint32_t GroundPixel(const SheetStyle &style, bool alpha) {
  if (!alpha)
    return 0xFF000000u | (style.transparent ? kWhite : style.background & 0xFFFFFFu);
  if (style.transparent)
    return 0;
  const std::uint32_t a = std::uint32_t(OpacityOf(style.background));
  std::uint32_t pixel = a << 24;
  for (int shift = 0; shift < 24; shift += 8)
    pixel |= ((((style.background >> shift) & 0xFFu) * a + 127) / 255) << shift;
  return pixel;
}

// A sheet of opaque greys on an opaque file is drawn a byte per pixel: its
// channels would all hold the same level, and a quarter of the bytes are
// drawn over and written much sooner.
bool DrawsInGrey(const SheetStyle &look) {
  return look.IsGrey() && !look.HasAlpha();
}

void WriteRows(BandWriter &writer, const QImage &band, int rows) {
  if (rows == band.height())
    writer.WriteBand(band);
  else // the first rows of the band, without a copy
    writer.WriteBand(QImage(band.constBits(), band.width(), rows,
                            band.bytesPerLine(), band.format()));
}

OutputError OutOfMemory() {
  return OutputError(QStringLiteral("メモリが不足しています"));
}

} // namespace

void DrawBitmapBands(BandWriter &writer, const StyleArguments &style,
                     int maxCols, int maxRows, const Pitches &pitches,
                     int width, int height, int dpi, int bandRows, int threads) {
  if (width <= 0 || height <= 0)
    return;
  bandRows = std::clamp(bandRows, 1, height);
  const int bands = (height - 1) / bandRows + 1;
  const bool bottomUp = writer.BandOrder() == BandWriter::Order::BottomUp;
  // Band n in the writer's order.
  auto topOf = [&](int n) { return (bottomUp ? bands - 1 - n : n) * bandRows; };
  auto rowsOf = [&](int n) { return std::min(bandRows, height - topOf(n)); };
  threads = std::clamp(threads, 1, bands);

  const bool alpha = writer.TakesAlpha();
  const std::uint32_t ground = GroundPixel(style.Style, alpha);
  const QImage::Format format =
      alpha ? QImage::Format_ARGB32_Premultiplied
            : DrawsInGrey(style.Style) ? QImage::Format_Grayscale8 : QImage::Format_RGB32;
  // Every band's pixels are had before anything is drawn.
  std::vector<std::unique_ptr<BandMemory>> memory;
  std::vector<QImage *> images;
  for (int w = 0; w < threads; ++w) {
    memory.push_back(std::make_unique<BandMemory>(width, bandRows, format));
    if (memory.back()->Null())
      throw OutOfMemory();
    images.push_back(&memory.back()->Image());
  }
  const auto drawAlone = [&] {
    BandPainter painter(*images[0], style, pitches, dpi, ground);
    for (int n = 0; n < bands; ++n) {
      painter.Draw(topOf(n), maxCols, maxRows, width, height);
      WriteRows(writer, *images[0], rowsOf(n));
    }
  };
  if (threads == 1) {
    drawAlone();
    return;
  }

  // Bands are independent: the workers draw them in the writer's order,
  // each into its own pixels, and this thread writes each one as soon as
  // it and every band before it are drawn; a worker takes its next band
  // once its last one is written.
  std::mutex mutex;
  std::condition_variable changed;
  int next = 0, written = 0;
  std::vector<int> ready(std::size_t(threads), -1); // the drawn band of each
  bool stop = false;
  std::exception_ptr failure;
  auto fail = [&](std::exception_ptr e) {
    std::lock_guard lock(mutex);
    if (!failure)
      failure = e;
    stop = true;
    changed.notify_all();
  };
  auto work = [&](int w) {
    try {
      BandPainter painter(*images[std::size_t(w)], style, pitches, dpi, ground);
      for (;;) {
        int n;
        {
          std::lock_guard lock(mutex);
          if (stop || next == bands)
            return;
          n = next++;
        }
        painter.Draw(topOf(n), maxCols, maxRows, width, height);
        std::unique_lock lock(mutex);
        ready[std::size_t(w)] = n;
        changed.notify_all();
        changed.wait(lock, [&] { return stop || written > n; });
        if (stop)
          return;
      }
    } catch (...) {
      fail(std::current_exception());
    }
  };

  std::vector<std::thread> workers;
  try {
    for (int w = 0; w < threads; ++w)
      workers.emplace_back(work, w);
  } catch (const std::system_error &) {
    // Fewer threads than asked for (a process limit): those there are take
    // every band; with none, this thread draws them all.
    if (workers.empty()) {
      drawAlone();
      return;
    }
  } catch (...) {
    fail(std::make_exception_ptr(OutOfMemory()));
  }
  for (int n = 0; n < bands; ++n) {
    int w = -1;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] {
        const auto found = std::find(ready.begin(), ready.end(), n);
        w = found == ready.end() ? -1 : int(found - ready.begin());
        return stop || w >= 0;
      });
      if (stop)
        break;
    }
    try {
      WriteRows(writer, *images[std::size_t(w)], rowsOf(n));
    } catch (...) {
      fail(std::current_exception());
      break;
    }
    std::lock_guard lock(mutex);
    written = n + 1;
    changed.notify_all();
  }
  for (std::thread &t : workers)
    t.join();
  if (failure)
    std::rethrow_exception(failure);
}

} // namespace tavolin
