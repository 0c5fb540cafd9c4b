#include "posterlayout.h"

#include "output/outputerror.h"
#include "settings/scaling.h"

#include <algorithm>
#include <cmath>

namespace tavolin {

namespace {

// Lengths closer than this are the same: a sheet that fills its last page
// to within a millionth of a millimetre needs no page more.
constexpr double kSlackMm = 1e-6;

QString Mm(double v) { return QString::number(v, 'g', 6); }

// Pages needed to cover `sheet` with tiles of `tile` stepping by `step`.
int PagesFor(double sheet, double tile, double step) {
  if (sheet <= tile + kSlackMm)
    return 1;
  return 1 + int(std::ceil((sheet - tile) / step - kSlackMm));
}

struct Fit {
  QSizeF paper;
  QMarginsF margins;
  QRectF tile;
  int across = 0;
  int down = 0;
  bool fits = false; // the overlap is smaller than the tile both ways
};

Fit FitOn(const QSizeF &sheet, const PosterPaper &paper, bool landscape,
          double overlap) {
  Fit f;
  const QMarginsF &m = paper.marginsMm;
  if (landscape) {
    f.paper = QSizeF(paper.sizeMm.height(), paper.sizeMm.width());
    const double across = std::max(m.top(), m.bottom());
    const double down = std::max(m.left(), m.right());
    f.margins = QMarginsF(across, down, across, down);
  } else {
    f.paper = paper.sizeMm;
    f.margins = m;
  }
  const QMarginsF inner = f.margins + QMarginsF(kPosterBandMm, kPosterBandMm,
                                                kPosterBandMm, kPosterBandMm);
  f.tile = QRectF(QPointF(0, 0), f.paper).marginsRemoved(inner);
  f.fits = f.tile.width() > overlap && f.tile.height() > overlap;
  if (f.fits) {
    f.across = PagesFor(sheet.width(), f.tile.width(), f.tile.width() - overlap);
    f.down = PagesFor(sheet.height(), f.tile.height(), f.tile.height() - overlap);
  }
  return f;
}

} // namespace

QSizeF PosterSheetSize(const PosterRequest &r) {
  const long double p = r.hundredthsPitch;
  const long double mmPerHundredth = 0.254L;
  const long double pitch = p * mmPerHundredth;
  const long double stagger = Tan30() * p * 3 / 2 * mmPerHundredth;
  const HexSteps steps = StepsOf(r.layout, pitch, pitch, stagger, stagger);
  const HexGeometry g{r.layout, steps.col, steps.row};
  const HexPoint frame = g.SheetFrame(std::max(r.columns, 0), std::max(r.rows, 0));
  return QSizeF(double(frame.x), double(frame.y));
}

PosterPage PosterLayout::Page(int index) const {
  PosterPage p;
  p.index = index;
  p.row = index / across;
  p.column = index % across;
  const double x = p.column * stepMm.width();
  const double y = p.row * stepMm.height();
  p.sheetMm = QRectF(x, y, std::min(tileMm.width(), sheetMm.width() - x),
                     std::min(tileMm.height(), sheetMm.height() - y));
  p.paperMm = tileMm.topLeft();
  p.seamLeft = p.column > 0;
  p.seamTop = p.row > 0;
  p.seamRight = p.column < across - 1;
  p.seamBottom = p.row < down - 1;
  return p;
}

PosterLayout LayOutPoster(const PosterRequest &request, const PosterPaper &paper,
                          PosterOrientation orientation) {
  const double overlap = request.overlapMm;
  if (!(overlap >= kOverlapMinMm && overlap <= kOverlapMaxMm))
    throw OutputError(QStringLiteral("重なり %1 mm が %2～%3 mm の範囲にありません")
                          .arg(Mm(overlap), Mm(kOverlapMinMm), Mm(kOverlapMaxMm)));
  const QSizeF sheet = PosterSheetSize(request);
  const Fit upright = FitOn(sheet, paper, false, overlap);
  const Fit lying = FitOn(sheet, paper, true, overlap);

  const Fit *chosen = nullptr;
  switch (orientation) {
  case PosterOrientation::Portrait:
    chosen = &upright;
    break;
  case PosterOrientation::Landscape:
    chosen = &lying;
    break;
  case PosterOrientation::FewerPages:
    // Lying, the paper keeps the larger margins, so it never fits an
    // overlap that upright does not.
    chosen = upright.fits && lying.fits &&
                     lying.across * lying.down < upright.across * upright.down
                 ? &lying
                 : &upright;
    break;
  }
  const Fit &f = *chosen;
  if (f.tile.width() <= 0 || f.tile.height() <= 0)
    throw OutputError(
        QStringLiteral("用紙 %1 × %2 mm が小さすぎて、ポスターのページを描けません")
            .arg(Mm(f.paper.width()), Mm(f.paper.height())));
  if (!f.fits)
    throw OutputError(
        QStringLiteral("重なり %1 mm が、ページに描ける範囲 %2 × %3 mm に対して大きすぎます")
            .arg(Mm(overlap), Mm(f.tile.width()), Mm(f.tile.height())));

  PosterLayout layout;
  layout.request = request;
  layout.sheetMm = sheet;
  layout.orientation = &f == &lying ? QPageLayout::Landscape : QPageLayout::Portrait;
  layout.paperMm = f.paper;
  layout.marginsMm = f.margins;
  layout.tileMm = f.tile;
  layout.stepMm = QSizeF(f.tile.width() - overlap, f.tile.height() - overlap);
  layout.across = f.across;
  layout.down = f.down;
  return layout;
}

} // namespace tavolin
