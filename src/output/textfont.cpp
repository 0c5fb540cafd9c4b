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

QFont BaseFont(const FontSpec &fontSpec) {
  QFont f(fontSpec.face);
  f.setBold(fontSpec.bold);
  f.setItalic(fontSpec.italic);
  // Device-independent outlines: the same glyph advances on every surface.
  f.setHintingPreference(QFont::PreferNoHinting);
  f.setStyleStrategy(QFont::PreferOutline);
  // Widths are sums of single characters' advances (CharacterAdvances);
  // text laid out by Qt must not move characters against that.
  f.setKerning(false);
  return f;
}

int CellHeight(const QFont &f) {
  const QFontMetrics m(f);
  return m.ascent() + m.descent();
}

} // namespace

QFont QtFontFor(const FontSpec &fontSpec, int dpi) {
  RegisterFontSubstitutions();
  QFont f = BaseFont(fontSpec);
  const int wanted = FontPixelHeight(fontSpec, dpi);
  if (wanted <= 0) {
    f.setPixelSize(1);
    return f;
  }
  if (fontSpec.size > 0) { // character height: the em itself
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

CharacterAdvances::CharacterAdvances(const QFont &font) : font_(font) {
  ascii_.fill(-1);
}

int CharacterAdvances::Advance64(char32_t c) {
  int *known = nullptr;
  if (c < ascii_.size()) {
    known = &ascii_[c];
    if (*known >= 0)
      return *known;
  } else if (auto it = others_.find(c); it != others_.end()) {
    return it->second;
  }
  // Qt's advances are whole 64ths of a pixel.
  const qreal advance =
      QFontMetricsF(font_).horizontalAdvance(QString::fromUcs4(&c, 1));
  const int v = std::max(0, int(std::lround(advance * 64)));
  if (known)
    *known = v;
  else
    others_.emplace(c, v);
  return v;
}

int CharacterAdvances::TextWidth(const QString &text) {
  long long sum = 0;
  int units = 1;
  for (qsizetype i = 0; i < text.size(); i += units)
    sum += Advance64(CharacterAt(text, i, units));
  return Pixels(sum);
}

QtTextMeasurer::QtTextMeasurer(int dpi) : dpi_(dpi) {}

const QFont &QtTextMeasurer::FontFor(const FontSpec &fontSpec) const {
  if (!cached_ || !(cachedSpec_ == fontSpec)) {
    cachedFont_ = QtFontFor(fontSpec, dpi_);
    cachedAdvances_.emplace(cachedFont_);
    cachedSpec_ = fontSpec;
    cached_ = true;
  }
  return cachedFont_;
}

int QtTextMeasurer::TextWidth(const FontSpec &fontSpec, const QString &text) const {
  FontFor(fontSpec);
  return cachedAdvances_->TextWidth(text);
}

int QtTextMeasurer::TextHeight(const FontSpec &fontSpec, const QString &) const {
  return CellHeight(FontFor(fontSpec));
}

} // namespace tavolin
