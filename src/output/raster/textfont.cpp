#include "textfont.h"

#include <QFontMetrics>
#include <QFontMetricsF>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <mutex>

namespace tavolin {

void RegisterFontSubstitutions() {
  // Sheets are drawn on more than one thread at once.
  static std::once_flag done;
  std::call_once(done, [] {
    const QString pGothic = QStringLiteral("IPAPGothic");
    const QString gothic = QStringLiteral("IPAGothic");
    QFont::insertSubstitution(QStringLiteral("ＭＳ Ｐゴシック"), pGothic);
    QFont::insertSubstitution(QStringLiteral("MS PGothic"), pGothic);
    QFont::insertSubstitution(QStringLiteral("ＭＳ ゴシック"), gothic);
    QFont::insertSubstitution(QStringLiteral("MS Gothic"), gothic);
  });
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

QFont WithEm(QFont f, int em) {
  f.setPixelSize(em);
  return f;
}

int CellHeight(const QFont &f) {
  const QFontMetrics m(f);
  return m.ascent() + m.descent();
}

// The font's proportions are measured at an em of kReference pixels.
constexpr int kReference = 1000;
// Qt measures a font right only while its ascent and descent stay below
// 16384 pixels (beyond, the ascent comes back as -16384); the largest em
// keeps both below this, with room to spare.
constexpr qreal kLargestMetric = 16000;
// Heights up to this are measurable in any font whose ascent and descent
// are under seven ems, so they need no measuring first.
constexpr std::int64_t kSurelyMeasurable = 2048;

int LargestEm(const QFont &base) {
  const QFontMetricsF m(WithEm(base, kReference));
  const qreal extent = std::max({m.ascent(), m.descent(), qreal(1)});
  return std::max(1, int(kLargestMetric * kReference / extent));
}

} // namespace

int FontPixelHeight(const FontSpec &font, int dpi) {
  // MulDiv(|size|, dpi, 72) in 64 bits: every size has a magnitude.
  const std::int64_t size = std::abs(std::int64_t(font.size));
  const std::int64_t wanted = (2 * size * dpi + 72) / 144;
  if (wanted <= kSurelyMeasurable)
    return int(wanted);
  RegisterFontSubstitutions();
  const QFont base = BaseFont(font);
  const int largestEm = LargestEm(base);
  const std::int64_t largest =
      font.size > 0 ? largestEm : CellHeight(WithEm(base, largestEm));
  return int(std::min(wanted, largest));
}

QFont QtFontFor(const FontSpec &fontSpec, int dpi) {
  RegisterFontSubstitutions();
  const QFont base = BaseFont(fontSpec);
  const int wanted = FontPixelHeight(fontSpec, dpi);
  if (wanted <= 0)
    return WithEm(base, 1);
  if (fontSpec.size > 0) // character height: the em itself
    return WithEm(base, wanted);
  // Cell height: the largest em whose measured cell does not exceed the
  // wanted height (at least 1). The cell grows with the em, and the
  // cell-to-em ratio puts the answer near its estimate: steps that double
  // from there bracket it, and halving the bracket finds it.
  const QFontMetricsF m(WithEm(base, kReference));
  const qreal ratio = (m.ascent() + m.descent()) / kReference;
  const int largestEm = LargestEm(base);
  const auto fits = [&](int em) {
    return CellHeight(WithEm(base, em)) <= wanted;
  };
  const int estimate = std::clamp(
      int(std::lround(wanted / (ratio > 0 ? ratio : 1))), 1, largestEm);
  int low = estimate, high = estimate; // fits(low); high is past the answer
  if (fits(estimate)) {
    for (int step = 1; fits(high); step *= 2) {
      if (high == largestEm)
        return WithEm(base, high);
      low = high;
      high = std::min(largestEm, high + step);
    }
  } else {
    for (int step = 1; !fits(low); step *= 2) {
      if (low == 1)
        return WithEm(base, 1);
      high = low;
      low = std::max(1, low - step);
    }
  }
  while (high - low > 1) {
    const int middle = low + (high - low) / 2;
    (fits(middle) ? low : high) = middle;
  }
  return WithEm(base, low);
}

CharacterAdvances::CharacterAdvances(const QFont &font) : font_(font) {
  ascii_.fill(-1);
}

int CharacterAdvances::MeasureAdvance64(char32_t c) {
  int *known = nullptr;
  if (c < ascii_.size())
    known = &ascii_[c];
  else if (auto it = others_.find(c); it != others_.end())
    return it->second;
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
  const QChar *const chars = text.constData();
  for (qsizetype i = 0; i < text.size(); i += units) {
    // Labels are mostly digits and letters: measured ones take no call.
    const char16_t u = chars[i].unicode();
    if (u < ascii_.size() && ascii_[u] >= 0) {
      sum += ascii_[u];
      units = 1;
      continue;
    }
    sum += Advance64(CharacterAt(text, i, units));
  }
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
