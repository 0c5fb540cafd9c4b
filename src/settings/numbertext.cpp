/*
 * Reads integers and decimals from user text and writes a value back with one decimal. Both
 * parsers walk the text by index and must reach its end, so a number followed by stray characters
 * gives nothing rather than its leading part. ParseInteger hands prefixed text to ParseHex;
 * ParseDecimal checks the form itself and leaves the conversion to strtold. ReadSpinText turns a
 * failed parse into the range's minimum.
 */
#include "numbertext.h"

#include <QLocale>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <limits>
#include <string>

namespace tavolin {

namespace {

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= '0' && u <= '9')
    return u - '0';
  if (u >= 'a' && u <= 'f')
    return u - 'a' + 10;
  if (u >= 'A' && u <= 'F')
    return u - 'A' + 10;
  return -1;
}

bool IsDigit(QChar c) { return c.unicode() >= '0' && c.unicode() <= '9'; }

// Reads from i, the place after the prefix, to the end; a prefix alone gives nothing. Checking the
// limit after each digit lets leading zeros pass and keeps v far from 64-bit overflow.
std::optional<int> ParseHex(const QString &t, qsizetype i) {
  if (i >= t.size())
    return std::nullopt;
  unsigned long long v = 0;
  for (; i < t.size(); ++i) {
    const int d = HexDigit(t[i]);
    if (d < 0)
      return std::nullopt;
    v = v * 16 + d;
    if (v > 0xFFFFFFFFull)
      return std::nullopt;
  }
  // The pattern is reinterpreted as signed: $FFFFFFFF gives -1.
  return int(std::uint32_t(v));
}

} // namespace

std::optional<int> ParseInteger(const QString &t) {
  qsizetype i = 0;
  while (i < t.size() && t[i] == u' ')
    ++i;
  if (i < t.size() && t[i] == u'$')
    return ParseHex(t, i + 1);
  if (i < t.size() && (t[i] == u'x' || t[i] == u'X'))
    return ParseHex(t, i + 1);
  if (i + 1 < t.size() && t[i] == u'0' && (t[i + 1] == u'x' || t[i + 1] == u'X'))
    return ParseHex(t, i + 2);
  bool negative = false;
  if (i < t.size() && (t[i] == u'+' || t[i] == u'-')) {
    negative = t[i] == u'-';
    ++i;
  }
  if (i >= t.size())
    return std::nullopt;
  long long v = 0;
  for (; i < t.size(); ++i) {
    if (!IsDigit(t[i]))
      return std::nullopt;
    v = v * 10 + (t[i].unicode() - '0');
    // One more than the largest int is let through here because the sign is applied later:
    // -2147483648 passes, and 2147483648 is turned away below.
    if (v > 2147483648LL)
      return std::nullopt;
  }
  if (negative)
    v = -v;
  if (v > std::numeric_limits<int>::max())
    return std::nullopt;
  return int(v);
}

std::optional<long double> ParseDecimal(const QString &t, QChar separator) {
  qsizetype i = 0;
  const qsizetype n = t.size();
  auto blank = [&](qsizetype k) { return k < n && t[k].unicode() <= ' '; };
  while (blank(i))
    ++i;
  std::string c; // the number in the C library's own notation
  if (i < n && (t[i] == u'+' || t[i] == u'-'))
    c += char(t[i++].unicode());
  bool digits = false;
  while (i < n && IsDigit(t[i])) {
    c += char(t[i++].unicode());
    digits = true;
  }
  if (i < n && t[i] == separator) {
    c += '.';
    ++i;
    while (i < n && IsDigit(t[i])) {
      c += char(t[i++].unicode());
      digits = true;
    }
  }
  if (!digits)
    return std::nullopt;
  if (i < n && (t[i] == u'e' || t[i] == u'E')) {
    c += 'e';
    ++i;
    if (i < n && (t[i] == u'+' || t[i] == u'-'))
      c += char(t[i++].unicode());
    bool expDigits = false;
    while (i < n && IsDigit(t[i])) {
      c += char(t[i++].unicode());
      expDigits = true;
    }
    if (!expDigits)
      return std::nullopt;
  }
  while (blank(i))
    ++i;
  if (i != n)
    return std::nullopt;
  errno = 0;
  const long double v = std::strtold(c.c_str(), nullptr);
  // ERANGE also reports underflow, where the tiny or zero result is kept; only overflow to
  // infinity is refused.
  if (errno == ERANGE && std::isinf(v))
    return std::nullopt;
  return v;
}

QString FormatOneDecimal(long double value, QChar separator) {
  // Eighteen significant digits, then decimal rounding on those digits.
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.17Le", value);
  const std::string s = buffer;
  const bool negative = s[0] == '-';
  const std::size_t start = negative ? 1 : 0;
  std::string digits;
  digits += s[start];
  const std::size_t e = s.find('e');
  digits += s.substr(start + 2, e - start - 2);
  // For 12.25 the digits are 1225 and zeros and the exponent is 1, so keep is 3: 122 tenths, and
  // the next digit 5 makes them 123, printed 12.3.
  const int exponent = std::atoi(s.c_str() + e + 1);
  // digits[k] has the weight 10^(exponent - k); keep weights down to 10^-1.
  const int keep = exponent + 2; // digits before and including the tenths
  std::string kept;
  bool roundUp = false;
  // No digit reaches the tenths. With keep 0 the first digit is the hundredths, so 0.05 rounds up
  // to 0.1; smaller exponents give 0.0.
  if (keep <= 0) {
    roundUp = keep == 0 && digits[0] >= '5';
  } else {
    kept = digits.substr(0, std::min<std::size_t>(keep, digits.size()));
    while (int(kept.size()) < keep)
      kept += '0';
    roundUp = std::size_t(keep) < digits.size() && digits[keep] >= '5';
  }
  // Integer of tenths as a digit string.
  std::string tenths = kept.empty() ? "0" : kept;
  if (roundUp) {
    // Carry through trailing nines; when all are nines a digit is added in front: 9.96 goes from
    // 99 to 100 tenths, 10.0.
    int k = int(tenths.size()) - 1;
    while (k >= 0 && tenths[k] == '9')
      tenths[k--] = '0';
    if (k < 0)
      tenths.insert(tenths.begin(), '1');
    else
      ++tenths[k];
  }
  while (tenths.size() > 1 && tenths[0] == '0')
    tenths.erase(0, 1);
  if (tenths.size() < 2)
    tenths.insert(0, 2 - tenths.size(), '0');
  const std::string whole = tenths.substr(0, tenths.size() - 1);
  // The sign is dropped once rounding leaves zero, so -0.04 reads 0.0 and not -0.0.
  const bool zero = tenths.find_first_not_of('0') == std::string::npos;
  QString out = QString::fromLatin1(whole.c_str());
  out += separator;
  out += QChar(tenths.back());
  if (negative && !zero)
    out.prepend(u'-');
  return out;
}

QChar LocaleDecimalSeparator() {
  const QString point = QLocale().decimalPoint();
  return point.isEmpty() ? QChar(u'.') : point[0];
}

int ReadSpinText(const QString &text, int min, int max) {
  const std::optional<int> v = ParseInteger(text);
  // "25 " also falls back to min, as ParseInteger takes no trailing blank.
  const long long value = v ? *v : min;
  return int(value < min ? min : value > max ? max : value);
}

} // namespace tavolin
