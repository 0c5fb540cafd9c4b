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

// Rows per band for a bitmap of the given width: as many as fit in about
// 64 MB of pixels, at least one.
int BandRows(int width);

// The threads that draw a bitmap's bands: one for each processor this
// process may run on (as taskset or a container grants them), at most four.
int DrawingThreads();

// Draws the grid of a width x height bitmap (counts, pitches and style as
// DrawSheet takes them, fonts at dpi) in bands of bandRows rows on a white
// ground and hands the bands to the writer in the order it asks for, from
// the calling thread. With more than one thread, bands are drawn in
// parallel, each thread holding one band; the bytes are the same. The
// writer must be made for width x height pixels; the caller finishes it.
// Throws OutputError when the bands' memory cannot be had, and whatever the
// writer throws.
void DrawBitmapBands(BandWriter &writer, const StyleArguments &style,
                     int maxCols, int maxRows, const Pitches &pitches,
                     int width, int height, int dpi, int bandRows,
                     int threads = DrawingThreads());

} // namespace tavolin
