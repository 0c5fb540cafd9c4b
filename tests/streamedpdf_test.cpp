// The PDF writer for sheets too heavy for Qt's engine: it must draw what
// Qt's engine draws of the same sheet, in a file whose every object the
// cross-reference table finds.

#include "cmdline/namedoptions.h"
#include "hex/hexgrid.h"
#include "hex/operationsurface.h"
#include "output/metafile/metafiledrawing.h"
#include "output/outputerror.h"
#include "output/poster/poster.h"
#include "output/poster/posterpdf.h"
#include "output/raster/textfont.h"
#include "output/vector/pdffile.h"
#include "output/vector/pdfoutputdevice.h"
#include "output/vector/streamedpdf.h"
#include "settings/scaling.h"
#include "settings/stylearguments.h"

#include <QBuffer>
#include <QFile>
#include <QImage>
#include <QPdfWriter>
#include <QProcess>
#include <QRawFont>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <map>
#include <stdexcept>
#include <vector>

namespace tavolin {
namespace {

constexpr int kDpi = 96;

QImage Rendered(const QTemporaryDir &dir, const QString &name, const QByteArray &pdf) {
  const QString in = dir.filePath(name + ".pdf"), out = dir.filePath(name + ".png");
  QFile f(in);
  if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
    return QImage();
  f.close();
  QProcess gs;
  gs.start(QStringLiteral("gs"), {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray",
                                   "-r192", "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1",
                                   "-o", out, in});
  if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
    return QImage();
  return QImage(out).convertToFormat(QImage::Format_Grayscale8);
}

// Every page of the file, rendered; none when Ghostscript fails.
std::vector<QImage> RenderedPages(const QTemporaryDir &dir, const QString &name,
                                  const QByteArray &pdf) {
  const QString in = dir.filePath(name + ".pdf"), out = dir.filePath(name + "-%d.png");
  QFile f(in);
  if (!f.open(QIODevice::WriteOnly) || f.write(pdf) != pdf.size())
    return {};
  f.close();
  QProcess gs;
  gs.start(QStringLiteral("gs"), {"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pnggray",
                                   "-r300", "-dTextAlphaBits=1", "-dGraphicsAlphaBits=1",
                                   "-o", out, in});
  if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
    return {};
  std::vector<QImage> pages;
  for (int i = 1; QFile::exists(dir.filePath(name + "-" + QString::number(i) + ".png")); ++i)
    pages.push_back(QImage(dir.filePath(name + "-" + QString::number(i) + ".png"))
                        .convertToFormat(QImage::Format_Grayscale8));
  return pages;
}

// The pixels darker than the middle grey.
qint64 Ink(const QImage &image) {
  qint64 ink = 0;
  for (int y = 0; y < image.height(); ++y) {
    const uchar *p = image.constScanLine(y);
    for (int x = 0; x < image.width(); ++x)
      ink += p[x] < 128;
  }
  return ink;
}

// The share of pixels of either image that differ by more than a quarter of
// the range from every pixel within one pixel of the same place in the
// other: a glyph drawn a pixel over, as readers round the two files' glyph
// placements apart, counts as the same; one missing or misplaced does not.
double NearDifference(const QImage &a, const QImage &b) {
  if (a.size() != b.size())
    return 1;
  const auto unmatched = [](const QImage &from, const QImage &in) {
    qint64 count = 0;
    for (int y = 0; y < from.height(); ++y)
      for (int x = 0; x < from.width(); ++x) {
        const int v = from.constScanLine(y)[x];
        bool matched = false;
        for (int dy = -1; dy <= 1 && !matched; ++dy)
          for (int dx = -1; dx <= 1 && !matched; ++dx) {
            const int yy = y + dy, xx = x + dx;
            matched = yy >= 0 && yy < in.height() && xx >= 0 && xx < in.width() &&
                      std::abs(int(in.constScanLine(yy)[xx]) - v) <= 64;
          }
        count += !matched;
      }
    return count;
  };
  return double(std::max(unmatched(a, b), unmatched(b, a))) / (qint64(a.width()) * a.height());
}

// Every object the cross-reference table names starts where it says.
void ExpectWholeFile(const QByteArray &pdf, const char *name) {
  ASSERT_TRUE(pdf.startsWith("%PDF-")) << name;
  ASSERT_TRUE(pdf.endsWith("%%EOF\n")) << name;
  const qsizetype xref = pdf.lastIndexOf("\nxref\n");
  ASSERT_GT(xref, 0) << name;
  const qsizetype startxref = pdf.lastIndexOf("startxref\n");
  EXPECT_EQ(pdf.mid(startxref + 10).split('\n')[0].toLongLong(), xref + 1) << name;
  const QList<QByteArray> lines = pdf.mid(xref + 6).split('\n');
  const int count = lines[0].split(' ')[1].toInt();
  for (int i = 1; i < count; ++i) {
    const QByteArray entry = lines[i + 1];
    EXPECT_EQ(entry.size(), 19) << name << ": entries are 20 bytes with their newline";
    const qsizetype at = entry.left(10).toLongLong();
    EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(i) + " 0 obj")) << name << " object " << i;
  }
}

