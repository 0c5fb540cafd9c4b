#!/usr/bin/env bash
# Runs the program on random but plausible batch lines ("/EXEC ..."), each in
# an empty folder of its own, and checks what every run must do whatever the
# line says:
#   - it ends by itself (within a time limit) with exit status 0 or 1;
#   - stderr holds only the program's own lines, each starting "tavolin:",
#     and no control character but the lines' ends (user input is quoted);
#     with a build made with -DTAVOLIN_SANITIZE=ON, no sanitizer report;
#   - on exit 1, at least one such line, and the folder is left empty: no
#     output file, no temporary file;
#   - on exit 0, the output file exists with some bytes in it, and nothing
#     else is in the folder (a printer line, which makes no file, fails
#     without a printing service; it is run against none).
# The lines mix named options (paper, overlap, page bound, layout,
# orientation, pitch, hexes, resolution, line width, colours translucent
# and not, first numbers) with the positions; every target (BMP, PNG, EMF,
# WMF, PDF, SVG, posters to PDF, the printer); and odd values: negative,
# huge, empty, control characters, letters past ZZ, words past position 18.
# Sizes stay small so that each run is quick.
#
# Usage: scripts/random_lines.sh PROGRAM [RUNS] [SEED]
#   PROGRAM  the program to run (e.g. build-asan/src/app/tavolin)
#   RUNS     how many lines (default 200)
#   SEED     the random seed (default: from the clock); the same seed gives
#            the same lines
# Prints each failing line as a shell line that repeats it, then a summary;
# exits 1 if any line failed. Set NICE=10 to run the program at a lower
# priority, TIMEOUT=N for the seconds a run may take (default 120), SHOW=1
# to print every line and what it said.
set -u
program=$(realpath "${1:?usage: random_lines.sh PROGRAM [RUNS] [SEED]}")
runs=${2:-200}
seed=${3:-$(date +%s)}
timeout_s=${TIMEOUT:-120}
nice_level=${NICE:-0}
RANDOM=$seed

work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
# Qt's font database never frees some of what fontconfig gives it; any
# other leak is reported.
printf 'leak:libfontconfig.so\n' >"$work/lsan.supp"

# The runs see no display, no platform and no printing service: a batch
# line needs none of them.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8
export CUPS_SERVER="$work/no-cups.sock"
# A sanitizer's report ends the run with a status of its own.
export ASAN_OPTIONS=exitcode=86:detect_leaks=1:abort_on_error=0
export UBSAN_OPTIONS=exitcode=86:halt_on_error=1:print_stacktrace=1
export LSAN_OPTIONS=exitcode=86:suppressions=$work/lsan.supp

# The generator sets R, in this shell: a command substitution would run in a
# subshell, which draws from a random state of its own, and the seed would
# no longer give the same lines.
pick() { local n=$#; shift $((RANDOM % n)); R=$1; }
chance() { [ $((RANDOM % 100)) -lt "$1" ]; }
CTRL=$'\e]0;TITLE\a\e[2J\ntavolin: forged'

# One odd value: what a careless or hostile user could type anywhere.
odd() {
  pick "" "-1" "-2147483648" "2147483647" "2147483648" "99999999999999999999" "0" \
    "1e308" "abc" " 5" "5 " "0x10" "\$10" "1,5" "1.5" "$CTRL" "ZZ" "[A" "é" "ﾃｽﾄ"
}
# A value from the list, or now and then an odd one.
value() { if [ "$SANE" ] || chance 90; then pick "$@"; else odd; fi; }
SANE=""

# A good option word, for lines that should make their file.
good_option() {
  pick --overlap=0 --overlap=12.5 --max-pages=3 --layout=flat-even \
    --layout=pointy-odd --layout=pointy-even --orientation=landscape --line-width=0.3mm \
    --line-width=2px --line-color=#ff000080 --text-color=#0000ff --mark-color=#00ff0040 \
    --background=none --background=#00000000 --background=#ffff0080 --first-column=650 \
    --first-row=-3 --first-column=0
}

named_option() {
  local name
  if [ "$SANE" ]; then good_option; return; fi
  case $((RANDOM % 17)) in
  0) name=paper; value A4 a3 A5 Letter legal 50x50mm 5000x5000mm 210x297mm 49x300mm 297.5X420.25MM B5 "" ;;
  1) name=overlap; value 0 10 31.99 50 50.5 -1 12,5 0.0000001 12.3456789 1. "" ;;
  2) name=max-pages; value 1 2 100 2000 100000 100001 0 -5 1e3 "" ;;
  3) name=layout; value flat-odd flat-even pointy-odd pointy-even Pointy-odd hex "" ;;
  4) name=orientation; value portrait landscape Landscape sideways "" ;;
  5) name=pitch; value 15.875mm 5/8in 62.5px 12px 3mm 0.2in 0mm 1/0in 101in 0.01in 3px 10001px 1e2mm -5mm 25 ;;
  6) name=hexes; value 3x2 12x9 1x1 0x5 9999x9999 30x x20 3x2x1 ;;
  7) name=dpi; value 10 72 300 4800 9 0 4801 300dpi ;;
  8) name=line-width; value 0.5mm 1pt 4px 0.1mm 0mm -1mm 1e1mm 3 70000000000000000000000.5mm 0.00000001mm 0.1234567890123456pt ;;
  9 | 10)
    pick line-color text-color mark-color; name=$R
    value '#000000' '#ff000080' '#00000000' '#123456' '#FFEEDD40' '#12345' '#gg0000' none ;;
  11) name=background; value none NONE '#ffffff' '#00000000' '#ff000080' '#000000' '#7f7f7f01' ;;
  12 | 13)
    pick first-column first-row; name=$R
    value 1 2 700 675 676 702 703 -3 0 2147483647 -2147483648 1.5 "" ;;
  14) pick --nope=1 -- --line-color --x "--line-color$CTRL" --paper; return ;;
  15 | 16) pick overlap=5 paper=A4 layout=pointy-odd max-pages=3000; R=--$R; return ;;
  esac
  R="--$name=$R"
}

