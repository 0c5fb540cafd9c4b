#!/usr/bin/env bash
# Services that take the connection and then never answer (a stale forwarded
# display, a print server behind a dead tunnel): a batch run that makes a file
# waits for neither, a printer run fails in bounded time naming the server and
# the reason, a window start says the display does not answer. And whatever
# QT_QPA_PLATFORM names, a batch run without a display works offscreen.
# Usage: silentservices_e2e.sh PATH_TO_TAVOLIN
set -u
tavolin=$1
skip() { echo "silentservices_e2e: skipped: $*" >&2; exit 77; }
command -v python3 >/dev/null || skip "no python3 for the silent listeners"
work=$(mktemp -d)
listener=""
cleanup() {
  [ -n "$listener" ] && kill "$listener" 2>/dev/null && wait "$listener" 2>/dev/null
  rm -rf "$work"
}
trap cleanup EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM CUPS_SERVER
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# One process listens on an X display's TCP port (6000 + N, the first free
# N from 70), on a TCP port for the print server and on a socket file; it
# takes every connection and never sends a byte.
python3 - "$work/ports" "$work/cups.sock" <<'PY' &
import select, socket, sys
x = socket.socket()
for n in range(70, 100):
    try:
        x.bind(('127.0.0.1', 6000 + n)); break
    except OSError:
        continue
else:
    sys.exit(1)
c = socket.socket(); c.bind(('127.0.0.1', 0))
u = socket.socket(socket.AF_UNIX); u.bind(sys.argv[2])
for s in (x, c, u):
    s.listen(64)
with open(sys.argv[1] + '.tmp', 'w') as f:
    f.write('%d %d\n' % (n, c.getsockname()[1]))
import os; os.rename(sys.argv[1] + '.tmp', sys.argv[1])
held = []
while True:
    for s in select.select([x, c, u], [], [])[0]:
        held.append(s.accept()[0])
PY
listener=$!
for _ in $(seq 100); do [ -s ports ] && break; sleep 0.05; done
[ -s ports ] || { echo "FAIL: the silent listeners did not start"; exit 1; }
read -r xn cupsport <ports
silent_x=127.0.0.1:$xn
silent_cups=127.0.0.1:$cupsport

# Runs the program (under the command in wrap, if any) with the environment
# assignments before "--", the arguments after it; sets status, ms (the time
# taken) and err (stderr).
wrap=()
run() {
  local env=()
  while [ "$1" != -- ]; do env+=("$1"); shift; done
  shift
  local start=$(date +%s%N)
  env "${env[@]}" timeout 60 "${wrap[@]}" "$tavolin" "$@" >/dev/null 2>err.txt
  status=$?
  ms=$((($(date +%s%N) - start) / 1000000))
  err=$(cat err.txt)
}

S=(/EXEC T T XY D 01 01 "-" 1 50)

# Files: neither service may hold the run.
for target in "BMP silent.bmp 32 640 480" "WMF silent.emf 25 20 26"; do
  read -r kind file a b c <<<"$target"
  for cups in "$silent_cups" "$work/cups.sock"; do
    rm -f "$file"
    run DISPLAY="$silent_x" CUPS_SERVER="$cups" -- "${S[@]}" "$kind" "$file" "$a" "$b" "$c"
    echo "$kind with a silent display and print server $cups: exit $status in $ms ms"
    [ "$status" -eq 0 ] || fail "$kind run exited $status: $err"
    [ -s "$file" ] || fail "$kind run wrote no $file"
    [ "$ms" -lt 5000 ] || fail "$kind run took $ms ms with silent services"
  done
done

# The printer: a failure in bounded time that names the server and why.
for row in "$silent_cups|応答がありません" "$work/cups.sock|応答がありません" \
           "$work/none.sock|No such file or directory"; do
  server=${row%%|*} reason=${row#*|}
  run DISPLAY="$silent_x" CUPS_SERVER="$server" -- "${S[@]}" PRN "" 25 0 0
  echo "PRN with print server $server: exit $status in $ms ms: $err"
  [ "$status" -eq 1 ] || fail "PRN run with $server exited $status"
  [ "$ms" -lt 15000 ] || fail "PRN run with $server took $ms ms"
  [ "$err" = "tavolin: 印刷サーバー $server に接続できません（$reason）." ] ||
    fail "PRN run with $server said: $err"
done

# A window start on a display that does not answer says so, in time.
run DISPLAY="$silent_x" -- /SET T F XY D 01 01 "" 0 0 BMP x.bmp 32 64 48
echo "window start on a silent display: exit $status in $ms ms"
[ "$status" -eq 2 ] || fail "window start on a silent display exited $status"
[ "$ms" -lt 5000 ] || fail "window start on a silent display took $ms ms"
case $err in
  "tavolin: ディスプレイ $silent_x に接続できないため"*) ;;
  *) fail "window start on a silent display said: $err" ;;
esac

# QT_QPA_PLATFORM: without a display a batch run goes offscreen, whatever is
# named; it never binds a port (a remote-view server would take 5900).
have_strace=0
command -v strace >/dev/null && strace -f -o /dev/null true 2>/dev/null && have_strace=1
for platform in linuxfb eglfs vnc vnc:size=640x480 bogus "xcb;offscreen" "linuxfb;vnc"; do
  rm -f qpa.bmp trace.txt
  [ "$have_strace" -eq 1 ] && wrap=(strace -f -qq -e trace=listen -o trace.txt)
  run QT_QPA_PLATFORM="$platform" -- "${S[@]}" BMP qpa.bmp 32 64 48
  wrap=()
  [ "$have_strace" -eq 1 ] && grep -q 'listen(' trace.txt &&
    fail "QT_QPA_PLATFORM=$platform: the run listened on a socket"
  echo "QT_QPA_PLATFORM=$platform without a display: batch run exit $status in $ms ms"
  [ "$status" -eq 0 ] || fail "QT_QPA_PLATFORM=$platform: batch run exited $status: $err"
  [ "$(head -c2 qpa.bmp 2>/dev/null)" = BM ] || fail "QT_QPA_PLATFORM=$platform: no bitmap"
  [ -z "$err" ] || fail "QT_QPA_PLATFORM=$platform: stderr: $err"
  # The window cannot start there: one line, exit 2.
  run QT_QPA_PLATFORM="$platform" -- /SET T F XY D 01 01 "" 0 0 BMP x.bmp 32 64 48
  [ "$status" -eq 2 ] || fail "QT_QPA_PLATFORM=$platform: window start exited $status"
  [ "$(printf '%s\n' "$err" | wc -l)" -eq 1 ] && [ "${err#tavolin: }" != "$err" ] ||
    fail "QT_QPA_PLATFORM=$platform: window start said: $err"
done
[ "$have_strace" -eq 1 ] || echo "silentservices_e2e: no strace: ports not watched" >&2

echo "$failures failures"
[ "$failures" -eq 0 ]
