#pragma once
// The renderer's operations as values, and a surface that turns every call
// into one: the recorded picture keeps them, the metafile writers translate
// them into records as they come.

#include "surface.h"
#include "textmeasurer.h"

#include <variant>

namespace tavolin {

namespace op {
struct PenColor { Rgb color; bool operator==(const PenColor &) const = default; };
struct PenWidth { int width; bool operator==(const PenWidth &) const = default; };
struct TruePenWidth { double width; bool operator==(const TruePenWidth &) const = default; };
struct PenStyleSet { PenStyle style; bool operator==(const PenStyleSet &) const = default; };
struct BrushColor { Rgb color; bool operator==(const BrushColor &) const = default; };
struct BrushStyleSet { BrushStyle style; bool operator==(const BrushStyleSet &) const = default; };
struct Font { FontSpec font; bool operator==(const Font &) const = default; };
struct FontColor { Rgb color; bool operator==(const FontColor &) const = default; };
struct MoveTo { int x, y; bool operator==(const MoveTo &) const = default; };
struct LineTo { int x, y; bool operator==(const LineTo &) const = default; };
struct Ellipse { int x1, y1, x2, y2; bool operator==(const Ellipse &) const = default; };
struct FillRectangle { int x1, y1, x2, y2; bool operator==(const FillRectangle &) const = default; };
struct TextOut { int x, y; QString text; bool operator==(const TextOut &) const = default; };
} // namespace op

using DrawOp = std::variant<op::PenColor, op::PenWidth, op::PenStyleSet,
                            op::BrushColor, op::BrushStyleSet, op::Font,
                            op::FontColor, op::MoveTo, op::LineTo, op::Ellipse,
                            op::TextOut, op::TruePenWidth, op::FillRectangle>;

// Hands every drawing call, in order, to Take as an operation; text is
// measured by the measurer, which stands for the device the operations are
// meant for.
class OperationSurface : public Surface {
public:
  explicit OperationSurface(const TextMeasurer &measurer);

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

protected:
  virtual void Take(DrawOp &&operation) = 0;

private:
  const TextMeasurer &measurer_;
  FontSpec font_;
};

// Plays every operation straight onto another surface, but answers text
// measures from the measurer: the target draws what a recording made with
// that measurer would replay onto it, without the recording.
class ForwardingSurface : public OperationSurface {
public:
  ForwardingSurface(const TextMeasurer &measurer, Surface &target)
      : OperationSurface(measurer), target_(target) {}

protected:
  void Take(DrawOp &&operation) override;

private:
  Surface &target_;
};

// Plays one operation onto a surface.
void Replay(const DrawOp &operation, Surface &target);

} // namespace tavolin
