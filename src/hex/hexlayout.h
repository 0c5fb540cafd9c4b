#pragma once
// The four offset layouts of a hex sheet, and the geometry of one layout as
// a small value with pure coordinate functions: where a hex's corners,
// centre, label and mark lie, and how far a sheet reaches.
//
// Flat-topped hexes stand in columns and every other column lies half a hex
// lower; pointy-topped hexes lie in rows and every other row lies half a hex
// to the right. The axis along which the lines of hexes follow each other
// (x for columns, y for rows) is the stagger axis; the other one is across.
// Along the stagger axis a hex is 4/3 steps long, across it one pitch wide,
// and a shifted line lies half a pitch further across. Every function works
// in these two axes and turns the result into x and y in one place, so that
// a layout is data and not a branch in every caller.

#include "numeric.h"

#include <QString>
#include <array>
#include <optional>

namespace tavolin {

enum class HexLayout {
  FlatOdd,    // columns 1, 3, 5... half a hex lower (the sheet's first layout)
  FlatEven,   // columns 0, 2, 4... half a hex lower
  PointyOdd,  // rows 1, 3, 5... half a hex to the right
  PointyEven, // rows 0, 2, 4... half a hex to the right
};

inline constexpr std::array<HexLayout, 4> kHexLayouts = {
    HexLayout::FlatOdd, HexLayout::FlatEven, HexLayout::PointyOdd,
    HexLayout::PointyEven};

// "flat-odd", "flat-even", "pointy-odd", "pointy-even".
QString HexLayoutName(HexLayout layout);
// The layout of one of those names, exactly; nothing for any other text.
std::optional<HexLayout> HexLayoutNamed(const QString &name);

inline bool IsPointy(HexLayout layout) {
  return layout == HexLayout::PointyOdd || layout == HexLayout::PointyEven;
}

// A point or a box in surface units, exact (not yet rounded).
struct HexPoint {
  Extended x, y;
};
struct HexBox {
  Extended left, top, right, bottom;
};

// The two distances of a layout at a pitch (the distance between the
// centres of neighbouring hexes): the step between neighbouring columns (x)
// and between neighbouring rows (y). For flat hexes the row step is the
// pitch and the column step tan 30 x 3/2 of it; for pointy hexes the other
// way round. The caller computes both lengths, each in the units of its
// axis, as it always has; this only says which goes where.
struct HexSteps {
  Extended col; // x
  Extended row; // y
};
inline HexSteps StepsOf(HexLayout layout, Extended pitchX, Extended pitchY,
                        Extended staggerX, Extended staggerY) {
  return IsPointy(layout) ? HexSteps{pitchX, staggerY} : HexSteps{staggerX, pitchY};
}

// The constants along the stagger axis, in steps from a line's start: the
// hex's near corner, the two corners of its near side, the two corners of
// its far side, its far corner; and across it, in pitches from the line's
// start (a shifted line adds 1/2): the near side, the middle, the far side.
inline constexpr Extended kAlongNear = 0;
inline constexpr Extended kAlongNearSide = kOneThird;
inline constexpr Extended kAlongCentre = kTwoThirds;
inline constexpr Extended kAlongFarSide = 1;
inline constexpr Extended kAlongFar = kFourThirds;
inline constexpr Extended kAcrossNear = 0;
inline constexpr Extended kAcrossCentre = 0.5L;
inline constexpr Extended kAcrossFar = 1;

struct HexGeometry {
  HexLayout layout = HexLayout::FlatOdd;
  Extended colStep = 0; // x distance between neighbouring columns
  Extended rowStep = 0; // y distance between neighbouring rows

  bool Pointy() const { return IsPointy(layout); }
  Extended AlongStep() const { return Pointy() ? rowStep : colStep; }
  Extended AcrossStep() const { return Pointy() ? colStep : rowStep; }
  // Whether line n along the stagger axis (a column of flat hexes, a row of
  // pointy ones) lies half a pitch further across.
  bool Shifted(long long n) const {
    const bool odd = n % 2 != 0;
    return layout == HexLayout::FlatOdd || layout == HexLayout::PointyOdd ? odd : !odd;
  }
  // Coordinate n + k steps along the stagger axis: n + k is formed first,
  // then multiplied, as every coordinate of the sheet is.
  Extended Along(long long n, Extended k) const {
    return (Extended(n) + k) * AlongStep();
  }
  // Coordinate n + k pitches across, half a pitch more in a shifted line.
  Extended Across(long long n, bool shifted, Extended k) const {
    return (Extended(n) + (shifted ? k + 0.5L : k)) * AcrossStep();
  }
  // A point given along and across, as x and y.
  HexPoint Place(Extended along, Extended across) const {
    return Pointy() ? HexPoint{across, along} : HexPoint{along, across};
  }

  // The line of hex (col, row) along the stagger axis, and its index across.
  long long LineOf(long long col, long long row) const { return Pointy() ? row : col; }
  long long IndexInLine(long long col, long long row) const { return Pointy() ? col : row; }

  // The centre of hex (col, row).
  HexPoint Centre(long long col, long long row) const;
  // Its six corners, going round from the near corner on the stagger axis
  // over the near side's corner with the smaller across coordinate (flat:
  // left, top-left, top-right, right, bottom-right, bottom-left; pointy:
  // top, top-right... read with x and y exchanged: top, upper-left,
  // lower-left, bottom, lower-right, upper-right).
  std::array<HexPoint, 6> Corners(long long col, long long row) const;
  // The box of the hex's corners.
  HexBox Extent(long long col, long long row) const;

  // Where a label goes, as the renderer places it: a text cell of height h
  // stands with its bottom on `bottom` less the lift; the lift is h for
  // labels below, `band` for labels above (so that the cell's top lies on
  // bottom - band) and (h + band) / 2 for centred ones; its horizontal
  // centre is `centreX`. Flat hexes use the whole hex, bottom edge to top
  // edge; pointy hexes the band between the lines through their slanted
  // edges' midpoints, half a row step either side of the centre, where the
  // hex is still half a pitch wide and a label clears a centre mark of up
  // to half the hex.
  struct LabelBand {
    Extended centreX;
    Extended bottom;
    Extended band;
  };
  LabelBand LabelPlace(long long col, long long row) const;

  // The centre mark's circle at ratio 1 passes through the six corners: its
  // radius is the side, 2/3 of a step along the stagger axis. (The star's
  // arms reach the six edges' midpoints: one arm across the stagger axis,
  // half a pitch each way, and two slanted ones, half a step along and a
  // quarter pitch across.)
  Extended MarkRadius() const { return AlongStep() * 2 / 3; }

  // The box that the hexes of a sheet of cols x rows cover (at least one
  // of each), from the sheet's origin: what its edges ink, before the pen's
  // width. The labels and marks keep inside their hexes at the ratios and
  // lines the renderer uses.
  HexBox SheetExtent(int cols, int rows) const;
  // The frame a file gives such a sheet: (cols + 1) column steps across by
  // (rows + 1) row steps down, which holds SheetExtent in every layout.
  HexPoint SheetFrame(int cols, int rows) const;
};

} // namespace tavolin
