#include "posterpreview.h"

#include "output/raster/rastersurface.h"
#include "settings/scaling.h"

#include <QFont>
#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace tavolin {

namespace {

constexpr double kMmPerInch = 25.4;
constexpr int kMarginPx = 8;     // round the sheet in the picture
constexpr int kNumberPx = 14;    // the pages' numbers
const QColor kSeam(200, 40, 40);
const QColor kShared(200, 40, 40, 40);
const QColor kNumber(20, 60, 200);
// Hexes smaller than this many pixels high are not drawn, and the sheet is
// shown in this colour.
constexpr double kLeastRowPx = 6;
const QColor kSmallSheet(225, 225, 225);

} // namespace

void DrawPosterPreview(const PosterLayout &layout, const StyleArguments &style,
                       QImage &preview, int screenDpi) {
  const QSizeF sheet = layout.sheetMm;
  if (sheet.isEmpty())
    return;
  // Pixels per millimetre: the sheet fits, and is never larger than true.
  const double fit = std::min((preview.width() - 2 * kMarginPx) / sheet.width(),
                              (preview.height() - 2 * kMarginPx) / sheet.height());
  const double perMm = std::max(0.0, std::min(fit, screenDpi / kMmPerInch));
  if (perMm <= 0)
    return;
  const double perInch = perMm * kMmPerInch;

  const auto px = [perMm](const QRectF &mm) {
    return QRectF(mm.x() * perMm, mm.y() * perMm, mm.width() * perMm, mm.height() * perMm);
  };
  // The grid at that scale: the pitch in hundredths of an inch, drawn at
  // perInch / 100 pixels a unit, its text in points at that resolution.
  // Hexes too small to tell apart only darken the picture: the sheet is
  // then a grey area.
  const Pitches plain = PlainScaling(layout.request.hundredthsPitch, layout.request.layout);
  const Pitches pitches{plain.RowPitch * perInch / 100, plain.ColPitch * perInch / 100};
  // The sheet's pitch: the rows' in flat hexes, the columns' in pointy ones.
  const double pitch = IsPointy(layout.request.layout) ? pitches.ColPitch : pitches.RowPitch;
  if (pitch >= kLeastRowPx) {
    RasterSurface surface(preview, std::max(1, int(std::lround(perInch))),
                          QPoint(-kMarginPx, -kMarginPx));
    constexpr double kFar = 2147483647.0;
    DrawSheet(surface, style, layout.request.columns, layout.request.rows, pitches,
              kFar, kFar, perInch);
  }

  QPainter painter(&preview);
  painter.translate(kMarginPx, kMarginPx);
  if (pitch < kLeastRowPx)
    painter.fillRect(px(QRectF(QPointF(0, 0), sheet)), kSmallSheet);
  const double overlap = layout.request.overlapMm;
  // The shared strips first, each page's right and bottom one, then the
  // outlines over them.
  for (int i = 0; i < layout.PageCount(); ++i) {
    const PosterPage page = layout.Page(i);
    const QRectF part = page.sheetMm;
    if (page.seamRight)
      painter.fillRect(px(QRectF(part.right() - overlap, part.top(), overlap, part.height())),
                       kShared);
    if (page.seamBottom)
      painter.fillRect(px(QRectF(part.left(), part.bottom() - overlap, part.width(), overlap)),
                       kShared);
  }
  painter.setPen(QPen(kSeam, 1));
  painter.setBrush(Qt::NoBrush);
  for (int i = 0; i < layout.PageCount(); ++i)
    painter.drawRect(px(layout.Page(i).sheetMm));

  QFont font = painter.font();
  font.setPixelSize(kNumberPx);
  font.setBold(true);
  painter.setFont(font);
  painter.setPen(kNumber);
  // Numbers where they fit in their page's part.
  const QFontMetrics metrics(font);
  for (int i = 0; i < layout.PageCount(); ++i) {
    const QRectF part = px(layout.Page(i).sheetMm);
    const QString number = QString::number(i + 1);
    if (metrics.horizontalAdvance(number) + 4 <= part.width() &&
        metrics.height() + 2 <= part.height())
      painter.drawText(part, Qt::AlignCenter, number);
  }
}

} // namespace tavolin
