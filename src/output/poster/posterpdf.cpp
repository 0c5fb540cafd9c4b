#include "posterpdf.h"

#include "output/fileformat.h"
#include "output/files/atomicfile.h"
#include "output/outputerror.h"
#include "output/poster/poster.h"
#include "output/poster/posterrequest.h"
#include "settings/language.h"
#include "settings/scaling.h"

#include "output/poster/posterpages.h"
#include "output/vector/pdfcontentsurface.h"
#include "output/vector/streamedpdf.h"

#include <QPageLayout>

#include <optional>

namespace tavolin {

namespace {

constexpr double kPointsPerMm = 72 / 25.4;

// A poster page drawn into the page's content of the file.
class ContentCanvas : public PosterCanvas {
public:
  explicit ContentCanvas(PdfContentSurface &content) : content_(content) {}
  void Save() override { content_.Save(); }
  void Restore() override { content_.Restore(); }
  void Clip(const QRectF &box) override {
    content_.Clip(box.x(), box.y(), box.width(), box.height());
  }
  void Translate(const QPointF &by) override { content_.Translate(by.x(), by.y()); }
  void Fill(const QRectF &box, Rgb color) override {
    content_.FillBox(color, box.x(), box.y(), box.width(), box.height());
  }
  void Stroke(const QPointF &from, const QPointF &to, double width) override {
    content_.Stroke(from.x(), from.y(), to.x(), to.y(), width);
  }
  // Lines of pen width 0 are one device unit, as on any PDF of a sheet;
  // the sheet's thinnest lines come with their width given (DrawPosterPage).
  Surface &Drawing(PosterThinnest) override { return content_; }

private:
  PdfContentSurface &content_;
};

} // namespace

std::optional<QString> PosterPaperFault(const SheetSettings &s) {
  if (!s.Poster.paper || (s.OutPutTab == OutputTarget::Metafile &&
                          MetafileFormatOf(s.wmfFileName) == MetafileFormat::Pdf))
    return std::nullopt;
  return Tr("Poster", "--paper=%1 は、名前が .pdf で終わるメタファイルの出力先にだけ使えます")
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

  QSizeF pageMm = s.Poster.paper->sizeMm;
  if (layout.orientation == QPageLayout::Landscape)
    pageMm.transpose();
  AtomicFile file(s.wmfFileName);
  bool fileFailed = false; // the file's own failures name it already
  const auto toFile = [&](const char *data, qint64 size) {
    try {
      file.Write(data, size);
    } catch (...) {
      fileFailed = true;
      throw;
    }
  };
  try {
    // Page by page, each page's content compressed as it is drawn. Out of
    // memory, std::bad_alloc leaves here with nothing held open: the file
    // is discarded and the one it was to replace kept.
    WriteStreamedPdfPages(toFile, layout.PageCount(), pageMm * kPointsPerMm, kPosterPdfDpi,
                          [&](int index, PdfContentSurface &content) {
                            ContentCanvas canvas(content);
                            DrawPosterPage(canvas, QPointF(0, 0), kPosterPdfDpi, kPosterPdfDpi,
                                           layout, style, index, PosterThinnest::ScreenPixel,
                                           LabelLanguage::File);
                          });
  } catch (const OutputError &e) {
    if (fileFailed)
      throw;
    throw FileCreateError(s.wmfFileName, e.Message());
  }
  file.Commit();
}

} // namespace tavolin
