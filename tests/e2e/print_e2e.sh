#!/usr/bin/env bash
# Batch printing end to end: "/EXEC ... PRN <part of a queue name> 25 0 0"
# prints one page on the queue whose name holds that part, and the page that
# reaches the queue's file device has hexes 25 mm apart (15.875 mm with
# --pitch=5/8in) from the printable area's top-left corner; a job still
# waiting when the program ends is reported on stderr without failing the
# run; one that completes with no page printed fails the run.
# "... 25 12 10" prints the sheet of 12 columns and 10 rows over as many
# pages as it needs, and columns beyond their range print nothing and fail
# the run. Uses the queue tavolin-test-600x300 of
# scripts/print-service.sh (600 x 300 dots, Letter, 12-point margins) and
# renders its PostScript at those dots. The service is the tests' own, named
# by CUPS_SERVER, its queues printing into TAVOLIN_CUPS_OUT (test.sh sets
# both). Exits 77 (skipped) when the print service, its queues or the tools
# are not there.
set -euo pipefail
tavolin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
# The PGM reader the measuring scripts share lies beside this script.
export PYTHONPATH="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)${PYTHONPATH:+:$PYTHONPATH}"
queue=tavolin-test-600x300

skip() { echo "print_e2e: skipped: $*" >&2; exit 77; }
[ -n "${CUPS_SERVER:-}" ] && [ -n "${TAVOLIN_CUPS_OUT:-}" ] ||
  skip "no print service of the tests' own (CUPS_SERVER and TAVOLIN_CUPS_OUT are set by test.sh)"
out=$TAVOLIN_CUPS_OUT
file=$out/$queue.ps
command -v lpstat >/dev/null || skip "no CUPS client (lpstat)"
lpstat -r 2>/dev/null | grep -q 'is running' || skip "the print service at $CUPS_SERVER is not running"
lpstat -p "$queue" >/dev/null 2>&1 || skip "no queue $queue (see scripts/print-service.sh)"
[ -w "$out" ] && [ -r "$out" ] || skip "the output folder $out is not ours"
command -v gs >/dev/null || skip "no ghostscript"
command -v python3 >/dev/null || skip "no python3 to measure the page"

# The queues and their output files are shared with the printing unit tests.
exec 9>"$out/.lock"
flock 9
rm -f "$file"
tmp=$(mktemp -d)
trap 'rm -rf "$tmp"' EXIT

