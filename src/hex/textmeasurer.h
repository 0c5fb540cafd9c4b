#pragma once
// Measures text in a font on a device of a given resolution; used by
// surfaces that do not draw pixels themselves (the recorded picture).

#include "numberfont.h"

#include <QString>

namespace tavolin {

class TextMeasurer {
public:
  virtual ~TextMeasurer() = default;
  // Width and height of the text's character cell, in device units.
  virtual int TextWidth(const FontSpec &font, const QString &text) const = 0;
  virtual int TextHeight(const FontSpec &font, const QString &text) const = 0;
};

} // namespace tavolin
