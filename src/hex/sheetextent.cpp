/*
 * Rounds the geometry's far edges into a pixel size.
 */
#include "sheetextent.h"

#include "numeric.h"

namespace tavolin {

SheetExtent HexesExtent(HexLayout layout, int columns, int rows, double colPitch,
                        double rowPitch) {
  const HexBox box = HexGeometry{layout, colPitch, rowPitch}.SheetExtent(columns, rows);
  // A right edge at 10.5 rounds to 10, giving width 11.
  return {Round(box.right) + 1, Round(box.bottom) + 1};
}

} // namespace tavolin
