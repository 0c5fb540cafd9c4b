// The four layouts against an oracle of their own: every corner, edge,
// centre, edge midpoint and label place of a small sheet is worked out from
// the usual offset-coordinate formulas (axial coordinates, a hex's size from
// centre to corner, corners at 60-degree steps), never from the renderer's
// constants, and compared with what the renderer records.
#include "hex/hexgrid.h"
#include "hex/hexlayout.h"
#include "hex/recordedpicture.h"
#include "output/raster/textfont.h"
#include "settings/scaling.h"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>
#include <vector>

using namespace tavolin;

namespace {

struct Pt {
  double x, y;
};

double Dist(Pt a, Pt b) { return std::hypot(a.x - b.x, a.y - b.y); }

// The textbook's offset layouts: which axis is staggered and which lines
// are pushed. Axial (q, r) from offset (col, row), then to pixels.
struct Oracle {
  bool pointy;
  bool oddShifted;
  double size; // centre to corner
  Pt origin{0, 0};

  Pt Centre(int col, int row) const {
    const double s3 = std::sqrt(3.0);
    if (!pointy) {
      // odd-q: r = row - (col - (col & 1)) / 2; even-q: r = row - (col + (col & 1)) / 2
      const int q = col;
      const int r = oddShifted ? row - (col - (col & 1)) / 2 : row - (col + (col & 1)) / 2;
      return {size * 1.5 * q + origin.x, size * s3 * (r + q / 2.0) + origin.y};
    }
    const int r = row;
    const int q = oddShifted ? col - (row - (row & 1)) / 2 : col - (row + (row & 1)) / 2;
    return {size * s3 * (q + r / 2.0) + origin.x, size * 1.5 * r + origin.y};
  }
  std::vector<Pt> Corners(int col, int row) const {
    const Pt c = Centre(col, row);
    std::vector<Pt> v;
    for (int k = 0; k < 6; ++k) {
      const double a = std::numbers::pi / 180 * (60 * k + (pointy ? 30 : 0));
      v.push_back({c.x + size * std::cos(a), c.y + size * std::sin(a)});
    }
    return v;
  }
};

struct LayoutCase {
  const char *name;
  HexLayout layout;
  bool pointy;
  bool odd;
};

const LayoutCase kCases[] = {
    {"flat-odd", HexLayout::FlatOdd, false, true},
    {"flat-even", HexLayout::FlatEven, false, false},
    {"pointy-odd", HexLayout::PointyOdd, true, true},
    {"pointy-even", HexLayout::PointyEven, true, false},
};

constexpr int kCols = 5, kRows = 4;
// 25 mm at 96 units per inch.
const double kPitch = 25 / 25.4 * 96;

// The oracle of a layout, moved so that the sheet's corners start at 0, 0.
Oracle OracleOf(const LayoutCase &c) {
  Oracle o{c.pointy, c.odd, kPitch / std::sqrt(3.0)};
  double minX = 1e18, minY = 1e18;
  for (int col = 0; col < kCols; ++col)
    for (int row = 0; row < kRows; ++row)
      for (const Pt &p : o.Corners(col, row)) {
        minX = std::min(minX, p.x);
        minY = std::min(minY, p.y);
      }
  o.origin = {-minX, -minY};
  return o;
}

Pitches PitchesOf(HexLayout layout) { return ScreenScaling(2500 / 25.4, 96, layout); }

std::vector<DrawOp> Record(HexLayout layout, int numberPos, const QString &mark,
                           double ratio, PenStyle pen = PenStyle::Solid) {
  static const QtTextMeasurer measurer(96);
  RecordedPicture picture(measurer);
  const Pitches p = PitchesOf(layout);
  const QString type = QStringLiteral("01,02...");
  DrawHexGrid(picture, kCols, kRows, layout, p.ColPitch, p.RowPitch, 1e9, 1e9, FontSpec{},
              numberPos, false, type, type, QString(), 0, 0, mark, ratio, pen);
  return picture.Operations();
}

struct Segment {
  Pt a, b;
};

// The lines that show: drawn with a pen that is not clear.
std::vector<Segment> Segments(const std::vector<DrawOp> &ops) {
  std::vector<Segment> out;
  Pt at{0, 0};
  bool shows = true;
  for (const DrawOp &o : ops) {
    if (const auto *p = std::get_if<op::PenStyleSet>(&o)) {
      shows = p->style != PenStyle::Clear;
    } else if (const auto *m = std::get_if<op::MoveTo>(&o)) {
      at = {double(m->x), double(m->y)};
    } else if (const auto *l = std::get_if<op::LineTo>(&o)) {
      const Pt to{double(l->x), double(l->y)};
      if (shows && Dist(at, to) > 0)
        out.push_back({at, to});
      at = to;
    }
  }
  return out;
}

bool Same(const Segment &s, Pt a, Pt b, double tolerance) {
  return (Dist(s.a, a) <= tolerance && Dist(s.b, b) <= tolerance) ||
         (Dist(s.a, b) <= tolerance && Dist(s.b, a) <= tolerance);
}

// Every rounded coordinate lies within half a unit of its exact value.
constexpr double kNear = 0.75;

TEST(HexLayouts, EdgesAreTheFormulasHexagonsEachDrawnOnce) {
  for (const LayoutCase &c : kCases) {
    SCOPED_TRACE(c.name);
    const Oracle o = OracleOf(c);
    std::vector<Segment> unique;
    for (int col = 0; col < kCols; ++col)
      for (int row = 0; row < kRows; ++row) {
        const std::vector<Pt> k = o.Corners(col, row);
        for (int e = 0; e < 6; ++e) {
          const Segment s{k[e], k[(e + 1) % 6]};
          bool seen = false;
          for (const Segment &u : unique)
            seen = seen || Same(u, s.a, s.b, 0.01);
          if (!seen)
            unique.push_back(s);
        }
      }
    const std::vector<Segment> drawn = Segments(Record(c.layout, 0, QString(), 0));
    std::size_t matched = 0;
    for (const Segment &u : unique) {
      int n = 0;
      for (const Segment &d : drawn)
        n += Same(d, u.a, u.b, kNear);
      EXPECT_GE(n, 1) << "edge (" << u.a.x << "," << u.a.y << ")-(" << u.b.x << "," << u.b.y
                      << ") not drawn";
      matched += std::size_t(n);
    }
    // Nothing drawn that is no edge; each edge once, but for the tops of
    // the first layout's shifted hexes below its first row, which that
    // layout has always drawn a second time (2 such columns x 3 rows).
    const std::size_t repeats = c.layout == HexLayout::FlatOdd ? 2 * (kRows - 1) : 0;
    EXPECT_EQ(drawn.size(), matched);
    EXPECT_EQ(drawn.size(), unique.size() + repeats);
  }
}

TEST(HexLayouts, CirclesPassThroughTheCornersAndStarsReachTheMidpoints) {
  for (const LayoutCase &c : kCases) {
    SCOPED_TRACE(c.name);
    const Oracle o = OracleOf(c);
    std::vector<op::Ellipse> circles;
    for (const DrawOp &op : Record(c.layout, 0, kMarkOpenCircle, 1, PenStyle::Clear))
      if (const auto *e = std::get_if<op::Ellipse>(&op))
        circles.push_back(*e);
    ASSERT_EQ(circles.size(), std::size_t(kCols * kRows));
    std::vector<Segment> arms = Segments(Record(c.layout, 0, kMarkStar, 1, PenStyle::Clear));
    ASSERT_EQ(arms.size(), std::size_t(3 * kCols * kRows));
    int horizontal = 0;
    for (const Segment &s : arms)
      horizontal += s.a.y == s.b.y;
    EXPECT_EQ(horizontal, c.pointy ? kCols * kRows : 0);
    for (int col = 0; col < kCols; ++col)
      for (int row = 0; row < kRows; ++row) {
        const Pt centre = o.Centre(col, row);
        // The box's far sides lie one unit beyond the radius.
        bool circle = false;
        for (const op::Ellipse &e : circles)
          circle = circle || (Dist({(e.x1 + e.x2 - 1) / 2.0, (e.y1 + e.y2 - 1) / 2.0}, centre) <= 1 &&
                              std::abs((e.x2 - e.x1 - 1) / 2.0 - o.size) <= 1 &&
                              std::abs((e.y2 - e.y1 - 1) / 2.0 - o.size) <= 1);
        EXPECT_TRUE(circle) << "no circle through the corners of " << col << "," << row;
        const std::vector<Pt> k = o.Corners(col, row);
        for (int e = 0; e < 3; ++e) {
          const Pt m1{(k[e].x + k[e + 1].x) / 2, (k[e].y + k[e + 1].y) / 2};
          const Pt m2{(k[e + 3].x + k[(e + 4) % 6].x) / 2, (k[e + 3].y + k[(e + 4) % 6].y) / 2};
          // An arm's ends are rounded from the rounded centre: up to a unit
          // off in x and in y.
          int n = 0;
          for (const Segment &s : arms)
            n += Same(s, m1, m2, 1.5);
          EXPECT_EQ(n, 1) << "arm " << e << " of " << col << "," << row;
        }
      }
  }
}

// Whether p lies inside the convex hexagon k (corners in order), or less
// than a unit outside (a rounded line).
bool Inside(const std::vector<Pt> &k, Pt p) {
  for (int e = 0; e < 6; ++e) {
    const Pt a = k[e], b = k[(e + 1) % 6];
    const double cross = (b.x - a.x) * (p.y - a.y) - (b.y - a.y) * (p.x - a.x);
    if (cross / Dist(a, b) < -1)
      return false;
  }
  return true;
}

TEST(HexLayouts, LabelsNumberFromTheTopLeftAndStayInsideTheirHex) {
  const QtTextMeasurer measurer(96);
  const FontSpec font;
  for (const LayoutCase &c : kCases) {
    for (int pos : {kNumbersBelow, kNumbersAbove, kNumbersCentre}) {
      SCOPED_TRACE(std::string(c.name) + " position " + std::to_string(pos));
      const Oracle o = OracleOf(c);
      int labels = 0;
      for (const DrawOp &op : Record(c.layout, pos, QString(), 0)) {
        const auto *t = std::get_if<op::TextOut>(&op);
        if (!t)
          continue;
        ++labels;
        // "CCRR": the column counts along x, the row along y, from 01.
        const int col = t->text.left(2).toInt() - 1, row = t->text.mid(2).toInt() - 1;
        ASSERT_TRUE(col >= 0 && col < kCols && row >= 0 && row < kRows) << t->text.toStdString();
        const int w = measurer.TextWidth(font, t->text), h = measurer.TextHeight(font, t->text);
        const Pt centre = o.Centre(col, row);
        EXPECT_NEAR(t->x + (w - 1) / 2.0, centre.x, 1.0) << t->text.toStdString();
        const std::vector<Pt> k = o.Corners(col, row);
        for (Pt p : {Pt{double(t->x), double(t->y)}, Pt{double(t->x + w), double(t->y)},
                     Pt{double(t->x), double(t->y + h)}, Pt{double(t->x + w), double(t->y + h)}})
          EXPECT_TRUE(Inside(k, p)) << t->text.toStdString() << " at " << p.x << "," << p.y;
        // Below sits in the lower half, above in the upper one.
        const double middle = t->y + h / 2.0;
        if (pos == kNumbersBelow) {
          EXPECT_GT(middle, centre.y);
        } else if (pos == kNumbersAbove) {
          EXPECT_LT(middle, centre.y);
        } else {
          EXPECT_NEAR(middle, centre.y, 1.0);
        }
      }
      EXPECT_EQ(labels, kCols * kRows);
    }
  }
}

TEST(HexLayouts, GeometryAgreesWithTheFormulasAndTheFrameHoldsTheSheet) {
  for (const LayoutCase &c : kCases) {
    SCOPED_TRACE(c.name);
    const Oracle o = OracleOf(c);
    const Pitches p = PitchesOf(c.layout);
    const HexGeometry g{c.layout, p.ColPitch, p.RowPitch};
    double maxX = 0, maxY = 0;
    for (int col = 0; col < kCols; ++col)
      for (int row = 0; row < kRows; ++row) {
        const HexPoint gc = g.Centre(col, row);
        EXPECT_NEAR(double(gc.x), o.Centre(col, row).x, 1e-9);
        EXPECT_NEAR(double(gc.y), o.Centre(col, row).y, 1e-9);
        const std::vector<Pt> k = o.Corners(col, row);
        for (const HexPoint &corner : g.Corners(col, row)) {
          bool found = false;
          for (const Pt &q : k)
            found = found || Dist(q, {double(corner.x), double(corner.y)}) < 1e-9;
          EXPECT_TRUE(found);
        }
        for (const Pt &q : k) {
          maxX = std::max(maxX, q.x);
          maxY = std::max(maxY, q.y);
        }
      }
    const HexBox box = g.SheetExtent(kCols, kRows);
    EXPECT_NEAR(double(box.left), 0, 1e-9);
    EXPECT_NEAR(double(box.top), 0, 1e-9);
    EXPECT_NEAR(double(box.right), maxX, 1e-9);
    EXPECT_NEAR(double(box.bottom), maxY, 1e-9);
    const HexPoint frame = g.SheetFrame(kCols, kRows);
    EXPECT_GE(frame.x, box.right);
    EXPECT_GE(frame.y, box.bottom);
    // One hex: where its own line puts it.
    const HexBox one = g.SheetExtent(1, 1);
    const HexBox hex = g.Extent(0, 0);
    EXPECT_EQ(one.left, hex.left);
    EXPECT_EQ(one.top, hex.top);
    EXPECT_EQ(one.right, hex.right);
    EXPECT_EQ(one.bottom, hex.bottom);
  }
}

TEST(HexLayouts, NamesReadBackAndNothingElseIsALayout) {
  for (const LayoutCase &c : kCases) {
    EXPECT_EQ(HexLayoutName(c.layout), QLatin1String(c.name));
    EXPECT_EQ(HexLayoutNamed(QLatin1String(c.name)), c.layout);
  }
  for (const char *bad : {"", "hex", "Flat-Odd", "flat", "pointy-odd ", "odd-q"})
    EXPECT_EQ(HexLayoutNamed(QLatin1String(bad)), std::nullopt) << bad;
}

} // namespace
