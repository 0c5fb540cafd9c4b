#pragma once
// The metafile target: wmfXSize x WMFYSize hexes recorded in screen pixels,
// with a frame that carries the sheet's true size, saved by the name's
// ending in any case: ".emf" EMF, ".pdf" PDF, ".svg" SVG, any other name
// placeable WMF. All four are the frame's size.

#include "settings/sheetsettings.h"
#include "settings/stylearguments.h"

#include <QImage>
#include <QString>

namespace tavolin {

// Draws the sheet onto the preview picture, when there is one, as the
// recorded picture would show there; with save, writes it under
// wmfFileName. Without save, a poster PDF's preview shows its pages on the
// paper instead (posterpreview.h). Throws OutputError.
void DrawMetafile(const SheetSettings &settings, const StyleArguments &style,
                  QImage *preview, int screenDpi, bool save);

} // namespace tavolin
