// Sizes: pitches of any length (--pitch), bitmaps at a resolution (--dpi)
// and bitmaps that are exactly their hexes (--hexes).
#include "cmdline/commandline.h"
#include "cmdline/namedoptions.h"
#include "hex/sheetextent.h"
#include "output/bitmap/bitmapoutput.h"
#include "settings/bitmapsize.h"
#include "settings/pitchlength.h"
#include "settings/scaling.h"
#include "settings/stylearguments.h"

#include <QFile>
#include <QImage>
#include <QtEndian>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cmath>
#include <vector>

namespace tavolin {
namespace {

constexpr int kScreenDpi = 96;

TEST(PitchLength, ReadsDecimalsAndFractionsExactly) {
  const struct {
    const char *text;
    long double field; // millimetres, hundredths of an inch or pixels
    LengthUnit unit;
  } good[] = {
      {"15.875mm", 15.875L, LengthUnit::Millimetre},
      {"5/8in", 62.5L, LengthUnit::Inch},
      {"0.625in", 62.5L, LengthUnit::Inch},
      {"0.55in", 55, LengthUnit::Inch},
      {"62.5px", 62.5L, LengthUnit::Pixel},
      {"25mm", 25, LengthUnit::Millimetre},
      {"16.5mm", 16.5L, LengthUnit::Millimetre},
  };
  for (const auto &g : good) {
    const std::optional<PitchLength> length = ParsePitchLength(QString::fromLatin1(g.text));
    ASSERT_TRUE(length) << g.text;
    EXPECT_EQ(length->unit, g.unit) << g.text;
    EXPECT_NEAR(double(FieldValue(*length)), double(g.field), 1e-12) << g.text;
  }
  for (const char *bad : {"0mm", "1/0in", "0/5mm", "15.8755mm", "25", "-5mm", "+5mm", "1e2mm",
                          " 25mm", "25 mm", "25MM", ".5mm", "5.mm", "5/8.0in", "25pt", ""})
    EXPECT_FALSE(ParsePitchLength(QString::fromLatin1(bad))) << bad;
}

TEST(PitchLength, TurnsLengthsIntoPixelsAtAResolution) {
  EXPECT_NEAR(double(PixelsAt(*ParsePitchLength("25mm"), 300)), 295.27559055, 1e-8);
  EXPECT_EQ(PixelsAt(*ParsePitchLength("5/8in"), 96), 60);
  EXPECT_EQ(PixelsAt(*ParsePitchLength("62.5px"), 300), 62.5L);
}

TEST(PitchLength, WritesTheWordThatReadsBack) {
  const struct {
    long double field;
    LengthUnit unit;
    const char *word;
  } rows[] = {
      {25, LengthUnit::Millimetre, ""},
      {15.875L, LengthUnit::Millimetre, "15.875mm"},
      {16.5L, LengthUnit::Millimetre, "16.5mm"},
      {62.5L, LengthUnit::Inch, "0.625in"},
      {55.5L, LengthUnit::Inch, "0.555in"},
      // Hundredths with three decimals are 1/100000 in: a fraction.
      {62.555L, LengthUnit::Inch, "12511/20000in"},
      {137.5L, LengthUnit::Pixel, "137.5px"},
  };
  for (const auto &r : rows) {
    const QString word = PitchWord(r.field, r.unit);
    EXPECT_EQ(word, QString::fromLatin1(r.word)) << double(r.field);
    if (!word.isEmpty()) {
      EXPECT_NEAR(double(FieldValue(*ParsePitchLength(word))), double(r.field), 1e-9) << r.word;
    }
  }
}

QStringList Line(const QStringList &options, const QString &target, const QString &pitch) {
  QStringList line = options;
  line << QStringLiteral("/EXEC") << "T" << "F" << "XY" << "D" << "01" << "01" << "" << "0" << "0"
       << target << (target == u"BMP" ? "m.png" : target == u"PRN" ? "" : "w.pdf") << pitch;
  if (target == u"BMP")
    line << "640" << "480";
  else
    line << "20" << "15";
  return line;
}

TEST(SizeOptions, RefusesWhatTheTargetCannotTake) {
  const struct {
    QStringList options;
    const char *target;
    bool refused;
  } rows[] = {
      {{"--pitch=5/8in"}, "WMF", false},
      {{"--pitch=15.875mm"}, "PRN", false},
      {{"--pitch=100in"}, "WMF", false},     // 10000 hundredths, the largest
      {{"--pitch=100.01in"}, "WMF", true},
      {{"--pitch=0.01in"}, "PRN", true},     // 1 hundredth, below 2
      {{"--pitch=1.999mm"}, "PRN", true},
      {{"--pitch=62.5px"}, "WMF", true},     // pixels on paper
      {{"--pitch=62.5px"}, "BMP", false},
      {{"--pitch=3.999px"}, "BMP", true},
      {{"--pitch=25mm"}, "BMP", true},       // no resolution to turn it into pixels
      {{"--dpi=300", "--pitch=25mm"}, "BMP", false},
      {{"--pitch=25mm", "--dpi=300"}, "BMP", false}, // in any order
      {{"--dpi=4800", "--pitch=100in"}, "BMP", true}, // 480000 pixels
      {{"--dpi=300"}, "PRN", true},
      {{"--hexes=30x20"}, "WMF", true},
      {{"--hexes=30x20"}, "BMP", false},
      {{"--hexes=9999x10"}, "BMP", true},    // wider than 32000 pixels
      {{"--hexes=30x20", "--pitch=2000px"}, "BMP", true},
      {{"--hexes=30x20", "--pitch=4px"}, "BMP", false},
      // A target the reader does not know falls back to the one the run
      // had: a pitch would be dropped or land on it unchecked.
      {{"--pitch=1px"}, "", true},
      {{"--pitch=15.875mm"}, "XYZ", true},
      {{"--dpi=300"}, "XYZ", true},
      {{"--line-width=1px"}, "XYZ", false},
  };
  for (const auto &r : rows) {
    const std::optional<QString> fault = SizeOptionFault(Line(r.options, r.target, "25"));
    EXPECT_EQ(fault.has_value(), r.refused) << r.options.join(' ').toStdString() << ' '
                                            << r.target << ": " << fault.value_or("").toStdString();
  }
}

TEST(SizeOptions, PitchReplacesThePositionalPitchOfTheTarget) {
  SheetSettings s;
  ASSERT_FALSE(ReadNamedOptions(Line({"--pitch=5/8in"}, "PRN", "25"), s));
  s.OutPutTab = OutputTarget::Printer;
  ASSERT_FALSE(ApplyPitchOption(s));
  EXPECT_EQ(s.PrtSize, 62.5);
  EXPECT_EQ(s.cmbPrtUnit, 1);
  EXPECT_EQ(HundredthsPitch(s.PrtSize, s.cmbPrtUnit), 62.5); // 15.875 mm
  EXPECT_FALSE(s.pitchOption);
}

SheetSettings BitmapSheet(const QString &path, double pitch) {
  SheetSettings s;
  s.OutPutTab = OutputTarget::Bitmap;
  s.BMPFileName = path;
  s.BMPHexSize = pitch;
  return s;
}

QImage Drawn(const SheetSettings &s) {
  CreateBitmapFile(s, StyleArgumentsOf(s), kScreenDpi);
  return QImage(s.BMPFileName).convertToFormat(QImage::Format_Grayscale8);
}

bool Ink(const QImage &image, int x, int y) { return image.constScanLine(y)[x] < 128; }

// The rows of the edge pixels in one column of pixels.
std::vector<int> InkRows(const QImage &image, int x) {
  std::vector<int> rows;
  for (int y = 0; y < image.height(); ++y)
    if (Ink(image, x, y))
      rows.push_back(y);
  return rows;
}

TEST(BitmapResolution, TwentyFiveMillimetresAtThreeHundredDpi) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SheetSettings s = BitmapSheet(dir.filePath("a.png"), 0);
  s.BMPDpi = 300;
  s.pitchOption = ParsePitchLength("25mm");
  ASSERT_FALSE(ApplyPitchOption(s));
  s.BMPXSize = 400;
  s.BMPYSize = 30000; // 101 rows
  const QImage image = Drawn(s);
  EXPECT_EQ(image.dotsPerMeterX(), 11811);
  EXPECT_EQ(image.dotsPerMeterY(), 11811);
  // Column 0's top edges are horizontal: between the top-left and top-right
  // corners, one line each row.
  const std::vector<int> rows = InkRows(image, 150);
  ASSERT_GE(rows.size(), 101u);
  const double mean = (rows[100] - rows[0]) / 100.0;
  EXPECT_NEAR(mean, 295.28, 0.01);

