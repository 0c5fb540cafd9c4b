#pragma once
// The PDF of a sheet too heavy for Qt's engine, which keeps a page's whole
// content in memory (about 26 bytes a character of text): this program's
// own writer, which compresses the page's content as it is drawn and ends
// the file with the fonts' subsets and the cross-reference table. Same
// page, same drawing conventions (pdfcontentsurface.h), in bounded memory.

#include "output/metafile/metafiledrawing.h"
#include "settings/sheetstyle.h"

#include <QByteArray>
#include <functional>

namespace tavolin {

// Draws the sheet once into the file, which goes to the sink front to back.
// A background colour other than white fills the page; white and none draw
// nothing.
void WriteStreamedPdf(const std::function<void(const char *, qint64)> &sink,
                      const SheetDrawing &draw, const MetafileFrame &frame,
                      const SheetStyle &background = {});

} // namespace tavolin
