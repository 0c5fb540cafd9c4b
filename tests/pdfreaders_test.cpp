// The PDF of this program's own making must look the same in the readers
// people open it with as the PDF Qt writes of the same drawing: every
// glyph there, each within 0.05 mm of where Qt's file puts it, in poppler,
// Ghostscript and MuPDF alike.

#include "hex/operationsurface.h"
#include "output/metafile/metafiledrawing.h"
#include "output/outputerror.h"
#include "output/raster/textfont.h"
#include "output/vector/pdffile.h"
#include "output/vector/streamedpdf.h"

#include <QFile>
#include <QFontDatabase>
#include <QImage>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace tavolin {
namespace {

constexpr int kDpi = 96;
// One pixel is 25.4 / 600 = 0.042 mm, fine enough to measure the 0.05 mm that the test allows.
constexpr int kRenderDpi = 600;

struct Reader {
  const char *name;
  QString program;
  // A plain function pointer, so the lambdas in the table must capture nothing. The output path
  // handed in ends in ".pgm".
  QStringList (*arguments)(const QString &in, const QString &out);
};

// Every reader is told to render grey at the same resolution with antialiasing off, so that edges
// fall on whole pixels and the renderings of the two PDFs can be compared box by box.
const Reader kReaders[] = {
    {"poppler", QStringLiteral("pdftoppm"),
     [](const QString &in, const QString &out) {
       // With -singlefile, pdftoppm adds the extension to the name it is given, so the four
       // characters of ".pgm" are taken off first.
       return QStringList{"-gray", "-r", QString::number(kRenderDpi), "-aa", "no", "-aaVector",
                          "no", "-singlefile", in, out.chopped(4)};
     }},
    {"Ghostscript", QStringLiteral("gs"),
     [](const QString &in, const QString &out) {
       return QStringList{"-q", "-dSAFER", "-dBATCH", "-dNOPAUSE", "-sDEVICE=pgmraw",
                          "-r" + QString::number(kRenderDpi), "-dTextAlphaBits=1",
                          "-dGraphicsAlphaBits=1", "-o", out, in};
     }},
    {"MuPDF", QStringLiteral("mutool"),
     [](const QString &in, const QString &out) {
       return QStringList{"draw", "-q", "-r", QString::number(kRenderDpi), "-A", "0", "-c",
                          "gray", "-o", out, in};
     }},
};

// Gives a null image on any failure, be it a reader that does not start, a timeout, a bad exit
// code or a short file; the test asserts on that. The path must end in a four-character extension,
// and the reader's name goes into the output name so that the three readers do not overwrite one
// another.
QImage Rendered(const Reader &reader, const QString &pdf) {
  const QString out = pdf.chopped(4) + '.' + reader.name + ".pgm";
  QProcess p;
  p.start(reader.program, reader.arguments(pdf, out));
  if (!p.waitForFinished(120000) || p.exitCode() != 0)
    return QImage();
  // Read here: Qt's reader refuses the very wide page of a long run.
  QFile f(out);
  if (!f.open(QIODevice::ReadOnly))
    return QImage();
  QList<QByteArray> header;
  // The header is four words, P5, width, height and the highest level, spread over one or more
  // lines with "#" comments between. Reading by lines leaves the file at the first pixel byte once
  // the fourth word is in.
  while (header.size() < 4) {
    const QByteArray line = f.readLine().trimmed();
    if (line.isEmpty() && f.atEnd())
      return QImage();
    if (!line.startsWith('#'))
      header += line.split(' ');
  }
  header.removeAll(QByteArray());
  const int w = header.value(1).toInt(), h = header.value(2).toInt();
  // A highest level of 255 means one byte for each pixel, which the row reads below depend on.
  if (header.value(0) != "P5" || w <= 0 || h <= 0 || header.value(3) != "255")
    return QImage();
  QImage image(w, h, QImage::Format_Grayscale8);
  // Row by row, because QImage pads its rows to a multiple of four bytes and the file does not: a
  // row of 10 pixels takes 12 bytes in memory.
  for (int y = 0; y < h; ++y)
    if (f.read(reinterpret_cast<char *>(image.scanLine(y)), w) != w)
      return QImage();
  return image;
}

// A patch of touching ink pixels: a glyph, or glyphs that touch.
struct Blob {
  int left, top, right, bottom; // inclusive
  qint64 area;
};

// Flood fill over the eight neighbours of each ink pixel, with a stack of its own instead of
// recursion, whose depth would grow with the size of a patch. Pixels that touch only at a corner
// belong to the same blob.
std::vector<Blob> Blobs(const QImage &image) {
  const int w = image.width(), h = image.height();
  std::vector<int> seen(std::size_t(w) * std::size_t(h), 0);
  std::vector<Blob> blobs;
  std::vector<std::pair<int, int>> stack;
  const auto ink = [&](int x, int y) { return image.constScanLine(y)[x] < 128; };
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      if (!ink(x, y) || seen[std::size_t(y) * w + x])
        continue;
      Blob b{x, y, x, y, 0};
      stack.assign(1, {x, y});
      // Marked when pushed, not when popped; otherwise several neighbours could push the same
      // pixel and it would be counted more than once.
      seen[std::size_t(y) * w + x] = 1;
      while (!stack.empty()) {
        const auto [cx, cy] = stack.back();
        stack.pop_back();
        ++b.area;
        b.left = std::min(b.left, cx);
        b.right = std::max(b.right, cx);
        b.top = std::min(b.top, cy);
        b.bottom = std::max(b.bottom, cy);
        for (int dy = -1; dy <= 1; ++dy)
          for (int dx = -1; dx <= 1; ++dx) {
            const int nx = cx + dx, ny = cy + dy;
            // The bounds come first, since the ink and seen lookups after them would read outside
            // the image. The centre pixel itself drops out as already seen.
            if (nx < 0 || ny < 0 || nx >= w || ny >= h || !ink(nx, ny) ||
                seen[std::size_t(ny) * w + nx])
              continue;
            seen[std::size_t(ny) * w + nx] = 1;
            stack.emplace_back(nx, ny);
          }
      }
      blobs.push_back(b);
    }
  return blobs;
}

