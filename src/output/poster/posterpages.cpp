#include "posterpages.h"

#include "hex/hexgrid.h"
#include "hex/hexnumber.h"
#include "output/outputerror.h"
#include "output/poster/cullingsurface.h"
#include "output/printing/paintersurface.h"
#include "settings/language.h"
#include "settings/scaling.h"

#include <QPen>
#include <algorithm>
#include <cmath>
#include <memory>

namespace tavolin {

namespace {

constexpr double kMmPerInch = 25.4;
// The sheet's outer edges are drawn whole: the clip reaches this far beyond
// the sheet on the sides without a neighbour.
constexpr double kOuterSlackMm = 1;
// Cut marks: short strokes in the band beside the tile, this far from the
// drawn area and this long, this wide.
constexpr double kMarkGapMm = 1;
constexpr double kMarkLengthMm = 2.5;
constexpr double kMarkWidthMm = 0.1;
// The label of the page's place, in the band below the tile.
constexpr int kLabelPoints = 7;
constexpr double kLabelGapMm = 0.9;
// Hexes drawn beyond those that reach the page, on every side: a hex that
// does not reach the page may still own an edge that does (see
// DrawHexGridWindow), and marks and lines stand out of their hex.
constexpr int kSpareHexes = 2;

// Millimetres on the paper to device units from the painter's origin.
struct PaperToDevice {
  QPointF originMm; // the painter's origin on the paper
  double perMmX;
  double perMmY;

