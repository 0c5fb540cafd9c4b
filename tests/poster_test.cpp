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
#include "output/printing/paintersurface.h"
#include "output/raster/textfont.h"
#include "settings/scaling.h"

#include <gtest/gtest.h>

#include <QImage>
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

TEST(PosterLayout, PageCountsAndOrientation) {
  // A4 with 5 mm margins and the 4 mm band: a tile of 192 x 279 mm upright,
  // 279 x 192 mm lying; a 25 mm sheet of 12 x 10 is 281.5 x 275 mm.
  const struct {
    const char *name;
    PosterRequest request;
    PosterPaper paper;
    PosterOrientation asked;
    QPageLayout::Orientation got;
    int across, down;
  } cases[] = {
      {"upright needs fewer", Sheet(12, 10, 25), kA4File, PosterOrientation::FewerPages,
       QPageLayout::Portrait, 2, 1},
      {"lying when asked", Sheet(12, 10, 25), kA4File, PosterOrientation::Landscape,
       QPageLayout::Landscape, 2, 2},
      // 454.7 x 150 mm: three upright pages, two lying ones.
      {"lying needs fewer", Sheet(20, 5, 25), kA4File, PosterOrientation::FewerPages,
       QPageLayout::Landscape, 2, 1},
      {"upright when asked", Sheet(20, 5, 25), kA4File, PosterOrientation::Portrait,
       QPageLayout::Portrait, 3, 1},
      {"one page either way: upright", Sheet(3, 3, 25), kA4File,
       PosterOrientation::FewerPages, QPageLayout::Portrait, 1, 1},
      {"0 x 0 is one hex", Sheet(0, 0, 25), kA4File, PosterOrientation::FewerPages,
       QPageLayout::Portrait, 1, 1},
      // 6949.9 x 8025 mm: 39 x 30 upright, 26 x 45 lying; a tie is upright.
      {"the largest sheet", Sheet(320, 320, 25), kA4File, PosterOrientation::FewerPages,
       QPageLayout::Portrait, 39, 30},
      {"no overlap", Sheet(12, 10, 25, 0), kA4File, PosterOrientation::Portrait,
       QPageLayout::Portrait, 2, 1},
      {"widest overlap", Sheet(12, 10, 25, 50), kA4File, PosterOrientation::Portrait,
       QPageLayout::Portrait, 2, 1},
      // 887.7 x 775 mm on A3: 4 x 2 upright, 3 x 3 lying.
      {"A3", Sheet(40, 30, 25), {QSizeF(297, 420), QMarginsF(5, 5, 5, 5)},
       PosterOrientation::FewerPages, QPageLayout::Portrait, 4, 2},

  };
  for (const auto &c : cases) {
    const PosterLayout l = LayOutPoster(c.request, c.paper, c.asked);
    EXPECT_EQ(l.orientation, c.got) << c.name;
    EXPECT_EQ(l.across, c.across) << c.name;
    EXPECT_EQ(l.down, c.down) << c.name;
    // The pages cover the sheet, and one page fewer would not.
    const QSizeF t = l.tileMm.size();
    EXPECT_GE((l.across - 1) * l.stepMm.width() + t.width(), l.sheetMm.width() - 1e-9) << c.name;
    EXPECT_GE((l.down - 1) * l.stepMm.height() + t.height(), l.sheetMm.height() - 1e-9) << c.name;
    if (l.across > 1) {
      EXPECT_LT((l.across - 2) * l.stepMm.width() + t.width(), l.sheetMm.width()) << c.name;
    }
    if (l.down > 1) {
      EXPECT_LT((l.down - 2) * l.stepMm.height() + t.height(), l.sheetMm.height()) << c.name;
    }
  }
}

TEST(PosterLayout, SheetSizeIsTheMetafileFrames) {
  // (columns + 1) column pitches by (rows + 1) row pitches.
  const QSizeF s = PosterSheetSize(Sheet(12, 10, 25));
  EXPECT_NEAR(s.width(), 13 * 25 * std::tan(M_PI / 6) * 1.5, 1e-9);
  EXPECT_NEAR(s.height(), 11 * 25.0, 1e-9);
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
      // Whole tiles but for the last row and column, which end the sheet.
      if (p.seamRight)
        EXPECT_DOUBLE_EQ(p.sheetMm.width(), l.tileMm.width());
      else
        EXPECT_NEAR(p.sheetMm.right(), l.sheetMm.width(), 1e-9);
      if (p.seamBottom)
        EXPECT_DOUBLE_EQ(p.sheetMm.height(), l.tileMm.height());
      else
        EXPECT_NEAR(p.sheetMm.bottom(), l.sheetMm.height(), 1e-9);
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
  // Just below the tile's width is fine.
  EXPECT_NO_THROW(LayOutPoster(Sheet(12, 10, 25, 41.9), {QSizeF(60, 80), QMarginsF(5, 5, 5, 5)},
                               PosterOrientation::Portrait));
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
       {"--overlap=50.5", "--overlap=-1", "--overlap=1e1", "--overlap=", "--overlap=10mm",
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
