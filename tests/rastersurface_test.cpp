// The raster surface on pixels: line ends, clipping, ellipse boxes, text
// cells, and drawing in pieces against drawing whole.

#include "hex/hexgrid.h"
#include "output/raster/rastersurface.h"
#include "output/raster/textfont.h"

#include <QImage>
#include <QPainter>
#include <algorithm>
#include <gtest/gtest.h>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace tavolin {
namespace {

using Pixels = std::set<std::pair<int, int>>;

constexpr QRgb kWhitePixel = 0xFFFFFFFF;

QImage White(int w, int h) {
  QImage image(w, h, QImage::Format_RGB32);
  image.fill(kWhitePixel);
  return image;
}

Pixels Drawn(const QImage &image) {
  Pixels out;
  for (int y = 0; y < image.height(); ++y)
    for (int x = 0; x < image.width(); ++x)
      if (image.pixel(x, y) != kWhitePixel)
        out.insert({x, y});
  return out;
}

Pixels Points(std::initializer_list<std::pair<int, int>> list) { return Pixels(list); }

QRgb At(const QImage &image, int x, int y) { return image.pixel(x, y) & 0xFFFFFF; }

template <class Draw> QImage Paint(int w, int h, Draw draw, QPoint origin = {}) {
  QImage image = White(w, h);
  {
    RasterSurface s(image, 96, origin);
    draw(s);
  }
  return image;
}

struct LineCase {
  const char *name;
  QPoint from, to;
  Pixels pixels;
};

TEST(RasterSurfaceLine, DrawsFromStartAndLeavesOutTheEnd) {
  const std::vector<LineCase> cases = {
      {"right", {2, 5}, {7, 5}, Points({{2, 5}, {3, 5}, {4, 5}, {5, 5}, {6, 5}})},
      {"left", {7, 5}, {2, 5}, Points({{7, 5}, {6, 5}, {5, 5}, {4, 5}, {3, 5}})},
      {"down", {4, 1}, {4, 5}, Points({{4, 1}, {4, 2}, {4, 3}, {4, 4}})},
      {"up", {4, 5}, {4, 1}, Points({{4, 5}, {4, 4}, {4, 3}, {4, 2}})},
      {"diagonal", {1, 1}, {5, 5}, Points({{1, 1}, {2, 2}, {3, 3}, {4, 4}})},
      {"anti-diagonal", {6, 1}, {2, 5}, Points({{6, 1}, {5, 2}, {4, 3}, {3, 4}})},
      {"shallow", {0, 0}, {5, 2}, Points({{0, 0}, {1, 0}, {2, 1}, {3, 1}, {4, 2}})},
      {"steep", {0, 0}, {2, 5}, Points({{0, 0}, {0, 1}, {1, 2}, {1, 3}, {2, 4}})},
      {"steep back", {2, 5}, {0, 0}, Points({{2, 5}, {2, 4}, {1, 3}, {1, 2}, {0, 1}})},
      {"one step", {3, 3}, {4, 4}, Points({{3, 3}})},
      {"no length", {3, 3}, {3, 3}, Points({})},
  };
  for (const auto &c : cases) {
    const QImage image = Paint(10, 10, [&](Surface &s) {
      s.MoveTo(c.from.x(), c.from.y());
      s.LineTo(c.to.x(), c.to.y());
    });
    EXPECT_EQ(Drawn(image), c.pixels) << c.name;
  }
}

TEST(RasterSurfaceLine, BothDirectionsCoverTheSamePixelsBetweenTheEnds) {
  std::mt19937 random(7);
  std::uniform_int_distribution<int> coord(0, 39);
  for (int i = 0; i < 300; ++i) {
    const QPoint a(coord(random), coord(random)), b(coord(random), coord(random));
    auto line = [](QPoint p, QPoint q) {
      return Drawn(Paint(40, 40, [&](Surface &s) { s.MoveTo(p.x(), p.y()); s.LineTo(q.x(), q.y()); }));
    };
    Pixels forward = line(a, b), backward = line(b, a);
    if (a != b) {
      forward.insert({b.x(), b.y()});
      backward.insert({a.x(), a.y()});
    }
    ASSERT_EQ(forward, backward) << "from " << a.x() << "," << a.y() << " to " << b.x() << "," << b.y();
  }
}

// A window with an origin clips lines that a larger image draws whole; both
// must agree on every pixel of the window.
TEST(RasterSurfaceLine, ClippingKeepsThePixelsOfTheWholeLine) {
  std::mt19937 random(11);
  std::uniform_int_distribution<int> coord(0, 399);
  std::vector<std::pair<QPoint, QPoint>> lines;
  for (int i = 0; i < 400; ++i)
    lines.push_back({{coord(random), coord(random)}, {coord(random), coord(random)}});
  auto draw = [&](Surface &s) {
    for (const auto &[a, b] : lines) {
      s.MoveTo(a.x(), a.y());
      s.LineTo(b.x(), b.y());
    }
  };
  const QImage whole = Paint(400, 400, draw);
  const QRect window(150, 170, 100, 60);
  const QImage part = Paint(window.width(), window.height(), draw, window.topLeft());
  EXPECT_EQ(part, whole.copy(window));
  EXPECT_GT(Drawn(part).size(), 1000u); // the window really holds lines
}

TEST(RasterSurfaceLine, FarCoordinatesAreClippedExactly) {
  const QImage image = Paint(20, 12, [](Surface &s) {
    s.MoveTo(-2000000000, -2000000000);
    s.LineTo(2000000000, 2000000000);
    s.MoveTo(2000000000, 5);
    s.LineTo(-2000000000, 5);
  });
  Pixels expected;
  for (int k = 0; k < 12; ++k)
    expected.insert({k, k});
  for (int x = 0; x < 20; ++x)
    expected.insert({x, 5});
  EXPECT_EQ(Drawn(image), expected);
}

TEST(RasterSurfaceLine, ClearPenDrawsNothingButMoves) {
  const QImage image = Paint(10, 10, [](Surface &s) {
    s.MoveTo(0, 0);
    s.SetPenStyle(PenStyle::Clear);
    s.LineTo(5, 0);
    s.Ellipse(1, 1, 6, 6); // no brush either: nothing at all
    s.SetPenStyle(PenStyle::Solid);
    s.SetBrushStyle(BrushStyle::Clear);
    s.Ellipse(20, 20, 25, 25); // outside: clipped
    s.LineTo(5, 4);
  });
  EXPECT_EQ(Drawn(image), Points({{5, 0}, {5, 1}, {5, 2}, {5, 3}}));
}

TEST(RasterSurfaceLine, PenWidthAndColour) {
  auto horizontal = [](int width) {
    return Paint(10, 10, [&](Surface &s) {
      s.SetPenWidth(width);
      s.SetPenColor(0x123456);
      s.MoveTo(2, 5);
      s.LineTo(8, 5);
    });
  };
  const QImage thin = horizontal(0);
  EXPECT_EQ(thin, horizontal(1));
  EXPECT_EQ(At(thin, 2, 5), 0x123456u);
  Pixels thick;
  for (int y = 4; y <= 6; ++y)
    for (int x = 2; x <= 7; ++x)
      thick.insert({x, y});
  EXPECT_EQ(Drawn(horizontal(3)), thick);
}

struct Box {
  int x1, y1, x2, y2;
};

TEST(RasterSurfaceEllipse, FillsTheBoxWithoutItsRightAndBottomEdges) {
  const std::vector<std::pair<const char *, Box>> boxes = {
      {"even", {2, 3, 12, 9}},      {"odd", {2, 3, 13, 10}},
      {"tall", {1, 1, 3, 15}},      {"flat", {1, 1, 15, 3}},
      {"one wide", {4, 2, 5, 11}},  {"one high", {2, 4, 11, 5}},
      {"big circle", {0, 0, 19, 19}}, {"reversed", {12, 9, 2, 3}},
  };
  for (const auto &[name, b] : boxes) {
    for (const BrushStyle brush : {BrushStyle::Solid, BrushStyle::Clear}) {
      const QImage image = Paint(20, 20, [&](Surface &s) {
        s.SetBrushColor(kBlack);
        s.SetBrushStyle(brush);
        s.Ellipse(b.x1, b.y1, b.x2, b.y2);
      });
      const Pixels drawn = Drawn(image);
      ASSERT_FALSE(drawn.empty()) << name;
      const int left = std::min(b.x1, b.x2), right = std::max(b.x1, b.x2) - 1;
      const int top = std::min(b.y1, b.y2), bottom = std::max(b.y1, b.y2) - 1;
      int minX = 99, maxX = -1, minY = 99, maxY = -1;
      for (const auto &[x, y] : drawn) {
        minX = std::min(minX, x), maxX = std::max(maxX, x);
        minY = std::min(minY, y), maxY = std::max(maxY, y);
        // symmetric about both middle lines of the box
        EXPECT_TRUE(drawn.count({left + right - x, y}) && drawn.count({x, top + bottom - y}))
            << name << " at " << x << "," << y;
      }
      EXPECT_EQ(minX, left) << name;
      EXPECT_EQ(maxX, right) << name;
      EXPECT_EQ(minY, top) << name;
      EXPECT_EQ(maxY, bottom) << name;
    }
  }
}

// The filled and open centre marks of a 32-pixel sheet at ratio 0.5.
TEST(RasterSurfaceEllipse, FilledAndOpenCircles) {
  auto circle = [](BrushStyle brush) {
    return Paint(40, 34, [&](Surface &s) {
      s.SetBrushColor(0x0000FF);
      s.SetBrushStyle(brush);
      s.SetPenColor(0xFF0000);
      s.Ellipse(9, 7, 28, 26);
    });
  };
  const QImage filled = circle(BrushStyle::Solid), open = circle(BrushStyle::Clear);
  for (const QImage *image : {&filled, &open}) {
    for (auto [x, y] : {std::pair{9, 16}, {27, 16}, {18, 7}, {18, 25}})
      EXPECT_EQ(At(*image, x, y), 0xFF0000u) << x << "," << y;
    for (auto [x, y] : {std::pair{8, 16}, {28, 16}, {18, 6}, {18, 26}, {10, 8}})
      EXPECT_EQ(At(*image, x, y), 0xFFFFFFu) << x << "," << y;
  }
  EXPECT_EQ(At(filled, 18, 16), 0x0000FFu);
  EXPECT_EQ(At(open, 18, 16), 0xFFFFFFu);

  // The outline is one pixel thin (every pixel of it touches the outside)
  // and closed (white flooding from the centre stays inside).
  for (const auto &[x, y] : Drawn(open)) {
    const bool touchesWhite = At(open, x - 1, y) == 0xFFFFFF || At(open, x + 1, y) == 0xFFFFFF ||
                              At(open, x, y - 1) == 0xFFFFFF || At(open, x, y + 1) == 0xFFFFFF;
    EXPECT_TRUE(touchesWhite) << x << "," << y;
  }
  std::vector<QPoint> todo = {{18, 16}};
  Pixels reached;
  while (!todo.empty()) {
    const QPoint p = todo.back();
    todo.pop_back();
    if (!QRect(0, 0, 40, 34).contains(p) || At(open, p.x(), p.y()) != 0xFFFFFF ||
        !reached.insert({p.x(), p.y()}).second)
      continue;
    todo.insert(todo.end(), {p + QPoint(1, 0), p - QPoint(1, 0), p + QPoint(0, 1), p - QPoint(0, 1)});
  }
  for (const auto &[x, y] : reached)
    ASSERT_TRUE(x > 9 && x < 27 && y > 7 && y < 25) << x << "," << y;

  // With a clear pen the brush fills the whole shape, outline included.
  const QImage noPen = Paint(40, 34, [](Surface &s) {
    s.SetBrushColor(0x0000FF);
    s.SetPenStyle(PenStyle::Clear);
    s.Ellipse(9, 7, 28, 26);
  });
  EXPECT_EQ(Drawn(noPen), Drawn(filled));
  EXPECT_EQ(At(noPen, 9, 16), 0x0000FFu);
}

TEST(RasterSurfaceEllipse, UnitBoxIsOnePixelAndEmptyBoxNothing) {
  auto dot = [](PenStyle pen, BrushStyle brush) {
    return Paint(10, 10, [&](Surface &s) {
      s.SetPenStyle(pen);
      s.SetBrushStyle(brush);
      s.SetBrushColor(0x00FF00);
      s.Ellipse(5, 5, 6, 6);
      s.Ellipse(2, 2, 2, 8); // no width
      s.Ellipse(2, 2, 8, 2); // no height
    });
  };
  const QImage outlined = dot(PenStyle::Solid, BrushStyle::Solid);
  EXPECT_EQ(Drawn(outlined), Points({{5, 5}}));
  EXPECT_EQ(At(outlined, 5, 5), 0x000000u);
  const QImage brushed = dot(PenStyle::Clear, BrushStyle::Solid);
  EXPECT_EQ(Drawn(brushed), Points({{5, 5}}));
  EXPECT_EQ(At(brushed, 5, 5), 0x00FF00u);
  EXPECT_TRUE(Drawn(dot(PenStyle::Clear, BrushStyle::Clear)).empty());
}

FontSpec Font(int size, bool bold = false) {
  FontSpec f;
  f.size = size;
  f.bold = bold;
  return f;
}

TEST(RasterSurfaceText, MeasuresLikeTheTextMeasurer) {
  QImage image = White(4, 4);
  RasterSurface s(image, 96);
  s.SetFont(Font(-9));
  EXPECT_EQ(s.TextHeight(QStringLiteral("0123456789ABCDEF")), 12);
  const QtTextMeasurer measurer(96);
  for (const FontSpec &f : {Font(-9), Font(-20, true), Font(14)}) {
    s.SetFont(f);
    for (const QString &text : {QStringLiteral("A01"), QStringLiteral("ＡＢ-12"), QString()}) {
      EXPECT_EQ(s.TextWidth(text), measurer.TextWidth(f, text)) << f.size << " " << text.toStdString();
      EXPECT_EQ(s.TextHeight(text), measurer.TextHeight(f, text)) << f.size;
    }
  }
}

TEST(RasterSurfaceText, InkLiesInTheCellFromItsTopLeftCorner) {
  struct Case {
    FontSpec font;
    QString text;
    QPoint at;
  };
  const std::vector<Case> cases = {
      {Font(-9), QStringLiteral("0123456789ABCDEF"), {3, 4}},
      {Font(-9), QStringLiteral("Z99"), {40, 20}},
      {Font(-24, true), QStringLiteral("AA-07"), {10, 9}},
      {Font(12), QStringLiteral("ＭＳ01"), {17, 2}},
  };
  for (const auto &c : cases) {
    int width = 0, height = 0, ascent = 0;
    const QImage image = Paint(160, 60, [&](Surface &s) {
      s.SetFont(c.font);
      s.SetFontColor(0xFF0000);
      s.SetBrushStyle(BrushStyle::Clear);
      s.TextOut(c.at.x(), c.at.y(), c.text);
      width = s.TextWidth(c.text);
      height = s.TextHeight(c.text);
    });
    ascent = QFontMetrics(QtFontFor(c.font, 96)).ascent();
    const QRect cell(c.at, QSize(width, height));
    const Pixels ink = Drawn(image);
    ASSERT_FALSE(ink.empty()) << c.text.toStdString();
    int lowest = 0;
    for (const auto &[x, y] : ink) {
      // Red over an untouched white background.
      const QRgb p = At(image, x, y);
      EXPECT_TRUE(qRed(p) == 255 && qGreen(p) == qBlue(p)) << std::hex << p;
      // Antialiasing may leave a faint trace outside the cell; every pixel
      // that is at least half covered lies inside it.
      if (qGreen(p) >= 128)
        continue;
      EXPECT_TRUE(cell.contains(x, y)) << c.text.toStdString() << " ink at " << x << "," << y;
      lowest = std::max(lowest, y);
    }
    // The glyphs stand on the baseline, ascent below the cell's top: their
    // last well-covered row is the one just above it.
    EXPECT_EQ(lowest, c.at.y() + ascent - 1) << c.text.toStdString();
  }
}

// A character larger than any kept coverage is drawn for the part on the
// image only: exactly Qt's whole glyph, cut to the image.
TEST(RasterSurfaceText, LargeCharacterIsItsWholeGlyphCutToTheImage) {
  const FontSpec font = Font(-400);
  const QPoint at(-60, -400);
  const QImage image = Paint(160, 60, [&](Surface &s) {
    s.SetFont(font);
    s.SetBrushStyle(BrushStyle::Clear);
    s.TextOut(at.x(), at.y(), QStringLiteral("E"));
  });
  const QFont qt = QtFontFor(font, 96);
  const int margin = 100;
  QImage whole(700, 700, QImage::Format_Alpha8);
  whole.fill(0);
  {
    QPainter painter(&whole);
    painter.setFont(qt);
    painter.setPen(Qt::black);
    painter.drawText(QPointF(margin, margin + QFontMetrics(qt).ascent()),
                     QStringLiteral("E"));
  }
  int inked = 0;
  for (int y = 0; y < image.height(); ++y) {
    for (int x = 0; x < image.width(); ++x) {
      const int a = whole.constScanLine(y - at.y() + margin)[x - at.x() + margin];
      // Black over white: each channel is 255 - a.
      ASSERT_EQ(qGreen(At(image, x, y)), 255 - a) << x << "," << y;
      inked += a != 0;
    }
  }
  EXPECT_GT(inked, 1000) << "the glyph's foot lies on the image";
}

// Large characters that lie whole on the image are kept once drawn, within
// a bound; drawn again, from what was kept or made anew once the bound
// dropped it, each gives the pixels of its first drawing by a new surface.
TEST(RasterSurfaceText, LargeCharactersDrawnAgainAreAsDrawnFirst) {
  struct Case {
    int size;
    QString text; // each character drawn on its own, in turn
  };
  const std::vector<Case> cases = {
      {-400, QStringLiteral("EEXE")},
      // Some 2 MB of coverage each: the bound is passed and the first
      // characters are dropped before they are drawn again.
      {-1500, QStringLiteral("ABCDEFGHKMNPRSUVWXZ0234568&%#@ABCA")},
  };
  for (const Case &c : cases) {
    const FontSpec font = Font(c.size);
    const QFontMetrics metrics(QtFontFor(font, 96));
    const int side = metrics.ascent() + metrics.descent() + 40;
    QImage image = White(side, side);
    RasterSurface kept(image, 96);
    kept.SetFont(font);
    kept.SetBrushStyle(BrushStyle::Clear);
    for (qsizetype i = 0; i < c.text.size(); ++i) {
      // A character on its own, then after a narrow one: another quarter
      // of a pixel, and another place.
      const QString text = (i % 2 ? QStringLiteral("i") : QString()) + c.text.mid(i, 1);
      const QPoint at(30 + int(i % 3), 20 - int(i % 2));
      image.fill(kWhitePixel);
      kept.TextOut(at.x(), at.y(), text);
      const QImage first = Paint(side, side, [&](Surface &s) {
        s.SetFont(font);
        s.SetBrushStyle(BrushStyle::Clear);
        s.TextOut(at.x(), at.y(), text);
      });
      ASSERT_GT(std::count_if(first.constBits(), first.constBits() + first.sizeInBytes(),
                              [](uchar b) { return b < 128; }),
                10000)
          << c.size << " " << text.toStdString() << ": the character's ink";
      ASSERT_TRUE(image == first) << c.size << " " << text.toStdString() << " #" << i;
    }
  }
}

// Large characters cut by the borders of pieces give, pixel for pixel, the
// drawing into the whole image, as small ones do.
TEST(RasterSurfaceText, LargeCharactersInPiecesAddUpToTheWhole) {
  constexpr int W = 420, H = 300;
  auto text = [](Surface &s) {
    s.SetFont(Font(-400));
    s.SetFontColor(0x3050A0);
    s.SetBrushStyle(BrushStyle::Clear);
    s.TextOut(-20, -90, QStringLiteral("0B&"));
    s.SetFont(Font(-300, true));
    s.TextOut(60, 40, QStringLiteral("SW"));
  };
  const QImage whole = Paint(W, H, text);
  ASSERT_GT(Drawn(whole).size(), 20000u);
  for (const QSize piece : {QSize(W, 70), QSize(130, 110)}) {
    QImage assembled = White(W, H);
    for (int top = 0; top < H; top += piece.height()) {
      for (int left = 0; left < W; left += piece.width()) {
        const QImage part = Paint(piece.width(), piece.height(), text, QPoint(left, top));
        QPainter(&assembled).drawImage(left, top, part);
      }
    }
    EXPECT_TRUE(assembled == whole) << piece.width() << "x" << piece.height();
  }
}

TEST(RasterSurfaceText, SolidBrushFillsTheCell) {
  int width = 0, height = 0;
  const QImage image = Paint(80, 30, [&](Surface &s) {
    s.SetFont(Font(-9));
    s.SetBrushColor(0x00FFFF);
    s.TextOut(5, 6, QStringLiteral("A01"));
    width = s.TextWidth(QStringLiteral("A01"));
    height = s.TextHeight(QStringLiteral("A01"));
  });
  const QRect cell(5, 6, width, height);
  for (const auto &[x, y] : Drawn(image))
    EXPECT_TRUE(cell.contains(x, y)) << x << "," << y;
  EXPECT_EQ(At(image, cell.left(), cell.top()), 0x00FFFFu);
  EXPECT_EQ(At(image, cell.right(), cell.bottom()), 0x00FFFFu);
  EXPECT_EQ(int(Drawn(image).size()), width * height);
}

void Grid(Surface &s, int w, int h, double rowPitch, int numberPos, const QString &mark,
          double ratio, const FontSpec &font) {
  DrawHexGrid(s, 9999, 9999, HexLayout::FlatOdd, rowPitch * 0.8660254037844386, rowPitch, w, h, font, numberPos,
              false, QStringLiteral("A,B...Z,AA,AB..."), QStringLiteral("01,02..."),
              QString(), 0, 0, mark, ratio, PenStyle::Solid);
}

TEST(RasterSurfaceSheet, HexCornersAreDrawnAndTheCentreIsLeftWhite) {
  const QImage image = Paint(100, 80, [](Surface &s) {
    DrawHexGrid(s, 9999, 9999, HexLayout::FlatOdd, 27.712812921102035, 32, 100, 80, Font(-9), kNoNumbers, false,
                QString(), QString(), QString(), 0, 0, QString(), 0, PenStyle::Solid);
  });
  for (auto [x, y] : {std::pair{0, 16}, {9, 0}, {28, 0}, {37, 16}, {28, 32}, {9, 32}})
    EXPECT_EQ(At(image, x, y), 0x000000u) << x << "," << y;
  EXPECT_EQ(At(image, 18, 16), 0xFFFFFFu);
}

// Drawing a sheet in pieces, each with its own origin, gives the picture of
// one drawing into the whole image: lines, ellipses and text that cross the
// pieces' borders included.
TEST(RasterSurfaceSheet, PiecesAddUpToTheWholeDrawing) {
  constexpr int W = 260, H = 190;
  auto scene = [](Surface &s) {
    Grid(s, W, H, 32, kNumbersBelow, kMarkFilledCircle, 0.5, Font(-9));
    Grid(s, W, H, 52, kNumbersCentre, kMarkOpenCircle, 0.7, Font(-15, true));
    Grid(s, W, H, 70, kNumbersAbove, kMarkStar, 0.8, Font(11));
    std::mt19937 random(3);
    std::uniform_int_distribution<int> coord(-300, 600), width(0, 3), colour(0, 0xFFFFFF);
    for (int i = 0; i < 40; ++i) {
      s.SetPenWidth(width(random));
      s.SetPenColor(Rgb(colour(random)));
      s.MoveTo(coord(random), coord(random));
      s.LineTo(coord(random), coord(random));
      s.SetBrushColor(Rgb(colour(random)));
      s.SetBrushStyle(i % 2 ? BrushStyle::Solid : BrushStyle::Clear);
      s.Ellipse(coord(random) / 2, coord(random) / 2, coord(random) / 2, coord(random) / 2);
    }
    s.SetFontColor(0x336699);
    s.TextOut(100, 95, QStringLiteral("ＭＳ Ｐゴシック"));
  };
  const QImage whole = Paint(W, H, scene);
  ASSERT_GT(Drawn(whole).size(), size_t(W * H / 4));

  for (const QSize piece : {QSize(W, 1), QSize(W, 7), QSize(W, 13), QSize(W, 64), QSize(70, 50)}) {
    QImage assembled = White(W, H);
    for (int top = 0; top < H; top += piece.height()) {
      for (int left = 0; left < W; left += piece.width()) {
        const QImage part = Paint(piece.width(), piece.height(), scene, QPoint(left, top));
        for (int y = 0; y < part.height() && top + y < H; ++y)
          for (int x = 0; x < part.width() && left + x < W; ++x)
            assembled.setPixel(left + x, top + y, part.pixel(x, y));
      }
    }
    EXPECT_EQ(assembled, whole) << piece.width() << " x " << piece.height();
  }
}

// A grey image holds the level that every channel of the 32-bit drawing
// holds, for everything a sheet in greys draws: thin and wide lines (crisp
// and antialiased), translucent greys, filled and open ellipses, text on a
// clear and on a solid brush, all cut by the image's edges.
TEST(RasterSurfaceGrey, HoldsTheLevelOfEveryChannelOfTheColourDrawing) {
  constexpr int W = 230, H = 170;
  const std::vector<Rgb> greys = {kBlack, 0x808080, 0x202020, 0xC0C0C0, 0x7F404040};
  auto scene = [&](Surface &s) {
    Grid(s, W, H, 32, kNumbersBelow, kMarkFilledCircle, 0.5, Font(-9));
    Grid(s, W, H, 21, kNumbersCentre, kMarkOpenCircle, 0.7, Font(-15, true));
    std::mt19937 random(5);
    std::uniform_int_distribution<int> coord(-100, 330), width(0, 3), pick(0, 4);
    for (int i = 0; i < 30; ++i) {
      if (i % 3 == 0)
        s.SetTruePenWidth(0.5 + i / 7.0);
      else
        s.SetPenWidth(width(random));
      s.SetPenColor(greys[std::size_t(pick(random))]);
      s.MoveTo(coord(random), coord(random));
      s.LineTo(coord(random), coord(random));
      s.SetBrushColor(greys[std::size_t(pick(random))]);
      s.SetBrushStyle(i % 2 ? BrushStyle::Solid : BrushStyle::Clear);
      s.Ellipse(coord(random), coord(random), coord(random), coord(random));
      s.SetFontColor(greys[std::size_t(pick(random))]);
      s.TextOut(coord(random) / 2, coord(random) / 2, QStringLiteral("B12 ＭＳ"));
    }
  };
  const QImage colour = Paint(W, H, scene);
  QImage grey(W, H, QImage::Format_Grayscale8);
  grey.fill(0xFF);
  {
    RasterSurface s(grey, 96);
    scene(s);
  }
  std::set<int> levels;
  for (int y = 0; y < H; ++y)
    for (int x = 0; x < W; ++x) {
      const QRgb c = colour.pixel(x, y);
      ASSERT_EQ(qRed(c), qBlue(c));
      ASSERT_EQ(qGreen(c), qBlue(c));
      ASSERT_EQ(int(grey.constScanLine(y)[x]), qBlue(c)) << x << "," << y;
      levels.insert(qBlue(c));
    }
  EXPECT_GT(levels.size(), 40u); // antialiased text and lines, not just black
}

} // namespace
} // namespace tavolin
