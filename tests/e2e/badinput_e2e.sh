#!/usr/bin/env bash
# The batch command on unusual input, one row per kind of input: odd targets,
# odd file names, odd set-ups, failures. Each row runs the program once and
# checks its exit status, its message on stderr, and what became of the
# output; every row also checks that the run ended by itself, that nothing
# appeared in the folder besides the files its checks name (no temporary
# file left behind, nothing written under another name), and that stdout
# stayed empty unless a check reads it.
#
# Usage: badinput_e2e.sh PATH_TO_TAVOLIN
#
# A row:
#   row NAME STATUS MESSAGE [CHECK...] -- [VAR=VALUE...] [@LIMIT=N...] ARG...
#   STATUS   the exit status expected.
#   MESSAGE  an extended regular expression that stderr must match; "" for
#            a run that must say nothing.
#   CHECK    KIND:ARGUMENT, checked after the run by check_KIND (below);
#            the file name @stdout stands for what the program wrote to
#            its standard output.
#   VAR=VALUE  set in the program's environment (DISPLAY, LC_ALL...). The
#            rows start with no display: DISPLAY, WAYLAND_DISPLAY and
#            QT_QPA_PLATFORM are unset.
#   @fsize=N   ulimit -f N (blocks of 1024 bytes) for this run.
#   @vmem=N    ulimit -v N (KiB) for this run.
# Prepare what a row needs (a FIFO and its reader, a node, an existing file)
# right before it.
set -u
tavolin=$(cd "$(dirname "$1")" && pwd)/$(basename "$1")
work=$(mktemp -d)
trap 'chmod -R u+w "$work" 2>/dev/null; rm -rf "$work"' EXIT
cd "$work"
mkdir .e2e # the runner's own files; not part of the folder under test
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
export LC_ALL=C.UTF-8
failures=0
rows=0
current=""
fail() { echo "FAIL: $current: $*"; failures=$((failures + 1)); }
is_root() { [ "$(id -u)" -eq 0 ]; }

# What a check's file name stands for.
path_of() { if [ "$1" = @stdout ]; then echo .e2e/stdout; else echo "$1"; fi; }
le32() { od -An -tu4 -j"$2" -N4 -- "$1" | tr -d ' '; }

