#pragma once
// The look of a sheet beyond its design: the layout of its hexes, the width
// and colours of its lines, text and marks, its background, and the numbers
// of its first column and row. The defaults are the design's own look (the thinnest line, black on
// white, numbering from the first number of each type), and a sheet with the
// defaults is drawn exactly as one without a style.

#include "hex/hexlayout.h"
#include "hex/surface.h"

#include <QString>
#include <optional>

namespace tavolin {

enum class WidthUnit { Thinnest, Millimetre, Point, Pixel };

// A line width as given: a length in millimetres or points, or pixels, which
// a bitmap takes as they are and every other output at 96 per inch (a
// bitmap takes a length at its resolution, 96 pixels per inch when it has
// none).
struct LineWidth {
  double value = 0;
  WidthUnit unit = WidthUnit::Thinnest;

  bool IsThinnest() const { return unit == WidthUnit::Thinnest; }
  // The width in units of a surface with unitsPerInch units per inch.
  double Units(double unitsPerInch) const;
  // The width in pixels of a bitmap of dpi pixels per inch: pixels as they
  // are, a length at that resolution.
  double BitmapPixels(double dpi) const;
  // "0.5mm", "1.2pt", "4px"; empty for the thinnest line.
  QString Text() const;

  bool operator==(const LineWidth &) const = default;
};

// Pixels per inch at which a bitmap without a resolution takes millimetres
// and points, and every other output takes pixels.
inline constexpr double kNominalPixelsPerInch = 96;

struct SheetStyle {
  LineWidth lineWidth;
  Rgb lineColor = kBlack;
  Rgb textColor = kBlack;
  Rgb markColor = kBlack;
  Rgb background = kWhite;
  bool transparent = false; // no background at all
  // The numbers of the first column and row as the reader sees them (the
  // decimal and letter types count from 1 and from A = 1, the hexadecimal
  // ones from 0); unset keeps each type's own first number.
  std::optional<int> firstColumn;
  std::optional<int> firstRow;
  // Flat or pointy hexes, and which of their columns or rows are shifted.
  HexLayout layout = HexLayout::FlatOdd;

  bool IsDefault() const { return *this == SheetStyle(); }
  // Whether the sheet is drawn as by default: black thinnest lines, black
  // text and marks, on white (the first numbers aside).
  bool HasPlainLook() const {
    return lineWidth.IsThinnest() && lineColor == kBlack && textColor == kBlack &&
           markColor == kBlack && background == kWhite && !transparent;
  }
  // Whether the ground lets what lies below show through.
  bool HasClearGround() const { return transparent || OpacityOf(background) < 255; }
  // Whether every colour of the sheet is black, white or grey.
  bool IsGrey() const;
  // Whether any colour is less than opaque.
  bool HasAlpha() const;
  // The look on a file that keeps no alpha: the background laid over white
  // paper, and lines, text and marks over that background (over the paper
  // when there is none), each then opaque.
  SheetStyle OnOpaquePaper() const;

  bool operator==(const SheetStyle &) const = default;
};

// "#RRGGBB" or "#RRGGBBAA" (hexadecimal digits in either case) as a colour;
// nothing for any other text.
std::optional<Rgb> ParseColour(const QString &text);
// The colour as "#rrggbb", with "aa" added when it is not opaque.
QString ColourText(Rgb color);
// "0.5mm", "1pt", "4px" and the like: a number (digits with an optional
// fraction) and a unit; nothing for any other text, a negative width
// included.
std::optional<LineWidth> ParseLineWidth(const QString &text);

// The index base the renderer takes for a first number in a number type
// (given by its index 0..6): the index the first number has in that type.
// Nothing when the type cannot show that number (letters before A or past
// ZZ, hexadecimal below 0) or when a sheet of `count` columns or rows
// numbered from it would run past the numbers the type can hold.
std::optional<int> NumberBase(int firstNumber, int typeIndex, long long count);
// The first number of each type when none is given: 1, or 0 for the
// hexadecimal types.
int DefaultFirstNumber(int typeIndex);

} // namespace tavolin
