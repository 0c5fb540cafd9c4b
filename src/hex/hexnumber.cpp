/*
 * Turns zero-based column and row indices into the text of a hex label. The type string selects a
 * format that yields raw bytes, and each number is decoded to text on its own before the separator
 * joins them.
 */
#include "hexnumber.h"

#include "numbertype.h"

#include <QStringDecoder>
#include <cstdio>

namespace tavolin {

QString NumberTypeDisplay(int index) {
  if (index < 0 || index >= int(kNumberTypes.size()))
    index = 0;
  return QString::fromLatin1(kNumberTypes[index].display);
}

namespace {

bool Is(const QString &type, int index) {
  return type == QLatin1String(kNumberTypes[index].code) ||
         type == QLatin1String(kNumberTypes[index].display);
}

QByteArray Printf(const char *format, long long value) {
  char buffer[32];
  const int n = std::snprintf(buffer, sizeof buffer, format, value);
  return QByteArray(buffer, n);
}

// Letters beyond 'Z' carry on through the byte values, wrapping at 256.
char LetterByte(long long offset) { return char((65 + offset) & 0xFF); }

QByteArray TwoLetters(long long n) {
  QByteArray out;
  out.append(LetterByte(n / 26));
  out.append(LetterByte(n % 26));
  return out;
}

} // namespace

QByteArray HexNumber(int index, const QString &numberType) {
  if (numberType.isEmpty())
    return {};
  // Widened before 1 is added, so the largest int index does not overflow.
  const long long n = index;
  if (Is(numberType, 3)) {
    if (n < 26)
      return QByteArray(1, LetterByte(n));
    // Index 26 becomes 0 and gives AA, 701 gives ZZ; 702 becomes 676, whose quotient 26 makes the
    // first byte '['.
    return TwoLetters(n - 26);
  }
  if (Is(numberType, 4))
    return TwoLetters(n);
  if (Is(numberType, 0))
    return Printf("%2.2lld", n + 1);
  if (Is(numberType, 1))
    return Printf("%3.3lld", n + 1);
  // The hexadecimal types show the index itself, without the + 1.
  if (Is(numberType, 5))
    return Printf("%llX", (unsigned long long)(unsigned int)index);
  if (Is(numberType, 6))
    return Printf("%2.2llX", (unsigned long long)(unsigned int)index);
  // Type 2 has no test of its own and shares this fallback with unknown types.
  return Printf("%lld", n + 1);
}

namespace {

QString FromCp932(const QByteArray &bytes) {
  bool ascii = true;
  for (char c : bytes)
    ascii = ascii && (unsigned char)c < 0x80;
  if (ascii) // the usual case, and CP932 agrees with ASCII there
    return QString::fromLatin1(bytes);
  // Type 4 first gets here at index 1638, where 1638 / 26 = 63 makes the first byte 128.
  QStringDecoder decode("CP932");
  return decode(bytes);
}

} // namespace

QString HexNumberText(int index, const QString &numberType) {
  return FromCp932(HexNumber(index, numberType));
}

QString HexLabel(bool yxOrder, int column, int row, const QString &xType,
                 const QString &yType, const QString &separator) {
  const QString x = HexNumberText(column, xType);
  const QString y = HexNumberText(row, yType);
  // An empty type empties only its own part; the separator still appears.
  return yxOrder ? y + separator + x : x + separator + y;
}

} // namespace tavolin
