// Printing through the local print service: the printer list, the printer
// choice of the command line, one page printed at true size on queues of
// different resolutions and paper (measured on the PostScript that reaches
// the queue's file device, rendered at the queue's own dots), the text size
// on paper, and every way a job can fail.
//
// Needs the print service of scripts/print-service.sh, which test.sh starts:
// CUPS_SERVER names its socket and TAVOLIN_CUPS_OUT the folder its queues
// print into. Without them every test here skips and says why; the
// machine's own print service is never used. Tests take a lock on the
// output folder because the queues and their output files are shared.

#include "cmdline/commandline.h"
#include "hex/hexgrid.h"
#include "output/outputerror.h"
#include "output/printing/calibration.h"
#include "output/printing/calibrationstore.h"
#include "output/printing/calibrationpage.h"
#include "output/printing/printeroutput.h"
#include "output/printing/qtprinting.h"
#include "output/raster/textfont.h"
#include "privateconfig.h"
#include "settings/scaling.h"
#include "settings/sheetsettings.h"
#include "settings/stylearguments.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QImage>
#include <QImageReader>
#include <QPainter>
#include <QPainterPath>
#include <QPrintEngine>
#include <QPrinterInfo>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <cmath>
#include <cups/cups.h>
#include <fcntl.h>
#include <functional>
#include <gtest/gtest.h>
#include <numeric>
#include <optional>
#include <sys/file.h>
#include <unistd.h>
#include <vector>

namespace tavolin {
namespace {

const QString kQueue = QStringLiteral("tavolin-test");            // 300 dpi, A4
const QString kWideQueue = QStringLiteral("tavolin-test-600x300"); // Letter
const QString kTitle = QStringLiteral("Tavolin");
constexpr double kMarginPt = 12; // the generic PostScript printer's margins
constexpr double kMmPerInch = 25.4;

QString OutputFolder() { return QString::fromLocal8Bit(qgetenv("TAVOLIN_CUPS_OUT")); }

// The PDF printers' devices get PDF, the others PostScript.
bool IsPdfPrinter(const QString &queue) {
  return queue.startsWith(QStringLiteral("tavolin-pdf"));
}

// The driverless queue's printer keeps each document it takes, PWG raster,
// in a folder of its own: its files are named by the printer, not by us.
bool IsDriverlessPrinter(const QString &queue) {
  return queue == QStringLiteral("tavolin-driverless");
}

bool IsRasterPrinter(const QString &queue) {
  return queue == QStringLiteral("tavolin-raster") || IsDriverlessPrinter(queue);
}

QString SpoolOf(const QString &queue) { return OutputFolder() + QLatin1Char('/') + queue; }

// Removes what a queue printed before.
void ClearOutputOf(const QString &queue) {
  if (IsDriverlessPrinter(queue)) {
    QDir spool(SpoolOf(queue));
    for (const QString &name : spool.entryList(QDir::Files))
      spool.remove(name);
  }
}

// The file a queue printed into; for the driverless queue, the one document
// in its printer's spool (empty when there is none or more than one, so that
// a job printed twice cannot pass).
QString OutputOf(const QString &queue) {
  if (IsDriverlessPrinter(queue)) {
    const QStringList files = QDir(SpoolOf(queue)).entryList(QDir::Files);
    return files.size() == 1 ? SpoolOf(queue) + QLatin1Char('/') + files.front()
                             : QString();
  }
  return OutputFolder() + QLatin1Char('/') + queue +
         (IsPdfPrinter(queue)      ? QStringLiteral(".pdf")
          : IsRasterPrinter(queue) ? QStringLiteral(".pwg")
                                   : QStringLiteral(".ps"));
}

// What is missing for talking to the queues, empty when nothing is.
QString MissingQueues() {
  // Jobs and queues of these tests go to the tests' own service only.
  if (qEnvironmentVariableIsEmpty("CUPS_SERVER") || OutputFolder().isEmpty())
    return QStringLiteral("no print service of the tests' own (CUPS_SERVER and "
                          "TAVOLIN_CUPS_OUT are set by test.sh)");
  const QStringList names = QPrinterInfo::availablePrinterNames();
  for (const QString &q : {kQueue, kWideQueue, QStringLiteral("tavolin-reject"),
                           QStringLiteral("tavolin-stopped"),
                           QStringLiteral("tavolin-broken")})
    if (!names.contains(q))
      return QStringLiteral("no print queue %1 (see scripts/print-service.sh)")
          .arg(q);
  return {};
}

// What is missing for reading back what the queues print.
QString MissingOutput() {
  if (access(QFile::encodeName(OutputFolder()).constData(), R_OK | W_OK | X_OK) != 0)
    return QStringLiteral("the queues' output folder %1 is not ours to read")
        .arg(OutputFolder());
  if (QStandardPaths::findExecutable(QStringLiteral("gs")).isEmpty())
    return QStringLiteral("no ghostscript (gs) to render the printed pages");
  return {};
}

#define REQUIRE_OUTPUT()                                                       \
  if (const QString missing = MissingOutput(); !missing.isEmpty())            \
  GTEST_SKIP() << missing.toStdString()

class PrintingTest : public ::testing::Test {
protected:
  void SetUp() override {
    const QString missing = MissingQueues();
    if (!missing.isEmpty())
      GTEST_SKIP() << missing.toStdString();
    // Queues and output files are shared with other test processes.
    if (MissingOutput().isEmpty()) {
      const QByteArray lock = QFile::encodeName(OutputFolder() + "/.lock");
      lockFd_ = open(lock.constData(), O_RDWR | O_CREAT, 0600);
      ASSERT_GE(lockFd_, 0);
      ASSERT_EQ(flock(lockFd_, LOCK_EX), 0);
    }
  }
  void TearDown() override {
    if (lockFd_ >= 0)
      close(lockFd_);
  }

