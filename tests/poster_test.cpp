// The poster: the page layout (counts, seams, reading order, orientation,
// refusals), the renderer's windows the pages draw with, two neighbouring
// pages' overlap strips, and the options that ask for a poster.
#include "cmdline/commandline.h"
#include "cmdline/namedoptions.h"
#include "hex/hexgrid.h"
#include "hex/recordedpicture.h"
#include "output/outputerror.h"
#include "output/poster/cullingsurface.h"
#include "output/poster/poster.h"
#include "output/poster/posterpdf.h"
#include "output/poster/posterrequest.h"
#include "output/printing/paintersurface.h"
#include "output/raster/textfont.h"
#include "settings/scaling.h"

#include <gtest/gtest.h>

#include <QImage>
#include <QLocale>
#include <algorithm>
#include <QPageSize>
#include <QPainter>
#include <cmath>
#include <limits>

using namespace tavolin;

namespace {

const PosterPaper kA4File{QSizeF(210, 297), QMarginsF(5, 5, 5, 5)};

PosterRequest Sheet(int columns, int rows, double pitchMm, double overlapMm = 10) {
  PosterRequest r;
  r.columns = columns;
  r.rows = rows;
  r.hundredthsPitch = pitchMm / 25.4 * 100;
  r.overlapMm = overlapMm;
  return r;
}

// The box of every corner of every hex the renderer draws, found by
// walking the hexes one by one: flat-topped, column j from j to j + 4/3
// column pitches, the odd columns half a row lower.
QRectF HexCorners(int columns, int rows, double rowMm) {
  const double colMm = rowMm * std::sqrt(3.0) / 2;
  double right = 0, bottom = 0;
  for (int j = 0; j < std::max(columns, 1); ++j)
    for (int i = 0; i < std::max(rows, 1); ++i) {
      const double top = (i + (j % 2 ? 0.5 : 0)) * rowMm;
      right = std::max(right, (j + 4.0 / 3) * colMm);
      bottom = std::max(bottom, top + rowMm);
    }
  return QRectF(0, 0, right, bottom);
}

// The fewest pages of `tile`, stepping by `tile - overlap`, whose union
// covers `length`: tried one by one.
int FewestPages(double length, double tile, double overlap) {
  int n = 1;
  while (tile + (n - 1) * (tile - overlap) < length - 1e-9)
    ++n;
  return n;
}

TEST(PosterLayout, PagesCoverTheHexesNotTheFrame) {
  // The hexes' outline is the box of their corners; the frame is larger.
  for (const auto &[c, r] : {std::pair{1, 1}, {2, 1}, {1, 5}, {8, 10}, {33, 7}}) {
    const QRectF ink = PosterInkExtent(Sheet(c, r, 25));
    const QRectF corners = HexCorners(c, r, 25);
    EXPECT_NEAR(ink.width(), corners.width(), 1e-9) << c << "x" << r;
    EXPECT_NEAR(ink.height(), corners.height(), 1e-9) << c << "x" << r;
    EXPECT_EQ(ink.topLeft(), QPointF(0, 0));
  }
  // Ink beyond the hexes widens the extent on its own side, up to the
  // frame, where the sheet ends.
  PosterRequest wide = Sheet(8, 10, 25);
  wide.inkBeyondMm = QMarginsF(1, 2, 3, 4);
  EXPECT_EQ(PosterInkExtent(wide), PosterInkExtent(Sheet(8, 10, 25)).adjusted(0, 0, 3, 4));
  wide.inkBeyondMm = QMarginsF(0, 0, 100, 100);
  EXPECT_EQ(PosterInkExtent(wide), QRectF(QPointF(0, 0), PosterSheetSize(wide)));
}

// Every sheet of 1..100 x 1..100 hexes of 25 mm on A4 takes the fewest
// pages that cover its hexes in the better orientation, and no more.
TEST(PosterLayout, EverySheetTakesTheFewestPages) {
  int frameWouldTakeMore = 0;
  for (int c = 1; c <= 100; ++c)
    for (int r = 1; r <= 100; ++r) {
      const PosterLayout l = LayOutPoster(Sheet(c, r, 25), kA4File, PosterOrientation::FewerPages);
      const QRectF hexes = HexCorners(c, r, 25);
      const int upright = FewestPages(hexes.width(), 192, 10) * FewestPages(hexes.height(), 279, 10);
      const int lying = FewestPages(hexes.width(), 279, 10) * FewestPages(hexes.height(), 192, 10);
      ASSERT_EQ(l.PageCount(), std::min(upright, lying)) << c << "x" << r;
      ASSERT_EQ(l.orientation, lying < upright ? QPageLayout::Landscape : QPageLayout::Portrait)
          << c << "x" << r;
      // The last page of each row and column still shows hexes: it starts
      // before the ink ends.
      const PosterPage last = l.Page(l.PageCount() - 1);
      ASSERT_LT(last.sheetMm.left(), hexes.right()) << c << "x" << r;
      ASSERT_LT(last.sheetMm.top(), hexes.bottom()) << c << "x" << r;
      const QSizeF frame = PosterSheetSize(Sheet(c, r, 25));
      const int byFrame =
          std::min(FewestPages(frame.width(), 192, 10) * FewestPages(frame.height(), 279, 10),
                   FewestPages(frame.width(), 279, 10) * FewestPages(frame.height(), 192, 10));
      frameWouldTakeMore += byFrame > l.PageCount();
    }
  // Covering the frame took extra pages for about one sheet in six.
  EXPECT_GT(frameWouldTakeMore, 1000);
}

TEST(PosterLayout, PageCountsAndOrientation) {
  // A4 with 5 mm margins and the 4 mm band: a tile of 192 x 279 mm upright,
  // 279 x 192 mm lying. A 25 mm sheet of 12 x 10 hexes spans 267.0 x 262.5 mm.
  const PosterPaper letter{QSizeF(215.9, 279.4), QMarginsF(3.175, 3.175, 3.175, 3.175)};
  const struct {
    const char *name;
    PosterRequest request;
    PosterPaper paper;
    PosterOrientation asked;
    QPageLayout::Orientation got;
    int across, down;
  } cases[] = {
      {"a tie is upright", Sheet(12, 10, 25), kA4File, PosterOrientation::FewerPages,
       QPageLayout::Portrait, 2, 1},
      {"lying when asked", Sheet(12, 10, 25), kA4File, PosterOrientation::Landscape,
       QPageLayout::Landscape, 1, 2},
      // 440.2 x 137.5 mm: three upright pages, two lying ones.
      {"lying needs fewer", Sheet(20, 5, 25), kA4File, PosterOrientation::FewerPages,
       QPageLayout::Landscape, 2, 1},
      {"upright when asked", Sheet(20, 5, 25), kA4File, PosterOrientation::Portrait,
       QPageLayout::Portrait, 3, 1},
      // 180.4 x 262.5 mm: its frame (194.9 x 275 mm) would not fit.
      {"8 x 10 on one page", Sheet(8, 10, 25), kA4File, PosterOrientation::FewerPages,
       QPageLayout::Portrait, 1, 1},
      {"0 x 0 is one hex", Sheet(0, 0, 25), kA4File, PosterOrientation::FewerPages,
       QPageLayout::Portrait, 1, 1},
      // 1890.9 x 2187.5 mm: 11 x 9 upright, 7 x 12 lying.
      {"87 x 87", Sheet(87, 87, 25), kA4File, PosterOrientation::FewerPages,
       QPageLayout::Landscape, 7, 12},
      // 873.3 x 762.5 mm on Letter with eighth-inch margins: its frame took 5 x 4.
      {"Letter 40 x 30", Sheet(40, 30, 25), letter, PosterOrientation::FewerPages,
       QPageLayout::Portrait, 5, 3},
      {"no overlap", Sheet(12, 10, 25, 0), kA4File, PosterOrientation::Portrait,
       QPageLayout::Portrait, 2, 1},
      {"widest overlap", Sheet(12, 10, 25, 50), kA4File, PosterOrientation::Portrait,
       QPageLayout::Portrait, 2, 1},
      // 873.3 x 762.5 mm on A3: 4 x 2 upright, 3 x 3 lying.
      {"A3", Sheet(40, 30, 25), {QSizeF(297, 420), QMarginsF(5, 5, 5, 5)},
       PosterOrientation::FewerPages, QPageLayout::Portrait, 4, 2},
  };
  for (const auto &c : cases) {
    const PosterLayout l = LayOutPoster(c.request, c.paper, c.asked);
    EXPECT_EQ(l.orientation, c.got) << c.name;
    EXPECT_EQ(l.across, c.across) << c.name;
    EXPECT_EQ(l.down, c.down) << c.name;
    // The pages cover the ink, and one page fewer would not.
    const QSizeF t = l.tileMm.size();
    EXPECT_GE((l.across - 1) * l.stepMm.width() + t.width(), l.inkMm.width() - 1e-9) << c.name;
    EXPECT_GE((l.down - 1) * l.stepMm.height() + t.height(), l.inkMm.height() - 1e-9) << c.name;
    if (l.across > 1) {
      EXPECT_LT((l.across - 2) * l.stepMm.width() + t.width(), l.inkMm.width()) << c.name;
    }
    if (l.down > 1) {
      EXPECT_LT((l.down - 2) * l.stepMm.height() + t.height(), l.inkMm.height()) << c.name;
    }
  }
}

TEST(PosterLayout, TileAndMarginsOnTheSheetsSide) {
  // A printer's uneven margins: upright as given; lying, the larger of each
  // pair, whichever way the printer turns the paper.
  const PosterPaper paper{QSizeF(210, 297), QMarginsF(3, 4, 5, 12)};
  const PosterLayout up = LayOutPoster(Sheet(30, 30, 25), paper, PosterOrientation::Portrait);
  EXPECT_EQ(up.tileMm, QRectF(QPointF(3 + kPosterBandMm, 4 + kPosterBandMm),
                              QPointF(205 - kPosterBandMm, 285 - kPosterBandMm)));
  const PosterLayout lying = LayOutPoster(Sheet(30, 30, 25), paper, PosterOrientation::Landscape);
  EXPECT_EQ(lying.paperMm, QSizeF(297, 210));
  EXPECT_EQ(lying.marginsMm, QMarginsF(12, 5, 12, 5));
  EXPECT_EQ(lying.tileMm, QRectF(QPointF(12 + kPosterBandMm, 5 + kPosterBandMm),
                                 QPointF(285 - kPosterBandMm, 205 - kPosterBandMm)));
}

TEST(PosterLayout, PagesInReadingOrderShareTheirStripsExactly) {
  for (double overlap : {0.0, 10.0, 37.5}) {
    const PosterLayout l =
        LayOutPoster(Sheet(40, 30, 25, overlap), kA4File, PosterOrientation::Portrait);
    ASSERT_GT(l.across, 2);
    ASSERT_GT(l.down, 2);
    for (int i = 0; i < l.PageCount(); ++i) {
      const PosterPage p = l.Page(i);
      EXPECT_EQ(p.index, i);
      EXPECT_EQ(p.row, i / l.across);
      EXPECT_EQ(p.column, i % l.across);
      EXPECT_EQ(p.paperMm, l.tileMm.topLeft());
      EXPECT_EQ(p.seamLeft, p.column > 0);
      EXPECT_EQ(p.seamRight, p.column < l.across - 1);
      EXPECT_EQ(p.seamTop, p.row > 0);
      EXPECT_EQ(p.seamBottom, p.row < l.down - 1);
      // Whole tiles but for the last row and column, which end the ink.
      if (p.seamRight)
        EXPECT_DOUBLE_EQ(p.sheetMm.width(), l.tileMm.width());
      else
        EXPECT_NEAR(p.sheetMm.right(), l.inkMm.right(), 1e-9);
      if (p.seamBottom)
        EXPECT_DOUBLE_EQ(p.sheetMm.height(), l.tileMm.height());
      else
        EXPECT_NEAR(p.sheetMm.bottom(), l.inkMm.bottom(), 1e-9);
      // The neighbour to the right and the one below start exactly the
      // overlap before this page ends, level with it.
      if (p.seamRight) {
        const PosterPage r = l.Page(i + 1);
        EXPECT_NEAR(r.sheetMm.left(), p.sheetMm.right() - overlap, 1e-9);
        EXPECT_EQ(r.sheetMm.top(), p.sheetMm.top());
      }
      if (p.seamBottom) {
        const PosterPage b = l.Page(i + l.across);
        EXPECT_NEAR(b.sheetMm.top(), p.sheetMm.bottom() - overlap, 1e-9);
        EXPECT_EQ(b.sheetMm.left(), p.sheetMm.left());
      }
    }
    EXPECT_EQ(l.Page(0).sheetMm.topLeft(), QPointF(0, 0));
  }
}

TEST(PosterLayout, RefusesWhatCannotBeLaidOut) {
  const struct {
    const char *name;
    PosterRequest request;
    PosterPaper paper;
    PosterOrientation asked;
    const char *says; // a piece of the message
  } cases[] = {
      {"overlap below 0", Sheet(12, 10, 25, -0.5), kA4File, PosterOrientation::Portrait, "0～50"},
      {"overlap above 50", Sheet(12, 10, 25, 50.5), kA4File, PosterOrientation::Portrait, "0～50"},
      {"overlap not a number", Sheet(12, 10, 25, std::numeric_limits<double>::quiet_NaN()),
       kA4File, PosterOrientation::FewerPages, "0～50"},
      // 60 x 80 mm: a tile of 42 x 62 mm upright.
      {"overlap as wide as the tile", Sheet(12, 10, 25, 42),
       {QSizeF(60, 80), QMarginsF(5, 5, 5, 5)}, PosterOrientation::Portrait, "大きすぎます"},
      {"overlap as wide as the tile lying", Sheet(12, 10, 25, 42),
       {QSizeF(60, 80), QMarginsF(5, 5, 5, 5)}, PosterOrientation::Landscape, "大きすぎます"},
      {"no tile at all", Sheet(12, 10, 25, 0), {QSizeF(60, 80), QMarginsF(30, 5, 30, 5)},
       PosterOrientation::Portrait, "小さすぎて"},
  };
  for (const auto &c : cases) {
    try {
      LayOutPoster(c.request, c.paper, c.asked);
      ADD_FAILURE() << c.name << ": laid out";
    } catch (const OutputError &e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.says)))
          << c.name << ": " << e.Message().toStdString();
    }
  }
  // A step of 1 mm is the least: the overlap may be 1 mm narrower than the
  // tile, not less.
  const PosterPaper small{QSizeF(60, 80), QMarginsF(5, 5, 5, 5)};
  EXPECT_NO_THROW(LayOutPoster(Sheet(1, 1, 25, 41), small, PosterOrientation::Portrait));
  EXPECT_THROW(LayOutPoster(Sheet(1, 1, 25, 41.01), small, PosterOrientation::Portrait),
               OutputError);
}