TEST(StreamedPdf, DrawsWhatQtsEngineDrawsOfTheSameSheet) {
  if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
    GTEST_SKIP() << "gs is not installed";
  struct Case {
    const char *name;
    int numberPos;
    QString mark;
    int fontSize;
    bool italic;
    QString separator;
    Rgb pen, background;
    double lineMm;
    QString face = QString();
  };
  const Case cases[] = {
      {"numbers below, filled circles", kNumbersBelow, kMarkFilledCircle, -12, false, "-", kBlack, kWhite, 0},
      {"Japanese at the centre, stars", kNumbersCentre, kMarkStar, -16, false, QStringLiteral("・番"),
       kBlack, kWhite, 0},
      {"large bold numbers above, open circles, colours", kNumbersAbove, kMarkOpenCircle, 20, false,
       QStringLiteral(":"), WithOpacity(0x3060C0, 128), 0xFFF0D0, 0.8},
      // Runs of one character are drawn as forms of their own.
      {"a long separator", kNumbersCentre, QString(), -9, false, QString(40, u'-'), kBlack,
       kWhite, 0},
      {"a long separator in made-up bold", kNumbersBelow, QString(), 14, false,
       QString(12, u'=') + QStringLiteral("番番番番番番番番番"), 0x800000, kWhite, 0},
      // Accented letters are composite glyphs: their parts go into the subset.
      {"accented letters of a Latin face", kNumbersCentre, QString(), -16, false,
       QStringLiteral("éÅñçÿ"), kBlack, kWhite, 0, QStringLiteral("DejaVu Sans")},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case &c : cases) {
    StyleArguments style;
    style.NumberPos = c.numberPos;
    style.XType = QStringLiteral("01,02...");
    style.YType = QStringLiteral("A,B...Z,AA,AB...");
    style.Separator = c.separator;
    style.NumberFont.size = c.fontSize;
    style.NumberFont.bold = c.fontSize > 0;
    style.NumberFont.italic = c.italic;
    if (!c.face.isEmpty())
      style.NumberFont.face = c.face;
    style.MarkKind = c.mark;
    style.MarkRatio = 0.3;
    style.Style.lineColor = c.pen;
    style.Style.textColor = c.pen;
    style.Style.background = c.background;
    if (c.lineMm > 0)
      style.Style.lineWidth = LineWidth{c.lineMm, WidthUnit::Millimetre};
    const SheetStyle &ground = style.Style;
    const QtTextMeasurer measurer(kDpi);
    const SheetDrawing draw = [&](Surface &target) {
      ForwardingSurface measured(measurer, target);
      DrawSheet(measured, style, 4, 3, Pitches{60, 69.28}, 1e9, 1e9, kDpi);
    };
    const MetafileFrame frame = MakeMetafileFrame(300, 300, kDpi);
    const QByteArray byQt = BuildPdf(draw, frame, ground);
    QByteArray streamed;
    WriteStreamedPdf([&](const char *d, qint64 n) { streamed.append(d, n); }, draw, frame, ground);
    ExpectWholeFile(streamed, c.name);
    EXPECT_TRUE(streamed.contains("/FontFile2")) << c.name;
    // A run is a form (/Rn), and so is each size of circle (/En).
    EXPECT_EQ(streamed.contains(" /R1 "), c.separator.size() > 8) << c.name;
    EXPECT_EQ(streamed.contains(" /E1 "), c.mark == kMarkFilledCircle || c.mark == kMarkOpenCircle)
        << c.name;

    const QString index = QString::number(&c - cases);
    const QImage a = Rendered(dir, "qt" + index, byQt);
    const QImage b = Rendered(dir, "streamed" + index, streamed);
    ASSERT_FALSE(a.isNull()) << c.name;
    ASSERT_FALSE(b.isNull()) << c.name;
    EXPECT_EQ(a.size(), b.size()) << c.name;
    EXPECT_LT(NearDifference(a, b), 0.01) << c.name;
    EXPECT_NEAR(double(Ink(b)) / double(Ink(a)), 1.0, 0.05) << c.name;
  }
}