  // A fresh printing system with the queue current, its output cleared.
  std::unique_ptr<QtPrinting> PrintingOn(const QString &queue) {
    auto printing = std::make_unique<QtPrinting>();
    EXPECT_TRUE(printing->SelectPrinter(queue));
    ClearOutputOf(queue);
    QFile::remove(OutputOf(queue));
    printing->SetJobWatchTime(30000);
    return printing;
  }

private:
  int lockFd_ = -1;
};

// ---------------------------------------------------------------------------
// The printed page as pixels.

struct Page {
  QImage image; // Format_Grayscale8, top row first
  double dpiX = 0, dpiY = 0;
  QByteArray postScript;
};

// The first page of a PWG raster file (8-bit samples), as grey levels of its
// first colour; the number of pages in `pages`.
std::optional<Page> ReadPwgRaster(const QByteArray &data, int *pages) {
  constexpr int kHeader = 1796;
  const auto u32 = [&data](qsizetype at) {
    const auto *b = reinterpret_cast<const uchar *>(data.constData() + at);
    return quint32(b[0]) << 24 | quint32(b[1]) << 16 | quint32(b[2]) << 8 | b[3];
  };
  if (!data.startsWith("RaS2"))
    return std::nullopt;
  Page page;
  *pages = 0;
  qsizetype pos = 4;
  while (pos + kHeader <= data.size()) {
    const qsizetype h = pos;
    pos += kHeader;
    const int width = int(u32(h + 372)), height = int(u32(h + 376));
    const int bytesPerPixel = int(u32(h + 388)) / 8;
    const int bytesPerLine = int(u32(h + 392));
    if (bytesPerPixel < 1 || width <= 0 || height <= 0)
      return std::nullopt;
    QImage image;
    if (*pages == 0) {
      image = QImage(width, height, QImage::Format_Grayscale8);
      page.dpiX = u32(h + 276);
      page.dpiY = u32(h + 280);
    }
    // Each line: a repeat count, then runs of one pixel repeated or literal.
    QByteArray line;
    for (int y = 0; y < height;) {
      if (pos >= data.size())
        return std::nullopt;
      const int repeat = uchar(data[pos++]) + 1;
      line.clear();
      while (line.size() < bytesPerLine && pos < data.size()) {
        const int n = uchar(data[pos++]);
        if (n < 128) {
          const QByteArray pixel = data.mid(pos, bytesPerPixel);
          pos += bytesPerPixel;
          for (int i = 0; i <= n; ++i)
            line += pixel;
        } else {
          line += data.mid(pos, qsizetype(257 - n) * bytesPerPixel);
          pos += qsizetype(257 - n) * bytesPerPixel;
        }
      }
      for (int r = 0; r < repeat && y < height; ++r, ++y)
        if (!image.isNull())
          for (int x = 0; x < width; ++x)
            image.scanLine(y)[x] = uchar(line.at(qsizetype(x) * bytesPerPixel));
    }
    if (*pages == 0)
      page.image = image;
    ++*pages;
  }
  return page;
}

// Renders the queue's PostScript without naming a resolution, so the page
// device takes the one the queue's own setup code asks for; PDF, which names
// none, at `pdfDpi`.
std::optional<Page> Render(const QString &queue, int pdfDpi = 300) {
  Page page;
  QFile ps(OutputOf(queue));
  if (!ps.open(QIODevice::ReadOnly))
    return std::nullopt;
  page.postScript = ps.readAll();
  if (IsRasterPrinter(queue)) {
    int pages = 0;
    std::optional<Page> raster = ReadPwgRaster(page.postScript, &pages);
    if (!raster || pages != 1)
      return std::nullopt;
    raster->postScript = page.postScript;
    return raster;
  }
  QTemporaryDir dir;
  const QString png = dir.filePath(QStringLiteral("page.png"));
  QProcess gs;
  QStringList args = {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray",
                      "-sOutputFile=" + png};
  if (IsPdfPrinter(queue))
    args << QStringLiteral("-r%1").arg(pdfDpi);
  gs.start(QStringLiteral("gs"), args << OutputOf(queue));
  if (!gs.waitForFinished(60000) || gs.exitCode() != 0)
    return std::nullopt;
  QImageReader::setAllocationLimit(512); // MB: A4 at 600 dpi, as 32 bits
  if (!page.image.load(png))
    return std::nullopt;
  page.image = page.image.convertToFormat(QImage::Format_Grayscale8);
  page.dpiX = page.image.dotsPerMeterX() * 0.0254;
  page.dpiY = page.image.dotsPerMeterY() * 0.0254;
  return page;
}

// Every page of a PostScript or PDF queue's output, as Render() makes the
// first.
std::vector<Page> RenderPages(const QString &queue, int pdfDpi = 300) {
  QTemporaryDir dir;
  QProcess gs;
  QStringList args = {"-q", "-dNOPAUSE", "-dBATCH", "-dSAFER", "-sDEVICE=pnggray",
                      "-sOutputFile=" + dir.filePath(QStringLiteral("page%03d.png"))};
  if (IsPdfPrinter(queue))
    args << QStringLiteral("-r%1").arg(pdfDpi);
  gs.start(QStringLiteral("gs"), args << OutputOf(queue));
  std::vector<Page> pages;
  if (!gs.waitForFinished(120000) || gs.exitCode() != 0)
    return pages;
  QImageReader::setAllocationLimit(512);
  for (const QString &name : QDir(dir.path()).entryList({"page*.png"}, QDir::Files, QDir::Name)) {
    Page page;
    if (!page.image.load(dir.filePath(name)))
      return {};
    page.image = page.image.convertToFormat(QImage::Format_Grayscale8);
    page.dpiX = page.image.dotsPerMeterX() * 0.0254;
    page.dpiY = page.image.dotsPerMeterY() * 0.0254;
    pages.push_back(std::move(page));
  }
  return pages;
}

bool Dark(const QImage &image, int x, int y) { return image.constScanLine(y)[x] < 128; }

// Centres (in pixels, continuous) of the dark runs along one column or row.
std::vector<double> Runs(const QImage &image, bool alongColumn, int at, int from,
                         int to) {
  std::vector<double> centres;
  int start = -1;
  for (int i = from; i <= to; ++i) {
    const bool dark = i < to && (alongColumn ? Dark(image, at, i) : Dark(image, i, at));
    if (dark && start < 0)
      start = i;
    if (!dark && start >= 0) {
      centres.push_back((start + i) / 2.0); // [start, i) covers start .. i
      start = -1;
    }
  }
  return centres;
}

// Least-squares line through (k, v[k]): offset and step.
struct Fit {
  double offset, step, worst; // worst: largest distance of a point
};

Fit FitLine(const std::vector<double> &v) {
  const double n = double(v.size());
  double sk = 0, sv = 0, skk = 0, skv = 0;
  for (size_t k = 0; k < v.size(); ++k) {
    sk += k;
    sv += v[k];
    skk += double(k) * k;
    skv += k * v[k];
  }
  const double step = (n * skv - sk * sv) / (n * skk - sk * sk);
  const double offset = (sv - step * sk) / n;
  double worst = 0;
  for (size_t k = 0; k < v.size(); ++k)
    worst = std::max(worst, std::abs(v[k] - (offset + step * k)));
  return {offset, step, worst};
}

double Mm(double pixels, double dpi) { return pixels / dpi * kMmPerInch; }

// Everything measured of a printed sheet of hexes, in millimetres from the
// paper's top-left corner.
struct SheetMeasure {
  double top = 0, left = 0;       // where the grid starts
  double rowPitch = 0;            // centre to centre, within a column
  double colPitch = 0;            // between neighbouring columns, across
  double worstMm = 0;             // largest deviation of an edge from its fit
  int rows = 0, columns = 0;      // edges seen on the two scan lines
  double rightGap = 0, bottomGap = 0; // printable edge to the last ink
  bool inkOutsidePrintable = false;
  // The darkest line along an edge of the printable area, within 1 mm of
  // it, as the share of its length that is dark: a frame round the page is
  // nearly 1, the grid's own edges cross such a line or cover a third of it.
  double edgeLine = 0;
};

// The grid of flat-topped hexes in columns: column 0's horizontal edges lie
// at y = k * rowPitch through the column's middle; at a quarter of a row
// pitch below the top, the slanted edges cross at x = (k + 1/6) * colPitch.
SheetMeasure Measure(const Page &page, double nominalPitchMm,
                     double marginPt = kMarginPt, double marginTopPt = -1) {
  const QImage &im = page.image;
  if (marginTopPt < 0)
    marginTopPt = marginPt;
  const double ox = marginPt / 72 * page.dpiX, oy = marginTopPt / 72 * page.dpiY;
  const double rowPx = nominalPitchMm / kMmPerInch * page.dpiY;
  const double colPx = nominalPitchMm * std::sqrt(3.0) / 2 / kMmPerInch * page.dpiX;
  const int right = int(std::lround(im.width() - ox));   // printable edges
  const int bottom = int(std::lround(im.height() - oy));

  SheetMeasure m;
  const int midColumn0 = int(ox + colPx * 2 / 3);
  const std::vector<double> ys = Runs(im, true, midColumn0, 0, im.height());
  const int quarterRow = int(oy + rowPx / 4);
  const std::vector<double> xs = Runs(im, false, quarterRow, 0, im.width());
  m.rows = int(ys.size());
  m.columns = int(xs.size());
  if (ys.size() < 3 || xs.size() < 3)
    return m;
  const Fit fy = FitLine(ys), fx = FitLine(xs);
  m.rowPitch = Mm(fy.step, page.dpiY);
  m.colPitch = Mm(fx.step, page.dpiX);
  m.top = Mm(fy.offset, page.dpiY);
  m.left = Mm(fx.offset - fx.step / 6, page.dpiX);
  m.worstMm = std::max(Mm(fy.worst, page.dpiY), Mm(fx.worst, page.dpiX));

  int lastX = 0, lastY = 0;
  for (int y = 0; y < im.height(); ++y)
    for (int x = 0; x < im.width(); ++x)
      if (Dark(im, x, y)) {
        lastX = std::max(lastX, x);
        lastY = std::max(lastY, y);
        if (x < int(ox) - 1 || y < int(oy) - 1 || x > right || y > bottom)
          m.inkOutsidePrintable = true;
      }
  m.rightGap = Mm(right - lastX, page.dpiX);
  m.bottomGap = Mm(bottom - lastY, page.dpiY);

  const int reachX = int(page.dpiX / kMmPerInch), reachY = int(page.dpiY / kMmPerInch);
  const auto darkShare = [&](bool vertical, int at) {
    const int length = vertical ? im.height() : im.width();
    if (at < 0 || at >= (vertical ? im.width() : im.height()))
      return 0.0;
    int dark = 0;
    for (int i = 0; i < length; ++i)
      dark += vertical ? Dark(im, at, i) : Dark(im, i, at);
    return double(dark) / length;
  };
  for (int d = -reachX; d <= reachX; ++d)
    m.edgeLine = std::max({m.edgeLine, darkShare(true, int(ox) + d),
                           darkShare(true, right + d)});
  for (int d = -reachY; d <= reachY; ++d)
    m.edgeLine = std::max({m.edgeLine, darkShare(false, int(oy) + d),
                           darkShare(false, bottom + d)});
  return m;
}

// The Create command's page: the default sheet (hex edges only) at 25 mm.
void DrawSheet(Surface &page, int dpiX, int dpiY, int width, int height) {
  const Pitches p = PrinterScaling(HundredthsPitch(25, 0), dpiX, dpiY, HexLayout::FlatOdd);
  DrawHexGrid(page, 2147483647, 2147483647, HexLayout::FlatOdd, p.ColPitch, p.RowPitch, width,
              height, FontSpec{}, kNoNumbers, false, "01,02...", "01,02...",
              "", 0, 0, "", 0.0, PenStyle::Solid);
}

// What the print service recorded of a job: one attribute's first value as
// text (numbers in decimal, booleans 0 or 1), empty when it has none.
QString JobAttribute(int jobId, const char *name) {
  ipp_t *request = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
  char uri[HTTP_MAX_URI];
  httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr,
                   "localhost", ippPort(), "/jobs/%d", jobId);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name",
               nullptr, cupsUser());
  ippAddString(request, IPP_TAG_OPERATION, IPP_TAG_KEYWORD,
               "requested-attributes", nullptr, name);
  ipp_t *response = cupsDoRequest(CUPS_HTTP_DEFAULT, request, "/");
  QString value;
  if (ipp_attribute_t *attr = ippFindAttribute(response, name, IPP_TAG_ZERO)) {
    switch (ippGetValueTag(attr)) {
    case IPP_TAG_INTEGER:
    case IPP_TAG_ENUM:
    case IPP_TAG_BOOLEAN:
      value = QString::number(ippGetInteger(attr, 0));
      break;
    case IPP_TAG_RANGE: {
      int upper = 0;
      const int lower = ippGetRange(attr, 0, &upper);
      value = QStringLiteral("%1-%2").arg(lower).arg(upper);
      break;
    }
    default:
      value = QString::fromUtf8(ippGetString(attr, 0, nullptr));
    }
  }
  ippDelete(response);
  return value;
}

