/*
 * Turns each drawing call into a DrawOp value, and such a value back into the same call. The
 * setters and drawing methods build an operation and pass it to the virtual Take, which a subclass
 * defines; Replay goes the other way by visiting the variant. Text measures produce no operation:
 * they are answered at once from the measurer, in the font set last.
 */
#include "operationsurface.h"

namespace tavolin {

OperationSurface::OperationSurface(const TextMeasurer &measurer)
    : measurer_(measurer) {}

void OperationSurface::SetPenColor(Rgb c) { Take(op::PenColor{c}); }
void OperationSurface::SetPenWidth(int w) { Take(op::PenWidth{w}); }
void OperationSurface::SetTruePenWidth(double w) { Take(op::TruePenWidth{w}); }
void OperationSurface::SetPenStyle(PenStyle s) { Take(op::PenStyleSet{s}); }
void OperationSurface::SetBrushColor(Rgb c) { Take(op::BrushColor{c}); }
void OperationSurface::SetBrushStyle(BrushStyle s) {
  Take(op::BrushStyleSet{s});
}
void OperationSurface::SetFont(const FontSpec &f) {
  // Kept here as well as passed on, because TextWidth and TextHeight measure with it; before the
  // first SetFont they use a default FontSpec.
  font_ = f;
  Take(op::Font{f});
}
void OperationSurface::SetFontColor(Rgb c) { Take(op::FontColor{c}); }
void OperationSurface::MoveTo(int x, int y) { Take(op::MoveTo{x, y}); }
void OperationSurface::LineTo(int x, int y) { Take(op::LineTo{x, y}); }
void OperationSurface::Ellipse(int x1, int y1, int x2, int y2) {
  Take(op::Ellipse{x1, y1, x2, y2});
}
void OperationSurface::FillRectangle(int x1, int y1, int x2, int y2) {
  Take(op::FillRectangle{x1, y1, x2, y2});
}
void OperationSurface::TextOut(int x, int y, const QString &t) {
  Take(op::TextOut{x, y, t});
}
int OperationSurface::TextWidth(const QString &t) {
  return measurer_.TextWidth(font_, t);
}
int OperationSurface::TextHeight(const QString &t) {
  return measurer_.TextHeight(font_, t);
}

// Nothing is stored: the operation reaches the target before the drawing call returns.
void ForwardingSurface::Take(DrawOp &&operation) { Replay(operation, target_); }

void Replay(const DrawOp &operation, Surface &s) {
  struct Visitor {
    Surface &s;
    void operator()(const op::PenColor &o) { s.SetPenColor(o.color); }
    void operator()(const op::PenWidth &o) { s.SetPenWidth(o.width); }
    void operator()(const op::PenStyleSet &o) { s.SetPenStyle(o.style); }
    // The width stays fractional up to the target; one that keeps Surface's default turns 2.6 into
    // 3 and 0.2 into 1.
    void operator()(const op::TruePenWidth &o) { s.SetTruePenWidth(o.width); }
    void operator()(const op::BrushColor &o) { s.SetBrushColor(o.color); }
    void operator()(const op::BrushStyleSet &o) { s.SetBrushStyle(o.style); }
    void operator()(const op::Font &o) { s.SetFont(o.font); }
    void operator()(const op::FontColor &o) { s.SetFontColor(o.color); }
    void operator()(const op::MoveTo &o) { s.MoveTo(o.x, o.y); }
    void operator()(const op::LineTo &o) { s.LineTo(o.x, o.y); }
    void operator()(const op::Ellipse &o) { s.Ellipse(o.x1, o.y1, o.x2, o.y2); }
    void operator()(const op::FillRectangle &o) {
      s.FillRectangle(o.x1, o.y1, o.x2, o.y2);
    }
    void operator()(const op::TextOut &o) { s.TextOut(o.x, o.y, o.text); }
  };
  // The visitor must accept every alternative of DrawOp, so an operation added without an overload
  // fails to compile.
  std::visit(Visitor{s}, operation);
}

} // namespace tavolin
