#include "sheetoutline.h"

#include <algorithm>

namespace tavolin {

OutlineSize FlatTopOutline(long long columns, long long rows, long double colPitch,
                           long double rowPitch) {
  const long double c = std::max(columns, 1LL);
  const long double r = std::max(rows, 1LL);
  // Column j spans [j, j + 4/3] column pitches; an odd column's hexes lie
  // half a row pitch lower than an even one's.
  return {(c + 1.0L / 3) * colPitch, (r + (c > 1 ? 0.5L : 0.0L)) * rowPitch};
}

} // namespace tavolin
