#!/usr/bin/env bash
# A print run ended by SIGTERM while its page is spooled leaves no spool
# file, nor any other of its temporary files, in $TMPDIR; one ended by
# SIGINT once the job was handed over leaves the job to the print service
# and says which it is and how to cancel it. Uses the queues
# tavolin-test-600x300 and tavolin-interrupted of the tests' own print
# service (scripts/print-service.sh, named by CUPS_SERVER, which test.sh
# sets); exits 77 (skipped) without it.
# Usage: printinterrupt_e2e.sh PATH_TO_TAVOLIN
set -u
tavolin=$(realpath "$1")
queue=tavolin-test-600x300
skip() { echo "SKIP: $*"; exit 77; }
command -v lpstat >/dev/null || skip "no CUPS client (lpstat)"
[ -n "${CUPS_SERVER:-}" ] || skip "no print service of the tests' own (CUPS_SERVER)"
lpstat -r 2>/dev/null | grep -q 'is running' || skip "cupsd is not running"
lpstat -p "$queue" >/dev/null 2>&1 || skip "no queue $queue"
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export TMPDIR="$work"

export XDG_CONFIG_HOME="$work/config"

# A sheet, then the calibration page, which is printed the same way.
caught=0
calibration=0
for try in 1 2 3 4 5 6 7 8 9 10; do
  if [ "$try" -le 5 ]; then
    "$tavolin" /EXEC T F XY D 01 01 "" 0 0 PRN 600x3 5 0 0 >/dev/null 2>&1 &
  else
    "$tavolin" --calibration-page "$queue" >/dev/null 2>&1 &
  fi
  pid=$!
  sent=0
  while kill -0 "$pid" 2>/dev/null; do
    # The run keeps its temporary files in a private folder of TMPDIR.
    if compgen -G "$work/tavolin-*/tavolin-*.spool" >/dev/null; then
      kill -TERM "$pid" 2>/dev/null && sent=1
      break
    fi
    sleep 0.01
  done
  wait "$pid"
  status=$?
  [ "$sent" -eq 1 ] || continue
  caught=$((caught + 1))
  [ "$status" -eq 143 ] || { echo "FAIL: status $status after SIGTERM"; exit 1; }
  # The private folder goes whole, with the spool file, the print service's
  # copy of the printer's description and Qt's runtime folder in it.
  left=$(cd "$work" && ls -A | grep '^tavolin-')
  [ "$try" -le 5 ] || calibration=$((calibration + 1))
  [ -z "$left" ] || { echo "FAIL: left in TMPDIR: $left"; exit 1; }
done
[ "$caught" -gt 0 ] || { echo "FAIL: no run was caught with its spool file"; exit 1; }
[ "$calibration" -gt 0 ] || { echo "FAIL: no calibration page was caught with its spool file"; exit 1; }
echo "PASS ($caught of 10 runs interrupted while spooling, $calibration of them calibration pages)"

# An unreachable printer's jobs stay unfinished, so the run is still
# watching its job when it is interrupted; the queue is this test's alone.
waiting=tavolin-interrupted
lpstat -p "$waiting" >/dev/null 2>&1 || { echo "(no queue $waiting: the interrupt of a handed-over job is not tried)"; exit 0; }
jobs_of() { lpstat -W not-completed -o "$waiting" 2>/dev/null | awk '{print $1}' | sort; }
before=$(jobs_of)
# A script's background command starts with SIGINT ignored, unless it runs
# as a job of its own, as at a terminal.
set -m
"$tavolin" /EXEC T F XY D 01 01 "" 0 0 PRN "$waiting" 25 0 0 >/dev/null 2>"$work/err" &
pid=$!
set +m
job=""
for _ in $(seq 300); do
  job=$(comm -13 <(echo "$before") <(jobs_of) | head -1)
  [ -n "$job" ] && break
  sleep 0.1
done
[ -n "$job" ] || { kill "$pid"; echo "FAIL: the job never reached the queue"; exit 1; }
id=${job##*-}
sleep 1 # the document is on its way only once the job exists
kill -INT "$pid"
wait "$pid"
status=$?
trap 'cancel "$id" 2>/dev/null; rm -rf "$work"' EXIT
[ "$status" -eq 130 ] || { echo "FAIL: status $status after SIGINT"; exit 1; }
grep -q "^tavolin: .*$waiting.* $id .*cancel $id\$" "$work/err" ||
  { echo "FAIL: stderr does not name job $id and how to cancel it: $(cat "$work/err")"; exit 1; }
jobs_of | grep -qx "$job" || { echo "FAIL: job $job is gone"; exit 1; }
echo "PASS (interrupted while watching job $id: $(cat "$work/err"))"
