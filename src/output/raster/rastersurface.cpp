#include "rastersurface.h"

#include "output/raster/coverageblend.h"
#include "settings/sheetstyle.h"

#include <QFontMetrics>
#include <QPainter>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <new>
#include <stdexcept>
#include <utility>

namespace tavolin {

namespace {

using i64 = std::int64_t;
using i128 = __int128;
using u128 = unsigned __int128;

constexpr std::uint32_t Opaque(Rgb color) {
  return 0xFF000000u | (color & 0xFFFFFFu);
}

template <class T> T FloorDiv(T a, T b) { // b > 0
  const T q = a / b;
  return (a % b != 0 && a < 0) ? q - 1 : q;
}

template <class T> T CeilDiv(T a, T b) { return -FloorDiv<T>(-a, b); }

// Largest whole number whose square does not exceed v.
std::uint64_t SquareRoot(std::uint64_t v) {
  auto root = std::uint64_t(std::sqrt(static_cast<long double>(v)));
  while (root > 0 && u128(root) * root > v)
    --root;
  while (u128(root + 1) * (root + 1) <= v)
    ++root;
  return root;
}

bool Is32BitRgb(QImage::Format f) {
  return f == QImage::Format_RGB32 || f == QImage::Format_ARGB32 ||
         f == QImage::Format_ARGB32_Premultiplied;
}

// The grey level of a grey pixel or colour: any one of its channels.
std::uint8_t Level(std::uint32_t pixel) { return std::uint8_t(pixel & 0xFFu); }

std::uint32_t FromLevel(std::uint8_t level) {
  return 0xFF000000u | std::uint32_t(level) * 0x010101u;
}

// Steps of a one-pixel line (see PixelLine) on pixels of either size.
template <class Pixel>
void WalkLine(Pixel *bits, i64 at, i64 steps, i64 majorStep, i64 minorStep,
              i64 r, i64 d2, i64 n2, Pixel value) {
  for (i64 k = 0; k < steps; ++k) {
    bits[at] = value;
    at += majorStep;
    r += d2;
    if (r >= n2) {
      r -= n2;
      at += minorStep;
    } else if (r < 0) {
      r += n2;
      at -= minorStep;
    }
  }
}

} // namespace

RasterSurface::RasterSurface(QImage &image, int dpi, QPoint origin)
    : dpi_(dpi), origin_(origin), penColor_(Opaque(kBlack)),
      brushColor_(Opaque(kWhite)), fontColor_(Opaque(kBlack)) {
  if (image.isNull())
    return; // nothing to draw on: every operation is clipped away
  grey_ = image.format() == QImage::Format_Grayscale8;
  if (!grey_ && !Is32BitRgb(image.format()))
    throw std::invalid_argument("RasterSurface needs a 32-bit RGB or a grey image");
  // Detaches a shared image. A grey image is reached through bytes_ alone;
  // bits_ then only says that there is something to draw on.
  bits_ = reinterpret_cast<std::uint32_t *>(image.bits());
  bytes_ = image.bits();
  stride_ = grey_ ? image.bytesPerLine() : image.bytesPerLine() / 4;
  width_ = image.width();
  height_ = image.height();
}

RasterSurface::~RasterSurface() = default;

void RasterSurface::SetPenColor(Rgb color) {
  penColor_ = Opaque(color);
  penRgb_ = color;
}
void RasterSurface::SetPenWidth(int width) {
  penWidth_ = width;
  truePen_ = 0;
}
void RasterSurface::SetTruePenWidth(double width) {
  truePen_ = width > 0 ? width : 0;
}

void RasterSurface::SetPenStyle(PenStyle style) { penStyle_ = style; }
void RasterSurface::SetBrushColor(Rgb color) {
  brushColor_ = Opaque(color);
  brushRgb_ = color;
}
void RasterSurface::SetBrushStyle(BrushStyle style) { brushStyle_ = style; }
void RasterSurface::SetFontColor(Rgb color) {
  fontColor_ = Opaque(color);
  fontRgb_ = color;
}

void RasterSurface::SetFont(const FontSpec &font) {
  if (font_ && font == fontSpec_)
    return;
  fontSpec_ = font;
  font_.reset();
}

const QFont &RasterSurface::Font() {
  if (!font_) {
    font_ = QtFontFor(fontSpec_, dpi_);
    const QFontMetrics metrics(*font_);
    ascent_ = metrics.ascent();
    cell_ = metrics.ascent() + metrics.descent();
    advances_.emplace(*font_);
    for (Glyph &g : asciiGlyphs_)
      g = Glyph();
    for (auto &quarters : smallAscii_)
      quarters.fill(SmallGlyph());
    otherGlyphs_.clear();
    largeMaskBytes_ = 0;
  }
  return *font_;
}

void RasterSurface::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
}

