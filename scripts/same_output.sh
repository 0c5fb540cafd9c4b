#!/usr/bin/env bash
# Runs two builds of the program over a table of ordinary sheets in every
# file format and compares the files byte for byte; a PDF's creation date
# (the one thing that may differ between two runs) is set aside. For a
# change that must not alter what the program writes: run the build before
# the change against the build after it.
#
# Usage: scripts/same_output.sh OLD NEW [FOLDER]
#   OLD, NEW  the two programs (e.g. a build of main and build/src/app/tavolin)
#   FOLDER    where the files go (default: a new folder, removed afterwards)
# Prints one line a sheet and format that differs and exits 1 if any does.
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
    return
  fi
  if [ "$ext" = pdf ]; then
    LC_ALL=C sed -i 's|/CreationDate (D:[0-9]*Z)|/CreationDate (D:00000000000000Z)|' "$a" "$b"
  fi
  if ! cmp -s "$a" "$b"; then
    echo "$name ($ext): differs"
    differ=1
  fi
}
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
[ "$differ" = 0 ] && echo "all $count files the same"
exit "$differ"
