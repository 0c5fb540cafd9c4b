#pragma once
// The printer target: the sheet at its true size on the screen, then one
// page on the current printer, the grid filling the printable area; or, for
// a sheet of given columns and rows, its poster over as many pages of the
// printer's paper as it needs.

#include "output/poster/posterlayout.h"
#include "output/printing/printerdevice.h"
#include "settings/sheetsettings.h"
#include "settings/stylearguments.h"

#include <QImage>

namespace tavolin {

// Columns or rows other than 0 and 0: the sheet of exactly that many,
// printed over as many pages as it needs.
bool IsPrintedPoster(const SheetSettings &settings);

// The settings' orientation as the printing system's, and back: nothing is
// the orientation left unchosen.
std::optional<QPageLayout::Orientation> PageOrientationOf(PrintOrientation orientation);
PrintOrientation PrintOrientationOf(std::optional<QPageLayout::Orientation> orientation);

// The orientation the settings name (--orientation), else the one chosen in
// the print dialog; nothing when neither chose.
std::optional<QPageLayout::Orientation> ChosenOrientation(const SheetSettings &settings,
                                                         const PrinterPaper &paper);

// The poster of the printer's columns, rows, pitch and overlap laid out on
// the printer's paper: in the chosen orientation (above), else in the one
// that needs fewer pages; the style gives the ink the pages cover, the
// paper's scale the printer's calibration. Throws as LayOutPoster does.
PosterLayout LayOutPrintedPoster(const SheetSettings &settings, const StyleArguments &style,
                                 const PrinterPaper &paper);

// The Create command's branch: screen picture (when there is a preview),
// then the printed page, or the poster's pages. Throws OutputError; without
// a printing system, that there is no printer.
void PrintSheet(const SheetSettings &settings, const StyleArguments &style,
                QImage *preview, int screenDpi, PrinterDevice *printer);

// The Preview command's branch: one pixel per hundredth of an inch; a poster
// shows its page layout on the printer's paper instead (posterpreview.h),
// failing as the layout does.
void DrawPrinterPreview(const SheetSettings &settings, const StyleArguments &style,
                        QImage &preview, int screenDpi, PrinterDevice *printer = nullptr);

} // namespace tavolin
