#pragma once
// The raster surface: draws the renderer's operations as pixels on a 32-bit
// image, by our own pixel code throughout (the end-point and box conventions
// of lines and ellipses differ from QPainter's aliased ones, and text is
// placed character by character as CharacterAdvances measures it).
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
// A true pen width (SetTruePenWidth, w units) draws every pixel whose
// centre lies within w / 2 of the line from centre to centre, round ends
// included; an outline is the ring within w / 2 of the ellipse through the
// centres of the box's outer pixels. A whole number of pixels is drawn crisp
// (lines of even width lie between pixel rows and columns, so that they
// keep their width exactly), any other width antialiased: a pixel on the
// border takes the share of it that lies within the line. A pen whose
// colour is translucent is mixed over what lies below it, and then draws
// one-pixel lines in the same way at width 1.
//
// Text: antialiased, in the font colour; a solid brush first fills the
// text's cell [x, x + TextWidth) x [y, y + TextHeight) with the brush colour,
// a clear one leaves the background untouched. Each character is drawn from
// its antialiased coverage, rendered once per font and quarter-pixel
// position (the coverage of characters whose ink box exceeds 256 x 256
// pixels shares a bound of 64 MB, dropped whole when a new one would pass
// it, and is made only for characters with a part on the image; one larger
// than the bound is rendered for the part of the image it covers, each time
// it is drawn, so that no font costs more than the image), at the running
// sum of the advances before it
// (rounded to a quarter pixel) on the baseline, ascent below y. A character's ink is cut
// to the rows from one cell height above the cell to one below it,
// [y - h, y + 2h) with h = TextHeight, and to a cell height left of its
// position and right of its advance. Coverage a of 255 mixes the (opaque)
// font colour f over the pixel's colour d as (f * a + d * (255 - a)) / 255
// in each channel, alpha included, rounded to nearest. A translucent font
// colour is instead mixed as a translucent pen is, its opacity scaled by the
// coverage; a translucent brush (a mark's fill, a text cell) likewise.

#include "hex/surface.h"

#include "output/raster/textfont.h"

#include <QFont>
#include <QFontMetrics>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <unordered_map>
#include <vector>

namespace tavolin {

class RasterSurface : public Surface {
public:
  // Draws on the image, which must have a 32-bit RGB format (Format_RGB32 or
  // an ARGB32 one), with fonts sized for dpi. The image must be neither
  // copied nor changed otherwise while the surface lives.
  //
  // A Format_Grayscale8 image takes a sheet drawn in opaque greys alone (on
  // an opaque grey ground): each pixel keeps the one level that every
  // channel of the 32-bit drawing would hold, the same byte for byte. Other
  // colours on it keep their blue channel only.
  RasterSurface(QImage &image, int dpi, QPoint origin = {0, 0});
  ~RasterSurface() override;

  // Moves the image's top-left pixel to another drawing coordinate, so that
  // one image can take piece after piece of a sheet; pen, brush, font and
  // current position stay.
  void SetOrigin(QPoint origin) { origin_ = origin; }
  RasterSurface(const RasterSurface &) = delete;
  RasterSurface &operator=(const RasterSurface &) = delete;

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
  struct Span {
    std::int64_t left, right; // box columns, left > right when empty
  };
  // One row of an ellipse's box: outline from left to innerLeft - 1 and
  // from innerRight + 1 to right, brush between (empty when the inner
  // columns are).
  struct EllipseLine {
    std::int64_t left, right, innerLeft, innerRight;
  };
  struct EllipseShape {
    std::int64_t width = 0, height = 0;
    std::vector<EllipseLine> lines;
  };
  // A character's coverage at one quarter-pixel position: the box of its
  // ink relative to the whole pixel of its position and the cell's top.
  struct GlyphMask {
    int left = 0, top = 0, width = 0, height = 0;
    std::vector<std::uint8_t> coverage;
  };
  struct Glyph {
    int advance64 = -1; // in 64ths of a pixel; -1 until measured
    bool inkKnown = false;
    QRect ink; // InkBox, once known
    std::array<std::unique_ptr<GlyphMask>, 4> masks; // made when first used
  };
  // Coverage of ink boxes up to this many pixels is kept for the font's
  // life: a sheet's characters are few.
  static constexpr std::int64_t kSmallMask = 256 * 256;
  // Larger ones share this many bytes, all dropped when the next would pass
  // it: a piece of a sheet cuts a large character anywhere, and the whole
  // character's coverage keeps its pixels the same in every piece. One
  // larger than this is not kept but made anew, each time it is drawn, for
  // the part of the image that it covers.
  static constexpr std::int64_t kLargeMaskBudget = std::int64_t(64) << 20;

