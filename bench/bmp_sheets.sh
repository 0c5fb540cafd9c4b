#!/usr/bin/env bash
# Times the batch command on BMP sheets from a small one to the largest the
# settings allow, against a plain write of as many bytes to the same folder
# with the same durability (the program flushes its file to disk before it
# puts it in place, so the plain write is dd with conv=fdatasync).
#
# Usage: bench/bmp_sheets.sh [--perf] TAVOLIN [FOLDER [RUNS [SHEET...]]]
#   --perf   after each sheet's runs, one more run under perf record -g, and
#            the profile's top entries (self time, at least 1%) after the
#            sheet's line; needs perf (Debian package linux-perf)
#   TAVOLIN  the program, e.g. build/src/app/tavolin (a release build)
#   FOLDER   where the files go (default: a new folder under /var/tmp); each
#            file is deleted right after its measurement, but the largest
#            sheets need 4.1 GB free there while they run
#   RUNS     runs of each sheet (default 3); the table gives the medians
#   SHEET    names from: small a0 big dense dense-numbered small-png a0-png
#            mid-png big-png big-font big-pointy (default: all)
#
# For each sheet it prints the program's wall time, its peak resident memory,
# the plain write's wall time and the ratio of the two times, and checks that
# the file is a BMP whose header sizes agree with the file's own size. The
# threads column is the number of threads that draw the bands: one for each
# processor the program may run on (nproc; taskset changes it), at most 4.
# A "-png" sheet is the sheet of that name written as PNG; its comparison is
# the BMP of the same sheet, run right after it (in the plain_s column), and
# the file is checked for the PNG signature and its width and height, and
# with pngcheck (Debian package pngcheck) where it is installed, which
# inflates the whole image data and checks every chunk's CRC. Every PNG's
# peak memory is held to 256 MB, whatever its size.
# A "-pointy" sheet is the sheet of that name in pointy-topped hexes
# (--layout=pointy-odd); its comparison is the same sheet in the default
# flat layout, run right after it.
# The "big-font" sheet numbers its hexes in a 1000-point font, whose
# characters (some 1333 pixels high) each cover far more than a hex; its
# goal is a time, under 2 s, rather than a ratio.
#
# The machine's load bears on every figure: the table starts and ends with
# its load averages and the processes that kept it busiest.
set -euo pipefail

profile=false
if [ "${1:-}" = --perf ]; then
  profile=true
  shift
  command -v perf >/dev/null || {
    echo "--perf needs perf (Debian package 'linux-perf')" >&2
    exit 1
  }
fi
tavolin=${1:?usage: bmp_sheets.sh [--perf] TAVOLIN [FOLDER [RUNS [SHEET...]]]}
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
# Batch mode; without a display the program takes the offscreen platform.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM

# name | arguments 2 to 10 | pitch | width | height | target ratio
#   [| number font face | number font size]
sheets=(
  "small|T T XY D 01 01 - 0 0|32|640|480|-"
  "a0|T T XY D 01 01 - 3 50|590|19866|28087|1.5"
  "big|T T XY C 01 01 - 0 0|32|32000|32000|1.5"
  "dense|T F XY C 01 01 - 1 50|4|32000|32000|1"
  "dense-numbered|T T XY C 01 01 - 1 50|4|32000|32000|2"
  "small-png|T T XY D 01 01 - 0 0|32|640|480|-"
  "a0-png|T T XY D 01 01 - 3 50|590|19866|28087|1"
  "mid-png|T T XY C 01 01 - 0 0|32|16000|16000|1"
  "big-png|T T XY C 01 01 - 0 0|32|32000|32000|1"
  "big-font|T T XY C 01 01 - 1 50|200|3000|3000|-|ＭＳ Ｐゴシック|1000"
  "big-pointy|T T XY C 01 01 - 0 0|32|32000|32000|1.1"
)
wanted=("$@")

le32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }
now() { date +%s.%N; }
median() { sort -g | awk '{ v[NR] = $1 } END { print (NR % 2) ? v[(NR + 1) / 2] : (v[NR / 2] + v[NR / 2 + 1]) / 2 }'; }

# Checks the headers of a 32-bit BMP of w x h pixels against its size.
check_bmp() {
  local file=$1 w=$2 h=$3 size
  size=$(stat -c %s "$file")
  [ "$(head -c2 "$file")" = BM ] || { echo "not a BMP file" >&2; return 1; }
  [ "$size" -eq $((54 + w * h * 4)) ] || { echo "size $size" >&2; return 1; }
  [ "$(le32 "$file" 2)" -eq "$size" ] || { echo "file size field" >&2; return 1; }
  [ "$(le32 "$file" 10)" -eq 54 ] || { echo "pixel offset" >&2; return 1; }
  [ "$(le32 "$file" 18)" -eq "$w" ] && [ "$(le32 "$file" 22)" -eq "$h" ] ||
    { echo "dimensions" >&2; return 1; }
  [ "$(le32 "$file" 34)" -eq $((size - 54)) ] || { echo "image size field" >&2; return 1; }
}

