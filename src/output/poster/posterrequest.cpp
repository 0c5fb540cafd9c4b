/*
 * Turns a target's settings into the request the page layout works from. PosterRequestOf picks the
 * printer's or the metafile's size and pitch, then passes the partly filled request to
 * PosterInkBeyond, which reads columns, rows and pitch and so must run after they are set. Text is
 * measured at one fixed resolution, so the ink margin doesn't vary with the device.
 */
#include "posterrequest.h"

#include "hex/hexnumber.h"
#include "output/raster/textfont.h"
#include "settings/scaling.h"

#include <algorithm>

namespace tavolin {

namespace {

constexpr double kMmPerInch = 25.4;
// Labels are measured at the resolution of a poster file's pages.
constexpr int kMeasureDpi = 1200;

} // namespace

QMarginsF PosterInkBeyond(const PosterRequest &r, const StyleArguments &a) {
  const double rowMm = r.hundredthsPitch * kMmPerInch / 100;
  // A pitch of 100 gives rows 25.4 mm and columns about 22.0 mm apart, which makes half a hex's
  // width about 14.7 mm.
  const double colMm = double(Tan30()) * 1.5 * rowMm;
  const double pen = std::max(a.Style.lineWidth.Units(kMmPerInch),
                              kMmPerInch / kNominalPixelsPerInch) / 2;
  double across = 0, upDown = 0;
  if (a.NumberPos != kNoNumbers) {
    const QtTextMeasurer measurer(kMeasureDpi);
    const auto widthMm = [&](int column, int row) {
      const QString label = HexLabel(a.YXOrder, a.ColBase + column, a.RowBase + row,
                                     a.XType, a.YType, a.Separator);
      return measurer.TextWidth(a.NumberFont, label) * kMmPerInch / kMeasureDpi;
    };
    // Labels stand centred on their hex, 4/3 column pitches wide; the
    // widest numbers are the last ones.
    const int lastCol = std::max(r.columns, 1) - 1;
    const int lastRow = std::max(r.rows, 1) - 1;
    // Only the outer columns can push a label past the sides. The wider of the two counts for
    // both, as the left and right margins are equal.
    const double widest = std::max(widthMm(0, lastRow), widthMm(lastCol, lastRow));
    across = std::max(0.0, widest / 2 - colMm * 2 / 3);
    const double high =
        measurer.TextHeight(a.NumberFont, QStringLiteral("0")) * kMmPerInch / kMeasureDpi;
    // The whole excess height is allowed at top and bottom alike, not halved between them.
    upDown = std::max(0.0, high - rowMm);
  }
  // The radius is MarkRatio times half the hex's width, but a hex reaches only half a row upwards:
  // at ratio 1 and pitch 100, about 14.7 - 12.7 = 2 mm stands out.
  if (a.MarkKind == kMarkFilledCircle || a.MarkKind == kMarkOpenCircle)
    upDown = std::max(upDown, a.MarkRatio * colMm * 2 / 3 - rowMm / 2);
  return QMarginsF(pen + across, pen + upDown, pen + across, pen + upDown);
}

PosterRequest PosterRequestOf(const SheetSettings &s, const StyleArguments &style,
                              PosterTarget target) {
  PosterRequest r;
  const bool printer = target == PosterTarget::Printer;
  r.columns = printer ? s.PrtXSize : s.wmfXSize;
  r.rows = printer ? s.PrtYSize : s.WMFYSize;
  r.hundredthsPitch = printer ? HundredthsPitch(s.PrtSize, s.cmbPrtUnit)
                              : HundredthsPitch(s.wmfSize, s.cmbWMFunit);
  r.layout = s.Style.layout;
  r.overlapMm = s.Poster.overlapMm;
  r.inkBeyondMm = PosterInkBeyond(r, style);
  r.maxPages = s.Poster.maxPages.value_or(printer ? kPrinterPosterPages : kFilePosterPages);
  return r;
}

} // namespace tavolin
