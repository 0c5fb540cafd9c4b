#!/usr/bin/env bash
# Installs into a scratch prefix and uses the installation as a user would:
# the menu entry and the metadata pass their validators, the manual pages
# render without warnings, and the installed program, started from another
# folder without a display, makes a sheet, answers --help and --version, and
# its usage window finds the installed usage text.
# Usage: install_check.sh BUILD_DIR USAGEWINDOW_PROBE
set -u
build=$1
probe=$2
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
failures=0
fail() { echo "FAIL: $*"; failures=$((failures + 1)); }

# The validators and man are installed by test.sh; elsewhere they may be
# missing, which is a skip, except in CI.
for tool in desktop-file-validate appstreamcli man cpack dpkg-shlibdeps lintian readelf; do
  if ! command -v "$tool" >/dev/null; then
    echo "$tool is not installed"
    [ -n "${CI:-}" ] && exit 1
    exit 77
  fi
done

# A prefix with some folders already there, as a user's ~/.local has: the
# uninstall at the end must leave exactly these.
prefix=$work/prefix
mkdir -p "$prefix/bin" "$prefix/share/man/man1" "$prefix/share/applications"
(cd "$prefix" && find . | sort) >"$work/before.txt"
# An installation to another prefix first: the second must not trip over
# the first one's manifest, and uninstall then undoes the second.
cmake --install "$build" --prefix "$work/other" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install to a first prefix"; exit 1; }
cmake --install "$build" --prefix "$prefix" >"$work/install.log" 2>&1 ||
  { cat "$work/install.log"; echo "FAIL: cmake --install"; exit 1; }

id=org.example.Tavolin
for f in bin/tavolin share/applications/$id.desktop share/metainfo/$id.metainfo.xml \
  share/icons/hicolor/scalable/apps/$id.svg share/icons/hicolor/48x48/apps/$id.png \
  share/icons/hicolor/256x256/apps/$id.png share/man/man1/tavolin.1.gz \
  share/man/ja/man1/tavolin.1.gz share/tavolin/hex.txt share/doc/tavolin/README.md; do
  [ -f "$prefix/$f" ] || fail "not installed: $f"
done
for size in 48 256; do
  png=$prefix/share/icons/hicolor/${size}x$size/apps/$id.png
  [ "$(od -An -tx1 -j16 -N8 "$png" | tr -d ' \n')" = "$(printf '%08x%08x' "$size" "$size")" ] ||
    fail "$png is not $size × $size"
done

desktop-file-validate "$prefix/share/applications/$id.desktop" >"$work/out.txt" 2>&1 ||
  fail "desktop-file-validate: $(cat "$work/out.txt")"
grep -q "^Icon=$id$" "$prefix/share/applications/$id.desktop" ||
  fail "the menu entry does not name the installed icon"
appstreamcli validate --no-net "$prefix/share/metainfo/$id.metainfo.xml" >"$work/out.txt" 2>&1 ||
  fail "appstreamcli validate: $(cat "$work/out.txt")"

# The pages hold Japanese text (menu names, messages): render in UTF-8.
for page in man1/tavolin.1.gz ja/man1/tavolin.1.gz; do
  LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$prefix/share/man/$page" \
    >"$work/page.txt" 2>"$work/warnings.txt"
  [ $? -eq 0 ] || fail "man -l $page failed"
  [ -s "$work/warnings.txt" ] && fail "man -l $page warns: $(head -5 "$work/warnings.txt")"
  grep -q "/EXEC" "$work/page.txt" || fail "$page does not show the command line"
done

# From another folder, with no display, as a script would run it.
elsewhere=$work/elsewhere
mkdir "$elsewhere"
cd "$elsewhere"
unset DISPLAY WAYLAND_DISPLAY QT_QPA_PLATFORM
tavolin=$prefix/bin/tavolin

if "$tavolin" /EXEC T T XY D 01 01 "-" 1 50 BMP sheet.bmp 32 640 480 2>"$work/err.txt"; then
  [ "$(head -c2 sheet.bmp)" = BM ] || fail "sheet.bmp is no BMP"
  [ "$(stat -c %s sheet.bmp)" -eq $((54 + 640 * 480 * 4)) ] || fail "sheet.bmp size"
else
  fail "the installed program made no BMP: $(cat "$work/err.txt")"
fi

for arg in --help -h --version; do
  "$tavolin" "$arg" >"$work/out.txt" 2>"$work/err.txt"
  status=$?
  [ $status -eq 0 ] || fail "$arg exited $status"
  [ -s "$work/err.txt" ] && fail "$arg wrote on stderr: $(cat "$work/err.txt")"
  case $arg in
    --version) [ "$(cat "$work/out.txt")" = "tavolin 2.1" ] ||
      fail "--version printed: $(cat "$work/out.txt")" ;;
    *) grep -q "^Usage: tavolin" "$work/out.txt" && grep -q "/EXEC" "$work/out.txt" ||
      fail "$arg printed no usage" ;;
  esac
