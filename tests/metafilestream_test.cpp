// Metafiles are written as their records are made, drawing the sheet twice
// (once to count, once to write), and PDF and SVG files as the sheet is
// drawn onto them. The file must be byte for byte the one that recording
// the whole sheet first and building the file from the recording gives
// (a PDF's creation date aside), and the preview the replay of that
// recording.

#include "hex/numeric.h"
#include "hex/recordedpicture.h"
#include "output/metafile/bytesink.h"
#include "output/metafile/emffile.h"
#include "output/metafile/metafileoutput.h"
#include "output/metafile/wmffile.h"
#include "output/printing/paintersurface.h"
#include "output/vector/pdffile.h"
#include "output/vector/streamedpdf.h"
#include "output/vector/svgfile.h"
#include "output/outputerror.h"
#include "output/raster/rastersurface.h"
#include "output/raster/textfont.h"
#include "settings/scaling.h"
#include "settings/stylearguments.h"

#include "filesizelimit.h"

#include <QBuffer>
#include <QDir>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QFile>
#include <QTemporaryDir>
#include <atomic>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>

namespace tavolin {
namespace {

constexpr int kDpi = 96;

QByteArray ReadAll(const QString &path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly))
    return "<missing>";
  return f.readAll();
}

struct Sheet {
  const char *name;
  SheetSettings settings;
};

SheetSettings Numbered(int pos, int mark, int size, int pitch, int cols, int rows,
                       const QString &sep) {
  SheetSettings s;
  s.OutPutTab = OutputTarget::Metafile;
  s.chkUseNum = pos > 0;
  s.cmbUDFlg = std::max(pos - 1, 0);
  s.cmbXtype = 3;
  s.cmbYType = 1;
  s.cmbSep = sep;
  s.chkStar = mark >= 0;
  s.cmbStarType = std::max(mark, 0);
  s.StarUpDown = size;
  s.wmfSize = pitch;
  s.wmfXSize = cols;
  s.WMFYSize = rows;
  return s;
}

std::vector<Sheet> Sheets() {
  SheetSettings noEdges = Numbered(3, 1, 1000, 12, 9, 7, QStringLiteral("あ"));
  noEdges.chkDrawHex = false;
  noEdges.cmbXYFlg = 1;
  SheetSettings inches = Numbered(2, 2, 333, 100, 4, 3, QStringLiteral(":"));
  inches.cmbWMFunit = 1;
  inches.FntD.size = -20;
  inches.FntD.bold = true;
  SheetSettings bare = Numbered(0, -1, 0, 25, 0, 0, QString());
  SheetSettings coloured = Numbered(1, 2, 400, 20, 10, 8, QStringLiteral("-"));
  coloured.Style.lineColor = WithOpacity(0x3060C0, 128);
  coloured.Style.textColor = 0xC03030;
  coloured.Style.markColor = WithOpacity(0x30A030, 200);
  coloured.Style.background = 0xFFF0D0;
  coloured.Style.lineWidth = LineWidth{0.5, WidthUnit::Millimetre};
  return {
      {"defaults with numbers below and filled circles", Numbered(1, 0, 500, 25, 20, 26, "-")},
      {"no edges, open circles, a two-byte separator, YX", noEdges},
      {"hundredths of an inch, stars, bold numbers above", inches},
      {"one hex, nothing but edges", bare},
      {"long labels", Numbered(3, 2, 500, 25, 6, 5, QString(300, u'-'))},
      // Wider than 16-bit coordinates: the WMF is written at a divisor.
      {"large sheet", Numbered(1, 0, 800, 200, 60, 40, "/")},
      {"colours, translucency, a background and a wide line", coloured},
  };
}

// The recording path: the whole sheet recorded, then replayed and built.
struct Recorded {
  QByteArray emf, wmf, pdf, svg;
  QByteArray streamedPdf; // as the writer of all but small sheets makes it
  QImage preview;
};