# A BMP whose size field matches its length.
check_bmp() {
  local f; f=$(path_of "$1")
  [ -f "$f" ] || { fail "no BMP $1"; return; }
  [ "$(head -c2 -- "$f")" = BM ] || { fail "$1 is no BMP"; return; }
  [ "$(le32 "$f" 2)" -eq "$(stat -c %s -- "$f")" ] || fail "$1: size field is not the length"
}
# An EMF: header record first, " EMF" signature.
check_emf() {
  local f; f=$(path_of "$1")
  [ -f "$f" ] && [ "$(le32 "$f" 0)" -eq 1 ] && [ "$(tail -c +41 -- "$f" | head -c4)" = " EMF" ] ||
    fail "$1 is no EMF"
}
# A placeable WMF.
check_wmf() {
  local f; f=$(path_of "$1")
  [ -f "$f" ] && [ "$(od -An -tx4 -N4 -- "$f" | tr -d ' ')" = 9ac6cdd7 ] || fail "$1 is no placeable WMF"
}
# A PDF: its header first and its end-of-file marker last.
check_pdf() {
  local f; f=$(path_of "$1")
  [ -f "$f" ] && [ "$(head -c5 -- "$f")" = %PDF- ] && tail -c 32 -- "$f" | grep -aq '%%EOF' ||
    fail "$1 is no whole PDF"
}
# An SVG: its XML declaration first and its root element closed last.
check_svg() {
  local f; f=$(path_of "$1")
  [ -f "$f" ] && [ "$(head -c5 -- "$f")" = '<?xml' ] && [ "$(tail -c 7 -- "$f")" = '</svg>' ] ||
    fail "$1 is no whole SVG"
}
# No such file.
check_none() { [ ! -e "$1" ] && [ ! -L "$1" ] || fail "$1 was made"; }
# The file's bytes, kind, mode and owner are as they were before the run.
check_same() {
  local snap=.e2e/same.$rows.$(printf %s "$1" | od -An -tx1 | tr -d ' \n')
  [ "$(stat -c '%F %a %U %G' -- "$1" 2>&1)" = "$(cat "$snap.stat")" ] ||
    fail "$1 changed kind, mode or owner: $(stat -c '%F %a %U %G' -- "$1" 2>&1)"
  if [ -f "$1" ] && ! cmp -s -- "$1" "$snap"; then fail "$1 changed"; fi
}
# The name is still a node of this kind (stat's words: fifo, character, directory, socket, block).
check_kind() {
  local f=${1%:*} kind=${1##*:}
  stat -c %F -- "$f" 2>/dev/null | grep -qi "$kind" || fail "$f is no longer a $kind: $(stat -c %F -- "$f" 2>&1)"
}
# Owner and group, as USER:GROUP.
check_owner() {
  local f=${1%%:*} who=${1#*:}
  [ "$(stat -c %U:%G -- "$f")" = "$who" ] || fail "$f belongs to $(stat -c %U:%G -- "$f"), not $who"
}
# Permission bits, in octal.
check_mode() {
  local f=${1%:*} mode=${1##*:}
  [ "$(stat -c %a -- "$f")" = "$mode" ] || fail "$f has mode $(stat -c %a -- "$f"), not $mode"
}
# The number of lines on stderr.
check_lines() {
  [ "$(wc -l <.e2e/stderr)" -eq "$1" ] || fail "stderr has $(wc -l <.e2e/stderr) lines, not $1"
}

# stderr holds no control character but the lines' ends: input quoted in a
# message reaches the terminal escaped ('a'$'\033''b'), never raw.
check_plain() {
  LC_ALL=C grep -q $'[\x01-\x09\x0b-\x1f\x7f]' .e2e/stderr && fail "stderr holds a control character: $(od -c .e2e/stderr | head -3)"
  [ "$(wc -l <.e2e/stderr)" -eq "$1" ] || fail "stderr has $(wc -l <.e2e/stderr) lines, not $1"
}

# The file holds these bytes (in hexadecimal, as FILE:HEX) somewhere.
check_holds() {
  local f=${1%%:*} hex=${1#*:}
  od -An -tx1 -v -- "$f" | tr -d ' \n' | grep -q -- "$hex" || fail "$f does not hold the bytes $hex"
}

row() {
  current=$1
  local want=$2 message=$3
  shift 3
  rows=$((rows + 1))
  local checks=()
  while [ $# -gt 0 ] && [ "$1" != -- ]; do checks+=("$1"); shift; done
  [ $# -gt 0 ] || { fail "the row has no --"; return; }
  shift
  local envs=() limits=()
  while [ $# -gt 0 ]; do
    case $1 in
    @fsize=*) limits+=("-f" "${1#@fsize=}") ;;
    @vmem=*) limits+=("-v" "${1#@vmem=}") ;;
    [A-Z_]*=*) envs+=("$1") ;;
    *) break ;;
    esac
    shift
  done

  local c named=()
  for c in "${checks[@]}"; do
    case $c in
    same:*)
      local f=${c#same:}
      local snap=.e2e/same.$rows.$(printf %s "$f" | od -An -tx1 | tr -d ' \n')
      stat -c '%F %a %U %G' -- "$f" >"$snap.stat" 2>&1
      [ -f "$f" ] && cp -- "$f" "$snap"
      named+=("$f") ;;
    bmp:* | emf:* | wmf:* | pdf:* | svg:*) named+=("${c#*:}") ;;
    kind:* | mode:*) local r=${c#*:}; named+=("${r%:*}") ;;
    owner:*) local o=${c#owner:}; named+=("${o%%:*}") ;;
    holds:*) local h=${c#holds:}; named+=("${h%%:*}") ;;
    esac
  done
  local before; before=$(ls -A | grep -av '^\.e2e$')

  (
    while [ ${#limits[@]} -gt 0 ]; do ulimit "${limits[0]}" "${limits[1]}"; limits=("${limits[@]:2}"); done
    exec env "${envs[@]}" timeout 60 "$tavolin" "$@"
  ) 2>.e2e/stderr | cat >.e2e/stdout
  local status=${PIPESTATUS[0]}
  wait # for the readers of FIFOs

  if [ "$status" -eq 124 ]; then
    fail "did not end within 60 s"
  elif [ "$status" -ne "$want" ]; then
    fail "exit status $status, not $want; stderr: $(cat .e2e/stderr)"
  fi
  if [ -z "$message" ]; then
    [ -s .e2e/stderr ] && fail "said: $(cat .e2e/stderr)"
  elif ! grep -aEq -- "$message" .e2e/stderr; then
    fail "stderr does not match /$message/: $(cat .e2e/stderr)"
  fi
  local reads_stdout=0
  for c in "${checks[@]}"; do
    [[ $c == *:@stdout ]] && reads_stdout=1
    "check_${c%%:*}" "${c#*:}"
  done
  [ $reads_stdout -eq 1 ] || [ ! -s .e2e/stdout ] || fail "wrote $(stat -c %s .e2e/stdout) bytes to stdout"
  local after n stray=()
  after=$(ls -A | grep -av '^\.e2e$')
  while IFS= read -r n; do
    [ -n "$n" ] || continue
    grep -aFxq -- "$n" <<<"$before" && continue
    local known=0 f
    for f in "${named[@]}"; do [ "$f" = "$n" ] && known=1; done
    [ $known -eq 1 ] || stray+=("$n")
  done <<<"$after"
  [ ${#stray[@]} -eq 0 ] || fail "left in the folder: $(printf '%q ' "${stray[@]}")"
}

# The settings of a small sheet; each row names its target after them.
S=(/EXEC T T XY D 01 01 "-" 1 50)

# ---- Rows -------------------------------------------------------------

row "plain bitmap" 0 "" bmp:sheet.bmp -- "${S[@]}" BMP sheet.bmp 32 64 48
row "plain EMF" 0 "" emf:sheet.emf -- "${S[@]}" WMF sheet.emf 25 3 3
row "plain WMF" 0 "" wmf:sheet.wmf -- "${S[@]}" WMF sheet.wmf 25 3 3

row "folder that does not exist" 1 "ファイル missing/x\.bmp を作成できません" none:missing \
  -- "${S[@]}" BMP missing/x.bmp 32 64 48

cp sheet.bmp keep.bmp
row "bitmap without pixels onto an existing file" 1 "." same:keep.bmp \
  -- "${S[@]}" BMP keep.bmp 32 0 48

# Targets that are not regular files: streams are written into, in order,
# and stay what they are; what cannot take a file is refused and kept.
mkfifo fifo
cat fifo >fifo.out &
row "FIFO with a reader" 0 "" kind:fifo:fifo bmp:fifo.out -- "${S[@]}" BMP fifo 32 64 48
row "/dev/stdout into a pipe" 0 "" bmp:@stdout -- "${S[@]}" BMP /dev/stdout 32 64 48
if is_root; then
  mknod null c 1 3 # a copy of /dev/null, never the system's own
  row "character device" 0 "" kind:null:character -- "${S[@]}" WMF null 25 3 3
  mknod blockdev b 240 0 # a block device no driver serves
  row "block device" 1 "ファイル blockdev を作成できません（.+）" kind:blockdev:block \
    -- "${S[@]}" BMP blockdev 32 64 48
fi
mkdir folder
row "folder" 1 "ファイル folder を作成できません（.+）" kind:folder:directory \
  -- "${S[@]}" BMP folder 32 64 48
if perl -MIO::Socket::UNIX -e 'IO::Socket::UNIX->new(Local => "socket", Listen => 1) or exit 1'; then
  row "socket" 1 "ファイル socket を作成できません（.+）" kind:socket:socket \
    -- "${S[@]}" WMF socket 25 3 3
fi

# Regular files are replaced whole, keeping what they were.
cp sheet.bmp real.bmp
ln -s real.bmp link.bmp
row "symbolic link" 0 "" kind:link.bmp:link bmp:real.bmp -- "${S[@]}" BMP link.bmp 24 32 32
if is_root; then
  cp sheet.bmp theirs.bmp
  chown nobody:nogroup theirs.bmp
  chmod 640 theirs.bmp
  row "file of another user" 0 "" owner:theirs.bmp:nobody:nogroup mode:theirs.bmp:640 bmp:theirs.bmp \
    -- "${S[@]}" BMP theirs.bmp 24 32 32
fi
row "file too large for the limit" 1 "ファイル keep\.bmp を作成できません（.+）" same:keep.bmp \
  -- @fsize=4 "${S[@]}" BMP keep.bmp 32 640 480
# Metafiles are written in bounded memory, whatever their size; a
# bitmap's bands still need their pixels.
row "largest metafile in bounded memory" 0 "" emf:huge.emf \
  -- @vmem=250000 "${S[@]}" WMF huge.emf 2 320 320
row "bitmap out of memory" 1 "メモリが不足しています" none:huge.bmp \
  -- @vmem=150000 "${S[@]}" BMP huge.bmp 4 32000 32000
# Each drawing thread loads its font before the bands take their memory:
# short of memory, a numbered sheet gets the message, never a crash in the
# font library on one of those threads.
for try in 1 2 3; do
  row "numbered PNG out of memory, try $try" 1 "^tavolin: メモリが不足しています" none:oom.png lines:1 \
    -- @vmem=300000 /EXEC T T XY D 01 01 "-" 1 50 BMP oom.png 32 12000 12000
done
# PDF and SVG are written as they are drawn: the largest sheet, with its
# longest labels, fits the limit that the EMF's does.
long=$(printf -- '-%.0s' $(seq 1000))
row "largest PDF in bounded memory" 0 "" pdf:huge.pdf \
  -- @vmem=250000 /EXEC T T XY C 01 01 "$long" 3 50 WMF huge.pdf 25 320 320
row "largest SVG in bounded memory" 0 "" svg:huge.svg \
  -- @vmem=250000 /EXEC T T XY C 01 01 "$long" 3 50 WMF huge.svg 25 320 320
rm -f huge.pdf huge.svg
# Running out of memory while a PDF is drawn, a poster's pages included, is
# a message like any other, in one line, and the file that was there stays
# (the largest sheet whose labels take a second face, Hangul from the CJK
# face, and the largest poster of long labels, need more than the limit of
# these rows; a small sheet fits a little more. The largest sheet of filled
# circles without labels needs little beyond the program itself, and may
# fit).
row "plain PDF" 0 "" pdf:sheet.pdf -- "${S[@]}" WMF sheet.pdf 25 3 3
row "small PDF within the limit" 0 "" pdf:small.pdf -- @vmem=150000 "${S[@]}" WMF small.pdf 25 3 3
cp sheet.pdf keep.pdf
row "PDF out of memory" 1 "^tavolin: メモリが不足しています" same:keep.pdf lines:1 \
  -- @vmem=120000 /EXEC T T XY C 01 01 한 1 50 WMF keep.pdf 25 320 320
row "poster PDF out of memory" 1 "^tavolin: メモリが不足しています" same:keep.pdf lines:1 \
  -- @vmem=120000 --paper=A3 /EXEC T T XY C 01 01 "$long" 3 50 WMF keep.pdf 2 320 320

# Posters: --paper is for a PDF file alone; a bad overlap or paper, or a
# paper too small for the overlap, is refused before any file is touched.
row "poster PDF" 0 "" pdf:poster.pdf -- --paper=A4 "${S[@]}" WMF poster.pdf 25 12 10
cp sheet.emf keep.emf
cp sheet.wmf keep.wmf
row "paper for an EMF" 1 "^tavolin: --paper=A4 は" same:keep.emf lines:1 \
  -- --paper=A4 "${S[@]}" WMF keep.emf 25 12 10
row "paper for a WMF" 1 "^tavolin: --paper=A3 は" same:keep.wmf lines:1 \
  -- --paper=a3 "${S[@]}" WMF keep.wmf 25 12 10
row "paper for an SVG" 1 "^tavolin: --paper=Letter は" none:x.svg lines:1 \
  -- --paper=letter "${S[@]}" WMF x.svg 25 12 10
cp sheet.bmp keep.bmp
row "paper for a bitmap" 1 "^tavolin: --paper=A4 は" same:keep.bmp lines:1 \
  -- --paper=A4 "${S[@]}" BMP keep.bmp 32 64 48
row "overlap beyond 50 mm" 1 "^tavolin: オプション --overlap=51 の値" same:keep.pdf lines:1 \
  -- --paper=A4 --overlap=51 "${S[@]}" WMF keep.pdf 25 12 10
row "unknown paper" 1 "^tavolin: オプション --paper=B5 の値" same:keep.pdf lines:1 \
  -- --paper=B5 "${S[@]}" WMF keep.pdf 25 12 10
row "overlap as wide as the paper takes" 1 "^tavolin: 重なり 45 mm が" same:keep.pdf lines:1 \
  -- --paper=60x80mm --overlap=45 "${S[@]}" WMF keep.pdf 25 12 10
# Page counts: above the bound a poster needs the count accepted by name; a
# step below 1 mm, or a count past any sane number, is refused outright.
row "poster above the page bound" 1 "^tavolin: ポスターは [0-9]+ ページ（用紙 A4 .*--max-pages=[0-9]+" \
  same:keep.pdf lines:1 -- --paper=A4 "${S[@]}" WMF keep.pdf 2500 12 10
row "poster of a step below 1 mm" 1 "^tavolin: 重なり 31.99 mm が.*1 mm 未満" same:keep.pdf lines:1 \
  -- --paper=50x50mm --overlap=31.99 "${S[@]}" WMF keep.pdf 25 320 320
row "poster of tens of millions of pages" 1 "^tavolin: ポスターは [0-9]+ ページ.*100000 ページを超えます" \
  same:keep.pdf lines:1 -- --paper=50x50mm --overlap=31 --max-pages=100000 "${S[@]}" WMF keep.pdf 25 320 320
row "page bound out of range" 1 "^tavolin: オプション --max-pages=0 の値" same:keep.pdf lines:1 \
  -- --paper=A4 --max-pages=0 "${S[@]}" WMF keep.pdf 25 12 10
# Options that do nothing as given are said, and the run goes on.
row "overlap without a poster" 0 "^tavolin: --overlap と --max-pages はポスター" pdf:plain.pdf lines:1 \
  -- --overlap=12.345 "${S[@]}" WMF plain.pdf 25 3 3
row "option given twice" 0 "^tavolin: オプション --paper が 2 回以上あります" pdf:twice.pdf lines:1 \
  -- --paper=A3 --paper=A4 "${S[@]}" WMF twice.pdf 25 12 10
row "poster larger than the file-size limit" 1 "^tavolin: ファイル keep\.pdf を作成できません（.+）" same:keep.pdf lines:1 \
  -- @fsize=64 --paper=A4 "${S[@]}" WMF keep.pdf 25 60 60

# Labels and fonts beyond what a file or the font engine takes.
cp sheet.wmf keep.wmf
row "label longer than a WMF text record" 1 "WMF ファイルに書けません。ファイル名の拡張子を \.EMF に" same:keep.wmf \
  -- /EXEC T T XY C 01 01 "$(printf -- '-%.0s' $(seq 40000))" 0 0 WMF keep.wmf 25 1 1
row "number font of the smallest size" 0 "" bmp:font.bmp \
  -- @vmem=400000 "${S[@]}" BMP font.bmp 32 64 48 "" -2147483648
# "〜" as the code page's wave dash (81 60), "é" as "?".
row "characters the Japanese code page lacks, in WMF text" 0 "" wmf:cp.wmf holds:cp.wmf:303181603f3031 \
  -- /EXEC T T XY C 01 01 "〜é" 0 0 WMF cp.wmf 25 1 1

# File names are the bytes given, valid in the locale's encoding or not.
row "Latin-1 name" 0 "" bmp:$'caf\xe9.bmp' -- "${S[@]}" BMP $'caf\xe9.bmp' 32 64 48
row "another Latin-1 name" 0 "" bmp:$'caf\xe8.bmp' -- "${S[@]}" BMP $'caf\xe8.bmp' 32 64 48
row "Shift-JIS name" 0 "" wmf:$'\x83\x77\x83\x62\x83\x4e\x83\x58.wmf' \
  -- "${S[@]}" WMF $'\x83\x77\x83\x62\x83\x4e\x83\x58.wmf' 25 3 3
row "Latin-1 name in the C locale" 0 "" emf:$'\xe9t\xe9.emf' -- LC_ALL=C "${S[@]}" WMF $'\xe9t\xe9.emf' 25 3 3
row "message names the bytes given" 1 $'ファイル caf\xe9/x\\.bmp を作成できません' \
  -- "${S[@]}" BMP $'caf\xe9/x.bmp' 32 64 48
row "name that is a Qt option" 0 "" bmp:-platform -- "${S[@]}" BMP -platform 32 64 48

# Displays: a batch run needs none, a window start says in one line why it
# cannot open.
row "stale X display, batch" 0 "" bmp:x11.bmp -- DISPLAY=:97 "${S[@]}" BMP x11.bmp 32 64 48
row "stale Wayland display, batch" 0 "" bmp:wl.bmp \
  -- WAYLAND_DISPLAY=wayland-97 XDG_RUNTIME_DIR=. "${S[@]}" BMP wl.bmp 32 64 48
row "stale X display, window" 2 "ディスプレイ :97 に接続できない" lines:1 \
  -- DISPLAY=:97 /SET T F XY D 01 01 "" 0 0 BMP x.bmp 32 64 48
row "X11 platform named, stale display, batch" 0 "" bmp:named.bmp \
  -- QT_QPA_PLATFORM=xcb DISPLAY=:97 "${S[@]}" BMP named.bmp 32 64 48
row "X11 platform named, stale display, window" 2 "ディスプレイ :97 に接続できない" lines:1 \
  -- QT_QPA_PLATFORM=xcb DISPLAY=:97 /SET
row "offscreen platform named, window" 2 "ディスプレイがない" lines:1 -- QT_QPA_PLATFORM=offscreen
row "window start without a display" 2 "ディスプレイがない" lines:1 \
  -- /SET T F XY D 01 01 "" 0 0 BMP x.bmp 32 64 48
row "no arguments" 2 "ディスプレイがない" lines:1 --
row "too few arguments" 2 "15個以上の引数が必要です（14個" lines:1 \
  -- /EXEC T F XY D 01 01 "" 0 0 BMP x.bmp 32 64

# User input in any message is quoted as file names are: a title-setting,
# screen-clearing sequence or a newline forging a second line stays text.
E=$'\e]0;TITLE\a\e[2J\ntavolin: forged'
row "control characters in a named option's value" 1 "\\033" plain:1 \
  -- "--line-color=$E" "${S[@]}" BMP x.bmp 32 64 48
row "control characters in an unknown option" 1 "\\033" plain:1 -- "--x$E" "${S[@]}" BMP x.bmp 32 64 48
row "control characters at position 2" 0 "\\033" bmp:p2.bmp plain:1 \
  -- /EXEC "T$E" T XY D 01 01 "-" 1 50 BMP p2.bmp 32 64 48
row "control characters in the pitch" 0 "\\033" wmf:pitch.wmf plain:1 \
  -- "${S[@]}" WMF pitch.wmf "25$E" 3 3
row "control characters in the font size" 0 "\\033" bmp:font.bmp plain:1 \
  -- "${S[@]}" BMP font.bmp 32 64 48 "" "8$E"
row "control characters past position 18" 0 "^tavolin: 引数19 \"'19'\\$'\\\\033" bmp:p19.bmp plain:2 \
  -- "${S[@]}" BMP p19.bmp 32 64 48 "" 8 "" "19$E" "$E"
row "letters past ZZ" 1 "--first-column" none:zz.emf lines:1 \
  -- --first-column=700 /EXEC T T XY C A 01 "-" 1 50 WMF zz.emf 25 4 3
row "letters past ZZ in the rows" 1 "--first-row" none:zzrows.emf lines:1 \
  -- --first-row=700 /EXEC T T XY C 01 A "-" 1 50 WMF zzrows.emf 25 3 4

# Sizes: a pitch of any length, a resolution, a bitmap sized to its hexes.
# A value that cannot be used is refused in one line before anything is made.
for bad in --pitch=0mm --pitch=1/0in --pitch=15.8755mm --pitch=25 --pitch=-5mm \
  --pitch=1e2mm --pitch=62.5px --pitch=0.01in --pitch=101in; do
  row "metafile with $bad" 1 "^tavolin: .*--pitch" lines:1 none:w.pdf -- "$bad" "${S[@]}" WMF w.pdf 25 20 15
done
for bad in --dpi=0 --dpi=9 --dpi=4801 --dpi=300dpi --hexes=0x5 --hexes=30x --hexes=x20 \
  --hexes=30x20x2 --pitch=25mm --pitch=3px --pitch=10001px "--hexes=9999x9999" \
  "--dpi=4800 --pitch=100in"; do
  # shellcheck disable=SC2086 # a row of two options
  row "bitmap with $bad" 1 "^tavolin: .*--(pitch|dpi|hexes)|上限" lines:1 none:m.png \
    -- $bad "${S[@]}" BMP m.png 100 640 480
done
row "resolution on a printer" 1 "^tavolin: .*--dpi" lines:1 -- --dpi=300 "${S[@]}" PRN "" 25 0 0
# 3 x 2 hexes at 100 pixels: 290 x 251 pixels.
row "hexes with other width and height" 0 "--hexes=3x2 の大きさを使います" lines:2 bmp:hexes.bmp \
  -- --hexes=3x2 "${S[@]}" BMP hexes.bmp 100 640 480
[ "$(le32 hexes.bmp 18) $(le32 hexes.bmp 22)" = "290 251" ] || fail "hexes.bmp is not 290 x 251"
row "hexes with their own width and height" 0 "" bmp:same.bmp \
  -- --hexes=3x2 "${S[@]}" BMP same.bmp 100 290 251

echo "$rows rows, $failures failures"
[ "$failures" -eq 0 ]
