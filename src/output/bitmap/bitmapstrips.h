#pragma once
// A sheet drawn into a bitmap file band by band, so that a bitmap of any size
// is made in bounded memory: one band of rows is drawn, written and drawn
// over again for the next. Each band is drawn by the rows of the sheet that
// can reach it, with the same operations as one drawing into the whole
// bitmap, so the file comes out pixel for pixel the same as that drawing.

#include "bandwriter.h"
#include "settings/scaling.h"
#include "settings/stylearguments.h"

namespace tavolin {

// Bytes per pixel of the bands of a sheet of that look, for a file that
// keeps alpha or not: 1 for a sheet of opaque greys on an opaque file,
// which is drawn as grey levels, else 4.
int BandBytesPerPixel(const SheetStyle &look, bool alpha);

// Rows per band for a bitmap of the given width: as many as fit in about
// 64 MB of pixels of that size, at least one.
int BandRows(int width, int bytesPerPixel = 4);

// The threads that draw a bitmap's bands: one for each processor this
// process may run on (as taskset or a container grants them), at most four.
int DrawingThreads();

// Draws the grid of a width x height bitmap (counts, pitches and style as
// DrawSheet takes them, fonts at dpi, the line width at lineDpi as
// StyleArguments::BitmapLookAt takes it) in bands of bandRows rows on a
// white ground and hands the bands to the writer in the order it asks
// for, from the calling thread. With more than one thread, bands are drawn in
// parallel into one band's pixels more than there are threads, so that
// drawing goes on while a band is written; the bytes are the same. The
// writer must be made for width x height pixels; the caller finishes it.
// Throws OutputError when the bands' memory cannot be had, and whatever the
// writer throws.
void DrawBitmapBands(BandWriter &writer, const StyleArguments &style,
                     int maxCols, int maxRows, const Pitches &pitches,
                     int width, int height, int dpi, double lineDpi, int bandRows,
                     int threads = DrawingThreads());

} // namespace tavolin
