#!/usr/bin/env bash
# The batch command in the user's language: one English line wherever the
# first language is not Japanese, today's Japanese under C, POSIX and
# Japanese locales, the same exit status either way, and the same bytes in
# every file made (a poster PDF's page labels included).
#
# Usage: language_e2e.sh PATH_TO_TAVOLIN
set -u
tavolin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cd "$work"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM LANGUAGE LC_ALL LC_MESSAGES LANG
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
installed() { locale -a 2>/dev/null | tr -d '-' | grep -qix "$(echo "$1" | tr -d '-')"; }

# run NAME [VAR=VALUE...] -- ARG...: runs the program with only those
# variables of the language set; leaves stderr in NAME.err, the status in
# NAME.status.
run() {
  local name=$1
  shift
  local vars=()
  while [ "$1" != -- ]; do vars+=("$1"); shift; done
  shift
  env "${vars[@]}" timeout 60 "$tavolin" "$@" >/dev/null 2>"$name.err"
  echo $? >"$name.status"
}
# expect NAME STATUS TEXT: stderr is exactly TEXT (one line).
expect() {
  [ "$(cat "$1.status")" = "$2" ] || fail "$1: exit status $(cat "$1.status"), not $2"
  [ "$(cat "$1.err")" = "$3" ] || fail "$1: stderr is
$(cat "$1.err")
instead of
$3"
}
# english NAME STATUS REGEX: stderr is one line matching REGEX, with no
# character of the Japanese scripts.
english() {
  [ "$(cat "$1.status")" = "$2" ] || fail "$1: exit status $(cat "$1.status"), not $2"
  [ "$(wc -l <"$1.err")" -eq 1 ] || fail "$1: not one line: $(cat "$1.err")"
  grep -Eq "$3" "$1.err" || fail "$1: stderr does not match $3: $(cat "$1.err")"
  if LC_ALL=C.UTF-8 grep -qP '[\x{3040}-\x{30ff}\x{4e00}-\x{9fff}\x{ff00}-\x{ffef}]' "$1.err"; then
    fail "$1: Japanese in $(cat "$1.err")"
  fi
}

sheet=(/EXEC T T XY D 01 01 - 1 50 BMP)
missing=$work/none/y.bmp
ja_missing="tavolin: ファイル $missing を作成できません（No such file or directory）."
en_missing="tavolin: Cannot create the file $missing (No such file or directory)."

# A file that cannot be made: the system's reason in the locale's language.
run unset -- "${sheet[@]}" "$missing" 32 64 64
expect unset 1 "$ja_missing"
run c LANG=C -- "${sheet[@]}" "$missing" 32 64 64
expect c 1 "$ja_missing"
run posix LC_ALL=POSIX LANG=de_DE.UTF-8 -- "${sheet[@]}" "$missing" 32 64 64
expect posix 1 "$ja_missing"
run ja LANG=ja_JP.UTF-8 -- "${sheet[@]}" "$missing" 32 64 64
if installed ja_JP.UTF-8; then
  [ "$(cat ja.status)" = 1 ] && grep -Eqx "tavolin: ファイル $missing を作成できません（.+）\." ja.err ||
    fail "ja: $(cat ja.err)"
else
  expect ja 1 "$ja_missing"
fi
run en LANG=en_US.UTF-8 -- "${sheet[@]}" "$missing" 32 64 64
expect en 1 "$en_missing"
run language_en LANGUAGE=en -- "${sheet[@]}" "$missing" 32 64 64
expect language_en 1 "$en_missing"
run language_en_c LANGUAGE=en LANG=C -- "${sheet[@]}" "$missing" 32 64 64
expect language_en_c 1 "$en_missing"
run language_ja LANGUAGE=ja LANG=en_US.UTF-8 -- "${sheet[@]}" "$missing" 32 64 64
expect language_ja 1 "$ja_missing"
run de LANG=de_DE.UTF-8 -- "${sheet[@]}" "$missing" 32 64 64
if installed de_DE.UTF-8; then
  english de 1 "^tavolin: Cannot create the file $missing \(.+\)\.$"
else
  expect de 1 "$en_missing"
fi

# A bad named option, refused before anything starts.
run option_ja -- --dpi=5 "${sheet[@]}" y.bmp 32 64 64
expect option_ja 1 "tavolin: オプション --dpi=5 の値が正しくありません（--dpi=N（10～4800））"
run option_en LANG=en_GB.UTF-8 -- --dpi=5 "${sheet[@]}" y.bmp 32 64 64
expect option_en 1 "tavolin: Invalid value in the option --dpi=5 (--dpi=N (10 to 4800))."
run option_fr LANGUAGE=fr:ja LANG=fr_FR -- --dpi=5 "${sheet[@]}" y.bmp 32 64 64
english option_fr 1 '^tavolin: Invalid value in the option --dpi=5 '

# A note on an argument not taken as written; the run goes on, and the
# bitmap it makes does not depend on the language.
run note_ja -- /EXEC T T XY D 01 01 - 1 abc BMP ja.bmp 32 64 64
expect note_ja 0 'tavolin: 引数10 "abc": 数ではありません。代わりに 0 を使います'
run note_en LANG=en_US.UTF-8 -- /EXEC T T XY D 01 01 - 1 abc BMP en.bmp 32 64 64
expect note_en 0 'tavolin: Argument 10 "abc": not a number; using 0 instead.'
cmp -s ja.bmp en.bmp || fail "the bitmap differs with the language"

# A poster PDF: its page labels are part of the file, which stays the same.
poster=(--paper=A4 /EXEC T T XY D 01 01 - 1 50 WMF)
run poster_ja SOURCE_DATE_EPOCH=0 -- "${poster[@]}" ja.pdf 25 40 30
run poster_en SOURCE_DATE_EPOCH=0 LANG=en_US.UTF-8 -- "${poster[@]}" en.pdf 25 40 30
[ "$(cat poster_ja.status)$(cat poster_en.status)" = 00 ] ||
  fail "poster: exit status $(cat poster_ja.status) and $(cat poster_en.status): $(cat poster_en.err)"
[ -s ja.pdf ] && cmp -s ja.pdf en.pdf || fail "the poster PDF differs with the language"

if [ "$failures" -gt 0 ]; then
  echo "$failures failure(s)"
  exit 1
fi
echo "all language checks passed"
