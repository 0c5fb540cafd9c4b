/*
 * Keeps the advance table of the last font asked for and turns the sum into pixels once, after the
 * last run.
 */
#include "runmeasurer.h"

namespace tavolin {

int RunMeasurer::TextWidth(const FontSpec &font, const QString &text) const {
  if (!spec_ || !(*spec_ == font)) {
    advances_.emplace(QtFontFor(font, dpi_));
    spec_ = font;
  }
  long long sum = 0;
  CharacterAdvances::ForEachRun(text, [&](char32_t c, int count) {
    sum += static_cast<long long>(advances_->Advance64(c)) * count;
    return true;
  });
  return CharacterAdvances::Pixels(sum);
}

} // namespace tavolin
