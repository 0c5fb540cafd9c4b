// Sheet settings: hundredths pitch, the four scalings and the style
// arguments.
#include "settings/scaling.h"
#include "settings/stylearguments.h"

#include <gtest/gtest.h>

using namespace tavolin;

namespace {

// EXPECT_EQ compares doubles exactly, with no tolerance, so even reordering the arithmetic behind
// these pitches can fail the test through a different last bit.
TEST(Scaling, FiguresToTheLastDigit) {
  // Flag 0 takes millimetres: 25 / 25.4 * 100 = 98.425. Flag 1 takes a value already in hundredths
  // of an inch and returns it as it is.
  const double p25mm = HundredthsPitch(25, 0);
  EXPECT_EQ(p25mm, 98.4251968503937);
  EXPECT_EQ(HundredthsPitch(100, 1), 100.0);

  // Each col is row * sqrt(3) / 2, as 32 gives 27.7128. Screen and printer rows are pitch * dpi /
  // 100: 98.425 at 600 gives 590.55.
  const struct {
    const char *name;
    Pitches got;
    double row, col;
  } rows[] = {
      {"bitmap 32", BitmapScaling(32, HexLayout::FlatOdd), 32, 27.712812921102035},
      {"screen 25 mm at 96", ScreenScaling(p25mm, 96, HexLayout::FlatOdd), 94.48818897637796,
       81.82917201112807},
      {"screen 1 inch at 96", ScreenScaling(100, 96, HexLayout::FlatOdd), 96, 83.13843876330611},
      {"plain 25 mm", PlainScaling(p25mm, HexLayout::FlatOdd), 98.4251968503937, 85.23872084492507},
      {"printer 25 mm at 600", PrinterScaling(p25mm, 600, 600, HexLayout::FlatOdd), 590.5511811023622,
       511.4323250695504},
      {"printer 1 inch at 300", PrinterScaling(100, 300, 300, HexLayout::FlatOdd), 300, 259.8076211353316},
  };
  for (const auto &row : rows) {
    EXPECT_EQ(row.got.RowPitch, row.row) << row.name;
    EXPECT_EQ(row.got.ColPitch, row.col) << row.name;
  }
}

TEST(Scaling, PrinterResolutionsEnterOnePitchEach) {
  const double p = HundredthsPitch(25, 0);
  // The first resolution sets only ColPitch (511.43 at 600), the second only RowPitch (295.28 at
  // 300); swapped arguments would fail both checks.
  const Pitches mixed = PrinterScaling(p, 600, 300, HexLayout::FlatOdd);
  EXPECT_EQ(mixed.ColPitch, PrinterScaling(p, 600, 600, HexLayout::FlatOdd).ColPitch);
  EXPECT_EQ(mixed.RowPitch, PrinterScaling(p, 300, 300, HexLayout::FlatOdd).RowPitch);
}

TEST(StyleArguments, FromSettings) {
  SheetSettings s;
  StyleArguments a = StyleArgumentsOf(s);
  EXPECT_EQ(a.HexPenStyle, PenStyle::Solid);
  EXPECT_EQ(a.NumberPos, 0);
  EXPECT_TRUE(a.MarkKind.isEmpty());
  EXPECT_EQ(a.XType, u"01,02...");
  EXPECT_FALSE(a.YXOrder);

  s.chkDrawHex = false;
  s.chkUseNum = true;
  // With chkUseNum on, index 2 comes out as NumberPos 3, one higher, while the default settings
  // give 0.
  s.cmbUDFlg = 2;
  s.cmbXYFlg = 1;
  s.cmbXtype = 3;
  s.cmbYType = 6;
  s.cmbSep = QStringLiteral("-:");
  s.cmbStarType = 2;
  // Counted in thousandths: 1000 becomes ratio 1.0, and is converted even while MarkKind stays
  // empty.
  s.StarUpDown = 1000;
  a = StyleArgumentsOf(s);
  EXPECT_EQ(a.HexPenStyle, PenStyle::Clear);
  EXPECT_EQ(a.NumberPos, 3);
  EXPECT_TRUE(a.YXOrder);
  EXPECT_EQ(a.XType, u"A,B...Z,AA,AB...");
  EXPECT_EQ(a.YType, u"00,01...09,0A,0B...0F,10...");
  EXPECT_EQ(a.Separator, u"-:");
  EXPECT_TRUE(a.MarkKind.isEmpty()); // the mark is off whatever the type
  EXPECT_EQ(a.MarkRatio, 1.0);

  s.chkStar = true;
  s.StarUpDown = 1;
  const QString marks[] = {QStringLiteral("●"), QStringLiteral("○"), QStringLiteral("＊")};
  // The order of marks must follow the cmbStarType index.
  for (int type = 0; type < 3; ++type) {
    s.cmbStarType = type;
    a = StyleArgumentsOf(s);
    EXPECT_EQ(a.MarkKind, marks[type]);
    EXPECT_EQ(a.MarkRatio, 0.001);
  }
}

} // namespace
