// The grid renderer, checked on the recorded operations.
#include "hex/hexgrid.h"
#include "hex/recordedpicture.h"

#include <gtest/gtest.h>

#include <vector>

using namespace tavolin;

namespace tavolin {
// Readable failures: the operation's kind and its numbers.
void PrintTo(const DrawOp &o, std::ostream *os) {
  std::visit(
      [os](const auto &v) {
        using T = std::decay_t<decltype(v)>;
        if constexpr (std::is_same_v<T, op::MoveTo>)
          *os << "M(" << v.x << "," << v.y << ")";
        else if constexpr (std::is_same_v<T, op::LineTo>)
          *os << "L(" << v.x << "," << v.y << ")";
        else if constexpr (std::is_same_v<T, op::Ellipse>)
          *os << "Ellipse(" << v.x1 << "," << v.y1 << "," << v.x2 << "," << v.y2 << ")";
        else if constexpr (std::is_same_v<T, op::TextOut>)
          *os << "TextOut(" << v.x << "," << v.y << "," << v.text.toStdString() << ")";
        else
          *os << "style op";
      },
      o);
}
} // namespace tavolin

namespace {

// Every label is 20 units wide and every cell 12 high; counts the calls.
class FixedMeasurer : public TextMeasurer {
public:
  int TextWidth(const FontSpec &, const QString &) const override {
    ++calls;
    return 20;
  }
  int TextHeight(const FontSpec &, const QString &) const override {
    ++calls;
    return 12;
  }
  mutable int calls = 0;
};

constexpr double kCol32 = 27.712812921102035; // regular hexes at a pitch of 32
const QString kDec = QStringLiteral("01,02...");

struct Grid {
  int maxCols = 9999, maxRows = 9999;
  double colPitch = kCol32, rowPitch = 32;
  double limitX = 1e9, limitY = 1e9;
  int numberPos = 0;
  QString mark;
  double ratio = 0;
  PenStyle pen = PenStyle::Solid;
};

std::vector<DrawOp> Draw(const Grid &g, FixedMeasurer *measurer = nullptr) {
  FixedMeasurer local;
  RecordedPicture picture(measurer ? *measurer : local);
  DrawHexGrid(picture, g.maxCols, g.maxRows, HexLayout::FlatOdd, g.colPitch, g.rowPitch, g.limitX,
              g.limitY, FontSpec{}, g.numberPos, false, kDec, kDec, QString(), 0,
              0, g.mark, g.ratio, g.pen);
  return picture.Operations();
}

bool IsGeometry(const DrawOp &o) {
  return std::holds_alternative<op::MoveTo>(o) ||
         std::holds_alternative<op::LineTo>(o) ||
         std::holds_alternative<op::Ellipse>(o) ||
         std::holds_alternative<op::TextOut>(o);
}

// The operations of each hex in drawing order: a hex begins where the pen
// takes the edge style.
std::vector<std::vector<DrawOp>> Hexes(const std::vector<DrawOp> &ops,
                                       bool geometryOnly = true) {
  std::vector<std::vector<DrawOp>> hexes;
  bool edgeStyleNext = true;
  for (const DrawOp &o : ops) {
    if (std::holds_alternative<op::PenStyleSet>(o)) {
      if (edgeStyleNext)
        hexes.emplace_back();
      edgeStyleNext = !edgeStyleNext; // edge style, then solid for the mark
    }
    if (!hexes.empty() && (!geometryOnly || IsGeometry(o)))
      hexes.back().push_back(o);
  }
  return hexes;
}

DrawOp M(int x, int y) { return op::MoveTo{x, y}; }
DrawOp L(int x, int y) { return op::LineTo{x, y}; }

TEST(DrawHexGrid, OneHexHasAllSixEdges) {
  for (int count : {1, 0, -5}) {
    Grid g;
    g.maxCols = g.maxRows = count;
    const auto hexes = Hexes(Draw(g));
    ASSERT_EQ(hexes.size(), 1u) << "count " << count;
    const std::vector<DrawOp> want = {M(0, 16),  L(9, 0),   L(28, 0),  L(37, 16),
                                      M(0, 16),  L(9, 32),  L(28, 32), L(37, 16)};
    EXPECT_EQ(hexes[0], want);
  }
}

TEST(DrawHexGrid, EdgeSequencesOfTheFirstHexes) {
  Grid g;
  g.maxCols = 3;
  g.maxRows = 2;
  const auto hexes = Hexes(Draw(g));
  ASSERT_EQ(hexes.size(), 6u);
  // Row 0, column 1 (odd): top, upper-right, lower-left, bottom, lower-right.
  EXPECT_EQ(hexes[1], (std::vector<DrawOp>{M(37, 16), L(55, 16), L(65, 32),
                                           M(28, 32), L(37, 48), L(55, 48),
                                           L(65, 32)}));
  // Row 1, column 0 (not the last column): upper-left, lower-left, bottom,
  // lower-right; never the top.
  EXPECT_EQ(hexes[3], (std::vector<DrawOp>{M(0, 48), L(9, 32), M(0, 48),
                                           L(9, 64), L(28, 64), L(37, 48)}));
  // Row 1, column 2 (even, last column): upper-right only at the end of a
  // row; bottom and lower-right; the lower-left is its neighbour's.
  EXPECT_EQ(hexes[5], (std::vector<DrawOp>{M(83, 32), L(92, 48), M(55, 48),
                                           M(65, 64), L(83, 64), L(92, 48)}));
}

TEST(DrawHexGrid, TwoColumnsOneRow) {
  Grid g;
  g.maxCols = 2;
  g.maxRows = 1;
  const auto hexes = Hexes(Draw(g));
  ASSERT_EQ(hexes.size(), 2u);
  EXPECT_EQ(hexes[0].size(), 8u); // all six edges
  EXPECT_EQ(hexes[1].size(), 7u);
}

TEST(DrawHexGrid, LimitsStopColumnsAndRowsButNeverTheFirst) {
  Grid g;
  g.limitX = 100; // Round(k * pitch): 28, 55, 83, 111
  g.maxRows = 1;
  auto hexes = Hexes(Draw(g));
  ASSERT_EQ(hexes.size(), 4u);
  EXPECT_EQ(hexes[3].back(), L(120, 32)); // the last (odd) column's right corner

  g.limitX = 10; // below one pitch
  g.limitY = 10;
  g.maxRows = 9999;
  EXPECT_EQ(Hexes(Draw(g)).size(), 1u);

  g.limitX = 28; // Round(pitch) = 28 <= 28: column 1 is drawn
  g.limitY = 64; // rows 1 (32) and 2 (64) are drawn, row 3 (96) is not
  EXPECT_EQ(Hexes(Draw(g)).size(), 2u * 3u);
}

TEST(DrawHexGrid, HalvesRoundToEven) {
  Grid g;
  g.colPitch = 1.5;
  g.rowPitch = 2;
  g.maxCols = 4;
  g.maxRows = 1;
  const auto hexes = Hexes(Draw(g));
  ASSERT_EQ(hexes.size(), 4u);
  // Odd hexes start at their top-left; the left corner comes with M L later.
  EXPECT_EQ(hexes[1][3], M(2, 2)); // Round(1.5) = 2
  EXPECT_EQ(hexes[3][3], M(4, 2)); // Round(4.5) = 4
}

TEST(DrawHexGrid, CoordinatesUseExtendedPrecision) {
  // (33 + 1/3) * 1.875 is just below 62.5 with an extended 1/3, and just
  // above it in double arithmetic, which would round to 63.
  Grid g;
  g.colPitch = 1.875;
  g.rowPitch = 2;
  g.maxCols = 34;
  g.maxRows = 1;
  const auto hexes = Hexes(Draw(g));
  ASSERT_EQ(hexes.size(), 34u);
  EXPECT_EQ(hexes[33][0], M(62, 1)); // odd column: top-left first

  // Each hex computes its own corners: column 1's right corner, 1 + 4/3,
  // and column 2's top-left, 2 + 1/3, differ in the last bit of extended
  // precision, so at a pitch of 4.5 the shared corner lands 1 unit apart.
  g.colPitch = 4.5;
  g.maxCols = 3;
  const auto three = Hexes(Draw(g));
  EXPECT_EQ(three[1][2], L(11, 2)); // column 1: R
  EXPECT_EQ(three[2][1], L(10, 0)); // column 2: TL, Round(10.5 - tiny)
}

TEST(DrawHexGrid, CentredLabels) {
  Grid g;
  g.maxCols = 2;
  g.maxRows = 1;
  g.numberPos = 3; // lift = Round((12 + 32) / 2) = 22
  const auto hexes = Hexes(Draw(g));
  EXPECT_EQ(hexes[0].back(), DrawOp(op::TextOut{9, 10, QStringLiteral("0101")}));
  EXPECT_EQ(hexes[1].back(), DrawOp(op::TextOut{37, 26, QStringLiteral("0201")}));
}

TEST(DrawHexGrid, LabelLiftByPosition) {
  const struct {
    int pos;
    int y; // of hex (0, 0): bottom line 32 less the lift
  } rows[] = {{1, 32 - 12}, {2, 32 - 32}, {3, 32 - 22}};
  for (const auto &row : rows) {
    Grid g;
    g.maxCols = g.maxRows = 1;
    g.numberPos = row.pos;
    const auto hexes = Hexes(Draw(g));
    EXPECT_EQ(std::get<op::TextOut>(hexes[0].back()).y, row.y) << row.pos;
  }
}

TEST(DrawHexGrid, NoNumbersMeansNoTextAndNoMeasuring) {
  Grid g;
  g.maxCols = 3;
  g.maxRows = 2;
  FixedMeasurer measurer;
  const auto ops = Draw(g, &measurer);
  EXPECT_EQ(measurer.calls, 0);
  int clearBrushes = 0;
  for (const DrawOp &o : ops) {
    EXPECT_FALSE(std::holds_alternative<op::TextOut>(o));
    if (o == DrawOp(op::BrushStyleSet{BrushStyle::Clear}))
      ++clearBrushes;
  }
  EXPECT_EQ(clearBrushes, 6);
}

TEST(DrawHexGrid, Marks) {
  const struct {
    QString kind;
    double ratio;
    std::vector<DrawOp> geometryAfterEdges; // of hex (0, 0)
    BrushStyle brush;
  } rows[] = {
      {kMarkFilledCircle, 0.5, {op::Ellipse{9, 7, 28, 26}}, BrushStyle::Solid},
      {kMarkOpenCircle, 0.5, {op::Ellipse{9, 7, 28, 26}}, BrushStyle::Clear},
      {kMarkFilledCircle, 0, {op::Ellipse{18, 16, 19, 17}}, BrushStyle::Solid},
      // a = 8, b = 4, c = 6.928: strokes through the centre (18, 16).
      {kMarkStar, 0.5, {M(18, 24), L(18, 8), M(11, 12), L(25, 20), M(25, 12), L(11, 20)},
       BrushStyle::Clear},
      {kMarkStar, 0, {M(18, 16), L(18, 16), M(18, 16), L(18, 16), M(18, 16), L(18, 16)},
       BrushStyle::Clear},
      {QStringLiteral("*"), 0.5, {}, BrushStyle::Clear},
      {QString(), 0.5, {}, BrushStyle::Clear},
  };
  for (const auto &row : rows) {
    Grid g;
    g.maxCols = g.maxRows = 1;
    g.mark = row.kind;
    g.ratio = row.ratio;
    const auto ops = Draw(g);
    auto hex = Hexes(ops)[0];
    hex.erase(hex.begin(), hex.begin() + 8);
    EXPECT_EQ(hex, row.geometryAfterEdges) << row.kind.toStdString() << row.ratio;
    // The surface is left with the brush of the last mark.
    BrushStyle last = BrushStyle::Clear;
    for (const DrawOp &o : ops)
      if (auto *b = std::get_if<op::BrushStyleSet>(&o))
        last = b->style;
    EXPECT_EQ(last, row.brush);
  }
}

TEST(DrawHexGrid, ClearPenHidesEdgesButNotMarks) {
  Grid g;
  g.maxCols = g.maxRows = 1;
  g.pen = PenStyle::Clear;
  g.mark = kMarkStar;
  g.ratio = 0.5;
  const auto hex = Hexes(Draw(g), false)[0];
  // Pen clear before the first edge, solid before the first stroke.
  EXPECT_EQ(hex[0], DrawOp(op::PenStyleSet{PenStyle::Clear}));
  auto solid = std::find(hex.begin(), hex.end(), DrawOp(op::PenStyleSet{PenStyle::Solid}));
  ASSERT_NE(solid, hex.end());
  EXPECT_EQ(*(solid + 1), M(18, 24));
  EXPECT_EQ(std::count_if(hex.begin(), solid, IsGeometry), 8);
}

TEST(DrawHexGrid, SetUpComesFirst) {
  Grid g;
  g.maxCols = g.maxRows = 1;
  const auto ops = Draw(g);
  ASSERT_GE(ops.size(), 4u);
  EXPECT_EQ(ops[0], DrawOp(op::PenColor{kBlack}));
  EXPECT_EQ(ops[1], DrawOp(op::PenWidth{0}));
  EXPECT_EQ(ops[2], DrawOp(op::Font{FontSpec{}}));
  EXPECT_EQ(ops[3], DrawOp(op::FontColor{kBlack}));
}

} // namespace
