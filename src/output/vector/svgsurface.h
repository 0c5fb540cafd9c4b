#pragma once
// The renderer's surface as SVG elements, in the drawing's own units (the
// caller's viewBox maps them to the page). It keeps the conventions of the
// surface on a vector device: coordinate (x, y) names the unit square whose
// top-left corner is (x, y), so lines and outlines run through the squares'
// centres and a line at coordinate 0 lies wholly inside the picture; pen
// width 0 is one unit; lines have flat caps, so a line from A to B covers
// exactly the length AB; an ellipse's outline runs through the centres of
// its box's outer squares; clear pens and brushes draw nothing.
//
// A true pen width (SetTruePenWidth) is that many units, fractions kept,
// with round caps and joins; translucent colours carry their opacity.
//
// Lines drawn one after another with the same pen go into one path.
// Text is a <text> element that a user can edit: its character cell's
// top-left corner at (x, y) (the baseline an ascent lower), the number
// font's size in units, and a font-family list that names the face as the
// sheet gives it, its Latin name, and the face that stands in for it here,
// so that the numbers find their face on Windows and on Linux alike.

#include "hex/surface.h"
#include "output/raster/textfont.h"

#include <QByteArray>
#include <QFont>
#include <functional>
#include <map>
#include <tuple>
#include <optional>

namespace tavolin {

class SvgSurface : public Surface {
public:
  // Elements are handed to the sink in pieces as they grow; fonts are sized
  // for dpi units per inch.
  using Sink = std::function<void(const QByteArray &)>;
  SvgSurface(Sink sink, int dpi);
  SvgSurface(const SvgSurface &) = delete;
  SvgSurface &operator=(const SvgSurface &) = delete;

  void SetPenColor(Rgb color) override;
  void SetPenWidth(int width) override;
  void SetTruePenWidth(double width) override;
  void SetPenStyle(PenStyle style) override;
  void SetBrushColor(Rgb color) override;
  void SetBrushStyle(BrushStyle style) override;
  void SetFont(const FontSpec &font) override;
  void SetFontColor(Rgb color) override;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void FillRectangle(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const QString &text) override;
  int TextWidth(const QString &text) override;
  int TextHeight(const QString &text) override;

  // Ends what is open and hands the rest to the sink.
  void Finish();

private:
  void EndPath();
  void Emit(const QByteArray &element);
  // Hands a full chunk to the sink.
  void Flow();
  // The stroke attributes of the pen, made when the pen has changed.
  const QByteArray &Stroke();
  QByteArray MakeStroke() const;
  const QFont &Font();
  void OpenFontGroup();

  Sink sink_;
  int dpi_;
  QByteArray out_;
  Rgb penColor_ = kBlack;
  int penWidth_ = 0;
  double truePen_ = 0; // 0 when none is set
  PenStyle penStyle_ = PenStyle::Solid;
  std::optional<QByteArray> stroke_; // Stroke() of the pen above
  using PenKey = std::tuple<Rgb, int, double, PenStyle>;
  std::map<PenKey, QByteArray> strokes_; // of every pen so far
  Rgb brushColor_ = kWhite;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  Rgb fontColor_ = kBlack;
  std::optional<QByteArray> textFill_; // a text's attributes after y
  int x_ = 0, y_ = 0;
  QByteArray path_;        // the open path's data
  QByteArray pathStroke_;  // and its stroke attributes
  bool pathAtCurrent_ = false; // the open path ends at (x_, y_)
  FontSpec fontSpec_;
  std::optional<QFont> font_;
  std::optional<CharacterAdvances> advances_;
  std::optional<int> ascent_; // of font_
  bool fontGroupOpen_ = false;
  FontSpec groupFont_;
};

// The font-family value for a face: the face, its Latin name where the
// program knows one, the faces that stand in for it here, a generic family.
QString SvgFontFamilies(const FontSpec &font, const QFont &resolved);

// Text as XML character data: markup characters escaped, and characters
// that XML 1.0 cannot hold (controls, lone surrogates) replaced by U+FFFD.
QString SvgEscape(const QString &text);
// Appends SvgEscape(text) in UTF-8, without the copies in between.
void AppendSvgText(QByteArray &out, const QString &text);

} // namespace tavolin