done

# The usage window from a folder without hex.txt: the installed copy. The
# probe stands where the program stands, so the window looks from there.
cp "$probe" "$prefix/bin/usagewindow_probe"
if "$prefix/bin/usagewindow_probe" >"$work/out.txt" 2>"$work/err.txt"; then
  [ "$(head -n1 "$work/out.txt")" = "Tavolin 使用法" ] ||
    fail "the usage window shows: $(head -n1 "$work/out.txt")"
else
  fail "the usage window found no usage text: $(cat "$work/err.txt")"
fi
# A hex.txt in the current folder still comes first.
printf 'local notes\r\n' >hex.txt
"$prefix/bin/usagewindow_probe" >"$work/out.txt" 2>"$work/err.txt" ||
  fail "the usage window failed on a local hex.txt: $(cat "$work/err.txt")"
[ "$(head -n1 "$work/out.txt")" = "local notes" ] ||
  fail "a hex.txt in the current folder did not come first"

# Uninstalling takes away every installed file and the folders the
# installation made, and keeps the folders that were there before; a second
# uninstall has nothing left to do and says so.
rm -f "$prefix/bin/usagewindow_probe"
cd "$work"
if cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1; then
  (cd "$prefix" && find . | sort) >"$work/after.txt"
  diff "$work/before.txt" "$work/after.txt" >"$work/diff.txt" ||
    fail "uninstall did not leave the prefix as it was: $(cat "$work/diff.txt")"
  [ -x "$work/other/bin/tavolin" ] || fail "uninstall took the first prefix's program"
  cmake --build "$build" --target uninstall >"$work/uninstall.log" 2>&1 &&
    fail "a second uninstall succeeded"
  grep -q "Nothing to uninstall" "$work/uninstall.log" ||
    fail "a second uninstall did not say why: $(tail -5 "$work/uninstall.log")"
else
  fail "uninstall failed: $(tail -20 "$work/uninstall.log")"
fi

# The Debian package: dependencies from the linked libraries, plus the
# fonts and translations needed at run time; the same files under /usr.
cpack -G DEB -B "$work/package" --config "$build/CPackConfig.cmake" \
  >"$work/cpack.log" 2>&1 || { cat "$work/cpack.log"; fail "cpack -G DEB"; }
deb=$(ls "$work"/package/tavolin_*.deb 2>/dev/null | head -n1)
if [ -n "$deb" ]; then
  depends=$(dpkg-deb -f "$deb" Depends)
  for need in fonts-ipafont-gothic qt6-translations-l10n libqt6widgets6 libuemf0 libcups2; do
    case ", $depends," in *", $need"[\ ,]*) ;; *) fail "the package does not depend on $need: $depends" ;; esac
  done
  dpkg-deb -c "$deb" | awk '{print $6}' | sort >"$work/contents.txt"
  for f in ./usr/bin/tavolin ./usr/share/tavolin/hex.txt ./usr/share/man/man1/tavolin.1.gz \
    ./usr/share/applications/$id.desktop ./usr/share/metainfo/$id.metainfo.xml; do
    grep -qx "$f" "$work/contents.txt" || fail "the package lacks $f"
  done
  # What Debian asks of a package: lintian finds no error and no warning
  # (its notes, tagged I:, are for a packager to read).
  lintian --no-tag-display-limit "$deb" >"$work/lintian.txt" 2>&1
  grep -E '^[EW]: ' "$work/lintian.txt" >"$work/lintian-bad.txt" &&
    fail "lintian: $(cat "$work/lintian-bad.txt")"
  # The changelog's latest entry is this package's version.
  dpkg-deb -x "$deb" "$work/unpacked"
  version=$(dpkg-deb -f "$deb" Version)
  head -n1 <(gzip -dc "$work/unpacked/usr/share/doc/tavolin/changelog.Debian.gz") |
    grep -q "^tavolin ($version) " || fail "the changelog's latest entry is not version $version"
  # The packaged program is hardened as Debian's are: a position-independent
  # executable, read-only relocations bound at start, a stack protector and
  # fortified calls.
  elf=$work/unpacked/usr/bin/tavolin
  readelf -h "$elf" | grep -q 'Type: *DYN' || fail "the program is no PIE"
  readelf -lW "$elf" | grep -q GNU_RELRO || fail "the program has no RELRO segment"
  readelf -dW "$elf" | grep -Eq 'BIND_NOW|FLAGS.*NOW' || fail "the program is not bound at start"
  readelf --dyn-syms -W "$elf" >"$work/syms.txt"
  grep -q '__stack_chk_fail' "$work/syms.txt" || fail "the program has no stack protector"
  grep -Eq '__[a-z0-9_]+_chk@' "$work/syms.txt" || fail "the program calls no fortified function"
else
  fail "cpack made no package"
fi

[ "$failures" -eq 0 ]
