#!/usr/bin/env bash
# A poster PDF as a user checks it: two A4 pages, rendered by Ghostscript at
# 600 dpi, each with hexes 25.00 +- 0.05 mm apart; laid one on the other by
# their cut marks (the right page's edge mark on the left page's inner mark),
# every edge of the right page lies within 0.1 mm of where the left page's
# grid, continued, puts it. Then a sample of posters: each takes the pages
# its hexes need, and no page is without grid.
# Usage: poster_e2e.sh PATH_TO_TAVOLIN
set -u
tavolin=$(realpath "$1")
# The PGM reader the measuring scripts share lies beside this script.
export PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
for tool in gs pdfinfo pdftoppm python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

"$tavolin" --paper=A4 /EXEC T F XY D 01 01 "" 0 0 WMF big.pdf 25 12 10 ||
  { echo "FAIL: the poster was not written"; exit 1; }
pages=$(pdfinfo big.pdf | awk '/^Pages:/ { print $2 }')
size=$(pdfinfo big.pdf | awk -F': *' '/^Page size:/ { print $2 }')
[ "$pages" = 2 ] || { echo "FAIL: $pages pages, not 2"; exit 1; }
case $size in *A4*) ;; *) echo "FAIL: pages of $size, not A4"; exit 1 ;; esac
gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pgmraw -r600 -o page%d.pgm big.pdf ||
  { echo "FAIL: Ghostscript cannot render the poster"; exit 1; }

python3 - page1.pgm page2.pgm <<'EOF'
import math, sys
import pgm

DPI = 600
MM = DPI / 25.4                      # pixels a millimetre
TILE = 5 + 4                         # margin and band: where the sheet starts
ROW = 25.0                           # mm between hex centres in a column
COL = 25.0 * math.sqrt(3) / 2        # mm between columns

failures = []
def check(ok, what):
    if not ok:
        failures.append(what)

def runs(values, lo=0):
    """Centres of the dark runs, in pixels from lo."""
    centres, start = [], None
    for i, v in enumerate(list(values) + [255]):
        if v < 128 and start is None:
            start = i
        if v >= 128 and start is not None:
            centres.append(lo + (start + i - 1) / 2.0)
            start = None
    return centres

pages = [pgm.load(p) for p in sys.argv[1:3]]
for w, h, _ in pages:
    check(abs(w / DPI * 25.4 - 210) < 0.5 and abs(h / DPI * 25.4 - 297) < 0.5,
          f"page of {w}x{h} pixels is not A4 at 600 dpi")

def column(page, x, y0=0, y1=None):
    w, h, px = page
    return runs(px[y0 * w + x:(y1 or h) * w:w], y0)

def row(page, y, x0=0, x1=None):
    w, h, px = page
    return runs(px[y * w + x0:y * w + (x1 or w)], x0)

# The pitch on each page: down the middle of an even column of hexes, the
# horizontal edges lie one row pitch apart.
for n, page in enumerate(pages):
    # The left page shows the sheet from 0 mm, the right one from 182 mm.
    x = int((TILE + (10 + 2 / 3) * COL - 182 if n else TILE + 2 / 3 * COL) * MM)
    ys = [y for y in column(page, x) if y > (TILE - 0.5) * MM and y < (297 - TILE) * MM]
    check(len(ys) == 11, f"page {n + 1}: {len(ys)} edges down the column, not 11")
    if len(ys) >= 2:
        pitch = (ys[-1] - ys[0]) / (len(ys) - 1) / MM
        print(f"page {n + 1}: row pitch {pitch:.4f} mm over {len(ys)} edges")
        check(abs(pitch - ROW) <= 0.05, f"page {n + 1}: row pitch {pitch:.4f} mm")
    # Across, on the left page: along the middle of row 0 the odd columns'
    # top edges lie two column pitches apart. (The right page holds one
    # such edge between two neighbours; the last column's edge meets one
    # slanted edge only, which moves its middle.)
    if n:
        continue
    y = int((TILE + ROW / 2) * MM)
    xs = [x for x in row(page, y) if x > (TILE + 1) * MM and x < (210 - TILE - 1) * MM]
    if len(xs) >= 2:
        pitch = (xs[-1] - xs[0]) / (len(xs) - 1) / 2 / MM
        print(f"page {n + 1}: column pitch {pitch:.4f} mm over {len(xs)} edges")
        check(abs(pitch - COL) <= 0.05, f"page {n + 1}: column pitch {pitch:.4f} mm")
    else:
        check(False, f"page {n + 1}: {len(xs)} edges across the row")

# The cut marks above the tile: two strokes on each page, at the strip's
# edges (left page: 191 and 201 mm; right page: 9 and 19 mm).
y_marks = int((TILE - 2) * MM)
left_marks = row(pages[0], y_marks)
right_marks = row(pages[1], y_marks)
print(f"marks: left page {[round(m / MM, 2) for m in left_marks]} mm, "
      f"right page {[round(m / MM, 2) for m in right_marks]} mm")
if len(left_marks) != 2 or len(right_marks) != 2:
    check(False, "not two cut marks above the tile on each page")
