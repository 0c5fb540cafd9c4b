#pragma once
// The mark size: a position in tenths of a percent (0..1000) held by the
// up-down buttons, and the text of the size field that shows it in percent
// with one decimal.

#include <QChar>
#include <QString>
#include <optional>

namespace tavolin {

// The position as the field shows it: position / 10 with "%.1f", the
// position taken as a signed 16-bit value.
QString MarkSizeText(int position, QChar separator);

// The arrows step by 0.1 % up to 10.0 % and by 1 % above.
int MarkIncrement(int position);

struct TypedMarkSize {
  QString text;
  int position;
};

// A size typed in percent: clamped to 0..100, shown with "%.1f" (rounding on
// the decimal digits) and held as round(v × 10), halves to even, so 12.25
// shows 12.3 and holds 122. No value when the text is no number. A number
// beyond the range of a double throws std::overflow_error.
std::optional<TypedMarkSize> ReadTypedMarkSize(const QString &text,
                                               QChar separator);

} // namespace tavolin
