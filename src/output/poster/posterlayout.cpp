/*
 * Turns a sheet request and a paper into a grid of pages, or throws a message for the user.
 * LayOutPoster takes the ink rectangle, tries the paper upright and lying with FitOn, chooses one,
 * and checks it before the page counts become integers. The finished layout holds only the shared
 * ink, tile and step, and PosterLayout::Page works out any single page from them.
 */
#include "posterlayout.h"

#include "hex/hexlayout.h"
#include "settings/language.h"
#include "settings/scaling.h"

#include <algorithm>
#include <cmath>

namespace tavolin {

namespace {

// Lengths closer than this are the same: a sheet that fills its last page
// to within a millionth of a millimetre needs no page more.
constexpr long double kSlackMm = 1e-6L;
constexpr long double kMmPerHundredth = 0.254L;

QString Mm(double v) { return QString::number(v, 'g', 6); }

QString Count(long double pages) { return QString::number(double(pages), 'f', 0); }

// Pages needed to cover `extent` with tiles of `tile` stepping by `step`;
// as a real number, so that no count is too large to hold.
long double PagesFor(long double extent, long double tile, long double step) {
  // The first tile covers its whole length and each further one adds a step. An extent of 500 with
  // a tile of 192 and a step of 182 takes 1 + ceil(308 / 182) = 3. The step must be above zero,
  // which FitOn checks before calling.
  if (extent <= tile + kSlackMm)
    return 1;
  return 1 + std::ceil((extent - tile) / step - kSlackMm);
}

// The layout tried for one orientation, with counts kept as real numbers until they are known to
// be small enough.
struct Fit {
  bool landscape = false;
  QSizeF paper;
  QMarginsF margins;
  QRectF tile;
  QSizeF step;
  // Both counts stay 0 when fits is false, so Pages() is then 0 and would win any comparison; test
  // fits first.
  long double across = 0;
  long double down = 0;
  bool fits = false; // the step is at least kPosterLeastStepMm both ways