  s.BMPFileName = dir.filePath("a.bmp");
  s.BMPYSize = 300;
  Drawn(s);
  QFile bmp(s.BMPFileName);
  ASSERT_TRUE(bmp.open(QIODevice::ReadOnly));
  const QByteArray header = bmp.read(54);
  for (int at : {38, 42}) // the horizontal and vertical resolution
    EXPECT_EQ(qFromLittleEndian<quint32>(header.constData() + at), 11811u) << at;
}

// The ink across the horizontal edge at the top of column 0, row 1 (y =
// 100 at pitch 100, between the corners at x = 29 and 87), in pixels: each
// pixel of column 57 counts by its darkness, so that antialiased borders
// count in part.
double EdgeThickness(const QImage &drawn) {
  const QImage grey = drawn.convertToFormat(QImage::Format_Grayscale8);
  double ink = 0;
  for (int y = 50; y < 150; ++y)
    ink += (255 - grey.constScanLine(y)[57]) / 255.0;
  return ink;
}

// A line width in millimetres or points is a length on paper at the
// bitmap's resolution, in the file and in the preview, which shows the
// bitmap pixel for pixel; pixels stay pixels; without a resolution lengths
// are taken at 96 per inch.
TEST(BitmapResolution, LineWidthsAreLengthsAtTheResolution) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    int dpi; // 0: none
    const char *width;
    double pixels;
  } cases[] = {
      {0, "0.5mm", 0.5 / 25.4 * 96},  {0, "1pt", 96 / 72.0},   {0, "3px", 3},
      {96, "0.5mm", 0.5 / 25.4 * 96}, {96, "1pt", 96 / 72.0},  {96, "3px", 3},
      {300, "0.5mm", 0.5 / 25.4 * 300}, {300, "1pt", 300 / 72.0}, {300, "3px", 3},
      {600, "0.5mm", 0.5 / 25.4 * 600}, {600, "1pt", 600 / 72.0}, {600, "3px", 3},
  };
  for (const auto &c : cases) {
    SheetSettings s = BitmapSheet(QString(), 100);
    s.BMPDpi = c.dpi;
    s.BMPXSize = 200;
    s.BMPYSize = 150;
    s.Style.lineWidth = *ParseLineWidth(QString::fromLatin1(c.width));
    ASSERT_EQ(StyleFault(s), std::nullopt) << c.width;
    for (const char *name : {"a.bmp", "a.png"}) {
      s.BMPFileName = dir.filePath(QString::fromLatin1(name));
      EXPECT_NEAR(EdgeThickness(Drawn(s)), c.pixels, 0.05)
          << name << " " << c.width << " at " << c.dpi << " dpi";
    }
    // A screen of another resolution than the bitmap's changes nothing.
    QImage preview(200, 150, QImage::Format_RGB32);
    preview.fill(Qt::white);
    DrawBitmapPreview(s, StyleArgumentsOf(s), preview, 120);
    EXPECT_NEAR(EdgeThickness(preview), c.pixels, 0.05)
        << "preview " << c.width << " at " << c.dpi << " dpi";
  }
}