// ---------------------------------------------------------------------------

TEST_F(PrintingTest, ListsThePrintersInTheServiceOrderWithoutInventingADefault) {
  QtPrinting printing;
  const QStringList names = printing.Names();
  EXPECT_EQ(names, QPrinterInfo::availablePrinterNames());
  EXPECT_LT(names.indexOf(kQueue), names.indexOf(kWideQueue));
  if (QPrinterInfo::defaultPrinterName().isEmpty())
    EXPECT_EQ(printing.CurrentIndex(), -1); // Qt itself would take the first
  else
    EXPECT_EQ(names.value(printing.CurrentIndex()), QPrinterInfo::defaultPrinterName());
}

struct PaperCase {
  const char *queue;
  QPageSize::PageSizeId paper;
};

TEST_F(PrintingTest, ChoosingAPrinterTakesItsPaperAndPrintableArea) {
  for (const PaperCase &c : {PaperCase{"tavolin-test", QPageSize::A4},
                             PaperCase{"tavolin-test-600x300", QPageSize::Letter}}) {
    SCOPED_TRACE(c.queue);
    QtPrinting printing;
    const int index = int(printing.Names().indexOf(c.queue));
    printing.SetCurrentIndex(index);
    EXPECT_EQ(printing.CurrentIndex(), index);
    const QPrinter &printer = printing.CurrentPrinter();
    EXPECT_EQ(printer.printerName(), c.queue);
    EXPECT_EQ(printer.pageLayout().pageSize().id(), c.paper);
    EXPECT_EQ(printer.pageLayout().margins(QPageLayout::Point),
              QMarginsF(kMarginPt, kMarginPt, kMarginPt, kMarginPt));
    EXPECT_FALSE(printer.fullPage());
  }
}

// A queue's whole name, compared as the print service compares names
// (ignoring the case of A to Z), chooses that queue even where other names
// hold it; any other name is looked for inside the names, case-sensitively,
// and the last printer holding it wins.
TEST_F(PrintingTest, CommandLineChoosesTheQueueOfThatNameElseTheLastHoldingIt) {
  const struct {
    const char *name;
    const char *chosen; // nullptr: the current printer stays
    int notes;
  } cases[] = {
      {"tavolin-test", "tavolin-test", 0},         // also part of tavolin-test-600x300
      {"TAVOLIN-TEST", "tavolin-test", 0},         // as the print service compares
      {"Tavolin-Test-600X300", "tavolin-test-600x300", 0},
      {"600x3", "tavolin-test-600x300", 0},        // a part: case-sensitive
      {"600X3", nullptr, 1},
      {"tavolin-test-", "tavolin-test-600x300", 0},
  };
  for (const auto &c : cases) {
    SCOPED_TRACE(c.name);
    QtPrinting printing;
    ASSERT_TRUE(printing.SelectPrinter(QStringLiteral("tavolin-fit")));
    const QStringList line = {"/SET", "T", "F", "XY", "D", "01", "01", "", "0", "0",
                              "PRN", QString::fromUtf8(c.name), "25", "0", "0"};
    SheetSettings s;
    const QList<CommandLineNote> notes = ApplyCommandLine(line, s, printing, u'.');
    EXPECT_EQ(int(notes.size()), c.notes);
    const QString chosen = c.chosen ? QString::fromUtf8(c.chosen) : QStringLiteral("tavolin-fit");
    EXPECT_EQ(printing.Names().value(printing.CurrentIndex()), chosen);
    EXPECT_EQ(printing.CurrentPrinter().printerName(), chosen);
    if (c.chosen) {
      EXPECT_EQ(s.PrinterCombo, printing.Names().indexOf(chosen));
    }
  }
  QtPrinting printing;
  EXPECT_TRUE(printing.SelectPrinter(QStringLiteral("TAVOLIN-Test-600x300")));
  EXPECT_EQ(printing.CurrentPrinter().printerName(), kWideQueue);
}

TEST_F(PrintingTest, UnknownPrinterNamesChangeNothing) {
  QtPrinting printing;
  ASSERT_TRUE(printing.SelectPrinter(kQueue));
  EXPECT_FALSE(printing.SelectPrinter(QStringLiteral("no-such-queue")));
  QPrinter other(QPrinter::HighResolution);
  other.setPrinterName(QStringLiteral("no-such-queue")); // Qt keeps its own
  other.setOutputFileName(QStringLiteral("/tmp/a.pdf"));
  EXPECT_FALSE(printing.AdoptPrinter(other));
  EXPECT_EQ(printing.CurrentPrinter().printerName(), kQueue);
  EXPECT_EQ(printing.Names().value(printing.CurrentIndex()), kQueue);
}

TEST_F(PrintingTest, AdoptsThePrinterAndSettingsOfAConfirmedDialog) {
  QtPrinting printing;
  ASSERT_TRUE(printing.SelectPrinter(kQueue));
  QPrinter chosen(QPrinter::HighResolution);
  chosen.setPrinterName(kWideQueue);
  chosen.setPageSize(QPageSize(QPageSize::Legal));
  chosen.setPageOrientation(QPageLayout::Landscape);
  chosen.setCopyCount(3);
  ASSERT_TRUE(printing.AdoptPrinter(chosen));
  EXPECT_EQ(printing.Names().value(printing.CurrentIndex()), kWideQueue);
  const QPrinter &current = printing.CurrentPrinter();
  EXPECT_EQ(current.printerName(), kWideQueue);
  EXPECT_EQ(current.pageLayout().pageSize().id(), QPageSize::Legal);
  EXPECT_EQ(current.pageLayout().orientation(), QPageLayout::Landscape);
  EXPECT_EQ(current.copyCount(), 3);

  // The dialog run on the current printer itself changes it in place.
  printing.CurrentPrinter().setPrinterName(kQueue);
  ASSERT_TRUE(printing.AdoptPrinter(printing.CurrentPrinter()));
  EXPECT_EQ(printing.Names().value(printing.CurrentIndex()), kQueue);
}

struct SheetCase {
  const char *queue;
  double dpiX, dpiY;       // the queue's dots
  double paperWpt, paperHpt; // its default paper
};

TEST_F(PrintingTest, PrintsTheSheetAtTrueSizeFromThePrintableTopLeft) {
  REQUIRE_OUTPUT();
  const SheetCase cases[] = {
      {"tavolin-test", 300, 300, 595, 842},
      {"tavolin-test-600x300", 600, 300, 612, 792},
  };
  for (const SheetCase &c : cases) {
    SCOPED_TRACE(c.queue);
    auto printing = PrintingOn(c.queue);
    int lx = 0, ly = 0, width = 0, height = 0;
    printing->PrintOnePage(kTitle, [&](Surface &page, int dx, int dy, int w, int h) {
      lx = dx, ly = dy, width = w, height = h;
      DrawSheet(page, dx, dy, w, h);
    });
    // Qt has one resolution for both axes: the finer of the queue's.
    EXPECT_EQ(lx, int(std::max(c.dpiX, c.dpiY)));
    EXPECT_EQ(ly, lx);
    EXPECT_EQ(width, std::lround((c.paperWpt - 2 * kMarginPt) / 72 * lx));
    EXPECT_EQ(height, std::lround((c.paperHpt - 2 * kMarginPt) / 72 * ly));
    EXPECT_GT(printing->LastJobId(), 0);

    const std::optional<Page> page = Render(c.queue);
    ASSERT_TRUE(page) << "no readable output from " << c.queue;
    EXPECT_TRUE(page->postScript.contains("%%Title: (Tavolin)"));
    EXPECT_NEAR(page->dpiX, c.dpiX, 0.5);
    EXPECT_NEAR(page->dpiY, c.dpiY, 0.5);
    EXPECT_NEAR(page->image.width(), c.paperWpt / 72 * c.dpiX, 1.5);
    EXPECT_NEAR(page->image.height(), c.paperHpt / 72 * c.dpiY, 1.5);

    const SheetMeasure m = Measure(*page, 25);
    const double marginMm = kMarginPt / 72 * kMmPerInch;
    std::printf("[ measured ] %s: %dx%d dots, grid at (%.3f, %.3f) mm, "
                "row pitch %.4f mm over %d edges, column pitch %.4f mm over "
                "%d edges, worst edge %.3f mm, ink to the printable right/"
                "bottom edge %.2f/%.2f mm\n",
                c.queue, page->image.width(), page->image.height(), m.left,
                m.top, m.rowPitch, m.rows, m.colPitch, m.columns, m.worstMm,
                m.rightGap, m.bottomGap);
    EXPECT_GE(m.rows, 10);
    EXPECT_GE(m.columns, 8);
    EXPECT_NEAR(m.rowPitch, 25, 0.1);
    EXPECT_NEAR(m.colPitch, 25 * std::sqrt(3.0) / 2, 0.1);
    // Centres of neighbours in adjacent columns: half a row down, one across.
    EXPECT_NEAR(std::hypot(m.colPitch, m.rowPitch / 2), 25, 0.1);
    EXPECT_NEAR(m.top, marginMm, 0.1);
    EXPECT_NEAR(m.left, marginMm, 0.1);
    EXPECT_LT(m.worstMm, 0.2);
    // The grid fills the printable area and is cut at its edges.
    EXPECT_FALSE(m.inkOutsidePrintable);
    EXPECT_LT(m.rightGap, 25.0 / 2);
    EXPECT_LT(m.bottomGap, 25.0 / 2);
  }
}

