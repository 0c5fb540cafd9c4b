#!/usr/bin/env bash
# The calibration commands end to end: what they keep in the user's
# configuration (a private XDG folder here), what they say, and that a
# refusal keeps nothing. One row per run:
#   row NAME STATUS STDOUT_RE STDERR_RE ARG...
# ("" for a stream that must stay empty). Every command refuses a queue that
# is not installed. A batch print with a configuration it cannot read warns
# and prints all the same.
#
# Usage: calibration_e2e.sh PATH_TO_TAVOLIN
set -u
tavolin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
queue=tavolin-test
skip() { echo "calibration_e2e: skipped: $*" >&2; exit 77; }
command -v lpstat >/dev/null || skip "no CUPS client (lpstat)"
# Only the tests' own print service, never the machine's.
[ -n "${CUPS_SERVER:-}" ] ||
  skip "no print service of the tests' own (CUPS_SERVER is set by test.sh)"
lpstat -r 2>/dev/null | grep -q 'is running' || skip "the print service at $CUPS_SERVER is not running"
lpstat -p "$queue" >/dev/null 2>&1 || skip "no queue $queue (scripts/print-service.sh makes it)"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export XDG_CONFIG_HOME="$work/config"
ini="$XDG_CONFIG_HOME/Tavolin/calibration.ini"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8
failures=0

row() {
  local name=$1 status=$2 out_re=$3 err_re=$4
  shift 4
  local before=""
  [ -e "$ini" ] && before=$(cat "$ini")
  timeout 120 "$tavolin" "$@" >"$work/out" 2>"$work/err"
  local got=$?
  local fail=""
  [ "$got" -eq "$status" ] || fail+=" status $got, not $status;"
  if [ -z "$out_re" ]; then [ ! -s "$work/out" ] || fail+=" stdout not empty;"
  else grep -Eq "$out_re" "$work/out" || fail+=" stdout does not match /$out_re/;"; fi
  if [ -z "$err_re" ]; then [ ! -s "$work/err" ] || fail+=" stderr not empty;"
  else grep -Eq "$err_re" "$work/err" || fail+=" stderr does not match /$err_re/;"; fi
  # A refusal keeps nothing: the file is as it was.
  if [ "$status" -ne 0 ] && [ "$(cat "$ini" 2>/dev/null)" != "$before" ]; then
    fail+=" the configuration changed;"
  fi
  if [ -n "$fail" ]; then
    echo "FAIL: $name:$fail"
    echo "  stdout: $(cat "$work/out")"
    echo "  stderr: $(cat "$work/err")"
    failures=$((failures + 1))
  fi
}

row "nothing kept yet" 0 "^$queue: 補正なし$" "" --calibrate $queue
[ ! -e "$ini" ] || { echo "FAIL: asking wrote the configuration"; failures=$((failures + 1)); }
row "keeps" 0 "^$queue: .*151\.5 mm.*148\.5 mm.*99\.01 %.*101\.01 %" "" \
  --calibrate $queue 151.5 148.5
row "tells what is kept" 0 "151\.5 mm.*148\.5 mm" "" --calibrate $queue
row "far off" 1 "" "^tavolin: .*300 mm.*10 %" --calibrate $queue 300 150
row "down far off" 1 "" "^tavolin: .*134\.9" --calibrate $queue 150 134.9
row "not a number" 1 "" "^tavolin: .*「15O」" --calibrate $queue 151 15O
row "no such queue" 1 "" "^tavolin: .*no-such-queue" --calibrate no-such-queue 151 149
row "one length" 1 "" "^tavolin: .*--calibrate" --calibrate $queue 151
row "no queue" 1 "" "^tavolin: .*--calibrate" --calibrate
row "page for no queue" 1 "" "^tavolin: .*no-such-queue" --calibration-page no-such-queue
row "asking of no queue" 1 "" "^tavolin: プリンタ no-such-queue はありません" --calibrate no-such-queue
row "reset of no queue" 1 "" "^tavolin: プリンタ no-such-queue はありません" \
  --calibrate no-such-queue reset
# Queue names as the print service matches them: the case of A to Z aside;
# what is kept goes under the queue's own name.
row "any case, kept" 0 "^$queue: .*151\.5 mm" "" --calibrate TAVOLIN-Test 151.5 148.5
row "any case, asked" 0 "^$queue: .*151\.5 mm" "" --calibrate Tavolin-TEST
grep -qi '^\[tavolin-test\]' "$ini" && ! grep -q '^\[TAVOLIN-Test\]' "$ini" ||
  { echo "FAIL: not kept under the queue's own name"; failures=$((failures + 1)); }
row "still kept" 0 "151\.5 mm.*148\.5 mm" "" --calibrate $queue
LC_ALL=de_DE.UTF-8 row "the locale's decimal comma" 0 "148\.5 mm.*151\.5 mm" "" \
  --calibrate $queue 148,5 151.5
grep -q '^\[tavolin-test\]' "$ini" || { echo "FAIL: no section for the queue"; failures=$((failures + 1)); }
row "reset" 0 "^$queue: 補正を解除しました$" "" --calibrate $queue reset
row "reset again" 0 "^$queue: 補正なし$" "" --calibrate $queue reset

# A configuration that cannot be read: asking fails, printing warns and goes
# on. The printer named "600x3" on the command line is tavolin-test-600x300.
wide=tavolin-test-600x300
if lpstat -p $wide >/dev/null 2>&1; then
  printf '[%s]\nacross=wide\ndown=150\n' "$wide" >"$ini"
  row "unreadable when asked" 1 "" "^tavolin: .*calibration\.ini" --calibrate $wide
  row "prints uncalibrated" 0 "" "^tavolin: .*calibration\.ini.*較正せずに印刷します" \
    /EXEC T F XY D 01 01 "" 0 0 PRN 600x3 25 0 0
fi

echo "calibration_e2e: $failures failed"
[ "$failures" -eq 0 ]
