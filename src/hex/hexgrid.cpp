#include "hexgrid.h"

#include "hexnumber.h"
#include "numeric.h"

namespace tavolin {

namespace {

// Sample text whose cell height stands for every label.
const QString kHeightSample = QStringLiteral("0123456789ABCDEF");

int Coord(Extended v) { return int(Round(v)); }

enum class Mark { None, FilledCircle, OpenCircle, Star };

Mark MarkOf(const QString &kind) {
  if (kind == kMarkFilledCircle)
    return Mark::FilledCircle;
  if (kind == kMarkOpenCircle)
    return Mark::OpenCircle;
  if (kind == kMarkStar)
    return Mark::Star;
  return Mark::None;
}

// The rounded points of one hex. x in units of the column pitch, y in units
// of the row pitch; each hex computes its own points from its own indices.
struct HexPoints {
  int lx, ly, tlx, tly, trx, try_, rx, ry, brx, bry, blx, bly;

  HexPoints(int i, int j, Extended cp, Extended rp) {
    const Extended x = j, y = i;
    const bool odd = j % 2 != 0;
    const Extended top = odd ? y + 0.5L : y;
    const Extended mid = odd ? y + 1 : y + 0.5L;
    const Extended bottom = odd ? y + 1.5L : y + 1;
    lx = Coord(x * cp);
    ly = Coord(mid * rp);
    tlx = Coord((x + kOneThird) * cp);
    tly = Coord(top * rp);
    trx = Coord((x + 1) * cp);
    try_ = tly;
    rx = Coord((x + kFourThirds) * cp);
    ry = ly;
    brx = trx;
    bry = Coord(bottom * rp);
    blx = tlx;
    bly = bry;
  }
};

void DrawEdges(Surface &s, const HexPoints &p, int i, int j, bool lastColumn) {
  if (j % 2 != 0) {
    s.MoveTo(p.tlx, p.tly);
    s.LineTo(p.trx, p.try_);
    s.LineTo(p.rx, p.ry);
    s.MoveTo(p.lx, p.ly);
    s.LineTo(p.blx, p.bly);
    s.LineTo(p.brx, p.bry);
    s.LineTo(p.rx, p.ry);
    return;
  }
  if (i == 0) {
    s.MoveTo(p.lx, p.ly);
    s.LineTo(p.tlx, p.tly);
    s.LineTo(p.trx, p.try_);
    s.LineTo(p.rx, p.ry);
  } else {
    if (j == 0) {
      s.MoveTo(p.lx, p.ly);
      s.LineTo(p.tlx, p.tly);
    }
    if (lastColumn) {
      s.MoveTo(p.trx, p.try_);
      s.LineTo(p.rx, p.ry);
    }
  }
  s.MoveTo(p.lx, p.ly);
  if (j == 0)
    s.LineTo(p.blx, p.bly);
  else
    s.MoveTo(p.blx, p.bly);
  s.LineTo(p.brx, p.bry);
  s.LineTo(p.rx, p.ry);
}

void DrawMark(Surface &s, Mark mark, int cx, int cy, Extended cp, Extended rp,
              Extended ratio) {
  if (mark == Mark::FilledCircle || mark == Mark::OpenCircle) {
    s.SetBrushColor(kBlack);
    s.SetBrushStyle(mark == Mark::FilledCircle ? BrushStyle::Solid
                                               : BrushStyle::Clear);
    const Extended r = (ratio * 2 / 3) * cp;
    s.Ellipse(Coord(cx - r), Coord(cy - r), Coord(cx + r + 1),
              Coord(cy + r + 1));
  } else if (mark == Mark::Star) {
    const Extended a = (ratio / 2) * rp;
    const Extended b = a / 2;
    const Extended c = (ratio * cp) / 2;
    s.MoveTo(cx, Coord(cy + a));
    s.LineTo(cx, Coord(cy - a));
    s.MoveTo(Coord(cx - c), Coord(cy - b));
    s.LineTo(Coord(cx + c), Coord(cy + b));
    s.MoveTo(Coord(cx + c), Coord(cy - b));
    s.LineTo(Coord(cx - c), Coord(cy + b));
  }
}

} // namespace

void DrawHexGrid(Surface &surface, int maxCols, int maxRows, double colPitch,
                 double rowPitch, double limitX, double limitY,
                 const FontSpec &numberFont, int numberPos, bool yxOrder,
                 const QString &xType, const QString &yType,
                 const QString &separator, int colBase, int rowBase,
                 const QString &markKind, double markRatio,
                 PenStyle hexPenStyle) {
  Surface &s = surface;
  const Extended cp = colPitch, rp = rowPitch, ratio = markRatio;
  const Mark mark = MarkOf(markKind);

  s.SetPenColor(kBlack);
  s.SetPenWidth(0);
  s.SetFont(numberFont);
  s.SetFontColor(kBlack);

  int lift = 0;
  if (numberPos == kNumbersBelow) {
    lift = s.TextHeight(kHeightSample);
  } else if (numberPos == kNumbersAbove) {
    lift = Coord(rp);
  } else if (numberPos == kNumbersCentre) {
    const int h = s.TextHeight(kHeightSample);
    lift = Coord((h + rp) / 2);
  }

  for (int i = 0;; ++i) {
    for (int j = 0;; ++j) {
      s.SetPenStyle(hexPenStyle);
      const bool lastColumn =
          Extended(Round((Extended(j) + 1) * cp)) > Extended(limitX) ||
          (long long)j + 1 >= maxCols;
      const bool odd = j % 2 != 0;
      const int cx = Coord((j + kTwoThirds) * cp);
      const int cy = Coord((odd ? Extended(i) + 1 : i + 0.5L) * rp);

      DrawEdges(s, HexPoints(i, j, cp, rp), i, j, lastColumn);

      s.SetBrushStyle(BrushStyle::Clear);
      if (numberPos > 0) {
        const QString label =
            HexLabel(yxOrder, colBase + j, rowBase + i, xType, yType, separator);
        const int w = s.TextWidth(label);
        const int x = Coord((j + kTwoThirds) * cp - Extended(w - 1) / 2);
        const int bottom = Coord((odd ? i + 1.5L : Extended(i) + 1) * rp);
        s.TextOut(x, bottom - lift, label);
      }
      s.SetPenStyle(PenStyle::Solid);
      DrawMark(s, mark, cx, cy, cp, rp, ratio);

      if (lastColumn)
        break;
    }
    const long long next = (long long)i + 1;
    if (Extended(Round(Extended(next) * rp)) > Extended(limitY) ||
        next >= maxRows)
      break;
  }
}

} // namespace tavolin
