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

// Every x coordinate of the hexes of column j. Each one depends on j and the
// column pitch alone, so a column's values serve every row; each column
// still computes its own points from its own index (a corner shared with the
// next column may round differently there).
struct Column {
  bool odd;
  bool last; // the last column of the sheet
  int lx, tlx, trx, rx; // left, top-left (= bottom-left), top-right, right
  int cx;               // the centre, as the marks use it
  int circleLeft = 0, circleRight = 0; // the circle's box
  int starLeft = 0, starRight = 0;     // the slanted strokes' ends
  int labelWidth = INT_MIN;            // the last label width seen, and its x
  int labelX = 0;
  QString number;                      // the column's part of its labels
  bool numbered = false;

  Column(int j, Extended cp, Extended limitX, int maxCols, Mark mark,
         const MarkSizes &m) {
    const Extended x = j;
    odd = j % 2 != 0;
    last = Extended(Round((Extended(j) + 1) * cp)) > limitX ||
           (long long)j + 1 >= maxCols;
    lx = Coord(x * cp);
    tlx = Coord((x + kOneThird) * cp);
    trx = Coord((x + 1) * cp);
    rx = Coord((x + kFourThirds) * cp);
    cx = Coord((j + kTwoThirds) * cp);
    if (mark == Mark::FilledCircle || mark == Mark::OpenCircle) {
      circleLeft = Coord(cx - m.r);
      circleRight = Coord(cx + m.r + 1);
    } else if (mark == Mark::Star) {
      starLeft = Coord(cx - m.c);
      starRight = Coord(cx + m.c);
    }
  }

  // Left edge of a label w units wide, centred on the unrounded centre.
  int LabelX(int j, Extended cp, int w) {
    if (w != labelWidth) {
      labelWidth = w;
      labelX = Coord((j + kTwoThirds) * cp - Extended(w - 1) / 2);
    }
    return labelX;
  }
};

// Every y coordinate of the hexes of row i in the even or the odd columns;
// each depends on i and the row pitch alone.
struct RowLine {
  int top, mid, bottom; // top corners, left and right corners, bottom corners
  int cy;               // the centre, as the marks use it
  int label;            // the bottom line the labels stand on
  int circleTop = 0, circleBottom = 0;
  int strokeFrom = 0, strokeTo = 0; // the vertical stroke: cy + a to cy - a
  int slantFrom = 0, slantTo = 0;   // the slanted strokes: cy - b to cy + b