  long double Pages() const { return across * down; }
};

Fit FitOn(const QRectF &ink, const PosterPaper &paper, bool landscape,
          double overlap) {
  Fit f;
  f.landscape = landscape;
  const QMarginsF &m = paper.marginsMm;
  // The page's own axes: lying, its width runs along the upright paper's
  // height, and the printer's stretch along it is that of the height.
  double scaleX = paper.scale.width(), scaleY = paper.scale.height();
  if (landscape) {
    f.paper = QSizeF(paper.sizeMm.height(), paper.sizeMm.width());
    // Upright margins of 5 at the top, 12 at the bottom and 3 at the sides become 12 left and
    // right and 3 top and bottom.
    const double across = std::max(m.top(), m.bottom());
    const double down = std::max(m.left(), m.right());
    f.margins = QMarginsF(across, down, across, down);
    std::swap(scaleX, scaleY);
  } else {
    f.paper = paper.sizeMm;
    f.margins = m;
  }
  // The printable area as the drawing sees it: the stretch about its
  // top-left corner takes it back onto the paper's.
  const double printableW =
      (f.paper.width() - f.margins.left() - f.margins.right()) / scaleX;
  const double printableH =
      (f.paper.height() - f.margins.top() - f.margins.bottom()) / scaleY;
  // Paper of 210 × 297 with margins of 5 and scale 1 leaves 200 × 287 to print on, so the tile is
  // 192 × 279 at (9, 9). An overlap of 10 makes the step 182 × 269.
  f.tile = QRectF(f.margins.left() + kPosterBandMm, f.margins.top() + kPosterBandMm,
                  printableW - 2 * kPosterBandMm, printableH - 2 * kPosterBandMm);
  f.step = QSizeF(f.tile.width() - overlap, f.tile.height() - overlap);
  f.fits = f.step.width() >= kPosterLeastStepMm && f.step.height() >= kPosterLeastStepMm;
  if (f.fits) {
    f.across = PagesFor(ink.width(), f.tile.width(), f.step.width());
    f.down = PagesFor(ink.height(), f.tile.height(), f.step.height());
  }
  return f;
}

// The size given is that of the upright paper even for a lying page; the words added after it tell
// the orientation.
QString PaperText(const PosterPaper &paper, bool landscape) {
  const QString size = paper.name.isEmpty()
                           ? QStringLiteral("%1 × %2 mm").arg(Mm(paper.sizeMm.width()),
                                                              Mm(paper.sizeMm.height()))
                           : paper.name;
  return (landscape ? Tr("Poster", "%1 横向き") : Tr("Poster", "%1 縦向き")).arg(size);
}

} // namespace

QSizeF PosterSheetSize(const PosterRequest &r) {
  const long double p = r.hundredthsPitch;
  const long double pitch = p * kMmPerHundredth;
  // A pitch of 100 hundredths is 25.4 mm and gives a stagger of about 22 mm. PosterInkExtent must
  // derive its steps in the same way, or the ink would not line up with this frame.
  const long double stagger = Tan30() * p * 3 / 2 * kMmPerHundredth;
  const HexSteps steps = StepsOf(r.layout, pitch, pitch, stagger, stagger);
  const HexGeometry g{r.layout, steps.col, steps.row};
  const HexPoint frame = g.SheetFrame(std::max(r.columns, 0), std::max(r.rows, 0));
  return QSizeF(double(frame.x), double(frame.y));
}

QRectF PosterInkExtent(const PosterRequest &r) {
  const long double p = r.hundredthsPitch;
  const long double pitch = p * kMmPerHundredth;
  const long double stagger = Tan30() * p * 3 / 2 * kMmPerHundredth;
  const HexSteps steps = StepsOf(r.layout, pitch, pitch, stagger, stagger);
  // Zero columns or rows still draw one hex, so the ink counts at least one of each.
  const HexBox hexes = HexGeometry{r.layout, steps.col, steps.row}.SheetExtent(
      std::max(r.columns, 1), std::max(r.rows, 1));
  // The sheet ends at its frame, as its one-page files do: what stands out
  // beyond it is not part of the sheet.
  const QRectF frame(QPointF(0, 0), PosterSheetSize(r));
  const QMarginsF &b = r.inkBeyondMm;
  return QRectF(double(hexes.left) - b.left(), double(hexes.top) - b.top(),
                double(hexes.right - hexes.left) + b.left() + b.right(),
                double(hexes.bottom - hexes.top) + b.top() + b.bottom())
      .intersected(frame);
}

// The page count fills both %1 places, so the limit the message suggests is exactly enough:
// LayOutPoster refuses only counts above maxPages.
PosterPageBoundError::PosterPageBoundError(std::int64_t pages, const QString &paper,
                                           std::int64_t bound)
    : OutputError(Tr("Poster", "ポスターは %1 ページ（用紙 %2）になり、%3 ページを超えます。"
                               "このまま出力するには --max-pages=%1 を指定してください")
                      .arg(pages)
                      .arg(paper)
                      .arg(bound)),
      pages_(pages), paper_(paper) {}

PosterPage PosterLayout::Page(int index) const {
  PosterPage p;
  p.index = index;
  // Needs across above 0 and an index below PageCount(). With 3 pages across, index 4 is row 1,
  // column 1.
  p.row = index / across;
  p.column = index % across;
  const double x = inkMm.left() + p.column * stepMm.width();
  const double y = inkMm.top() + p.row * stepMm.height();
  // The last page of a row or column is cut at the ink's edge. With ink 500 wide, a tile of 192
  // and a step of 182, column 2 starts at 364 and shows 136.
  p.sheetMm = QRectF(x, y, std::min(tileMm.width(), inkMm.right() - x),
                     std::min(tileMm.height(), inkMm.bottom() - y));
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
  // Written as a negated range so that a NaN, which fails every comparison, is refused too; the
  // scale and ink checks below do likewise.
  if (!(overlap >= kOverlapMinMm && overlap <= kOverlapMaxMm))
    throw OutputError(Tr("Poster", "重なり %1 mm が %2～%3 mm の範囲にありません")
                          .arg(Mm(overlap), Mm(kOverlapMinMm), Mm(kOverlapMaxMm)));
  if (!(paper.scale.width() > 0 && paper.scale.height() > 0 &&
        std::isfinite(paper.scale.width()) && std::isfinite(paper.scale.height())))
    throw OutputError(Tr("Poster", "用紙の倍率 %1 × %2 が正しくありません")
                          .arg(Mm(paper.scale.width()), Mm(paper.scale.height())));
  const QRectF ink = PosterInkExtent(request);
  if (!(ink.width() > 0 && ink.height() > 0 && std::isfinite(ink.width()) &&
        std::isfinite(ink.height())))
    throw OutputError(Tr("Poster", "ポスターのシートの大きさが正しくありません"));
  const Fit upright = FitOn(ink, paper, false, overlap);
  const Fit lying = FitOn(ink, paper, true, overlap);

  const Fit *chosen = nullptr;
  switch (orientation) {
  case PosterOrientation::Portrait:
    chosen = &upright;
    break;
  case PosterOrientation::Landscape:
    chosen = &lying;
    break;
  case PosterOrientation::FewerPages:
    // When neither orientation fits, this falls to upright, and the checks below report the
    // failure for it.
    chosen = lying.fits && (!upright.fits || lying.Pages() < upright.Pages()) ? &lying
                                                                              : &upright;
    break;
  }
  const Fit &f = *chosen;
  // Tested before fits, which is false here as well, so that paper too small for any tile is not
  // blamed on the overlap.
  if (f.tile.width() <= 0 || f.tile.height() <= 0)
    throw OutputError(
        Tr("Poster", "用紙 %1 × %2 mm が小さすぎて、ポスターのページを描けません")
            .arg(Mm(f.paper.width()), Mm(f.paper.height())));
  if (!f.fits)
    throw OutputError(
        Tr("Poster", "重なり %1 mm が、ページに描ける範囲 %2 × %3 mm に対して大きすぎます"
                     "（ページの送りが %4 mm 未満になります）")
            .arg(Mm(overlap), Mm(f.tile.width()), Mm(f.tile.height()),
                 Mm(kPosterLeastStepMm)));
  // Bounded before any count is made a whole number.
  const long double pages = f.Pages();
  // A plain OutputError, since a larger maxPages would not get past this limit. Once it passes,
  // neither across nor down exceeds kMostPosterPages, because the other is at least 1.
  if (pages > kMostPosterPages)
    throw OutputError(Tr("Poster", "ポスターは %1 ページ（用紙 %2）になり、出力できる %3 "
                                   "ページを超えます。ピッチ、列数、行数を確かめてください")
                          .arg(Count(pages), PaperText(paper, f.landscape))
                          .arg(kMostPosterPages));
  if (pages > request.maxPages)
    throw PosterPageBoundError(std::int64_t(pages), PaperText(paper, f.landscape),
                               request.maxPages);

  PosterLayout layout;
  // Kept whole because drawing the pages reads the pitch, counts and overlap from it again.
  layout.request = request;
  layout.sheetMm = PosterSheetSize(request);
  layout.inkMm = ink;
  layout.orientation = f.landscape ? QPageLayout::Landscape : QPageLayout::Portrait;
  layout.paperMm = f.paper;
  layout.marginsMm = f.margins;
  layout.tileMm = f.tile;
  layout.stepMm = f.step;
  layout.across = int(f.across);
  layout.down = int(f.down);
  return layout;
}

} // namespace tavolin
