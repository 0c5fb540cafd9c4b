#include "bitmapstrips.h"

#include "bandmemory.h"
#include "hex/hexgrid.h"
#include "hex/numeric.h"
#include "output/outputerror.h"
#include "output/raster/rastersurface.h"
#include "output/raster/textfont.h"
#include "settings/language.h"

#include <QFontMetricsF>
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
// Each drawing thread holds a band, and one more is written meanwhile:
// four threads keep a sheet under 512 MB.
constexpr int kMaxThreads = 4;

// How far the drawing of row i can reach above and below y = i * rowPitch,
// the exact top of its unshifted hexes (of all of them in a row of pointy
// hexes); generous, never short. Every rounded
// coordinate lies within a unit of its exact value.
struct RowReach {
  Extended up, down;
};

RowReach ReachOf(const StyleArguments &style, const Pitches &p, double lineDpi, int cell) {
  const Extended rp = p.RowPitch, cp = p.ColPitch;
  const Extended ratio = std::fabs(Extended(style.MarkRatio));
  // Edges: from the unshifted hexes' top to the shifted hexes' bottom, 1.5
  // row pitches down (a row of pointy hexes reaches 4/3 of its pitch).
  // A wide pen reaches half its width beyond every line.
  const Extended pen = style.Style.lineWidth.BitmapPixels(lineDpi) / 2 + 1;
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

int BandRows(int width, int bytesPerPixel) {
  const std::int64_t pixels = kBandPixels * 4 / std::max(bytesPerPixel, 1);
  return int(std::max<std::int64_t>(1, pixels / std::max(width, 1)));
}

// A sheet of opaque greys on an opaque file is drawn a byte per pixel: its
// channels would all hold the same level, and a quarter of the bytes are
// drawn over and written much sooner.
int BandBytesPerPixel(const SheetStyle &look, bool alpha) {
  return !alpha && look.IsGrey() && !look.HasAlpha() ? 1 : 4;
}

int DrawingThreads() {
  cpu_set_t set;
  int cpus = 1;
  if (sched_getaffinity(0, sizeof set, &set) == 0)
    cpus = CPU_COUNT(&set);
  return std::clamp(cpus, 1, kMaxThreads);
}

namespace {

// Loads the number font's engine on the calling thread. Qt keeps font
// engines per thread, and making one asks fontconfig, which does not
// survive running out of memory: every drawing thread loads its engine
// before the bands take their memory, so that memory running short is met
// where it is reported.
void LoadFontEngine(const StyleArguments &style, int dpi) {
  if (style.NumberPos > 0)
    (void)QFontMetricsF(QtFontFor(style.NumberFont, dpi)).ascent();
}

// One band's pixels and the surface that draws them.
class BandPainter {
public:
  BandPainter(QImage &band, const StyleArguments &style, const Pitches &pitches,
              int dpi, double lineDpi, std::uint32_t ground)
      : band_(band), surface_(band, dpi), style_(style), look_(style.BitmapLookAt(lineDpi)),
        pitches_(pitches), ground_(ground) {
    int cell = 0;
    if (style.NumberPos > 0) {
      surface_.SetFont(style.NumberFont);
      cell = surface_.TextHeight(QString());
    }
    reach_ = ReachOf(style, pitches, lineDpi, cell);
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
      DrawHexGridRows(surface_, first, last, maxCols, maxRows, s.Layout, pitches_.ColPitch,
                      pitches_.RowPitch, width, height, s.NumberFont,
                      s.NumberPos, s.YXOrder, s.XType, s.YType, s.Separator,
                      s.ColBase, s.RowBase, s.MarkKind, s.MarkRatio,
                      s.HexPenStyle, look_);
  }

private:
  QImage &band_;
  RasterSurface surface_;
  const StyleArguments &style_;
  const GridLook look_;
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

void WriteRows(BandWriter &writer, const QImage &band, int rows) {
  if (rows == band.height())
    writer.WriteBand(band);
  else // the first rows of the band, without a copy
    writer.WriteBand(QImage(band.constBits(), band.width(), rows,
                            band.bytesPerLine(), band.format()));
}

OutputError OutOfMemory() {
  return OutputError(Tr("OutputError", "メモリが不足しています"));
}

} // namespace

void DrawBitmapBands(BandWriter &writer, const StyleArguments &style,
                     int maxCols, int maxRows, const Pitches &pitches,
                     int width, int height, int dpi, double lineDpi, int bandRows,
                     int threads) {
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
        : BandBytesPerPixel(style.Style, alpha) == 1 ? QImage::Format_Grayscale8
                                                      : QImage::Format_RGB32;
  // Every band's pixels are had before anything is drawn: one band for
  // each drawing thread and, with more than one, a spare, so that the
  // workers go on drawing while this thread writes.
  const int buffers = threads == 1 ? 1 : std::min(threads + 1, bands);
  std::vector<std::unique_ptr<BandMemory>> memory;
  const auto takeMemory = [&] {
    for (int b = 0; b < buffers; ++b) {
      memory.push_back(std::make_unique<BandMemory>(width, bandRows, format));
      if (memory.back()->Null())
        throw OutOfMemory();
    }
  };
  const auto drawAlone = [&] {
    BandPainter painter(memory[0]->Image(), style, pitches, dpi, lineDpi, ground);
    for (int n = 0; n < bands; ++n) {
      painter.Draw(topOf(n), maxCols, maxRows, width, height);
      WriteRows(writer, memory[0]->Image(), rowsOf(n));
    }
  };
  if (threads == 1) {
    LoadFontEngine(style, dpi);
    takeMemory();
    drawAlone();
    return;
  }

  // Bands are independent: the workers draw them in the writer's order,
  // each into a free band's pixels, and this thread writes each one as
  // soon as it and every band before it are drawn, and frees its pixels.
  // Each band's pixels keep their painter (and its characters' coverage),
  // whichever worker draws there.
  std::vector<std::unique_ptr<BandPainter>> painters;
  painters.resize(std::size_t(buffers));
  std::mutex mutex;
  std::condition_variable changed;
  int next = 0;
  std::vector<int> spare; // the pixels no band holds, once they are had
  int loaded = 0;         // the workers whose font engine is loaded
  std::vector<int> drawnInto(std::size_t(bands), -1); // the pixels of each drawn band
  bool stop = false;
  std::exception_ptr failure;
  auto fail = [&](std::exception_ptr e) {
    std::lock_guard lock(mutex);
    if (!failure)
      failure = e;
    stop = true;
    changed.notify_all();
  };
  auto work = [&] {
    try {
      LoadFontEngine(style, dpi);
      {
        std::lock_guard lock(mutex);
        ++loaded;
        changed.notify_all();
      }
      for (;;) {
        int n, b;
        {
          std::unique_lock lock(mutex);
          changed.wait(lock, [&] { return stop || next == bands || !spare.empty(); });
          if (stop || next == bands)
            return;
          n = next++;
          b = spare.back();
          spare.pop_back();
        }
        auto &painter = painters[std::size_t(b)];
        if (!painter)
          painter = std::make_unique<BandPainter>(memory[std::size_t(b)]->Image(), style,
                                                  pitches, dpi, lineDpi, ground);
        painter->Draw(topOf(n), maxCols, maxRows, width, height);
        std::lock_guard lock(mutex);
        drawnInto[std::size_t(n)] = b;
        changed.notify_all();
      }
    } catch (...) {
      fail(std::current_exception());
    }
  };

  std::vector<std::thread> workers;
  try {
    for (int w = 0; w < threads; ++w)
      workers.emplace_back(work);
  } catch (const std::system_error &) {
    // Fewer threads than asked for (a process limit): those there are take
    // every band; with none, this thread draws them all.
    if (workers.empty()) {
      LoadFontEngine(style, dpi);
      takeMemory();
      drawAlone();
      return;
    }
  } catch (...) {
    fail(std::make_exception_ptr(OutOfMemory()));
  }
  // The bands' memory once every worker has its font engine.
  bool stopped = false;
  {
    std::unique_lock lock(mutex);
    changed.wait(lock, [&] { return stop || loaded == int(workers.size()); });
    stopped = stop;
  }
  if (!stopped) {
    try {
      takeMemory();
      std::lock_guard lock(mutex);
      for (int b = buffers - 1; b >= 0; --b)
        spare.push_back(b);
      changed.notify_all();
    } catch (...) {
      fail(std::current_exception());
    }
  }
  for (int n = 0; n < bands; ++n) {
    int b = -1;
    {
      std::unique_lock lock(mutex);
      changed.wait(lock, [&] { return stop || drawnInto[std::size_t(n)] >= 0; });
      if (stop)
        break;
      b = drawnInto[std::size_t(n)];
    }
    try {
      WriteRows(writer, memory[std::size_t(b)]->Image(), rowsOf(n));
    } catch (...) {
      fail(std::current_exception());
      break;
    }
    std::lock_guard lock(mutex);
    spare.push_back(b);
    changed.notify_all();
  }
  for (std::thread &t : workers)
    t.join();
  if (failure)
    std::rethrow_exception(failure);
}

} // namespace tavolin
