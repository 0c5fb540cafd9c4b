#pragma once
// Draws the pages of a poster onto any paged device (a PDF writer, a
// printer) through a painter: each page shows its part of the sheet at true
// size, clipped to its tile, drawn with just the hexes that reach it, with
// cut marks at the overlap strips and a label of its place in the band
// below the tile.
//
// Every page draws the same sheet coordinates, in the device's own units,
// and only moves them: a hex cut by a seam is the same hex, at the same
// place to the device unit, on both pages.

#include "output/poster/posterlayout.h"
#include "settings/stylearguments.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <functional>

namespace tavolin {

// What a line of the thinnest width (no line width given) is on the page:
// the device's own dot (a printer's), or one pixel of a 96-per-inch screen,
// the width it has in the metafile and the one-page PDF.
enum class PosterThinnest { DeviceDot, ScreenPixel };

// Draws page `index` of the layout onto the painter's current page. The
// painter must be active on a device whose page is the layout's paper in
// the layout's orientation; `deviceLayout` is that device's page layout,
// whose paint rectangle's top-left corner is the painter's origin, and
// dpiX and dpiY its resolution. Leaves the painter's state as it found it.
void DrawPosterPage(QPainter &painter, const QPageLayout &deviceLayout,
                    int dpiX, int dpiY, const PosterLayout &layout,
                    const StyleArguments &style, int index,
                    PosterThinnest thinnest);

// Draws every page in reading order, starting a new page of the device
// before each page after the first. beforePage, when given, is called with
// each page's index before it is drawn (it may throw to stop). Throws
// OutputError when the device cannot start a page.
void DrawPoster(QPagedPaintDevice &device, QPainter &painter,
                const PosterLayout &layout, const StyleArguments &style,
                PosterThinnest thinnest,
                const std::function<void(int index)> &beforePage = {});

// The label of a page's place, as printed in its margin.
QString PosterPageLabel(const PosterLayout &layout, int index);

} // namespace tavolin
