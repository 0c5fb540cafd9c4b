#pragma once
// The poster a target's settings ask for: its columns, rows, pitch and
// overlap, how far its ink stands out of its hexes, and how many pages the
// user accepts on that target.

#include "output/poster/posterlayout.h"
#include "settings/sheetsettings.h"
#include "settings/stylearguments.h"

namespace tavolin {

enum class PosterTarget { Printer, File };

// How far the sheet drawn in the style stands out of its hexes' outline on
// each side, in millimetres on paper: half the widest pen (a thinnest line
// counted as a pixel at 96 per inch), and beyond that the first and last
// columns' labels where they are wider than their hex, labels taller than
// a row, and circles larger than a hex is high.
QMarginsF PosterInkBeyond(const PosterRequest &request, const StyleArguments &style);

// The printer's sheet (PrtXSize, PrtYSize, PrtSize) or the metafile's
// (wmfXSize, WMFYSize, wmfSize), with the settings' overlap, the style's
// ink, and the page bound the user gave or else the target's own.
PosterRequest PosterRequestOf(const SheetSettings &settings, const StyleArguments &style,
                              PosterTarget target);

} // namespace tavolin
