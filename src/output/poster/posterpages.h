#pragma once
// Draws the pages of a poster onto any paged device (a PDF writer, a
// printer) through a painter: each page shows its part of the sheet at true
// size, clipped to its tile, drawn with just the hexes that reach it and
// only the lines and labels its clip shows, with cut marks at the overlap
// strips and a label of its place in the band below the tile.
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

// What a poster page is drawn onto: a page in device units, y downwards,
// from the painter's origin (the paint rectangle's top-left corner).
class PosterCanvas {
public:
  virtual ~PosterCanvas() = default;
  // Save and Restore come in pairs; Clip and Translate hold until the
  // Restore of the Save before them.
  virtual void Save() = 0;
  virtual void Restore() = 0;
  virtual void Clip(const QRectF &box) = 0;
  virtual void Translate(const QPointF &by) = 0;
  virtual void Fill(const QRectF &box, Rgb color) = 0;
  // A black stroke `width` units wide, with flat ends.
  virtual void Stroke(const QPointF &from, const QPointF &to, double width) = 0;
  // The surface that draws with the canvas's present clip and translation,
  // fonts sized for the canvas's vertical resolution; valid until the next
  // call of Drawing or Restore.
  virtual Surface &Drawing(PosterThinnest thinnest) = 0;
};

// The language of the label under each page: the user's on paper; inside a
// file the texts as written, so that a file's bytes do not depend on the
// language of whoever made it.
enum class LabelLanguage { User, File };

// Draws page `index` of the layout onto the canvas, whose origin lies at
// originMm on the paper, at dpiX x dpiY device units per inch.
void DrawPosterPage(PosterCanvas &canvas, const QPointF &originMm, int dpiX, int dpiY,
                    const PosterLayout &layout, const StyleArguments &style, int index,
                    PosterThinnest thinnest, LabelLanguage labels = LabelLanguage::User);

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
QString PosterPageLabel(const PosterLayout &layout, int index,
                        LabelLanguage language = LabelLanguage::User);

} // namespace tavolin