// Queues whose own defaults would fit the page to the sheet, turn it,
// mirror it, frame it, put two pages on one sheet or make a booklet of it,
// print only even pages or page 2, or hold it; PDF printers with some of
// those; and a printer without margins whose A4 is a fraction of a point
// smaller than Qt's: the sheet must come out once, at true size, upright,
// from the printable area's top-left, with nothing drawn round it.
struct DefaultsCase {
  const char *queue;
  double dpi;
  double marginPt, marginTopPt;
  double paperHeightPt; // the queue's A4
};

TEST_F(PrintingTest, QueueDefaultsNeitherScaleNorTurnNorFrameTheSheet) {
  REQUIRE_OUTPUT();
  const DefaultsCase cases[] = {
      {"tavolin-fit", 300, kMarginPt, kMarginPt, 842},       // print-scaling / fit-to-page
      {"tavolin-landscape", 300, kMarginPt, kMarginPt, 842}, // orientation-requested 4
      {"tavolin-turned", 300, kMarginPt, kMarginPt, 842},    // landscape=true
      {"tavolin-turned-mirror", 300, kMarginPt, kMarginPt, 842}, // and mirror
      {"tavolin-2up", 300, kMarginPt, kMarginPt, 842}, // number-up 2 btrl, single border, mirror
      {"tavolin-booklet", 300, kMarginPt, kMarginPt, 842},
      {"tavolin-even", 300, kMarginPt, kMarginPt, 842},      // page-set even
      {"tavolin-range2", 300, kMarginPt, kMarginPt, 842},    // page-ranges 2
      {"tavolin-border", 300, kMarginPt, kMarginPt, 842},    // double-thick
      {"tavolin-layout", 300, kMarginPt, kMarginPt, 842},    // everything else
      {"tavolin-held", 300, kMarginPt, kMarginPt, 842},      // job-hold-until indefinite
      {"tavolin-pdf", 300, 18, 36, 842}, // landscape, even pages, page 2
      {"tavolin-raster", 600, 0, 0, 841.89}, // landscape, even, page 2, booklet
      // Driverless, the same defaults; its printer's A4 margins are 3.4 mm
      // across and 6.35 mm down.
      {"tavolin-driverless", 600, 9.6378, 18, 841.89},
      {"tavolin-nomargin", 600, 0, 0, 841.89}, // 595.28 x 841.89 pt, no margins
  };
  for (const DefaultsCase &c : cases) {
    SCOPED_TRACE(c.queue);
    if (QPrinterInfo::printerInfo(c.queue).isNull()) {
      ADD_FAILURE() << "no queue " << c.queue
                    << " (see scripts/print-service.sh)";
      continue;
    }
    auto printing = PrintingOn(c.queue);
    QStringList held;
    printing->SetHeldNotice([&](const QString &text) { held << text; });
    // The sheet with a black dot in the left half of hex 01-01, clear of the
    // lines Measure scans: a mirrored sheet would have it at the right.
    try {
      printing->PrintOnePage(kTitle, [](Surface &page, int dx, int dy, int w, int h) {
        DrawSheet(page, dx, dy, w, h);
        const double row = 25 / kMmPerInch * dy, col = 25 * std::sqrt(3.0) / 2 / kMmPerInch * dx;
        const int r = int(row / 12);
        page.SetBrushColor(kBlack);
        page.SetBrushStyle(BrushStyle::Solid);
        page.Ellipse(int(col / 3) - r, int(row / 2) - r, int(col / 3) + r, int(row / 2) + r);
      });
    } catch (const OutputError &e) {
      ADD_FAILURE() << "not printed: " << e.what();
      continue;
    }
    const int job = printing->LastJobId();
    ASSERT_GT(job, 0);
    EXPECT_TRUE(held.isEmpty()) << held.value(0).toStdString();
    EXPECT_EQ(JobAttribute(job, "document-name-supplied"), kTitle);
    EXPECT_EQ(JobAttribute(job, "print-scaling"), "none");
    EXPECT_EQ(JobAttribute(job, "number-up"), "1");
    EXPECT_EQ(JobAttribute(job, "orientation-requested"), "3"); // portrait
    EXPECT_EQ(JobAttribute(job, "job-impressions-completed"), "1");

    const std::optional<Page> page = Render(c.queue, int(c.dpi));
    ASSERT_TRUE(page) << "no readable output from " << c.queue;
    // Portrait A4 at the queue's dots, to within a point: neither turned nor
    // shrunk onto half a sheet.
    EXPECT_NEAR(page->dpiX, c.dpi, 0.5);
    EXPECT_NEAR(page->image.width(), 595.28 / 72 * c.dpi, c.dpi / 72 + 1);
    EXPECT_NEAR(page->image.height(), 841.89 / 72 * c.dpi, c.dpi / 72 + 1);

    // The rendered page is the document's, whole points high; the sheet's top
    // lies the difference below the picture's top.
    const double sheetTopPt = page->image.height() / page->dpiY * 72 - c.paperHeightPt;
    const SheetMeasure m = Measure(*page, 25, c.marginPt, sheetTopPt + c.marginTopPt);
    const double marginMm = c.marginPt / 72 * kMmPerInch;
    const double topMm = (sheetTopPt + c.marginTopPt) / 72 * kMmPerInch;
    std::printf("[ measured ] %s: grid at (%.3f, %.3f) mm, printable area at "
                "(%.3f, %.3f) mm; row pitch %.4f mm over %d edges, column pitch "
                "%.4f mm over %d edges; darkest line along an edge %.0f %%\n",
                c.queue, m.left, m.top, marginMm, topMm, m.rowPitch, m.rows,
                m.colPitch, m.columns, m.edgeLine * 100);
    EXPECT_GE(m.rows, 10);
    EXPECT_GE(m.columns, 8);
    EXPECT_NEAR(m.rowPitch, 25, 0.05);
    EXPECT_NEAR(m.colPitch, 25 * std::sqrt(3.0) / 2, 0.05);
    // Upright: the grid starts at the top-left; a sheet turned half round
    // would start at the bottom-right, one turned a quarter would have its
    // pitches swapped.
    EXPECT_NEAR(m.top, topMm, 0.1);
    EXPECT_NEAR(m.left, marginMm, 0.1);
    const double dotX = c.marginPt / 72 * page->dpiX + m.colPitch / 3 / kMmPerInch * page->dpiX;
    const double dotY = (sheetTopPt + c.marginTopPt) / 72 * page->dpiY +
                        m.rowPitch / 2 / kMmPerInch * page->dpiY;
    EXPECT_TRUE(Dark(page->image, int(dotX), int(dotY))) << "mirrored or turned";
    EXPECT_FALSE(m.inkOutsidePrintable);
    EXPECT_LT(m.edgeLine, 0.6) << "a frame round the sheet";
    EXPECT_LT(m.rightGap, 25.0 / 2);
    EXPECT_LT(m.bottomGap, 25.0 / 2);
  }
}

