#pragma once
// The raster surface: draws the renderer's operations as pixels on a 32-bit
// image. Lines and ellipses are drawn by our own pixel code (their end-point
// and box conventions differ from QPainter's aliased ones), text through
// QPainter.
//
// An origin lets a large sheet be drawn in pieces: drawing coordinate (x, y)
// lands on pixel (x - origin.x, y - origin.y) and everything outside the
// image is clipped. Drawing the same operations into pieces with different
// origins gives, pixel for pixel, what one drawing into the whole image gives.
//
// Lines: one pixel on every step of the longer axis (x when the axes are
// equal); on the other axis the exact line's coordinate rounded to nearest,
// a half going to the greater coordinate. The rule looks at the exact point,
// not at the direction of travel, so A-B and B-A cover the same pixels apart
// from their excluded ends. A pen wider than one pixel draws that many
// parallel one-pixel lines side by side across the shorter axis.
//
// Ellipses: the pixels of the box whose centres lie inside the ellipse
// inscribed in the box; each row of the box keeps at least its middle
// pixel(s) and the middle row(s) span the whole box, so that the shape
// always touches all four sides of the box. The outline is the one-pixel
// inner border of that shape (the pixels with a side neighbour outside),
// one pixel whatever the pen width; with a clear pen the brush fills the
// whole shape.
//
// Text: antialiased, in the font colour; a solid brush first fills the
// text's cell [x, x + TextWidth) x [y, y + TextHeight) with the brush colour,
// a clear one leaves the background untouched.

#include "hex/surface.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPainter>
#include <QPoint>
#include <cstdint>
#include <optional>

namespace tavolin {

class RasterSurface : public Surface {
public:
  // Draws on the image, which must have a 32-bit RGB format (Format_RGB32 or
  // an ARGB32 one), with fonts sized for dpi. The image must be neither
  // copied nor changed otherwise while the surface lives.
  RasterSurface(QImage &image, int dpi, QPoint origin = {0, 0});
  ~RasterSurface() override;
  RasterSurface(const RasterSurface &) = delete;
  RasterSurface &operator=(const RasterSurface &) = delete;

  void SetPenColor(Rgb color) override;
  void SetPenWidth(int width) override;
  void SetPenStyle(PenStyle style) override;
  void SetBrushColor(Rgb color) override;
  void SetBrushStyle(BrushStyle style) override;
  void SetFont(const FontSpec &font) override;
  void SetFontColor(Rgb color) override;

  void MoveTo(int x, int y) override;
  void LineTo(int x, int y) override;
  void Ellipse(int x1, int y1, int x2, int y2) override;
  void TextOut(int x, int y, const QString &text) override;
  int TextWidth(const QString &text) override;
  int TextHeight(const QString &text) override;

private:
  struct Span {
    std::int64_t left, right; // box columns, left > right when empty
  };

  // One-pixel line in image pixels, (x0, y0) included, (x1, y1) excluded.
  void PixelLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                 std::int64_t y1, std::uint32_t color);
  // Pixels x0..x1 of row y, clipped to the image.
  void PixelRun(std::int64_t y, std::int64_t x0, std::int64_t x1,
                std::uint32_t color);
  // Columns of row t of a width x height ellipse box.
  static Span EllipseRow(std::int64_t width, std::int64_t height,
                         std::int64_t t);
  const QFont &Font();

  QImage &image_;
  QPainter painter_;
  std::uint32_t *bits_ = nullptr;
  std::int64_t stride_ = 0; // pixels per image row
  std::int64_t width_ = 0, height_ = 0;
  int dpi_;
  QPoint origin_;

  std::uint32_t penColor_;
  int penWidth_ = 0;
  PenStyle penStyle_ = PenStyle::Solid;
  std::uint32_t brushColor_;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  std::uint32_t fontColor_;
  int x_ = 0, y_ = 0; // current position, drawing coordinates

  FontSpec fontSpec_;
  std::optional<QFont> font_; // made from fontSpec_ when first needed
  std::optional<QFontMetrics> metrics_;
  bool painterFontStale_ = true;
};

} // namespace tavolin