// The largest difference of any one edge, so a change of size counts as well as a shift: boxes
// spanning 10 to 20 and 12 to 25 across are at least 5 apart.
int EdgeDistance(const Blob &a, const Blob &b) {
  return std::max({std::abs(a.left - b.left), std::abs(a.right - b.right),
                   std::abs(a.top - b.top), std::abs(a.bottom - b.bottom)});
}

struct Agreement {
  int glyphs = 0;   // blobs in Qt's rendering
  int missing = 0;  // of them, with no blob near in ours
  int extra = 0;    // blobs of ours with none near in Qt's
  double worstMm = 0;
};

// Each blob of one rendering against the nearest of the other: the worst
// distance of their boxes' edges, and the blobs with no partner within
// half a millimetre.
Agreement Compare(const QImage &qt, const QImage &ours) {
  const std::vector<Blob> a = Blobs(qt), b = Blobs(ours);
  const double mmPerPixel = 25.4 / kRenderDpi;
  // 0.5 / 0.0423 is 11.8, cut to 11 pixels; a blob 12 pixels away has no partner.
  const int far = int(0.5 / mmPerPixel);
  Agreement result;
  const auto nearest = [](const Blob &blob, const std::vector<Blob> &others) {
    // Stays at INT_MAX when the other rendering has no blobs, so that each blob here counts as
    // missing or extra.
    int best = INT_MAX;
    for (const Blob &o : others)
      best = std::min(best, EdgeDistance(blob, o));
    return best;
  };
  for (const Blob &blob : a) {
    ++result.glyphs;
    const int d = nearest(blob, b);
    // A missing blob leaves worstMm alone, so a small worst distance means little unless missing
    // is zero too.
    if (d > far)
      ++result.missing;
    else
      result.worstMm = std::max(result.worstMm, d * mmPerPixel);
  }
  // The reverse pass is needed because the first looks only from Qt's blobs and would not notice
  // stray ink of ours.
  for (const Blob &blob : b)
    result.extra += nearest(blob, a) > far;
  return result;
}

bool Write(const QString &path, const QByteArray &bytes) {
  QFile f(path);
  // The file is closed, and so flushed, when f goes out of scope, before a reader is started on
  // it.
  return f.open(QIODevice::WriteOnly) && f.write(bytes) == bytes.size();
}

