#pragma once
// The hex grid renderer: one complete sheet (edges, numbers, centre marks)
// onto one surface, in any of the four layouts (hexlayout.h says where each
// point of a hex lies). Every coordinate is worked out in extended precision
// and rounded half to even once, where it is handed to the surface.

#include "hexlayout.h"
#include "numberfont.h"
#include "surface.h"

#include <QString>

namespace tavolin {

// Number positions.
inline constexpr int kNoNumbers = 0;
inline constexpr int kNumbersBelow = 1;
inline constexpr int kNumbersAbove = 2;
inline constexpr int kNumbersCentre = 3;

// The centre marks, compared exactly; any other text draws no mark.
inline const QString kMarkFilledCircle = QStringLiteral("●");
inline const QString kMarkOpenCircle = QStringLiteral("○");
inline const QString kMarkStar = QStringLiteral("＊");

// The colours and the pen of one drawing. The defaults are the design's:
// black, and the thinnest line the surface draws (pen width 0).
struct GridLook {
  Rgb lineColor = kBlack; // the hex edges
  Rgb textColor = kBlack; // the numbers
  Rgb markColor = kBlack; // the centre marks, outline and inside
  // The width of edges and mark outlines in surface units, fractions
  // included; 0 keeps the thinnest line.
  double lineWidth = 0;

  bool operator==(const GridLook &) const = default;
};

// Draws rows top to bottom and columns left to right from the origin. Row 0
// and column 0 are always drawn; column k > 0 when Round(k * colPitch) <=
// limitX and k < maxCols, row k > 0 likewise with rowPitch, limitY, maxRows.
// colPitch is the x distance between neighbouring columns, rowPitch the y
// distance between neighbouring rows (HexSteps); both must be greater than
// 0. Column 0 row 0 is the top-left hex and has the first number; the
// column number counts along x, the row number along y, in every layout.
// The renderer validates nothing.
void DrawHexGrid(Surface &surface, int maxCols, int maxRows, HexLayout layout,
                 double colPitch, double rowPitch, double limitX, double limitY,
                 const FontSpec &numberFont, int numberPos, bool yxOrder,
                 const QString &xType, const QString &yType,
                 const QString &separator, int colBase, int rowBase,
                 const QString &markKind, double markRatio,
                 PenStyle hexPenStyle, const GridLook &look = GridLook());

// Rows firstRow to lastRow of the sheet that DrawHexGrid draws with the same
// arguments (rows the sheet does not have are left out): the same set-up,
// then those rows' operations, identical and in the same order. A surface
// that shows only part of the sheet can draw just the rows that reach it.
void DrawHexGridRows(Surface &surface, int firstRow, int lastRow, int maxCols,
                     int maxRows, HexLayout layout, double colPitch, double rowPitch,
                     double limitX, double limitY, const FontSpec &numberFont,
                     int numberPos, bool yxOrder, const QString &xType,
                     const QString &yType, const QString &separator,
                     int colBase, int rowBase, const QString &markKind,
                     double markRatio, PenStyle hexPenStyle,
                     const GridLook &look = GridLook());

// Rows firstRow to lastRow and columns firstCol to lastCol of the same
// sheet: the same set-up, then the operations the whole sheet draws for the
// hexes of that window, identical and in the same order. An edge two hexes
// share is drawn by one of them only, so a surface that shows a small part
// of a large sheet draws the hexes that reach it and one more all round.
void DrawHexGridWindow(Surface &surface, int firstRow, int lastRow,
                       int firstCol, int lastCol, int maxCols, int maxRows,
                       HexLayout layout, double colPitch, double rowPitch, double limitX,
                       double limitY, const FontSpec &numberFont,
                       int numberPos, bool yxOrder, const QString &xType,
                       const QString &yType, const QString &separator,
                       int colBase, int rowBase, const QString &markKind,
                       double markRatio, PenStyle hexPenStyle,
                       const GridLook &look = GridLook());

} // namespace tavolin