# Prints one page at a pitch of $1 mm (with the named options that follow)
# and measures it to within $2 mm.
print_and_measure() {
local pitch=$1 tolerance=$2
shift 2
rm -f "$file"
# "600x3" is held by this queue's name only.
if ! (cd "$tmp" && timeout 120 "$tavolin" "$@" /EXEC T F XY D 01 01 "" 0 0 PRN 600x3 25 0 0 \
  >"$tmp/stdout" 2>"$tmp/stderr"); then
  echo "print_e2e: tavolin failed:" >&2
  cat "$tmp/stderr" >&2
  exit 1
fi
for _ in $(seq 300); do
  [ -s "$file" ] && [ -z "$(lpstat -W not-completed -o "$queue" 2>/dev/null)" ] && break
  sleep 0.1
done
[ -s "$file" ] || { echo "print_e2e: nothing reached $queue" >&2; cat "$tmp/stderr" >&2; exit 1; }
grep -aq '^%%Title: (Tavolin)' "$file" || { echo "print_e2e: the job is not titled Tavolin" >&2; exit 1; }

# Without -r the page device takes the queue's resolution from the job.
gs -q -dNOPAUSE -dBATCH -dSAFER -sDEVICE=pgmraw -sOutputFile="$tmp/page.pgm" "$file"

python3 - "$tmp/page.pgm" "$pitch" "$tolerance" <<'EOF'
import math, sys
import pgm

pitch, tolerance = float(sys.argv[2]), float(sys.argv[3])  # mm

width, height, pixels = pgm.load(sys.argv[1])
dpi_x, dpi_y = width / 8.5, height / 11.0  # US Letter
print(f"page {width}x{height} dots: {dpi_x:.1f} x {dpi_y:.1f} dpi")
if abs(dpi_x - 600) > 1 or abs(dpi_y - 300) > 1:
    sys.exit("not a Letter page at the queue's 600 x 300 dots")

def dark(x, y):
    return pixels[y * width + x] < 128

def runs(values):
    centres, start = [], None
    for i, d in enumerate(values + [False]):
        if d and start is None:
            start = i
        if not d and start is not None:
            centres.append((start + i) / 2.0)
            start = None
    return centres

def fit(v):
    n = len(v)
    sk, sv = sum(range(n)), sum(v)
    skk = sum(k * k for k in range(n))
    skv = sum(k * x for k, x in enumerate(v))
    step = (n * skv - sk * sv) / (n * skk - sk * sk)
    return (sv - step * sk) / n, step

mm_per_inch = 25.4
margin = 12 / 72  # inches
ox, oy = margin * dpi_x, margin * dpi_y
row_px = pitch / mm_per_inch * dpi_y
col_px = pitch * math.sqrt(3) / 2 / mm_per_inch * dpi_x
# Column 0's horizontal edges through its middle; the slanted edges a quarter
# of a row below the top, at (k + 1/6) column pitches.
x_mid = int(ox + col_px * 2 / 3)
ys = runs([dark(x_mid, y) for y in range(height)])
y_quarter = int(oy + row_px / 4)
xs = runs([dark(x, y_quarter) for x in range(width)])
if len(ys) < 8 or len(xs) < 8:
    sys.exit(f"too few hex edges: {len(ys)} down, {len(xs)} across")
y0, ry = fit(ys)
x0, cx = fit(xs)
row = ry / dpi_y * mm_per_inch
col = cx / dpi_x * mm_per_inch
top = y0 / dpi_y * mm_per_inch
left = (x0 - cx / 6) / dpi_x * mm_per_inch
neighbour = math.hypot(col, row / 2)
margin_mm = margin * mm_per_inch
print(f"row pitch {row:.4f} mm over {len(ys)} edges, column pitch {col:.4f} mm "
      f"over {len(xs)} edges, neighbours {neighbour:.4f} mm apart, grid at "
      f"({left:.3f}, {top:.3f}) mm, printable area at {margin_mm:.3f} mm")
failures = []
if abs(row - pitch) > tolerance:
    failures.append("row pitch")
if abs(neighbour - pitch) > tolerance:
    failures.append("distance to the next column's hex")
if abs(top - margin_mm) > 0.1 or abs(left - margin_mm) > 0.1:
    failures.append("grid origin")
if failures:
    sys.exit("wrong " + ", ".join(failures))
EOF
}
print_and_measure 25 0.1
# A pitch that is no whole number: 5/8 inch.
print_and_measure 15.875 0.03 --pitch=5/8in

# A job the printer has not finished after the follow-up is no failure, but a
# script is told: exit 0 and one line on stderr with the job's number and
# state. The queue tavolin-unreachable sends to a port nobody listens on.
unreachable=tavolin-unreachable
if lpstat -p "$unreachable" >/dev/null 2>&1; then
  status=0
  (cd "$tmp" && timeout 120 "$tavolin" /EXEC T F XY D 01 01 "" 0 0 PRN "$unreachable" 25 0 0 \
    >"$tmp/stdout" 2>"$tmp/stderr") || status=$?
  cancel -a "$unreachable" 2>/dev/null || true
  cat "$tmp/stderr" >&2
  [ "$status" -eq 0 ] || { echo "print_e2e: a waiting job ended with status $status" >&2; exit 1; }
  [ "$(wc -l <"$tmp/stderr")" -eq 1 ] &&
    grep -Eq "$unreachable の印刷ジョブ [0-9]+ はまだ終わっていません（(pending|processing)" "$tmp/stderr" ||
    { echo "print_e2e: the waiting job was not reported on one line" >&2; exit 1; }