// Each case is drawn by the same callable through both PDF writers, and every reader renders both
// files. Readers are compared only with themselves, so their differing rasterisers do not matter
// much. A reader that is not installed skips the whole test.
TEST(PdfReaders, PlaceEveryGlyphWhereQtsPdfPutsIt) {
  for (const Reader &r : kReaders)
    if (QStandardPaths::findExecutable(r.program).isEmpty())
      GTEST_SKIP() << r.program.toStdString() << " is not installed";
  struct Case {
    const char *name;
    QString face;
    int size;
    bool bold, italic;
    QStringList lines;
    const char *embedded; // the font file's key the face must take
  };
  // The digits at the far end show up any drift in the advances: an error of only 0.0001 mm a dash
  // would shift them by 0.3 mm after 3000.
  const QString dashes = QStringLiteral("01") + QString(3000, u'-') + QStringLiteral("01");
  // IPAGothic gives /FontFile2 in the bold and italic case, yet /FontFile3 is expected in the
  // mixed-script one: there the key has to come from another face that fills in for characters.
  const Case cases[] = {
      {"TrueType", QStringLiteral("DejaVu Sans"), -16, false, false,
       {QStringLiteral("01-A 12:34 ÅéÑç"), QStringLiteral("ZZ-99 (x) {y}")}, "/FontFile2"},
      // Accented letters are composite glyphs: their parts go into the subset.
      {"TrueType composites", QStringLiteral("DejaVu Sans"), -16, false, false,
       {QStringLiteral("01éÅñçÿA 02éÅñçÿB")}, "/FontFile2"},
      {"CFF", QStringLiteral("Noto Sans CJK JP"), -16, false, false,
       {QStringLiteral("番号 01-02 テスト"), QStringLiteral("AB-12 漢字")}, "/FontFile3"},
      {"made-up bold and italic", QStringLiteral("IPAGothic"), 16, true, true,
       {QStringLiteral("01-23 番地"), QStringLiteral("AZ ==")}, "/FontFile2"},
      {"a run of 3000 dashes", QStringLiteral("DejaVu Sans"), -5, false, false, {dashes},
       "/FontFile2"},
      {"Arabic", QStringLiteral("DejaVu Sans"), -20, false, false,
       {QStringLiteral("سلام"), QStringLiteral("01 سلام 23")}, "/FontFile2"},
      {"CJK, Latin and Hangul", QStringLiteral("IPAGothic"), -16, false, false,
       {QStringLiteral("東京 Tokyo 서울 ソウル")}, "/FontFile3"},
  };
  QTemporaryDir dir;
  ASSERT_TRUE(dir.isValid());
  for (const Case &c : cases) {
    // Checked first because Qt would quietly substitute another face, and the case would then test
    // the wrong font. The failure is recorded and the other cases still run.
    if (!QFontDatabase::families().contains(c.face)) {
      ADD_FAILURE() << c.name << ": the face " << c.face.toStdString() << " is not installed";
      continue;
    }
    FontSpec font;
    font.face = c.face;
    font.size = c.size;
    font.bold = c.bold;
    font.italic = c.italic;
    const QtTextMeasurer measurer(kDpi);
    int width = 0;
    for (const QString &line : c.lines)
      width = std::max(width, measurer.TextWidth(font, line));
    const int lineHeight = measurer.TextHeight(font, c.lines[0]) + 8;
    const SheetDrawing draw = [&](Surface &target) {
      target.SetFont(font);
      target.SetFontColor(kBlack);
      target.SetBrushStyle(BrushStyle::Clear);
      for (int i = 0; i < c.lines.size(); ++i)
        target.TextOut(10, 6 + i * lineHeight, c.lines[i]);
    };
    // Text starts at 10, 6, so the frame adds 20 across and 12 down to leave the same margin on
    // the far sides. With a line height of 27, two lines start at 6 and 33 in a frame 66 high.
    const MetafileFrame frame =
        MakeMetafileFrame(width + 20, 12 + int(c.lines.size()) * lineHeight, kDpi);
    const QByteArray byQt = BuildPdf(draw, frame, SheetStyle{});
    QByteArray ours;
    WriteStreamedPdf([&](const char *d, qint64 n) { ours.append(d, n); }, draw, frame);
    EXPECT_TRUE(ours.contains(c.embedded)) << c.name;

    // The case's place in the array, which works only because c is a reference into it and not a
    // copy.
    const QString index = QString::number(&c - cases);
    const QString qtPath = dir.filePath("qt" + index + ".pdf"),
                  ourPath = dir.filePath("ours" + index + ".pdf");
    ASSERT_TRUE(Write(qtPath, byQt));
    ASSERT_TRUE(Write(ourPath, ours));
    for (const Reader &r : kReaders) {
      const QImage a = Rendered(r, qtPath), b = Rendered(r, ourPath);
      ASSERT_FALSE(a.isNull()) << c.name << " by Qt in " << r.name;
      ASSERT_FALSE(b.isNull()) << c.name << " in " << r.name;
      // Blobs are compared by pixel position, which means something only on pages of equal size.
      ASSERT_EQ(a.size(), b.size()) << c.name << " in " << r.name;
      const Agreement agreement = Compare(a, b);
      // Two blank pages would agree perfectly, so some ink is required. In the distance check
      // below, 2 pixels are 0.085 mm and pass the limit of 0.092 mm, while 3 are 0.127 mm and
      // fail.
      EXPECT_GT(agreement.glyphs, 0) << c.name << " in " << r.name;
      EXPECT_EQ(agreement.missing, 0) << c.name << " in " << r.name;
      EXPECT_EQ(agreement.extra, 0) << c.name << " in " << r.name;
      // A pixel of the rendering is 0.042 mm: one more for where the
      // readers' rasterisers put an edge.
      EXPECT_LE(agreement.worstMm, 0.05 + 25.4 / kRenderDpi) << c.name << " in " << r.name;
    }
  }
}

} // namespace
} // namespace tavolin
