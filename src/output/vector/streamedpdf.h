#pragma once
// PDF files that this program writes itself, for every sheet but the
// smallest (pdffile.h) and for posters: Qt's engine keeps a page's whole
// content in memory (about 26 bytes a character of text) and needs as much
// again to end it, where this writer compresses each page's content as it
// is drawn (in streams of a few hundred kilobytes, which the page names as
// an array) and ends the file with the resources the pages share (the
// fonts' subsets, the forms of long runs and of ellipses, the opacities)
// and the cross-reference table. Same pages, same drawing conventions
// (pdfcontentsurface.h), in memory that grows with neither the sheet nor
// the number of pages.

#include "output/metafile/metafiledrawing.h"
#include "settings/sheetstyle.h"

#include <QByteArray>
#include <QSizeF>
#include <functional>

namespace tavolin {

class PdfContentSurface;

// Draws the sheet once into the file, which goes to the sink front to back.
// A background colour other than white fills the page; white and none draw
// nothing.
void WriteStreamedPdf(const std::function<void(const char *, qint64)> &sink,
                      const SheetDrawing &draw, const MetafileFrame &frame,
                      const SheetStyle &background = {});

// A file of `pages` pages, each `sizePt` points and drawn in turn by
// drawPage(index, surface) in device units of dpi per inch, from the page's
// top-left corner. The pages go to the sink as they are drawn.
void WriteStreamedPdfPages(const std::function<void(const char *, qint64)> &sink,
                           int pages, const QSizeF &sizePt, int dpi,
                           const std::function<void(int, PdfContentSurface &)> &drawPage);

} // namespace tavolin
