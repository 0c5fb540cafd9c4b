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

// The PDF writer's output: its many small writes gathered into pieces of
// kPiece bytes on their way to the file. A failed write cannot be thrown
// through the writer, so it is kept and the writer told; it is reported
// when the writer has finished.
class FileDevice : public QIODevice {
public:
  explicit FileDevice(AtomicFile &file) : file_(file) {
    pending_.reserve(kPiece);
    open(QIODevice::WriteOnly);
  }
  bool isSequential() const override { return true; }

  // Writes what is pending; returns the first failure of any write.
  const std::optional<OutputError> &Finish() {
    Pass();
    return failure_;
  }
  // Whether the last bytes written end the file as a PDF must end.
  bool EndsWithEofMarker() const { return tail_.trimmed().endsWith("%%EOF"); }

protected:
  qint64 readData(char *, qint64) override { return -1; }
  qint64 writeData(const char *data, qint64 size) override {
    if (failure_)
      return -1;
    pending_.append(data, size);
    tail_.append(data, size);
    if (tail_.size() > kTail)
      tail_.remove(0, tail_.size() - kTail);
    if (pending_.size() >= kPiece)
      Pass();
    return failure_ ? -1 : size;
  }

private:
  void Pass() {
    if (failure_ || pending_.isEmpty())
      return;
    try {
      file_.Write(pending_);
    } catch (const OutputError &e) {
      failure_ = e;
    }
    pending_.resize(0); // keeps its capacity
  }

  static constexpr qsizetype kPiece = 1 << 16;
  static constexpr qsizetype kTail = 64;
  AtomicFile &file_;
  std::optional<OutputError> failure_;
  QByteArray pending_;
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
  request.layout = s.Style.layout;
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
    if (!painter.end() && !device.Finish())
      fail(QStringLiteral("PDFのページを作成できません"));
  }
  if (const std::optional<OutputError> &failure = device.Finish())
    throw *failure;
  // Qt reports no failure to write the file's tail.
  if (!device.EndsWithEofMarker())
    fail(QStringLiteral("PDFのページを作成できません"));
  file.Commit();
}

} // namespace tavolin
