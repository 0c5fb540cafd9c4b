#pragma once
// Every setting of one hex sheet. Each field carries the name of the main
// window's control that shows it; the window reads them afresh for every
// command, and the command line writes them at start-up.

#include "hex/numberfont.h"
#include "pitchlength.h"
#include "postersettings.h"
#include "sheetstyle.h"

#include <QString>
#include <array>
#include <optional>

namespace tavolin {

enum class OutputTarget { Printer, Metafile, Bitmap };

// The way round the printer's paper is used: as the user chose it, or as the
// program chooses (upright for one page, the way that needs fewer pages
// for a poster).
enum class PrintOrientation { Unchosen, Portrait, Landscape };

struct IntRange {
  int min;
  int max;
  int Clamp(long long v) const { return int(v < min ? min : v > max ? max : v); }
  bool Holds(long double v) const { return v >= min && v <= max; }
};

inline constexpr IntRange kPrtSizeRange{2, 10000};
inline constexpr IntRange kWmfSizeRange{2, 10000};
inline constexpr IntRange kWmfCountRange{0, 320};
// The printer's columns and rows: 0 and 0 fill one page; otherwise a sheet
// of that many over as many pages as it needs.
inline constexpr IntRange kPrtCountRange{0, 320};
inline constexpr IntRange kBmpHexSizeRange{4, 10000};
inline constexpr IntRange kBmpPixelRange{0, 32000};
inline constexpr IntRange kStarRange{0, 1000};
// The resolution written into a bitmap file (--dpi).
inline constexpr IntRange kBmpDpiRange{10, 4800};
// The columns and rows of a bitmap sized to its hexes (--hexes).
inline constexpr IntRange kBmpHexCountRange{1, 9999};

// Items of the mark list: the mark's character, an ideographic space, its name.
inline constexpr std::array<const char *, 3> kStarTypeItems = {
    "●　黒丸", "○　白丸", "＊　星"};
// Items of the separator list.
inline constexpr std::array<const char *, 7> kSeparatorItems = {
    "", ":", " ", "/", ".", ",", "-"};

struct SheetSettings {
  bool chkDrawHex = true;
  bool chkUseNum = false;
  int cmbXYFlg = 0;     // 0 XY, 1 YX
  int cmbUDFlg = 0;     // 0 below, 1 above, 2 centre
  int cmbXtype = 0;     // number type index 0..6
  int cmbYType = 0;
  QString cmbSep;
  FontSpec FntD;
  bool chkStar = false;
  int cmbStarType = 0;  // 0 filled circle, 1 open circle, 2 star
  int StarUpDown = 0;   // mark size in tenths of a percent, 0..1000
  OutputTarget OutPutTab = OutputTarget::Printer;
  int PrinterCombo = -1; // index in the printer list, -1 when none is chosen
  // The pitches are whole numbers from the positions; --pitch and the
  // window's fields also give decimals.
  double PrtSize = 25;
  int cmbPrtUnit = 0;   // 0 millimetres, 1 hundredths of an inch
  int PrtXSize = 0;     // columns; 0 with PrtYSize 0: the page filled
  int PrtYSize = 0;     // rows
  // Set by a named option or the print dialog.
  PrintOrientation PrtOrientation = PrintOrientation::Unchosen;
  QString wmfFileName;
  double wmfSize = 25;
  int cmbWMFunit = 0;
  int wmfXSize = 20;
  int WMFYSize = 26;
  QString BMPFileName;
  double BMPHexSize = 32;
  int BMPXSize = 640;
  int BMPYSize = 480;
  // The resolution the bitmap file states and its number font is sized
  // at; 0 states none and sizes the font at the screen's.
  int BMPDpi = 0;
  // Columns and rows whose bounding box is the bitmap, in place of
  // BMPXSize x BMPYSize; 0 and 0 when the width and height give the size.
  int BMPHexColumns = 0;
  int BMPHexRows = 0;
  // A --pitch read before the target it replaces the pitch of is known.
  std::optional<PitchLength> pitchOption;
  // The look beyond the window's panel, set by named options and the style
  // dialog.
  SheetStyle Style;
  // The split of a sheet over pages, set by named options.
  PosterSettings Poster;

  bool operator==(const SheetSettings &) const = default;
};

} // namespace tavolin
