#include "hexgrid.h"

#include "hexnumber.h"
#include "numeric.h"

#include <algorithm>
#include <climits>
#include <vector>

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

// The mark's sizes in extended precision, never rounded themselves: r is the
// circle's radius, a, b and c the star's half strokes.
struct MarkSizes {
  Extended r, a, b, c;

  MarkSizes(Extended cp, Extended rp, Extended ratio)
      : r((ratio * 2 / 3) * cp), a((ratio / 2) * rp), b(a / 2),
        c((ratio * cp) / 2) {}
};

// Every coordinate along the stagger axis of the hexes of line j (a column
// of flat hexes, a row of pointy ones). Each one depends on j and the step
// alone, so a line's values serve every hex of it; each line still computes
// its own points from its own index (a corner shared with the next line may
// round differently there).
struct Line {
  bool shifted;
  bool last; // the last line of the sheet
  int lx, tlx, trx, rx; // near corner, near side, far side, far corner
  int cx;               // the centre, as the marks use it
  int circleLeft = 0, circleRight = 0; // the circle's box
  int starLeft = 0, starRight = 0;     // the slanted strokes' ends
  QString number;                      // the line's part of its labels
  bool numbered = false;

  Line(const HexGeometry &g, int j, Extended cp, Extended limit, int maxLines,
       Mark mark, const MarkSizes &m) {
    shifted = g.Shifted(j);
    last = Extended(Round((Extended(j) + 1) * cp)) > limit ||
           (long long)j + 1 >= maxLines;
    lx = Coord(g.Along(j, kAlongNear));
    tlx = Coord(g.Along(j, kAlongNearSide));
    trx = Coord(g.Along(j, kAlongFarSide));
    rx = Coord(g.Along(j, kAlongFar));
    cx = Coord(g.Along(j, kAlongCentre));
    if (mark == Mark::FilledCircle || mark == Mark::OpenCircle) {
      circleLeft = Coord(cx - m.r);
      circleRight = Coord(cx + m.r + 1);
    } else if (mark == Mark::Star) {
      starLeft = Coord(cx - m.c);
      starRight = Coord(cx + m.c);
    }
  }
};

// Every coordinate across the stagger axis of the hexes with index i in the
// shifted or the unshifted lines; each depends on i and the pitch alone.
struct Across {
  int top, mid, bottom; // near side, the middle corners, far side
  int cy;               // the centre, as the marks use it
  int circleTop = 0, circleBottom = 0;
  int strokeFrom = 0, strokeTo = 0; // the stroke across: cy + a to cy - a
  int slantFrom = 0, slantTo = 0;   // the slanted strokes: cy - b to cy + b

  Across(const HexGeometry &g, int i, bool shifted, Mark mark, const MarkSizes &m) {
    top = Coord(g.Across(i, shifted, kAcrossNear));
    mid = Coord(g.Across(i, shifted, kAcrossCentre));
    bottom = Coord(g.Across(i, shifted, kAcrossFar));
    cy = mid;
    if (mark == Mark::FilledCircle || mark == Mark::OpenCircle) {
      circleTop = Coord(cy - m.r);
      circleBottom = Coord(cy + m.r + 1);
    } else if (mark == Mark::Star) {
      strokeFrom = Coord(cy + m.a);
      strokeTo = Coord(cy - m.a);
      slantFrom = Coord(cy - m.b);
      slantTo = Coord(cy + m.b);
    }
  }
};

// The surface seen along and across the stagger axis: flat hexes draw as
// they are, pointy ones with x and y exchanged.
class StaggeredSurface {
public:
  StaggeredSurface(Surface &s, bool pointy) : s_(s), pointy_(pointy) {}
  void MoveTo(int along, int across) {
    pointy_ ? s_.MoveTo(across, along) : s_.MoveTo(along, across);
  }
  void LineTo(int along, int across) {
    pointy_ ? s_.LineTo(across, along) : s_.LineTo(along, across);
  }
  void Ellipse(int along1, int across1, int along2, int across2) {
    pointy_ ? s_.Ellipse(across1, along1, across2, along2)
            : s_.Ellipse(along1, across1, along2, across2);
  }

private:
  Surface &s_;
  bool pointy_;
};

