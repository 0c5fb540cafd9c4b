#!/usr/bin/env bash
# Times the batch command on the largest poster the settings allow: 320 x 320
# hexes at 25 mm (about 6.95 x 8.03 m) written as a PDF of A4 pages, and
# reports its wall time, peak resident memory, page count and file size.
#
# Usage: bench/poster_sheets.sh TAVOLIN [FOLDER [RUNS [SHEET...]]]
#   TAVOLIN  the program, e.g. build/src/app/tavolin (a release build)
#   FOLDER   where the files go (default: a new folder under /var/tmp); each
#            file is deleted right after its measurement
#   RUNS     runs of each sheet (default 3); the table gives the medians
#   SHEET    names from: grid numbers a3 long (default: grid numbers a3)
#              grid     edges alone
#              numbers  edges, centred numbers and stars
#              a3       the same on A3 with a 20 mm overlap
#              long     numbers joined by a 1000-character separator: every
#                       label is metres wide and crosses many pages (slow:
#                       minutes per run)
#
# The goal: peak memory under 256 MB whatever the sheet, as the pages are
# written one at a time and each draws only the hexes that reach it.
set -euo pipefail

tavolin=${1:?usage: poster_sheets.sh TAVOLIN [FOLDER [RUNS [SHEET...]]]}
tavolin=$(realpath "$tavolin")
folder=${2:-}
runs=${3:-3}
shift $(($# < 3 ? $# : 3))
if [ -z "$folder" ]; then
  folder=$(mktemp -d /var/tmp/tavolin-bench.XXXXXX)
  trap 'rm -rf "$folder"' EXIT
fi
mkdir -p "$folder"
for tool in /usr/bin/time pdfinfo; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool (Debian packages 'time' and 'poppler-utils')" >&2
    exit 1
  }
done
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

separator=$(printf '%1000s' '' | tr ' ' '-')
wanted=("$@")
[ ${#wanted[@]} -gt 0 ] || wanted=(grid numbers a3)

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

arguments() {
  case $1 in
  grid) echo --paper=A4 /EXEC T F XY D 01 01 EMPTY 0 0 ;;
  numbers) echo --paper=A4 /EXEC T T XY C 01 01 "-" 3 50 ;;
  a3) echo --paper=A3 --overlap=20 /EXEC T T XY C 01 01 "-" 3 50 ;;
  long) echo --paper=A4 /EXEC T T XY C 01 01 SEPARATOR 3 50 ;;
  *) echo "unknown sheet $1" >&2; exit 1 ;;
  esac
}

printf '%-8s %5s %10s %9s %6s %11s %7s\n' sheet runs time_s peak_MB pages bytes target
for name in "${wanted[@]}"; do
  read -r -a args <<<"$(arguments "$name")"
  for i in "${!args[@]}"; do
    [ "${args[$i]}" = SEPARATOR ] && args[$i]=$separator
    [ "${args[$i]}" = EMPTY ] && args[$i]=
  done
  out=$folder/poster.pdf
  times=() rss=()
  for ((run = 0; run < runs; ++run)); do
    sync
    start=$(now)
    /usr/bin/time -f %M -o "$folder/rss" "$tavolin" "${args[@]}" WMF "$out" 25 320 320
    end=$(now)
    pages=$(pdfinfo "$out" | awk '/^Pages:/ { print $2 }')
    bytes=$(stat -c %s "$out")
    rm -f "$out"
    times+=("$(echo "$end - $start" | bc -l)")
    rss+=("$(cat "$folder/rss")")
  done
  t=$(printf '%s\n' "${times[@]}" | median)
  m=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)
  printf '%-8s %5d %10.3f %9.1f %6d %11d %7s\n' "$name" "$runs" "$t" \
    "$(echo "$m / 1024" | bc -l)" "$pages" "$bytes" "<256MB"
  echo "  times: ${times[*]}  peak KB: ${rss[*]}" >&2
done
