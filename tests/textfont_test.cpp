// The number font on a device: the Qt font that gives each size, at every
// size a font can be given.
#include "output/raster/textfont.h"

#include <QFontInfo>
#include <QFontMetrics>
#include <gtest/gtest.h>

#include <climits>

using namespace tavolin;

namespace {

FontSpec Font(int size) {
  FontSpec f;
  f.size = size;
  return f;
}

int Cell(const QFont &f) {
  const QFontMetrics m(f);
  return m.ascent() + m.descent();
}

QFont WithEm(QFont f, int em) {
  f.setPixelSize(em);
  return f;
}

// A negative size gets the largest em whose cell fits the wanted height,
// searched for in either direction from the estimate.
TEST(QtFontFor, CellIsTheLargestThatFits) {
  for (const int size : {-1, -2, -7, -9, -10, -37, -100, -500, -3000}) {
    SCOPED_TRACE(size);
    const int wanted = FontPixelHeight(Font(size), 96);
    const QFont f = QtFontFor(Font(size), 96);
    const int em = QFontInfo(f).pixelSize();
    EXPECT_LE(Cell(f), wanted);
    EXPECT_GT(Cell(WithEm(f, em + 1)), wanted);
  }
  EXPECT_EQ(FontPixelHeight(Font(-9), 96), 12);
  EXPECT_EQ(FontPixelHeight(Font(10), 96), 13); // MulDiv rounds 13.33
  EXPECT_EQ(QFontInfo(QtFontFor(Font(10), 96)).pixelSize(), 13);
}

// Sizes beyond what the font engine measures right stop at the largest
// height it does: a sane font whose cell (or em) is exactly that height.
TEST(QtFontFor, EverySizeGivesAFontOfItsHeight) {
  int previous = 0;
  for (const int size : {-3000, -12000, -20000, -32767, -32768, INT_MIN + 1, INT_MIN}) {
    SCOPED_TRACE(size);
    const int height = FontPixelHeight(Font(size), 96);
    EXPECT_GE(height, previous) << "a larger size never gives less";
    previous = height;
    EXPECT_GE(height, 4000);
    EXPECT_LE(height, 32767) << "a WMF font height holds it";
    const QFont f = QtFontFor(Font(size), 96);
    const QFontMetrics m(f);
    EXPECT_GT(m.ascent(), 0);
    EXPECT_GE(m.descent(), 0);
    EXPECT_LE(Cell(f), height);
    EXPECT_GT(Cell(f), height - 3);
  }
  for (const int size : {30000, 32767, INT_MAX}) {
    SCOPED_TRACE(size);
    const int height = FontPixelHeight(Font(size), 96);
    EXPECT_GT(height, 4000);
    EXPECT_LE(height, 32767);
    const QFont f = QtFontFor(Font(size), 96);
    EXPECT_EQ(QFontInfo(f).pixelSize(), height);
    EXPECT_GT(QFontMetrics(f).ascent(), 0);
  }
  // On a finer device the same limit is reached at a smaller size.
  EXPECT_EQ(FontPixelHeight(Font(-100000), 1200), FontPixelHeight(Font(-100000), 96));
}

TEST(QtFontFor, SizeZeroIsAnEmOfOnePixel) {
  EXPECT_EQ(FontPixelHeight(Font(0), 96), 0);
  EXPECT_EQ(QFontInfo(QtFontFor(Font(0), 96)).pixelSize(), 1);
}

} // namespace