void RasterSurface::LineTo(int x, int y) {
  const i64 x0 = i64(x_) - origin_.x(), y0 = i64(y_) - origin_.y();
  const i64 x1 = i64(x) - origin_.x(), y1 = i64(y) - origin_.y();
  x_ = x;
  y_ = y;
  if (penStyle_ == PenStyle::Clear || !bits_)
    return;
  if (UsesTruePen()) {
    WideLine(x0, y0, x1, y1);
    return;
  }
  if (penWidth_ <= 1) {
    PixelLine(x0, y0, x1, y1, penColor_);
    return;
  }
  const bool xMajor = std::abs(x1 - x0) >= std::abs(y1 - y0);
  for (i64 o = -(penWidth_ - 1) / 2; o <= penWidth_ / 2; ++o) {
    if (xMajor)
      PixelLine(x0, y0 + o, x1, y1 + o, penColor_);
    else
      PixelLine(x0 + o, y0, x1 + o, y1, penColor_);
  }
}

// Step k (0 <= k < n) of a line with n = max(|dx|, |dy|) steps lies at
// major = a0 + s * k and minor = b0 + floor((2 * k * d + n) / (2 * n)),
// where d is the signed minor delta. Clipping narrows the range of k
// arithmetically, so a long line costs only its visible pixels.
void RasterSurface::PixelLine(i64 x0, i64 y0, i64 x1, i64 y1,
                              std::uint32_t color) {
  const i64 dx = x1 - x0, dy = y1 - y0;
  const bool xMajor = std::abs(dx) >= std::abs(dy);
  const i64 n = xMajor ? std::abs(dx) : std::abs(dy);
  if (n == 0)
    return;
  const i64 a0 = xMajor ? x0 : y0, b0 = xMajor ? y0 : x0;
  const i64 s = (xMajor ? dx : dy) > 0 ? 1 : -1;
  const i64 d = xMajor ? dy : dx;
  const i64 aEnd = xMajor ? width_ : height_, bEnd = xMajor ? height_ : width_;

  i64 kLo = 0, kHi = n - 1;
  const bool inside = x0 >= 0 && x0 < width_ && y0 >= 0 && y0 < height_ &&
                      x1 >= 0 && x1 < width_ && y1 >= 0 && y1 < height_;
  if (!inside) {
    // Major axis: 0 <= a0 + s * k < aEnd.
    i128 lo = 0, hi = n - 1;
    if (s > 0) {
      lo = std::max<i128>(lo, -a0);
      hi = std::min<i128>(hi, aEnd - 1 - a0);
    } else {
      lo = std::max<i128>(lo, a0 - (aEnd - 1));
      hi = std::min<i128>(hi, a0);
    }
    // Minor axis: -b0 <= minor(k) - b0 <= bEnd - 1 - b0, monotonic in k.
    const i128 bLo = -b0, bHi = bEnd - 1 - b0, n2 = 2 * i128(n);
    if (d > 0) {
      const i128 d2 = 2 * i128(d);
      lo = std::max(lo, CeilDiv<i128>(n2 * bLo - n, d2));
      hi = std::min(hi, CeilDiv<i128>(n2 * (bHi + 1) - n, d2) - 1);
    } else if (d < 0) {
      const i128 d2 = -2 * i128(d);
      lo = std::max(lo, FloorDiv<i128>(n - n2 * (bHi + 1), d2) + 1);
      hi = std::min(hi, FloorDiv<i128>(n - n2 * bLo, d2));
    } else if (b0 < 0 || b0 >= bEnd) {
      return;
    }
    if (lo > hi)
      return;
    kLo = i64(lo); // both now lie within 0..n-1
    kHi = i64(hi);
  }

  const i64 n2 = 2 * n, d2 = 2 * d;
  i64 q = 0, r = n; // at k = 0
  if (kLo != 0) {
    const i128 v = i128(2) * kLo * d + n;
    q = i64(FloorDiv<i128>(v, n2));
    r = i64(v - i128(q) * n2); // 0 <= r < 2n
  }
  const i64 a = a0 + s * kLo, b = b0 + q;
  i64 at = xMajor ? b * stride_ + a : a * stride_ + b;
  const i64 majorStep = xMajor ? s : s * stride_;
  const i64 minorStep = xMajor ? stride_ : 1;
  if (grey_)
    WalkLine(bytes_, at, kHi - kLo + 1, majorStep, minorStep, r, d2, n2, Level(color));
  else
    WalkLine(bits_, at, kHi - kLo + 1, majorStep, minorStep, r, d2, n2, color);
}