// The PDF as it was made from a recording: Qt's engine into memory, the
// page's media box set in the finished file.
QByteArray PdfOfRecording(const RecordedPicture &picture, const MetafileFrame &frame,
                          const SheetStyle &ground) {
  QByteArray pdf;
  QBuffer buffer(&pdf);
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Tavolin"));
    writer.setResolution(frame.dpi);
    writer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(frame.widthHmm / 100.0, frame.heightHmm / 100.0), QPageSize::Millimeter,
                  QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter(&writer);
    if (!ground.transparent && ground.background != kWhite) {
      const Rgb c = ground.background;
      painter.fillRect(QRectF(0, 0, frame.width, frame.height),
                       QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, OpacityOf(c)));
    }
    PainterSurface surface(painter, frame.dpi, PainterSurface::ThinnestLine::OnePixel);
    picture.ReplayOnto(surface);
  }
  SetMediaBox(pdf, frame.widthHmm * 72.0 / 2540, frame.heightHmm * 72.0 / 2540);
  return pdf;
}

// A PDF's creation date, which two runs may not share, set to one value.
QByteArray WithoutDate(QByteArray pdf) {
  static const QRegularExpression date(QStringLiteral("/CreationDate \\(D:[0-9]+Z\\)"));
  const QRegularExpressionMatch m = date.match(QString::fromLatin1(pdf.left(4096)));
  if (m.hasMatch())
    pdf.replace(m.capturedStart(), m.capturedLength(),
                QByteArray("/CreationDate (D:") + QByteArray(m.capturedLength() - 18, '0') + "Z)");
  return pdf;
}

Recorded ByRecording(const SheetSettings &s) {
  const StyleArguments style = StyleArgumentsOf(s);
  const Pitches pitches = ScreenScaling(HundredthsPitch(s.wmfSize, s.cmbWMFunit), kDpi, HexLayout::FlatOdd);
  const MetafileFrame frame = MakeMetafileFrame(
      int(Round((Extended(s.wmfXSize) + 1) * pitches.ColPitch)),
      int(Round((Extended(s.WMFYSize) + 1) * pitches.RowPitch)), kDpi);
  const QtTextMeasurer measurer(kDpi);
  RecordedPicture picture(measurer);
  DrawSheet(picture, style, s.wmfXSize, s.WMFYSize, pitches, 2147483647.0,
            2147483647.0, kDpi);
  Recorded out;
  // EMF and WMF have no page colour: the background is drawn under the grid.
  // Nor alpha: their colours are laid over the paper and the background.
  StyleArguments opaque = style;
  opaque.Style = style.Style.OnOpaquePaper();
  RecordedPicture grounded(measurer);
  FillBackground(grounded, opaque.Style, frame.width, frame.height);
  DrawSheet(grounded, opaque, s.wmfXSize, s.WMFYSize, pitches, 2147483647.0,
            2147483647.0, kDpi);
  out.emf = BuildEmf(grounded, frame);
  out.wmf = BuildWmf(grounded, frame);
  out.pdf = PdfOfRecording(picture, frame, s.Style);
  WriteStreamedPdf([&](const char *data, qint64 size) { out.streamedPdf.append(data, size); },
                   [&](Surface &surface) { picture.ReplayOnto(surface); }, frame, s.Style);
  QTemporaryDir dir;
  const QString svg = dir.filePath(QStringLiteral("sheet.svg"));
  WriteSvgFile(svg, [&](Surface &surface) { picture.ReplayOnto(surface); }, frame, s.Style);
  out.svg = ReadAll(svg);
  out.preview = QImage(300, 200, QImage::Format_RGB32);
  out.preview.fill(Qt::white);
  RasterSurface onPreview(out.preview, kDpi);
  picture.ReplayOnto(onPreview);
  return out;
}

