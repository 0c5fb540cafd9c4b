// PNG files from the bitmap target: the same pixels as the BMP of the same
// settings, in the smallest exact grey, streamed band by band.

#include "output/bitmap/bitmapoutput.h"
#include "output/bitmap/pngfile.h"
#include "output/fileformat.h"
#include "output/outputerror.h"
#include "settings/stylearguments.h"

#include <QFile>
#include <QImage>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <set>
#include <stdexcept>
#include <vector>

namespace tavolin {
namespace {

constexpr int kDpi = 96;

QByteArray ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

struct Chunk {
  QByteArray type, data;
};

// The chunks of a PNG file, walked by their lengths.
std::vector<Chunk> Chunks(const QByteArray &file) {
  std::vector<Chunk> chunks;
  if (!file.startsWith("\x89PNG\r\n\x1a\n"))
    return chunks;
  qsizetype at = 8;
  while (at + 12 <= file.size()) {
    const auto *p = reinterpret_cast<const uchar *>(file.constData() + at);
    const qsizetype n = qsizetype(p[0]) << 24 | p[1] << 16 | p[2] << 8 | p[3];
    chunks.push_back({file.mid(at + 4, 4), file.mid(at + 8, n)});
    at += 12 + n;
  }
  return chunks;
}

struct Case {
  const char *name;
  bool edges, numbers;
  int place;     // cmbUDFlg: 0 below, 1 above, 2 centre
  bool mark;
  int markType;  // cmbStarType: 0 filled, 1 open, 2 star
  int bitDepth;  // of the PNG: 1 without text, 8 with its grey edges
};

// Every sheet is drawn into a BMP and a PNG by the Create command's branch;
// the PNG must decode (with Qt's reader, not the encoder) to the BMP's pixels.
TEST(PngFile, SamePixelsAsTheBmpInTheSmallestExactGrey) {
  const Case cases[] = {
      {"numbers below", true, true, 0, false, 0, 8},
      {"numbers above, filled circles", true, true, 1, true, 0, 8},
      {"numbers centred, open circles", true, true, 2, true, 1, 8},
      {"numbers centred, stars, no edges", false, true, 2, true, 2, 8},
      {"filled circles, no edges", false, false, 0, true, 0, 1},
      {"open circles", true, false, 0, true, 1, 1},
      {"stars", true, false, 0, true, 2, 1},
      {"edges only", true, false, 0, false, 0, 1},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case &c : cases) {
    SheetSettings s;
    s.OutPutTab = OutputTarget::Bitmap;
    s.chkDrawHex = c.edges;
    s.chkUseNum = c.numbers;
    s.cmbUDFlg = c.place;
    s.chkStar = c.mark;
    s.cmbStarType = c.markType;
    s.StarUpDown = 640;
    s.cmbSep = QStringLiteral("-");
    s.FntD.size = -11;
    s.BMPHexSize = 28;
    s.BMPXSize = 333; // not a multiple of 8: the 1-bit rows end mid-byte
    s.BMPYSize = 217;
    const StyleArguments style = StyleArgumentsOf(s);
    s.BMPFileName = dir.filePath("sheet.bmp");
    CreateBitmapFile(s, style, kDpi);
    s.BMPFileName = dir.filePath("sheet.PNG");
    CreateBitmapFile(s, style, kDpi);

    const QByteArray png = ReadAll(dir.filePath("sheet.PNG"));
    const std::vector<Chunk> chunks = Chunks(png);
    ASSERT_GE(chunks.size(), 3u) << c.name;
    EXPECT_EQ(chunks.front().type, "IHDR");
    EXPECT_EQ(uchar(chunks.front().data[8]), c.bitDepth) << c.name;
    EXPECT_EQ(uchar(chunks.front().data[9]), 0) << c.name << ": grey";
    for (std::size_t i = 1; i + 1 < chunks.size(); ++i)
      EXPECT_EQ(chunks[i].type, "IDAT") << c.name << ": no resolution or other chunk";
    EXPECT_EQ(chunks.back().type, "IEND");

    const QImage fromPng = QImage::fromData(png, "PNG").convertToFormat(QImage::Format_RGB32);
    const QImage fromBmp =
        QImage::fromData(ReadAll(dir.filePath("sheet.bmp")), "BMP").convertToFormat(QImage::Format_RGB32);
    ASSERT_EQ(fromPng.size(), QSize(333, 217)) << c.name;
    EXPECT_EQ(fromPng, fromBmp) << c.name;
    // The sheet holds ink, and grey text edges where it has numbers, so the
    // equality says something.
    std::set<QRgb> colours;
    for (int y = 0; y < fromBmp.height(); ++y)
      for (int x = 0; x < fromBmp.width(); ++x)
        colours.insert(fromBmp.pixel(x, y));
    EXPECT_GE(colours.size(), c.numbers ? 10u : 2u) << c.name;
  }
}

TEST(PngFile, BandsAreCheckedAgainstTheWritersKind) {
  QTemporaryDir dir;
  QImage band(10, 2, QImage::Format_RGB32);
  band.fill(Qt::white);
  band.setPixel(9, 1, qRgb(128, 128, 128));
  {
    PngWriter grey(dir.filePath("g.png"), 10, 2, PngPixels::Grey);
    grey.WriteBand(band);
    grey.Finish();
  }
  EXPECT_EQ(QImage(dir.filePath("g.png")).pixel(9, 1), qRgb(128, 128, 128));
  PngWriter bits(dir.filePath("b.png"), 10, 2, PngPixels::BlackWhite);
  EXPECT_THROW(bits.WriteBand(band), std::logic_error);
  band.setPixel(9, 1, qRgb(0, 0, 200));
  PngWriter grey(dir.filePath("c.png"), 10, 2, PngPixels::Grey);
  EXPECT_THROW(grey.WriteBand(band), std::logic_error);

  // Bands of grey levels: taken as they are, and checked the same way.
  QImage levels(10, 2, QImage::Format_Grayscale8);
  levels.fill(0xFF);
  levels.scanLine(0)[3] = 0;
  levels.scanLine(1)[9] = 128;
  {
    PngWriter fromLevels(dir.filePath("l.png"), 10, 2, PngPixels::Grey);
    fromLevels.WriteBand(levels);
    fromLevels.Finish();
  }
  const QImage read(dir.filePath("l.png"));
  EXPECT_EQ(read.pixel(3, 0), qRgb(0, 0, 0));
  EXPECT_EQ(read.pixel(9, 1), qRgb(128, 128, 128));
  EXPECT_EQ(read.pixel(0, 0), qRgb(255, 255, 255));
  PngWriter levelBits(dir.filePath("lb.png"), 10, 2, PngPixels::BlackWhite);
  EXPECT_THROW(levelBits.WriteBand(levels), std::logic_error);
}

// The image data is compressed in pieces, on several threads, each with the
// rows before it (across bands too) as its dictionary: bands of uneven
// height, each of several pieces, must decode to exactly the pixels given,
// for every kind of pixel and however many threads compress. The pixels are
// a pattern that repeats from row to row with noise in it, so that a wrong
// dictionary or a wrongly joined checksum changes what a reader sees.
TEST(PngFile, PiecesOnSeveralThreadsDecodeToThePixelsGiven) {
  struct Kind {
    const char *name;
    PngPixels pixels;
    QImage::Format format;
  };
  const Kind kinds[] = {
      {"black and white", PngPixels::BlackWhite, QImage::Format_RGB32},
      {"grey levels", PngPixels::Grey, QImage::Format_Grayscale8},
      {"grey", PngPixels::Grey, QImage::Format_RGB32},
      {"colour", PngPixels::Rgb, QImage::Format_RGB32},
      {"grey with alpha", PngPixels::GreyAlpha, QImage::Format_ARGB32_Premultiplied},
      {"colour with alpha", PngPixels::Rgba, QImage::Format_ARGB32_Premultiplied},
  };
  constexpr int kWidth = 3001;
  const int bands[] = {700, 1, 500, 199}; // rows of each band
  int height = 0;
  for (const int rows : bands)
    height += rows;
  // A pixel of the kind, from a value: grey or colour, opaque or not.
  const auto pixelOf = [](PngPixels kind, std::uint32_t v) -> QRgb {
    const int level = int(v & 0xFF), a = int((v >> 8) & 0xFF) | 1;
    switch (kind) {
    case PngPixels::BlackWhite:
      return (v & 1) ? qRgb(255, 255, 255) : qRgb(0, 0, 0);
    case PngPixels::Grey:
      return qRgb(level, level, level);
    case PngPixels::Rgb:
      return qRgb(level, int((v >> 8) & 0xFF), int((v >> 16) & 0xFF));
    case PngPixels::GreyAlpha:
      return qPremultiply(qRgba(level, level, level, a));
    default:
      return qPremultiply(qRgba(level, int((v >> 16) & 0xFF), int(v >> 24), a));
    }
  };
  const auto valueAt = [](int x, int y) {
    std::uint32_t v = std::uint32_t(x % 97) * 2654435761u; // repeats along the rows
    if ((x + 3 * y) % 13 == 0)
      v ^= std::uint32_t(y) * 40503u + std::uint32_t(x); // and some noise
    return v;
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Kind &k : kinds) {
    for (const int threads : {1, 3}) {
      const std::string name = std::string(k.name) + ", threads " + std::to_string(threads);
      const QString path = dir.filePath("pieces.png");
      PngWriter writer(path, kWidth, height, k.pixels, threads);
      int top = 0;
      for (const int rows : bands) {
        QImage band(kWidth, rows, k.format);
        for (int y = 0; y < rows; ++y)
          for (int x = 0; x < kWidth; ++x) {
            const QRgb p = pixelOf(k.pixels, valueAt(x, top + y));
            if (k.format == QImage::Format_Grayscale8)
              band.scanLine(y)[x] = uchar(qBlue(p));
            else
              reinterpret_cast<QRgb *>(band.scanLine(y))[x] = p;
          }
        writer.WriteBand(band);
        top += rows;
      }
      writer.Finish();

      const QByteArray png = ReadAll(path);
      // A chunk for each piece: a band holds as many whole rows as fit in
      // kPieceBytes of image data, a filter byte before each row.
      const int bits = k.pixels == PngPixels::BlackWhite ? 1 : 8;
      const int channels = k.pixels == PngPixels::Rgb     ? 3
                           : k.pixels == PngPixels::Rgba  ? 4
                           : k.pixels == PngPixels::GreyAlpha ? 2
                                                          : 1;
      const std::size_t rowBytes = (std::size_t(kWidth) * bits * channels + 7) / 8 + 1;
      const int perPiece = int(PngWriter::kPieceBytes / rowBytes);
      int pieces = 0;
      for (const int rows : bands)
        pieces += (rows + perPiece - 1) / perPiece;
      int idat = 0;
      for (const Chunk &c : Chunks(png))
        idat += c.type == "IDAT";
      EXPECT_EQ(idat, pieces) << name;
      const QImage read = QImage::fromData(png, "PNG");
      ASSERT_EQ(read.size(), QSize(kWidth, height)) << name;
      const QImage got = read.convertToFormat(QImage::Format_ARGB32_Premultiplied);
      int wrong = 0;
      for (int y = 0; y < height && wrong < 5; ++y)
        for (int x = 0; x < kWidth && wrong < 5; ++x) {
          const QRgb want = pixelOf(k.pixels, valueAt(x, y));
          const QRgb have = reinterpret_cast<const QRgb *>(got.constScanLine(y))[x];
          // Premultiplied pixels go through straight channels and back: a
          // level may round differently, but only by one.
          const bool same =
              std::abs(qRed(want) - qRed(have)) <= 1 && std::abs(qGreen(want) - qGreen(have)) <= 1 &&
              std::abs(qBlue(want) - qBlue(have)) <= 1 && qAlpha(want) == qAlpha(have);
          if (!same) {
            ADD_FAILURE() << name << ": pixel " << x << "," << y << " is " << std::hex << have
                          << ", not " << want;
            ++wrong;
          }
        }
    }
  }
}

// A PNG that is not completed leaves an existing file as it was, and a
// name in a missing folder fails with the file-creation message.
TEST(PngFile, FailuresLeaveExistingFilesAlone) {
  QTemporaryDir dir;
  const QString path = dir.filePath("kept.png");
  {
    QFile f(path);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("old");
  }
  {
    PngWriter writer(path, 8, 4, PngPixels::BlackWhite);
    QImage band(8, 2, QImage::Format_RGB32);
    band.fill(Qt::black);
    writer.WriteBand(band);
    EXPECT_THROW(writer.Finish(), std::logic_error);
  }
  EXPECT_EQ(ReadAll(path), "old");

  SheetSettings s;
  s.BMPFileName = dir.filePath("missing/sheet.png");
  try {
    CreateBitmapFile(s, StyleArgumentsOf(s), kDpi);
    FAIL() << "no error";
  } catch (const OutputError &e) {
    EXPECT_TRUE(e.Message().startsWith(QStringLiteral("ファイル %1 を作成できません").arg(s.BMPFileName)))
          << e.Message().toStdString();
  }
}

TEST(FileFormat, TheNamesEndingChoosesTheFormat) {
  const struct {
    const char *name;
    MetafileFormat metafile;
    BitmapFormat bitmap;
  } cases[] = {
      {"sheet.emf", MetafileFormat::Emf, BitmapFormat::Bmp},
      {"SHEET.EmF", MetafileFormat::Emf, BitmapFormat::Bmp},
      {"sheet.pdf", MetafileFormat::Pdf, BitmapFormat::Bmp},
      {"X.PDF", MetafileFormat::Pdf, BitmapFormat::Bmp},
      {"map.Svg", MetafileFormat::Svg, BitmapFormat::Bmp},
      {"map.png", MetafileFormat::Wmf, BitmapFormat::Png},
      {"MAP.PNG", MetafileFormat::Wmf, BitmapFormat::Png},
      {"a.svg.wmf", MetafileFormat::Wmf, BitmapFormat::Bmp},
      {"a.png.bmp", MetafileFormat::Wmf, BitmapFormat::Bmp},
      {"pdf", MetafileFormat::Wmf, BitmapFormat::Bmp},
      {".pdf", MetafileFormat::Pdf, BitmapFormat::Bmp},
      {"sheet", MetafileFormat::Wmf, BitmapFormat::Bmp},
      {"", MetafileFormat::Wmf, BitmapFormat::Bmp},
      {"sheet.pdf ", MetafileFormat::Wmf, BitmapFormat::Bmp},
      // Only ASCII letters fold: a full-width "ＰＤＦ" is another name.
      {"sheet.ＰＤＦ", MetafileFormat::Wmf, BitmapFormat::Bmp},
  };
  for (const auto &c : cases) {
    const QString name = QString::fromUtf8(c.name);
    EXPECT_EQ(MetafileFormatOf(name), c.metafile) << c.name;
    EXPECT_EQ(BitmapFormatOf(name), c.bitmap) << c.name;
  }
}

} // namespace
} // namespace tavolin