namespace {

// The premultiplied pixel of a colour (its opacity included) over dst,
// at a share of k / 255.
std::uint32_t Over(Rgb color, unsigned k, std::uint32_t dst) {
  const unsigned a = unsigned(OpacityOf(color)) * k / 255;
  std::uint32_t out = 0;
  for (int shift = 0; shift < 32; shift += 8) {
    const unsigned c = shift == 24 ? 255u : (color >> shift) & 0xFFu;
    const unsigned src = (c * a + 127) / 255;
    const unsigned d = (dst >> shift) & 0xFFu;
    out |= std::min(255u, src + (d * (255 - a) + 127) / 255) << shift;
  }
  return out;
}

// The share of a pixel whose centre lies at distance d from a line or ring
// of the given width: crisp for a whole number of pixels, else the part of
// a pixel-wide band across the border that lies inside.
double Share(double d, double width, bool crisp) {
  const double half = width / 2;
  if (crisp)
    return d <= half ? 1 : 0;
  return std::clamp(half + 0.5 - d, 0.0, 1.0);
}

} // namespace

template <class Cover>
void RasterSurface::WidePixels(i64 left, i64 top, i64 right, i64 bottom,
                               const Cover &cover) {
  const bool opaque = OpacityOf(penRgb_) == 255;
  left = std::max<i64>(left, 0);
  top = std::max<i64>(top, 0);
  right = std::min<i64>(right, width_ - 1);
  bottom = std::min<i64>(bottom, height_ - 1);
  for (i64 y = top; y <= bottom; ++y)
    for (i64 x = left; x <= right; ++x) {
      const double share = cover(x, y);
      if (share <= 0)
        continue;
      const bool solid = share >= 1 && opaque;
      if (grey_) {
        std::uint8_t &pixel = bytes_[y * stride_ + x];
        pixel = solid ? Level(penColor_)
                      : Level(Over(penRgb_, unsigned(std::lround(share * 255)),
                                   FromLevel(pixel)));
        continue;
      }
      std::uint32_t &pixel = bits_[y * stride_ + x];
      if (solid)
        pixel = penColor_;
      else
        pixel = Over(penRgb_, unsigned(std::lround(share * 255)), pixel);
    }
}

void RasterSurface::WideLine(i64 x0, i64 y0, i64 x1, i64 y1) {
  const double width = truePen_ > 0 ? truePen_ : 1;
  const bool crisp = width == std::floor(width);
  // Even widths lie between pixels, so that a level line covers exactly
  // `width` rows; odd ones and fractions are centred on the pixels.
  const double shift = crisp && std::fmod(width, 2) == 0 ? 0 : 0.5;
  const double ax = x0 + shift, ay = y0 + shift, bx = x1 + shift, by = y1 + shift;
  const double dx = bx - ax, dy = by - ay, length2 = dx * dx + dy * dy;
  const double reach = width / 2 + 1;
  WidePixels(i64(std::floor(std::min(ax, bx) - reach)),
             i64(std::floor(std::min(ay, by) - reach)),
             i64(std::ceil(std::max(ax, bx) + reach)),
             i64(std::ceil(std::max(ay, by) + reach)), [&](i64 x, i64 y) {
               const double px = x + 0.5 - ax, py = y + 0.5 - ay;
               const double t =
                   length2 > 0 ? std::clamp((px * dx + py * dy) / length2, 0.0, 1.0) : 0;
               const double ex = px - t * dx, ey = py - t * dy;
               return Share(std::sqrt(ex * ex + ey * ey), width, crisp);
             });
}

