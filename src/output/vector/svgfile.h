#pragma once
// SVG files of a recorded sheet: width and height the frame's true size in
// millimetres (FW x FH hundredths), a viewBox of the frame in the drawing's
// units (Wf x Hf pixels of a screen of S pixels per inch), and the recorded
// operations as SVG elements (SvgSurface), with editable text.

#include "hex/recordedpicture.h"
#include "output/metafile/metafiledrawing.h"

#include "settings/sheetstyle.h"

#include <QString>

namespace tavolin {

// Writes the file whole or not at all; throws FileCreateError. A background
// colour other than white fills the frame; white and none draw nothing.
void WriteSvgFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame, const SheetStyle &background = {});

} // namespace tavolin
