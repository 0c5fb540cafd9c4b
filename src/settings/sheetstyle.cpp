#include "sheetstyle.h"

#include <QLocale>
#include <algorithm>
#include <climits>

namespace tavolin {

namespace {

constexpr double kMillimetresPerInch = 25.4;
constexpr double kPointsPerInch = 72;

bool IsGreyColour(Rgb c) {
  const Rgb r = (c >> 16) & 0xFF, g = (c >> 8) & 0xFF, b = c & 0xFF;
  return r == g && g == b;
}

int HexDigit(QChar c) {
  const char16_t u = c.unicode();
  if (u >= u'0' && u <= u'9')
    return u - u'0';
  if (u >= u'a' && u <= u'f')
    return u - u'a' + 10;
  if (u >= u'A' && u <= u'F')
    return u - u'A' + 10;
  return -1;
}

// The largest first number of the letter types: ZZ.
constexpr int kLastOneOrTwoLetters = 26 + 26 * 26; // A..Z, AA..ZZ
constexpr int kLastTwoLetters = 26 * 26;           // AA..ZZ

} // namespace

double LineWidth::Units(double unitsPerInch) const {
  switch (unit) {
  case WidthUnit::Thinnest:
    return 0;
  case WidthUnit::Millimetre:
    return value / kMillimetresPerInch * unitsPerInch;
  case WidthUnit::Point:
    return value / kPointsPerInch * unitsPerInch;
  case WidthUnit::Pixel:
    return value / kNominalPixelsPerInch * unitsPerInch;
  }
  return 0;
}

double LineWidth::BitmapPixels(double dpi) const {
  // Pixels go through Units at 96 per inch, which gives them back: the
  // arithmetic that a bitmap without a resolution does for every width, so
  // that its widths come out to the last bit whatever the resolution.
  return Units(unit == WidthUnit::Pixel ? kNominalPixelsPerInch : dpi);
}

QString LineWidth::Text() const {
  const char *suffix = unit == WidthUnit::Millimetre ? "mm"
                       : unit == WidthUnit::Point    ? "pt"
                       : unit == WidthUnit::Pixel    ? "px"
                                                     : nullptr;
  if (!suffix)
    return QString();
  // Plain digits, as the reader takes them (no exponent), and as many as
  // the value needs to read back the same.
  return QString::number(value, 'f', QLocale::FloatingPointShortest) + QLatin1String(suffix);
}

bool SheetStyle::IsGrey() const {
  return IsGreyColour(lineColor) && IsGreyColour(textColor) &&
         IsGreyColour(markColor) && (transparent || IsGreyColour(background));
}

bool SheetStyle::HasAlpha() const {
  return OpacityOf(lineColor) < 255 || OpacityOf(textColor) < 255 ||
         OpacityOf(markColor) < 255 || (!transparent && OpacityOf(background) < 255);
}

namespace {

// colour laid over an opaque one, by its opacity; the result is opaque.
Rgb Over(Rgb colour, Rgb under) {
  const Rgb a = Rgb(OpacityOf(colour));
  Rgb out = 0;
  for (int shift = 0; shift < 24; shift += 8) {
    const Rgb c = (colour >> shift) & 0xFF, u = (under >> shift) & 0xFF;
    out |= ((c * a + u * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

} // namespace

SheetStyle SheetStyle::OnOpaquePaper() const {
  SheetStyle out = *this;
  out.background = Over(background, kWhite);
  const Rgb ground = transparent ? kWhite : out.background;
  out.lineColor = Over(lineColor, ground);
  out.textColor = Over(textColor, ground);
  out.markColor = Over(markColor, ground);
  return out;
}

std::optional<Rgb> ParseColour(const QString &text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != u'#')
    return std::nullopt;
  Rgb value = 0;
  for (qsizetype i = 1; i < text.size(); ++i) {
    const int d = HexDigit(text[i]);
    if (d < 0)
      return std::nullopt;
    value = value << 4 | Rgb(d);
  }
  if (text.size() == 7)
    return value;
  return WithOpacity(value >> 8, int(value & 0xFF));
}

QString ColourText(Rgb color) {
  QString s = u'#' + QString::number(color & 0xFFFFFF, 16).rightJustified(6, u'0');
  if (OpacityOf(color) < 255)
    s += QString::number(OpacityOf(color), 16).rightJustified(2, u'0');
  return s;
}

std::optional<LineWidth> ParseLineWidth(const QString &text) {
  if (text.size() < 3)
    return std::nullopt;
  const QString unit = text.right(2).toLower();
  LineWidth w;
  if (unit == u"mm")
    w.unit = WidthUnit::Millimetre;
  else if (unit == u"pt")
    w.unit = WidthUnit::Point;
  else if (unit == u"px")
    w.unit = WidthUnit::Pixel;
  else
    return std::nullopt;
  const QString number = text.chopped(2);
  // Digits with an optional fraction: no sign, no exponent, no blanks.
  int dots = 0, digits = 0;
  for (QChar c : number) {
    if (c == u'.')
      ++dots;
    else if (c >= u'0' && c <= u'9')
      ++digits;
    else
      return std::nullopt;
  }
  if (dots > 1 || digits == 0)
    return std::nullopt;
  bool ok = false;
  w.value = number.toDouble(&ok);
  if (!ok)
    return std::nullopt;
  return w;
}

int DefaultFirstNumber(int typeIndex) {
  return typeIndex == 5 || typeIndex == 6 ? 0 : 1;
}

std::optional<int> NumberBase(int firstNumber, int typeIndex, long long count) {
  const long long n = firstNumber;
  long long base;
  switch (typeIndex) {
  case 3:
  case 4: {
    // The last column or row must have letters too, not the bytes after 'Z'.
    const long long last = typeIndex == 3 ? kLastOneOrTwoLetters : kLastTwoLetters;
    if (n < 1 || n + std::max(count, 1LL) - 1 > last)
      return std::nullopt;
    return int(n - 1);
  }
  case 5:
  case 6:
    if (n < 0)
      return std::nullopt;
    base = n;
    break;
  default: // the decimal types
    base = n - 1;
    break;
  }
  // Every index of the sheet must be a 32-bit number, and so must the
  // number shown for it.
  if (base < INT_MIN || base + std::max(count, 1LL) - 1 > INT_MAX - 1)
    return std::nullopt;
  return int(base);
}

} // namespace tavolin
