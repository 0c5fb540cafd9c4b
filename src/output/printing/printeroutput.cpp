/*
 * Draws the sheet for the printer target, as a screen picture and as pages on a printer. Both
 * commands choose between a single grid and a poster by the same test, and both take the poster's
 * pages from LayOutPrintedPoster, so its preview and its print follow the same rules. Pitches
 * start as hundredths of an inch and are scaled to the screen or the printer just before drawing.
 * Nothing is kept here between calls.
 */
#include "printeroutput.h"

#include "hex/recordedpicture.h"
#include "output/commands.h"
#include "output/poster/poster.h"
#include "output/poster/posterrequest.h"
#include "output/printing/posterpreview.h"
#include "output/outputerror.h"
#include "output/raster/rastersurface.h"
#include "output/raster/textfont.h"
#include "settings/language.h"
#include "settings/scaling.h"

#include <limits>

namespace tavolin {

namespace {

// Given as a column or row limit, it leaves the drawing area as the only bound of the grid.
constexpr int kUnbounded = std::numeric_limits<int>::max();

// Records the grid over the preview area and replays it there.
// The pitches' units per inch turn the line width into units.
void ShowOnPreview(const StyleArguments &style, const Pitches &pitches,
                   double unitsPerInch, QImage &preview, int screenDpi,
                   int maxCols = kUnbounded, int maxRows = kUnbounded) {
  // Made with the same screenDpi as the raster surface below, so that text is measured at the
  // resolution it is replayed at.
  const QtTextMeasurer measurer(screenDpi);
  RecordedPicture picture(measurer);
  DrawSheet(picture, style, maxCols, maxRows, pitches, preview.width(),
            preview.height(), unitsPerInch);
  RasterSurface onPreview(preview, screenDpi);
  picture.ReplayOnto(onPreview);
}

} // namespace

// One count other than 0 is enough: 12 columns with 0 rows is already a poster.
bool IsPrintedPoster(const SheetSettings &s) {
  return s.PrtXSize != 0 || s.PrtYSize != 0;
}

// Unchosen, like a value outside the enumeration, becomes nothing, so callers can fall back to
// another choice.
std::optional<QPageLayout::Orientation> PageOrientationOf(PrintOrientation orientation) {
  switch (orientation) {
  case PrintOrientation::Portrait:
    return QPageLayout::Portrait;
  case PrintOrientation::Landscape:
    return QPageLayout::Landscape;
  default:
    return std::nullopt;
  }
}

PrintOrientation PrintOrientationOf(std::optional<QPageLayout::Orientation> orientation) {
  if (!orientation)
    return PrintOrientation::Unchosen;
  return *orientation == QPageLayout::Landscape ? PrintOrientation::Landscape
                                                : PrintOrientation::Portrait;
}

// The settings win over the dialog: Portrait in the settings and Landscape in the dialog give
// Portrait.
std::optional<QPageLayout::Orientation> ChosenOrientation(const SheetSettings &s,
                                                         const PrinterPaper &paper) {
  if (const auto named = PageOrientationOf(s.PrtOrientation))
    return named;
  return paper.chosen;
}

PosterLayout LayOutPrintedPoster(const SheetSettings &s, const StyleArguments &style,
                                 const PrinterPaper &paper) {
  // Stands only when neither the settings nor the dialog chose; a choice is kept even if it needs
  // more pages.
  PosterOrientation orientation = PosterOrientation::FewerPages;
  if (const auto chosen = ChosenOrientation(s, paper))
    orientation = *chosen == QPageLayout::Landscape ? PosterOrientation::Landscape
                                                    : PosterOrientation::Portrait;
  return LayOutPoster(PosterRequestOf(s, style, PosterTarget::Printer), paper.paper,
                      orientation);
}

void PrintSheet(const SheetSettings &s, const StyleArguments &style,
                QImage *preview, int screenDpi, PrinterDevice *printer) {
  const double p = HundredthsPitch(s.PrtSize, s.cmbPrtUnit);
  const bool poster = IsPrintedPoster(s);
  // Drawn before the printer is looked at, so the picture is there even when printing then throws.
  // A poster limits it to its own columns and rows.
  if (preview)
    ShowOnPreview(style, ScreenScaling(p, screenDpi, style.Layout), screenDpi, *preview,
                  screenDpi, poster ? s.PrtXSize : kUnbounded,
                  poster ? s.PrtYSize : kUnbounded);
  if (!printer)
    throw OutputError(Tr("Printing", "デフォルト プリンタが存在しません"));
  if (poster) {
    // Laid out before the job begins: a layout that cannot be made prints
    // nothing.
    const PosterLayout layout = LayOutPrintedPoster(s, style, printer->CurrentPaper());
    // CurrentPaper must come just before this call: QtPrinting keeps the calibration it read for
    // the paper, and PrintPages uses it up, so the pages are drawn with the scale they were laid
    // out for. The drawer captures locals by reference and must not outlive the call.
    printer->PrintPages(QString::fromLatin1(kApplicationTitle), layout.PageCount(),
                        layout.orientation,
                        [&](QPainter &painter, const QPageLayout &page, int dpiX,
                            int dpiY, int index) {
                          DrawPosterPage(painter, page, dpiX, dpiY, layout, style,
                                         index, PosterThinnest::DeviceDot);
                        });
    return;
  }
  // Only an orientation the settings name is the job's own: otherwise the
  // page is printed the way the printer is set.
  printer->PrintOnePage(QString::fromLatin1(kApplicationTitle),
                        PageOrientationOf(s.PrtOrientation),
                        [&](Surface &page, int dpiX, int dpiY, int width, int height) {
                          // The background goes first, as the grid is drawn over it. Across and
                          // down have their own resolution in the pitches, while line widths
                          // follow dpiY.
                          FillBackground(page, s.Style, width, height);
                          DrawSheet(page, style, kUnbounded, kUnbounded,
                                    PrinterScaling(p, dpiX, dpiY, style.Layout), width, height,
                                    dpiY);
                        });
}

void DrawPrinterPreview(const SheetSettings &s, const StyleArguments &style,
                        QImage &preview, int screenDpi, PrinterDevice *printer) {
  // Without a printer there is no paper to lay a poster out on, and the plain grid below is drawn
  // instead. With one, errors from reading its paper or from the layout go on to the caller.
  if (IsPrintedPoster(s) && printer) {
    DrawPosterPreview(LayOutPrintedPoster(s, style, printer->CurrentPaper()), style, preview,
                      screenDpi);
    return;
  }
  const double p = HundredthsPitch(s.PrtSize, s.cmbPrtUnit);
  // One unit for each hundredth of an inch.
  ShowOnPreview(style, PlainScaling(p, style.Layout), 100, preview, screenDpi);
}

} // namespace tavolin
