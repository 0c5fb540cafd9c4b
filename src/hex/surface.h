#pragma once
// The drawing surface the renderer draws on. Coordinates are whole numbers
// in the surface's own units, x to the right, y downwards, origin top-left.
//
// Semantics every implementation keeps:
// - LineTo draws from the current position to (x, y) without the end point
//   and moves the current position there;
// - Ellipse fills the box's ellipse with the brush and outlines it with the
//   pen; the box's right and bottom edges are excluded;
// - pen width 0 is one device unit; a clear pen or brush draws nothing;
// - TextOut puts the top-left corner of the text's character cell at (x, y);
//   a clear brush leaves the text's background as it was;
// - FillRectangle fills the box with the brush alone, whatever the pen; the
//   box's right and bottom edges are excluded; a clear brush draws nothing.

#include "numberfont.h"

#include <QString>
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <utility>

namespace tavolin {

// 0xRRGGBB; the byte above holds 255 minus the opacity, so that every
// opaque colour reads the same as before colours could be translucent.
// Surfaces that cannot draw translucently take the colour as opaque.
using Rgb = std::uint32_t;

// The colour's opacity, 0 to 255.
inline int OpacityOf(Rgb color) { return 255 - int((color >> 24) & 0xFF); }
inline Rgb WithOpacity(Rgb rgb, int opacity) {
  return (rgb & 0xFFFFFFu) | (Rgb(255 - opacity) << 24);
}

inline constexpr Rgb kBlack = 0x000000;
inline constexpr Rgb kWhite = 0xFFFFFF;

enum class PenStyle { Solid, Clear };
enum class BrushStyle { Solid, Clear };

class Surface {
public:
  virtual ~Surface() = default;

  virtual void SetPenColor(Rgb color) = 0;
  virtual void SetPenWidth(int width) = 0;
  // A pen `width` units wide (greater than 0, fractions included) at its
  // true width, with round ends and joins so that edges meeting at a corner
  // close; until the next SetPenWidth. A surface that draws whole units only
  // takes the nearest, at least one.
  virtual void SetTruePenWidth(double width) {
    SetPenWidth(std::max(1, int(std::lround(width))));
  }
  virtual void SetPenStyle(PenStyle style) = 0;
  virtual void SetBrushColor(Rgb color) = 0;
  virtual void SetBrushStyle(BrushStyle style) = 0;
  // Takes face, style and point size; the surface converts the size with its
  // own resolution.
  virtual void SetFont(const FontSpec &font) = 0;
  virtual void SetFontColor(Rgb color) = 0;

  virtual void MoveTo(int x, int y) = 0;
  virtual void LineTo(int x, int y) = 0;
  virtual void Ellipse(int x1, int y1, int x2, int y2) = 0;
  virtual void FillRectangle(int x1, int y1, int x2, int y2) = 0;
  virtual void TextOut(int x, int y, const QString &text) = 0;
  virtual int TextWidth(const QString &text) = 0;
  virtual int TextHeight(const QString &text) = 0;
};

// Puts an ellipse's box corner to corner, top-left first. False when the
// box is less than a unit across either way: such an ellipse draws nothing
// on a surface that draws it as a shape.
inline bool OrderEllipseBox(int &x1, int &y1, int &x2, int &y2) {
  if (x2 < x1)
    std::swap(x1, x2);
  if (y2 < y1)
    std::swap(y1, y2);
  return x2 - x1 >= 1 && y2 - y1 >= 1;
}

} // namespace tavolin