// A poster PDF is written by this writer, page by page; printed, the same
// pages are drawn by Qt's painter. Both must show the same marks, labels
// and clipped part of the sheet on every page.
TEST(StreamedPdf, PosterPagesDrawWhatQtsEngineDraws) {
  if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
    GTEST_SKIP() << "gs is not installed";
  struct Case {
    const char *name;
    QStringList look;
    int place, markType, columns, rows, pitchMm;
    QString separator;
    int pages;
    QString face = QString();
    bool numbers = true;
  };
  const Case cases[] = {
      {"numbers below, filled circles, colours on a ground",
       {"--line-color=#3060c0", "--text-color=#c03030c0", "--background=#fff0d0"}, 0, 0, 9, 8,
       25, "-", 4},
      {"a long separator at the centre, stars, wide lines", {"--line-width=0.6mm"}, 2, 2, 7, 18,
       15, QString(60, u'='), 2},
      // The page's label in the face Qt takes in place of one no font has,
      // found again for characters of its own: one font of the file.
      {"a page label in a face no font has", {}, 0, 0, 3, 3, 25, "-", 1,
       QStringLiteral("No Such Face"), false},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case &c : cases) {
    SheetSettings s;
    ASSERT_EQ(ReadNamedOptions(c.look + QStringList{"--paper=A5"}, s), std::nullopt) << c.name;
    s.OutPutTab = OutputTarget::Metafile;
    s.chkUseNum = c.numbers;
    s.cmbUDFlg = c.place;
    s.chkStar = true;
    s.cmbStarType = c.markType;
    s.StarUpDown = 500;
    s.cmbSep = c.separator;
    s.wmfSize = c.pitchMm;
    s.wmfXSize = c.columns;
    s.WMFYSize = c.rows;
    s.wmfFileName = dir.filePath("streamed.pdf");
    if (!c.face.isEmpty())
      s.FntD.face = c.face;
    const StyleArguments style = StyleArgumentsOf(s);
    WritePosterPdf(s, style);
    QFile file(s.wmfFileName);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray streamed = file.readAll();
    ExpectWholeFile(streamed, c.name);

    const PosterLayout layout = LayOutPosterPdf(s, style);
    ASSERT_EQ(layout.PageCount(), c.pages) << c.name;
    QBuffer buffer;
    buffer.open(QIODevice::WriteOnly);
    {
      QPdfWriter writer(&buffer);
      writer.setResolution(kPosterPdfDpi);
      writer.setPageLayout(QPageLayout(QPageSize(s.Poster.paper->sizeMm, QPageSize::Millimeter),
                                       layout.orientation, QMarginsF(0, 0, 0, 0)));
      QPainter painter(&writer);
      DrawPoster(writer, painter, layout, style, PosterThinnest::ScreenPixel);
    }

    const QString index = QString::number(&c - cases);
    const std::vector<QImage> byQt = RenderedPages(dir, "qt" + index, buffer.data());
    const std::vector<QImage> ours = RenderedPages(dir, "ours" + index, streamed);
    ASSERT_EQ(byQt.size(), std::size_t(c.pages)) << c.name;
    ASSERT_EQ(ours.size(), std::size_t(c.pages)) << c.name;
    for (int i = 0; i < c.pages; ++i) {
      const QSize common = byQt[i].size().boundedTo(ours[i].size());
      for (const QImage *page : {&byQt[i], &ours[i]})
        EXPECT_LE(std::max(page->width() - common.width(), page->height() - common.height()), 3)
            << c.name << ": pages of the same paper";
      const QImage a = byQt[i].copy(QRect(QPoint(), common));
      const QImage b = ours[i].copy(QRect(QPoint(), common));
      EXPECT_LT(NearDifference(a, b), 0.01) << c.name << ", page " << i + 1;
      EXPECT_NEAR(double(Ink(b)) / double(Ink(a)), 1.0, 0.05) << c.name << ", page " << i + 1;
    }
  }
}

