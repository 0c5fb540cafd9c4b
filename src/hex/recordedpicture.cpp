#include "recordedpicture.h"

namespace tavolin {

RecordedPicture::RecordedPicture(const TextMeasurer &measurer)
    : measurer_(measurer) {}

void RecordedPicture::SetPenColor(Rgb c) { ops_.push_back(op::PenColor{c}); }
void RecordedPicture::SetPenWidth(int w) { ops_.push_back(op::PenWidth{w}); }
void RecordedPicture::SetPenStyle(PenStyle s) {
  ops_.push_back(op::PenStyleSet{s});
}
void RecordedPicture::SetBrushColor(Rgb c) {
  ops_.push_back(op::BrushColor{c});
}
void RecordedPicture::SetBrushStyle(BrushStyle s) {
  ops_.push_back(op::BrushStyleSet{s});
}
void RecordedPicture::SetFont(const FontSpec &f) {
  font_ = f;
  ops_.push_back(op::Font{f});
}
void RecordedPicture::SetFontColor(Rgb c) { ops_.push_back(op::FontColor{c}); }
void RecordedPicture::MoveTo(int x, int y) { ops_.push_back(op::MoveTo{x, y}); }
void RecordedPicture::LineTo(int x, int y) { ops_.push_back(op::LineTo{x, y}); }
void RecordedPicture::Ellipse(int x1, int y1, int x2, int y2) {
  ops_.push_back(op::Ellipse{x1, y1, x2, y2});
}
void RecordedPicture::TextOut(int x, int y, const QString &t) {
  ops_.push_back(op::TextOut{x, y, t});
}
int RecordedPicture::TextWidth(const QString &t) {
  return measurer_.TextWidth(font_, t);
}
int RecordedPicture::TextHeight(const QString &t) {
  return measurer_.TextHeight(font_, t);
}

void Replay(const DrawOp &operation, Surface &s) {
  struct Visitor {
    Surface &s;
    void operator()(const op::PenColor &o) { s.SetPenColor(o.color); }
    void operator()(const op::PenWidth &o) { s.SetPenWidth(o.width); }
    void operator()(const op::PenStyleSet &o) { s.SetPenStyle(o.style); }
    void operator()(const op::BrushColor &o) { s.SetBrushColor(o.color); }
    void operator()(const op::BrushStyleSet &o) { s.SetBrushStyle(o.style); }
    void operator()(const op::Font &o) { s.SetFont(o.font); }
    void operator()(const op::FontColor &o) { s.SetFontColor(o.color); }
    void operator()(const op::MoveTo &o) { s.MoveTo(o.x, o.y); }
    void operator()(const op::LineTo &o) { s.LineTo(o.x, o.y); }
    void operator()(const op::Ellipse &o) { s.Ellipse(o.x1, o.y1, o.x2, o.y2); }
    void operator()(const op::TextOut &o) { s.TextOut(o.x, o.y, o.text); }
  };
  std::visit(Visitor{s}, operation);
}

void RecordedPicture::ReplayOnto(Surface &target) const {
  for (const DrawOp &o : ops_)
    Replay(o, target);
}

} // namespace tavolin
