#pragma once
// The printer target: the sheet at its true size on the screen, then one
// page on the current printer, the grid filling the printable area.

#include "output/printing/printerdevice.h"
#include "settings/sheetsettings.h"
#include "settings/stylearguments.h"

#include <QImage>

namespace tavolin {

// The Create command's branch: screen picture (when there is a preview),
// then the printed page. Throws OutputError; without a printing system, that
// there is no printer.
void PrintSheet(const SheetSettings &settings, const StyleArguments &style,
                QImage *preview, int screenDpi, PrinterDevice *printer);

// The Preview command's branch: one pixel per hundredth of an inch.
void DrawPrinterPreview(const SheetSettings &settings, const StyleArguments &style,
                        QImage &preview, int screenDpi);

} // namespace tavolin
