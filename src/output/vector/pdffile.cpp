#include "pdffile.h"

#include "hex/operationsurface.h"
#include "output/files/atomicfile.h"
#include "output/outputerror.h"
#include "output/printing/paintersurface.h"
#include "pdfnumber.h"
#include "pdfoutputdevice.h"
#include "runmeasurer.h"
#include "settings/language.h"
#include "streamedpdf.h"

#include <QByteArrayView>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <exception>
#include <memory>

namespace tavolin {

namespace {

// A PDF writer that can be let go of in the middle of a page. Qt's engine
// writes the page out when its painter ends, which needs as much memory
// again as the page, and a painter ends in its destructor, where a second
// failure cannot be reported but only abort the program. So a page that ran
// out of memory is never ended: its painter is left as it stands and the
// writer, forgetting it, frees the engine and the page with it.
class PdfPageWriter : public QPdfWriter {
public:
  using QPdfWriter::QPdfWriter;
  void ForgetPainter() { painters = 0; }
};

// What Qt's engine keeps in memory for a page, roughly, by drawing: it
// holds the page's whole content until the page ends, and then needs as
// much again. Only a page that stays below kSmallPage goes through Qt's
// engine: a sheet of up to a few thousand hexes, which either writer makes
// in a few milliseconds, keeps the file it has always had. Anything bigger
// takes the streamed writer, which is several times faster on a big sheet
// and holds neither the page nor its second copy.
constexpr qint64 kSmallPage = 1 << 20;

class PageWeight : public Surface {
public:
  struct TooHeavy {};

  void SetPenColor(Rgb) override {}
  void SetPenWidth(int) override {}
  void SetPenStyle(PenStyle) override {}
  void SetBrushColor(Rgb) override {}
  void SetBrushStyle(BrushStyle) override {}
  void SetFont(const FontSpec &) override {}
  void SetFontColor(Rgb) override {}
  void MoveTo(int, int) override {}
  void LineTo(int, int) override { Add(48); }
  void Ellipse(int, int, int, int) override { Add(300); }
  void FillRectangle(int, int, int, int) override { Add(80); }
  void TextOut(int, int, const QString &text) override { Add(128 + 28 * text.size()); }
  int TextWidth(const QString &) override { return 0; }
  int TextHeight(const QString &) override { return 0; }

private:
  void Add(qint64 bytes) {
    bytes_ += bytes;
    if (bytes_ > kSmallPage)
      throw TooHeavy{};
  }
  qint64 bytes_ = 0;
};

bool BeyondSmall(const SheetDrawing &draw) {
  PageWeight weight;
  try {
    draw(weight);
  } catch (const PageWeight::TooHeavy &) {
    return true;
  }
  return false;
}

} // namespace

bool SetMediaBox(QByteArray &pdf, double widthPt, double heightPt) {
  static const QByteArray kKey = "/MediaBox [";
  const qsizetype start = pdf.indexOf(kKey);
  if (start < 0 || pdf.indexOf(kKey, start + 1) >= 0)
    return false;
  const qsizetype open = start + kKey.size();
  const qsizetype close = pdf.indexOf(']', open);
  if (close < 0)
    return false;
  const QList<QByteArray> values = pdf.mid(open, close - open).simplified().split(' ');
  if (values.size() != 4)
    return false;
  bool ok = true;
  const double left = values[0].toDouble(&ok);
  const double top = ok ? values[3].toDouble(&ok) : 0;
  if (!ok)
    return false;
  QByteArray box = PdfNumber(left) + ' ' + PdfNumber(top - heightPt) + ' ' +
                   PdfNumber(left + widthPt) + ' ' + PdfNumber(top);
  if (box.size() > close - open)
    return false;
  box.append(QByteArray(close - open - box.size(), ' '));
  pdf.replace(open, box.size(), box);
  return true;
}

void WritePdf(const PdfSink &sink, const SheetDrawing &sheet, const MetafileFrame &frame,
              const SheetStyle &background) {
  // Text is measured as the sheet's metafile measures it.
  const RunMeasurer measurer(frame.dpi);
  const SheetDrawing draw = [&](Surface &target) {
    ForwardingSurface measured(measurer, target);
    sheet(measured);
  };
  if (BeyondSmall(sheet)) {
    WriteStreamedPdf(sink, draw, frame, background);
    return;
  }
  // Qt's page is the frame rounded to whole points; the sheet's is exact.
  PdfOutputDevice device(sink, frame.widthHmm * kPointsPerHmm,
                         frame.heightHmm * kPointsPerHmm);
  auto writer = std::make_unique<PdfPageWriter>(&device);
  writer->setCreator(QStringLiteral("Tavolin"));
  // Device pixels are the drawing's units.
  writer->setResolution(frame.dpi);
  writer->setPageLayout(QPageLayout(
      QPageSize(QSizeF(frame.widthHmm / 100.0, frame.heightHmm / 100.0),
                QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
      QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
  auto painter = std::make_unique<QPainter>();
  if (!painter->begin(writer.get()))
    throw OutputError(Tr("Pdf", "PDFのページを作成できません"));
  bool ended = false;
  try {
    if (!background.transparent && background.background != kWhite) {
      const Rgb c = background.background;
      painter->fillRect(QRectF(0, 0, frame.width, frame.height),
                        QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, OpacityOf(c)));
    }
    {
      PainterSurface surface(*painter, frame.dpi, PainterSurface::ThinnestLine::OnePixel);
      draw(surface);
    }
    device.PageEnding();
    // An engine that gave up on the page has left the painter inactive.
    ended = painter->isActive() && painter->end();
  } catch (...) {
    // Out of memory above all: the painter is deliberately not destroyed,
    // as its destructor would end the page.
    (void)painter.release();
    writer->ForgetPainter();
    writer.reset();
    throw;
  }
  painter.reset();
  writer.reset();
  device.Finish();
  if (const std::exception_ptr failure = device.Failure())
    std::rethrow_exception(failure);
  // Qt reports no failure to write the file's tail; a file that does not
  // end with its end-of-file marker is not a whole PDF.
  if (!ended || !device.EndsWithEofMarker())
    throw OutputError(Tr("Pdf", "PDFのページを作成できません"));
}

QByteArray BuildPdf(const SheetDrawing &draw, const MetafileFrame &frame,
                    const SheetStyle &background) {
  QByteArray pdf;
  WritePdf([&pdf](const char *data, qint64 size) { pdf.append(data, size); }, draw, frame,
           background);
  return pdf;
}

void WritePdfFile(const QString &path, const SheetDrawing &draw,
                  const MetafileFrame &frame, const SheetStyle &background) {
  AtomicFile file(path);
  bool fileFailed = false; // the file's own failures name it already
  const PdfSink toFile = [&](const char *data, qint64 size) {
    try {
      file.Write(data, size);
    } catch (...) {
      fileFailed = true;
      throw;
    }
  };
  try {
    WritePdf(toFile, draw, frame, background);
  } catch (const OutputError &e) {
    if (fileFailed)
      throw;
    // Every failure of a file names the file.
    throw FileCreateError(path, e.Message());
  }
  file.Commit();
}

} // namespace tavolin
