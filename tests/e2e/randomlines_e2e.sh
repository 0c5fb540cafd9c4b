#!/usr/bin/env bash
# A short run of scripts/random_lines.sh with a fixed seed: a few dozen
# random batch lines, each ending with exit 0 and its file or exit 1 and
# only "tavolin:" lines, leaving nothing else behind. Longer runs, with a
# build made with -DTAVOLIN_SANITIZE=ON, are made by hand:
#   NICE=10 scripts/random_lines.sh build-asan/src/app/tavolin 2000
#
# Usage: randomlines_e2e.sh PATH_TO_TAVOLIN
exec bash "$(dirname "$0")/../../scripts/random_lines.sh" "$1" 30 28