TEST(MetafileStream, FilesAndPreviewAreThoseOfTheRecording) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (Sheet sheet : Sheets()) {
    const Recorded recorded = ByRecording(sheet.settings);
    ASSERT_GT(recorded.emf.size(), 100) << sheet.name;
    const StyleArguments style = StyleArgumentsOf(sheet.settings);
    QImage preview(300, 200, QImage::Format_RGB32);
    preview.fill(Qt::white);
    sheet.settings.wmfFileName = dir.filePath("sheet.emf");
    DrawMetafile(sheet.settings, style, &preview, kDpi, true);
    EXPECT_EQ(ReadAll(sheet.settings.wmfFileName), recorded.emf) << sheet.name;
    EXPECT_EQ(preview, recorded.preview) << sheet.name;
    sheet.settings.wmfFileName = dir.filePath("sheet.wmf");
    DrawMetafile(sheet.settings, style, nullptr, kDpi, true);
    EXPECT_EQ(ReadAll(sheet.settings.wmfFileName), recorded.wmf) << sheet.name;
    sheet.settings.wmfFileName = dir.filePath("sheet.svg");
    DrawMetafile(sheet.settings, style, nullptr, kDpi, true);
    EXPECT_EQ(ReadAll(sheet.settings.wmfFileName), recorded.svg) << sheet.name;
    sheet.settings.wmfFileName = dir.filePath("sheet.pdf");
    DrawMetafile(sheet.settings, style, nullptr, kDpi, true);
    const QByteArray pdf = ReadAll(sheet.settings.wmfFileName);
    ASSERT_TRUE(pdf.contains("/CreationDate (D:")) << sheet.name;
    // Qt's writer adds a producer of its own; the file of all but small
    // sheets is the streamed writer's.
    const bool streamed = pdf.contains("/Producer (Tavolin)");
    EXPECT_TRUE(WithoutDate(pdf) == WithoutDate(streamed ? recorded.streamedPdf : recorded.pdf))
        << sheet.name << (streamed ? " (streamed)" : "");
  }
}

// A drawing that does not repeat itself would break the header's counts:
// the file is refused, and an existing one stays as it was.
TEST(MetafileStream, DrawingThatChangesIsNeverWrittenAsAFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const char *name : {"old.emf", "old.wmf"}) {
    const QString path = dir.filePath(name);
    {
      QFile old(path);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    // The two drawings may run at once.
    std::atomic<int> drawings{0};
    const SheetDrawing restless = [&](Surface &s) {
      const int lines = ++drawings;
      for (int i = 0; i < lines; ++i) {
        s.MoveTo(0, i);
        s.LineTo(10, i);
      }
    };
    const MetafileFrame frame = MakeMetafileFrame(20, 20, kDpi);
    if (QString(name).endsWith("emf"))
      EXPECT_THROW(WriteEmfFile(path, frame, restless), std::logic_error);
    else
      EXPECT_THROW(WriteWmfFile(path, frame, restless), std::logic_error);
    EXPECT_EQ(drawings.load(), 2);
    EXPECT_EQ(ReadAll(path), QByteArray("old")) << name;
  }
}

// The header's sizes are known before the first byte goes out: what the
// stream says it will write is what it writes.
TEST(MetafileStream, SizeIsKnownBeforeWriting) {
  const SheetDrawing draw = [](Surface &s) {
    StyleArguments style;
    style.NumberPos = 1;
    style.XType = QStringLiteral("01");
    style.YType = QStringLiteral("01");
    DrawSheet(s, style, 5, 4, BitmapScaling(40, HexLayout::FlatOdd), 1e9, 1e9, 96);
  };
  const MetafileFrame frame = MakeMetafileFrame(200, 180, kDpi);
  const EmfStream emf(frame, draw);
  const WmfStream wmf(frame, draw);
  MemorySink emfBytes, wmfBytes;
  emf.WriteTo(emfBytes);
  wmf.WriteTo(wmfBytes);
  EXPECT_EQ(emf.Size(), std::uint64_t(emfBytes.Bytes().size()));
  EXPECT_EQ(wmf.Size(), std::uint64_t(wmfBytes.Bytes().size()));
  // EMF: nBytes at 48; WMF: the size in words after the placeable header.
  EXPECT_EQ(*reinterpret_cast<const std::uint32_t *>(emfBytes.Bytes().constData() + 48),
            emf.Size());
  EXPECT_EQ(*reinterpret_cast<const std::uint32_t *>(wmfBytes.Bytes().constData() + 22 + 6) * 2,
            wmf.Size() - 22);
}


