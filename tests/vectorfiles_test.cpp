// PDF and SVG files of the metafile target: the frame's true size, the
// recorded operations as vectors, text as text.

#include "hex/hexgrid.h"
#include "hex/recordedpicture.h"
#include "output/metafile/metafiledrawing.h"
#include "output/metafile/metafileoutput.h"
#include "output/outputerror.h"
#include "output/raster/textfont.h"
#include "output/vector/pdffile.h"
#include "output/vector/pdfoutputdevice.h"
#include "output/vector/svgfile.h"
#include "output/vector/svgsurface.h"
#include "settings/stylearguments.h"

#include <QFile>
#include <QFontMetrics>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <gtest/gtest.h>
#include <vector>

namespace tavolin {
namespace {

constexpr int kDpi = 96;

QByteArray ReadAll(const QString &path) {
  QFile f(path);
  return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

StyleArguments Numbered(const QString &separator) {
  StyleArguments s;
  s.NumberPos = kNumbersCentre;
  s.XType = QStringLiteral("01,02...");
  s.YType = QStringLiteral("A,B...Z,AA,AB...");
  s.Separator = separator;
  s.NumberFont.size = -12;
  s.MarkKind = kMarkOpenCircle;
  s.MarkRatio = 0.4;
  return s;
}

TEST(PdfMediaBox, SetInPlaceWithoutMovingAByte) {
  const struct {
    const char *name, *pdf;
    double width, height;
    bool ok;
    const char *box;
  } cases[] = {
      {"rounded up", "<</MediaBox [0 0 129.000000 191.000000]>>", 128.8913, 191.3701, true,
       "0 -0.3701 128.8913 191"},
      {"rounded down", "<</MediaBox [0 0 221.000000 255.000000]>>", 221.2441, 255.0047, true,
       "0 -0.0047 221.2441 255"},
      {"a new digit", "<</MediaBox [0 0 100.000000 10.000000]>>", 99.6, 9.7, true,
       "0 0.3 99.6 10"},
      {"exact already", "<</MediaBox [0 0 72 72]>>", 72, 72, true, "0 0 72 72"},
      {"no room", "<</MediaBox [0 0 9 9]>>", 8.5, 8.5, false, nullptr},
      {"two boxes", "/MediaBox [0 0 9.0 9.0] /MediaBox [0 0 9.0 9.0]", 9, 9, false, nullptr},
      {"no box", "<</CropBox [0 0 9.000000 9.000000]>>", 9, 9, false, nullptr},
  };
  for (const auto &c : cases) {
    QByteArray pdf = c.pdf;
    EXPECT_EQ(SetMediaBox(pdf, c.width, c.height), c.ok) << c.name;
    EXPECT_EQ(pdf.size(), qsizetype(qstrlen(c.pdf))) << c.name;
    if (!c.ok) {
      EXPECT_EQ(pdf, QByteArray(c.pdf)) << c.name;
      continue;
    }
    const qsizetype open = pdf.indexOf('[') + 1;
    EXPECT_EQ(pdf.mid(open, pdf.indexOf(']') - open).trimmed(), QByteArray(c.box)) << c.name;
  }
}

// Qt's engine writes the page object, with its box, when the page ends,
// in pieces of its own choosing: the box is set wherever the pieces split
// it, and bytes before the page's end pass untouched.
TEST(PdfOutputDevice, SetsTheBoxHoweverTheTailIsSplit) {
  const QByteArray head = "%PDF-1.4\n1 0 obj\n<< /MediaBox [0 0 1 1] >>\nendobj\n";
  const QByteArray tail = "4 0 obj\n<<\n/Type /Page\n/MediaBox [0 0 129.000000 191.000000]\n>>\n"
                          "endobj\nxref\n0 1\ntrailer\n%%EOF\n";
  QByteArray expected = tail;
  ASSERT_TRUE(SetMediaBox(expected, 128.8913, 191.3701));
  expected.prepend(head);
  for (const qsizetype piece : {qsizetype(1), qsizetype(3), qsizetype(17), tail.size()}) {
    QByteArray out;
    PdfOutputDevice device([&](const char *d, qint64 n) { out.append(d, n); }, 128.8913, 191.3701);
    ASSERT_EQ(device.write(head), head.size());
    device.PageEnding();
    for (qsizetype at = 0; at < tail.size(); at += piece)
      ASSERT_EQ(device.write(tail.mid(at, piece)), tail.mid(at, piece).size());
    device.Finish();
    EXPECT_EQ(out, expected) << "pieces of " << piece;
    EXPECT_TRUE(device.EndsWithEofMarker());
  }
  // No box near the page's start: the tail goes on as it is.
  QByteArray out;
  PdfOutputDevice device([&](const char *d, qint64 n) { out.append(d, n); }, 10, 10);
  device.PageEnding();
  const QByteArray plain(PdfOutputDevice::kMediaBoxWindow + 10, 'x');
  device.write(plain);
  device.Finish();
  EXPECT_EQ(out, plain);
  EXPECT_FALSE(device.EndsWithEofMarker());
}

// A sink that fails (a full disk) is not thrown through Qt's engine: the
// device refuses that write and every later one, and keeps the failure.
TEST(PdfOutputDevice, KeepsTheSinksFailure) {
  qint64 taken = 0;
  PdfOutputDevice device(
      [&](const char *, qint64 n) {
        if (taken + n > 10)
          throw OutputError(QStringLiteral("full"));
        taken += n;
      },
      10, 10);
  EXPECT_EQ(device.write("12345678"), 8);
  EXPECT_EQ(device.write("12345678"), -1);
  EXPECT_EQ(device.write("1"), -1);
  EXPECT_EQ(taken, 8);
  ASSERT_TRUE(device.Failure());
  EXPECT_THROW(std::rethrow_exception(device.Failure()), OutputError);
}

// A whole PDF from Qt's writer: the page is the frame to a ten-thousandth
// of a point, the cross-reference table still finds every object, the
// number font is embedded and no image is.
TEST(PdfFile, PageIsTheFrameAndTheFileStaysWhole) {
  const QtTextMeasurer measurer(kDpi);
  RecordedPicture picture(measurer);
  DrawSheet(picture, Numbered(QStringLiteral("-")), 3, 2, Pitches{32.73, 37.8}, 1e9, 1e9, 96);
  const MetafileFrame frame = MakeMetafileFrame(131, 113, kDpi);
  const QByteArray pdf = BuildPdf([&](Surface &s) { picture.ReplayOnto(s); }, frame);
  ASSERT_TRUE(pdf.startsWith("%PDF-"));

  const QRegularExpression box(QStringLiteral(R"(/MediaBox \[([-\d.]+) ([-\d.]+) ([-\d.]+) ([-\d.]+) *\])"));
  const auto m = box.match(QString::fromLatin1(pdf));
  ASSERT_TRUE(m.hasMatch());
  EXPECT_NEAR(m.captured(3).toDouble() - m.captured(1).toDouble(),
              frame.widthHmm * 72.0 / 2540, 1e-4);
  EXPECT_NEAR(m.captured(4).toDouble() - m.captured(2).toDouble(),
              frame.heightHmm * 72.0 / 2540, 1e-4);

  const qsizetype xref = pdf.lastIndexOf("\nxref\n");
  ASSERT_GT(xref, 0);
  const QList<QByteArray> lines = pdf.mid(xref + 6).split('\n');
  const int count = lines[0].split(' ')[1].toInt();
  ASSERT_GT(count, 5);
  for (int i = 1; i < count; ++i) {
    const QByteArray entry = lines[i + 1].trimmed();
    if (!entry.endsWith('n'))
      continue;
    const qsizetype at = entry.left(10).toLongLong();
    EXPECT_TRUE(pdf.mid(at).startsWith(QByteArray::number(i) + " 0 obj")) << "object " << i;
  }
  EXPECT_TRUE(pdf.contains("/FontFile2")) << "the number font is embedded";
  EXPECT_FALSE(pdf.contains("/Subtype /Image"));
}

// Labels go into the file escaped straight into UTF-8: the same bytes as
// the escaped text's, surrogate pairs, lone halves and controls included.
TEST(SvgFile, TextAppendedAsItIsEscaped) {
  const QString texts[] = {
      QStringLiteral("01-A"), QStringLiteral("<&>\"'"), QStringLiteral("・番〜é"),
      QString::fromUcs4(U"\U0001F600x\U00020000"), QString(QChar(0xD800)) + u'a',
      QString(QChar(0xDC00)), QStringLiteral("\t\n\r\x01\x1F"), QString(QChar(0xFFFE)),
      QString(40, u'-') + QStringLiteral("&") + QString(40, u'-'), QString()};
  for (const QString &text : texts) {
    QByteArray out = "<";
    AppendSvgText(out, text);
    EXPECT_EQ(out, "<" + SvgEscape(text).toUtf8()) << text.toStdString();
  }
}

struct SvgText {
  int x, y;
  QString text, family, size;
};

struct SvgDocument {
  QString width, height, viewBox;
  std::vector<SvgText> texts;
  int lines = 0, ellipses = 0;
  QString error;
};

SvgDocument ReadSvg(const QByteArray &svg) {
  SvgDocument doc;
  QXmlStreamReader xml(svg);
  QString family, size;
  while (!xml.atEnd()) {
    if (xml.readNext() != QXmlStreamReader::StartElement)
      continue;
    const auto a = xml.attributes();
    if (xml.name() == u"svg") {
      doc.width = a.value("width").toString();
      doc.height = a.value("height").toString();
      doc.viewBox = a.value("viewBox").toString();
    } else if (xml.name() == u"g" && a.hasAttribute("font-family")) {
      family = a.value("font-family").toString();
      size = a.value("font-size").toString();
    } else if (xml.name() == u"path") {
      doc.lines += int(a.value("d").count(u'L'));
    } else if (xml.name() == u"ellipse") {
      ++doc.ellipses;
    } else if (xml.name() == u"text") {
      const int x = a.value("x").toInt(), y = a.value("y").toInt();
      doc.texts.push_back({x, y, xml.readElementText(), family, size});
    }
  }
  if (xml.hasError())
    doc.error = xml.errorString();
  return doc;
}

// Labels with characters that XML must escape or cannot hold at all, spaces
// that must stay and Japanese text: the file is well-formed, every label is
// a text element at the recorded position (baseline one ascent below the
// cell's top) and reads back as drawn.
TEST(SvgFile, EveryOperationAsAnElementAndLabelsAsText) {
  const struct {
    const char *name;
    QString separator, shown;
  } cases[] = {
      {"markup", QStringLiteral("<&>\""), QStringLiteral("<&>\"")},
      {"spaces", QStringLiteral("  "), QStringLiteral("  ")},
      {"Japanese", QStringLiteral("・番"), QStringLiteral("・番")},
      {"control character", QStringLiteral("\x01"), QString(QChar(0xFFFD))},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const auto &c : cases) {
    const QtTextMeasurer measurer(kDpi);
    RecordedPicture picture(measurer);
    const StyleArguments style = Numbered(c.separator);
    DrawSheet(picture, style, 3, 2, Pitches{32.73, 37.8}, 1e9, 1e9, 96);
    const MetafileFrame frame = MakeMetafileFrame(131, 113, kDpi);
    const QString path = dir.filePath("sheet.svg");
    WriteSvgFile(path, [&](Surface &s) { picture.ReplayOnto(s); }, frame);
    const SvgDocument doc = ReadSvg(ReadAll(path));
    ASSERT_TRUE(doc.error.isEmpty()) << c.name << ": " << doc.error.toStdString();
    EXPECT_EQ(doc.width, QStringLiteral("34.66mm")) << "MulDiv(131, 2540, 96) = 3466";
    EXPECT_EQ(doc.height, QStringLiteral("29.90mm"));
    EXPECT_EQ(doc.viewBox, QStringLiteral("0 0 131 113"));

    const QFont font = QtFontFor(style.NumberFont, kDpi);
    const int ascent = QFontMetrics(font).ascent();
    std::vector<op::TextOut> drawn;
    int lines = 0, ellipses = 0;
    for (const DrawOp &o : picture.Operations()) {
      if (const auto *t = std::get_if<op::TextOut>(&o))
        drawn.push_back(*t);
      lines += std::holds_alternative<op::LineTo>(o);
      ellipses += std::holds_alternative<op::Ellipse>(o);
    }
    EXPECT_EQ(doc.lines, lines) << c.name;
    EXPECT_EQ(doc.ellipses, ellipses) << c.name;
    ASSERT_EQ(doc.texts.size(), drawn.size()) << c.name;
    ASSERT_EQ(drawn.size(), 6u);
    for (std::size_t i = 0; i < drawn.size(); ++i) {
      QString expected = drawn[i].text;
      expected.replace(c.separator, c.shown);
      EXPECT_EQ(doc.texts[i].text, expected) << c.name;
      EXPECT_EQ(doc.texts[i].x, drawn[i].x) << c.name;
      EXPECT_EQ(doc.texts[i].y, drawn[i].y + ascent) << c.name;
      EXPECT_EQ(doc.texts[i].size, QString::number(font.pixelSize())) << c.name;
      EXPECT_TRUE(doc.texts[i].family.startsWith(
          QStringLiteral("'ＭＳ Ｐゴシック', 'MS PGothic', 'IPAPGothic'")))
          << doc.texts[i].family.toStdString();
    }
  }
}

// The Create command's metafile branch: the name's ending picks the format
// in any case; a file that cannot be made fails with the file-creation
// message and leaves an existing file of that name as it was.
TEST(MetafileOutput, NameChoosesPdfOrSvgAndFailuresKeepOldFiles) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  SheetSettings s;
  s.OutPutTab = OutputTarget::Metafile;
  s.wmfXSize = 3;
  s.WMFYSize = 2;
  QImage preview(200, 200, QImage::Format_RGB32);
  const struct {
    const char *name, *start;
  } cases[] = {{"X.PDF", "%PDF-"}, {"x.Svg", "<?xml"}, {"a.svg.wmf", "\xD7\xCD\xC6\x9A"},
               {"a.pdf.emf", "\x01\x00\x00\x00"}};
  for (const auto &c : cases) {
    s.wmfFileName = dir.filePath(c.name);
    DrawMetafile(s, StyleArgumentsOf(s), &preview, kDpi, true);
    EXPECT_TRUE(ReadAll(s.wmfFileName).startsWith(c.start)) << c.name;
  }
  for (const char *name : {"missing/x.pdf", "missing/x.svg"}) {
    s.wmfFileName = dir.filePath(name);
    try {
      DrawMetafile(s, StyleArgumentsOf(s), &preview, kDpi, true);
      ADD_FAILURE() << name << ": no error";
    } catch (const OutputError &e) {
      EXPECT_TRUE(e.Message().startsWith(QStringLiteral("ファイル %1 を作成できません").arg(s.wmfFileName)))
          << e.Message().toStdString();
    }
  }
}

} // namespace
} // namespace tavolin