  QPointF At(const QPointF &mm) const {
    return QPointF((mm.x() - originMm.x()) * perMmX, (mm.y() - originMm.y()) * perMmY);
  }
  QRectF Rect(const QRectF &mm) const {
    return QRectF(At(mm.topLeft()), At(mm.bottomRight()));
  }
};

QColor ToColor(Rgb c) {
  return QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, OpacityOf(c));
}

class PainterCanvas : public PosterCanvas {
public:
  PainterCanvas(QPainter &painter, int dpiY) : painter_(painter), dpiY_(dpiY) {}
  void Save() override { painter_.save(); }
  void Restore() override {
    surface_.reset();
    painter_.restore();
  }
  void Clip(const QRectF &box) override { painter_.setClipRect(box); }
  void Translate(const QPointF &by) override { painter_.translate(by); }
  void Fill(const QRectF &box, Rgb color) override { painter_.fillRect(box, ToColor(color)); }
  void Stroke(const QPointF &from, const QPointF &to, double width) override {
    painter_.setPen(QPen(Qt::black, width, Qt::SolidLine, Qt::FlatCap));
    painter_.drawLine(from, to);
  }
  Surface &Drawing(PosterThinnest thinnest) override {
    surface_.reset();
    surface_ = std::make_unique<PainterSurface>(
        painter_, dpiY_,
        thinnest == PosterThinnest::DeviceDot ? PainterSurface::ThinnestLine::DeviceDot
                                              : PainterSurface::ThinnestLine::OnePixel);
    return *surface_;
  }

private:
  QPainter &painter_;
  int dpiY_;
  std::unique_ptr<PainterSurface> surface_;
};

// How many columns a label may reach beyond its own hex: the widest label is
// taken to be that of the sheet's last hex, as numbers grow with the index.
// A label wider than two pages (a separator of hundreds of characters) is
// drawn on the pages next to its own hex but not on those further off: every
// page would otherwise draw the labels of a whole row of pages.
int LabelReachColumns(Surface &surface, const StyleArguments &a,
                      const PosterLayout &layout, double colPitch, double colMm) {
  if (a.NumberPos == kNoNumbers)
    return 0;
  const PosterRequest &r = layout.request;
  const int lastCol = std::max(r.columns, 1) - 1;
  const int lastRow = std::max(r.rows, 1) - 1;
  surface.SetFont(a.NumberFont);
  const QString label = HexLabel(a.YXOrder, a.ColBase + lastCol, a.RowBase + lastRow,
                                 a.XType, a.YType, a.Separator);
  const double reach = std::ceil(surface.TextWidth(label) / 2.0 / colPitch);
  return int(std::min(reach, std::ceil(layout.tileMm.width() / colMm)));
}

void DrawSheetPart(PosterCanvas &canvas, const PaperToDevice &to, int dpiX,
                   int dpiY, const PosterLayout &layout,
                   const StyleArguments &a, const PosterPage &page,
                   PosterThinnest thinnest) {
  const PosterRequest &r = layout.request;
  const Pitches pitches = PrinterScaling(r.hundredthsPitch, dpiX, dpiY, r.layout);
  const QRectF drawnMm(page.paperMm, page.sheetMm.size());
  QRectF clipMm = drawnMm.adjusted(page.seamLeft ? 0 : -kOuterSlackMm,
                                   page.seamTop ? 0 : -kOuterSlackMm,
                                   page.seamRight ? 0 : kOuterSlackMm,
                                   page.seamBottom ? 0 : kOuterSlackMm);
  canvas.Save();
  canvas.Clip(to.Rect(clipMm));

  if (!a.Style.transparent && a.Style.background != kWhite)
    canvas.Fill(to.Rect(drawnMm), a.Style.background);

  // Every page draws the sheet in the sheet's own coordinates and only
  // moves them onto its paper, so that every page rounds each point alike.
  const QPointF shift = to.At(page.paperMm - page.sheetMm.topLeft());
  canvas.Translate(shift);

  Surface &surface = canvas.Drawing(thinnest);
  GridLook look = a.LookAt(dpiY);
  if (thinnest == PosterThinnest::ScreenPixel && a.Style.lineWidth.IsThinnest())
    look.lineWidth = dpiY / kNominalPixelsPerInch;

  // The hexes that reach the page: column j spans at most [j, j + 3/2]
  // column pitches, row i [i, i + 3/2] row pitches, in any layout.
  const double colMm = pitches.ColPitch / dpiX * kMmPerInch;
  const double rowMm = pitches.RowPitch / dpiY * kMmPerInch;
  const int reach = LabelReachColumns(surface, a, layout, pitches.ColPitch, colMm);
  const int firstCol = int(std::floor(page.sheetMm.left() / colMm)) - kSpareHexes - reach;
  const int lastCol = int(std::ceil(page.sheetMm.right() / colMm)) + kSpareHexes + reach;
  const int firstRow = int(std::floor(page.sheetMm.top() / rowMm)) - kSpareHexes;
  const int lastRow = int(std::ceil(page.sheetMm.bottom() / rowMm)) + kSpareHexes;

  // What the clip would hide is not drawn at all: the margin keeps every
  // line whose pen reaches into the page.
  const QRect visible = to.Rect(clipMm).translated(-shift).toAlignedRect();
  CullingSurface culled(surface, visible, int(std::ceil(look.lineWidth)) + 2);
  constexpr double kFar = 2147483647.0;
  DrawHexGridWindow(culled, firstRow, lastRow, firstCol, lastCol, r.columns,
                    r.rows, r.layout, pitches.ColPitch, pitches.RowPitch, kFar, kFar,
                    a.NumberFont, a.NumberPos, a.YXOrder, a.XType, a.YType,
                    a.Separator, a.ColBase, a.RowBase, a.MarkKind, a.MarkRatio,
                    a.HexPenStyle, look);
  canvas.Restore();
}

// Strokes across the band at both edges of each overlap strip: where the
// neighbour's drawn area ends on this page, and where this page's ends.
void DrawCutMarks(PosterCanvas &canvas, const PaperToDevice &to,
                  const PosterLayout &layout, const PosterPage &page) {
  const double overlap = layout.request.overlapMm;
  const QRectF d(page.paperMm, page.sheetMm.size());
  canvas.Save();
  const double width = kMarkWidthMm * to.perMmX;
  const auto across = [&](double x) { // a seam line x = const
    const double up = d.top() - kMarkGapMm, down = d.bottom() + kMarkGapMm;
    canvas.Stroke(to.At({x, up - kMarkLengthMm}), to.At({x, up}), width);
    canvas.Stroke(to.At({x, down}), to.At({x, down + kMarkLengthMm}), width);
  };
  const auto along = [&](double y) { // a seam line y = const
    const double left = d.left() - kMarkGapMm, right = d.right() + kMarkGapMm;
    canvas.Stroke(to.At({left - kMarkLengthMm, y}), to.At({left, y}), width);
    canvas.Stroke(to.At({right, y}), to.At({right + kMarkLengthMm, y}), width);
  };
  const auto pair = [&](const auto &draw, double edge, double inner) {
    draw(edge);
    if (inner != edge)
      draw(inner);
  };
  if (page.seamLeft)
    pair(across, d.left(), d.left() + overlap);
  if (page.seamRight)
    pair(across, d.right(), d.right() - overlap);
  if (page.seamTop)
    pair(along, d.top(), d.top() + overlap);
  if (page.seamBottom)
    pair(along, d.bottom(), d.bottom() - overlap);
  canvas.Restore();
}

// Below the middle of the drawn area, clear of the cut marks, which stand
// at the drawn area's corners and at most the overlap away from them.
void DrawLabel(PosterCanvas &canvas, const PaperToDevice &to, const PosterLayout &layout,
               const StyleArguments &a, int index, LabelLanguage language) {
  canvas.Save();
  Surface &surface = canvas.Drawing(PosterThinnest::DeviceDot);
  FontSpec font = a.NumberFont;
  font.size = kLabelPoints;
  font.bold = font.italic = false;
  surface.SetFont(font);
  surface.SetFontColor(kBlack);
  surface.SetBrushStyle(BrushStyle::Clear);
  const QString text = PosterPageLabel(layout, index, language);
  const PosterPage page = layout.Page(index);
  const QPointF at = to.At({page.paperMm.x() + page.sheetMm.width() / 2,
                            layout.tileMm.bottom() + kLabelGapMm});
  surface.TextOut(int(std::lround(at.x() - surface.TextWidth(text) / 2.0)),
                  int(std::lround(at.y())), text);
  canvas.Restore();
}

} // namespace

