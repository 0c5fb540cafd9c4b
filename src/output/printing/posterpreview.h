#pragma once
// The poster's page layout on the preview picture, before anything is
// printed: the whole sheet shrunk to fit the picture (never beyond its true
// size on the screen; hexes too small to tell apart leave it a grey area),
// the part each page shows outlined and numbered in reading order (where the
// number fits), and the strips that neighbouring pages share shaded.

#include "output/poster/posterlayout.h"
#include "settings/stylearguments.h"

#include <QImage>

namespace tavolin {

void DrawPosterPreview(const PosterLayout &layout, const StyleArguments &style,
                       QImage &preview, int screenDpi);

} // namespace tavolin