TEST(PosterLayout, CountsAreBoundedBeforeTheyAreMade) {
  // Refused with the count, and the count accepted by name.
  PosterRequest big = Sheet(100, 100, 25);
  big.maxPages = 100;
  try {
    LayOutPoster(big, kA4File, PosterOrientation::FewerPages);
    ADD_FAILURE() << "laid out above the bound";
  } catch (const PosterPageBoundError &e) {
    EXPECT_GT(e.Pages(), 100);
    EXPECT_TRUE(e.Message().contains(QStringLiteral("--max-pages=%1").arg(e.Pages())))
        << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("210 × 297 mm"))) << e.Message().toStdString();
    big.maxPages = e.Pages();
    EXPECT_EQ(LayOutPoster(big, kA4File, PosterOrientation::FewerPages).PageCount(), e.Pages());
  }
  // Counts far past an int, from a pitch typo or a tiny step on a small
  // paper, are refused whatever the bound, without overflowing.
  const PosterPaper small{QSizeF(50, 50), QMarginsF(5, 5, 5, 5)}; // a tile of 32 mm
  const struct {
    const char *name;
    PosterRequest request;
    PosterPaper paper;
    const char *says;
  } cases[] = {
      {"a 0.01 mm step", Sheet(320, 320, 25, 31.99), small, "1 mm 未満"},
      {"a 1 mm step of 320 x 320", Sheet(320, 320, 25, 31), small, "100000"},
      {"a pitch of 2500 mm", Sheet(320, 320, 2500, 10), kA4File, "100000"},
      {"the most columns and rows", Sheet(std::numeric_limits<int>::max(),
                                          std::numeric_limits<int>::max(), 25, 0),
       kA4File, "100000"},
  };
  for (auto c : cases) {
    c.request.maxPages = kMostPosterPages;
    try {
      LayOutPoster(c.request, c.paper, PosterOrientation::FewerPages);
      ADD_FAILURE() << c.name << ": laid out";
    } catch (const PosterPageBoundError &e) {
      ADD_FAILURE() << c.name << ": could be accepted: " << e.Message().toStdString();
    } catch (const OutputError &e) {
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.says)))
          << c.name << ": " << e.Message().toStdString();
    }
  }
}

