#!/usr/bin/env bash
# Installs what is missing, builds, and runs tavolin with the given arguments
# from the repository root (where the usage text hex.txt lies).
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh" cmake ninja-build g++ qt6-base-dev libuemf-dev libcups2-dev libxcb1-dev \
  zlib1g-dev libdeflate-dev pkg-config qt6-l10n-tools \
  fonts-ipafont-gothic qt6-translations-l10n libharfbuzz-dev libfontconfig-dev
"$top/scripts/build.sh" >&2
cd "$top"
exec "$top/build/src/app/tavolin" "$@"
