#include "posterpdf.h"

#include "output/fileformat.h"
#include "output/files/atomicfile.h"
#include "output/outputerror.h"
#include "output/poster/poster.h"
#include "settings/scaling.h"

#include <QIODevice>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>

#include <optional>

namespace tavolin {

namespace {

// The PDF writer's output: every byte goes straight on to the file. A
// failed write cannot be thrown through the writer, so it is kept and the
// writer told; the first one is reported when the writer has finished.
class FileDevice : public QIODevice {
public:
  explicit FileDevice(AtomicFile &file) : file_(file) { open(QIODevice::WriteOnly); }
  bool isSequential() const override { return true; }

  const std::optional<OutputError> &Failure() const { return failure_; }
  // Whether the last bytes written end the file as a PDF must end.
  bool EndsWithEofMarker() const {
    return tail_.trimmed().endsWith("%%EOF");
  }

protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *data, qint64 size) override {
    if (failure_)
      return -1;
    try {
      file_.Write(data, size);
    } catch (const OutputError &e) {
      failure_ = e;
      return -1;
    }
    tail_.append(data, size);
    if (tail_.size() > kTail)
      tail_.remove(0, tail_.size() - kTail);
    return size;
  }

private:
  static constexpr qsizetype kTail = 64;
  AtomicFile &file_;
  std::optional<OutputError> failure_;
  QByteArray tail_;
};

QPageSize PageSizeOf(const PaperSize &paper) {
  // The named papers as Qt knows them, so that a viewer names them too.
  const QString name = paper.text.endsWith(QLatin1String("mm")) ? QString() : paper.text;
  return QPageSize(paper.sizeMm, QPageSize::Millimeter, name,
                   name.isEmpty() ? QPageSize::ExactMatch : QPageSize::FuzzyMatch);
}

} // namespace

std::optional<QString> PosterPaperFault(const SheetSettings &s) {
  if (!s.Poster.paper || (s.OutPutTab == OutputTarget::Metafile &&
                          MetafileFormatOf(s.wmfFileName) == MetafileFormat::Pdf))
    return std::nullopt;
  return QStringLiteral("--paper=%1 は、名前が .pdf で終わるメタファイルの出力先にだけ使えます")
      .arg(s.Poster.paper->text);
}

void WritePosterPdf(const SheetSettings &s, const StyleArguments &style) {
  const PaperSize &paper = *s.Poster.paper;
  PosterRequest request;
  request.columns = s.wmfXSize;
  request.rows = s.WMFYSize;
  request.hundredthsPitch = HundredthsPitch(s.wmfSize, s.cmbWMFunit);
  request.overlapMm = s.Poster.overlapMm;
  const QMarginsF margins(kPosterFileMarginMm, kPosterFileMarginMm,
                          kPosterFileMarginMm, kPosterFileMarginMm);
  // Refused before the file is touched.
  const PosterLayout layout =
      LayOutPoster(request, PosterPaper{paper.sizeMm, margins}, PosterOrientation::FewerPages);

  AtomicFile file(s.wmfFileName);
  FileDevice device(file);
  const auto fail = [&](const QString &reason) {
    throw FileCreateError(s.wmfFileName, reason);
  };
  {
    QPdfWriter writer(&device);
    writer.setCreator(QStringLiteral("Tavolin"));
    writer.setResolution(kPosterPdfDpi);
    writer.setPageLayout(QPageLayout(PageSizeOf(paper), layout.orientation,
                                     QMarginsF(0, 0, 0, 0)));
    QPainter painter;
    if (!painter.begin(&writer))
      fail(QStringLiteral("PDFのページを作成できません"));
    try {
      DrawPoster(writer, painter, layout, style, PosterThinnest::ScreenPixel);
    } catch (const OutputError &e) {
      painter.end();
      fail(e.Message());
    }
    if (!painter.end() && !device.Failure())
      fail(QStringLiteral("PDFのページを作成できません"));
  }
  if (device.Failure())
    throw *device.Failure();
  // Qt reports no failure to write the file's tail.
  if (!device.EndsWithEofMarker())
    fail(QStringLiteral("PDFのページを作成できません"));
  file.Commit();
}

} // namespace tavolin
