#!/usr/bin/env bash
# Batch mode from a script, as users run it: files made, failures reported on
# stderr with a non-zero status, nothing left half-written.
# Usage: batch_e2e.sh PATH_TO_TAVOLIN
set -u
tavolin=$1
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
# No display: the program must pick the offscreen platform by itself.
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

le32() { od -An -tu4 -j"$2" -N4 "$1" | tr -d ' '; }

# A bitmap with numbers below each hex and filled circles.
if "$tavolin" /EXEC T T XY D 01 01 "-" 1 50 BMP sheet.bmp 32 640 480 2>err.txt; then
  [ "$(head -c2 sheet.bmp)" = BM ] || fail "sheet.bmp is no BMP"
  [ "$(stat -c %s sheet.bmp)" -eq $((54 + 640 * 480 * 4)) ] || fail "sheet.bmp size"
  [ "$(le32 sheet.bmp 18)" -eq 640 ] && [ "$(le32 sheet.bmp 22)" -eq 480 ] ||
    fail "sheet.bmp dimensions"
else
  fail "BMP batch run exited $? ($(cat err.txt))"
fi

# Metafiles: the name picks the kind.
"$tavolin" /exec T T XY D 01 01 "-" 3 50 WMF sheet.EmF 25 20 26 2>err.txt ||
  fail "EMF batch run failed: $(cat err.txt)"
[ "$(le32 sheet.EmF 0)" -eq 1 ] || fail "sheet.EmF does not start with an EMF header"
[ "$(od -An -tx4 -N4 sheet.EmF | tr -d ' ')" = 00000001 ] || fail "EMF record type"
"$tavolin" /EXEC T T XY D 01 01 "-" 2 50 WMF sheet.wmf 25 20 26 2>err.txt ||
  fail "WMF batch run failed: $(cat err.txt)"
[ "$(od -An -tx4 -N4 sheet.wmf | tr -d ' ')" = 9ac6cdd7 ] || fail "no placeable WMF key"

# A file that cannot be made: message on stderr, status non-zero.
if "$tavolin" /EXEC T F XY D 01 01 "" 0 0 BMP missing/dir/x.bmp 32 64 48 2>err.txt; then
  fail "writing into a missing folder reported success"
fi
grep -q "ファイル missing/dir/x.bmp を作成できません" err.txt ||
  fail "file-creation message missing: $(cat err.txt)"

# An empty size is refused and leaves an existing file as it was.
cp sheet.bmp keep.bmp
if "$tavolin" /EXEC T F XY D 01 01 "" 0 0 BMP keep.bmp 32 0 480 2>err.txt; then
  fail "a bitmap without pixels reported success"
fi
[ -s err.txt ] || fail "no message for a bitmap without pixels"
cmp -s sheet.bmp keep.bmp || fail "a refused run changed the existing file"

# Without a display only a batch run can work.
"$tavolin" /SET T F XY D 01 01 "" 0 0 BMP x.bmp 32 64 48 2>err.txt
[ $? -eq 2 ] || fail "/SET without a display did not exit 2"
"$tavolin" 2>err.txt
[ $? -eq 2 ] || fail "no arguments without a display did not exit 2"
[ -s err.txt ] || fail "no message without a display"

# The printer target with no printing system is a failure, not a silent end.
if "$tavolin" /EXEC T F XY D 01 01 "" 0 0 PRN "no-such-printer-anywhere" 25 0 0 2>err.txt; then
  if ! command -v lpstat >/dev/null || ! lpstat -d 2>/dev/null | grep -q 'destination:'; then
    fail "printing without any printer reported success"
  fi
fi

# What the target leaves out of the look is said on stderr, with a display
# as without one: scripts read the same note either way.
note="この形式には透明な背景がないため、背景は白のままです"
"$tavolin" --background=none /EXEC T F XY D 01 01 "" 0 0 BMP clear.bmp 32 64 48 2>err.txt ||
  fail "BMP with --background=none failed: $(cat err.txt)"
grep -q "^tavolin: $note" err.txt || fail "no note on the white ground without a display"
if command -v xvfb-run >/dev/null; then
  xvfb-run -a "$tavolin" --background=none /EXEC T F XY D 01 01 "" 0 0 BMP window.bmp 32 64 48 \
    2>err.txt || fail "window-mode BMP with --background=none failed: $(cat err.txt)"
  grep -q "^tavolin: $note" err.txt || fail "no note on the white ground in window mode"
fi

[ "$failures" -eq 0 ]
