#pragma once
// The fonts of a PDF that this program writes itself: which glyphs of
// which faces draw a text and where, and, once the page is drawn, each face
// as a Type 0 font over an embedded subset of the glyphs used
// (pdffontprogram.h), TrueType as FontFile2 and CFF as FontFile3, with a
// map back to the characters so that the text can be searched and copied.
//
// Text of Latin, kana, ideographs and Hangul is laid out as the sheet
// measures it: each character at its running advance. Any other text
// (Arabic, Hebrew, Indic scripts, combining marks, emoji) is shaped, in
// runs of one direction placed in their visual order, as Qt draws it.
//
// A character the number font lacks is drawn in the face Qt falls back
// on. A face that cannot be embedded (bitmaps only, Type 1) gives way to a
// scalable face fontconfig ranks for the character's language, with a note
// on stderr; a character no such face has fails the file (OutputError),
// naming the font.

#include "hex/numberfont.h"
#include "output/raster/textfont.h"

#include <QByteArray>
#include <QFont>
#include <QRawFont>
#include <array>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <unordered_map>
#include <utility>
#include <vector>

namespace tavolin {

class PdfFontProgram;
class PdfObjects;

class PdfFonts {
public:
  // Fonts are sized for dpi units per inch.
  explicit PdfFonts(int dpi);
  ~PdfFonts();
  PdfFonts(const PdfFonts &) = delete;
  PdfFonts &operator=(const PdfFonts &) = delete;

  // Makes the font current.
  void Use(const FontSpec &font);
  int Ascent();
  int CellHeight();
  CharacterAdvances &Advances();

  // count glyphs of one font, the first with its pen at x64 (64ths of a
  // unit to the right of the text's start) and y64 above the baseline, each
  // next one advance64 further right.
  struct Placed {
    int font;
    quint32 glyph;
    qint64 x64;
    int y64;
    int advance64;
    int count;
  };
  // The glyphs that draw a text in the current font, in the order they
  // are drawn; throws OutputError when a character has no glyph in any
  // face that can be embedded. Valid until the next call.
  const std::vector<Placed> &Layout(const QString &text);

  // A font's resource name and its size in units (the Tf operand).
  static QByteArray Resource(int font) { return "/F" + QByteArray::number(font + 1); }
  QByteArray Size(int font) const;
  // How Qt makes up a style that the face lacks, and that this writer
  // makes up the same way: a bold face as the text drawn twice, the second
  // time this many units further left (0 when the face is bold or the font
  // is not); an italic one as text slanted by 0.3.
  double SyntheticBoldShift(int font) const;
  bool SyntheticItalic(int font) const;
  int FontCount() const { return int(fonts_.size()); }
  // The glyph's width as the file's fonts give it, in whole thousandths of
  // the size: every reader takes whole widths alike, where some round
  // fractions. Text placed elsewhere is moved there explicitly.
  int Width(int font, quint32 glyph) const;
  // How far the text of count of the glyph, each at the advance the text
  // took it with, reaches, in units.
  double RunWidth(int font, quint32 glyph, int count) const;
  // What each glyph of such a run adds to its width in the file (Width),
  // in units: the character spacing (Tc) that puts each at its advance.
  double RunSpacing(int font, quint32 glyph) const;
  // The glyph's code as a literal string holds it, escaped.
  static QByteArray Code(quint32 glyph);

  // Writes every font used; returns their object numbers by font. Throws
  // OutputError when a face cannot be cut down to its glyphs.
  std::vector<int> WriteFonts(PdfObjects &file) const;

private:
  struct Glyph {
    int font = -1; // -1: no face to embed has it
    quint32 index = 0;
    int advance64 = 0; // as the sheet measures the character
  };
  struct Font;
  const Glyph &For(char32_t c) {
    if (c < 128 && ascii_[c].known)
      return ascii_[c].glyph;
    return Find(c);
  }
  const Glyph &Find(char32_t c);
  Glyph Embeddable(const QRawFont &raw, quint32 index, char32_t c);
  int FontOf(const QRawFont &raw);
  // Records a glyph drawn for these characters.
  void Used(int font, quint32 glyph, int advance64, const char32_t *text, std::size_t size);
  void Shape(const std::vector<char32_t> &text);
  [[noreturn]] void Missing(char32_t c) const;

  int dpi_;
  bool current_ = false;
  FontSpec spec_;
  QFont font_;
  std::optional<CharacterAdvances> advances_;
  QRawFont raw_;
  int ascent_ = 0, cell_ = 0;
  struct Known {
    bool known = false;
    Glyph glyph;
  };
  std::array<Known, 128> ascii_;
  std::unordered_map<char32_t, Glyph> others_;
  std::vector<std::pair<QRawFont, int>> faces_; // every face met, with its font or -1
  std::vector<std::unique_ptr<Font>> fonts_;
  std::set<std::pair<QString, QString>> noted_; // fallbacks reported
  std::vector<Placed> placed_;
};

} // namespace tavolin
