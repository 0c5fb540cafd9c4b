#include "rastersurface.h"

#include "textfont.h"

#include <QColor>
#include <algorithm>
#include <cmath>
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

} // namespace

RasterSurface::RasterSurface(QImage &image, int dpi, QPoint origin)
    : image_(image), dpi_(dpi), origin_(origin), penColor_(Opaque(kBlack)),
      brushColor_(Opaque(kWhite)), fontColor_(Opaque(kBlack)) {
  if (image.isNull())
    return; // nothing to draw on: every operation is clipped away
  if (!Is32BitRgb(image.format()))
    throw std::invalid_argument("RasterSurface needs a 32-bit RGB image");
  painter_.begin(&image_); // detaches a shared image before we take its bits
  bits_ = reinterpret_cast<std::uint32_t *>(image_.bits());
  stride_ = image_.bytesPerLine() / 4;
  width_ = image_.width();
  height_ = image_.height();
}

RasterSurface::~RasterSurface() {
  if (painter_.isActive())
    painter_.end();
}

void RasterSurface::SetPenColor(Rgb color) { penColor_ = Opaque(color); }
void RasterSurface::SetPenWidth(int width) { penWidth_ = width; }
void RasterSurface::SetPenStyle(PenStyle style) { penStyle_ = style; }
void RasterSurface::SetBrushColor(Rgb color) { brushColor_ = Opaque(color); }
void RasterSurface::SetBrushStyle(BrushStyle style) { brushStyle_ = style; }
void RasterSurface::SetFontColor(Rgb color) { fontColor_ = Opaque(color); }

void RasterSurface::SetFont(const FontSpec &font) {
  if (font_ && font == fontSpec_)
    return;
  fontSpec_ = font;
  font_.reset();
  metrics_.reset();
}

const QFont &RasterSurface::Font() {
  if (!font_) {
    font_ = QtFontFor(fontSpec_, dpi_);
    metrics_.emplace(*font_);
    painterFontStale_ = true;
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
  const i128 v = i128(2) * kLo * d + n;
  const i64 q = i64(FloorDiv<i128>(v, n2));
  i64 r = i64(v - i128(q) * n2); // 0 <= r < 2n
  const i64 a = a0 + s * kLo, b = b0 + q;
  i64 at = xMajor ? b * stride_ + a : a * stride_ + b;
  const i64 majorStep = xMajor ? s : s * stride_;
  const i64 minorStep = xMajor ? stride_ : 1;
  for (i64 k = kLo; k <= kHi; ++k) {
    bits_[at] = color;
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

void RasterSurface::PixelRun(i64 y, i64 x0, i64 x1, std::uint32_t color) {
  if (y < 0 || y >= height_)
    return;
  x0 = std::max<i64>(x0, 0);
  x1 = std::min<i64>(x1, width_ - 1);
  if (x0 > x1)
    return;
  std::fill(bits_ + y * stride_ + x0, bits_ + y * stride_ + x1 + 1, color);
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
  if (w <= 0 || h <= 0 || left >= width_ || left + w <= 0)
    return;
  const i64 tLo = std::max<i64>(0, -top);
  const i64 tHi = std::min<i64>(h - 1, height_ - 1 - top);
  if (tLo > tHi)
    return;

  Span above = EllipseRow(w, h, tLo - 1), row = EllipseRow(w, h, tLo);
  for (i64 t = tLo; t <= tHi; ++t) {
    const Span below = EllipseRow(w, h, t + 1);
    const i64 y = top + t;
    // Inner pixels: not at the row's ends and covered above and below.
    const i64 inL = std::max({row.left + 1, above.left, below.left});
    const i64 inR = std::min({row.right - 1, above.right, below.right});
    if (!outline) {
      PixelRun(y, left + row.left, left + row.right, brushColor_);
    } else if (inL > inR) {
      PixelRun(y, left + row.left, left + row.right, penColor_);
    } else {
      PixelRun(y, left + row.left, left + inL - 1, penColor_);
      if (fill)
        PixelRun(y, left + inL, left + inR, brushColor_);
      PixelRun(y, left + inR + 1, left + row.right, penColor_);
    }
    above = row;
    row = below;
  }
}

void RasterSurface::TextOut(int x, int y, const QString &text) {
  if (!bits_ || text.isEmpty())
    return;
  const QFont &font = Font();
  const i64 px = i64(x) - origin_.x(), py = i64(y) - origin_.y();
  const i64 cell = metrics_->ascent() + metrics_->descent();
  // Glyphs may reach somewhat beyond their cell; skipping only text that is
  // a whole cell height away keeps every piece of a sheet drawn alike.
  if (py + 2 * cell <= 0 || py - cell >= height_ || px - cell >= width_)
    return;
  const i64 advance = metrics_->horizontalAdvance(text);
  if (px + advance + cell <= 0)
    return;
  if (brushStyle_ == BrushStyle::Solid)
    for (i64 row = py; row < py + cell; ++row)
      PixelRun(row, px, px + advance - 1, brushColor_);
  if (painterFontStale_) {
    painter_.setFont(font);
    painterFontStale_ = false;
  }
  painter_.setPen(QColor::fromRgb(fontColor_));
  painter_.drawText(QPointF(qreal(px), qreal(py + metrics_->ascent())), text);
}

int RasterSurface::TextWidth(const QString &text) {
  Font();
  return metrics_->horizontalAdvance(text);
}

int RasterSurface::TextHeight(const QString &) {
  Font();
  return metrics_->ascent() + metrics_->descent();
}

} // namespace tavolin
