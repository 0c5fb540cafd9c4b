#pragma once
// The number font on a real device: the Qt font that gives the size rule of
// the program (a negative point size is the character cell's height, a
// positive one the character height) at a resolution, and text measured with
// it.

#include "hex/numberfont.h"
#include "hex/textmeasurer.h"

#include <QFont>
#include <QString>
#include <algorithm>
#include <array>
#include <climits>
#include <optional>
#include <unordered_map>

namespace tavolin {

// Registers the substitutions for the faces the program names by default
// ("ＭＳ Ｐゴシック", "ＭＳ ゴシック" and their Latin names), which fontconfig
// does not know. Safe to call more than once; needs a QGuiApplication.
void RegisterFontSubstitutions();

// Cell height in pixels for a negative size, character (em) height for a
// positive one: MulDiv(|size|, dpi, 72), for every size. Fonts are made no
// larger than Qt measures right (an ascent or descent of some 16000
// pixels, so a cell of about 18000 pixels in most faces): a larger size
// gives that largest height, which the layout and the files then share.
int FontPixelHeight(const FontSpec &font, int dpi);

// The Qt font whose cell (ascent + descent) is the largest one within
// FontPixelHeight for a negative size, or whose em is FontPixelHeight for a
// positive one; size 0 gives an em of one pixel.
QFont QtFontFor(const FontSpec &font, int dpi);

// Text widths as every surface measures them: the sum of the advances of
// the text's characters (code points), each measured on its own in the font,
// so without kerning or shaping across characters, rounded once to whole
// pixels, halves up. Surfaces that place characters themselves put each one
// at its running position. Each character is measured once.
class CharacterAdvances {
public:
  explicit CharacterAdvances(const QFont &font);
  // The advance of one character, in 64ths of a pixel.
  int Advance64(char32_t c) {
    if (c < ascii_.size() && ascii_[c] >= 0)
      return ascii_[c];
    return MeasureAdvance64(c);
  }
  int TextWidth(const QString &text);
  // The character that starts at text[i] and the number of UTF-16 units it
  // takes: 2 for a surrogate pair, else 1 (a lone surrogate stands alone).
  static char32_t CharacterAt(const QString &text, qsizetype i, int &units) {
    const QChar c = text[i];
    if (c.isHighSurrogate() && i + 1 < text.size() &&
        text[i + 1].isLowSurrogate()) {
      units = 2;
      return QChar::surrogateToUcs4(c, text[i + 1]);
    }
    units = 1;
    return c.unicode();
  }
  // Calls take(character, count) for each run of one character repeated
  // (a surrogate pair counts once), in order, while take returns true;
  // returns false when it stopped early. A long separator costs what a
  // short one does.
  template <typename Take> static bool ForEachRun(const QString &text, Take &&take) {
    int units = 1;
    for (qsizetype i = 0; i < text.size(); i += units) {
      const char32_t c = CharacterAt(text, i, units);
      int count = 1;
      if (units == 1) {
        while (i + count < text.size() && text[i + count] == text[i])
          ++count;
        units = count;
      }
      if (!take(c, count))
        return false;
    }
    return true;
  }
  // A running advance in 64ths of a pixel as whole pixels, halves up; a
  // width beyond the int range (a very long text in a very large font)
  // stays at its end.
  static int Pixels(long long advance64) {
    return int(std::min<long long>((advance64 + 32) >> 6, INT_MAX));
  }

private:
  int MeasureAdvance64(char32_t c);

  QFont font_;
  std::array<int, 128> ascii_;
  std::unordered_map<char32_t, int> others_;
};

// Measures with QtFontFor at one resolution; caches the last font.
class QtTextMeasurer : public TextMeasurer {
public:
  explicit QtTextMeasurer(int dpi);
  int TextWidth(const FontSpec &font, const QString &text) const override;
  int TextHeight(const FontSpec &font, const QString &text) const override;
  int Dpi() const { return dpi_; }

private:
  const QFont &FontFor(const FontSpec &font) const;
  int dpi_;
  mutable FontSpec cachedSpec_;
  mutable QFont cachedFont_;
  mutable std::optional<CharacterAdvances> cachedAdvances_;
  mutable bool cached_ = false;
};

} // namespace tavolin
