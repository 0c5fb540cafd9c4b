#!/usr/bin/env bash
# Times the batch command on the largest metafiles the settings allow
# (320 x 320 hexes, 1000-byte labels, stars), as EMF and as WMF, against a
# plain write of as many bytes to the same folder with the same durability
# (dd with conv=fdatasync), measured in the same run.
#
# Usage: bench/metafile_sheets.sh TAVOLIN [FOLDER [RUNS [SHEET...]]]
#   TAVOLIN  the program, e.g. build/src/app/tavolin (a release build)
#   FOLDER   where the files go (default: a new folder under /var/tmp); each
#            file is deleted right after its measurement (the EMF is 644 MB)
#   RUNS     runs of each sheet (default 3); the table gives the medians
#   SHEET    names from: emf wmf (default: both)
#
# For each sheet it prints the program's wall time, its peak resident memory,
# the file's size, the plain write's wall time and the ratio of the two
# times, and checks that the header's size field agrees with the file's size.
set -euo pipefail

tavolin=${1:?usage: metafile_sheets.sh TAVOLIN [FOLDER [RUNS [SHEET...]]]}
tavolin=$(realpath "$tavolin")
folder=${2:-}
runs=${3:-3}
shift $(($# < 3 ? $# : 3))
if [ -z "$folder" ]; then
  folder=$(mktemp -d /var/tmp/tavolin-bench.XXXXXX)
  trap 'rm -rf "$folder"' EXIT
fi
mkdir -p "$folder"
command -v /usr/bin/time >/dev/null || {
  echo "needs GNU time (/usr/bin/time; Debian package 'time')" >&2
  exit 1
}
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

separator=$(printf '%1000s' '' | tr ' ' '-')
# name | file name | target ratio
sheets=("emf|sheet.emf|1.5" "wmf|sheet.wmf|1.5")
wanted=("$@")

le32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }
now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# EMF: nBytes at 48; placeable WMF: the size in words after the 22-byte
# placeable header, at 22 + 6.
check_size() {
  local file=$1 kind=$2 size
  size=$(stat -c %s "$file")
  if [ "$kind" = emf ]; then
    [ "$(le32 "$file" 48)" -eq "$size" ] || { echo "EMF size field" >&2; return 1; }
  else
    [ $((22 + 2 * $(le32 "$file" 28))) -eq "$size" ] || { echo "WMF size field" >&2; return 1; }
  fi
}

printf '%-6s %5s %10s %9s %11s %10s %7s %7s\n' sheet runs time_s peak_MB bytes plain_s ratio target
for entry in "${sheets[@]}"; do
  IFS='|' read -r name file target <<<"$entry"
  if [ ${#wanted[@]} -gt 0 ] && [[ " ${wanted[*]} " != *" $name "* ]]; then
    continue
  fi
  out=$folder/$file plain=$folder/plain.bin
  times=() rss=() plains=()
  for ((run = 0; run < runs; ++run)); do
    sync
    start=$(now)
    /usr/bin/time -f %M -o "$folder/rss" "$tavolin" /EXEC T T XY C 01 01 "$separator" 3 50 \
      WMF "$out" 25 320 320
    end=$(now)
    check_size "$out" "$name"
    bytes=$(stat -c %s "$out")
    rm -f "$out"
    times+=("$(echo "$end - $start" | bc -l)")
    rss+=("$(cat "$folder/rss")")
    sync
    start=$(now)
    dd if=/dev/zero of="$plain" bs=4M count="$bytes" iflag=count_bytes conv=fdatasync status=none
    end=$(now)
    rm -f "$plain"
    plains+=("$(echo "$end - $start" | bc -l)")
  done
  t=$(printf '%s\n' "${times[@]}" | median)
  m=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)
  p=$(printf '%s\n' "${plains[@]}" | median)
  printf '%-6s %5d %10.3f %9.1f %11d %10.3f %7.2f %7s\n' "$name" "$runs" "$t" \
    "$(echo "$m / 1024" | bc -l)" "$bytes" "$p" "$(echo "$t / $p" | bc -l)" "$target"
  echo "  times: ${times[*]}  plain: ${plains[*]}  peak KB: ${rss[*]}" >&2
done
