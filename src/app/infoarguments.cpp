/*
 * Answers a request for help or the version from two fixed texts built into the program. The
 * function at the end compares the first argument with the known options, picks one text, writes
 * it to stdout and hands back an exit status. For anything else it hands back an empty optional,
 * and main goes on with its start. Main calls it before it looks for a display or creates a Qt
 * application, so the answer needs neither. The texts are plain constants that do not pass through
 * Tr, so they stay in English whatever language main has chosen.
 */
#include "infoarguments.h"

#include <cstdio>
#include <cstring>

namespace tavolin {

namespace {

// The literals are joined at compile time, so TAVOLIN_VERSION must expand to a quoted string; a
// bare number would not compile here.
constexpr const char kVersion[] = "tavolin " TAVOLIN_VERSION "\n";

// A raw string: line breaks, quotes and the backslashes at line ends are printed exactly as they
// stand, so the examples can be pasted into a shell. A closing parenthesis directly followed by a
// double quote would end the text early. The numbers are typed in by hand, not taken from the
// reader's constants: a change to kMinimumCount, to a range or to a default in
// commandlinereader.cpp has to be repeated here. The table starts at 2 because position 1 is /SET
// or /EXEC itself.
constexpr const char kUsage[] = R"(Usage: tavolin [--NAME=VALUE]... [/SET|/EXEC hex num order place xtype ytype
                sep mark size target name pitch x y [font [points [style]]]]
       tavolin --help | --version
       tavolin --calibrate QUEUE [ACROSS DOWN | reset]
       tavolin --calibration-page QUEUE

Draws hexagon grids for tabletop games. With no arguments, or with /SET, the
window opens (a display is needed). /EXEC makes the output and ends; it needs
no display. /SET and /EXEC take at least 15 arguments in all.

