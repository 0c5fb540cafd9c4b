/*
 * Reads a pitch option into an exact ratio of whole numbers and writes a field's value back as
 * such an option. ParsePitchLength matches one of two patterns and keeps numerator and
 * denominator, so that nothing is rounded until FieldValue or PixelsAt divides. PitchWord goes the
 * other way through whole thousandths of the field's unit, which for inches is the hundredth of an
 * inch.
 */
#include "pitchlength.h"

#include "hex/numeric.h"

#include <QRegularExpression>
#include <numeric>

namespace tavolin {

namespace {

// Nine digits on either side keep every product below within 64 bits.
const QRegularExpression kDecimal(
    QStringLiteral("^([0-9]{1,9})(?:\\.([0-9]{1,3}))?(mm|in|px)$"));
const QRegularExpression kFraction(QStringLiteral("^([0-9]{1,9})/([0-9]{1,9})(mm|in|px)$"));

LengthUnit UnitOf(QStringView text) {
  return text == u"mm" ? LengthUnit::Millimetre
         : text == u"in" ? LengthUnit::Inch
                         : LengthUnit::Pixel;
}

QString UnitSuffix(LengthUnit unit) {
  return unit == LengthUnit::Millimetre ? QStringLiteral("mm")
         : unit == LengthUnit::Inch     ? QStringLiteral("in")
                                        : QStringLiteral("px");
}

// Whole thousandths of the value, when it has no finer digits.
std::optional<long long> Thousandths(long double value) {
  // The margin absorbs the binary error of a value such as 25.4, whose thousandths are not exactly
  // whole.
  const long long t = Round(value * 1000);
  if (std::abs(value * 1000 - t) > 1e-6L)
    return std::nullopt;
  return t;
}

// 12500 gives 12.5 and 1005 gives 1.005: the remainder is padded to three digits before its
// trailing zeros go.
QString ThousandthsText(long long t) {
  QString text = QString::number(t / 1000);
  if (t % 1000 != 0) {
    text += u'.' + QString::number(t % 1000).rightJustified(3, u'0');
    while (text.endsWith(u'0'))
      text.chop(1);
  }
  return text;
}

} // namespace

std::optional<PitchLength> ParsePitchLength(const QString &text) {
  PitchLength length;
  if (const QRegularExpressionMatch m = kDecimal.match(text); m.hasMatch()) {
    const QString decimals = m.captured(2);
    length.den = 1;
    for (qsizetype i = 0; i < decimals.size(); ++i)
      length.den *= 10;
    // 12.5 becomes 12 * 10 + 5 over 10. The ratio is not reduced, so 1.5 and 1.50 give lengths
    // that compare unequal.
    length.num = m.captured(1).toLongLong() * length.den +
                 (decimals.isEmpty() ? 0 : decimals.toLongLong());
    length.unit = UnitOf(m.capturedView(3));
  } else if (const QRegularExpressionMatch f = kFraction.match(text); f.hasMatch()) {
    length.num = f.captured(1).toLongLong();
    length.den = f.captured(2).toLongLong();
    length.unit = UnitOf(f.capturedView(3));
  } else {
    return std::nullopt;
  }
  if (length.num == 0 || length.den == 0)
    return std::nullopt;
  return length;
}

long double FieldValue(const PitchLength &length) {
  const Extended v = Extended(length.num) / length.den;
  // Inches are given in hundredths: 1/4in is 25.
  return length.unit == LengthUnit::Inch ? Extended(length.num) * 100 / length.den : v;
}

long double PixelsAt(const PitchLength &length, int dotsPerInch) {
  const Extended dpi = dotsPerInch;
  switch (length.unit) {
  case LengthUnit::Millimetre:
    // 25.4mm at 96 dots per inch: 254 * 96 / (10 * 25.4) is 96.
    return Extended(length.num) * dpi / (Extended(length.den) * 25.4L);
  case LengthUnit::Inch:
    return Extended(length.num) * dpi / length.den;
  case LengthUnit::Pixel:
    break;
  }
  return Extended(length.num) / length.den;
}

QString PitchWord(long double value, LengthUnit unit) {
  if (value == std::floor(value))
    return QString();
  const std::optional<long long> t = Thousandths(value);
  if (unit != LengthUnit::Inch) {
    // A field holds three decimals at most; a finer value is rounded.
    return ThousandthsText(t ? *t : Round(value * 1000)) + UnitSuffix(unit);
  }
  // Hundredths of an inch: thousandths of those are 1/100000 in.
  const long long parts = t ? *t : Round(value * 1000);
  // 12.5 hundredths are 12500 parts, written 0.125in.
  if (parts % 100 == 0)
    return ThousandthsText(parts / 100) + UnitSuffix(unit);
  // 3.125 hundredths are 3125 parts; the divisor 3125 shortens the fraction to 1/32in.
  const long long g = std::gcd(parts, 100000LL);
  return QStringLiteral("%1/%2in").arg(parts / g).arg(100000 / g);
}

} // namespace tavolin
