#include "sheetextent.h"

#include "numeric.h"

namespace tavolin {

SheetExtent HexesExtent(int columns, int rows, double colPitch, double rowPitch) {
  const Extended cp = colPitch, rp = rowPitch;
  // The right corner of the last column: (j + 4/3) * colPitch.
  const std::int64_t right = Round((Extended(columns - 1) + kFourThirds) * cp);
  // The lowest edge: the bottom of the last row, half a row lower when a
  // shifted (odd) column is among the columns.
  const Extended lowest = columns > 1 ? Extended(rows - 1) + 1.5L : Extended(rows);
  const std::int64_t bottom = Round(lowest * rp);
  return {right + 1, bottom + 1};
}

} // namespace tavolin