// A calibrated printer stretches each page about the printable area's
// top-left corner. Laid out for it, every page's ink (grid, marks, label)
// lands inside the printable area once stretched, for the most either
// measurement may be off, both ways round and in both orientations; and
// the pages still step so that neighbours overlap by the chosen amount.
TEST(PosterLayout, CalibratedPagesStayOnThePrintableArea) {
  constexpr int kDpi = 127, kPerMm = 5;
  const QMarginsF margins(4, 5, 6, 7);
  StyleArguments style;
  style.NumberPos = kNumbersCentre;
  style.XType = QStringLiteral("01,02...");
  style.YType = QStringLiteral("01,02...");
  for (const QSizeF measured : {QSizeF(135, 135), QSizeF(165, 165), QSizeF(151.5, 148.5),
                                QSizeF(135, 165)})
    for (const PosterOrientation asked : {PosterOrientation::Portrait, PosterOrientation::Landscape}) {
      const QSizeF scale(150 / measured.width(), 150 / measured.height());
      const PosterPaper paper{QSizeF(210, 297), margins, scale};
      const PosterLayout l = LayOutPoster(Sheet(30, 30, 25), paper, asked);
      const bool lying = l.orientation == QPageLayout::Landscape;
      // The page's own axes: lying, its width is the printer's down axis.
      const double sx = lying ? scale.height() : scale.width();
      const double sy = lying ? scale.width() : scale.height();
      const QPageLayout device(QPageSize(QPageSize::A4), l.orientation, l.marginsMm,
                               QPageLayout::Millimeter);
      const QRectF printable = device.paintRect(QPageLayout::Millimeter);
      for (int index : {0, l.PageCount() - 1}) {
        QImage page(int(l.paperMm.width()) * kPerMm, int(l.paperMm.height()) * kPerMm,
                    QImage::Format_RGB32);
        page.fill(Qt::white);
        QPainter painter(&page);
        painter.translate(printable.topLeft() * kPerMm);
        painter.scale(sx, sy);
        DrawPosterPage(painter, device, kDpi, kDpi, l, style, index, PosterThinnest::ScreenPixel);
        painter.end();
        const QRect inside((printable.topLeft() * kPerMm).toPoint(),
                           (printable.bottomRight() * kPerMm).toPoint());
        int outside = 0, ink = 0;
        for (int y = 0; y < page.height(); ++y)
          for (int x = 0; x < page.width(); ++x)
            if (qGray(page.pixel(x, y)) < 160) {
              ++ink;
              outside += !inside.adjusted(-1, -1, 1, 1).contains(x, y);
            }
        EXPECT_GT(ink, 1000);
        EXPECT_EQ(outside, 0) << measured.width() << "/" << measured.height() << " page "
                              << index << (lying ? " lying" : " upright");
      }
      // The band and the tile fill the printable area as stretched.
      EXPECT_NEAR((l.tileMm.right() + kPosterBandMm - printable.left()) * sx,
                  printable.width(), 1e-9);
      EXPECT_NEAR((l.tileMm.bottom() + kPosterBandMm - printable.top()) * sy,
                  printable.height(), 1e-9);
      EXPECT_NEAR(l.tileMm.width() - l.stepMm.width(), 10, 1e-9);
      EXPECT_NEAR(l.tileMm.height() - l.stepMm.height(), 10, 1e-9);
    }
}

