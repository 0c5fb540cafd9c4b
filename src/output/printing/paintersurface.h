#pragma once
// The renderer's surface over a QPainter on a vector device (the printer's
// page, a PDF page). The device's pixels are its units: coordinate (x, y) names the
// device pixel whose top-left corner is (x, y), so lines and outlines are
// drawn through pixel centres, (x + 0.5, y + 0.5), and a one-pixel line at
// coordinate 0 lies wholly on the page.
//
// What a vector device can and cannot keep of the surface's conventions:
// - pen width 0 is the thinnest line of the device the drawing was made
//   for: on a printer a cosmetic pen, one printer dot; on a page that stands
//   for another device (a PDF of a sheet drawn in screen pixels) one device
//   pixel, which keeps its width when the page is printed or zoomed, where a
//   cosmetic hairline would all but vanish on a fine printer. A wider pen is
//   that many device pixels wide;
// - a true pen width (SetTruePenWidth) is that many device pixels, fractions
//   kept, with round caps and joins, so that a 0.5 mm line is 0.5 mm on
//   paper and edges meeting at a corner close;
// - LineTo leaves out its end point as far as geometry can: strokes have
//   flat caps, so a line from A to B covers exactly the length AB, as many
//   pixels as a raster line without its end point, and nothing beyond B. The
//   pixel grid itself belongs to the printer, which rasterises the page at
//   its own resolution; no single pixel can be singled out;
// - Ellipse's box excludes its right and bottom edges: the outline runs
//   through the centres of the box's outer pixels, x1 .. x2 - 1 and
//   y1 .. y2 - 1;
// - a clear pen or brush draws nothing;
// - TextOut puts the top-left corner of the character cell at (x, y), with
//   the font made for the device's vertical resolution (QtFontFor), so a
//   cell of 9 points is 9 points on paper; a solid brush first fills the
//   cell [x, x + TextWidth) x [y, y + TextHeight).
// The state starts as a fresh canvas's: black pen of width 0, solid white
// brush, black font colour.

#include "hex/surface.h"
#include "output/raster/textfont.h"

#include <QFont>
#include <QPainter>
#include <optional>

namespace tavolin {

class PainterSurface : public Surface {
public:
  enum class ThinnestLine { DeviceDot, OnePixel };

  // Draws with the painter, which must stay active while the surface lives;
  // fonts are sized for dpiY device pixels per inch; pen width 0 draws the
  // thinnest line given.
  PainterSurface(QPainter &painter, int dpiY,
                 ThinnestLine thinnest = ThinnestLine::DeviceDot);
  PainterSurface(const PainterSurface &) = delete;
  PainterSurface &operator=(const PainterSurface &) = delete;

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

private:
  QPen Pen() const;
  const QFont &Font();

  QPainter &painter_;
  int dpiY_;
  ThinnestLine thinnest_;
  Rgb penColor_ = kBlack;
  int penWidth_ = 0;
  double truePen_ = 0; // 0 when none is set
  PenStyle penStyle_ = PenStyle::Solid;
  Rgb brushColor_ = kWhite;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  Rgb fontColor_ = kBlack;
  int x_ = 0, y_ = 0;
  FontSpec fontSpec_;
  std::optional<QFont> font_; // made from fontSpec_ when first needed
  std::optional<CharacterAdvances> advances_; // of font_
};

} // namespace tavolin
