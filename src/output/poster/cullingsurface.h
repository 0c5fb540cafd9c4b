#pragma once
// A surface that passes on only what can show within a rectangle: a line,
// ellipse, filled box or text whose box lies wholly outside it (by more
// than a margin for the pen) is left out, everything else, styles included,
// goes on unchanged. A page that shows a small part of a sheet so writes
// the lines and labels it shows, not those its clip would hide.

#include "hex/surface.h"

#include <QRect>

namespace tavolin {

class CullingSurface : public Surface {
public:
  // Passes on to inner what can reach `visible` (in the surface's
  // coordinates), widened by `margin` units on every side.
  CullingSurface(Surface &inner, const QRect &visible, int margin);

  void SetPenColor(Rgb color) override { inner_.SetPenColor(color); }
  void SetPenWidth(int width) override { inner_.SetPenWidth(width); }
  void SetTruePenWidth(double width) override { inner_.SetTruePenWidth(width); }
  void SetPenStyle(PenStyle style) override { inner_.SetPenStyle(style); }
  void SetBrushColor(Rgb color) override { inner_.SetBrushColor(color); }
  void SetBrushStyle(BrushStyle style) override { inner_.SetBrushStyle(style); }
  void SetFont(const FontSpec &font) override { inner_.SetFont(font); }
  void SetFontColor(Rgb color) override { inner_.SetFontColor(color); }

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void FillRectangle(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const QString &text) override;
  int TextWidth(const QString &text) override { return inner_.TextWidth(text); }
  int TextHeight(const QString &text) override { return inner_.TextHeight(text); }

private:
  // Whether the box between the two corners, either way round, can show.
  bool Reaches(int x1, int y1, int x2, int y2) const;

  Surface &inner_;
  QRect reach_;             // visible, widened by the margin
  int x_ = 0, y_ = 0;       // the current position
  bool innerAt_ = false;    // the inner surface's current position is ours
};

} // namespace tavolin
