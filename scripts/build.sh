#!/usr/bin/env bash
# Configures (once) and builds into build/: the program and what an
# installation holds. With --tests, the tests as well (they need the packages
# test.sh installs); the same folder serves both, so turning the tests on
# later builds only the tests.
# Usage: scripts/build.sh [--tests]
set -euo pipefail
top=$(cd "$(dirname "$0")/.." && pwd)
build="$top/build"
testing=OFF
[ "${1:-}" = --tests ] && testing=ON
if [ ! -f "$build/build.ninja" ]; then
  cmake -S "$top" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DBUILD_TESTING=$testing >/dev/null
elif [ $testing = ON ] && ! grep -qx 'BUILD_TESTING:BOOL=ON' "$build/CMakeCache.txt"; then
  cmake -S "$top" -B "$build" -DBUILD_TESTING=ON >/dev/null
fi
cmake --build "$build" -- -j"$(nproc)"
