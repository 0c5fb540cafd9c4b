#!/usr/bin/env bash
# Times the batch command on posters: sheets written as a PDF of paper-sized
# pages, up to the largest the settings allow (320 x 320 hexes at 25 mm,
# about 6.95 x 8.03 m), and reports its wall time, peak resident memory,
# page count and file size, against the one-page PDF of the same sheet run
# right after it (held_s, and the ratio of the two times).
#
# Usage: bench/poster_sheets.sh TAVOLIN [FOLDER [RUNS [SHEET...]]]
#   TAVOLIN  the program, e.g. build/src/app/tavolin (a release build)
#   FOLDER   where the files go (default: a new folder under /var/tmp); each
#            file is deleted right after its measurement
#   RUNS     runs of each sheet (default 3); the table gives the medians
#   SHEET    names from: grid numbers a3 long64 long a3-long10 a3-long2
#            (default: grid numbers a3)
#              grid       320 x 320 at 25 mm on A4, edges alone
#              numbers    the same, centred numbers and stars
#              a3         the same on A3 with a 20 mm overlap
#              long64     64 x 64 at 25 mm on A4, numbers joined by a
#                         1000-character separator: every label is metres
#                         wide and crosses many pages
#              long       the same at 320 x 320
#              a3-long10  100 x 100 at 10 mm, the long labels, on A3
#              a3-long2   320 x 320 at 2 mm, the long labels, on A3
#
# The goals: peak memory under 256 MB whatever the sheet, as the pages are
# written one at a time and each draws only the hexes that reach it; the
# long labels within 3 times the one-page PDF's time.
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

# The named options and arguments 2 to 10 | pitch in mm | columns x rows
arguments() {
  case $1 in
  grid) echo "--paper=A4 /EXEC T F XY D 01 01 EMPTY 0 0|25|320|320" ;;
  numbers) echo "--paper=A4 /EXEC T T XY C 01 01 - 3 50|25|320|320" ;;
  a3) echo "--paper=A3 --overlap=20 /EXEC T T XY C 01 01 - 3 50|25|320|320" ;;
  long64) echo "--paper=A4 /EXEC T T XY C 01 01 SEPARATOR 3 50|25|64|64" ;;
  long) echo "--paper=A4 /EXEC T T XY C 01 01 SEPARATOR 3 50|25|320|320" ;;
  a3-long10) echo "--paper=A3 /EXEC T T XY C 01 01 SEPARATOR 3 50|10|100|100" ;;
  a3-long2) echo "--paper=A3 /EXEC T T XY C 01 01 SEPARATOR 3 50|2|320|320" ;;
  *) echo "unknown sheet $1" >&2; exit 1 ;;
  esac
}

printf '%-9s %5s %10s %9s %6s %11s %9s %6s %7s\n' sheet runs time_s peak_MB pages bytes held_s ratio target
for name in "${wanted[@]}"; do
  IFS='|' read -r line pitch columns rows <<<"$(arguments "$name")"
  read -r -a args <<<"$line"
  for i in "${!args[@]}"; do
    [ "${args[$i]}" = SEPARATOR ] && args[$i]=$separator
    [ "${args[$i]}" = EMPTY ] && args[$i]=
  done
  # The same sheet on one page: the line without its named options.
  onepage=("${args[@]}")
  while [ "${onepage[0]}" != /EXEC ]; do onepage=("${onepage[@]:1}"); done
  out=$folder/poster.pdf
  times=() rss=() helds=()
  for ((run = 0; run < runs; ++run)); do
    sync
    start=$(now)
    /usr/bin/time -f %M -o "$folder/rss" "$tavolin" "${args[@]}" WMF "$out" "$pitch" "$columns" "$rows"
    end=$(now)
    pages=$(pdfinfo "$out" | awk '/^Pages:/ { print $2 }')
    bytes=$(stat -c %s "$out")
    rm -f "$out"
    times+=("$(echo "$end - $start" | bc -l)")
    rss+=("$(cat "$folder/rss")")
    sync
    start=$(now)
    "$tavolin" "${onepage[@]}" WMF "$folder/onepage.pdf" "$pitch" "$columns" "$rows"
    end=$(now)
    rm -f "$folder/onepage.pdf"
    helds+=("$(echo "$end - $start" | bc -l)")
  done
  t=$(printf '%s\n' "${times[@]}" | median)
  m=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)
  p=$(printf '%s\n' "${helds[@]}" | median)
  printf '%-9s %5d %10.3f %9.1f %6d %11d %9.3f %6.2f %7s\n' "$name" "$runs" "$t" \
    "$(echo "$m / 1024" | bc -l)" "$pages" "$bytes" "$p" "$(echo "$t / $p" | bc -l)" "<256MB"
  echo "  times: ${times[*]}  one page: ${helds[*]}  peak KB: ${rss[*]}" >&2
done