else:
    check(abs((left_marks[1] - left_marks[0]) / MM - 10) < 0.05, "left page's marks not 10 mm apart")
    check(abs((right_marks[1] - right_marks[0]) / MM - 10) < 0.05, "right page's marks not 10 mm apart")
    # Lay the right page on the left one by the marks: its edge mark on the
    # left page's inner mark, level with it (the strokes' middles down).
    def stroke_middle(page, x):
        ys = column(page, int(round(x)), 0, int(TILE * MM))
        return ys[0] if ys else float("nan")
    dx = left_marks[0] - right_marks[0]
    dy = stroke_middle(pages[0], left_marks[0]) - stroke_middle(pages[1], right_marks[0])
    # The left page's grid: slanted edges cross a quarter of a row below
    # each row's top at (k + 1/6) column pitches; horizontal edges lie a row
    # pitch apart down the middle of column 0. Fitted, they give where the
    # grid's lines must continue on the right page.
    def fit(points):
        n = len(points)
        sk = sum(k for k, _ in points); sv = sum(v for _, v in points)
        skk = sum(k * k for k, _ in points); skv = sum(k * v for k, v in points)
        step = (n * skv - sk * sv) / (n * skk - sk * sk)
        return (sv - step * sk) / n, step
    def slanted(page, i, x0, x1, shift_y=0.0):
        return row(page, int(round((TILE + (i + 0.25) * ROW) * MM - shift_y)), x0, x1)
    inside = int((TILE + 0.5) * MM), int((TILE + 192 - 0.5) * MM)
    across = [(round((x / MM - TILE) / COL - 1 / 6), x)
              for i in range(10) for x in slanted(pages[0], i, *inside)]
    down = [(round((y / MM - TILE) / ROW), y)
            for y in column(pages[0], int((TILE + 2 / 3 * COL) * MM), int(TILE * MM),
                            int((297 - TILE) * MM))]
    off = []  # in mm, of the right page's lines from the left page's grid
    if len(across) >= 20 and len(down) >= 5:
        x0, col = fit(across)
        y0, rowp = fit(down)
        right_across = [x + dx for i in range(10) for x in slanted(pages[1], i, *inside, shift_y=dy)]
        off += [abs((x - x0) / col - round((x - x0) / col)) * col / MM for x in right_across]
        x_right = (TILE + (10 + 2 / 3) * COL - 182) * MM
        right_down = [y + dy for y in column(pages[1], int(x_right), int(TILE * MM),
                                             int((297 - TILE) * MM))]
        off += [abs((y - y0) / rowp - round((y - y0) / rowp)) * rowp / MM for y in right_down]
        print(f"joined: {len(right_across)} slanted and {len(right_down)} horizontal edges "
              f"of the right page, worst {max(off, default=0):.3f} mm off the left page's grid")
        check(len(right_across) >= 20 and len(right_down) >= 5, "too few edges on the right page")
        check(max(off, default=0) <= 0.1, f"the grids join {max(off, default=0):.3f} mm apart")
    else:
        check(False, f"too few edges on the left page: {len(across)} slanted, {len(down)} down")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
EOF
[ $? = 0 ] || exit 1

# Posters cover the hexes, not the frame: each sample takes the pages its
# hexes need, and every page, rendered, shows grid lines inside its drawing
# area (none is blank, none only a margin's worth of a label).
failures=0

# paper columns rows pitch pages [more options]
while read -r paper columns rows pitch pages options; do
  name="p-$paper-$columns-$rows-$pitch"
  # shellcheck disable=SC2086 # the options are words
  "$tavolin" --paper="$paper" $options /EXEC T T XY D 01 01 "-" 1 50 WMF "$name.pdf" \
    "$pitch" "$columns" "$rows" 2>"$name.err" ||
    { echo "FAIL: $name: not written: $(cat "$name.err")"; failures=$((failures + 1)); continue; }
  got=$(pdfinfo "$name.pdf" | awk '/^Pages:/ { print $2 }')
  [ "$got" = "$pages" ] ||
    { echo "FAIL: $name: $got pages, not $pages"; failures=$((failures + 1)); }
  pdftoppm -r 24 -gray "$name.pdf" "$name" ||
    { echo "FAIL: $name: not rendered"; failures=$((failures + 1)); continue; }
  python3 - "$name" "$name"-*.pgm <<'PY' || failures=$((failures + 1))
import sys
name, pages = sys.argv[1], sys.argv[2:]
DPI = 24
INSIDE = (5 + 4 + 0.5) / 25.4 * DPI   # margin, band, and a little more
blank = []
for path in pages:
    data = open(path, 'rb').read()
    fields = data.split(maxsplit=4)
    w, h = int(fields[1]), int(fields[2])
    px = data[-w * h:]
    x0, y0 = int(INSIDE) + 1, int(INSIDE) + 1
    dark = sum(1 for y in range(y0, h - y0) for x in range(x0, w - x0) if px[y * w + x] < 160)
    if dark < 20:
        blank.append(f"{path} ({dark} dark pixels)")
if blank:
    print(f"FAIL: {name}: pages without grid: {', '.join(blank)}")
    sys.exit(1)
print(f"{name}: {len(pages)} pages, every one with grid")
PY
done <<'CASES'
A4 8 10 25 1
A4 12 10 25 2
A4 9 10 25 2
A4 87 87 25 84
Letter 40 30 25 15
A3 40 30 25 8
A4 33 1 25 3
A4 1 33 25 4
A4 17 23 20 4 --overlap=0
A5 20 20 15 6 --overlap=12.5
CASES
[ "$failures" = 0 ] || exit 1
