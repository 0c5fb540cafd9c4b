#include "pdffile.h"

#include "output/atomicfile.h"
#include "output/outputerror.h"
#include "output/printing/paintersurface.h"

#include <QBuffer>
#include <QList>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

namespace tavolin {

namespace {

constexpr double kPointsPerHmm = 72.0 / 2540.0;

// A number in the fewest characters, to a ten-thousandth of a point.
QByteArray Number(double v) {
  QByteArray s = QByteArray::number(v, 'f', 4);
  while (s.endsWith('0'))
    s.chop(1);
  if (s.endsWith('.'))
    s.chop(1);
  return s == "-0" ? QByteArray("0") : s;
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
  QByteArray box = Number(left) + ' ' + Number(top - heightPt) + ' ' +
                   Number(left + widthPt) + ' ' + Number(top);
  if (box.size() > close - open)
    return false;
  box.append(QByteArray(close - open - box.size(), ' '));
  pdf.replace(open, box.size(), box);
  return true;
}

QByteArray BuildPdf(const RecordedPicture &picture, const MetafileFrame &frame,
                    const SheetStyle &background) {
  QBuffer buffer;
  buffer.open(QIODevice::WriteOnly);
  {
    QPdfWriter writer(&buffer);
    writer.setCreator(QStringLiteral("Tavolin"));
    // Device pixels are the drawing's units.
    writer.setResolution(frame.dpi);
    writer.setPageLayout(QPageLayout(
        QPageSize(QSizeF(frame.widthHmm / 100.0, frame.heightHmm / 100.0),
                  QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
        QPageLayout::Portrait, QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
      throw OutputError(QStringLiteral("PDFのページを作成できません"));
    if (!background.transparent && background.background != kWhite) {
      const Rgb c = background.background;
      painter.fillRect(QRectF(0, 0, frame.width, frame.height),
                       QColor((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, OpacityOf(c)));
    }
    PainterSurface surface(painter, frame.dpi, PainterSurface::ThinnestLine::OnePixel);
    picture.ReplayOnto(surface);
    painter.end();
  }
  QByteArray pdf = buffer.data();
  // Qt's page is the frame rounded to whole points; the sheet's is exact.
  SetMediaBox(pdf, frame.widthHmm * kPointsPerHmm, frame.heightHmm * kPointsPerHmm);
  return pdf;
}

void WritePdfFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame, const SheetStyle &background) {
  AtomicFile file(path);
  file.Write(BuildPdf(picture, frame, background));
  file.Commit();
}

} // namespace tavolin
