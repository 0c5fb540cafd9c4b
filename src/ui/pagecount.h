#pragma once
// The page count of a poster: how many pages of the paper the sheet takes,
// with the layout (pages across and down, paper, orientation, overlap) as
// its tooltip; beside the printer's columns and rows, and beside the PDF
// poster's paper.

#include <QString>
#include <functional>

class QLabel;
class QWidget;

namespace tavolin {

class PrinterDevice;
struct SheetSettings;
class PosterPageBoundError;

// "%1 ページ" with the count, in the user's language ("1 page", "3 pages").
QString PagesText(qint64 pages);

// "1 ページ" for 0 columns and 0 rows (the page filled), without asking the
// printer; otherwise the poster's page count on the printer's paper, or
// "? ページ" with the reason as tooltip when it cannot be laid out.
// A count above the bound shows as the count, its tooltip saying that
// Create will ask for it.
void ShowPageCount(QLabel &label, const SheetSettings &settings, PrinterDevice *printer);

// The metafile page's count for a PDF poster: its pages on the settings'
// paper, with the same tooltip; "1 ページ" without a paper (the sheet on one
// page of its own size); "? ページ" and the reason when it cannot be laid out.
void ShowPdfPageCount(QLabel &label, const SheetSettings &settings);

// Runs `create` with the settings; when the poster takes more pages than
// the bound allows, asks the user whether to make that many, naming the
// count and the paper, and runs it again accepting exactly that count.
// Returns false when the user declined (nothing was made).
bool CreateAcceptingPages(QWidget *parent, SheetSettings settings,
                          const std::function<void(const SheetSettings &)> &create);

} // namespace tavolin
