#pragma once
// SVG files of a recorded sheet: width and height the frame's true size in
// millimetres (FW x FH hundredths), a viewBox of the frame in the drawing's
// units (Wf x Hf pixels of a screen of S pixels per inch), and the recorded
// operations as SVG elements (SvgSurface), with editable text.

#include "hex/recordedpicture.h"
#include "output/metafile/metafiledrawing.h"

#include <QString>

namespace tavolin {

// Writes the file whole or not at all; throws FileCreateError.
void WriteSvgFile(const QString &path, const RecordedPicture &picture,
                  const MetafileFrame &frame);

} // namespace tavolin
