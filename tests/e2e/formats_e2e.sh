#!/usr/bin/env bash
# PDF, SVG and PNG as users' own programs see them: the PDF rendered by
# Ghostscript and the SVG by librsvg measure the true pitch, the PDF holds
# one page of the frame's size, embedded text and no raster image, and the
# PNG decodes (by ImageMagick) to the BMP's pixels.
# Usage: formats_e2e.sh PATH_TO_TAVOLIN
set -u
tavolin=$(realpath "$1")
for tool in gs pdfinfo pdfimages pdffonts pdftotext rsvg-convert convert compare identify bc; do
  command -v "$tool" >/dev/null || { echo "SKIP: $tool is not installed"; exit 77; }
done
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The first and last dark runs down the pixel column x of a grey image, as
# "top_first bottom_first top_last bottom_last".
dark_runs() {
  convert "$1" -alpha remove -crop "1x100000+$2+0" +repage -depth 8 txt:- |
    awk -F'[,:() ]+' 'NR > 1 { y = $2; v = $4 + 0
      if (v < 128) { if (!inrun) { top = y; inrun = 1; n++ }; bottom = y }
      else if (inrun) { inrun = 0; if (n == 1) { t1 = top; b1 = bottom } ; tl = top; bl = bottom } }
      END { if (inrun) { tl = top; bl = bottom }; print t1, b1, tl, bl, n }'
}

# The distance between the first and last horizontal edges down column 0
# (rows 0 to 8, centre to centre), divided by 8 rows, in mm at 600 dpi.
pitch_mm() {
  local runs
  runs=$(dark_runs "$1" "$2")
  set -- $runs
  [ "${5:-0}" -eq 9 ] || { echo "edges:${5:-0}"; return; }
  echo "scale=4; (($3 + $4) - ($1 + $2)) / 2 / 8 / 600 * 25.4" | bc
}

# NAME.pdf by Ghostscript and NAME.svg by librsvg at 600 dpi, in grey:
# NAME_pdf.png and NAME_svg.png.
render600() {
  gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=pnggray -r600 -o "$1_pdf.png" "$1.pdf" 2>err.txt ||
    fail "Ghostscript on $1.pdf: $(cat err.txt)"
  rsvg-convert -d 600 -p 600 -b white -o "$1_svg.png" "$1.svg" 2>err.txt ||
    fail "rsvg on $1.svg: $(cat err.txt)"
}

within() { echo "scale=6; $1 >= $2 - $3 && $1 <= $2 + $3" | bc 2>/dev/null | grep -q 1; }

# A sheet of 10 mm pitch, 8 x 8 hexes, edges only. At 96
# pixels per inch the frame is 295 x 340 pixels, 7805 x 8996 hundredths.
"$tavolin" /EXEC T F XY D 01 01 "" 0 0 WMF s.pdf 10 8 8 2>err.txt || fail "PDF run: $(cat err.txt)"
"$tavolin" /EXEC T F XY D 01 01 "" 0 0 WMF s.svg 10 8 8 2>err.txt || fail "SVG run: $(cat err.txt)"

[ "$(pdfinfo s.pdf | awk '/^Pages:/ { print $2 }')" = 1 ] || fail "the PDF has not one page"
read -r w h < <(pdfinfo s.pdf | awk '/^Page size:/ { print $3, $5 }')
within "$w" "7805 * 72 / 2540" 0.01 && within "$h" "8996 * 72 / 2540" 0.01 ||
  fail "PDF page $w x $h pt, not 78.05 x 89.96 mm"
[ "$(pdfimages -list s.pdf | tail -n +3 | wc -l)" -eq 0 ] || fail "the PDF holds a raster image"

render600 s
# Column 0's centre lies 2/3 of a column pitch (8.66 mm) in: 5.77 mm, 136 pixels.
for png in s_pdf.png s_svg.png; do
  p=$(pitch_mm "$png" 136)
  within "$p" 10.00 0.05 || fail "$png: pitch $p mm, not 10.00 +- 0.05"
  # Lines are one screen pixel (1/96 inch, 6.25 pixels at 600 dpi), not
  # hairlines.
  set -- $(dark_runs "$png" 136)
  [ $(($2 - $1 + 1)) -ge 5 ] && [ $(($2 - $1 + 1)) -le 8 ] ||
    fail "$png: top edge $(($2 - $1 + 1)) pixels thick"
done
# 78.05 x 89.96 mm at 600 dpi: 1843.7 x 2125.0 pixels, rounded either way.
read -r w h < <(identify -format '%w %h' s_svg.png)
within "$w" 1843.7 1 && within "$h" 2125.0 1 ||
  fail "SVG rendered at 600 dpi is $w x $h pixels, not 78.05 x 89.96 mm"

# A pitch that is no whole number: 5/8 inch is 15.875 mm in both renders.
# Column 0's centre lies 2/3 of a column pitch (13.748 mm) in: 9.165 mm,
# 216 pixels.
"$tavolin" --pitch=5/8in /EXEC T F XY D 01 01 "" 0 0 WMF f.pdf 25 8 8 2>err.txt || fail "PDF run: $(cat err.txt)"
"$tavolin" --pitch=15.875mm /EXEC T F XY D 01 01 "" 0 0 WMF f.svg 25 8 8 2>err.txt ||
  fail "SVG run: $(cat err.txt)"
render600 f
for png in f_pdf.png f_svg.png; do
  p=$(pitch_mm "$png" 216)
  within "$p" 15.875 0.03 || fail "$png: pitch $p mm, not 15.875 +- 0.03"
  echo "$png: pitch $p mm"
done

# Numbers: embedded font, real text in both vector files, Japanese too.
"$tavolin" /EXEC T T XY C 01 01 "・" 0 0 WMF n.pdf 25 3 3 2>err.txt || fail "PDF run: $(cat err.txt)"
"$tavolin" /EXEC T T XY C 01 01 "・" 0 0 WMF n.svg 25 3 3 2>err.txt || fail "SVG run: $(cat err.txt)"
pdffonts n.pdf | awk 'NR > 2 && $(NF - 4) != "yes" { bad = 1 } END { exit bad }' ||
  fail "a font of the PDF is not embedded"
pdftotext n.pdf - | grep -q "02・03" || fail "the PDF's text has no label 02・03"
grep -q '>02・03</text>' n.svg || fail "the SVG has no text element 02・03"
rsvg-convert n.svg -o n_svg.png 2>err.txt || fail "rsvg on the numbered SVG: $(cat err.txt)"

# PNG: the BMP's pixels, whatever the case of the name.
"$tavolin" /EXEC T T XY D 01 01 "-" 3 500 BMP p.bmp 32 333 217 2>err.txt || fail "BMP run: $(cat err.txt)"
"$tavolin" /EXEC T T XY D 01 01 "-" 3 500 BMP p.PNG 32 333 217 2>err.txt || fail "PNG run: $(cat err.txt)"
[ "$(compare -metric AE p.PNG p.bmp null: 2>&1)" = 0 ] || fail "the PNG's pixels differ from the BMP's"
identify -format '%m %[type]' p.PNG | grep -q '^PNG Grayscale' || fail "the PNG is not grey"

# A name that only contains a format's ending elsewhere keeps the old format.
"$tavolin" /EXEC T F XY D 01 01 "" 0 0 WMF a.svg.wmf 10 2 2 2>err.txt || fail "WMF run: $(cat err.txt)"
[ "$(od -An -tx4 -N4 a.svg.wmf | tr -d ' ')" = 9ac6cdd7 ] || fail "a.svg.wmf is not a placeable WMF"

[ $failures -eq 0 ] || exit 1
echo "PASS"
