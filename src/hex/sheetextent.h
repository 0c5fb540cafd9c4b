#pragma once
// The bounding box of a sheet of whole hexes, in the renderer's own
// coordinates: the smallest bitmap that shows every edge of those hexes, a
// line on the last coordinate included, and nothing beyond them.

#include <cstdint>

namespace tavolin {

struct SheetExtent {
  std::int64_t width;
  std::int64_t height;
};

// Columns x rows hexes (both at least 1) at the given pitches, as
// DrawHexGrid lays them out: flat-topped hexes in columns, odd columns half
// a hex lower. Each side is the last coordinate an edge is drawn at, rounded
// as the renderer rounds it, plus one pixel for that line.
SheetExtent HexesExtent(int columns, int rows, double colPitch, double rowPitch);

} // namespace tavolin