// The edges of hex i of line j, named as for a flat hex (left corner L,
// top-left TL...). Every edge two hexes share is drawn by one of them: an
// unshifted hex leaves its near-side edges to the shifted lines beside it
// (but in the first line and the first hexes across), a shifted hex its
// upper-left edge to the unshifted line before it (but in the first line).
// Only the top of a shifted hex after the first across is drawn twice in
// the first layout, whose files stay as they always were.
void DrawEdges(StaggeredSurface &s, const Line &c, const Across &r, int i, int j,
               bool redrawShiftedTops) {
  if (c.shifted) {
    if (j == 0) {
      s.MoveTo(c.lx, r.mid);
      s.LineTo(c.tlx, r.top);
    }
    if (i == 0 || redrawShiftedTops) {
      if (j != 0)
        s.MoveTo(c.tlx, r.top);
      s.LineTo(c.trx, r.top);
    } else {
      s.MoveTo(c.trx, r.top);
    }
    s.LineTo(c.rx, r.mid);
    s.MoveTo(c.lx, r.mid);
    s.LineTo(c.tlx, r.bottom);
    s.LineTo(c.trx, r.bottom);
    s.LineTo(c.rx, r.mid);
    return;
  }
  if (i == 0) {
    s.MoveTo(c.lx, r.mid);
    s.LineTo(c.tlx, r.top);
    s.LineTo(c.trx, r.top);
    s.LineTo(c.rx, r.mid);
  } else {
    if (j == 0) {
      s.MoveTo(c.lx, r.mid);
      s.LineTo(c.tlx, r.top);
    }
    if (c.last) {
      s.MoveTo(c.trx, r.top);
      s.LineTo(c.rx, r.mid);
    }
  }
  s.MoveTo(c.lx, r.mid);
  if (j == 0)
    s.LineTo(c.tlx, r.bottom);
  else
    s.MoveTo(c.tlx, r.bottom);
  s.LineTo(c.trx, r.bottom);
  s.LineTo(c.rx, r.mid);
}

void DrawMark(Surface &surface, StaggeredSurface &s, Mark mark, const Line &c,
              const Across &r, Rgb color) {
  if (mark == Mark::FilledCircle || mark == Mark::OpenCircle) {
    surface.SetBrushColor(color);
    surface.SetBrushStyle(mark == Mark::FilledCircle ? BrushStyle::Solid
                                                     : BrushStyle::Clear);
    s.Ellipse(c.circleLeft, r.circleTop, c.circleRight, r.circleBottom);
  } else if (mark == Mark::Star) {
    s.MoveTo(c.cx, r.strokeFrom);
    s.LineTo(c.cx, r.strokeTo);
    s.MoveTo(c.starLeft, r.slantFrom);
    s.LineTo(c.starRight, r.slantTo);
    s.MoveTo(c.starRight, r.slantFrom);
    s.LineTo(c.starLeft, r.slantTo);
  }
}

} // namespace

void DrawHexGrid(Surface &surface, int maxCols, int maxRows, HexLayout layout,
                 double colPitch, double rowPitch, double limitX, double limitY,
                 const FontSpec &numberFont, int numberPos, bool yxOrder,
                 const QString &xType, const QString &yType,
                 const QString &separator, int colBase, int rowBase,
                 const QString &markKind, double markRatio,
                 PenStyle hexPenStyle, const GridLook &look) {
  DrawHexGridRows(surface, 0, INT_MAX, maxCols, maxRows, layout, colPitch,
                  rowPitch,
                  limitX, limitY, numberFont, numberPos, yxOrder, xType, yType,
                  separator, colBase, rowBase, markKind, markRatio,
                  hexPenStyle, look);
}

void DrawHexGridRows(Surface &surface, int firstRow, int lastRow, int maxCols,
                     int maxRows, HexLayout layout, double colPitch, double rowPitch,
                     double limitX, double limitY, const FontSpec &numberFont,
                     int numberPos, bool yxOrder, const QString &xType,
                     const QString &yType, const QString &separator,
                     int colBase, int rowBase, const QString &markKind,
                     double markRatio, PenStyle hexPenStyle,
                     const GridLook &look) {
  DrawHexGridWindow(surface, firstRow, lastRow, 0, INT_MAX, maxCols, maxRows,
                    layout, colPitch, rowPitch, limitX, limitY, numberFont, numberPos,
                    yxOrder, xType, yType, separator, colBase, rowBase,
                    markKind, markRatio, hexPenStyle, look);
}

