#!/usr/bin/env bash
# Installs the Debian packages that are missing; quiet and quick when all are
# there. Without the rights to install (neither root nor sudo that works
# without a password), prints the one command an administrator would run and
# fails. Usage: scripts/deps.sh PACKAGE...
set -euo pipefail
missing=()
for p in "$@"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q 'ok installed'; then
    missing+=("$p")
  fi
done
[ ${#missing[@]} -eq 0 ] && exit 0
command=(apt-get install -y -q --no-install-recommends "${missing[@]}")
sudo=()
if [ "$(id -u)" -ne 0 ]; then
  if command -v sudo >/dev/null && sudo -n true 2>/dev/null; then
    sudo=(sudo -n)
  else
    echo "tavolin: missing packages; as root run: apt-get install --no-install-recommends ${missing[*]}" >&2
    exit 1
  fi
fi
echo "Installing: ${missing[*]}" >&2
log=$(mktemp)
trap 'rm -f "$log"' EXIT
# A fresh machine may have no package lists yet, or stale ones.
if ! "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${command[@]}" >"$log" 2>&1; then
  "${sudo[@]}" apt-get update -q >/dev/null
  "${sudo[@]}" env DEBIAN_FRONTEND=noninteractive "${command[@]}"
fi