void RasterSurface::WideOutline(i64 left, i64 top, i64 w, i64 h) {
  const double width = truePen_ > 0 ? truePen_ : 1;
  const bool crisp = width == std::floor(width);
  // The ellipse through the centres of the box's outer pixels.
  const double cx = left + w / 2.0, cy = top + h / 2.0;
  const double rx = (w - 1) / 2.0, ry = (h - 1) / 2.0;
  const double reach = width / 2 + 1;
  WidePixels(i64(std::floor(cx - rx - reach)), i64(std::floor(cy - ry - reach)),
             i64(std::ceil(cx + rx + reach)), i64(std::ceil(cy + ry + reach)),
             [&](i64 x, i64 y) {
               const double px = x + 0.5 - cx, py = y + 0.5 - cy;
               const double r = std::hypot(px, py);
               if (rx <= 0 || ry <= 0)
                 return Share(r, width, crisp);
               // Along the ray from the centre: the ellipse's point lies at
               // r / f, which for a circle is the true distance.
               const double f = std::hypot(px / rx, py / ry);
               const double d = f > 0 ? std::abs(r - r / f) : std::min(rx, ry);
               return Share(d, width, crisp);
             });
}

void RasterSurface::PixelRun(i64 y, i64 x0, i64 x1, std::uint32_t color) {
  if (y < 0 || y >= height_)
    return;
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, width_ - 1);
  if (x0 > x1)
    return;
  if (grey_)
    std::fill(bytes_ + y * stride_ + x0, bytes_ + y * stride_ + x1 + 1, Level(color));
  else
    std::fill(bits_ + y * stride_ + x0, bits_ + y * stride_ + x1 + 1, color);
}

void RasterSurface::BrushRun(i64 y, i64 x0, i64 x1) {
  if (OpacityOf(brushRgb_) == 255) {
    PixelRun(y, x0, x1, brushColor_);
    return;
  }
  if (y < 0 || y >= height_)
    return;
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, width_ - 1);
  if (grey_) {
    for (i64 x = x0; x <= x1; ++x) {
      std::uint8_t &p = bytes_[y * stride_ + x];
      p = Level(Over(brushRgb_, 255, FromLevel(p)));
    }
    return;
  }
  for (std::uint32_t *p = bits_ + y * stride_ + x0, *end = p + (x1 - x0) + 1;
       p < end; ++p)
    *p = Over(brushRgb_, 255, *p);
}

// Pixel (u, t) of a W x H box has its centre at X = 2u + 1 - W, Y = 2t + 1 - H
// in half-pixel units from the box's centre; it lies inside when
// X^2 H^2 + Y^2 W^2 <= W^2 H^2. X runs over one parity (that of W - 1), so
// the row's half-width is the largest X of that parity within the bound.
RasterSurface::Span RasterSurface::EllipseRow(i64 width, i64 height, i64 t) {
  if (t < 0 || t >= height)
    return {1, 0};
  const i64 y = std::abs(2 * t + 1 - height);
  i64 half;
  if (y <= 1) {
    half = width - 1; // middle row(s): the whole box
  } else {
    const u128 w2 = u128(width) * width, h2 = u128(height) * height;
    const u128 bound = w2 * (h2 - u128(y) * y) / h2; // X^2 <= bound
    half = i64(SquareRoot(std::uint64_t(bound)));
    if ((half - (width - 1)) % 2 != 0)
      --half;
    half = std::max<i64>(half, (width - 1) % 2); // keep the middle pixel(s)
  }
  return {(width - 1 - half) / 2, (width - 1 + half) / 2};
}

RasterSurface::EllipseLine RasterSurface::LineOf(i64 width, i64 height, i64 t) {
  const Span above = EllipseRow(width, height, t - 1);
  const Span row = EllipseRow(width, height, t);
  const Span below = EllipseRow(width, height, t + 1);
  // Inner pixels: not at the row's ends and covered above and below.
  return {row.left, row.right, std::max({row.left + 1, above.left, below.left}),
          std::min({row.right - 1, above.right, below.right})};
}