// Options chosen in the print dialog that would print the page smaller or not
// at all are not sent; those that do not touch the scale are.
TEST_F(PrintingTest, DialogChoicesCannotImposeOrSkipThePage) {
  REQUIRE_OUTPUT();
  auto printing = PrintingOn(kQueue);
  QPrinter chosen(QPrinter::HighResolution);
  chosen.setPrinterName(kQueue);
  ASSERT_TRUE(printing->AdoptPrinter(chosen));
  QPrinter &printer = printing->CurrentPrinter();
  ASSERT_NE(printer.printEngine(), nullptr);
  // What Qt's dialog leaves for its CUPS engine after "Pages per sheet: 2",
  // "Pages from 2 to 3" and "Page set: even".
  printer.printEngine()->setProperty(
      QPrintEngine::PrintEnginePropertyKey(0xfe00),
      QStringList{"number-up", "2", "number-up-layout", "btlr", "page-ranges",
                  "2-3", "page-set", "even", "job-priority", "60"});
  printing->PrintOnePage(kTitle, DrawSheet);
  const int job = printing->LastJobId();
  ASSERT_GT(job, 0);
  EXPECT_EQ(JobAttribute(job, "number-up"), "1");
  EXPECT_EQ(JobAttribute(job, "page-ranges"), "1-1");
  EXPECT_EQ(JobAttribute(job, "page-set"), "all");
  EXPECT_EQ(JobAttribute(job, "job-priority"), "60"); // the rest is kept
  const std::optional<Page> page = Render(kQueue);
  ASSERT_TRUE(page) << "nothing printed";
  const SheetMeasure m = Measure(*page, 25);
  EXPECT_NEAR(m.rowPitch, 25, 0.05);
  EXPECT_NEAR(m.top, kMarginPt / 72 * kMmPerInch, 0.1);
}

// A page drawn landscape is sent as landscape, so that a queue printing
// portrait by default does not turn it: the grid runs along the sheet's long
// side from the top-left of the page as drawn.
TEST_F(PrintingTest, ALandscapePageComesOutLandscape) {
  REQUIRE_OUTPUT();
  // Also on queues whose own default is the older landscape=true (and a
  // mirror): it must neither turn the page further nor mirror it.
  for (const char *queue : {"tavolin-test", "tavolin-turned", "tavolin-turned-mirror"}) {
    SCOPED_TRACE(queue);
    auto printing = PrintingOn(queue);
    printing->CurrentPrinter().setPageOrientation(QPageLayout::Landscape);
    int width = 0, height = 0;
    printing->PrintOnePage(kTitle, [&](Surface &page, int dx, int dy, int w, int h) {
      width = w, height = h;
      DrawSheet(page, dx, dy, w, h);
    });
    EXPECT_GT(width, height);
    EXPECT_EQ(JobAttribute(printing->LastJobId(), "orientation-requested"), "4");
    const std::optional<Page> page = Render(queue);
    ASSERT_TRUE(page);
    Page upright = *page;
    // A portrait sheet carries the page turned a quarter anticlockwise (IPP's
    // landscape): turn it back.
    if (upright.image.height() > upright.image.width())
      upright.image = upright.image.transformed(QTransform().rotate(90));
    const SheetMeasure m = Measure(upright, 25);
    std::printf("[ measured ] landscape on %s: %dx%d dots, grid at (%.3f, %.3f) mm, "
                "row pitch %.4f, column pitch %.4f mm\n",
                queue, page->image.width(), page->image.height(), m.left, m.top,
                m.rowPitch, m.colPitch);
    EXPECT_NEAR(m.rowPitch, 25, 0.05);
    EXPECT_NEAR(m.colPitch, 25 * std::sqrt(3.0) / 2, 0.05);
    EXPECT_NEAR(m.top, kMarginPt / 72 * kMmPerInch, 0.1);
    EXPECT_NEAR(m.left, kMarginPt / 72 * kMmPerInch, 0.1);
    EXPECT_FALSE(m.inkOutsidePrintable);
  }
}

// The paper a poster is laid out on is the queue's own printable area; the
// orientation is the user's once a confirmed print dialog changed it, until
// another printer is chosen.
TEST_F(PrintingTest, APosterTakesTheQueuesPaperAndTheDialogsOrientation) {
  auto printing = PrintingOn(kWideQueue);
  PrinterPaper paper = printing->CurrentPaper();
  const double marginMm = kMarginPt / 72 * kMmPerInch;
  EXPECT_NEAR(paper.paper.sizeMm.width(), 215.9, 0.1); // Letter
  EXPECT_NEAR(paper.paper.sizeMm.height(), 279.4, 0.1);
  EXPECT_NEAR(paper.paper.marginsMm.left(), marginMm, 0.01);
  EXPECT_NEAR(paper.paper.marginsMm.bottom(), marginMm, 0.01);
  EXPECT_FALSE(paper.chosen);

  printing->CurrentPrinter().setCopyCount(2); // confirmed without turning
  ASSERT_TRUE(printing->AdoptPrinter(printing->CurrentPrinter()));
  EXPECT_FALSE(printing->CurrentPaper().chosen);
  printing->CurrentPrinter().setPageOrientation(QPageLayout::Landscape);
  ASSERT_TRUE(printing->AdoptPrinter(printing->CurrentPrinter()));
  paper = printing->CurrentPaper();
  EXPECT_EQ(paper.chosen, QPageLayout::Landscape);
  EXPECT_NEAR(paper.paper.sizeMm.width(), 215.9, 0.1) << "still upright";
  printing->CurrentPrinter().setPageOrientation(QPageLayout::Portrait);
  ASSERT_TRUE(printing->AdoptPrinter(printing->CurrentPrinter()));
  EXPECT_EQ(printing->CurrentPaper().chosen, QPageLayout::Portrait);

  ASSERT_TRUE(printing->SelectPrinter(kQueue));
  EXPECT_FALSE(printing->CurrentPaper().chosen);
}

// The edges of a 25 mm grid on one page of a poster, as dark runs: down
// through the middle of a column's flat edges, and across a quarter row off
// a flat edge, where the slanted edges of every column cross one column
// pitch apart; both within the part of the sheet the page shows. x and y
// place a point of the sheet (mm from its corner) on the page, in dots.
struct GridRuns {
  std::vector<double> down, across;
};
GridRuns PosterPageRuns(const QImage &image, const PosterPage &part,
                        const std::function<double(double)> &x,
                        const std::function<double(double)> &y) {
  const double colMm = 25 * std::sqrt(3.0) / 2;
  const int column = int(std::ceil(part.sheetMm.left() / colMm));
  const double quarterRow = (std::ceil((part.sheetMm.top() / 25 - 0.25) * 2) / 2 + 0.25) * 25;
  return {Runs(image, true, int(x((column + 2.0 / 3) * colMm)),
               int(std::ceil(y(part.sheetMm.top()))) + 2, int(y(part.sheetMm.bottom())) - 2),
          Runs(image, false, int(y(quarterRow)), int(std::ceil(x(part.sheetMm.left()))) + 2,
               int(x(part.sheetMm.right())) - 2)};
}

// A sheet of columns and rows larger than the paper: as many pages as the
// layout has, in the orientation that needs fewer, every one of them printed
// (also on queues that would print only one page of a job, or turn it) and
// at true size: the grid's pitch measured on each page within its tile.
TEST_F(PrintingTest, APosterPrintsEveryPageAtTrueSize) {
  REQUIRE_OUTPUT();
  const struct {
    const char *queue;
    int columns, rows;
    int pages;
    bool landscape;
  } cases[] = {
      {"tavolin-test", 12, 10, 2, false},   // 267 x 262.5 mm: 2 x 1 upright
      {"tavolin-range2", 12, 10, 2, false}, // page-ranges-default=2
      // page-set even, page 2, landscape; its A4 keeps 1/2 inch top and
      // bottom, a tile 263.6 mm high, which the hexes' rows still fit
      {"tavolin-pdf", 12, 10, 2, false},
      {"tavolin-test", 22, 5, 2, true},     // 498 x 150 mm: 2 on its side, 3 upright
  };
  for (const auto &c : cases) {
    const std::string label = std::string(c.queue) + " " + std::to_string(c.columns) +
                              "x" + std::to_string(c.rows);
    SCOPED_TRACE(label);
    auto printing = PrintingOn(c.queue);
    SheetSettings s;
    s.PrtXSize = c.columns;
    s.PrtYSize = c.rows;
    PrintSheet(s, StyleArgumentsOf(s), nullptr, 96, printing.get());
    // The job's orientation was the job's own: the printer stays upright.
    EXPECT_EQ(printing->CurrentPrinter().pageLayout().orientation(), QPageLayout::Portrait);
    const PosterLayout layout = LayOutPrintedPoster(s, StyleArgumentsOf(s), printing->CurrentPaper());
    ASSERT_EQ(layout.PageCount(), c.pages);
    EXPECT_EQ(layout.orientation == QPageLayout::Landscape, c.landscape);
    const int job = printing->LastJobId();
    EXPECT_EQ(JobAttribute(job, "page-ranges"), QStringLiteral("1-%1").arg(c.pages));
    EXPECT_EQ(JobAttribute(job, "orientation-requested"), c.landscape ? "4" : "3");
    // What the service counts, against which a job with pages missing fails.
    EXPECT_EQ(JobAttribute(job, "job-impressions-completed"), QString::number(c.pages));

    std::vector<Page> pages = RenderPages(c.queue);
    ASSERT_EQ(int(pages.size()), c.pages);
    const double colMm = 25 * std::sqrt(3.0) / 2;
    for (int i = 0; i < c.pages; ++i) {
      Page &page = pages[size_t(i)];
      // A landscape page lies turned a quarter anticlockwise on the sheet.
      if (c.landscape && page.image.height() > page.image.width())
        page.image = page.image.transformed(QTransform().rotate(90));
      const PosterPage part = layout.Page(i);
      // Paper millimetres of a point of the sheet on this page, in dots.
      const auto x = [&](double sheetMm) {
        return (part.paperMm.x() + sheetMm - part.sheetMm.left()) / kMmPerInch * page.dpiX;
      };
      const auto y = [&](double sheetMm) {
        return (part.paperMm.y() + sheetMm - part.sheetMm.top()) / kMmPerInch * page.dpiY;
      };
      // A page that shows less than two pitches along an axis (the strip a
      // sheet leaves over) is measured on the other.
      const auto [ys, xs] = PosterPageRuns(page.image, part, x, y);
      EXPECT_TRUE(ys.size() >= 3 || xs.size() >= 3) << "page " << i + 1 << " unmeasured";
      if (ys.size() >= 3) {
        const double rowPitch = Mm(FitLine(ys).step, page.dpiY);
        std::printf("[ measured ] poster page %d/%d on %s: row pitch %.4f mm over %zu edges\n",
                    i + 1, c.pages, c.queue, rowPitch, ys.size());
        EXPECT_NEAR(rowPitch, 25, 0.05) << "page " << i + 1;
      }
      if (xs.size() >= 3) {
        const double colPitch = Mm(FitLine(xs).step, page.dpiX);
        std::printf("[ measured ] poster page %d/%d on %s: column pitch %.4f mm over %zu edges\n",
                    i + 1, c.pages, c.queue, colPitch, xs.size());
        EXPECT_NEAR(colPitch, colMm, 0.05) << "page " << i + 1;
      }
    }
  }
}