  2 hex     T draw the hex edges, F do not
  3 num     T number the hexes, F do not
  4 order   XY or YX: which number comes first
  5 place   D below, U above, C centre
  6 xtype   column number type: 01 001 1 A AA 0x0 0x00
  7 ytype   row number type, as xtype
  8 sep     text between the two numbers ("" for none)
  9 mark    0 none, 1 filled circle, 2 open circle, 3 star
 10 size    mark size in percent of the hex, 0 to 100 (12.5)
 11 target  PRN printer, WMF or EMF metafile, BMP bitmap
 12 name    printer (its whole name in any case, else any part of it) or
            file; the file's ending picks
            its kind: metafile .emf EMF, .pdf PDF, .svg SVG, else placeable
            WMF; bitmap .png PNG, else BMP
 13 pitch   distance between hex centres, a whole number: millimetres, or
            hundredths of an inch with i (25, 100i); pixels for BMP
 14 x       metafile: columns; BMP: width in pixels; printer: poster
            columns (0 0: one page filled with the grid)
 15 y       metafile: rows; BMP: height in pixels; printer: poster rows
 16 font    number font name
 17 points  number font size in whole points
 18 style   i italic, b bold, ib both

Sizes 13 to 15 and 17 are whole numbers (12.5 or 13.0 is not); one of 13
to 15 that is not gives its whole group the defaults. Each argument not
taken as written is named on standard error with the value used instead.

Named options, before /SET or /EXEC (the positions stay as they are):
  --line-width=W            width of the hex edges and mark outlines: 0.5mm,
                            1pt or 4px (a bitmap takes mm and pt at 96 pixels
                            per inch); default: the thinnest line
  --line-color=#RRGGBB      colour of the hex edges (#RRGGBBAA: translucent)
  --text-color=#RRGGBB      colour of the numbers
  --mark-color=#RRGGBB      colour of the centre marks
  --background=#RRGGBB|none colour of the sheet; none is transparent in PNG,
                            SVG and PDF (BMP, EMF and WMF stay white)
  --first-column=N          number of the first column (1 = 01 or A; 0 = 0
                            for the hexadecimal types)
  --first-row=N             number of the first row
  --layout=flat-odd|flat-even|pointy-odd|pointy-even
                            flat-topped hexes in columns, odd (1, 3, 5...)
                            or even (0, 2, 4...) columns half a hex lower;
                            or pointy-topped hexes in rows, odd or even rows
                            half a hex to the right (the virtual-tabletop
                            grids "Hexagonal Columns/Rows - Odd/Even");
                            default flat-odd
  --overlap=MM              posters: the strip neighbouring pages share,
                            0 to 50 mm; default 10
  --paper=A4|A3|A5|Letter|Legal|WxHmm
                            a .pdf metafile becomes a poster of such pages
                            (margins of 5 mm); for no other target
  --orientation=portrait|landscape
                            printer: the paper's way round for the page or
                            the poster; default: upright for a page, the
                            way that needs fewer pages for a poster

A poster spreads a sheet larger than the paper over several pages at true
size, in reading order, with cut marks at the shared strips and each page's
place below it: with --paper as a PDF, or on the printer when positions 14
and 15 give columns and rows (on the queue's paper).

--calibration-page prints two 150 mm rulers; --calibrate keeps, for that
print queue, the lengths they measured (e.g. 151.5 148.5), and every page
printed there is then corrected. It is the only setting kept between runs.

Examples:
  tavolin /EXEC T T XY D 01 01 "-" 1 50 BMP sheet.bmp 32 640 480
  # a grid to lay over map art in a virtual tabletop: transparent PNG
  tavolin --line-width=2px --line-color=#202020 --background=none \
          /EXEC T F XY D 01 01 "" 0 0 BMP overlay.png 70 1400 1050
  # pointy-topped 25 mm hexes, odd rows shifted right, as SVG
  tavolin --layout=pointy-odd /EXEC T T XY D 01 01 "" 0 0 WMF p.svg 25 8 6
  # light-grey hex paper to draw on, 19 mm hexes on an A4 page as PDF
  tavolin --line-width=0.3mm --line-color=#b0b0b0 \
          /EXEC T F XY D 01 01 "" 0 0 WMF paper.pdf 19 11 14
  # a 40 x 30 battle map of 25 mm hexes over A4 pages: as a PDF, printed
  tavolin --paper=A4 /EXEC T T XY D 01 01 "" 0 0 WMF battle.pdf 25 40 30
  tavolin --overlap=15 /EXEC T T XY D 01 01 "" 0 0 PRN Laser 25 40 30

Exit status: 0 done; 1 the output could not be made or a named option is
bad (the reason is on standard error); 2 no display that answers, to open
the window on.
The usage window shows hex.txt from the current folder, or the installed copy.
See tavolin(1) for the details.
)";

// The whole text must match, case included: "--HELP" and "--help=1" are not taken. Neither pointer
// may be null.
bool Is(const char *argument, const char *option) {
  return std::strcmp(argument, option) == 0;
}

} // namespace

// The result has three cases: empty means carry on, 0 means answered, 1 means the answer could not
// be written. A caller must test whether there is a value, not the value itself, since success is
// 0.
std::optional<int> AnswerInfoArgument(int argc, char **argv) {
  // With no arguments argv[1] is the null pointer that ends the list, which strcmp must not be
  // given.
  if (argc < 2)
    return std::nullopt;
  // Later arguments are not looked at: "--help" behind /EXEC is left to the other readers, and
  // words after a leading "--help" are ignored.
  const char *first = argv[1];
  // Still null only until the chain below, whose last branch returns, so fputs always gets a text.
  const char *answer = nullptr;
  if (Is(first, "--help") || Is(first, "-h"))
    answer = kUsage;
  else if (Is(first, "--version"))
    answer = kVersion;
  else
    return std::nullopt;
  // A closed or full stdout (tavolin --help >&-) is a failure to answer.
  if (std::fputs(answer, stdout) < 0 || std::fflush(stdout) != 0)
    return 1;
  // Reached only once the flush has succeeded. fputs may merely fill the buffer, so a full disk
  // can first show at the flush.
  return 0;
}

} // namespace tavolin