const RasterSurface::EllipseShape *RasterSurface::ShapeFor(i64 width,
                                                           i64 height) {
  constexpr i64 kLargestKept = 1 << 16;
  for (const EllipseShape &shape : shapes_)
    if (shape.width == width && shape.height == height)
      return &shape;
  if (height > kLargestKept)
    return nullptr;
  EllipseShape &shape = shapes_[nextShape_];
  nextShape_ = (nextShape_ + 1) % shapes_.size();
  shape.width = width;
  shape.height = height;
  shape.lines.resize(std::size_t(height));
  for (i64 t = 0; t < height; ++t)
    shape.lines[std::size_t(t)] = LineOf(width, height, t);
  return &shape;
}

void RasterSurface::Ellipse(int x1, int y1, int x2, int y2) {
  const bool outline = penStyle_ != PenStyle::Clear;
  const bool fill = brushStyle_ == BrushStyle::Solid;
  if (!bits_ || (!outline && !fill))
    return;
  if (x2 < x1)
    std::swap(x1, x2);
  if (y2 < y1)
    std::swap(y1, y2);
  const i64 w = i64(x2) - x1, h = i64(y2) - y1;
  const i64 left = i64(x1) - origin_.x(), top = i64(y1) - origin_.y();
  if (w <= 0 || h <= 0)
    return;
  if (outline && UsesTruePen()) {
    // The brush fills the shape, the true pen draws the ring over it. The
    // ring reaches beyond the box, so a box just off the image may still
    // leave part of it there: the ring clips itself.
    if (fill) {
      penStyle_ = PenStyle::Clear;
      Ellipse(x1, y1, x2, y2);
      penStyle_ = PenStyle::Solid;
    }
    WideOutline(left, top, w, h);
    return;
  }
  if (left >= width_ || left + w <= 0)
    return;
  const i64 tLo = std::max<i64>(0, -top);
  const i64 tHi = std::min<i64>(h - 1, height_ - 1 - top);
  if (tLo > tHi)
    return;

  const EllipseShape *shape = ShapeFor(w, h);
  for (i64 t = tLo; t <= tHi; ++t) {
    const EllipseLine line =
        shape ? shape->lines[std::size_t(t)] : LineOf(w, h, t);
    const i64 y = top + t;
    if (!outline) {
      BrushRun(y, left + line.left, left + line.right);
    } else if (line.innerLeft > line.innerRight) {
      PixelRun(y, left + line.left, left + line.right, penColor_);
    } else {
      PixelRun(y, left + line.left, left + line.innerLeft - 1, penColor_);
      if (fill)
        BrushRun(y, left + line.innerLeft, left + line.innerRight);
      PixelRun(y, left + line.innerRight + 1, left + line.right, penColor_);
    }
  }
}

void RasterSurface::FillRectangle(int x1, int y1, int x2, int y2) {
  if (!bits_ || brushStyle_ == BrushStyle::Clear)
    return;
  if (x2 < x1)
    std::swap(x1, x2);
  if (y2 < y1)
    std::swap(y1, y2);
  for (i64 y = i64(y1); y < i64(y2); ++y)
    BrushRun(y - origin_.y(), i64(x1) - origin_.x(), i64(x2) - 1 - origin_.x());
}

RasterSurface::Glyph &RasterSurface::GlyphFor(char32_t c) {
  Glyph &g = c < asciiGlyphs_.size() ? asciiGlyphs_[c] : otherGlyphs_[c];
  if (g.advance64 < 0)
    g.advance64 = advances_->Advance64(c);
  return g;
}

// The box around the character's ink at any quarter-pixel position,
// relative to the whole pixel of its position and the cell's top, cut to
// the limits of a character's ink. Qt's tight box of the outline, one pixel
// wider on each side for antialiasing and one more on the right for the
// quarter positions.
QRect RasterSurface::InkBox(char32_t c, Glyph &glyph) {
  if (glyph.inkKnown)
    return glyph.ink;
  glyph.inkKnown = true;
  const QRectF tight =
      QFontMetricsF(*font_).tightBoundingRect(QString::fromUcs4(&c, 1));
  if (tight.isEmpty())
    return glyph.ink = QRect(); // no ink: a space
  const i64 reach = std::max(cell_, 1);
  const i64 advance = (glyph.advance64 + 63) / 64;
  const i64 left = std::max<i64>(i64(std::floor(tight.left())) - 1, -reach);
  const i64 right =
      std::min<i64>(i64(std::ceil(tight.right())) + 2, advance + reach);
  const i64 top =
      std::max<i64>(i64(std::floor(tight.top())) + ascent_ - 1, -reach);
  const i64 bottom =
      std::min<i64>(i64(std::ceil(tight.bottom())) + ascent_ + 1, 2 * reach - 1);
  if (left > right || top > bottom)
    return glyph.ink = QRect();
  return glyph.ink = QRect(QPoint(int(left), int(top)),
                           QPoint(int(right), int(bottom)));
}

