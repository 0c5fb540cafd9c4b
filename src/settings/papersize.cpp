#include "papersize.h"

#include <QRegularExpression>
#include <array>

namespace tavolin {

namespace {

struct NamedPaper {
  const char *name;
  double width;
  double height;
};

// ISO 216 in whole millimetres; the North American sizes are whole inches
// and halves (8.5 x 11 and 8.5 x 14 inches).
constexpr std::array<NamedPaper, 5> kNamed = {{
    {"A3", 297, 420},
    {"A4", 210, 297},
    {"A5", 148, 210},
    {"Letter", 215.9, 279.4},
    {"Legal", 215.9, 355.6},
}};

} // namespace

std::optional<PaperSize> ParsePaperSize(const QString &text) {
  for (const NamedPaper &p : kNamed)
    if (text.compare(QLatin1String(p.name), Qt::CaseInsensitive) == 0)
      return PaperSize{QLatin1String(p.name), QSizeF(p.width, p.height)};
  // Digits with an optional fraction, "x", the same, "mm".
  static const QRegularExpression kSize(
      QStringLiteral("^([0-9]{1,4}(?:\\.[0-9]{1,2})?)[xX]([0-9]{1,4}(?:\\.[0-9]{1,2})?)mm$"),
      QRegularExpression::CaseInsensitiveOption);
  const QRegularExpressionMatch m = kSize.match(text);
  if (!m.hasMatch())
    return std::nullopt;
  const double w = m.captured(1).toDouble();
  const double h = m.captured(2).toDouble();
  const auto inRange = [](double v) { return v >= kPaperMinSideMm && v <= kPaperMaxSideMm; };
  if (!inRange(w) || !inRange(h))
    return std::nullopt;
  return PaperSize{QString::number(w) + u'x' + QString::number(h) + QStringLiteral("mm"),
                   QSizeF(w, h)};
}

} // namespace tavolin
