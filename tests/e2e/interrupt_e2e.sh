#!/usr/bin/env bash
# SIGINT, SIGTERM, SIGHUP and SIGQUIT while the output file is being
# written, for every kind of file: the run ends by that signal, the old file
# is untouched and nothing else is left in its folder.
# Usage: interrupt_e2e.sh PATH_TO_TAVOLIN [all]
# (BMP takes every signal and each other kind one of them; "all" gives every
# kind every signal.)
set -u
tavolin=$(realpath "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
ulimit -c 0 # SIGQUIT would leave a core file
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# True once process $1 writes a temporary file in folder $2: an unnamed one
# ("#inode (deleted)" to the kernel) or a named one.
writing() {
  find /proc/"$1"/fd \( -lname "$2/#*" -o -lname "$2/.tavolin-*" \) -print -quit 2>/dev/null |
    grep -q .
}

sheets=("BMP sheet.bmp 32 6000 6000" "BMP sheet.png 32 6000 6000"
        "WMF sheet.emf 5 300 300" "WMF sheet.wmf 5 300 300"
        "WMF sheet.pdf 5 300 300" "WMF sheet.svg 5 300 300")
signals=(INT TERM HUP QUIT)
caught=0 runs=0
for sheet in "${sheets[@]}"; do
  name=$(echo "$sheet" | cut -d' ' -f2)
  chosen=("${signals[@]}")
  [ "${2:-}" = all ] || [ "$runs" -eq 0 ] || chosen=("${signals[runs % 4]}")
  for signal in "${chosen[@]}"; do
    runs=$((runs + 1))
    rm -rf out && mkdir out
    echo "the old sheet" >"out/$name"
    # bash would start a background job with SIGINT and SIGQUIT ignored.
    (trap - INT QUIT; exec "$tavolin" /EXEC T T XY D 01 01 "-" 1 50 ${sheet%% *} "out/$name" ${sheet#* * }) \
      2>err.txt &
    pid=$!
    sent=0
    while kill -0 "$pid" 2>/dev/null; do
      if writing "$pid" "$work/out"; then
        kill -"$signal" "$pid" 2>/dev/null && sent=1
        break
      fi
      sleep 0.01
    done
    if [ "$sent" -eq 1 ]; then
      caught=$((caught + 1))
      wait "$pid"
      status=$?
      [ "$status" -eq $((128 + $(kill -l "$signal"))) ] ||
        fail "$name, SIG$signal: status $status $(cat err.txt)"
      left=$(cd out && ls -A | tr '\n' ' ')
      [ "$left" = "$name " ] || fail "$name, SIG$signal: the folder holds $left"
      [ "$(cat "out/$name")" = "the old sheet" ] || fail "$name, SIG$signal: the old file changed"
    else
      wait "$pid"
      echo "note: $name finished before SIG$signal could be sent"
    fi
  done
done
# A run that always finished first would have shown nothing.
[ "$caught" -ge $((runs * 2 / 3)) ] || fail "only $caught runs were caught while writing"
[ "$failures" -eq 0 ] || exit 1
echo "PASS ($caught of $runs runs interrupted while writing)"