// The character alone, drawn by Qt in black on a transparent alpha image
// that spans the box, at the quarter-pixel offset; the alpha is then its
// coverage. Trimmed, the mask keeps only the rows and columns with ink.
void RasterSurface::RenderMask(char32_t c, int quarter, const QRect &box,
                               bool trim, GlyphMask &mask) {
  mask = GlyphMask();
  QImage scratch(box.size(), QImage::Format_Alpha8);
  if (scratch.isNull())
    throw std::bad_alloc();
  scratch.fill(0);
  {
    QPainter painter(&scratch);
    painter.setFont(*font_);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(quarter / 4.0 - box.left(), ascent_ - box.top()),
                     QString::fromUcs4(&c, 1));
  }
  const int width = scratch.width(), height = scratch.height();
  int left = 0, right = width - 1, top = 0, bottom = height - 1;
  if (trim) {
    left = width, right = -1, top = height, bottom = -1;
    for (int y = 0; y < height; ++y) {
      const uchar *row = scratch.constScanLine(y);
      for (int x = 0; x < width; ++x) {
        if (row[x] != 0) {
          left = std::min(left, x), right = std::max(right, x);
          top = std::min(top, y), bottom = std::max(bottom, y);
        }
      }
    }
    if (right < 0)
      return; // no ink here
  }
  mask.left = box.left() + left;
  mask.top = box.top() + top;
  // Rows are padded with no coverage to whole groups of eight pixels, which
  // leave the pixels under them as they were: the blend then takes each
  // row in whole vector steps.
  const int inked = right - left + 1;
  mask.width = (inked + 7) / 8 * 8;
  mask.height = bottom - top + 1;
  mask.coverage.assign(std::size_t(mask.width) * std::size_t(mask.height), 0);
  for (int y = 0; y < mask.height; ++y)
    std::memcpy(mask.coverage.data() + std::size_t(y) * std::size_t(mask.width),
                scratch.constScanLine(top + y) + left, std::size_t(inked));
}

const RasterSurface::GlyphMask &RasterSurface::MaskFor(char32_t c, Glyph &glyph,
                                                       int quarter) {
  std::unique_ptr<GlyphMask> &slot = glyph.masks[std::size_t(quarter)];
  if (!slot) {
    slot = std::make_unique<GlyphMask>();
    const QRect box = InkBox(c, glyph);
    if (!box.isEmpty())
      RenderMask(c, quarter, box, true, *slot);
  }
  return *slot;
}

void RasterSurface::MakeRoomForLargeMask(i64 bytes) {
  if (largeMaskBytes_ + bytes <= kLargeMaskBudget) {
    largeMaskBytes_ += bytes;
    return;
  }
  auto drop = [](Glyph &g) {
    if (g.inkKnown && i64(g.ink.width()) * g.ink.height() > kSmallMask)
      for (auto &mask : g.masks)
        mask.reset();
  };
  for (Glyph &g : asciiGlyphs_)
    drop(g);
  for (auto &[c, g] : otherGlyphs_)
    drop(g);
  largeMaskBytes_ = bytes;
}

void RasterSurface::Blend(i64 px, i64 py, const GlyphMask &mask) {
  const i64 left = px + mask.left, top = py + mask.top;
  const i64 x0 = std::max<i64>(left, 0);
  const i64 x1 = std::min<i64>(left + mask.width, width_);
  const i64 y0 = std::max<i64>(top, 0);
  const i64 y1 = std::min<i64>(top + mask.height, height_);
  if (x0 >= x1 || y0 >= y1)
    return;
  if (OpacityOf(fontRgb_) < 255) {
    // A translucent colour: the coverage scales its opacity, mixed as a
    // translucent pen is.
    for (i64 y = y0; y < y1; ++y) {
      const std::uint8_t *cover =
          mask.coverage.data() + (y - top) * mask.width + (x0 - left);
      for (i64 x = x0; x < x1; ++x, ++cover) {
        if (!*cover)
          continue;
        if (grey_) {
          std::uint8_t &pixel = bytes_[y * stride_ + x];
          pixel = Level(Over(fontRgb_, *cover, FromLevel(pixel)));
        } else {
          std::uint32_t &pixel = bits_[y * stride_ + x];
          pixel = Over(fontRgb_, *cover, pixel);
        }
      }
    }
    return;
  }
  if (grey_) {
    BlendCoverageGrey(Level(fontColor_), bytes_ + y0 * stride_ + x0, stride_,
                      mask.coverage.data() + (y0 - top) * mask.width + (x0 - left),
                      mask.width, x1 - x0, y1 - y0);
    return;
  }
  BlendCoverage(fontColor_, bits_ + y0 * stride_ + x0, stride_,
                mask.coverage.data() + (y0 - top) * mask.width + (x0 - left),
                mask.width, x1 - x0, y1 - y0);
}

