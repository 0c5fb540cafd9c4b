#!/usr/bin/env bash
# Times the batch command on the largest metafiles the settings allow
# (320 x 320 hexes, 1000-byte labels, stars), as EMF and as WMF against a
# plain write of as many bytes to the same folder with the same durability
# (dd with conv=fdatasync), and as PDF and SVG against the EMF, each
# measured in the same run.
#
# Usage: bench/metafile_sheets.sh TAVOLIN [FOLDER [RUNS [SHEET...]]]
#   TAVOLIN  the program, e.g. build/src/app/tavolin (a release build)
#   FOLDER   where the files go (default: a new folder under /var/tmp); each
#            file is deleted right after its measurement (the EMF is 644 MB)
#   RUNS     runs of each sheet (default 3); the table gives the medians
#   SHEET    names from: emf wmf pdf svg pdf5 (default: all); pdf, svg and
#            pdf5 bring the EMF of their sheet along, measured in turn with
#            them; pdf5 is an ordinary big sheet: 320 x 320 hexes at 5 mm,
#            numbers at the centre and filled circles
#
# For each sheet it prints the program's wall time, its peak resident memory
# (the PDF's and SVG's goal: under 256 MB), the file's size, the time it is
# held to (the plain write's, or the EMF's of the same runs for PDF and SVG)
# and the ratio of the two times, and checks the file: the header's size
# field agrees with the file's size (EMF, WMF), the file ends as a whole PDF
# or SVG ends.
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
# name | file name | target ratio | held to | arguments 2 to 10 | pitch in mm
long="T T XY C 01 01 SEPARATOR 3 50"
sheets=("emf|sheet.emf|1.5|plain|$long|25" "wmf|sheet.wmf|1.5|plain|$long|25"
  "pdf|sheet.pdf|2.0|emf|$long|25" "svg|sheet.svg|2.0|emf|$long|25"
  "pdf5|sheet.pdf|2.0|emf|T T XY C 01 01 - 1 50|5")
wanted=("$@")

le32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }
now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# EMF: nBytes at 48; placeable WMF: the size in words after the 22-byte
# placeable header, at 22 + 6; PDF: the end-of-file marker; SVG: the closed
# root element.
check_size() {
  local file=$1 kind=$2 size
  size=$(stat -c %s "$file")
  case $kind in
  emf) [ "$(le32 "$file" 48)" -eq "$size" ] || { echo "EMF size field" >&2; return 1; } ;;
  wmf) [ $((22 + 2 * $(le32 "$file" 28))) -eq "$size" ] || { echo "WMF size field" >&2; return 1; } ;;
  pdf) tail -c 16 "$file" | grep -q '%%EOF' || { echo "PDF without its end" >&2; return 1; } ;;
  svg) [ "$(tail -c 7 "$file")" = '</svg>' ] || { echo "SVG without its end" >&2; return 1; } ;;
  esac
}

# Runs the batch command for one file of the sheet in $settings at $pitch;
# sets elapsed and peak (KB) and checks the file, then deletes it.
measure() {
  local out=$1 kind=$2 start end
  sync
  start=$(now)
  /usr/bin/time -f %M -o "$folder/rss" "$tavolin" /EXEC "${settings[@]}" WMF "$out" \
    "$pitch" 320 320
  end=$(now)
  check_size "$out" "$kind"
  bytes=$(stat -c %s "$out")
  rm -f "$out"
  elapsed=$(echo "$end - $start" | bc -l)
  peak=$(cat "$folder/rss")
}

printf '%-6s %5s %10s %9s %11s %10s %7s %7s\n' sheet runs time_s peak_MB bytes held_s ratio target
for entry in "${sheets[@]}"; do
  IFS='|' read -r name file target heldto args pitch <<<"$entry"
  read -ra settings <<<"$args"
  # "-" stands for the empty separator.
  [ "${settings[6]}" = - ] && settings[6]=""
  [ "${settings[6]}" = SEPARATOR ] && settings[6]=$separator
  if [ ${#wanted[@]} -gt 0 ] && [[ " ${wanted[*]} " != *" $name "* ]]; then
    continue
  fi
  out=$folder/$file plain=$folder/plain.bin
  times=() rss=() helds=()
  for ((run = 0; run < runs; ++run)); do
    measure "$out" "${file##*.}"
    times+=("$elapsed")
    rss+=("$peak")
    if [ "$heldto" = emf ]; then
      # The EMF of the same sheet, right after, so that both see the same
      # machine.
      kept=$bytes
      measure "$folder/held.emf" emf
      bytes=$kept
      helds+=("$elapsed")
      continue
    fi
    sync
    start=$(now)
    dd if=/dev/zero of="$plain" bs=4M count="$bytes" iflag=count_bytes conv=fdatasync status=none
    end=$(now)
    rm -f "$plain"
    helds+=("$(echo "$end - $start" | bc -l)")
  done
  t=$(printf '%s\n' "${times[@]}" | median)
  m=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)
  p=$(printf '%s\n' "${helds[@]}" | median)
  printf '%-6s %5d %10.3f %9.1f %11d %10.3f %7.2f %7s\n' "$name" "$runs" "$t" \
    "$(echo "$m / 1024" | bc -l)" "$bytes" "$p" "$(echo "$t / $p" | bc -l)" "$target"
  echo "  times: ${times[*]}  $heldto: ${helds[*]}  peak KB: ${rss[*]}" >&2
done