// A job that the printer has not finished when the watch ends is reported
// once, with its number and state, and is no failure.
TEST_F(PrintingTest, AJobStillWaitingAfterTheWatchIsReported) {
  const QString queue = QStringLiteral("tavolin-unreachable");
  if (QPrinterInfo::printerInfo(queue).isNull())
    GTEST_SKIP() << "no queue " << queue.toStdString();
  auto printing = PrintingOn(queue);
  printing->SetJobWatchTime(1500);
  QStringList notices;
  printing->SetWaitingNotice([&](const QString &text) { notices << text; });
  EXPECT_NO_THROW(printing->PrintOnePage(kTitle, DrawSheet));
  const int job = printing->LastJobId();
  cupsCancelJob2(CUPS_HTTP_DEFAULT, queue.toUtf8().constData(), job, 1);
  ASSERT_EQ(notices.size(), 1);
  std::printf("[ message  ] %s\n", qPrintable(notices[0]));
  EXPECT_TRUE(notices[0].contains(QStringLiteral(" %1 ").arg(job)));
  EXPECT_TRUE(notices[0].contains(queue));
  EXPECT_TRUE(notices[0].contains("pending") || notices[0].contains("processing"));
}

// A held job prints only once released: no failure, but one notice naming
// the queue, the job and how to release or cancel it. (A queue's default hold
// is not inherited; the hold here is the one the dialog offers.)
TEST_F(PrintingTest, AHeldJobIsReportedWithHowToReleaseIt) {
  auto printing = PrintingOn(QStringLiteral("tavolin-held"));
  QPrinter &printer = printing->CurrentPrinter();
  ASSERT_NE(printer.printEngine(), nullptr);
  printer.printEngine()->setProperty(QPrintEngine::PrintEnginePropertyKey(0xfe00),
                                     QStringList{"job-hold-until", "indefinite"});
  QStringList held, waiting;
  printing->SetHeldNotice([&](const QString &text) { held << text; });
  printing->SetWaitingNotice([&](const QString &text) { waiting << text; });
  EXPECT_NO_THROW(printing->PrintOnePage(kTitle, DrawSheet));
  const int job = printing->LastJobId();
  const QString state = JobAttribute(job, "job-state");
  cupsCancelJob2(CUPS_HTTP_DEFAULT, "tavolin-held", job, 1);
  EXPECT_EQ(state, QString::number(IPP_JSTATE_HELD));
  EXPECT_TRUE(waiting.isEmpty());
  ASSERT_EQ(held.size(), 1);
  std::printf("[ message  ] %s\n", qPrintable(held[0]));
  EXPECT_TRUE(held[0].contains(QStringLiteral("tavolin-held")));
  EXPECT_TRUE(held[0].contains(QStringLiteral("lp -i %1 -H resume").arg(job)));
  EXPECT_TRUE(held[0].contains(QStringLiteral("cancel %1").arg(job)));
  EXPECT_FALSE(held[0].contains(QLatin1Char('\n')));
}

TEST_F(PrintingTest, TextCellKeepsItsSizeInPointsOnPaper) {
  REQUIRE_OUTPUT();
  auto printing = PrintingOn(kQueue);
  FontSpec font;
  font.size = -72; // a cell one inch high
  QRectF outline;  // the capital's outline, from the cell's top-left, in mm
  printing->PrintOnePage(kTitle, [&](Surface &page, int, int dpiY, int, int) {
    page.SetBrushStyle(BrushStyle::Clear);
    page.SetFont(font);
    EXPECT_EQ(page.TextHeight("H"), FontPixelHeight(font, dpiY));
    page.TextOut(0, 0, QStringLiteral("H"));
    const QFont qt = QtFontFor(font, dpiY);
    QPainterPath path;
    path.addText(0, QFontMetricsF(qt).ascent(), qt, QStringLiteral("H"));
    const QRectF r = path.boundingRect();
    outline = QRectF(Mm(r.x(), dpiY), Mm(r.y(), dpiY), Mm(r.width(), dpiY),
                     Mm(r.height(), dpiY));
  });
  const std::optional<Page> page = Render(kQueue);
  ASSERT_TRUE(page);
  const int from = int(kMarginPt / 72 * page->dpiX) + 1;
  int firstInk = -1, lastInk = -1;
  for (int y = 0; y < int(page->dpiY * 2); ++y)
    for (int x = from; x < from + int(page->dpiX); ++x)
      if (Dark(page->image, x, y)) {
        if (firstInk < 0)
          firstInk = y;
        lastInk = y;
        break;
      }
  ASSERT_GE(firstInk, 0) << "no text on the page";
  const double height = Mm(lastInk - firstInk + 1, page->dpiY);
  const double top = Mm(firstInk, page->dpiY) - kMarginPt / 72 * kMmPerInch;
  std::printf("[ measured ] capital H of a 72-point cell: %.2f mm high, %.2f mm "
              "below the cell's top; its outline: %.2f mm, %.2f mm\n",
              height, top, outline.height(), outline.top());
  EXPECT_NEAR(height, outline.height(), 0.15);
  EXPECT_NEAR(top, outline.top(), 0.15);
}

TEST_F(PrintingTest, NoCurrentPrinterIsTheMissingDefaultPrinter) {
  if (!QPrinterInfo::defaultPrinterName().isEmpty())
    GTEST_SKIP() << "this machine has a default printer";
  QtPrinting printing;
  try {
    printing.PrintOnePage(kTitle, DrawSheet);
    FAIL() << "printed without a printer";
  } catch (const OutputError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("デフォルト プリンタが存在しません"));
  }
}

TEST_F(PrintingTest, APrinterRemovedAfterItWasChosenIsNotValid) {
  const QString name = QStringLiteral("tavolin-vanishing");
  const QString device = QStringLiteral("file://") + OutputFolder() + "/vanishing.ps";
  if (QProcess::execute("lpadmin", {"-p", name, "-E", "-v", device, "-m",
                                    "drv:///sample.drv/generic.ppd"}) != 0)
    GTEST_SKIP() << "cannot add a queue (lpadmin needs root)";
  QtPrinting printing;
  const bool chosen = printing.SelectPrinter(name);
  QProcess::execute("lpadmin", {"-x", name});
  ASSERT_TRUE(chosen);
  bool drawn = false;
  try {
    printing.PrintOnePage(kTitle, [&](Surface &, int, int, int, int) { drawn = true; });
    FAIL() << "printed on a removed printer";
  } catch (const OutputError &e) {
    EXPECT_EQ(e.Message(), QStringLiteral("選択したプリンタは有効ではありません"));
  }
  EXPECT_FALSE(drawn);
}

// Jobs the service does not print are failures, never silent successes.
struct RefusalCase {
  const char *queue;
  const char *says; // part of the message
};