// Into a regular file the two drawings run side by side and the headers go
// in last; into a FIFO they run one after the other, front to back. Both
// give the same bytes, also for a WMF that needs a divisor: for its frame,
// or only for labels that run past a frame that fits (the regular file is
// then written again).
TEST(MetafileStream, FifoAndRegularFileGetTheSameBytes) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const std::vector<Sheet> sheets = Sheets();
  const Sheet overhang{"labels past a frame of 32730 units",
                       Numbered(3, -1, 0, 100, 99, 1, QString(300, u'-'))};
  for (const Sheet &sheet : {sheets[0], sheets[5], overhang}) {
    const StyleArguments style = StyleArgumentsOf(sheet.settings);
    for (const char *ext : {"emf", "wmf"}) {
      SheetSettings s = sheet.settings;
      s.wmfFileName = dir.filePath(QStringLiteral("sheet.") + ext);
      DrawMetafile(s, style, nullptr, kDpi, true);
      const QString fifo = dir.filePath(QStringLiteral("pipe.") + ext);
      ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
      QByteArray piped;
      std::thread reader([&] {
        QFile in(fifo);
        if (in.open(QIODevice::ReadOnly))
          piped = in.readAll();
      });
      s.wmfFileName = fifo;
      DrawMetafile(s, style, nullptr, kDpi, true);
      reader.join();
      EXPECT_EQ(piped, ReadAll(dir.filePath(QStringLiteral("sheet.") + ext)))
          << sheet.name << " " << ext;
      QFile::remove(fifo);
    }
  }
}

// A write that fails while the two drawings run keeps the old file and
// leaves nothing else.
TEST(MetafileStream, FailedWriteKeepsTheOldFile) {
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  const StyleArguments style = StyleArgumentsOf(Sheets()[4].settings);
  for (const char *name : {"keep.emf", "keep.wmf"}) {
    SheetSettings s = Sheets()[4].settings;
    s.wmfXSize = 40;
    s.WMFYSize = 40;
    s.wmfFileName = dir.filePath(name);
    {
      QFile old(s.wmfFileName);
      ASSERT_TRUE(old.open(QIODevice::WriteOnly));
      old.write("old");
    }
    {
      FileSizeLimit limit(256 * 1024);
      EXPECT_THROW(DrawMetafile(s, style, nullptr, kDpi, true), OutputError) << name;
    }
    EXPECT_EQ(ReadAll(s.wmfFileName), QByteArray("old")) << name;
  }
  EXPECT_EQ(QDir(dir.path()).entryList(QDir::AllEntries | QDir::Hidden |
                                       QDir::NoDotAndDotDot),
            (QStringList{"keep.emf", "keep.wmf"}));
}

// The text records of a picture, whole: EMF's EXTTEXTOUTW (84) and WMF's
// EXTTEXTOUT (0x0A32), read by their size fields.
std::vector<QByteArray> EmfTexts(const QByteArray &file) {
  std::vector<QByteArray> out;
  for (qsizetype at = 0; at + 8 <= file.size();) {
    const auto type = *reinterpret_cast<const std::uint32_t *>(file.constData() + at);
    const auto size = *reinterpret_cast<const std::uint32_t *>(file.constData() + at + 4);
    if (size < 8)
      break;
    if (type == 84)
      out.push_back(file.mid(at, size));
    at += size;
  }
  return out;
}

std::vector<QByteArray> WmfTexts(const QByteArray &file) {
  std::vector<QByteArray> out;
  for (qsizetype at = 22 + 18; at + 6 <= file.size();) {
    const auto words = *reinterpret_cast<const std::uint32_t *>(file.constData() + at);
    const auto function = *reinterpret_cast<const std::uint16_t *>(file.constData() + at + 4);
    if (words < 3)
      break;
    if (function == 0x0A32)
      out.push_back(file.mid(at, qsizetype(words) * 2));
    at += qsizetype(words) * 2;
  }
  return out;
}

