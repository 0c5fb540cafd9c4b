#pragma once
// PDF files of a sheet: one page exactly the frame's size, FW x FH
// hundredths of a millimetre, on which the drawing's operations are drawn as
// vectors in the drawing's own units (pixels of a screen of S pixels per
// inch), so that the sheet keeps its true size on screen and paper.
//
// A small sheet (up to a few thousand hexes) is drawn straight onto the
// page of Qt's engine, and the file goes out as the engine writes it
// (PdfOutputDevice), never held whole. Every bigger sheet is written by the
// streamed writer (streamedpdf.h), which is faster and, unlike Qt's engine,
// does not hold the page: the drawing is weighed first, without its text
// measured.
// Text is measured as the sheet's metafile measures it (RunMeasurer).
//
// Lines of pen width 0 are one drawing unit wide (1/S inch, 0.75 pt at 96
// pixels per inch), the width they have on the screen the sheet was drawn
// for, rather than hairlines that a fine printer draws all but invisible.
// Text is real text in the number font, a subset of which the file embeds.
// The file holds no raster image.

#include "output/metafile/metafiledrawing.h"

#include "settings/sheetstyle.h"

#include <QByteArray>
#include <QString>
#include <functional>

namespace tavolin {

// Takes the file's bytes in order, as they are made.
using PdfSink = std::function<void(const char *data, qint64 size)>;

// Draws the file into the sink. Throws OutputError when the page cannot be
// drawn or Qt leaves it unfinished, and what the sink threw when it failed;
// when memory runs out, anywhere in the drawing or in Qt's ending of the
// page, std::bad_alloc, having freed the page. The sink may have taken part
// of the file by then. A background colour other than white fills the page;
// white and none draw nothing.
void WritePdf(const PdfSink &sink, const SheetDrawing &draw, const MetafileFrame &frame,
              const SheetStyle &background = {});

// The whole file in memory, as WritePdf makes it.
QByteArray BuildPdf(const SheetDrawing &draw, const MetafileFrame &frame,
                    const SheetStyle &background = {});

// Writes the file whole or not at all; throws FileCreateError.
void WritePdfFile(const QString &path, const SheetDrawing &draw,
                  const MetafileFrame &frame, const SheetStyle &background = {});

// Sets the one page's media box to width x height points, keeping its top
// edge where the page's drawing puts it (Qt writes the box in whole points
// and draws from its top). Rewrites the box in place, padded with spaces, so
// that no byte of the file moves and its cross-reference table stays right.
// Returns false, leaving the file as it was, when the file has not exactly
// one such box or the new one would not fit.
bool SetMediaBox(QByteArray &pdf, double widthPt, double heightPt);

} // namespace tavolin
