#pragma once
// The fonts of a PDF that this program writes itself: which glyph of which
// font draws each character, how far it advances, and, once the page is
// drawn, each font as a Type 0 font over an embedded TrueType subset of
// the glyphs used (truetypesubset.h), with the widths the text was laid out
// with and a map back to the characters so that the text can be searched
// and copied.
//
// A character the number font lacks is drawn in the font Qt falls back on.
// A character that no TrueType font here can draw is left out, its advance
// kept.

#include "hex/numberfont.h"
#include "output/raster/textfont.h"

#include <QByteArray>
#include <QFont>
#include <QRawFont>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tavolin {

class PdfObjects;

class PdfFonts {
public:
  // Fonts are sized for dpi units per inch.
  explicit PdfFonts(int dpi) : dpi_(dpi) {}

  struct Glyph {
    int font = -1; // -1: nothing to draw
    quint32 index = 0;
    int advance64 = 0; // in 64ths of a unit
    double boldShift = 0; // SyntheticBoldShift(font)
    // The glyph's two-byte code as a literal string holds it, escaped.
    char code[4] = {};
    int codeSize = 0;
  };

  // Makes the font current.
  void Use(const FontSpec &font);
  const QFont &Current();
  // The glyph of a character in the current font.
  const Glyph &For(char32_t c) {
    if (c < 128 && ascii_[c].known)
      return ascii_[c].glyph;
    return Find(c);
  }
  int Ascent();
  int CellHeight();
  CharacterAdvances &Advances();

  // A font's resource name and its size in units (the Tf operand).
  static QByteArray Resource(int font) { return "/F" + QByteArray::number(font + 1); }
  QByteArray Size(int font) const;
  // How Qt makes up a style that the face lacks, and that this writer
  // makes up the same way: a bold face as the text drawn twice, the second
  // time this many units further left (0 when the face is bold or the font
  // is not); an italic one as text slanted by 0.3.
  double SyntheticBoldShift(int font) const { return fonts_.at(font).boldShift; }
  bool SyntheticItalic(int font) const { return fonts_.at(font).italic; }
  int FontCount() const { return int(fonts_.size()); }
  // The width of count of the glyph, in units.
  double RunWidth(int font, quint32 glyph, int count) const;
  // The glyph's code as a literal string holds it, escaped.
  static QByteArray Code(quint32 glyph);

  // Writes every font used; returns their object numbers by font.
  std::vector<int> WriteFonts(PdfObjects &file) const;

private:
  struct Known {
    bool known = false;
    Glyph glyph;
  };
  struct Font {
    QRawFont raw;
    double boldShift = 0;
    bool italic = false;
    std::map<quint32, double> widths;   // by glyph, in thousandths of the size
    std::map<quint32, char32_t> unicode; // by glyph
  };
  const Glyph &Find(char32_t c);
  int FontOf(const QRawFont &raw);

  int dpi_;
  bool current_ = false;
  FontSpec spec_;
  QFont font_;
  std::optional<CharacterAdvances> advances_;
  QRawFont raw_;
  int ascent_ = 0, cell_ = 0;
  std::array<Known, 128> ascii_{};
  std::unordered_map<char32_t, Glyph> others_;
  std::vector<Font> fonts_;
};

} // namespace tavolin