// Column windows of one row range draw, together, exactly the operations of
// the whole rows: so a page that draws the hexes reaching it draws them as
// the whole sheet does.
TEST(DrawHexGridWindow, ColumnWindowsAddUpToTheWholeRows) {
  const QtTextMeasurer measurer(96);
  const QString letters = QStringLiteral("A,B...Z,AA,AB...");
  const QString decimal = QStringLiteral("01,02...");
  auto draw = [&](int firstRow, int lastRow, int firstCol, int lastCol) {
    RecordedPicture picture(measurer);
    DrawHexGridWindow(picture, firstRow, lastRow, firstCol, lastCol, 31, 9, HexLayout::FlatOdd, 20.5, 23.7,
                      1e9, 1e9, FontSpec{}, kNumbersCentre, false, letters, decimal,
                      QStringLiteral("-"), 0, 0, kMarkStar, 0.7, PenStyle::Solid);
    return picture.Operations();
  };
  const std::size_t setUp = draw(0, -1, 0, 0).size();
  ASSERT_GT(setUp, 0u);
  for (int row : {0, 4}) {
    RecordedPicture whole(measurer);
    DrawHexGridRows(whole, row, row, 31, 9, HexLayout::FlatOdd, 20.5, 23.7, 1e9, 1e9, FontSpec{},
                    kNumbersCentre, false, letters, decimal, QStringLiteral("-"), 0, 0,
                    kMarkStar, 0.7, PenStyle::Solid);
    std::vector<DrawOp> pieces;
    for (const auto &[from, to] : {std::pair{-3, 0}, {1, 4}, {5, 5}, {6, 40}}) {
      const std::vector<DrawOp> ops = draw(row, row, from, to);
      // Each window starts with the same set-up; keep it once.
      pieces.insert(pieces.end(), ops.begin() + (pieces.empty() ? 0 : setUp), ops.end());
    }
    EXPECT_EQ(pieces, whole.Operations()) << "row " << row;
  }
  // Columns the sheet does not have draw no hex.
  const std::vector<DrawOp> setUpOnly = draw(0, 8, 31, 40);
  EXPECT_EQ(setUpOnly, draw(0, 8, 5, 4));
  EXPECT_LT(setUpOnly.size(), draw(0, 8, 30, 40).size());
}

