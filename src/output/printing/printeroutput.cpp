#include "printeroutput.h"

#include "hex/recordedpicture.h"
#include "output/commands.h"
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
                   double unitsPerInch, QImage &preview, int screenDpi) {
  const QtTextMeasurer measurer(screenDpi);
  RecordedPicture picture(measurer);
  DrawSheet(picture, style, kUnbounded, kUnbounded, pitches, preview.width(),
            preview.height(), unitsPerInch);
  RasterSurface onPreview(preview, screenDpi);
  picture.ReplayOnto(onPreview);
}

} // namespace

void PrintSheet(const SheetSettings &s, const StyleArguments &style,
                QImage *preview, int screenDpi, PrinterDevice *printer) {
  const double p = HundredthsPitch(s.PrtSize, s.cmbPrtUnit);
  if (preview)
    ShowOnPreview(style, ScreenScaling(p, screenDpi), screenDpi, *preview,
                  screenDpi);
  if (!printer)
    throw OutputError(QStringLiteral("デフォルト プリンタが存在しません"));
  printer->PrintOnePage(QString::fromLatin1(kApplicationTitle),
                        [&](Surface &page, int dpiX, int dpiY, int width, int height) {
                          FillBackground(page, s.Style, width, height);
                          DrawSheet(page, style, kUnbounded, kUnbounded,
                                    PrinterScaling(p, dpiX, dpiY), width, height,
                                    dpiY);
                        });
}

void DrawPrinterPreview(const SheetSettings &s, const StyleArguments &style,
                        QImage &preview, int screenDpi) {
  const double p = HundredthsPitch(s.PrtSize, s.cmbPrtUnit);
  // One unit for each hundredth of an inch.
  ShowOnPreview(style, PlainScaling(p), 100, preview, screenDpi);
}

} // namespace tavolin