// The preview shows the bitmap as the file holds it, numbers included: with
// a resolution their points are points at that resolution in both.
TEST(BitmapResolution, ThePreviewIsTheFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const int dpi : {0, 96, 300}) {
    SheetSettings s = BitmapSheet(dir.filePath("a.bmp"), 120);
    s.BMPDpi = dpi;
    s.BMPXSize = 300;
    s.BMPYSize = 200;
    s.chkUseNum = true;
    const QImage file = Drawn(s);
    QImage preview(300, 200, QImage::Format_RGB32);
    preview.fill(Qt::white);
    DrawBitmapPreview(s, StyleArgumentsOf(s), preview, kScreenDpi);
    const QImage shown = preview.convertToFormat(QImage::Format_Grayscale8);
    int differing = 0, ink = 0;
    for (int y = 0; y < file.height(); ++y)
      for (int x = 0; x < file.width(); ++x) {
        differing += file.constScanLine(y)[x] != shown.constScanLine(y)[x];
        ink += Ink(file, x, y);
      }
    EXPECT_GT(ink, 1000) << dpi << " dpi";
    EXPECT_EQ(differing, 0) << dpi << " dpi";
  }
}

// Foundry's "Hexagonal Columns - Odd" grid of size n, by its own
// definition: hex radius n / sqrt 3, column j's centre at
// j * 3/4 * (2n / sqrt 3) + n / sqrt 3, row i's at i * n + n / 2, half a
// hex lower in odd columns. The distance of a point to the nearest edge;
// with onPixels, of the grid whose corners are moved to the nearest pixel,
// as any drawing of it with one-pixel lines must.
double LatticeDistance(double n, double x, double y, bool onPixels) {
  const double r = n / std::sqrt(3.0);
  const double step = 0.75 * 2 * r;
  const int j0 = int(std::floor((x - r) / step));
  double best = 1e9;
  for (int j = j0 - 1; j <= j0 + 2; ++j) {
    const double cx = j * step + r;
    const double shift = (j % 2 != 0) ? n / 2 : 0;
    const int i0 = int(std::floor((y - shift) / n));
    for (int i = i0 - 1; i <= i0 + 1; ++i) {
      const double cy = i * n + n / 2 + shift;
      // The six corners of a flat-topped hex.
      double px[6], py[6];
      for (int k = 0; k < 6; ++k) {
        const double a = k * M_PI / 3;
        px[k] = cx + r * std::cos(a);
        py[k] = cy + r * std::sin(a);
        if (onPixels) {
          px[k] = std::nearbyint(px[k]);
          py[k] = std::nearbyint(py[k]);
        }
      }
      for (int k = 0; k < 6; ++k) {
        const double ax = px[k], ay = py[k], bx = px[(k + 1) % 6], by = py[(k + 1) % 6];
        const double dx = bx - ax, dy = by - ay;
        const double t = std::clamp(((x - ax) * dx + (y - ay) * dy) / (dx * dx + dy * dy), 0.0, 1.0);
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
      }
    }
  }
  return best;
}