TEST_F(PrintingTest, AJobThatIsNotPrintedIsReported) {
  const RefusalCase cases[] = {
      {"tavolin-reject", "受け付けませんでした"}, // refuses jobs
      {"tavolin-broken", "印刷されませんでした"},  // its device cannot be opened
      // completes, its filter having passed on no page
      {"tavolin-pdf-empty", "印刷されたページがありません"},
  };
  for (const RefusalCase &c : cases) {
    SCOPED_TRACE(c.queue);
    auto printing = PrintingOn(c.queue);
    try {
      printing->PrintOnePage(kTitle, DrawSheet);
      ADD_FAILURE() << "reported as printed";
    } catch (const OutputError &e) {
      std::printf("[ message  ] %s: %s\n", c.queue, e.what());
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(c.says)));
      EXPECT_TRUE(e.Message().contains(c.queue));
    }
    // Nothing is left waiting to come out later.
    QProcess lpstat;
    lpstat.start("lpstat", {"-W", "not-completed", "-o", c.queue});
    ASSERT_TRUE(lpstat.waitForFinished(10000));
    EXPECT_EQ(lpstat.readAllStandardOutput().trimmed(), QByteArray());
  }
}

// A stopped queue keeps the job and prints it once started again, whether
// it was stopped before the job came or stops while the job waits: no
// failure, nothing cancelled, and one notice with the job, the service's
// reason and how to go on or cancel.
TEST_F(PrintingTest, AStoppedQueueKeepsTheJobAndSaysHowToGoOn) {
  const struct {
    const char *queue;
    bool stopsDuringTheJob; // else stopped all along
  } cases[] = {{"tavolin-stopped", false}, {"tavolin-unreachable", true}};
  for (const auto &c : cases) {
    SCOPED_TRACE(c.queue);
    const QString queue = QString::fromUtf8(c.queue);
    if (QPrinterInfo::printerInfo(queue).isNull()) {
      ADD_FAILURE() << "no queue " << c.queue;
      continue;
    }
    auto printing = PrintingOn(queue);
    QStringList waiting, unfinished;
    printing->SetHeldNotice([&](const QString &m) { waiting << m; });
    printing->SetWaitingNotice([&](const QString &m) { unfinished << m; });
    if (c.stopsDuringTheJob) // the unreachable printer's job is still printing
      QTimer::singleShot(1500, [&] { QProcess::execute("cupsdisable", {queue}); });
    EXPECT_NO_THROW(printing->PrintOnePage(kTitle, DrawSheet));
    const QString job = QString::number(printing->LastJobId());
    EXPECT_TRUE(unfinished.isEmpty()) << unfinished.join(u'\n').toStdString();
    ASSERT_EQ(waiting.size(), 1);
    std::printf("[ message  ] %s\n", waiting[0].toUtf8().constData());
    for (const QString &part : {queue, QStringLiteral(" %1 ").arg(job), QStringLiteral("paused"),
                                QStringLiteral("cupsenable ") + queue,
                                QStringLiteral("cancel ") + job})
      EXPECT_TRUE(waiting[0].contains(part)) << part.toStdString();
    QProcess lpstat;
    lpstat.start("lpstat", {"-W", "not-completed", "-o", queue});
    ASSERT_TRUE(lpstat.waitForFinished(10000));
    EXPECT_TRUE(lpstat.readAllStandardOutput().contains((queue + u'-' + job + u' ').toUtf8()))
        << "the job is no longer waiting";
    QProcess::execute("cancel", {job});
    if (c.stopsDuringTheJob)
      QProcess::execute("cupsenable", {queue});
  }
}

TEST_F(PrintingTest, AFailureWhileDrawingDiscardsThePageAndIsReported) {
  REQUIRE_OUTPUT();
  auto printing = PrintingOn(kQueue);
  try {
    printing->PrintOnePage(kTitle, [](Surface &page, int dx, int dy, int w, int h) {
      DrawSheet(page, dx, dy, w, h);
      throw std::runtime_error("out of ink");
    });
    FAIL() << "the failure was swallowed";
  } catch (const OutputError &e) {
    EXPECT_TRUE(e.Message().contains("out of ink")) << e.what();
  }
  EXPECT_EQ(printing->LastJobId(), 0);
  EXPECT_FALSE(QFileInfo::exists(OutputOf(kQueue)));
  // The printer is usable again afterwards.
  printing->PrintOnePage(kTitle, DrawSheet);
  EXPECT_GT(printing->LastJobId(), 0);
}

TEST_F(PrintingTest, ASecondJobWhileOneIsRunningFailsAndTheFirstGoesOn) {
  REQUIRE_OUTPUT();
  auto printing = PrintingOn(kQueue);
  QString second;
  printing->PrintOnePage(kTitle, [&](Surface &page, int dx, int dy, int w, int h) {
    try {
      printing->PrintOnePage(kTitle, DrawSheet);
    } catch (const OutputError &e) {
      second = e.Message();
    }
    DrawSheet(page, dx, dy, w, h);
  });
  EXPECT_EQ(second, QStringLiteral("印刷中"));
  EXPECT_GT(printing->LastJobId(), 0);
  EXPECT_TRUE(Render(kQueue).has_value());
}

// ---------------------------------------------------------------------------
// Calibration, measured on what the queues print.

using test::PrivateConfig;

struct CalibratedCase {
  const char *queue;
  double marginPt;
};

TEST_F(PrintingTest, ACalibratedQueueGetsTheSheetStretchedUntilReset) {
  REQUIRE_OUTPUT();
  const PrivateConfig config;
  const double hexAcross = 25 * std::sqrt(3.0) / 2; // column centre to centre
  for (const CalibratedCase &c : {CalibratedCase{"tavolin-test", kMarginPt},
                                  CalibratedCase{"tavolin-test-600x300", kMarginPt},
                                  CalibratedCase{"tavolin-nomargin", 0}}) {
    SCOPED_TRACE(c.queue);
    const QString queue = QString::fromLatin1(c.queue);
    CalibrationStore().Keep(queue, {151.5, 148.5});
    QPointF calibratedCorner;
    for (const bool kept : {true, false}) {
      SCOPED_TRACE(kept ? "calibrated" : "after reset");
      auto printing = PrintingOn(queue);
      QStringList warnings;
      printing->SetCalibration(KeptCalibration([&](const QString &w) { warnings << w; }));
      printing->PrintOnePage(kTitle, DrawSheet);
      const std::optional<Page> page = Render(queue);
      ASSERT_TRUE(page) << "no readable output";
      const SheetMeasure m = Measure(*page, 25, c.marginPt);
      std::printf("[ measured ] %s %s: %.0fx%.0f dpi, row pitch %.4f mm, column "
                  "pitch x 2/sqrt(3) %.4f mm, worst edge %.3f mm\n",
                  c.queue, kept ? "at 151.5/148.5" : "reset", page->dpiX, page->dpiY,
                  m.rowPitch, m.colPitch * 2 / std::sqrt(3.0), m.worstMm);
      EXPECT_TRUE(warnings.isEmpty());
      EXPECT_GE(m.rows, 10);
      EXPECT_GE(m.columns, 8);
      EXPECT_NEAR(m.rowPitch, kept ? 25 * 150 / 148.5 : 25, 0.05);
      EXPECT_NEAR(m.colPitch, kept ? hexAcross * 150 / 151.5 : hexAcross, 0.05);
      // Still from the same corner as the uncalibrated sheet, and cut at
      // the printable edges.
      if (kept) {
        calibratedCorner = {m.left, m.top};
      } else {
        EXPECT_NEAR(calibratedCorner.x(), m.left, 0.05);
        EXPECT_NEAR(calibratedCorner.y(), m.top, 0.05);
      }
      EXPECT_FALSE(m.inkOutsidePrintable);
      EXPECT_LT(m.rightGap, 25.0 / 2);
      EXPECT_LT(m.bottomGap, 25.0 / 2);
      EXPECT_TRUE(CalibrationStore().Remove(queue) || !kept);
    }
  }
}

// A landscape page lies turned a quarter on the portrait sheet: turned back
// upright, the dots per inch following the axes.
Page Upright(Page page, bool landscape) {
  if (landscape) {
    page.image = page.image.transformed(QTransform().rotate(90));
    std::swap(page.dpiX, page.dpiY);
  }
  return page;
}

// What a printer that prints the printer's across axis `across` / 150 too
// long and its down axis `down` / 150 makes of the pitches measured on the
// data sent to it: rows run down a portrait page and across a landscape one.
struct OnPaper {
  double rowPitch, colPitch;
};
OnPaper PrintedBy(const Calibration &printerError, bool landscape, double rowPitch,
                  double colPitch) {
  const double downFactor = printerError.down / kRulerMm;
  const double acrossFactor = printerError.across / kRulerMm;
  return landscape ? OnPaper{rowPitch * acrossFactor, colPitch * downFactor}
                   : OnPaper{rowPitch * downFactor, colPitch * acrossFactor};
}

