#pragma once
// The renderer arguments that come from the look of the sheet; the same for
// every surface of one command.

#include "hex/hexgrid.h"
#include "hex/numberfont.h"
#include "hex/surface.h"
#include "scaling.h"
#include "sheetsettings.h"

#include <QString>
#include <optional>

namespace tavolin {

struct StyleArguments {
  PenStyle HexPenStyle = PenStyle::Solid;
  double MarkRatio = 0;
  QString MarkKind;
  int RowBase = 0;
  int ColBase = 0;
  QString Separator;
  QString XType;
  QString YType;
  bool YXOrder = false;
  int NumberPos = 0;
  FontSpec NumberFont;
  HexLayout Layout = HexLayout::FlatOdd;
  // Colours, line width (as given) and background.
  SheetStyle Style;

  // The colours and the pen for a surface of unitsPerInch units per inch.
  GridLook LookAt(double unitsPerInch) const;
  // The colours and the pen for a bitmap of dpi pixels per inch
  // (LineWidth::BitmapPixels).
  GridLook BitmapLookAt(double dpi) const;
};

// The style arguments of the settings, which StyleFault must have passed.
StyleArguments StyleArgumentsOf(const SheetSettings &settings);

// How a fault names the setting it is about: by its command-line option
// for a run from the command line, by the style dialog's field in the
// window, where no option is to be seen.
enum class FaultNaming { Option, Field };

// Why the first number of the columns (or of the rows) cannot be used: the
// number type cannot show it, or every number of the target's sheet from
// it; nothing when it can, or when none is set.
std::optional<QString> FirstNumberFault(const SheetSettings &settings, bool columns,
                                        FaultNaming naming);

// Why the settings' style cannot be drawn: a line wider than the target's
// pitch, or a first number that the number type cannot show on the
// target's sheet (FirstNumberFault); nothing when it can.
std::optional<QString> StyleFault(const SheetSettings &settings,
                                  FaultNaming naming = FaultNaming::Option);

// Draws the grid with the style arguments and the surface's own counts,
// pitches, limits and units per inch (which turn the line width into units).
void DrawSheet(Surface &surface, const StyleArguments &style, int maxCols,
               int maxRows, const Pitches &pitches, double limitX,
               double limitY, double unitsPerInch);
// The same with the colours and pen of look, as StyleArguments::LookAt or
// BitmapLookAt give them.
void DrawSheet(Surface &surface, const StyleArguments &style, int maxCols,
               int maxRows, const Pitches &pitches, double limitX,
               double limitY, const GridLook &look);

// Fills [0, width) x [0, height) with the sheet's background colour, for a
// surface that has no page colour of its own, and leaves the brush as a
// fresh surface has it (solid white). A white background or none draws
// nothing at all.
void FillBackground(Surface &surface, const SheetStyle &style, int width,
                    int height);

} // namespace tavolin
