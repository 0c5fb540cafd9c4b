#!/usr/bin/env bash
# Another user keeps swapping the output's name, in a sticky folder everyone
# may write to, between a file of their own and a link to a victim file,
# while the program writes to that name again and again. Whatever each run
# ends in, the victim keeps its owner, mode and content: run by root against
# a file of root's, and by a user against a file of that user's.
# Usage: swaprace_e2e.sh PATH_TO_TAVOLIN [TRIES [root|user]]
set -u
tavolin=$(realpath "$1")
tries=${2:-20}
only=${3:-}
[ "$(id -u)" -eq 0 ] || { echo "SKIP: giving files to other users needs root"; exit 77; }
command -v setpriv >/dev/null || { echo "SKIP: setpriv is not installed"; exit 77; }
work=$(mktemp -d)
swapper=
trap '[ -n "$swapper" ] && kill "$swapper" 2>/dev/null; rm -rf "$work"' EXIT
chmod 755 "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
attacker=(setpriv --reuid=65534 --regid=65534 --clear-groups)
user_id=4242 # no entry in the user list needed
# A python the other user may run (not one in root's home).
python=
for p in /usr/bin/python3 /usr/local/bin/python3; do
  "${attacker[@]}" "$p" -c pass 2>/dev/null && { python=$p; break; }
done
[ -n "$python" ] || { echo "SKIP: no python3 that another user may run"; exit 77; }

# $1: victim path, $2: uid the program runs as ("" for root).
race() {
  local victim=$1 uid=$2 shared="$work/shared.$2"
  mkdir -m 1777 "$shared"
  "${attacker[@]}" "$python" - "$shared" "$victim" <<'PY' &
import os, sys
shared, victim = sys.argv[1], sys.argv[2]
target = os.path.join(shared, "out.bmp")
own, link = os.path.join(shared, "own"), os.path.join(shared, "link")
while True:
    with open(own, "w") as f:
        f.write("mine")
    os.chmod(own, 0o666)
    os.rename(own, target)
    try:
        os.symlink(victim, link)
    except FileExistsError:
        pass
    os.rename(link, target)
PY
  swapper=$!
  # The race starts once the name is the other user's: a run that came
  # first would make the file itself, and the other user could never take
  # the name over again (the folder is sticky).
  local waited=0
  while [ ! -e "$shared/out.bmp" ] && [ "$waited" -lt 300 ]; do
    sleep 0.1
    waited=$((waited + 1))
  done
  [ -e "$shared/out.bmp" ] || fail "the swapping never started"
  local before after i made=0
  before=$(stat -c '%u:%g %a %s' "$victim"; sha256sum <"$victim")
  local run=("$tavolin")
  [ -n "$uid" ] && run=(setpriv --reuid="$uid" --regid="$uid" --clear-groups env HOME="$work/home" "$tavolin")
  for ((i = 0; i < tries; i++)); do
    "${run[@]}" /EXEC T F XY D 01 01 "" 0 0 BMP "$shared/out.bmp" 32 40 30 2>/dev/null &&
      made=$((made + 1))
    after=$(stat -c '%u:%g %a %s' "$victim"; sha256sum <"$victim")
    [ "$after" = "$before" ] || { fail "victim $victim changed after $((i + 1)) runs: $after"; break; }
  done
  # A swapper that died early would have raced nothing.
  kill "$swapper" 2>/dev/null || fail "the swapping stopped before the runs did"
  wait "$swapper" 2>/dev/null
  swapper=
  echo "$victim: $i runs against the swap, $made made a file, the rest refused"
}

echo "root's secret" >"$work/victim"
chmod 644 "$work/victim"
[ "$only" = user ] || race "$work/victim" ""

mkdir -m 755 "$work/home"
echo "alias ls='ls -F'" >"$work/home/.bashrc"
chmod 644 "$work/home/.bashrc"
chown -R "$user_id:$user_id" "$work/home"
[ "$only" = root ] || race "$work/home/.bashrc" "$user_id"

[ "$failures" -eq 0 ] || exit 1
echo "PASS"