  RowLine(int i, bool odd, Extended rp, Mark mark, const MarkSizes &m) {
    const Extended y = i;
    top = Coord((odd ? y + 0.5L : y) * rp);
    mid = Coord((odd ? y + 1 : y + 0.5L) * rp);
    bottom = Coord((odd ? y + 1.5L : y + 1) * rp);
    cy = Coord((odd ? Extended(i) + 1 : i + 0.5L) * rp);
    label = Coord((odd ? i + 1.5L : Extended(i) + 1) * rp);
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

void DrawEdges(Surface &s, const Column &c, const RowLine &r, int i, int j) {
  if (c.odd) {
    s.MoveTo(c.tlx, r.top);
    s.LineTo(c.trx, r.top);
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

void DrawMark(Surface &s, Mark mark, const Column &c, const RowLine &r,
              Rgb color) {
  if (mark == Mark::FilledCircle || mark == Mark::OpenCircle) {
    s.SetBrushColor(color);
    s.SetBrushStyle(mark == Mark::FilledCircle ? BrushStyle::Solid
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

void DrawHexGrid(Surface &surface, int maxCols, int maxRows, double colPitch,
                 double rowPitch, double limitX, double limitY,
                 const FontSpec &numberFont, int numberPos, bool yxOrder,
                 const QString &xType, const QString &yType,
                 const QString &separator, int colBase, int rowBase,
                 const QString &markKind, double markRatio,
                 PenStyle hexPenStyle, const GridLook &look) {
  DrawHexGridRows(surface, 0, INT_MAX, maxCols, maxRows, colPitch, rowPitch,
                  limitX, limitY, numberFont, numberPos, yxOrder, xType, yType,
                  separator, colBase, rowBase, markKind, markRatio,
                  hexPenStyle, look);
}

void DrawHexGridRows(Surface &surface, int firstRow, int lastRow, int maxCols,
                     int maxRows, double colPitch, double rowPitch,
                     double limitX, double limitY, const FontSpec &numberFont,
                     int numberPos, bool yxOrder, const QString &xType,
                     const QString &yType, const QString &separator,
                     int colBase, int rowBase, const QString &markKind,
                     double markRatio, PenStyle hexPenStyle,
                     const GridLook &look) {
  DrawHexGridWindow(surface, firstRow, lastRow, 0, INT_MAX, maxCols, maxRows,
                    colPitch, rowPitch, limitX, limitY, numberFont, numberPos,
                    yxOrder, xType, yType, separator, colBase, rowBase,
                    markKind, markRatio, hexPenStyle, look);
}

void DrawHexGridWindow(Surface &surface, int firstRow, int lastRow,
                       int firstCol, int lastCol, int maxCols, int maxRows,
                       double colPitch, double rowPitch, double limitX,
                       double limitY, const FontSpec &numberFont,
                       int numberPos, bool yxOrder, const QString &xType,
                       const QString &yType, const QString &separator,
                       int colBase, int rowBase, const QString &markKind,
                       double markRatio, PenStyle hexPenStyle,
                       const GridLook &look) {
  Surface &s = surface;
  const Extended cp = colPitch, rp = rowPitch, ratio = markRatio;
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

  int lift = 0;
  if (numberPos == kNumbersBelow) {
    lift = s.TextHeight(kHeightSample);
  } else if (numberPos == kNumbersAbove) {
    lift = Coord(rp);
  } else if (numberPos == kNumbersCentre) {
    const int h = s.TextHeight(kHeightSample);
    lift = Coord((h + rp) / 2);
  }

  // The window's first column, when the sheet has it: column k > 0 exists
  // when Round(k * colPitch) <= limitX and k < maxCols.
  const int col0 = std::max(firstCol, 0);
  if (col0 > lastCol ||
      (col0 > 0 && (Extended(Round(Extended(col0) * cp)) > Extended(limitX) ||
                    col0 >= maxCols)))
    return;
  // Filled in by the first row drawn, column by column as it reaches them.
  std::vector<Column> columns;
  QString label;
  for (int i = std::max(firstRow, 0); i <= lastRow; ++i) {
    // Row k > 0 exists when Round(k * rowPitch) <= limitY and k < maxRows;
    // both tests grow with k, so the first row that fails ends the sheet.
    if (i > 0 && (Extended(Round(Extended((long long)i) * rp)) >
                      Extended(limitY) ||
                  (long long)i >= maxRows))
      break;
    const RowLine rows[2] = {RowLine(i, false, rp, mark, sizes),
                             RowLine(i, true, rp, mark, sizes)};
    // Labels are made of a row part and a column part, each made once
    // (HexLabel's parts, joined the same way).
    const QString rowNumber =
        numberPos > 0 ? HexNumberText(rowBase + i, yType) : QString();
    for (int j = col0;; ++j) {
      const std::size_t at = std::size_t(j - col0);
      if (at == columns.size())
        columns.emplace_back(j, cp, Extended(limitX), maxCols, mark, sizes);
      Column &c = columns[at];
      const RowLine &r = rows[c.odd];

      s.SetPenStyle(hexPenStyle);
      if (markPen)
        s.SetPenColor(look.lineColor);
      DrawEdges(s, c, r, i, j);

      s.SetBrushStyle(BrushStyle::Clear);
      if (numberPos > 0) {
        if (!c.numbered) {
          c.number = HexNumberText(colBase + j, xType);
          c.numbered = true;
        }
        // Built in one buffer for every hex: a dense sheet has tens of
        // millions of labels.
        const QString &first = yxOrder ? rowNumber : c.number;
        const QString &last = yxOrder ? c.number : rowNumber;
        label.resize(first.size() + separator.size() + last.size());
        QChar *out = label.data();
        out = std::copy(first.begin(), first.end(), out);
        out = std::copy(separator.begin(), separator.end(), out);
        std::copy(last.begin(), last.end(), out);
        const int w = s.TextWidth(label);
        s.TextOut(c.LabelX(j, cp, w), r.label - lift, label);
      }
      s.SetPenStyle(PenStyle::Solid);
      if (markPen)
        s.SetPenColor(look.markColor);
      DrawMark(s, mark, c, r, look.markColor);

      if (c.last || j == lastCol)
        break;
    }
    if (i == lastRow)
      break;
  }
}

} // namespace tavolin
