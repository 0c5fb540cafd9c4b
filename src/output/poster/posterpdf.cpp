#include "posterpdf.h"

#include "output/fileformat.h"
#include "output/files/atomicfile.h"
#include "output/outputerror.h"
#include "output/poster/poster.h"
#include "output/poster/posterrequest.h"
#include "output/vector/pdfdate.h"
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
    head_.Finish();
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
    head_.Write(data, size);
    return failure_ ? -1 : size;
  }

private:
  void Take(const char *data, qint64 size) {
    pending_.append(data, size);
    tail_.append(data, size);
    if (tail_.size() > kTail)
      tail_.remove(0, tail_.size() - kTail);
    if (pending_.size() >= kPiece)
      Pass();
  }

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
  // The creation date, set as the bytes pass.
  PdfHeadDate head_{[this](const char *data, qint64 size) { Take(data, size); }};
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

bool IsPdfPoster(const SheetSettings &s) {
  return s.Poster.paper && s.OutPutTab == OutputTarget::Metafile &&
         MetafileFormatOf(s.wmfFileName) == MetafileFormat::Pdf;
}

PosterLayout LayOutPosterPdf(const SheetSettings &s, const StyleArguments &style) {
  const PaperSize &paper = *s.Poster.paper;
  const QMarginsF margins(kPosterFileMarginMm, kPosterFileMarginMm,
                          kPosterFileMarginMm, kPosterFileMarginMm);
  return LayOutPoster(PosterRequestOf(s, style, PosterTarget::File),
                      PosterPaper{paper.sizeMm, margins, QSizeF(1, 1), paper.text},
                      PosterOrientation::FewerPages);
}

PosterLayout LayOutPosterPdf(const SheetSettings &s) {
  return LayOutPosterPdf(s, StyleArgumentsOf(s));
}

void WritePosterPdf(const SheetSettings &s, const StyleArguments &style) {
  // Refused before the file is touched.
  const PosterLayout layout = LayOutPosterPdf(s, style);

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
