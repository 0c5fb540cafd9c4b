#include "printeroutput.h"

#include "hex/recordedpicture.h"
#include "output/commands.h"
#include "output/poster/poster.h"
#include "output/printing/posterpreview.h"
#include "output/outputerror.h"
#include "output/raster/rastersurface.h"
#include "output/raster/textfont.h"
#include "settings/scaling.h"

#include <limits>

namespace tavolin {

namespace {

constexpr int kUnbounded = std::numeric_limits<int>::max();

// Records the grid over the preview area and replays it there.
// The pitches' units per inch turn the line width into units.
void ShowOnPreview(const StyleArguments &style, const Pitches &pitches,
                   double unitsPerInch, QImage &preview, int screenDpi,
                   int maxCols = kUnbounded, int maxRows = kUnbounded) {
  const QtTextMeasurer measurer(screenDpi);
  RecordedPicture picture(measurer);
  DrawSheet(picture, style, maxCols, maxRows, pitches, preview.width(),
            preview.height(), unitsPerInch);
  RasterSurface onPreview(preview, screenDpi);
  picture.ReplayOnto(onPreview);
}

// The printer's sheet: its columns, rows and pitch, with the overlap.
PosterRequest PrintedPosterRequest(const SheetSettings &s) {
  PosterRequest request;
  request.columns = s.PrtXSize;
  request.rows = s.PrtYSize;
  request.hundredthsPitch = HundredthsPitch(s.PrtSize, s.cmbPrtUnit);
  request.layout = s.Style.layout;
  request.overlapMm = s.Poster.overlapMm;
  return request;
}

} // namespace

bool IsPrintedPoster(const SheetSettings &s) {
  return s.PrtXSize != 0 || s.PrtYSize != 0;
}

PosterLayout LayOutPrintedPoster(const SheetSettings &s, const PrinterPaper &paper) {
  PosterOrientation orientation = PosterOrientation::FewerPages;
  if (paper.chosen)
    orientation = *paper.chosen == QPageLayout::Landscape ? PosterOrientation::Landscape
                                                          : PosterOrientation::Portrait;
  return LayOutPoster(PrintedPosterRequest(s), paper.paper, orientation);
}

void PrintSheet(const SheetSettings &s, const StyleArguments &style,
                QImage *preview, int screenDpi, PrinterDevice *printer) {
  const double p = HundredthsPitch(s.PrtSize, s.cmbPrtUnit);
  const bool poster = IsPrintedPoster(s);
  if (preview)
    ShowOnPreview(style, ScreenScaling(p, screenDpi, style.Layout), screenDpi, *preview,
                  screenDpi, poster ? s.PrtXSize : kUnbounded,
                  poster ? s.PrtYSize : kUnbounded);
  if (!printer)
    throw OutputError(QStringLiteral("デフォルト プリンタが存在しません"));
  if (poster) {
    // Laid out before the job begins: a layout that cannot be made prints
    // nothing.
    const PosterLayout layout = LayOutPrintedPoster(s, printer->CurrentPaper());
    printer->PrintPages(QString::fromLatin1(kApplicationTitle), layout.PageCount(),
                        layout.orientation,
                        [&](QPainter &painter, const QPageLayout &page, int dpiX,
                            int dpiY, int index) {
                          DrawPosterPage(painter, page, dpiX, dpiY, layout, style,
                                         index, PosterThinnest::DeviceDot);
                        });
    return;
  }
  printer->PrintOnePage(QString::fromLatin1(kApplicationTitle),
                        [&](Surface &page, int dpiX, int dpiY, int width, int height) {
                          FillBackground(page, s.Style, width, height);
                          DrawSheet(page, style, kUnbounded, kUnbounded,
                                    PrinterScaling(p, dpiX, dpiY, style.Layout), width, height,
                                    dpiY);
                        });
}

void DrawPrinterPreview(const SheetSettings &s, const StyleArguments &style,
                        QImage &preview, int screenDpi, PrinterDevice *printer) {
  if (IsPrintedPoster(s) && printer) {
    DrawPosterPreview(LayOutPrintedPoster(s, printer->CurrentPaper()), style, preview,
                      screenDpi);
    return;
  }
  const double p = HundredthsPitch(s.PrtSize, s.cmbPrtUnit);
  // One unit for each hundredth of an inch.
  ShowOnPreview(style, PlainScaling(p, style.Layout), 100, preview, screenDpi);
}

} // namespace tavolin
