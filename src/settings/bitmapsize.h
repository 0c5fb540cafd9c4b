#pragma once
// The sizes the named options --pitch, --dpi and --hexes give: the pitch a
// length replaces in the chosen target, the resolution of a bitmap's
// lengths, and the pixels of a bitmap sized to its hexes.

#include "sheetsettings.h"

#include <QString>
#include <optional>

namespace tavolin {

// Puts a waiting --pitch into the pitch field of the chosen target and
// clears it. Printers and metafiles take millimetres and inches, bitmaps
// pixels, or millimetres and inches with --dpi; each within the range of
// the target's whole-number pitches. Returns the fault, and then leaves the
// settings as they were.
std::optional<QString> ApplyPitchOption(SheetSettings &settings);

// The pixels per inch at which the bitmap takes a line width in millimetres
// or points: its resolution (BMPDpi), or 96 when it has none.
double BitmapPixelsPerInch(const SheetSettings &settings);

struct BitmapPixels {
  long long width;
  long long height;
};

// The bitmap's width and height: the bounding box of BMPHexColumns x
// BMPHexRows hexes at the bitmap's pitch when they are set, else BMPXSize x
// BMPYSize.
BitmapPixels BitmapImageSize(const SheetSettings &settings);

// A bitmap sized to its hexes that is larger than a bitmap may be.
std::optional<QString> BitmapSizeFault(const SheetSettings &settings);

} // namespace tavolin
