#pragma once
// Text to numbers and back, by the program's rules: integers in decimal or
// with a hexadecimal prefix, decimals with the locale's separator, and
// "%.1f" that rounds on the decimal digits.

#include <QChar>
#include <QString>
#include <optional>

namespace tavolin {

// Optional leading blanks, an optional sign and decimal digits to the end,
// within the signed 32-bit range; or, without a sign, "$", "x", "X", "0x" or
// "0X" and at most eight significant hexadecimal digits, taken as a 32-bit
// pattern. Anything else, trailing blanks included, is no integer.
std::optional<int> ParseInteger(const QString &text);

// Optional blanks, an optional sign, digits with an optional fraction behind
// the separator, an optional exponent, optional blanks. A value beyond the
// extended range is no number.
std::optional<long double> ParseDecimal(const QString &text, QChar separator);

// One decimal: the value to 18 significant digits, then a second decimal of 5
// to 9 rounds away from zero and 0 to 4 toward it.
QString FormatOneDecimal(long double value, QChar separator);

// The user's locale's decimal separator.
QChar LocaleDecimalSeparator();

// A spin field's value: its text as an integer, or the range's minimum when
// the text is no integer; then brought into the range.
int ReadSpinText(const QString &text, int min, int max);

} // namespace tavolin
