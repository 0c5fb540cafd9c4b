#include "runmeasurer.h"

namespace tavolin {

int RunMeasurer::TextWidth(const FontSpec &font, const QString &text) const {
  if (!spec_ || !(*spec_ == font)) {
    advances_.emplace(QtFontFor(font, dpi_));
    spec_ = font;
  }
  long long sum = 0;
  int units = 1;
  for (qsizetype i = 0; i < text.size(); i += units) {
    const char32_t c = CharacterAdvances::CharacterAt(text, i, units);
    int count = 1;
    if (units == 1) {
      while (i + count < text.size() && text[i + count] == text[i])
        ++count;
      units = count;
    }
    sum += static_cast<long long>(advances_->Advance64(c)) * count;
  }
  return CharacterAdvances::Pixels(sum);
}

} // namespace tavolin
