#!/usr/bin/env bash
# Times the batch command printing the largest poster the settings allow,
# 320 x 320 hexes at 25 mm, on a queue of a private print service
# (scripts/print-service.sh), and reports the program's wall time, its peak
# resident memory and the pages of the job it handed over.
#
# Usage: bench/poster_print.sh TAVOLIN [RUNS]
#   TAVOLIN  the program, e.g. build/src/app/tavolin (a release build)
#   RUNS     runs (default 3); the table gives the median time and the
#            largest peak
#
# The queue is tavolin-unreachable (A4, 300 dpi), whose backend never
# delivers: the job is drawn, spooled and handed over in full, and the
# program then follows it for its usual 10 s before it says that the job is
# still printing. The time includes those 10 s; the job is cancelled after
# each run. The goal: peak memory under 256 MB, as the pages are spooled one
# at a time and each draws only the hexes that reach it.
set -euo pipefail

tavolin=${1:?usage: poster_print.sh TAVOLIN [RUNS]}
tavolin=$(realpath "$tavolin")
runs=${2:-3}
top=$(cd "$(dirname "$0")/.." && pwd)
for tool in /usr/bin/time pdfinfo; do
  command -v "$tool" >/dev/null || {
    echo "needs $tool (Debian packages 'time' and 'poppler-utils')" >&2
    exit 1
  }
done
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

service=$(mktemp -d)
cleanup() {
  "$top/scripts/print-service.sh" stop "$service" >/dev/null 2>&1 || true
  rm -rf "$service"
}
trap cleanup EXIT
"$top/scripts/print-service.sh" start "$service" >/dev/null
export CUPS_SERVER=$service/cups.sock
queue=tavolin-unreachable

now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

times=() rss=() pages=0
for ((run = 0; run < runs; ++run)); do
  start=$(now)
  /usr/bin/time -f %M -o "$service/rss" "$tavolin" /EXEC T T XY C 01 01 "-" 3 50 \
    PRN "$queue" 25 320 320 2>"$service/stderr" || { cat "$service/stderr" >&2; exit 1; }
  end=$(now)
  # The document the service keeps of the job: the pages handed over.
  job=$(grep -o '印刷ジョブ [0-9]*' "$service/stderr" | grep -o '[0-9]*$' || true)
  [ -n "$job" ] && pages=$(pdfinfo "$(printf '%s/spool/d%05d-001' "$service" "$job")" 2>/dev/null |
    awk '/^Pages:/ { print $2 }')
  cancel -a "$queue" 2>/dev/null || true
  times+=("$(echo "$end - $start" | bc -l)")
  rss+=("$(tail -n1 "$service/rss")")
done
t=$(printf '%s\n' "${times[@]}" | median)
m=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)
printf '%-14s %5s %10s %9s %6s\n' sheet runs time_s peak_MB pages
printf '%-14s %5d %10.3f %9.1f %6s\n' "320x320 A4 PRN" "$runs" "$t" "$(echo "$m / 1024" | bc -l)" "${pages:-?}"