fi

# A job that completes with no page printed is a failure: exit 1 and one line
# naming the queue and what the service said. The queue tavolin-pdf-empty's
# filter passes on no page.
empty=tavolin-pdf-empty
if lpstat -p "$empty" >/dev/null 2>&1; then
  status=0
  (cd "$tmp" && timeout 120 "$tavolin" /EXEC T F XY D 01 01 "" 0 0 PRN "$empty" 25 0 0 \
    >"$tmp/stdout" 2>"$tmp/stderr") || status=$?
  cat "$tmp/stderr" >&2
  [ "$status" -eq 1 ] || { echo "print_e2e: an empty job ended with status $status" >&2; exit 1; }
  [ "$(wc -l <"$tmp/stderr")" -eq 1 ] &&
    grep -Eq "^tavolin: .*$empty の印刷ジョブ [0-9]+ は完了しましたが、印刷されたページがありません（completed" "$tmp/stderr" ||
    { echo "print_e2e: the empty job was not reported on one line" >&2; exit 1; }
fi

# Columns and rows: the pages cover the hexes, not the sheet's frame. 12 x 10
# hexes (267 x 262.5 mm) take 2 Letter pages upright, all in one job (the
# frame, 281 x 275 mm, took 2 x 2), and 40 x 30 take 15 (the frame took 20).
# Above 100 pages a poster is refused unless its count is accepted, and a
# column count beyond 320 is refused, before any job: exit 1, one line,
# nothing printed.
for poster in "12 10 2" "40 30 15"; do
  read -r columns rows want <<<"$poster"
  rm -f "$file"
  (cd "$tmp" && timeout 120 "$tavolin" /EXEC T F XY D 01 01 "" 0 0 PRN 600x3 25 "$columns" "$rows" \
    >"$tmp/stdout" 2>"$tmp/stderr") ||
    { echo "print_e2e: the $columns x $rows poster failed:" >&2; cat "$tmp/stderr" >&2; exit 1; }
  for _ in $(seq 300); do
    [ -s "$file" ] && [ -z "$(lpstat -W not-completed -o "$queue" 2>/dev/null)" ] && break
    sleep 0.1
  done
  pages=$(grep -ac '^%%Page: ' "$file" || true)
  [ "$pages" -eq "$want" ] ||
    { echo "print_e2e: the $columns x $rows poster came out as $pages pages, not $want" >&2; exit 1; }
done

rm -f "$file"
status=0
(cd "$tmp" && timeout 120 "$tavolin" /EXEC T F XY D 01 01 "" 0 0 PRN 600x3 25 100 100 \
  >"$tmp/stdout" 2>"$tmp/stderr") || status=$?
[ "$status" -eq 1 ] && [ "$(wc -l <"$tmp/stderr")" -eq 1 ] &&
  grep -q '^tavolin: ポスターは 120 ページ（用紙 .*--max-pages=120' "$tmp/stderr" ||
  { echo "print_e2e: a poster of 120 pages was not refused on one line:" >&2; cat "$tmp/stderr" >&2; exit 1; }
sleep 1
[ ! -e "$file" ] || { echo "print_e2e: the refused poster was printed" >&2; exit 1; }

rm -f "$file"
status=0
(cd "$tmp" && timeout 120 "$tavolin" /EXEC T F XY D 01 01 "" 0 0 PRN 600x3 25 321 10 \
  >"$tmp/stdout" 2>"$tmp/stderr") || status=$?
[ "$status" -eq 1 ] || { echo "print_e2e: 321 columns ended with status $status" >&2; exit 1; }
[ "$(wc -l <"$tmp/stderr")" -eq 1 ] && grep -q '^tavolin: 引数14 "321": ' "$tmp/stderr" ||
  { echo "print_e2e: 321 columns were not refused on one line:" >&2; cat "$tmp/stderr" >&2; exit 1; }
sleep 1
[ ! -e "$file" ] || { echo "print_e2e: 321 columns printed something" >&2; exit 1; }