# Checks the signature and the header's size of a PNG of w x h pixels.
check_png() {
  local file=$1 w=$2 h=$3
  [ "$(od -An -tx1 -N8 "$file" | tr -d ' ')" = 89504e470d0a1a0a ] || { echo "not a PNG file" >&2; return 1; }
  [ "$(od -An -tu1 -j16 -N8 "$file" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4, $5 * 16777216 + $6 * 65536 + $7 * 256 + $8 }')" = "$w $h" ] ||
    { echo "dimensions" >&2; return 1; }
  if command -v pngcheck >/dev/null; then
    pngcheck -q "$file" >&2 || { echo "pngcheck refuses the file" >&2; return 1; }
  fi
}

# What the machine is doing: its load and its busiest processes.
machine() {
  echo "machine: $(nproc) processors, load average $(cut -d' ' -f1-3 /proc/loadavg)"
  ps -eo pcpu=,comm= --sort=-pcpu | awk '$2 != "ps" { printf "  %5.1f%% %s\n", $1, $2 }' |
    head -5
}

threads=$(nproc)
[ "$threads" -gt 4 ] && threads=4
machine
printf '%-15s %-13s %5s %7s %10s %9s %10s %7s %7s\n' sheet pixels runs threads time_s peak_MB plain_s ratio target
for entry in "${sheets[@]}"; do
  IFS='|' read -r name args pitch width height target face size <<<"$entry"
  if [ ${#wanted[@]} -gt 0 ] && [[ " ${wanted[*]} " != *" $name "* ]]; then
    continue
  fi
  read -ra settings <<<"$args"
  # "-" stands for the empty separator.
  [ "${settings[6]}" = - ] && settings[6]=""
  font=()
  [ -n "$face" ] && font=("$face" "$size")
  bytes=$((54 + width * height * 4))
  out=$folder/sheet.bmp plain=$folder/plain.bin
  png=false pointy=false layout=()
  [[ $name == *-png ]] && png=true && out=$folder/sheet.png
  [[ $name == *-pointy ]] && pointy=true && layout=(--layout=pointy-odd)
  times=() rss=() plains=()
  for ((run = 0; run < runs; ++run)); do
    sync
    start=$(now)
    /usr/bin/time -f %M -o "$folder/rss" "$tavolin" "${layout[@]}" /EXEC "${settings[@]}" BMP \
      "$out" "$pitch" "$width" "$height" "${font[@]}"
    end=$(now)
    if $png; then check_png "$out" "$width" "$height"; else check_bmp "$out" "$width" "$height"; fi
    rm -f "$out"
    times+=("$(echo "$end - $start" | bc -l)")
    rss+=("$(cat "$folder/rss")")
    sync
    start=$(now)
    if $png || $pointy; then
      "$tavolin" /EXEC "${settings[@]}" BMP "$folder/plain.bmp" "$pitch" "$width" "$height" "${font[@]}"
      end=$(now)
      rm -f "$folder/plain.bmp"
    else
      dd if=/dev/zero of="$plain" bs=4M count="$bytes" iflag=count_bytes conv=fdatasync status=none
      end=$(now)
      rm -f "$plain"
    fi
    plains+=("$(echo "$end - $start" | bc -l)")
  done
  t=$(printf '%s\n' "${times[@]}" | median)
  m=$(printf '%s\n' "${rss[@]}" | sort -n | tail -1)
  p=$(printf '%s\n' "${plains[@]}" | median)
  printf '%-15s %-13s %5d %7d %10.3f %9.1f %10.3f %7.2f %7s\n' "$name" "${width}x${height}" \
    "$runs" "$threads" "$t" "$(echo "$m / 1024" | bc -l)" "$p" "$(echo "$t / $p" | bc -l)" "$target"
  echo "  times: ${times[*]}  plain: ${plains[*]}  peak KB: ${rss[*]}" >&2
  if $profile; then
    perf record -q -g -o "$folder/perf.data" "$tavolin" /EXEC "${settings[@]}" BMP "$out" \
      "$pitch" "$width" "$height" "${font[@]}" 2>/dev/null
    rm -f "$out"
    echo "  profile of $name (self time):"
    perf report -i "$folder/perf.data" --no-children --percent-limit 1 --stdio -g none \
      --sort symbol 2>/dev/null | grep -E '^ +[0-9]' | head -15 |
      sed -E 's/^ */    /; s/( +-)+ *$//'
    rm -f "$folder/perf.data"
  fi
done
machine
