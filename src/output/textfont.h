#pragma once
// The number font on a real device: the Qt font that gives the size rule of
// the program (a negative point size is the character cell's height, a
// positive one the character height) at a resolution, and text measured with
// it.

#include "hex/fontspec.h"
#include "hex/textmeasurer.h"

#include <QFont>
#include <QString>

namespace tavolin {

// Registers the substitutions for the faces the program names by default
// ("ＭＳ Ｐゴシック", "ＭＳ ゴシック" and their Latin names), which fontconfig
// does not know. Safe to call more than once; needs a QGuiApplication.
void RegisterFontSubstitutions();

// Cell height in pixels for a negative size, character (em) height for a
// positive one: MulDiv(|size|, dpi, 72).
int FontPixelHeight(const FontSpec &font, int dpi);

// The Qt font whose cell (ascent + descent) is the wanted height for a
// negative size, or whose em is the wanted height for a positive one.
QFont QtFontFor(const FontSpec &font, int dpi);

// Measures with QtFontFor at one resolution; caches the last font.
class QtTextMeasurer : public TextMeasurer {
public:
  explicit QtTextMeasurer(int dpi);
  int TextWidth(const FontSpec &font, const QString &text) const override;
  int TextHeight(const FontSpec &font, const QString &text) const override;
  int Dpi() const { return dpi_; }

private:
  const QFont &FontFor(const FontSpec &font) const;
  int dpi_;
  mutable FontSpec cachedSpec_;
  mutable QFont cachedFont_;
  mutable bool cached_ = false;
};

} // namespace tavolin