# A file name for the target: mostly a plain one in the folder, sometimes odd.
file_name() {
  local ext=$1
  if [ "$SANE" ] || chance 80; then
    R="out$ext"
  else
    pick "" "missing/out$ext" "out" $'a\nb'"$ext" "out $ext" ".$ext" $'o\e[2Jut'"$ext" \
      "out$ext/" "-$ext"
  fi
}

# Fills the array LINE with one line; TARGET_FILE is the file it should
# make ("" for none).
make_line() {
  LINE=()
  local k
  # Half the lines hold only good words (and many make their file); the
  # other half anything.
  SANE=""
  if chance 50; then SANE=1; fi
  for ((k = RANDOM % 5; k > 0; k--)); do named_option; LINE+=("$R"); done
  # Letters past ZZ, the way issue reports make them.
  if chance 5; then pick column row; k=$R; pick 700 676 675; LINE+=("--first-$k=$R"); fi
  pick /EXEC /EXEC /EXEC /exec /Exec; LINE+=("$R")
  value T F t 1 0; LINE+=("$R")
  value T F; LINE+=("$R")
  value XY YX xy; LINE+=("$R")
  value D U C u; LINE+=("$R")
  value 01 001 1 A AA 0x0 0x00; LINE+=("$R")
  value 01 001 1 A AA 0x0 0x00; LINE+=("$R")
  pick "" - : " " / . , "long separator" "$CTRL"; LINE+=("$R")
  value 0 1 2 3; LINE+=("$R")
  value 0 30 50 100 12.5; LINE+=("$R")
  local target ext a b
  case $((RANDOM % 20)) in
  0 | 1 | 2 | 3) target=BMP ext=.bmp ;;
  4 | 5 | 6 | 7) target=BMP ext=.png ;;
  8 | 9) pick EMF emf; target=$R ext=.emf ;;
  10 | 11) target=WMF ext=.wmf ;;
  12 | 13 | 14) pick WMF EMF; target=$R ext=.pdf ;;
  15 | 16) target=WMF ext=.svg ;;
  17) pick PRN prt; target=$R ext="" ;;
  18) pick BMP WMF; target=$R; pick .pdf .svg .png .emf .bmp .txt ""; ext=$R ;;
  19) odd; target=$R ext=.bmp ;;
  esac
  LINE+=("$target")
  case $target in
  BMP)
    file_name "$ext"; TARGET_FILE=$R; LINE+=("$R")
    value 8 16 24 32 48; LINE+=("$R")
    value $((RANDOM % 300)); LINE+=("$R")
    value $((RANDOM % 300)); LINE+=("$R") ;;
  WMF | EMF | emf)
    file_name "$ext"; TARGET_FILE=$R; LINE+=("$R")
    # Posters to PDF: a paper, and a sheet larger than it, of a few pages;
    # now and then one of more pages than any poster may have.
    if [ "$ext" = .pdf ] && chance 50; then
      if chance 5; then
        LINE=("--paper=50x50mm" "--overlap=31.99" "${LINE[@]}")
        a=320 b=320
      else
        pick A4 A5 Letter 50x50mm 100x150mm; LINE=("--paper=$R" "${LINE[@]}")
        a=$((RANDOM % 25)) b=$((RANDOM % 25))
      fi
      value 10 15 25 40i; LINE+=("$R")
    else
      value 10 15 25 40 25i 60i 2 100; LINE+=("$R")
      a=$((RANDOM % 20)) b=$((RANDOM % 20))
    fi
    value $a; LINE+=("$R")
    value $b; LINE+=("$R") ;;
  PRN | prt)
    TARGET_FILE=""
    pick "" Office "$CTRL"; LINE+=("$R")
    value 25 10i; LINE+=("$R")
    value $((RANDOM % 12)); LINE+=("$R")
    value $((RANDOM % 12)); LINE+=("$R") ;;
  *)
    TARGET_FILE=""
    LINE+=("out$ext" 32 64 48) ;;
  esac
  # The font: face, size, style; sometimes words past position 18.
  if chance 60; then
    pick "" "DejaVu Sans" "Noto Sans" "No Such Face" "ＭＳ Ｐゴシック" "$CTRL"; LINE+=("$R")
    if chance 80; then value 6 9 12 20; LINE+=("$R"); fi
    if chance 50; then pick "" i b ib x "$CTRL"; LINE+=("$R"); fi
    if [ ${#LINE[@]} -ge 18 ] && chance 30; then
      pick "$CTRL" extra 19; LINE+=("$R")
      if chance 50; then LINE+=("$CTRL"); fi
    fi
  fi
}

failures=0
slowest=0
slowest_line=""
status0=0
status1=0
declare -A why_count=()
for ((run = 1; run <= runs; run++)); do
  make_line
  dir="$work/run"
  rm -rf "$dir"
  mkdir "$dir"
  started=$EPOCHREALTIME
  (cd "$dir" && exec nice -n "$nice_level" timeout -k 5 "$timeout_s" "$program" "${LINE[@]}") \
    >"$work/stdout" 2>"$work/stderr"
  status=$?
  took=$(awk -v a="$started" -v b="$EPOCHREALTIME" 'BEGIN { printf "%.2f", b - a }')
  if awk -v t="$took" -v s="$slowest" 'BEGIN { exit !(t > s) }'; then
    slowest=$took
    slowest_line=$(printf ' %q' "${LINE[@]}")
  fi
  problems=()
  if grep -aqE 'Sanitizer|runtime error:|^SUMMARY:' "$work/stderr"; then
    problems+=("a sanitizer report")
  fi
  case $status in
  0)
    status0=$((status0 + 1))
    if [ -z "$TARGET_FILE" ]; then
      problems+=("exit 0 without a file to make")
    elif [ ! -f "$dir/$TARGET_FILE" ] || [ ! -s "$dir/$TARGET_FILE" ]; then
      problems+=("exit 0 but no file with bytes in it")
    fi
    ;;
  1)
    status1=$((status1 + 1))
    [ -s "$work/stderr" ] || problems+=("exit 1 without a message")
    ;;
  124 | 137) problems+=("no end within $timeout_s s") ;;
  *) problems+=("exit status $status") ;;
  esac
  # What the folder holds besides the file made.
  others=$(cd "$dir" && find . -mindepth 1 -maxdepth 1 -printf '%P\n' |
    { if [ "$status" = 0 ] && [ -n "$TARGET_FILE" ]; then grep -vxF -- "${TARGET_FILE%/}"; else cat; fi; } |
    head -5)
  [ -z "$others" ] || problems+=("left in the folder: $(printf '%q ' "$others")")
  if LC_ALL=C grep -avq '^tavolin: ' "$work/stderr"; then
    problems+=("a stderr line not from the program: $(LC_ALL=C grep -av '^tavolin: ' "$work/stderr" | head -1 | cut -c1-200)")
  fi
  if LC_ALL=C grep -aq $'[\x01-\x09\x0b-\x1f\x7f]' "$work/stderr"; then
    problems+=("a control character on stderr")
  fi
  [ -s "$work/stdout" ] && problems+=("output on stdout")
  if [ -n "${SHOW:-}" ]; then
    printf 'run %d, exit %d:' "$run" "$status"
    printf ' %q' "${LINE[@]}"
    printf '\n'
    sed 's/^/  stderr: /' "$work/stderr" | head -5
  fi
  if [ ${#problems[@]} -gt 0 ]; then
    failures=$((failures + 1))
    echo "FAIL (run $run, exit $status): ${problems[*]}"
    printf '  line: %s' "$(basename "$program")"
    printf ' %q' "${LINE[@]}"
    printf '\n'
    sed 's/^/  stderr: /' "$work/stderr" | head -20
    why_count["${problems[0]%%:*}"]=$((${why_count["${problems[0]%%:*}"]:-0} + 1))
  fi
  if [ $((run % 250)) -eq 0 ] && [ "$run" -lt "$runs" ]; then
    echo "... $run lines, $failures failures"
  fi
done
echo "seed $seed: $runs lines, $status0 exit 0, $status1 exit 1, $failures failures"
echo "slowest run: $slowest s:$slowest_line"
for why in "${!why_count[@]}"; do echo "  ${why_count[$why]} x $why"; done
[ "$failures" -eq 0 ]
