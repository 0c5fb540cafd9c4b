#pragma once
// The printer page's page count beside its columns and rows: how many
// pages of the current printer's paper the sheet takes, with the layout
// (pages across and down, paper, orientation, overlap) as its tooltip.

class QLabel;

namespace tavolin {

class PrinterDevice;
struct SheetSettings;

// "1 ページ" for 0 columns and 0 rows (the page filled), without asking the
// printer; otherwise the poster's page count on the printer's paper, or
// "? ページ" with the reason as tooltip when it cannot be laid out.
void ShowPageCount(QLabel &label, const SheetSettings &settings, PrinterDevice *printer);

} // namespace tavolin