// A sheet drawn through the culling surface into a clipped window shows the
// same pixels as drawn whole, with far fewer operations: thick lines, stars,
// circles and labels that stand out of their hexes included.
TEST(CullingSurface, LeavesOutOnlyWhatTheWindowHides) {
  const QtTextMeasurer measurer(300);
  const QRect window(700, 450, 400, 300);
  auto draw = [&](Surface &surface, double width, const QString &mark) {
    DrawHexGrid(surface, 60, 40, HexLayout::FlatOdd, 51.96, 60, 1e9, 1e9, FontSpec{}, kNumbersBelow, false,
                QStringLiteral("A,B...Z,AA,AB..."), QStringLiteral("01,02..."),
                QStringLiteral("--"), 0, 0, mark, 0.6, PenStyle::Solid,
                GridLook{kBlack, kBlack, kBlack, width});
  };
  for (const auto &[width, mark] : {std::pair{0.0, kMarkStar}, {9.5, kMarkOpenCircle},
                                    {2.0, kMarkFilledCircle}}) {
    auto image = [&](bool culled) {
      QImage out(1800, 1300, QImage::Format_RGB32);
      out.fill(Qt::white);
      QPainter painter(&out);
      painter.setClipRect(window);
      PainterSurface surface(painter, 300);
      CullingSurface culling(surface, window, int(std::ceil(width)) + 2);
      draw(culled ? static_cast<Surface &>(culling) : surface, width, mark);
      return out;
    };
    EXPECT_EQ(image(true), image(false)) << "width " << width;
    RecordedPicture whole(measurer), kept(measurer);
    CullingSurface culling(kept, window, 2);
    draw(whole, width, mark);
    draw(culling, width, mark);
    const auto drawings = [](const RecordedPicture &p) {
      return std::count_if(p.Operations().begin(), p.Operations().end(), [](const DrawOp &o) {
        return std::holds_alternative<op::LineTo>(o) || std::holds_alternative<op::Ellipse>(o) ||
               std::holds_alternative<op::TextOut>(o);
      });
    };
    EXPECT_LT(drawings(kept) * 20, drawings(whole)) << "width " << width;
  }
}