void DrawHexGridWindow(Surface &surface, int firstRow, int lastRow,
                       int firstCol, int lastCol, int maxCols, int maxRows,
                       HexLayout layout, double colPitch, double rowPitch,
                       double limitX, double limitY,
                       const FontSpec &numberFont, int numberPos, bool yxOrder,
                       const QString &xType, const QString &yType,
                       const QString &separator, int colBase, int rowBase,
                       const QString &markKind, double markRatio,
                       PenStyle hexPenStyle, const GridLook &look) {
  Surface &s = surface;
  const HexGeometry g{layout, colPitch, rowPitch};
  const bool pointy = g.Pointy();
  StaggeredSurface staggered(s, pointy);
  // The sheet is drawn line by line along the stagger axis (j, the inner
  // loop) for every index across it (i, the outer loop): rows of columns for
  // flat hexes, columns of rows for pointy ones.
  const Extended cp = g.AlongStep(), rp = g.AcrossStep(), ratio = markRatio;
  const double limitAlong = pointy ? limitY : limitX;
  const double limitAcross = pointy ? limitX : limitY;
  const int maxLines = pointy ? maxRows : maxCols;
  const int maxAcross = pointy ? maxCols : maxRows;
  const int firstLine = pointy ? firstRow : firstCol;
  const int lastLine = pointy ? lastRow : lastCol;
  const int firstAcross = pointy ? firstCol : firstRow;
  const int lastAcross = pointy ? lastCol : lastRow;
  const QString &lineType = pointy ? yType : xType;
  const QString &acrossType = pointy ? xType : yType;
  const int lineBase = pointy ? rowBase : colBase;
  const int acrossBase = pointy ? colBase : rowBase;
  const bool redrawShiftedTops = layout == HexLayout::FlatOdd;

  const Mark mark = MarkOf(markKind);
  const MarkSizes sizes(cp, rp, ratio);
  // Marks of their own colour switch the pen for each mark and back; with
  // one colour for both the pen is set once, as it always was.
  const bool markPen = mark != Mark::None && look.markColor != look.lineColor;

  s.SetPenColor(look.lineColor);
  if (look.lineWidth > 0)
    s.SetTruePenWidth(look.lineWidth);
  else
    s.SetPenWidth(0);
  s.SetFont(numberFont);
  s.SetFontColor(look.textColor);

  // Every label's band is as high as every other's.
  const Extended band = g.LabelPlace(0, 0).band;
  int lift = 0;
  if (numberPos == kNumbersBelow) {
    lift = s.TextHeight(kHeightSample);
  } else if (numberPos == kNumbersAbove) {
    lift = Coord(band);
  } else if (numberPos == kNumbersCentre) {
    const int h = s.TextHeight(kHeightSample);
    lift = Coord((h + band) / 2);
  }

  // The window's first line, when the sheet has it: line k > 0 exists when
  // Round(k * step) <= the limit along and k < the lines' count.
  const int line0 = std::max(firstLine, 0);
  if (line0 > lastLine ||
      (line0 > 0 && (Extended(Round(Extended(line0) * cp)) > Extended(limitAlong) ||
                     line0 >= maxLines)))
    return;
  // Filled in by the first index across drawn, line by line as it reaches
  // them.
  std::vector<Line> lines;
  QString label;
  for (int i = std::max(firstAcross, 0); i <= lastAcross; ++i) {
    // Index k > 0 across exists when Round(k * pitch) <= the limit across
    // and k < the count across; both tests grow with k, so the first that
    // fails ends the sheet.
    if (i > 0 && (Extended(Round(Extended((long long)i) * rp)) >
                      Extended(limitAcross) ||
                  (long long)i >= maxAcross))
      break;
    const Across across[2] = {Across(g, i, false, mark, sizes),
                              Across(g, i, true, mark, sizes)};
    // Labels are made of a row part and a column part, each made once
    // (HexLabel's parts, joined the same way).
    const QString acrossNumber =
        numberPos > 0 ? HexNumberText(acrossBase + i, acrossType) : QString();
    for (int j = line0;; ++j) {
      const std::size_t at = std::size_t(j - line0);
      if (at == lines.size())
        lines.emplace_back(g, j, cp, Extended(limitAlong), maxLines, mark, sizes);
      Line &c = lines[at];
      const Across &r = across[c.shifted];

      s.SetPenStyle(hexPenStyle);
      if (markPen)
        s.SetPenColor(look.lineColor);
      DrawEdges(staggered, c, r, i, j, redrawShiftedTops);

      s.SetBrushStyle(BrushStyle::Clear);
      if (numberPos > 0) {
        if (!c.numbered) {
          c.number = HexNumberText(lineBase + j, lineType);
          c.numbered = true;
        }
        const QString &colNumber = pointy ? acrossNumber : c.number;
        const QString &rowNumber = pointy ? c.number : acrossNumber;
        // Built in one buffer for every hex: a dense sheet has tens of
        // millions of labels.
        const QString &first = yxOrder ? rowNumber : colNumber;
        const QString &last = yxOrder ? colNumber : rowNumber;
        label.resize(first.size() + separator.size() + last.size());
        QChar *out = label.data();
        out = std::copy(first.begin(), first.end(), out);
        out = std::copy(separator.begin(), separator.end(), out);
        std::copy(last.begin(), last.end(), out);
        const int w = s.TextWidth(label);
        const HexGeometry::LabelBand place =
            pointy ? g.LabelPlace(i, j) : g.LabelPlace(j, i);
        s.TextOut(Coord(place.centreX - Extended(w - 1) / 2),
                  Coord(place.bottom) - lift, label);
      }
      s.SetPenStyle(PenStyle::Solid);
      if (markPen)
        s.SetPenColor(look.markColor);
      DrawMark(s, staggered, mark, c, r, look.markColor);

      if (c.last || j == lastLine)
        break;
    }
    if (i == lastAcross)
      break;
  }
}

} // namespace tavolin
