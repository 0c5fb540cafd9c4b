/*
 * Turns a mark size position into the percent text of its field and typed percent text back into a
 * clamped position with its matching text, holding no state of its own.
 */
#include "marksize.h"

#include "hex/numeric.h"
#include "settings/numbertext.h"
#include "settings/language.h"

#include <cmath>
#include <cstdint>
#include <stdexcept>

namespace tavolin {

QString MarkSizeText(int position, QChar separator) {
  return FormatOneDecimal((long double)std::int16_t(position) / 10, separator);
}

int MarkIncrement(int position) {
  // Position 100 still gets the fine step; 101 is the first to get 10.
  return position <= 100 ? 1 : 10;
}

std::optional<TypedMarkSize> ReadTypedMarkSize(const QString &text,
                                               QChar separator) {
  const std::optional<long double> typed = ParseDecimal(text, separator);
  if (!typed)
    return std::nullopt;
  // The value is held as a double; storing one beyond its range overflows.
  double v = double(*typed);
  if (std::isinf(v))
    throw std::overflow_error(Tr("MarkSize", "浮動小数点数のオーバーフロー").toStdString());
  // The negated test also turns a NaN, which fails every comparison, into 0.
  if (!(v >= 0))
    v = 0;
  if (v > 100)
    v = 100;
  const Extended tenths = Extended(v) * 10;
  return TypedMarkSize{FormatOneDecimal(v, separator), int(Round(tenths))};
}

} // namespace tavolin