// Two neighbouring pages drawn at 127 dpi (5 pixels a millimetre, so that
// the step between pages is whole pixels): their overlap strips are the
// same pixels, numbers and marks included, and hold the grid.
TEST(DrawPosterPage, NeighboursShowTheSameStrip) {
  const PosterLayout l = LayOutPoster(Sheet(12, 10, 25), kA4File, PosterOrientation::Portrait);
  ASSERT_EQ(l.across, 2);
  StyleArguments style;
  style.NumberPos = kNumbersCentre;
  style.XType = QStringLiteral("01,02...");
  style.YType = QStringLiteral("01,02...");
  style.MarkKind = kMarkOpenCircle;
  style.MarkRatio = 0.3;
  constexpr int kDpi = 127, kPerMm = 5;
  const QPageLayout device(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF());
  auto page = [&](int index) {
    QImage image(210 * kPerMm, 297 * kPerMm, QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter painter(&image);
    DrawPosterPage(painter, device, kDpi, kDpi, l, style, index, PosterThinnest::ScreenPixel);
    return image;
  };
  const QImage left = page(0), right = page(1);
  const int strip = int(l.request.overlapMm) * kPerMm;
  const int tileLeft = int(l.tileMm.left()) * kPerMm;
  const int tileRight = int(l.tileMm.right()) * kPerMm;
  const int tileTop = int(l.tileMm.top()) * kPerMm;
  const QRect onLeft(tileRight - strip, tileTop, strip, int(l.tileMm.height()) * kPerMm);
  const QRect onRight(tileLeft, tileTop, strip, onLeft.height());
  EXPECT_EQ(left.copy(onLeft), right.copy(onRight));
  // Not two blank strips: the grid crosses the strip on every row of hexes.
  int dark = 0;
  const QImage s = left.copy(onLeft);
  for (int y = 0; y < s.height(); ++y)
    for (int x = 0; x < s.width(); ++x)
      dark += qGray(s.pixel(x, y)) < 128;
  EXPECT_GT(dark, 500);
  // The rest of the pages differ: they show other parts of the sheet.
  EXPECT_NE(left.copy(onRight), right.copy(onRight));
}

TEST(DrawPosterPage, LabelsTellThePlace) {
  const PosterLayout l = LayOutPoster(Sheet(40, 30, 25), kA4File, PosterOrientation::Portrait);
  ASSERT_EQ(l.across, 5);
  EXPECT_EQ(PosterPageLabel(l, 0), QStringLiteral("行 1/%1　列 1/5　ページ 1/%2")
                                       .arg(l.down)
                                       .arg(l.PageCount()));
  EXPECT_EQ(PosterPageLabel(l, 7), QStringLiteral("行 2/%1　列 3/5　ページ 8/%2")
                                       .arg(l.down)
                                       .arg(l.PageCount()));
}

QStringList PdfLine(const QString &file = QStringLiteral("big.pdf")) {
  return {"/EXEC", "T", "F", "XY", "D", "01", "01", "", "0", "0",
          "WMF",   file, "25", "12", "10"};
}

TEST(PosterOptions, GoodWordsAndTheCopiedLine) {
  const struct {
    QStringList words;
    double overlap;
    const char *paper; // as written back; "" for none
    double width, height;
  } cases[] = {
      {{}, 10, "", 0, 0},
      {{"--overlap=0", "--paper=a4"}, 0, "A4", 210, 297},
      {{"--overlap=7.5", "--paper=LETTER"}, 7.5, "Letter", 215.9, 279.4},
      {{"--overlap=50", "--paper=Legal"}, 50, "Legal", 215.9, 355.6},
      {{"--paper=A3"}, 10, "A3", 297, 420},
      {{"--paper=a5"}, 10, "A5", 148, 210},
      {{"--paper=610x914mm"}, 10, "610x914mm", 610, 914},
      {{"--paper=297.5X420.25MM"}, 10, "297.5x420.25mm", 297.5, 420.25},
      {{"--overlap=12.345"}, 12.345, "", 0, 0},
      {{"--overlap=7", "--overlap=8.5"}, 8.5, "", 0, 0},
  };
  for (const auto &c : cases) {
    SheetSettings s;
    ASSERT_EQ(ReadNamedOptions(c.words + PdfLine(), s), std::nullopt) << c.words.join(' ').toStdString();
    EXPECT_EQ(s.Poster.overlapMm, c.overlap);
    EXPECT_EQ(s.Poster.paper.has_value(), *c.paper != 0);
    if (s.Poster.paper) {
      EXPECT_EQ(s.Poster.paper->text, QString::fromUtf8(c.paper));
      EXPECT_EQ(s.Poster.paper->sizeMm, QSizeF(c.width, c.height));
    }
    // The copied line carries them, and reads back to the same.
    s.OutPutTab = OutputTarget::Metafile;
    s.wmfFileName = QStringLiteral("big.pdf");
    const QString line = CommandLineText(s, {}, u'.');
    SheetSettings back;
    ASSERT_EQ(ReadNamedOptions(line.split(u' ', Qt::SkipEmptyParts), back), std::nullopt)
        << line.toStdString();
    EXPECT_EQ(back.Poster, s.Poster) << line.toStdString();
  }
}

TEST(PosterOptions, BadWordsAreRefused) {
  for (const char *word :
       {"--overlap=10,5", "--overlap=1.", "--overlap=.5", "--max-pages=0",
        "--max-pages=100001", "--max-pages=-5", "--max-pages=1e3", "--max-pages=",
        "--overlap=50.5", "--overlap=-1", "--overlap=1e1", "--overlap=", "--overlap=10mm",
        "--overlap= 5", "--overlap", "--paper=B5", "--paper=A4 ", "--paper=210x297",
        "--paper=40x300mm", "--paper=210x5001mm", "--paper=0x0mm", "--paper=-210x297mm",
        "--paper=210*297mm"}) {
    SheetSettings s;
    const std::optional<QString> message = ReadNamedOptions(QStringList{word} + PdfLine(), s);
    ASSERT_TRUE(message.has_value()) << word;
    EXPECT_TRUE(message->contains(QString::fromUtf8(word))) << word;
    EXPECT_EQ(s, SheetSettings{}) << word;
  }
}

// An overlap takes the decimal separator of the user's locale, as a
// measured length does, besides '.'; the page bound reads back as given.
TEST(PosterOptions, LocaleSeparatorAndPageBound) {
  const QLocale before;
  QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
  SheetSettings s;
  const std::optional<QString> german =
      ReadNamedOptions(QStringList{"--overlap=10,5"} + PdfLine(), s);
  QLocale::setDefault(before);
  ASSERT_EQ(german, std::nullopt);
  EXPECT_EQ(s.Poster.overlapMm, 10.5);

  SheetSettings bound;
  ASSERT_EQ(ReadNamedOptions(QStringList{"--max-pages=2500"} + PdfLine(), bound), std::nullopt);
  EXPECT_EQ(bound.Poster.maxPages, 2500);
  EXPECT_TRUE(NamedOptionWords(bound).contains(QStringLiteral("--max-pages=2500")));
}

// Named options read but not used as written are said.
TEST(PosterOptions, NotesOnOptionsThatDoNothing) {
  const auto notes = [](const QStringList &words, bool poster) {
    SheetSettings s;
    s.OutPutTab = OutputTarget::Printer;
    s.PrtXSize = poster ? 12 : 0;
    s.PrtYSize = 0;
    return NamedOptionNotes(words + PdfLine(), s);
  };
  const struct {
    QStringList words;
    bool poster;
    QStringList says; // a piece of each note, in order
  } cases[] = {
      {{"--overlap=5"}, true, {}},
      {{"--overlap=5"}, false, {"ポスター"}},
      {{"--max-pages=500"}, false, {"ポスター"}},
      {{"--paper=A4", "--paper=A3"}, true, {"--paper が 2 回"}},
      {{"--overlap=5", "--line-width=1mm", "--overlap=6", "--overlap=7"}, false,
       {"--overlap が 2 回", "ポスター"}},
      {{"--line-color=#ff0000"}, false, {}},
  };
  for (const auto &c : cases) {
    const QStringList got = notes(c.words, c.poster);
    ASSERT_EQ(got.size(), c.says.size()) << c.words.join(' ').toStdString();
    for (qsizetype i = 0; i < got.size(); ++i)
      EXPECT_TRUE(got[i].contains(c.says[i])) << got[i].toStdString();
  }
  // A PDF with a paper is a poster too.
  SheetSettings pdf;
  pdf.OutPutTab = OutputTarget::Metafile;
  pdf.Poster.paper = ParsePaperSize(QStringLiteral("A4"));
  EXPECT_TRUE(NamedOptionNotes(QStringList{"--overlap=5"} + PdfLine(), pdf).isEmpty());
}

TEST(PosterOptions, APaperIsOnlyForAPdfFile) {
  SheetSettings s;
  s.Poster.paper = ParsePaperSize(QStringLiteral("A4"));
  s.OutPutTab = OutputTarget::Metafile;
  for (const char *name : {"big.pdf", "BIG.PDF", "a.b.Pdf"}) {
    s.wmfFileName = QString::fromUtf8(name);
    EXPECT_EQ(PosterPaperFault(s), std::nullopt) << name;
  }
  for (const char *name : {"big.emf", "big.wmf", "big.svg", "big", "pdf"}) {
    s.wmfFileName = QString::fromUtf8(name);
    EXPECT_TRUE(PosterPaperFault(s).has_value()) << name;
  }
  s.wmfFileName = QStringLiteral("big.pdf");
  for (OutputTarget other : {OutputTarget::Bitmap, OutputTarget::Printer}) {
    s.OutPutTab = other;
    ASSERT_TRUE(PosterPaperFault(s).has_value());
    EXPECT_TRUE(PosterPaperFault(s)->contains(QStringLiteral("--paper=A4")));
  }
  s.Poster.paper.reset();
  EXPECT_EQ(PosterPaperFault(s), std::nullopt);
}

} // namespace
