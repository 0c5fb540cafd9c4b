#pragma once
// The box a sheet's hexes span, as the renderer lays them out: from the
// origin to the far side of the last column and the last row. A sheet draws
// nothing outside it but what stands out of its hexes by its own size (the
// pen's half width, labels wider than their hex, marks larger than it).
//
// The metafile frame is larger: it leaves a spare column and row; what is
// cut into pages, or fitted on paper, is this box.

namespace tavolin {

struct OutlineSize {
  long double width = 0;  // in the units of the column pitch
  long double height = 0; // in the units of the row pitch
};

// Flat-topped hexes in columns, the odd columns half a hex lower (the
// renderer's layout): `columns` columns span (columns + 1/3) column pitches,
// and `rows` rows span rows + 1/2 row pitches when an odd column is drawn,
// else rows. A count below 1 still draws one.
OutlineSize FlatTopOutline(long long columns, long long rows, long double colPitch,
                           long double rowPitch);

} // namespace tavolin
