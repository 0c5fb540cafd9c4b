#pragma once
// Measures text exactly as QtTextMeasurer does (the sum of the characters'
// advances in the number font at one resolution), but takes a run of one
// character at once: a label with a long separator is measured in the time
// of a short one. The PDF and SVG writers measure with it, so that their
// files keep the layout that the sheet's metafile has.

#include "hex/textmeasurer.h"
#include "output/raster/textfont.h"

#include <optional>

namespace tavolin {

class RunMeasurer : public TextMeasurer {
public:
  explicit RunMeasurer(int dpi) : dpi_(dpi), heights_(dpi) {}
  int TextWidth(const FontSpec &font, const QString &text) const override;
  int TextHeight(const FontSpec &font, const QString &text) const override {
    return heights_.TextHeight(font, text);
  }

private:
  int dpi_;
  QtTextMeasurer heights_;
  mutable std::optional<FontSpec> spec_; // of advances_
  mutable std::optional<CharacterAdvances> advances_;
};

} // namespace tavolin
