#pragma once
// The page layout of a poster: a sheet too large for the paper, split into
// pages that each show part of it at true size. Pure geometry in
// millimetres; nothing here draws.
//
// Every page keeps the same drawing area, the tile: the paper less its
// unprintable margins, less a band on each side for the cut marks and the
// page's label. Pages step by the tile less the overlap, so neighbours share
// a strip exactly `overlapMm` wide that both show; the last page of a row or
// column may show less than a whole tile. Pages come in reading order: left
// to right, then top to bottom.

#include "hex/hexlayout.h"
#include "settings/postersettings.h"

#include <QMarginsF>
#include <QPageLayout>
#include <QPointF>
#include <QRectF>
#include <QSizeF>

namespace tavolin {

// The band inside the printable area, on every side of the tile, that holds
// the cut marks and the page's label.
inline constexpr double kPosterBandMm = 4;
// The least margin of a poster page of a file: the paper edge a printer
// elsewhere cannot print on.
inline constexpr double kPosterFileMarginMm = 5;

enum class PosterOrientation { Portrait, Landscape, FewerPages };

// The paper as it stands upright: its size and the margins a printer cannot
// print on (left, top, right, bottom). Lying on its side the paper turns a
// quarter, and the layout takes the larger margin of each opposite pair, so
// that it holds whichever way the printer turns it.
struct PosterPaper {
  QSizeF sizeMm;
  QMarginsF marginsMm;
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
  QSizeF sheetMm;                  // the whole sheet
  QPageLayout::Orientation orientation = QPageLayout::Portrait;
  QSizeF paperMm;                  // as it lies, in the orientation
  QMarginsF marginsMm;             // the unprintable margins, as it lies
  QRectF tileMm;                   // the drawing area on the paper
  QSizeF stepMm;                   // the tile less the overlap
  int across = 0;                  // pages in a row
  int down = 0;                    // pages in a column

  int PageCount() const { return across * down; }
  // Page `index` (0 .. PageCount() - 1) in reading order.
  PosterPage Page(int index) const;
};

// The sheet's size in millimetres.
QSizeF PosterSheetSize(const PosterRequest &request);

// Lays the sheet out on the paper in the orientation asked for, or in the
// one that needs fewer pages (upright when both need as many). Throws
// OutputError, with a message for the user, when the overlap lies outside
// 0 to 50 mm or is not smaller than the tile in the orientation used, or
// when the paper leaves no tile at all.
PosterLayout LayOutPoster(const PosterRequest &request, const PosterPaper &paper,
                          PosterOrientation orientation);

} // namespace tavolin
