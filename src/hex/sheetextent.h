#pragma once
// The bounding box of a sheet of whole hexes, in the renderer's own
// coordinates: the smallest bitmap that shows every edge of those hexes, a
// line on the last coordinate included, and nothing beyond them.

#include "hex/hexlayout.h"

#include <cstdint>

namespace tavolin {

struct SheetExtent {
  std::int64_t width;
  std::int64_t height;
};

// Columns x rows hexes (both at least 1) in the layout, at the given steps
// between neighbouring columns and rows (the renderer's ColPitch and
// RowPitch), as DrawHexGrid lays them out. Each side is the last coordinate
// an edge is drawn at, rounded as the renderer rounds it, plus one pixel
// for that line.
SheetExtent HexesExtent(HexLayout layout, int columns, int rows, double colPitch,
                        double rowPitch);

} // namespace tavolin