  // One-pixel line in image pixels, (x0, y0) included, (x1, y1) excluded.
  void PixelLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                 std::int64_t y1, std::uint32_t color);
  // A line or outline of the true pen: pixels with their share of the pen
  // by Cover(x, y) (0 to 1, image pixels), over the box of pixels given.
  template <class Cover>
  void WidePixels(std::int64_t left, std::int64_t top, std::int64_t right,
                  std::int64_t bottom, const Cover &cover);
  void WideLine(std::int64_t x0, std::int64_t y0, std::int64_t x1,
                std::int64_t y1);
  void WideOutline(std::int64_t left, std::int64_t top, std::int64_t width,
                   std::int64_t height);
  bool UsesTruePen() const {
    return truePen_ > 0 || OpacityOf(penRgb_) < 255;
  }
  // Pixels x0..x1 of row y, clipped to the image.
  void PixelRun(std::int64_t y, std::int64_t x0, std::int64_t x1,
                std::uint32_t color);
  // Pixels x0..x1 of row y in the brush colour, clipped; a translucent
  // brush is mixed over what lies below it.
  void BrushRun(std::int64_t y, std::int64_t x0, std::int64_t x1);
  // Columns of row t of a width x height ellipse box.
  static Span EllipseRow(std::int64_t width, std::int64_t height,
                         std::int64_t t);
  static EllipseLine LineOf(std::int64_t width, std::int64_t height,
                            std::int64_t t);
  const EllipseShape *ShapeFor(std::int64_t width, std::int64_t height);
  const QFont &Font();
  Glyph &GlyphFor(char32_t c);
  QRect InkBox(char32_t c, Glyph &glyph);
  void RenderMask(char32_t c, int quarter, const QRect &box, bool trim,
                  GlyphMask &mask);
  const GlyphMask &MaskFor(char32_t c, Glyph &glyph, int quarter);
  // Room for a large coverage of that many bytes within the budget.
  void MakeRoomForLargeMask(std::int64_t bytes);
  void Blend(std::int64_t px, std::int64_t py, const GlyphMask &mask);

  std::uint32_t *bits_ = nullptr;
  std::uint8_t *bytes_ = nullptr; // the same pixels, as bytes
  bool grey_ = false;             // one byte per pixel: the grey level
  std::int64_t stride_ = 0;       // pixels per image row
  std::int64_t width_ = 0, height_ = 0;
  int dpi_;
  QPoint origin_;

  std::uint32_t penColor_;
  int penWidth_ = 0;
  double truePen_ = 0;       // the true pen's width; 0 when none is set
  Rgb penRgb_ = kBlack;      // the pen colour as given, opacity included
  PenStyle penStyle_ = PenStyle::Solid;
  std::uint32_t brushColor_;
  BrushStyle brushStyle_ = BrushStyle::Solid;
  Rgb brushRgb_ = kWhite;     // the brush colour as given, opacity included
  std::uint32_t fontColor_;
  Rgb fontRgb_ = kBlack;      // the font colour as given, opacity included
  int x_ = 0, y_ = 0; // current position, drawing coordinates

  // The shapes of the last few ellipse boxes: a sheet's marks share a box
  // size or two.
  std::array<EllipseShape, 4> shapes_;
  std::size_t nextShape_ = 0;

  FontSpec fontSpec_;
  std::optional<QFont> font_; // made from fontSpec_ when first needed
  std::optional<CharacterAdvances> advances_;
  int ascent_ = 0, cell_ = 0;
  std::array<Glyph, 128> asciiGlyphs_;
  // The small coverage of the ASCII characters at each quarter position,
  // once made: most labels are drawn from this alone.
  struct SmallGlyph {
    const GlyphMask *mask = nullptr;
    int advance64 = 0;
  };
  std::array<std::array<SmallGlyph, 4>, 128> smallAscii_{};
  std::unordered_map<char32_t, Glyph> otherGlyphs_;
  std::int64_t largeMaskBytes_ = 0; // the box bytes of the kept large masks
};

} // namespace tavolin
