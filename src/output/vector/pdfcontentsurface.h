#pragma once
// The renderer's surface as the operators of a PDF page's content stream,
// for the PDF that this program writes itself (streamedpdf.h). It keeps the
// conventions of PainterSurface on a PDF page: the drawing's units are
// device pixels of dpi per inch, y downwards from the page's top; lines and
// outlines run through the pixels' centres with flat caps; pen width 0 is
// one pixel; a true pen width keeps its fractions, with round caps and
// joins; an ellipse's outline runs through the centres of its box's outer
// pixels; a clear pen or brush draws nothing; text is real text in the
// number font (pdffonts.h), its character cell's top-left corner at (x, y),
// each glyph where the font's layout puts it (PdfFonts::Layout): most text
// a character at a time at its running advance, so that it ends at
// TextWidth; shaped text (Arabic, marks) as Qt shapes it.
//
// Operators go to the sink in pieces as they grow; graphics state is
// written only when a drawing needs it changed. A run of kRunForm or more
// of one character, as a long separator makes, is drawn by a form of its
// own (Runs()), written once and placed wherever the run recurs, so that
// the content grows with the labels and not with their characters. So is
// every ellipse of one size, outline width and paint (Ellipses()): a sheet
// of marks names one form a hex, not two dozen numbers.

#include "hex/surface.h"
#include "pdfbuffer.h"
#include "pdffonts.h"

#include <QByteArray>
#include <array>
#include <compare>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace tavolin {

class PdfContentSurface : public Surface {
public:
  // Takes the content made so far; the buffer may be left holding other
  // memory, and is emptied after.
  using Sink = std::function<void(PdfBuffer &)>;
  static constexpr int kRunForm = 8;
  struct Run {
    int font;
    quint32 glyph;
    int count;
    bool operator==(const Run &o) const = default;
    bool operator<(const Run &o) const {
      return std::tie(font, glyph, count) < std::tie(o.font, o.glyph, o.count);
    }
  };
  // An ellipse's form: its box's size in units, the width of its outline
  // (0 when it has none) and its painting operator (b, s or f). The form
  // draws it centred on its origin.
  struct EllipseForm {
    int width, height;
    double lineWidth;
    char paint;
    auto operator<=>(const EllipseForm &) const = default;
  };
  // The form's bounding box, four numbers, and its content.
  static QByteArray EllipseBox(const EllipseForm &shape);
  static QByteArray EllipseContent(const EllipseForm &shape);
  // What the pages of one file name in their shared resources: the
  // opacities used, stroke and fill in thousandths, by their state's name
  // (/GSn), the runs drawn as forms, by their name's number (/Rn), and the
  // ellipses' forms, by theirs (/En).
  struct Resources {
    std::map<std::pair<int, int>, int> opacities;
    std::map<Run, int> runs;
    std::map<EllipseForm, int> ellipses;
  };
  // heightPt: the page's height in points, where the drawing's top lies.
  // The surface's own resources, or those shared by the file's pages.
  PdfContentSurface(Sink sink, PdfFonts &fonts, int dpi, double heightPt);
  PdfContentSurface(Sink sink, PdfFonts &fonts, int dpi, double heightPt,
                    Resources &shared);
  PdfContentSurface(const PdfContentSurface &) = delete;
  PdfContentSurface &operator=(const PdfContentSurface &) = delete;

  void SetPenColor(Rgb color) override { penColor_ = color; }
  void SetPenWidth(int width) override;
  void SetTruePenWidth(double width) override { truePen_ = width > 0 ? width : 0; }
  void SetPenStyle(PenStyle style) override { penStyle_ = style; }
  void SetBrushColor(Rgb color) override { brushColor_ = color; }
  void SetBrushStyle(BrushStyle style) override { brushStyle_ = style; }
  void SetFont(const FontSpec &font) override;
  void SetFontColor(Rgb color) override { fontColor_ = color; }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void FillRectangle(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const QString &text) override;
  int TextWidth(const QString &text) override;
  int TextHeight(const QString &text) override;

  // Fills the whole frame with a colour, as the page's ground.
  void FillPage(Rgb color, int width, int height);
  // Fills a box given in fractions of units, whatever the brush.
  void FillBox(Rgb color, double x, double y, double width, double height);

  // The graphics state saved and restored as a pair: what Clip and
  // Translate set holds until the matching Restore.
  void Save();
  void Restore();
  // Restricts drawing to the box.
  void Clip(double x, double y, double width, double height);
  // Moves what is drawn after by (dx, dy) units.
  void Translate(double dx, double dy);
  // A straight black stroke `width` units wide with flat ends, between two
  // points given in fractions of units, whatever the pen.
  void Stroke(double x1, double y1, double x2, double y2, double width);
  // Ends the content and hands the rest to the sink.
  void Finish();

  // The opacities used, stroke and fill in thousandths, by their state's
  // resource name (/GSn).
  const std::map<std::pair<int, int>, int> &Opacities() const { return opacities_; }

  // The runs drawn as forms, by their resource name's number (/Rn).
  const std::map<Run, int> &Runs() const { return runs_; }
  // The ellipses' forms, by their resource name's number (/En).
  const std::map<EllipseForm, int> &Ellipses() const { return ellipses_; }

private:
  void Begin(int dpi, double heightPt);
  void Flow();
  void Stroking(); // sets the pen's state
  void Filling(Rgb color);
  void Opacity(int stroke, int fill);

  Sink sink_;
  PdfFonts &fonts_;
  PdfBuffer out_;
  Rgb penColor_ = kBlack;
  int penWidth_ = 0;
  double truePen_ = 0;
  PenStyle penStyle_ = PenStyle::Solid;
  Rgb brushColor_ = kWhite;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  Rgb fontColor_ = kBlack;
  FontSpec font_;
  int x_ = 0, y_ = 0;
  // What the content stream has set; -1 while nothing is.
  qint64 strokeRgb_ = -1, fillRgb_ = -1;
  double lineWidth_ = -1;
  int capJoin_ = -1; // 0 flat and miter, 1 round
  std::pair<int, int> opacity_{1000, 1000};
  int textFont_ = -1; // the text font set, -1 for none
  double charSpacing_ = 0; // Tc, as written
  // What the content stream had set at each Save not yet restored.
  struct SavedState {
    qint64 strokeRgb, fillRgb;
    double lineWidth;
    int capJoin;
    std::pair<int, int> opacity;
    int textFont;
    double charSpacing;
  };
  std::vector<SavedState> saved_;
  Resources own_;
  std::map<std::pair<int, int>, int> &opacities_;
  std::map<Run, int> &runs_;
  std::map<EllipseForm, int> &ellipses_;
  std::pair<Run, QByteArray> spacing_{Run{-1, 0, 0}, QByteArray()}; // the last run's Tc
  // A font's size as Tf takes it, and in units; by font.
  const std::pair<QByteArray, double> &SizeOf(int font);
  std::vector<std::pair<QByteArray, double>> sizes_;
  // A glyph as text shows it: its code, escaped, and its width in the file
  // at the font's size, in units. Kept for the glyphs met last.
  struct GlyphOut {
    quint64 key = ~quint64(0); // font << 32 | glyph
    char code[4];
    int length = 0;
    double width = 0;
  };
  const GlyphOut &GlyphFor(int font, quint32 glyph, double size);
  std::array<GlyphOut, 64> glyphs_;
};

} // namespace tavolin
