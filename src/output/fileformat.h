#pragma once
// Which file format a target's file name asks for. Names are compared by
// their ending, with only the ASCII letters a to z taken without case, so
// that "X.PDF" and "x.pdf" give the same format and no locale's case rules
// come into play.

#include <QString>
#include <string_view>

namespace tavolin {

// The metafile target: ".emf" gives EMF, ".pdf" PDF, ".svg" SVG; every other
// name, one without an extension included, gives placeable WMF.
enum class MetafileFormat { Wmf, Emf, Pdf, Svg };
MetafileFormat MetafileFormatOf(const QString &fileName);

// The bitmap target: ".png" gives PNG; every other name gives BMP.
enum class BitmapFormat { Bmp, Png };
BitmapFormat BitmapFormatOf(const QString &fileName);

// True when the name ends in the ending (ASCII, lower case) in any case.
bool EndsWithNoCase(const QString &fileName, std::string_view ending);

} // namespace tavolin
