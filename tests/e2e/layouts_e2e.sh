#!/usr/bin/env bash
# The four hex layouts in every output, measured as users' own programs see
# them. Each layout draws a sheet of filled circles (no edges, no numbers)
# as SVG, PDF, EMF, WMF, BMP and PNG and, when the tests' print service is
# there, on its 600 x 300 dots queue; each file is turned into pixels
# (librsvg, Ghostscript) or its ellipse records are read (EMF, WMF), the
# dots are found where the usual offset-coordinate formulas put the hex
# centres, and the
# distance between neighbouring centres is averaged in each of the six
# directions: 25.00 +/- 0.05 mm on paper and in vector files (whose own
# declared size gives the millimetres), the pitch +/- 0.25 pixel in
# bitmaps. A pointy SVG with numbers has 0101, 0201... left to right along
# its top row. Usage: layouts_e2e.sh PATH_TO_TAVOLIN
set -u
tavolin=$(realpath "$1")
# The PGM reader the measuring scripts share lies beside this script.
export PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
for tool in gs rsvg-convert convert python3 bc; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

cat >measure.py <<'EOF'
# measure.py IMAGE.pgm LAYOUT COLS ROWS PITCH MM_PER_PX ORIGIN_X ORIGIN_Y TOLERANCE
# PITCH, ORIGIN and TOLERANCE in the unit of the answer (mm, or pixels with
# MM_PER_PX 1): finds a dot at every hex centre and prints the mean distance
# between neighbours in each of the six directions; exits 1 when a dot is
# missing or a distance is off.
import math, sys
import pgm

path, layout = sys.argv[1], sys.argv[2]
cols, rows = int(sys.argv[3]), int(sys.argv[4])
pitch, unit, ox, oy, tol = (float(v) for v in sys.argv[5:10])
import struct

data = open(path, 'rb').read()
marks = None  # the centres of the ellipse records of a metafile, in mm
if path.endswith('.emf'):
    # The reference device's millimetres per unit, then every EMR_ELLIPSE.
    dev_x, dev_y, mm_x, mm_y = struct.unpack_from('<4i', data, 72)
    fx, fy = mm_x / dev_x, mm_y / dev_y
    marks, at = [], 0
    while at < len(data):
        kind, size = struct.unpack_from('<2I', data, at)
        if kind == 42:
            l, t, r, b = struct.unpack_from('<4i', data, at + 8)
            marks.append(((l + r - 1) / 2 * fx, (t + b - 1) / 2 * fy))
        at += size
elif path.endswith('.wmf'):
    # The placeable header's units per inch, then every META_ELLIPSE.
    inch = struct.unpack_from('<H', data, 14)[0]
    f = 25.4 / inch
    marks, at = [], 22 + 18
    while at + 6 <= len(data):
        words, function = struct.unpack_from('<IH', data, at)
        if function == 0x0418:
            b, r, t, l = struct.unpack_from('<4h', data, at + 6)
            marks.append(((l + r - 1) / 2 * f, (t + b - 1) / 2 * f))
        if words < 3:
            break
        at += 2 * words
else:
    width, height, pixels = pgm.parse(data)

pointy, odd = layout.startswith('pointy'), layout.endswith('-odd')
size = pitch / math.sqrt(3)  # centre to corner

def centre(col, row):
    # Axial coordinates from the offset ones, then the pixel formulas.
    if not pointy:
        r = row - (col - (col & 1)) // 2 if odd else row - (col + (col & 1)) // 2
        return size * 1.5 * col, size * math.sqrt(3) * (r + col / 2)
    q = col - (row - (row & 1)) // 2 if odd else col - (row + (row & 1)) // 2
    return size * math.sqrt(3) * (q + row / 2), size * 1.5 * row

def corners_min():
    xs, ys = [], []
    for c in range(cols):
        for r in range(rows):
            x, y = centre(c, r)
            for k in range(6):
                a = math.radians(60 * k + (30 if pointy else 0))
                xs.append(x + size * math.cos(a))
                ys.append(y + size * math.sin(a))
    return min(xs), min(ys)

mx, my = corners_min()
found = {}
reach = 0.4 * pitch / unit
for c in range(cols):
    for r in range(rows):
        x, y = centre(c, r)
        if marks is not None:
            near = [m for m in marks if math.dist(m, (x - mx + ox, y - my + oy)) < 0.4 * pitch]
            if len(near) != 1:
                sys.exit(f"{len(near)} marks at column {c} row {r}")
            found[(c, r)] = near[0]
            continue
        px, py = (x - mx + ox) / unit, (y - my + oy) / unit
        n = sx = sy = 0
        for j in range(max(0, int(py - reach)), min(height, int(py + reach) + 1)):
            line = j * width
            for i in range(max(0, int(px - reach)), min(width, int(px + reach) + 1)):
                if pixels[line + i] < 128:
                    n += 1
                    sx += i
                    sy += j
        if n < 20:
            sys.exit(f"no dot at column {c} row {r} (expected near {px:.0f},{py:.0f} px)")
        found[(c, r)] = ((sx / n + 0.5) * unit, (sy / n + 0.5) * unit)