QString PosterPageLabel(const PosterLayout &layout, int index, LabelLanguage language) {
  static const char kLabel[] = QT_TRANSLATE_NOOP("Poster", "行 %1/%2　列 %3/%4　ページ %5/%6");
  const PosterPage page = layout.Page(index);
  return (language == LabelLanguage::File ? QString::fromUtf8(kLabel) : Tr("Poster", kLabel))
      .arg(page.row + 1)
      .arg(layout.down)
      .arg(page.column + 1)
      .arg(layout.across)
      .arg(index + 1)
      .arg(layout.PageCount());
}

void DrawPosterPage(PosterCanvas &canvas, const QPointF &originMm, int dpiX, int dpiY,
                    const PosterLayout &layout, const StyleArguments &style, int index,
                    PosterThinnest thinnest, LabelLanguage labels) {
  const PaperToDevice to{originMm, dpiX / kMmPerInch, dpiY / kMmPerInch};
  const PosterPage page = layout.Page(index);
  DrawSheetPart(canvas, to, dpiX, dpiY, layout, style, page, thinnest);
  DrawCutMarks(canvas, to, layout, page);
  DrawLabel(canvas, to, layout, style, index, labels);
}

void DrawPosterPage(QPainter &painter, const QPageLayout &deviceLayout, int dpiX,
                    int dpiY, const PosterLayout &layout,
                    const StyleArguments &style, int index,
                    PosterThinnest thinnest) {
  PainterCanvas canvas(painter, dpiY);
  DrawPosterPage(canvas, deviceLayout.paintRect(QPageLayout::Millimeter).topLeft(), dpiX,
                 dpiY, layout, style, index, thinnest);
}

void DrawPoster(QPagedPaintDevice &device, QPainter &painter,
                const PosterLayout &layout, const StyleArguments &style,
                PosterThinnest thinnest,
                const std::function<void(int index)> &beforePage) {
  const QPageLayout deviceLayout = device.pageLayout();
  const int dpiX = device.logicalDpiX();
  const int dpiY = device.logicalDpiY();
  for (int i = 0; i < layout.PageCount(); ++i) {
    if (beforePage)
      beforePage(i);
    if (i > 0 && !device.newPage())
      throw OutputError(Tr("Poster", "ポスターの %1 ページ目を始められません").arg(i + 1));
    DrawPosterPage(painter, deviceLayout, dpiX, dpiY, layout, style, i, thinnest);
  }
}

} // namespace tavolin
