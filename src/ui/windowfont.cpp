/*
 * Builds a font from kWindowFace and a pixel height, after registering the font substitutions.
 */
#include "windowfont.h"

#include "output/raster/textfont.h"

namespace tavolin {

QFont WindowFont(int pixelHeight, bool bold) {
  RegisterFontSubstitutions();
  QFont font(QString::fromUtf8(kWindowFace));
  font.setPixelSize(pixelHeight);
  font.setBold(bold);
  return font;
}

} // namespace tavolin
