#!/usr/bin/env bash
# Every text the sources show has its English in the translation file, and
# the file holds nothing the sources no longer use: lupdate, run as the
# update_translations target runs it but keeping what it finds vanished, on
# a copy of the file, must leave no entry unfinished, vanished or obsolete.
#
# Usage: complete_check.sh LUPDATE SOURCE_DIR TS_FILE [SKIP_CONTEXTS]
#   SKIP_CONTEXTS  an extended regular expression of context names whose
#                  entries are not judged (a part still being translated).
set -u
lupdate=$1 sources=$2 ts=$3 skip=${4:-}
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cp -- "$ts" "$work/check.ts"
if ! "$lupdate" -locations none -tr-function-alias translate+=Tr \
     -source-language ja -target-language en \
     "$sources" -ts "$work/check.ts" >"$work/log" 2>&1; then
  cat "$work/log"
  echo "FAIL: lupdate did not run"
  exit 1
fi
# One line per message: its context, its type (if any) and its source.
awk '
  /<name>/ { sub(/.*<name>/, ""); sub(/<\/name>.*/, ""); context = $0 }
  /<message/ { type = ""; source = "" }
  /<source>/ { source = $0; sub(/.*<source>/, "", source); sub(/<\/source>.*/, "", source) }
  /<translation/ {
    if (match($0, /type="[a-z]+"/)) type = substr($0, RSTART + 6, RLENGTH - 7)
    empty = ($0 ~ /<translation[^>]*><\/translation>/ || $0 ~ /<translation[^>]*\/>/)
  }
  /<\/message>/ { print context "\t" (type == "" && empty ? "empty" : type) "\t" source }
' "$work/check.ts" >"$work/messages"
count=$(wc -l <"$work/messages")
if [ "$count" -eq 0 ]; then
  echo "FAIL: no messages read from the translation file"
  exit 1
fi
if [ -n "$skip" ]; then
  awk -F'\t' -v skip="^($skip)\$" '$1 !~ skip' "$work/messages" >"$work/judged"
else
  cp "$work/messages" "$work/judged"
fi
bad=$(awk -F'\t' '$2 != ""' "$work/judged")
if [ -n "$bad" ]; then
  echo "FAIL: entries not finished (context, state, source):"
  echo "$bad"
  exit 1
fi
echo "$(wc -l <"$work/judged") of $count texts judged: all translated and in use"
