#!/usr/bin/env bash
# Runs two builds of the program over a table of sheets in every file format,
# posters included, and compares the files byte for byte; a PDF's creation
# date (the one thing that may differ between two runs) is set aside. For a
# change that must not alter what the program writes: run the build before
# the change against the build after it.
#
# Files whose bytes differ are compared by what they show, and each says so:
# a PNG by its decoded pixels ("same pixels", which must be exact), a PDF
# by rendering every page with Ghostscript at 300 dpi ("pixel for pixel"
# when the pages are exactly the same, else "renders alike": at
# most 0.1% of the pixels differ by more than a quarter of the range from
# every pixel within one pixel of them in the other page, so that glyph
# edges placed by other operators, or a drawing a fraction of a point off on
# paper rounded to whole points, do not count, and the ink is within 2%).
# Any other format must be byte for byte the same.
#
# Usage: scripts/same_output.sh OLD NEW [FOLDER]
#   OLD, NEW  the two programs (e.g. a build of main and build/src/app/tavolin)
#   FOLDER    where the files go (default: a new folder, removed afterwards)
# Needs gs and python3 with PIL (Debian packages ghostscript, python3-pil).
# Prints one line a sheet and format that is not byte for byte the same,
# and exits 1 if any differs in what it shows.
set -euo pipefail
old=$(realpath "${1:?usage: same_output.sh OLD NEW [FOLDER]}")
new=$(realpath "${2:?usage: same_output.sh OLD NEW [FOLDER]}")
folder=${3:-}
if [ -z "$folder" ]; then
  folder=$(mktemp -d)
  trap 'rm -rf "$folder"' EXIT
fi
mkdir -p "$folder"
unset DISPLAY WAYLAND_DISPLAY
export QT_QPA_PLATFORM=offscreen

# name | options | the arguments from "hex" to "size" (target and file left out) | pitch x y
metafiles=(
  "default||T T XY D 01 01 - 0 0|25 20 26"
  "numbers below, filled circles|--first-row=3|T T XY D 01 001 - 1 50|25 12 9"
  "numbers above, open circles, YX|--first-column=27|T T YX U A AA : 2 33.3|20 10 10"
  "centre, stars, hexadecimal|--first-column=0|T T XY C 0x0 0x00 / 3 12.5|30 8 8"
  "letters and digits, no edges|--first-column=-5|F T XY D 1 A . 1 75|15 16 12"
  "no numbers, stars||T F XY D 01 01 - 3 80|12 30 20"
  "hundredths of an inch, Japanese separator||T T XY C 01 01 ・ 2 40|100i 6 5"
  "colours and widths|--line-width=0.5mm --line-color=#3060c0 --text-color=#c03030 --mark-color=#30a030|T T XY D 01 01 - 1 40|20 10 8"
  "translucent colours, background|--line-color=#3060c080 --text-color=#00000099 --background=#fff0d0|T T XY C 01 01 - 2 40|20 10 8"
  "no background, points|--background=none --line-width=1pt|T T XY D 01 01 - 0 0|18 10 8"
  "font, bold italic||T T XY C 01 01 - 0 0|25 8 6 Serif 14 bi"
  "medium sheet|--line-width=2px|T T XY D 01 01 -- 3 40|8 120 90"
  "one hex||T T XY D 01 01 - 1 50|25 0 0"
  "big sheet, filled circles, colours|--line-color=#3060c0 --mark-color=#30a030|T T XY C 01 01 - 1 50|5 200 150"
)
# Posters: PDF alone.
posters=(
  "A4 poster, numbers and stars|--paper=A4|T T XY C 01 01 - 3 50|25 12 10"
  "A5 poster, colours on a ground|--paper=A5 --overlap=5 --line-color=#3060c0 --text-color=#c03030c0 --background=#fff0d0|T T XY D 01 01 - 1 50|20 9 8"
  "A4 poster, long labels, translucent|--paper=A4 --line-width=0.5mm --line-color=#20408080|T T XY C 01 01 ======================================== 2 40|15 14 9"
)
bitmaps=(
  "default bitmap||T T XY D 01 01 - 1 50|32 640 480"
  "bitmap with colours|--line-width=3px --line-color=#204080 --background=#fffbe0|T T XY C A 01 : 3 40|48 800 600"
  "transparent bitmap|--background=none|T F XY D 01 01 - 2 50|40 500 400"
)

