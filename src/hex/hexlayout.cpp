#include "hexlayout.h"

#include <algorithm>

namespace tavolin {

namespace {

struct Named {
  HexLayout layout;
  const char *name;
};
constexpr std::array<Named, 4> kNames = {{
    {HexLayout::FlatOdd, "flat-odd"},
    {HexLayout::FlatEven, "flat-even"},
    {HexLayout::PointyOdd, "pointy-odd"},
    {HexLayout::PointyEven, "pointy-even"},
}};

// The corners in order, as (along, across) constants.
constexpr std::array<std::array<Extended, 2>, 6> kCorners = {{
    {kAlongNear, kAcrossCentre},
    {kAlongNearSide, kAcrossNear},
    {kAlongFarSide, kAcrossNear},
    {kAlongFar, kAcrossCentre},
    {kAlongFarSide, kAcrossFar},
    {kAlongNearSide, kAcrossFar},
}};

HexBox BoxOf(const HexGeometry &g, Extended along0, Extended along1,
             Extended across0, Extended across1) {
  const HexPoint a = g.Place(along0, across0), b = g.Place(along1, across1);
  return {a.x, a.y, b.x, b.y};
}

} // namespace

QString HexLayoutName(HexLayout layout) {
  for (const Named &n : kNames)
    if (n.layout == layout)
      return QLatin1String(n.name);
  return QString();
}

std::optional<HexLayout> HexLayoutNamed(const QString &name) {
  for (const Named &n : kNames)
    if (name == QLatin1String(n.name))
      return n.layout;
  return std::nullopt;
}

HexPoint HexGeometry::Centre(long long col, long long row) const {
  const long long line = LineOf(col, row);
  return Place(Along(line, kAlongCentre),
               Across(IndexInLine(col, row), Shifted(line), kAcrossCentre));
}

std::array<HexPoint, 6> HexGeometry::Corners(long long col, long long row) const {
  const long long line = LineOf(col, row), n = IndexInLine(col, row);
  const bool shifted = Shifted(line);
  std::array<HexPoint, 6> points{};
  for (std::size_t k = 0; k < kCorners.size(); ++k)
    points[k] = Place(Along(line, kCorners[k][0]), Across(n, shifted, kCorners[k][1]));
  return points;
}

HexBox HexGeometry::Extent(long long col, long long row) const {
  const long long line = LineOf(col, row), n = IndexInLine(col, row);
  const bool shifted = Shifted(line);
  return BoxOf(*this, Along(line, kAlongNear), Along(line, kAlongFar),
               Across(n, shifted, kAcrossNear), Across(n, shifted, kAcrossFar));
}

HexGeometry::LabelBand HexGeometry::LabelPlace(long long col, long long row) const {
  const long long line = LineOf(col, row), n = IndexInLine(col, row);
  const bool shifted = Shifted(line);
  // The lines half a step either side of the centre run through the
  // midpoints of the slanted edges, where a pointy hex is half a pitch wide.
  if (Pointy())
    return {Across(n, shifted, kAcrossCentre), Along(line, kAlongCentre + 0.5L),
            AlongStep()};
  return {Along(line, kAlongCentre), Across(n, shifted, kAcrossFar), AcrossStep()};
}

HexBox HexGeometry::SheetExtent(int cols, int rows) const {
  const long long c = std::max(cols, 1), r = std::max(rows, 1);
  const long long lines = Pointy() ? r : c, across = Pointy() ? c : r;
  // Across, a sheet of one line lies wholly where that line lies; with two
  // or more, one line starts at 0 and another ends half a pitch further.
  const bool onlyShifted = lines == 1 && Shifted(0);
  const bool anyShifted = lines > 1 || Shifted(0);
  return BoxOf(*this, Along(0, kAlongNear), Along(lines - 1, kAlongFar),
               Across(0, onlyShifted, kAcrossNear),
               Across(across - 1, anyShifted, kAcrossFar));
}

HexPoint HexGeometry::SheetFrame(int cols, int rows) const {
  return {(Extended(cols) + 1) * colStep, (Extended(rows) + 1) * rowStep};
}

} // namespace tavolin
