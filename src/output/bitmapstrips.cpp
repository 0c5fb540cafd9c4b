#include "bitmapstrips.h"

#include "hex/hexgrid.h"
#include "hex/numeric.h"
#include "outputerror.h"
#include "rastersurface.h"

#include <QImage>
#include <algorithm>
#include <climits>
#include <cmath>

namespace tavolin {

namespace {

constexpr std::int64_t kBandPixels = 16 * 1024 * 1024; // 64 MB at 32 bits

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
  RowReach reach{2, Extended(1.5L) * rp + 2};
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

void DrawBitmapBands(BandWriter &writer, const StyleArguments &style,
                     int maxCols, int maxRows, const Pitches &pitches,
                     int width, int height, int dpi, int bandRows) {
  if (width <= 0 || height <= 0)
    return;
  bandRows = std::clamp(bandRows, 1, height);
  QImage band(width, bandRows, QImage::Format_RGB32);
  if (band.isNull())
    throw OutputError(QStringLiteral("メモリが不足しています"));
  // The surface draws into these pixels; the band is never shared.
  auto *const pixels = reinterpret_cast<std::uint32_t *>(band.bits());
  const std::size_t bandPixels =
      std::size_t(band.bytesPerLine() / 4) * std::size_t(bandRows);
  RasterSurface surface(band, dpi);
  int cell = 0;
  if (style.NumberPos > 0) {
    surface.SetFont(style.NumberFont);
    cell = surface.TextHeight(QString());
  }
  const RowReach reach = ReachOf(style, pitches, cell);

  const int bands = (height - 1) / bandRows + 1;
  const bool bottomUp = writer.BandOrder() == BandWriter::Order::BottomUp;
  for (int n = 0; n < bands; ++n) {
    const int k = bottomUp ? bands - 1 - n : n;
    const int top = k * bandRows;
    const int rows = std::min(bandRows, height - top);
    std::fill_n(pixels, bandPixels, 0xFFFFFFFFu);
    surface.SetOrigin(QPoint(0, top));
    int first = 0, last = -1;
    RowsReaching(reach, pitches.RowPitch, top, top + rows - 1, first, last);
    if (first <= last)
      DrawHexGridRows(surface, first, last, maxCols, maxRows, pitches.ColPitch,
                      pitches.RowPitch, width, height, style.NumberFont,
                      style.NumberPos, style.YXOrder, style.XType, style.YType,
                      style.Separator, style.ColBase, style.RowBase,
                      style.MarkKind, style.MarkRatio, style.HexPenStyle);
    if (rows == bandRows)
      writer.WriteBand(band);
    else // the first rows of the band, without a copy
      writer.WriteBand(QImage(band.constBits(), width, rows,
                              band.bytesPerLine(), band.format()));
  }
}

} // namespace tavolin