// Labels follow one another differing in a few characters, and the text
// records are made from the one before where they can be. Whatever the
// change (a wider or narrower character at the start, at the end, a
// double-byte or surrogate character, the same text moved, another font),
// each record must be the one its text gets when it is drawn alone, on a
// sheet at the file's full resolution and on one so wide that the WMF is
// written at a divisor.
TEST(MetafileStream, EachTextRecordIsThatOfItsTextDrawnAlone) {
  const QString dashes(40, u'-');
  const QString dashDots = QStringLiteral("-.").repeated(20);
  const QString dotDashes = QStringLiteral(".-").repeated(20);
  FontSpec proportional;
  proportional.face = QStringLiteral("DejaVu Serif");
  proportional.size = 13; // advances of fractions of a pixel at 96 dpi
  FontSpec other = proportional;
  other.size = -11;
  other.italic = true;
  struct Label {
    int x, y;
    QString text;
    const FontSpec &font;
  };
  const std::vector<Label> labels = {
      {10, 10, "A" + dashes + "1", proportional},
      {10, 40, "A" + dashes + "2", proportional},
      {10, 70, "W" + dashes + "2", proportional},
      {10, 100, "i" + dashes + "2", proportional},
      {13, 100, "i" + dashes + "2", proportional},
      {13, 130, "i" + dashes + "W", proportional},
      {13, 160, QString::fromUtf16(u"i\u3042") + dashes + "W", proportional},
      {13, 190, QString::fromUtf16(u"i\u3044") + dashes + "W", proportional},
      {17, 190, QString::fromUtf16(u"\U0001F600") + dashes + "W", proportional},
      {17, 220, "ab" + dashes + "W", proportional},
      {17, 250, QString(), proportional},
      {17, 280, "ab" + dashes + "W", other},
      {17, 310, "ab" + dashes + "M", other},
      {17, 340, "ab" + dashes + "M", proportional},
      // Column parts of other widths before one separator and row part,
      // some widths again, then another row part, then another length.
      {10, 370, "A" + dashes + "i", proportional},
      {10, 370, "W" + dashes + "i", proportional},
      {10, 370, "j" + dashes + "i", proportional},
      {10, 370, "W" + dashes + "i", proportional},
      {10, 370, "W" + dashes + "M", proportional},
      {10, 370, "A" + dashes + "M", proportional},
      {10, 370, "W" + dashes + "M", proportional},
      {10, 370, "j" + dashes + "M", proportional},
      {10, 370, "jj" + dashes + "M", proportional},
      {10, 370, "Wj" + dashes + "M", proportional},
      // A separator of the same characters in another order, as wide, in
      // place of the first between the same column parts.
      {10, 400, "A" + dashDots + "i", proportional},
      {10, 400, "W" + dashDots + "i", proportional},
      {10, 400, "W" + dotDashes + "i", proportional},
      {10, 400, "A" + dotDashes + "i", proportional},
      {10, 400, "W" + dotDashes + "i", proportional},
  };
  for (const int width : {600, 150000}) {
    const MetafileFrame frame = MakeMetafileFrame(width, 450, kDpi);
    const QtTextMeasurer measurer(kDpi);
    RecordedPicture all(measurer);
    for (const Label &label : labels) {
      all.SetFont(label.font);
      all.TextOut(label.x, label.y, label.text);
    }
    const std::vector<QByteArray> emf = EmfTexts(BuildEmf(all, frame));
    const std::vector<QByteArray> wmf = WmfTexts(BuildWmf(all, frame));
    ASSERT_EQ(emf.size(), labels.size()) << width;
    ASSERT_EQ(wmf.size(), labels.size()) << width;
    for (std::size_t i = 0; i < labels.size(); ++i) {
      RecordedPicture alone(measurer);
      alone.SetFont(labels[i].font);
      alone.TextOut(labels[i].x, labels[i].y, labels[i].text);
      const std::vector<QByteArray> oneEmf = EmfTexts(BuildEmf(alone, frame));
      const std::vector<QByteArray> oneWmf = WmfTexts(BuildWmf(alone, frame));
      ASSERT_EQ(oneEmf.size(), 1u);
      ASSERT_EQ(oneWmf.size(), 1u);
      EXPECT_EQ(emf[i], oneEmf[0]) << "EMF, width " << width << ", label " << i;
      EXPECT_EQ(wmf[i], oneWmf[0]) << "WMF, width " << width << ", label " << i;
    }
  }
}

} // namespace
} // namespace tavolin
