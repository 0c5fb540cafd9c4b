#include "textfont.h"

#include "hex/numeric.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <cmath>
#include <cstdlib>

namespace tavolin {

void RegisterFontSubstitutions() {
  static bool done = false;
  if (done)
    return;
  done = true;
  const QString pGothic = QStringLiteral("IPAPGothic");
  const QString gothic = QStringLiteral("IPAGothic");
  QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), pGothic);
  QFont::insertSubstitution(QStringLiteral("MS PGothic"), pGothic);
  QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), gothic);
  QFont::insertSubstitution(QStringLiteral("MS Gothic"), gothic);
}

int FontPixelHeight(const FontSpec &font, int dpi) {
  return MulDiv(std::abs(font.size), dpi, 72);
}

namespace {

QFont BaseFont(const FontSpec &spec) {
  QFont f(spec.face);
  f.setBold(spec.bold);
  f.setItalic(spec.italic);
  // Device-independent outlines: the same glyph advances on every surface.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferOutline);
  return f;
}

int CellHeight(const QFont &f) {
  const QFontMetrics m(f);
  return m.ascent() + m.descent();
}

} // namespace

QFont QtFontFor(const FontSpec &spec, int dpi) {
  RegisterFontSubstitutions();
  QFont f = BaseFont(spec);
  const int wanted = FontPixelHeight(spec, dpi);
  if (wanted <= 0) {
    f.setPixelSize(1);
    return f;
  }
  if (spec.size > 0) { // character height: the em itself
    f.setPixelSize(wanted);
    return f;
  }
  // Cell height: scale the em by the font's cell-to-em ratio, then step to
  // the largest em whose measured cell does not exceed the wanted height.
  constexpr int kReference = 1000;
  f.setPixelSize(kReference);
  const QFontMetricsF m(f);
  const qreal ratio = (m.ascent() + m.descent()) / kReference;
  int em = std::max(1, int(std::lround(wanted / (ratio > 0 ? ratio : 1))));
  f.setPixelSize(em);
  while (em > 1 && CellHeight(f) > wanted)
    f.setPixelSize(--em);
  while (true) {
    QFont bigger = f;
    bigger.setPixelSize(em + 1);
    if (CellHeight(bigger) > wanted)
      break;
    f = bigger;
    ++em;
  }
  return f;
}

QtTextMeasurer::QtTextMeasurer(int dpi) : dpi_(dpi) {}

const QFont &QtTextMeasurer::FontFor(const FontSpec &spec) const {
  if (!cached_ || !(cachedSpec_ == spec)) {
    cachedFont_ = QtFontFor(spec, dpi_);
    cachedSpec_ = spec;
    cached_ = true;
  }
  return cachedFont_;
}

int QtTextMeasurer::TextWidth(const FontSpec &spec, const QString &text) const {
  return QFontMetrics(FontFor(spec)).horizontalAdvance(text);
}

int QtTextMeasurer::TextHeight(const FontSpec &spec, const QString &) const {
  return CellHeight(FontFor(spec));
}

} // namespace tavolin
