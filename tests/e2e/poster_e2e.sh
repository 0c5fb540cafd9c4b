#!/usr/bin/env bash
# A poster PDF as a user checks it: two A4 pages, rendered by Ghostscript at
# 600 dpi, each with hexes 25.00 +- 0.05 mm apart; laid side by side by their
# cut marks (the right page's edge mark on the left page's inner mark), the
# grids of the overlap strip meet within 0.1 mm.
# Usage: poster_e2e.sh PATH_TO_TAVOLIN
set -u
tavolin=$(realpath "$1")
for tool in gs pdfinfo python3; do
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

def load(path):
    data = open(path, 'rb').read()
    fields, pos = [], 0
    while len(fields) < 4:
        while data[pos:pos + 1].isspace():
            pos += 1
        if data[pos:pos + 1] == b'#':
            pos = data.index(b'\n', pos)
            continue
        end = pos
        while not data[end:end + 1].isspace():
            end += 1
        fields.append(data[pos:end])
        pos = end
    return int(fields[1]), int(fields[2]), data[pos + 1:]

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

pages = [load(p) for p in sys.argv[1:3]]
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
    # Across: along the middle of row 0 the odd columns' top edges lie two
    # column pitches apart.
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
    # Laid by the marks: the right page's x plus shift is the left page's x.
    shift = left_marks[0] - right_marks[0]
    lo, hi = right_marks[0] + 0.5 * MM, right_marks[1] - 0.5 * MM
    worst, pairs = 0.0, 0
    for mm_down in range(20, 270, 7):
        y = int((TILE + mm_down) * MM)
        a = row(pages[0], y, int(lo + shift), int(hi + shift))
        b = [x + shift for x in row(pages[1], y, int(lo), int(hi))]
        if len(a) != len(b):
            check(False, f"{mm_down} mm down: {len(a)} lines in the left strip, {len(b)} in the right")
            continue
        for p, q in zip(a, b):
            worst = max(worst, abs(p - q) / MM)
            pairs += 1
    # Down the strip, the rows of the two pages are level.
    for mm_in in (2.5, 5, 7.5):
        a = column(pages[0], int(lo + shift + (mm_in - 0.5) * MM), int(TILE * MM), int((297 - TILE) * MM))
        b = column(pages[1], int(lo + (mm_in - 0.5) * MM), int(TILE * MM), int((297 - TILE) * MM))
        if len(a) != len(b):
            check(False, f"{mm_in} mm into the strip: {len(a)} and {len(b)} lines down")
            continue
        for p, q in zip(a, b):
            worst = max(worst, abs(p - q) / MM)
            pairs += 1
    print(f"strip: {pairs} lines matched, worst {worst:.3f} mm apart")
    check(pairs >= 30, f"only {pairs} lines in the overlap strip")
    check(worst <= 0.1, f"the strip's grids meet {worst:.3f} mm apart")

for f in failures:
    print("FAIL:", f)
sys.exit(1 if failures else 0)
EOF
