#pragma once
// The recorded picture: a surface that keeps every operation in the order it
// was made, to be replayed onto another surface or written as a metafile.

#include "surface.h"
#include "textmeasurer.h"

#include <variant>
#include <vector>

namespace tavolin {

namespace op {
struct PenColor { Rgb color; bool operator==(const PenColor &) const = default; };
struct PenWidth { int width; bool operator==(const PenWidth &) const = default; };
struct PenStyleSet { PenStyle style; bool operator==(const PenStyleSet &) const = default; };
struct BrushColor { Rgb color; bool operator==(const BrushColor &) const = default; };
struct BrushStyleSet { BrushStyle style; bool operator==(const BrushStyleSet &) const = default; };
struct Font { FontSpec font; bool operator==(const Font &) const = default; };
struct FontColor { Rgb color; bool operator==(const FontColor &) const = default; };
struct MoveTo { int x, y; bool operator==(const MoveTo &) const = default; };
struct LineTo { int x, y; bool operator==(const LineTo &) const = default; };
struct Ellipse { int x1, y1, x2, y2; bool operator==(const Ellipse &) const = default; };
struct TextOut { int x, y; QString text; bool operator==(const TextOut &) const = default; };
} // namespace op

using DrawOp = std::variant<op::PenColor, op::PenWidth, op::PenStyleSet,
                            op::BrushColor, op::BrushStyleSet, op::Font,
                            op::FontColor, op::MoveTo, op::LineTo, op::Ellipse,
                            op::TextOut>;

class RecordedPicture : public Surface {
public:
  // Text is measured by the measurer, which stands for the reference device.
  explicit RecordedPicture(const TextMeasurer &measurer);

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

  const std::vector<DrawOp> &Operations() const { return ops_; }
  // Plays every operation, in order, onto the target.
  void ReplayOnto(Surface &target) const;

private:
  const TextMeasurer &measurer_;
  FontSpec font_;
  std::vector<DrawOp> ops_;
};

// Plays one operation onto a surface.
void Replay(const DrawOp &operation, Surface &target);

} // namespace tavolin
