/*
 * Turns the renderer's surface calls into QPainter calls. The setters only store values; pen,
 * brush and font reach the painter when something is drawn, so a draw depends on the stored state
 * and not on what the painter was last given. Font and character widths are built on first use and
 * dropped together when the font changes.
 */
#include "paintersurface.h"

#include "output/raster/textfont.h"

#include <QFontMetrics>
#include <QRect>
#include <algorithm>
#include <cstdlib>
#include <QLineF>
#include <QPen>
#include <QRectF>

namespace tavolin {

namespace {

// Red sits in bits 16 to 23, green in 8 to 15, blue in 0 to 7: 0xC82828 gives 200, 40, 40.
QColor ToColor(Rgb rgb) {
  return QColor((rgb >> 16) & 0xFF, (rgb >> 8) & 0xFF, rgb & 0xFF, OpacityOf(rgb));
}

// The centre of the device pixel that a coordinate names.
constexpr qreal kCentre = 0.5;

} // namespace

PainterSurface::PainterSurface(QPainter &painter, int dpiY, ThinnestLine thinnest)
    : painter_(painter), dpiY_(dpiY), thinnest_(thinnest) {
  // Exact geometry on a vector device; the printer does its own rendering.
  painter_.setRenderHint(QPainter::Antialiasing, false);
  // Qt paints no box behind text; TextOut fills the cell itself when the brush is solid.
  painter_.setBackgroundMode(Qt::TransparentMode);
}

void PainterSurface::SetPenColor(Rgb color) { penColor_ = color; }
// Setting a whole width drops the true one, which Pen() would otherwise prefer. A negative width
// counts as 0.
void PainterSurface::SetPenWidth(int width) {
  penWidth_ = width < 0 ? 0 : width;
  truePen_ = 0;
}
// Zero or less removes the true width, and Pen() goes back to penWidth_, which is still kept.
void PainterSurface::SetTruePenWidth(double width) { truePen_ = width > 0 ? width : 0; }
void PainterSurface::SetPenStyle(PenStyle style) { penStyle_ = style; }
void PainterSurface::SetBrushColor(Rgb color) { brushColor_ = color; }
void PainterSurface::SetBrushStyle(BrushStyle style) { brushStyle_ = style; }
void PainterSurface::SetFontColor(Rgb color) { fontColor_ = color; }

void PainterSurface::SetFont(const FontSpec &font) {
  if (font_ && font == fontSpec_)
    return;
  fontSpec_ = font;
  font_.reset();
  advances_.reset();
}

// The reference holds until SetFont is given a different font, which resets font_.
const QFont &PainterSurface::Font() {
  if (!font_)
    font_ = QtFontFor(fontSpec_, dpiY_);
  return *font_;
}

QPen PainterSurface::Pen() const {
  if (penStyle_ == PenStyle::Clear)
    return QPen(Qt::NoPen);
  if (truePen_ > 0)
    return QPen(ToColor(penColor_), truePen_, Qt::SolidLine, Qt::RoundCap,
                Qt::RoundJoin);
  // Width 0 is Qt's cosmetic pen: one device dot whatever the transform.
  const int width =
      penWidth_ == 0 && thinnest_ == ThinnestLine::OnePixel ? 1 : penWidth_;
  QPen pen(ToColor(penColor_), width, Qt::SolidLine, Qt::FlatCap,
           Qt::MiterJoin);
  return pen;
}

void PainterSurface::MoveTo(int x, int y) {
  x_ = x;
  y_ = y;
}

// The position moves even when nothing is drawn, so the next segment starts in the right place.
void PainterSurface::LineTo(int x, int y) {
  if (penStyle_ != PenStyle::Clear && (x != x_ || y != y_)) {
    painter_.setPen(Pen());
    painter_.drawLine(QLineF(x_ + kCentre, y_ + kCentre, x + kCentre,
                             y + kCentre));
  }
  x_ = x;
  y_ = y;
}

// For a box from 0 to 10 the outline runs from 0.5 to 9.5, the centres of pixels 0 and 9.
void PainterSurface::Ellipse(int x1, int y1, int x2, int y2) {
  if (!OrderEllipseBox(x1, y1, x2, y2))
    return;
  painter_.setPen(Pen());
  painter_.setBrush(brushStyle_ == BrushStyle::Clear
                        ? QBrush(Qt::NoBrush)
                        : QBrush(ToColor(brushColor_)));
  // Through the centres of the outer pixels x1 .. x2 - 1, y1 .. y2 - 1.
  painter_.drawEllipse(QRectF(x1 + kCentre, y1 + kCentre, x2 - x1 - 1,
                              y2 - y1 - 1));
}

// The corners may come in either order: x from 10 to 4 fills pixels 4 to 9.
void PainterSurface::FillRectangle(int x1, int y1, int x2, int y2) {
  if (brushStyle_ == BrushStyle::Clear)
    return;
  painter_.fillRect(QRect(QPoint(std::min(x1, x2), std::min(y1, y2)),
                          QSize(std::abs(x2 - x1), std::abs(y2 - y1))),
                    ToColor(brushColor_));
}

void PainterSurface::TextOut(int x, int y, const QString &text) {
  const QFont &font = Font();
  if (brushStyle_ == BrushStyle::Solid)
    painter_.fillRect(QRect(x, y, TextWidth(text), TextHeight(text)),
                      ToColor(brushColor_));
  painter_.setFont(font);
  painter_.setPen(ToColor(fontColor_));
  // drawText wants the baseline: with y 100 and an ascent of 12 it is 112.
  painter_.drawText(QPointF(x, y + QFontMetrics(font).ascent()), text);
}

int PainterSurface::TextWidth(const QString &text) {
  if (!advances_)
    advances_.emplace(Font());
  return advances_->TextWidth(text);
}

int PainterSurface::TextHeight(const QString &) {
  const QFontMetrics m(Font());
  return m.ascent() + m.descent();
}

} // namespace tavolin
