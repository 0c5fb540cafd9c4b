#!/usr/bin/env bash
# Poster PDFs cover the hexes, not the frame: each sample takes the pages
# its hexes need, and every page, rendered, shows grid lines inside its
# drawing area (none is blank, none only a margin's worth of a label).
# Usage: posterpages_e2e.sh PATH_TO_TAVOLIN
set -u
tavolin=$(realpath "$1")
for tool in pdftoppm pdfinfo python3; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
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
    px = fields[4][-w * h:]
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