QByteArray StreamedSheet(const StyleArguments &style, int columns, int rows) {
  const QtTextMeasurer measurer(kDpi);
  const SheetDrawing draw = [&](Surface &target) {
    ForwardingSurface measured(measurer, target);
    DrawSheet(measured, style, columns, rows, Pitches{60, 69.28}, 1e9, 1e9, kDpi);
  };
  QByteArray pdf;
  WriteStreamedPdf([&](const char *d, qint64 n) { pdf.append(d, n); }, draw,
                   MakeMetafileFrame(60 * columns + 60, 70 * rows + 60, kDpi));
  return pdf;
}

// The data of the stream the dictionary entry key (as "/FontFile2") refers
// to, inflated.
QByteArray StreamOf(const QByteArray &pdf, const QByteArray &key) {
  const qsizetype at = pdf.indexOf(key + ' ');
  if (at < 0)
    return QByteArray();
  const QByteArray object = pdf.mid(at + key.size() + 1).split(' ')[0];
  const qsizetype start = pdf.indexOf("\n" + object + " 0 obj");
  const qsizetype data = pdf.indexOf("stream\n", start) + 7;
  const qsizetype end = pdf.indexOf("\nendstream", data);
  QByteArray packed = pdf.mid(data, end - data);
  // qUncompress wants the size first; a generous one will do.
  const quint32 size = 64u << 20;
  const char header[4] = {char(size >> 24), char((size >> 16) & 0xFF), char((size >> 8) & 0xFF),
                          char(size & 0xFF)};
  packed.prepend(header, 4);
  return qUncompress(packed);
}

quint32 Big(const QByteArray &b, qsizetype at, int bytes) {
  quint32 v = 0;
  for (int i = 0; i < bytes; ++i)
    v = (v << 8) | uchar(b[at + i]);
  return v;
}

// A glyph's instructions run the font's programs: a subset keeps fpgm,
// prep and cvt wherever a glyph keeps instructions (or the glyphs are
// distorted where a reader hints them), and drops them with the last one.
TEST(StreamedPdf, TrueTypeSubsetKeepsInstructionsAndTheirProgramsTogether) {
  StyleArguments style;
  style.NumberPos = kNumbersCentre;
  style.XType = QStringLiteral("01,02...");
  style.YType = QStringLiteral("A,B...Z,AA,AB...");
  style.Separator = QStringLiteral("-");
  style.NumberFont.face = QStringLiteral("DejaVu Sans");
  style.NumberFont.size = -16;
  const QByteArray font = StreamOf(StreamedSheet(style, 4, 3), "/FontFile2");
  ASSERT_GT(font.size(), 12);
  std::map<QByteArray, std::pair<quint32, quint32>> tables; // offset, length
  for (quint32 i = 0; i < Big(font, 4, 2); ++i)
    tables[font.mid(12 + 16 * i, 4)] = {Big(font, 12 + 16 * i + 8, 4), Big(font, 12 + 16 * i + 12, 4)};
  ASSERT_TRUE(tables.count("glyf") && tables.count("loca") && tables.count("head"));
  const bool longOffsets = Big(font, tables["head"].first + 50, 2) == 1;
  const quint32 loca = tables["loca"].first, glyf = tables["glyf"].first;
  const quint32 glyphs = tables["loca"].second / (longOffsets ? 4 : 2) - 1;
  int instructed = 0, drawn = 0;
  for (quint32 g = 0; g < glyphs; ++g) {
    const quint32 start = longOffsets ? Big(font, loca + 4 * g, 4) : 2 * Big(font, loca + 2 * g, 2);
    const quint32 end =
        longOffsets ? Big(font, loca + 4 * g + 4, 4) : 2 * Big(font, loca + 2 * g + 2, 2);
    if (end <= start)
      continue;
    ++drawn;
    const auto contours = qint16(Big(font, glyf + start, 2));
    if (contours > 0 && Big(font, glyf + start + 10 + 2 * contours, 2) > 0)
      ++instructed;
  }
  EXPECT_GE(drawn, 8) << "the digits, the letters and the hyphen";
  for (const char *program : {"fpgm", "prep", "cvt "})
    EXPECT_EQ(instructed > 0, tables.count(program) > 0) << program << ", " << instructed;
}

