// Large bitmaps drawn and written band by band: the file must be byte for
// byte the one that drawing the whole bitmap at once and writing it gives,
// whatever the bands cut through (hex edges, marks, labels).

#include "hex/hexgrid.h"
#include "hex/recordedpicture.h"
#include "output/bitmap/bitmapoutput.h"
#include "output/bitmap/bitmapstrips.h"
#include "output/bitmap/bmpfile.h"
#include "output/outputerror.h"
#include "output/raster/rastersurface.h"
#include "output/raster/textfont.h"
#include "settings/scaling.h"
#include "settings/stylearguments.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <algorithm>
#include <set>
#include <vector>

namespace tavolin {
namespace {

constexpr int kDpi = 96;
constexpr int kCount = 9999;

QByteArray ReadAll(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return "<missing>";
  return f.readAll();
}

// The straightforward drawing: the whole bitmap at once, then the file.
QByteArray WholeDrawing(const QString &path, const StyleArguments &style,
                        const Pitches &pitches, int width, int height,
                        QImage *image = nullptr) {
  QImage bitmap(width, height, QImage::Format_RGB32);
  bitmap.fill(0xFF000000u | (style.Style.background & 0xFFFFFFu)); // opaque grounds only
  {
    RasterSurface surface(bitmap, kDpi);
    DrawSheet(surface, style, kCount, kCount, pitches, width, height, 96);
  }
  WriteBmpFile(path, bitmap);
  if (image)
    *image = bitmap;
  return ReadAll(path);
}

QByteArray InBands(const QString &path, const StyleArguments &style,
                   const Pitches &pitches, int width, int height, int bandRows,
                   int threads) {
  BmpWriter writer(path, width, height);
  DrawBitmapBands(writer, style, kCount, kCount, pitches, width, height, kDpi,
                  kNominalPixelsPerInch, bandRows, threads);
  writer.Finish();
  return ReadAll(path);
}

StyleArguments Style(int numberPos, const QString &mark, double ratio,
                     int fontSize, bool edges = true, bool bold = false) {
  StyleArguments s;
  s.HexPenStyle = edges ? PenStyle::Solid : PenStyle::Clear;
  s.NumberPos = numberPos;
  s.XType = QStringLiteral("A,B...Z,AA,AB...");
  s.YType = QStringLiteral("01,02...");
  s.Separator = QStringLiteral("-");
  s.MarkKind = mark;
  s.MarkRatio = ratio;
  s.NumberFont.size = fontSize;
  s.NumberFont.bold = bold;
  return s;
}

struct Sheet {
  const char *name;
  StyleArguments style;
  int pitch, width, height;
};

// Labels taller than a hex, marks as large as they get, pitches that round
// differently from row to row, and bands from one row to more than the
// sheet: every border cuts through edges, marks and text somewhere.
TEST(BitmapBands, FileIsTheWholeDrawingByteForByte) {
  StyleArguments tall = Style(kNumbersCentre, kMarkOpenCircle, 1.0, -26, true, true);
  tall.XType.clear(); // row numbers alone: short labels that still show
  tall.Separator.clear();
  StyleArguments huge = Style(kNumbersBelow, QString(), 0, -40);
  huge.XType.clear();
  huge.Separator.clear();
  StyleArguments hugeAbove = huge;
  hugeAbove.NumberPos = kNumbersAbove;
  // A look in greys is drawn a byte per pixel, one in colour in 32 bits;
  // both must give the whole 32-bit drawing's file.
  StyleArguments greys = Style(kNumbersCentre, kMarkFilledCircle, 0.6, -12);
  greys.Style.lineWidth = {2.5, WidthUnit::Pixel};
  greys.Style.lineColor = 0x404040;
  greys.Style.textColor = 0x909090;
  greys.Style.markColor = 0x202020;
  greys.Style.background = 0xF0F0F0;
  StyleArguments colours = greys;
  colours.Style.textColor = 0x2060A0;
  // The other layouts: bands of pixel rows cut across pointy hexes' rows.
  StyleArguments flatEven = Style(kNumbersCentre, kMarkStar, 0.8, -24);
  flatEven.Layout = HexLayout::FlatEven;
  StyleArguments pointyOdd = Style(kNumbersBelow, kMarkFilledCircle, 0.5, -9);
  pointyOdd.Layout = HexLayout::PointyOdd;
  StyleArguments pointyTall = tall;
  pointyTall.Layout = HexLayout::PointyEven;
  const std::vector<Sheet> sheets = {
      {"numbers below, filled circles", Style(kNumbersBelow, kMarkFilledCircle, 0.5, -9), 32, 230, 170},
      {"numbers above, open circles", Style(kNumbersAbove, kMarkOpenCircle, 1.0, -15), 27, 211, 157},
      {"numbers centred, stars", Style(kNumbersCentre, kMarkStar, 0.8, -24), 19, 197, 183},
      {"labels taller than the hexes", tall, 16, 173, 121},
      {"labels standing far above their hexes", huge, 10, 151, 139},
      {"labels hanging far below their hexes", hugeAbove, 10, 151, 139},
      {"no edges, star, positive font size", Style(kNumbersBelow, kMarkStar, 1.0, 14, false), 45, 160, 150},
      {"edges only", Style(kNoNumbers, QString(), 0, -9), 4, 150, 130},
      {"characters larger than the sheet", Style(kNumbersCentre, QString(), 0, -400), 60, 151, 139},
      {"greys, wide antialiased lines", greys, 14, 167, 149},
      {"colours", colours, 14, 167, 149},
      {"flat-even, stars", flatEven, 19, 197, 183},
      {"pointy-odd, filled circles", pointyOdd, 32, 230, 170},
      {"pointy-even, labels taller than the hexes", pointyTall, 16, 173, 121},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const QString wholePath = dir.filePath("whole.bmp"), bandsPath = dir.filePath("bands.bmp");
  for (const Sheet &sheet : sheets) {
    const Pitches pitches = BitmapScaling(sheet.pitch, sheet.style.Layout);
    QImage image;
    const QByteArray whole =
        WholeDrawing(wholePath, sheet.style, pitches, sheet.width, sheet.height, &image);
    // The sheet really holds ink: black edges or marks, and grey text edges.
    std::set<QRgb> colours;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        colours.insert(image.pixel(x, y));
    ASSERT_GT(colours.size(), sheet.style.NumberPos > 0 ? 20u : 1u) << sheet.name;
    // One thread, and bands drawn in parallel by more threads than there
    // are bands or by fewer.
    for (const int threads : {1, 2, 3})
      for (const int bandRows : {1, 2, 7, 13, 64, sheet.height - 1, sheet.height, 1000}) {
        EXPECT_EQ(InBands(bandsPath, sheet.style, pitches, sheet.width, sheet.height,
                          bandRows, threads),
                  whole)
            << sheet.name << ", bands of " << bandRows << " rows, " << threads
            << " threads";
      }
  }
}

// A writer that stores rows top-down, as PNG does, gets the top band first
// and, band after band, exactly the rows of the whole drawing.
class TopDownRows : public BandWriter {
public:
  Order BandOrder() const override { return Order::TopDown; }
  void WriteBand(const QImage &band) override {
    bandHeights.push_back(band.height());
    for (int y = 0; y < band.height(); ++y)
      rows.push_back(band.copy(0, y, band.width(), 1).convertToFormat(QImage::Format_RGB32));
  }
  std::vector<int> bandHeights;
  std::vector<QImage> rows;
};

TEST(BitmapBands, TopDownWriterGetsTheTopBandFirst) {
  const StyleArguments style = Style(kNumbersCentre, kMarkStar, 0.8, -12);
  const Pitches pitches = BitmapScaling(19, HexLayout::FlatOdd);
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  QImage whole;
  WholeDrawing(dir.filePath("whole.bmp"), style, pitches, 157, 101, &whole);
  for (const int bandRows : {1, 10, 101, 500}) {
    TopDownRows writer;
    DrawBitmapBands(writer, style, kCount, kCount, pitches, 157, 101, kDpi,
                    kNominalPixelsPerInch, bandRows, bandRows % 2 + 1);
    const int full = std::min(bandRows, 101);
    ASSERT_FALSE(writer.bandHeights.empty());
    EXPECT_EQ(writer.bandHeights.front(), full) << bandRows;
    EXPECT_EQ(writer.bandHeights.back(), 101 - (int(writer.bandHeights.size()) - 1) * full)
        << "the short band comes last";
    ASSERT_EQ(writer.rows.size(), 101u);
    for (int y = 0; y < 101; ++y)
      ASSERT_EQ(writer.rows[std::size_t(y)], whole.copy(0, y, 157, 1))
          << "row " << y << ", bands of " << bandRows;
  }
}

// The Create command's bitmap branch end to end: the file is that of the
// whole drawing, with the bands it picks for itself.
TEST(BitmapBands, CreateBitmapFileWritesTheWholeDrawing) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SheetSettings settings;
  settings.chkUseNum = true;
  settings.cmbUDFlg = 2;
  settings.chkStar = true;
  settings.cmbStarType = 2;
  settings.StarUpDown = 600;
  settings.BMPHexSize = 21;
  settings.BMPXSize = 301;
  settings.BMPYSize = 203;
  settings.BMPFileName = dir.filePath("sheet.bmp");
  settings.FntD.size = -9;
  const StyleArguments style = StyleArgumentsOf(settings);
  CreateBitmapFile(settings, style, kDpi);
  EXPECT_EQ(ReadAll(settings.BMPFileName),
            WholeDrawing(dir.filePath("whole.bmp"), style, BitmapScaling(21, HexLayout::FlatOdd), 301, 203));
}

TEST(BitmapBands, BandsHoldBoundedMemoryWhateverTheWidth) {
  EXPECT_EQ(BandRows(32000), 524); // 64 MB of pixels
  EXPECT_EQ(BandRows(640), 26214);
  EXPECT_EQ(BandRows(1), 16 * 1024 * 1024);
  EXPECT_EQ(BandRows(0), 16 * 1024 * 1024);
  EXPECT_EQ(BandRows(32000, 1), 2097); // grey levels: 64 MB as well
}

// Only a sheet of opaque greys on an opaque file is drawn as grey levels.
TEST(BitmapBands, GreyLevelsOnlyForOpaqueGreys) {
  struct Case {
    const char *name;
    Rgb text, background;
    bool transparent, alpha;
    int bytes;
  } const cases[] = {
      {"the plain look", kBlack, kWhite, false, false, 1},
      {"greys", 0x808080, 0xE0E0E0, false, false, 1},
      {"no ground, file without alpha", kBlack, kWhite, true, false, 1},
      {"file with alpha", kBlack, kWhite, false, true, 4},
      {"a colour", 0x2060A0, kWhite, false, false, 4},
      {"a translucent grey", 0x7F808080, kWhite, false, false, 4},
      {"a translucent ground", kBlack, 0x7FFFFFFF, false, false, 4},
  };
  for (const Case &c : cases) {
    SheetStyle look;
    look.textColor = c.text;
    look.background = c.background;
    look.transparent = c.transparent;
    EXPECT_EQ(BandBytesPerPixel(look, c.alpha), c.bytes) << c.name;
  }
}

std::vector<DrawOp> Geometry(const std::vector<DrawOp> &ops) {
  std::vector<DrawOp> out;
  for (const DrawOp &o : ops)
    if (std::holds_alternative<op::MoveTo>(o) || std::holds_alternative<op::LineTo>(o) ||
        std::holds_alternative<op::Ellipse>(o) || std::holds_alternative<op::TextOut>(o))
      out.push_back(o);
  return out;
}

// Row windows that cover the sheet draw together exactly what the whole
// sheet draws, each after the same set-up.
TEST(DrawHexGridRows, WindowsAddUpToTheWholeSheet) {
  const QtTextMeasurer measurer(kDpi);
  const StyleArguments style = Style(kNumbersCentre, kMarkStar, 0.7, -9);
  auto draw = [&](int first, int last) {
    RecordedPicture picture(measurer);
    DrawHexGridRows(picture, first, last, kCount, 9, HexLayout::FlatOdd, 20.5, 23.7, 300, 1e9,
                    style.NumberFont, style.NumberPos, style.YXOrder, style.XType,
                    style.YType, style.Separator, style.ColBase, style.RowBase,
                    style.MarkKind, style.MarkRatio, style.HexPenStyle);
    return picture.Operations();
  };
  RecordedPicture whole(measurer);
  DrawHexGrid(whole, kCount, 9, HexLayout::FlatOdd, 20.5, 23.7, 300, 1e9, style.NumberFont, style.NumberPos,
              style.YXOrder, style.XType, style.YType, style.Separator, style.ColBase,
              style.RowBase, style.MarkKind, style.MarkRatio, style.HexPenStyle);
  const std::vector<DrawOp> all = whole.Operations();

  std::vector<DrawOp> pieces;
  for (const auto &[first, last] : {std::pair{-5, 0}, {1, 3}, {4, 4}, {5, 40}}) {
    const std::vector<DrawOp> ops = draw(first, last);
    ASSERT_GE(ops.size(), 4u);
    EXPECT_TRUE(std::equal(ops.begin(), ops.begin() + 4, all.begin())) << "set-up first";
    const std::vector<DrawOp> g = Geometry(ops);
    pieces.insert(pieces.end(), g.begin(), g.end());
  }
  EXPECT_EQ(pieces, Geometry(all));
  // Rows past the sheet's nine, or a window the wrong way round, draw nothing.
  EXPECT_TRUE(Geometry(draw(9, 20)).empty());
  EXPECT_TRUE(Geometry(draw(3, 2)).empty());
  EXPECT_EQ(draw(0, -1).size(), 4u); // the set-up alone
}

// The file and image size fields are 32-bit: 32000 x 32000 pixels make
// 4,096,000,054 bytes; the first height that no longer fits at that width
// is refused rather than wrapped.
TEST(BmpHeader, SizeFieldsAtTheFourGigabyteEdge) {
  auto le32 = [](const QByteArray &b, int at) {
    std::uint32_t v = 0;
    for (int i = 3; i >= 0; --i)
      v = v << 8 | std::uint8_t(b[at + i]);
    return v;
  };
  const struct {
    int width, height;
    std::uint32_t fileSize;
  } fits[] = {{32000, 32000, 4096000054u}, {32000, 33554, 4294912054u},
              {65535, 16383, 4294639674u}};
  for (const auto &c : fits) {
    const QByteArray h = BmpHeader(c.width, c.height);
    EXPECT_EQ(BmpFileSize(c.width, c.height), std::int64_t(c.fileSize));
    EXPECT_EQ(le32(h, 2), c.fileSize) << c.height;
    EXPECT_EQ(le32(h, 10), 54u);
    EXPECT_EQ(le32(h, 18), std::uint32_t(c.width));
    EXPECT_EQ(le32(h, 22), std::uint32_t(c.height));
    EXPECT_EQ(le32(h, 34), c.fileSize - 54) << c.height;
  }
  EXPECT_THROW(BmpHeader(32000, 33555), std::length_error); // 4,295,040,054 bytes
  QTemporaryDir dir;
  EXPECT_THROW(BmpWriter(dir.filePath("x.bmp"), 32000, 33555), OutputError);
  EXPECT_FALSE(QFile::exists(dir.filePath("x.bmp")));
}

} // namespace
} // namespace tavolin

namespace tavolin {
namespace {

// A writer that fails (a full disk) stops every drawing thread, and its
// failure reaches the caller.
class FailingWriter : public BandWriter {
public:
  Order BandOrder() const override { return Order::BottomUp; }
  void WriteBand(const QImage &) override {
    if (++bands == 3)
      throw OutputError(QStringLiteral("disk full"));
  }
  int bands = 0;
};

TEST(BitmapBands, WriterFailureStopsTheDrawingThreads) {
  const StyleArguments style = Style(kNumbersBelow, kMarkFilledCircle, 0.5, -9);
  for (const int threads : {1, 2, 4}) {
    FailingWriter writer;
    EXPECT_THROW(DrawBitmapBands(writer, style, kCount, kCount, BitmapScaling(8, HexLayout::FlatOdd), 120,
                                 100, kDpi, kNominalPixelsPerInch, 5, threads),
                 OutputError)
        << threads;
    EXPECT_EQ(writer.bands, 3) << threads;
  }
}

} // namespace
} // namespace tavolin
