#pragma once
// SVG files of a sheet: width and height the frame's true size in
// millimetres (FW x FH hundredths), a viewBox of the frame in the drawing's
// units (Wf x Hf pixels of a screen of S pixels per inch), and the drawing's
// operations as SVG elements (SvgSurface), with editable text. The elements
// go to the file as they are drawn: a sheet of any size is written in
// bounded memory.

#include "output/metafile/metafiledrawing.h"

#include "settings/sheetstyle.h"

#include <QString>

namespace tavolin {

// Writes the file whole or not at all; throws FileCreateError. The drawing
// is made once, onto the file's surface, its text measured as the sheet's
// metafile measures it (RunMeasurer). A background colour other than
// white fills the frame; white and none draw nothing.
void WriteSvgFile(const QString &path, const SheetDrawing &draw,
                  const MetafileFrame &frame, const SheetStyle &background = {});

} // namespace tavolin