// The grid's corners fall between pixels: each lies within half a pixel of
// the pixel the bitmap puts it on (0.5 * (sin 60 + cos 60) across a slanted
// edge), and a one-pixel line between two pixels strays at most half a pixel
// along its minor axis (0.5 * sin 60 across it).
constexpr double kCornerOnPixel = 0.5 * (0.8660254 + 0.5);
constexpr double kLineOnPixels = 0.5 * 0.8660254;

TEST(BitmapHexes, EveryEdgePixelLiesOnTheTabletopsGrid) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char *pitch : {"50px", "100px", "137.5px", "315px"}) {
    SheetSettings s = BitmapSheet(dir.filePath("vtt.png"), 0);
    s.pitchOption = ParsePitchLength(QString::fromLatin1(pitch));
    ASSERT_FALSE(ApplyPitchOption(s));
    s.BMPHexColumns = 20;
    s.BMPHexRows = 12;
    const QImage image = Drawn(s);
    const double n = s.BMPHexSize;
    double worstOnPixels = 0, worst = 0;
    long long edgePixels = 0;
    for (int y = 0; y < image.height(); ++y)
      for (int x = 0; x < image.width(); ++x)
        if (Ink(image, x, y)) {
          ++edgePixels;
          worstOnPixels = std::max(worstOnPixels, LatticeDistance(n, x, y, true));
          worst = std::max(worst, LatticeDistance(n, x, y, false));
        }
    EXPECT_GT(edgePixels, 20 * 12 * 3 * n / 2) << pitch; // the edges are drawn
    EXPECT_LE(worstOnPixels, 0.5) << pitch;
    EXPECT_LE(worst, kCornerOnPixel + kLineOnPixels) << pitch;
    std::printf("%s: edge pixels within %.3f px of the grid on pixels, %.3f px of the exact grid\n",
                pitch, worstOnPixels, worst);
  }
}

TEST(BitmapHexes, TheImageIsTheHexesWithNoStripAndNoCutHex) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const struct {
    double pitch;
    int columns, rows;
  } cases[] = {{100, 30, 20}, {100, 1, 1}, {100, 1, 3}, {100, 2, 1},
               {50, 3, 4},    {137.5, 5, 2}, {32, 9, 9}, {4, 12, 7}};
  for (const auto &c : cases) {
    SheetSettings s = BitmapSheet(dir.filePath("m.png"), c.pitch);
    s.BMPHexColumns = c.columns;
    s.BMPHexRows = c.rows;
    const QImage image = Drawn(s);
    const Pitches p = BitmapScaling(c.pitch, HexLayout::FlatOdd);
    const SCOPED_TRACE(testing::Message() << c.pitch << " " << c.columns << "x" << c.rows);
    // The exact sizes, rounded as the renderer rounds coordinates.
    const double width = c.pitch * (3 * c.columns + 1) / (2 * std::sqrt(3.0));
    const double height = c.pitch * (c.rows + (c.columns > 1 ? 0.5 : 0));
    EXPECT_NEAR(image.width(), width + 1, 0.5 + 1e-9);
    EXPECT_NEAR(image.height(), height + 1, 0.5 + 1e-9);
    const SheetExtent e = HexesExtent(HexLayout::FlatOdd, c.columns, c.rows, p.ColPitch, p.RowPitch);
    EXPECT_EQ(image.width(), e.width);
    EXPECT_EQ(image.height(), e.height);
    // No empty strip: the last row of pixels holds the lowest edges; the
    // last column is that of the right corners, which end two lines each
    // and are left out by a one-pixel pen, so the edges reach the column
    // before it.
    bool right = false, bottom = false;
    for (int y = 0; y < image.height(); ++y)
      right = right || Ink(image, image.width() - 2, y);
    for (int x = 0; x < image.width(); ++x)
      bottom = bottom || Ink(image, x, image.height() - 1);
    EXPECT_TRUE(right);
    EXPECT_TRUE(bottom);
    // Whole hexes only: column 0 shows exactly `rows` hexes, each closed
    // by a horizontal edge above and below.
    const int x = int(std::lround(p.ColPitch * 2 / 3));
    EXPECT_EQ(InkRows(image, x).size(), std::size_t(c.rows + 1));
  }
}

} // namespace
} // namespace tavolin
