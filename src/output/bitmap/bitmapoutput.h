#pragma once
// The bitmap target: the grid at a pitch of BMPHexSize pixels, in the
// preview picture and in a BMPXSize x BMPYSize file, or one sized to
// BMPHexColumns x BMPHexRows hexes: PNG when BMPFileName ends in ".png" in
// any case, BMP otherwise. With BMPDpi the file states that resolution, and
// the number font and a line width in millimetres or points are sized at it.

#include "settings/sheetsettings.h"
#include "settings/stylearguments.h"

#include <QImage>

namespace tavolin {

// The grid at the bitmap's pitch and line width in pixels over the whole
// preview picture, the numbers at the screen's resolution.
void DrawBitmapPreview(const SheetSettings &settings, const StyleArguments &style,
                       QImage &preview, int screenDpi);

// Draws the bitmap and saves it under BMPFileName, the PNG with exactly the
// pixels of the BMP. Refuses a bitmap without
// pixels; throws OutputError.
void CreateBitmapFile(const SheetSettings &settings, const StyleArguments &style,
                      int screenDpi);

} // namespace tavolin