// The correction belongs to the printer's axes, not the page's: on a queue
// whose two axes are off by different amounts (and whose resolutions
// differ), a page and a poster come out true whichever way they lie.
TEST_F(PrintingTest, CalibrationCorrectsThePrintersOwnAxesWhicheverWayThePageLies) {
  REQUIRE_OUTPUT();
  const PrivateConfig config;
  const Calibration measured{151.5, 148.5};
  const double colMm = 25 * std::sqrt(3.0) / 2;
  CalibrationStore().Keep(kWideQueue, measured);

  for (const auto orientation : {QPageLayout::Portrait, QPageLayout::Landscape}) {
    const bool landscape = orientation == QPageLayout::Landscape;
    SCOPED_TRACE(landscape ? "one page, landscape" : "one page, portrait");
    auto printing = PrintingOn(kWideQueue);
    printing->SetCalibration(KeptCalibration({}));
    printing->PrintOnePage(kTitle, orientation, DrawSheet);
    const std::optional<Page> page = Render(kWideQueue);
    ASSERT_TRUE(page);
    const SheetMeasure m = Measure(Upright(*page, landscape), 25);
    const OnPaper paper = PrintedBy(measured, landscape, m.rowPitch, m.colPitch);
    std::printf("[ measured ] %s page on %s at 151.5/148.5: sent rows %.4f, columns %.4f mm;"
                " on that printer's paper rows %.4f, columns %.4f mm\n",
                landscape ? "landscape" : "portrait", kWideQueue.toUtf8().constData(),
                m.rowPitch, m.colPitch, paper.rowPitch, paper.colPitch);
    EXPECT_GE(m.rows, 6);
    EXPECT_NEAR(paper.rowPitch, 25, 0.05);
    EXPECT_NEAR(paper.colPitch, colMm, 0.05);
    EXPECT_FALSE(m.inkOutsidePrintable);
  }

  // The poster of 10 x 15 hexes lies on its side on Letter (3 pages, not 4).
  SCOPED_TRACE("poster");
  auto printing = PrintingOn(kWideQueue);
  printing->SetCalibration(KeptCalibration({}));
  SheetSettings s;
  s.PrtXSize = 10;
  s.PrtYSize = 15;
  PrintSheet(s, StyleArgumentsOf(s), nullptr, 96, printing.get());
  const PosterLayout layout = LayOutPrintedPoster(s, StyleArgumentsOf(s), printing->CurrentPaper());
  ASSERT_EQ(layout.orientation, QPageLayout::Landscape);
  const PageScale scale = ScaleOnPage(measured, QPageLayout::Landscape);
  std::vector<Page> pages = RenderPages(kWideQueue);
  ASSERT_EQ(int(pages.size()), layout.PageCount());
  const double cornerMm = kMarginPt / 72 * kMmPerInch; // where the stretch starts
  for (int i = 0; i < layout.PageCount(); ++i) {
    const Page page = Upright(pages[size_t(i)], true);
    const PosterPage part = layout.Page(i);
    // A point of the sheet on this page, in dots: placed on the paper, then
    // stretched from the printable area's corner.
    const auto x = [&](double sheetMm) {
      const double paperMm = part.paperMm.x() + sheetMm - part.sheetMm.left();
      return (cornerMm + (paperMm - cornerMm) * scale.x) / kMmPerInch * page.dpiX;
    };
    const auto y = [&](double sheetMm) {
      const double paperMm = part.paperMm.y() + sheetMm - part.sheetMm.top();
      return (cornerMm + (paperMm - cornerMm) * scale.y) / kMmPerInch * page.dpiY;
    };
    const auto [ys, xs] = PosterPageRuns(page.image, part, x, y);
    // A page that shows less than two pitches along an axis (the strip a
    // sheet leaves over) is measured on the other.
    ASSERT_TRUE(ys.size() >= 3 || xs.size() >= 3) << "page " << i + 1 << " unmeasured";
    const OnPaper paper =
        PrintedBy(measured, true, ys.size() >= 3 ? Mm(FitLine(ys).step, page.dpiY) : 25,
                  xs.size() >= 3 ? Mm(FitLine(xs).step, page.dpiX) : colMm);
    std::printf("[ measured ] landscape poster page %d/%d on %s at 151.5/148.5, on that"
                " printer's paper: rows %.4f mm over %zu edges, columns %.4f mm over %zu\n",
                i + 1, layout.PageCount(), kWideQueue.toUtf8().constData(), paper.rowPitch,
                ys.size(), paper.colPitch, xs.size());
    if (ys.size() >= 3) {
      EXPECT_NEAR(paper.rowPitch, 25, 0.05) << "page " << i + 1;
    }
    if (xs.size() >= 3) {
      EXPECT_NEAR(paper.colPitch, colMm, 0.05) << "page " << i + 1;
    }
  }
}

// One job, one calibration: a change while the pages are drawn applies to
// the next job, never to half of this one.
TEST_F(PrintingTest, AJobReadsTheCalibrationOnceForAllItsPages) {
  auto printing = PrintingOn(kQueue);
  int asked = 0;
  printing->SetCalibration([&](const QString &queue) {
    EXPECT_EQ(queue, kQueue);
    ++asked;
    return asked == 1 ? Calibration{151.5, 148.5} : Calibration{140, 160};
  });
  std::vector<QTransform> stretches;
  printing->PrintPages(kTitle, 3, QPageLayout::Portrait,
                       [&](QPainter &painter, const QPageLayout &, int, int, int) {
                         stretches.push_back(painter.transform());
                       });
  EXPECT_EQ(asked, 1);
  ASSERT_EQ(stretches.size(), 3u);
  EXPECT_NEAR(stretches[0].m11(), 150 / 151.5, 1e-12);
  EXPECT_NEAR(stretches[0].m22(), 150 / 148.5, 1e-12);
  EXPECT_EQ(stretches[1], stretches[0]);
  EXPECT_EQ(stretches[2], stretches[0]);
}

// The rulers come out at 150 mm, 151 ticks each, even on a calibrated queue:
// what is measured on them is the printer's own error.
TEST_F(PrintingTest, TheCalibrationPageRulersAre150MmUncalibrated) {
  REQUIRE_OUTPUT();
  const PrivateConfig config;
  CalibrationStore().Keep(kQueue, {151.5, 148.5});
  auto printing = PrintingOn(kQueue);
  printing->SetCalibration(KeptCalibration({}));
  PrintCalibrationPage(*printing, kQueue);
  EXPECT_TRUE(printing->CalibrationSource()); // given back after the page
  const std::optional<Page> page = Render(kQueue);
  ASSERT_TRUE(page);
  const auto px = [](double mm, double dpi) { return int(std::lround(mm / kMmPerInch * dpi)); };
  const double marginMm = kMarginPt / 72 * kMmPerInch;
  using R = CalibrationRulers;
  // Along the across ruler, through its ticks just below the baseline.
  const std::vector<double> across =
      Runs(page->image, false, px(marginMm + R::kAcrossY + 1.2, page->dpiY),
           px(marginMm + R::kAcrossStartX - 2, page->dpiX),
           px(marginMm + R::kAcrossStartX + 151, page->dpiX));
  const std::vector<double> down =
      Runs(page->image, true, px(marginMm + R::kDownX + 1.2, page->dpiX),
           px(marginMm + R::kDownStartY - 2, page->dpiY),
           px(marginMm + R::kDownStartY + 151, page->dpiY));
  ASSERT_EQ(across.size(), 151u);
  ASSERT_EQ(down.size(), 151u);
  const double acrossMm = Mm(across.back() - across.front(), page->dpiX);
  const double downMm = Mm(down.back() - down.front(), page->dpiY);
  std::printf("[ measured ] calibration page at %.0f dpi: across ruler %.3f mm, "
              "down ruler %.3f mm, 0 mark at (%.2f, %.2f) mm\n",
              page->dpiX, acrossMm, downMm, Mm(across.front(), page->dpiX),
              Mm(down.front(), page->dpiY));
  EXPECT_NEAR(acrossMm, 150, 0.1);
  EXPECT_NEAR(downMm, 150, 0.1);
  EXPECT_NEAR(Mm(across.front(), page->dpiX), marginMm + R::kAcrossStartX, 0.1);
  EXPECT_NEAR(Mm(down.front(), page->dpiY), marginMm + R::kDownStartY, 0.1);
}

// The page needs 170 x 210 mm: on A5 it is refused before anything is sent,
// saying how to print it on larger paper of the same printer.
TEST_F(PrintingTest, ACalibrationPageTooLargeForThePaperSaysWhatToDo) {
  auto printing = PrintingOn(kQueue);
  printing->CurrentPrinter().setPageSize(QPageSize(QPageSize::A5));
  try {
    PrintCalibrationPage(*printing, kQueue);
    ADD_FAILURE() << "printed on A5";
  } catch (const OutputError &e) {
    std::printf("[ message  ] %s\n", e.what());
    for (const char *part : {"A4", "lpoptions -p tavolin-test -o media=A4", "較正(K)", "170 × 210"})
      EXPECT_TRUE(e.Message().contains(QString::fromUtf8(part))) << part;
  }
  EXPECT_EQ(printing->LastJobId(), 0);
}

} // namespace
} // namespace tavolin