// A character no face has cannot be drawn: the file fails, naming the
// font, rather than leave a gap in every label.
TEST(StreamedPdf, CharacterNoFaceHasFailsTheFileNamingTheFont) {
  StyleArguments style;
  style.NumberPos = kNumbersCentre;
  style.Separator = QString::fromUcs4(U"\U0010FFFD", 1);
  style.NumberFont.face = QStringLiteral("DejaVu Sans");
  try {
    StreamedSheet(style, 2, 2);
    ADD_FAILURE() << "no failure";
  } catch (const OutputError &e) {
    EXPECT_TRUE(e.Message().contains(QStringLiteral("DejaVu Sans"))) << e.Message().toStdString();
    EXPECT_TRUE(e.Message().contains(QStringLiteral("U+10FFFD"))) << e.Message().toStdString();
  }
}

// A face of Type 1 outlines cannot go into the file: its characters come
// from a scalable face of the same family, and stderr says which.
TEST(StreamedPdf, FaceThatCannotBeEmbeddedGivesWayToAScalableOneWithANote) {
  FontSpec type1;
  type1.face = QStringLiteral("Nimbus Sans");
  const QRawFont picked = QRawFont::fromFont(QtFontFor(type1, kDpi));
  if (!picked.fontTable("head").isEmpty())
    GTEST_SKIP() << "Qt takes no Type 1 face for Nimbus Sans here";
  StyleArguments style;
  style.NumberPos = kNumbersCentre;
  style.Separator = QStringLiteral("-");
  style.XType = QStringLiteral("01,02...");
  style.YType = QStringLiteral("01,02...");
  style.NumberFont = type1;
  testing::internal::CaptureStderr();
  const QByteArray pdf = StreamedSheet(style, 3, 3);
  const QString note = QString::fromUtf8(testing::internal::GetCapturedStderr());
  EXPECT_EQ(note.count(u'\n'), 1) << "one note for the face: " << note.toStdString();
  EXPECT_TRUE(note.startsWith(QStringLiteral("tavolin: "))) << note.toStdString();
  EXPECT_TRUE(note.contains(QStringLiteral("Nimbus Sans"))) << note.toStdString();
  // One font, in CFF outlines, draws every digit and the hyphen.
  EXPECT_EQ(pdf.count("/Type /FontDescriptor"), 1);
  EXPECT_TRUE(pdf.contains("/FontFile3"));
  const QByteArray map = StreamOf(pdf, "/ToUnicode");
  for (const char *c : {"<0030>", "<0031>", "<0032>", "<0033>", "<002d>"})
    EXPECT_TRUE(map.contains(c)) << c;
}

// A file that fails part way (a full disk), before, inside or after the
// content that another thread compresses: the failure reaches the caller,
// nothing waits for ever, and nothing more is written after it.
TEST(StreamedPdf, FailureOfTheFileAnywhereReachesTheCaller) {
  StyleArguments style;
  style.NumberPos = kNumbersCentre;
  style.XType = QStringLiteral("01,02...");
  style.YType = QStringLiteral("01,02...");
  style.Separator = QString(20, u'-');
  style.MarkKind = kMarkStar;
  style.MarkRatio = 0.5;
  const SheetDrawing draw = [&](Surface &s) {
    DrawSheet(s, style, 60, 60, Pitches{30, 34.64}, 1e9, 1e9, kDpi);
  };
  const MetafileFrame frame = MakeMetafileFrame(1900, 2100, kDpi);
  QByteArray whole;
  WriteStreamedPdf([&](const char *d, qint64 n) { whole.append(d, n); }, draw, frame);
  ASSERT_GT(whole.size(), 4 << 10);
  for (const qint64 limit : {qint64(100), qint64(whole.size() / 2), qint64(whole.size() - 100)}) {
    qint64 taken = 0;
    bool failed = false, afterFailure = false;
    const auto sink = [&](const char *, qint64 n) {
      afterFailure = afterFailure || failed;
      if (taken + n > limit) {
        failed = true;
        throw OutputError(QStringLiteral("full"));
      }
      taken += n;
    };
    EXPECT_THROW(WriteStreamedPdf(sink, draw, frame), OutputError) << limit;
    EXPECT_TRUE(failed) << limit;
    EXPECT_FALSE(afterFailure) << limit;
  }
}

} // namespace
} // namespace tavolin