differ=0
compare() { # name target ext options args size
  local name=$1 target=$2 ext=$3 options=$4 args=$5 size=$6
  local a=$folder/old.$ext b=$folder/new.$ext
  rm -f "$a" "$b"
  # shellcheck disable=SC2086 # options and arguments are words
  "$old" $options /EXEC $args "$target" "$a" $size >/dev/null 2>&1 || true
  # shellcheck disable=SC2086
  "$new" $options /EXEC $args "$target" "$b" $size >/dev/null 2>&1 || true
  if [ ! -s "$a" ] || [ ! -s "$b" ]; then
    echo "$name ($ext): no file"
    differ=1
    mismatched=$((mismatched + 1))
    return
  fi
  if [ "$ext" = pdf ]; then
    LC_ALL=C sed -i 's|/CreationDate (D:[0-9]*Z)|/CreationDate (D:00000000000000Z)|' "$a" "$b"
  fi
  if cmp -s "$a" "$b"; then
    return
  fi
  local verdict
  case $ext in
  png | pdf)
    verdict=$(python3 - "$ext" "$a" "$b" "$folder" <<'EOF'
import glob, os, subprocess, sys
from PIL import Image, ImageChops, ImageFilter
Image.MAX_IMAGE_PIXELS = None  # the big sheets' pages at 300 dpi
ext, a, b, folder = sys.argv[1:5]
if ext == 'png':
    x, y = Image.open(a), Image.open(b)
    same = x.size == y.size and x.convert('RGBA').tobytes() == y.convert('RGBA').tobytes()
    print('same pixels' if same else 'DIFFERENT pixels')
    sys.exit(0)
def pages(path, name):
    for old in glob.glob(os.path.join(folder, name + '-*.png')):
        os.remove(old)
    subprocess.run(['gs', '-q', '-dSAFER', '-dBATCH', '-dNOPAUSE', '-sDEVICE=pnggray', '-r300',
                    '-dTextAlphaBits=1', '-dGraphicsAlphaBits=1',
                    '-o', os.path.join(folder, name + '-%03d.png'), path], check=True)
    return [Image.open(p) for p in sorted(glob.glob(os.path.join(folder, name + '-*.png')))]
old, new = pages(a, 'old'), pages(b, 'new')
if len(old) != len(new):
    print(f'DIFFERENT page counts, {len(old)} and {len(new)}')
    sys.exit(0)
worst_share, worst_ink = 0.0, 0.0
if all(p.size == q.size and p.tobytes() == q.tobytes() for p, q in zip(old, new)):
    print(f'renders alike, pixel for pixel ({len(old)} pages)')
    sys.exit(0)
for p, q in zip(old, new):
    # Pages in whole points and in exact ones differ by a pixel or two.
    if max(abs(p.width - q.width), abs(p.height - q.height)) > 2:
        print(f'DIFFERENT page sizes, {p.size} and {q.size}')
        sys.exit(0)
    w, h = min(p.width, q.width), min(p.height, q.height)
    p, q = p.crop((0, 0, w, h)), q.crop((0, 0, w, h))
    def off(x, y):  # pixels of x unlike every pixel of y within one pixel
        lo, hi = y.filter(ImageFilter.MinFilter(3)), y.filter(ImageFilter.MaxFilter(3))
        return (sum(ImageChops.subtract(lo, x).histogram()[65:]) +
                sum(ImageChops.subtract(x, hi).histogram()[65:]))
    share = max(off(p, q), off(q, p)) / (w * h)
    ink_p = sum(p.histogram()[:128]) or 1
    ink_q = sum(q.histogram()[:128])
    worst_share = max(worst_share, share)
    worst_ink = max(worst_ink, abs(ink_q / ink_p - 1))
alike = worst_share <= 0.001 and worst_ink <= 0.02
print(('renders alike' if alike else 'renders DIFFERENTLY') +
      f' ({len(old)} pages; at most {worst_share:.3%} of pixels differ, ink within {worst_ink:.2%})')
EOF
    ) || verdict="DIFFERENT: cannot be compared"
    ;;
  *) verdict=DIFFERENT ;;
  esac
  echo "$name ($ext): bytes differ, $verdict"
  if [[ $verdict == *DIFFERENT* ]]; then
    mismatched=$((mismatched + 1))
    differ=1
  else
    alike=$((alike + 1))
  fi
}
alike=0 mismatched=0
count=0
for entry in "${metafiles[@]}"; do
  IFS='|' read -r name options args size <<<"$entry"
  for ext in emf wmf pdf svg; do
    compare "$name" WMF "$ext" "$options" "$args" "$size"
    count=$((count + 1))
  done
done
for entry in "${bitmaps[@]}"; do
  IFS='|' read -r name options args size <<<"$entry"
  for ext in bmp png; do
    compare "$name" BMP "$ext" "$options" "$args" "$size"
    count=$((count + 1))
  done
done
for entry in "${posters[@]}"; do
  IFS='|' read -r name options args size <<<"$entry"
  compare "$name" WMF pdf "$options" "$args" "$size"
  count=$((count + 1))
done
echo "$count files: $((count - alike - mismatched)) byte for byte the same, $alike showing the same, $mismatched different"
exit "$differ"