void RasterSurface::TextOut(int x, int y, const QString &text) {
  if (!bits_ || text.isEmpty())
    return;
  Font();
  const i64 px = i64(x) - origin_.x(), py = i64(y) - origin_.y();
  const i64 reach = std::max(cell_, 1);
  // Nothing of the text reaches beyond its ink limits.
  if (py + 2 * reach <= 0 || py - reach >= height_ || px - reach >= width_)
    return;
  if (brushStyle_ == BrushStyle::Solid) {
    const i64 width = advances_->TextWidth(text);
    const i64 end = std::min<i64>(py + cell_, height_);
    for (i64 row = std::max<i64>(py, 0); row < end; ++row)
      BrushRun(row, px, px + width - 1);
  }
  long long pen64 = 0; // the running advance
  int units = 1;
  GlyphMask part; // coverage of a large character, for this drawing only
  const QChar *const chars = text.constData();
  for (qsizetype i = 0; i < text.size(); i += units) {
    // A character drawn before at this quarter position: its advance and
    // its coverage are known, and nothing else needs looking up.
    if (const char16_t u = chars[i].unicode(); u < asciiGlyphs_.size()) {
      const long long quarters = (pen64 + 8) >> 4;
      const SmallGlyph &known = smallAscii_[u][quarters % 4];
      if (known.mask) {
        pen64 += known.advance64;
        units = 1;
        if (known.mask->width > 0)
          Blend(px + quarters / 4, py, *known.mask);
        continue;
      }
    }
    const char32_t c = CharacterAdvances::CharacterAt(text, i, units);
    Glyph &glyph = GlyphFor(c);
    const long long quarters = (pen64 + 8) >> 4; // nearest quarter, halves up
    const i64 x = px + quarters / 4;
    const int quarter = int(quarters % 4);
    pen64 += glyph.advance64;
    const QRect box = InkBox(c, glyph);
    if (box.isEmpty())
      continue;
    const i64 area = i64(box.width()) * box.height();
    if (area <= kSmallMask) {
      const GlyphMask &mask = MaskFor(c, glyph, quarter);
      if (c < asciiGlyphs_.size()) // kept while the font is
        smallAscii_[c][std::size_t(quarter)] = {&mask, glyph.advance64};
      Blend(x, py, mask);
      continue;
    }
    // Only characters with a part on the image are drawn, so the work is
    // bounded by the image, whatever the font.
    const i64 left = std::max<i64>(box.left(), -x);
    const i64 right = std::min<i64>(box.right(), width_ - 1 - x);
    const i64 top = std::max<i64>(box.top(), -py);
    const i64 bottom = std::min<i64>(box.bottom(), height_ - 1 - py);
    if (left > right || top > bottom)
      continue;
    if (area <= kLargeMaskBudget) {
      // Counted at its box's size, the most its trimmed coverage takes
      // (rows padded to eight) and what rendering it needs at once.
      if (!glyph.masks[std::size_t(quarter)])
        MakeRoomForLargeMask(area + 7 * box.height());
      Blend(x, py, MaskFor(c, glyph, quarter));
      continue;
    }
    RenderMask(c, quarter,
               QRect(QPoint(int(left), int(top)), QPoint(int(right), int(bottom))),
               false, part);
    Blend(x, py, part);
  }
}

int RasterSurface::TextWidth(const QString &text) {
  Font();
  return advances_->TextWidth(text);
}

int RasterSurface::TextHeight(const QString &) {
  Font();
  return cell_;
}

} // namespace tavolin
