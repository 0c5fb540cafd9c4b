#pragma once
// The metafile target: wmfXSize x WMFYSize hexes recorded in screen pixels,
// with a frame that carries the sheet's true size, saved as EMF when the
// name ends in ".EMF" in any case and as placeable WMF otherwise.

#include "settings/sheetsettings.h"
#include "settings/stylearguments.h"

#include <QImage>
#include <QString>

namespace tavolin {

bool IsEmfName(const QString &fileName);

// Records the sheet and replays it onto the preview picture; with save,
// writes it under wmfFileName. Throws OutputError.
void DrawMetafile(const SheetSettings &settings, const StyleArguments &style,
                  QImage &preview, int screenDpi, bool save);

} // namespace tavolin