def axial(c, r):
    if not pointy:
        return c, (r - (c - (c & 1)) // 2 if odd else r - (c + (c & 1)) // 2)
    return (c - (r - (r & 1)) // 2 if odd else c - (r + (r & 1)) // 2), r

by_axial = {axial(c, r): v for (c, r), v in found.items()}
directions = [(1, 0), (1, -1), (0, -1), (-1, 0), (-1, 1), (0, 1)]
bad = []
means = []
for dq, dr in directions:
    ds = [math.dist(v, by_axial[(q + dq, r + dr)]) for (q, r), v in by_axial.items()
          if (q + dq, r + dr) in by_axial]
    mean = sum(ds) / len(ds)
    means.append(mean)
    if abs(mean - pitch) > tol:
        bad.append(f"({dq},{dr}) {mean:.4f}")
print(" ".join(f"{m:.3f}" for m in means))
if bad:
    sys.exit("off: " + ", ".join(bad))
EOF

# measure NAME IMAGE LAYOUT COLS ROWS PITCH UNIT OX OY TOL
measure() {
  local name=$1 image=$2
  shift 2
  convert "$image" -background white -alpha remove -colorspace gray -depth 8 "$name.pgm" ||
    { fail "$name: no picture"; return; }
  local out
  if out=$(python3 measure.py "$name.pgm" "$@" 2>&1); then
    echo "$name: $out"
  else
    fail "$name: $out"
  fi
}

cols=12 rows=10
for layout in flat-odd flat-even pointy-odd pointy-even; do
  for ext in svg pdf emf wmf; do
    "$tavolin" --layout=$layout /EXEC F F XY D 01 01 "" 1 30 WMF "$layout.$ext" 25 $cols $rows \
      2>err.txt || { fail "$layout.$ext: $(cat err.txt)"; continue; }
  done
  rsvg-convert --dpi-x 150 --dpi-y 150 -o "$layout-svg.png" "$layout.svg"
  measure "$layout.svg" "$layout-svg.png" $layout $cols $rows 25 "$(echo "scale=8; 25.4 / 150" | bc)" 0 0 0.05
  gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pgmraw -r150 -sOutputFile="$layout-pdf.pgm" "$layout.pdf"
  measure "$layout.pdf" "$layout-pdf.pgm" $layout $cols $rows 25 "$(echo "scale=8; 25.4 / 150" | bc)" 0 0 0.05
  # EMF and WMF: the centres of their ellipse records, in the millimetres
  # their headers give a unit (the EMF's reference device, the placeable
  # WMF's units per inch), as a reader places them.
  for ext in emf wmf; do
    if out=$(python3 measure.py "$layout.$ext" $layout $cols $rows 25 1 0 0 0.05 2>&1); then
      echo "$layout.$ext: $out"
    else
      fail "$layout.$ext: $out"
    fi
  done
  for ext in bmp png; do
    "$tavolin" --layout=$layout /EXEC F F XY D 01 01 "" 1 30 BMP "$layout.$ext" 40 640 480 \
      2>err.txt || { fail "$layout.$ext: $(cat err.txt)"; continue; }
    measure "$layout.$ext" "$layout.$ext" $layout 12 9 40 1 0 0 0.25
  done
done

# The done-when sheet: pointy-odd, numbered, as SVG; its top row's labels.
"$tavolin" --layout=pointy-odd /EXEC T T XY D 01 01 "" 1 50 WMF p.svg 25 8 6 2>err.txt ||
  fail "numbered pointy SVG: $(cat err.txt)"
top=$(python3 - p.svg <<'EOF'
import re, sys
labels = [(float(x), float(y), t) for x, y, t in
          re.findall(r'<text x="([-0-9.]+)" y="([-0-9.]+)"[^>]*>([^<]*)<', open(sys.argv[1]).read())]
first = min(y for x, y, t in labels)
print(" ".join(t for x, y, t in sorted(l for l in labels if l[1] < first + 1)))
EOF
)
[ "$top" = "0101 0201 0301 0401 0501 0601 0701 0801" ] || fail "pointy top row labels: $top"

# Printed: the sheet fills the printable area from its top-left corner (the
# queue's 12-point margins on Letter), measured at the queue's 600 x 300 dots.
queue=tavolin-test-600x300
if [ -n "${CUPS_SERVER:-}" ] && [ -n "${TAVOLIN_CUPS_OUT:-}" ] && command -v lpstat >/dev/null &&
   lpstat -p "$queue" >/dev/null 2>&1; then
  exec 9>"$TAVOLIN_CUPS_OUT/.lock"
  flock 9
  file=$TAVOLIN_CUPS_OUT/$queue.ps
  margin=$(echo "scale=8; 12 / 72 * 25.4" | bc)
  for layout in flat-odd flat-even pointy-odd pointy-even; do
    rm -f "$file"
    "$tavolin" --layout=$layout /EXEC F F XY D 01 01 "" 1 30 PRN 600x3 25 0 0 >/dev/null 2>err.txt ||
      { fail "$layout printed: $(cat err.txt)"; continue; }
    for _ in $(seq 300); do
      [ -s "$file" ] && [ -z "$(lpstat -W not-completed -o "$queue" 2>/dev/null)" ] && break
      sleep 0.1
    done
    # At 300 dots both ways, so that a dot is round in pixels.
    gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pgmraw -r300 -sOutputFile="$layout-prn.pgm" "$file"
    measure "$layout printed" "$layout-prn.pgm" $layout 7 8 25 "$(echo "scale=8; 25.4 / 300" | bc)" \
      "$margin" "$margin" 0.05
  done
else
  echo "printing not measured: no print service of the tests' own"
fi

[ "$failures" -eq 0 ] || { echo "$failures failure(s)"; exit 1; }
echo "all layouts measured"
