#pragma once
// The renderer arguments that come from the look of the sheet; the same for
// every surface of one command.

#include "hex/numberfont.h"
#include "hex/surface.h"
#include "scaling.h"
#include "sheetsettings.h"

#include <QString>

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
};

StyleArguments StyleArgumentsOf(const SheetSettings &settings);

// Draws the grid with the style arguments and the surface's own counts,
// pitches and limits.
void DrawSheet(Surface &surface, const StyleArguments &style, int maxCols,
               int maxRows, const Pitches &pitches, double limitX,
               double limitY);

} // namespace tavolin
