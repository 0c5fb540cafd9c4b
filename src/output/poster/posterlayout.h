#pragma once
// The page layout of a poster: a sheet too large for the paper, split into
// pages that each show part of it at true size. Pure geometry in
// millimetres; nothing here draws.
//
// Every page keeps the same drawing area, the tile: the paper less its
// unprintable margins, less a band on each side for the cut marks and the
// page's label. The pages cover the sheet's ink (its hexes, and what stands
// out of them), not its frame, so that no page is blank and a sheet that
// fits one tile takes one page. Pages step by the tile less the overlap, so
// neighbours share a strip exactly `overlapMm` wide that both show; the last
// page of a row or column may show less than a whole tile. Pages come in
// reading order: left to right, then top to bottom.
//
// All counts are worked out in 64 bits and bounded: a layout of more pages
// than the request accepts is refused before anything is drawn.

#include "output/outputerror.h"
#include "hex/hexlayout.h"
#include "settings/postersettings.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

#include <cstdint>

namespace tavolin {

// The band inside the printable area, on every side of the tile, that holds
// the cut marks and the page's label.
inline constexpr double kPosterBandMm = 4;
// The least margin of a poster page of a file: the paper edge a printer
// elsewhere cannot print on.
inline constexpr double kPosterFileMarginMm = 5;
// The least step from one page to the next (the tile less the overlap).
inline constexpr double kPosterLeastStepMm = 1;

enum class PosterOrientation { Portrait, Landscape, FewerPages };

// The paper as it stands upright: its size and the margins a printer cannot
// print on (left, top, right, bottom). Lying on its side the paper turns a
// quarter, and the layout takes the larger margin of each opposite pair, so
// that it holds whichever way the printer turns it.
struct PosterPaper {
  PosterPaper() = default;
  PosterPaper(const QSizeF &size, const QMarginsF &margins, const QSizeF &scale = QSizeF(1, 1),
              const QString &name = QString())
      : sizeMm(size), marginsMm(margins), scale(scale), name(name) {}

  QSizeF sizeMm;
  QMarginsF marginsMm;
  // How much the printer's drawing is stretched along the upright paper's
  // width and height (a calibration: 150 / measured across and down), about
  // the printable area's top-left corner. The layout turns these with the
  // paper, and lays the pages out on the printable area as it is before the
  // stretch, so that once stretched every page still lies on it.
  QSizeF scale{1, 1};
  // The paper's name for messages ("A4"); empty names it by its size.
  QString name;
};

// The sheet: columns and rows as the metafile and printer sheets count them
// (0 still draws one), its size (columns + 1) column steps by (rows + 1)
// row steps of its layout; the pitch P in hundredths of an inch.
struct PosterRequest {
  int columns = 0;
  int rows = 0;
  double hundredthsPitch = 0;
  HexLayout layout = HexLayout::FlatOdd;
  double overlapMm = kOverlapDefaultMm;
  // How far the sheet's ink stands out of its hexes' outline on each side
  // (left, top, right, bottom), in millimetres: half the pen, labels wider
  // than their hex, marks larger than it. See PosterInkBeyond.
  QMarginsF inkBeyondMm;
  // The most pages the user accepts; a layout of more is refused with
  // PosterPageBoundError.
  std::int64_t maxPages = kFilePosterPages;
};

struct PosterPage {
  int index = 0;  // in reading order, from 0
  int row = 0;    // its place, from 0
  int column = 0;
  // The part of the sheet it shows, in millimetres from the sheet's
  // top-left corner.
  QRectF sheetMm;
  // Where that part's top-left corner lies, in millimetres from the paper's
  // top-left corner (the tile's top-left corner).
  QPointF paperMm;
  // The sides on which it shares an overlap strip with a neighbour.
  bool seamLeft = false;
  bool seamTop = false;
  bool seamRight = false;
  bool seamBottom = false;
};

struct PosterLayout {
  PosterRequest request;
  QSizeF sheetMm;                  // the sheet's frame, as the metafile has it
  QRectF inkMm;                    // what the pages cover, in sheet millimetres
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF paperMm;                  // as it lies, in the orientation
  QMarginsF marginsMm;             // the unprintable margins, as it lies
  // The drawing area on the paper, in the drawing's millimetres: with a
  // paper scale other than 1 the printer stretches it about the printable
  // area's top-left corner.
  QRectF tileMm;
  QSizeF stepMm;                   // the tile less the overlap
  int across = 0;                  // pages in a row
  int down = 0;                    // pages in a column

  int PageCount() const { return across * down; }
  // Page `index` (0 .. PageCount() - 1) in reading order.
  PosterPage Page(int index) const;
};

// The sheet's frame in millimetres: (columns + 1) column pitches by
// (rows + 1) row pitches.
QSizeF PosterSheetSize(const PosterRequest &request);

// The sheet's ink in millimetres from its top-left corner: its hexes'
// outline widened by request.inkBeyondMm, within the sheet's frame (the
// pages' outer edges show a little beyond it, see posterpages.h).
QRectF PosterInkExtent(const PosterRequest &request);

// The page count the request lays out to on the paper, refused because it is
// more than the request accepts.
class PosterPageBoundError : public OutputError {
public:
  PosterPageBoundError(std::int64_t pages, const QString &paper, std::int64_t bound);
  std::int64_t Pages() const { return pages_; }
  // The paper as the message names it.
  const QString &Paper() const { return paper_; }

private:
  std::int64_t pages_;
  QString paper_;
};

// Lays the sheet out on the paper in the orientation asked for, or in the
// one that needs fewer pages (upright when both need as many). Throws
// OutputError, with a message for the user, when the overlap lies outside
// 0 to 50 mm, when the paper leaves no tile at all, or when the step (the
// tile less the overlap) is less than 1 mm in the orientation used; and
// PosterPageBoundError when it takes more than request.maxPages pages.
PosterLayout LayOutPoster(const PosterRequest &request, const PosterPaper &paper,
                          PosterOrientation orientation);

} // namespace tavolin
