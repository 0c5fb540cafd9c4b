#!/usr/bin/env bash
# Installs what is missing, builds the program and its tests, and runs every
# test through CTest. The printing tests get a print service of their own for
# the length of the run; the machine's print service is not touched.
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/scripts/deps.sh" cmake ninja-build g++ qt6-base-dev libuemf-dev libcups2-dev libxcb1-dev \
  zlib1g-dev libdeflate-dev pkg-config qt6-l10n-tools \
  fonts-ipafont-gothic libgtest-dev emf2svg libwmf-bin qt6-translations-l10n \
  libharfbuzz-dev libfontconfig-dev
# The programs people open PDF, SVG and PNG files with, for their checks.
"$top/scripts/deps.sh" ghostscript poppler-utils librsvg2-bin imagemagick bc mupdf-tools
# The faces the PDF checks draw in: TrueType, CFF (Japanese, Korean) and Arabic.
"$top/scripts/deps.sh" fonts-dejavu-core fonts-noto-cjk
# Silent services and the watch on what a run listens on; the other user of
# the name-swapping check runs a small Python loop.
"$top/scripts/deps.sh" python3 strace
# The shells a copied command line is pasted into, for the quoting check.
"$top/scripts/deps.sh" dash bash zsh
# The installation check: the validators of the menu entry and the metadata,
# man to render the manual pages, what cpack needs to work out the package's
# dependencies, and lintian to judge the package.
"$top/scripts/deps.sh" desktop-file-utils appstream man-db dpkg-dev file lintian
# The print service of the printing tests, with file-device queues, and the
# driverless printer it serves itself, with that printer's message bus.
"$top/scripts/deps.sh" cups cups-client cups-filters cups-ipp-utils dbus-daemon ghostscript

scratch=$(mktemp -d)
# A folder of its own: the service's filters, run as lp, must reach it.
print_service=$(mktemp -d)
cleanup() {
  "$top/scripts/print-service.sh" stop "$print_service" || true
  rm -rf "$print_service" "$scratch"
}
trap cleanup EXIT
trap 'exit 130' INT
trap 'exit 143' TERM

if "$top/scripts/print-service.sh" start "$print_service"; then
  export CUPS_SERVER=$print_service/cups.sock TAVOLIN_CUPS_OUT=$print_service/out
else
  # In CI the printing tests must run, not skip quietly.
  [ -n "${CI:-}" ] && { echo "test.sh: the print service did not start" >&2; exit 1; }
  echo "test.sh: no print service; the printing tests will skip" >&2
fi

# The command-line reader's fuzz target, built with clang, ASan and UBSan in a
# folder of its own, run on its seeds and on a fixed number of inputs made
# from them (a few seconds; the same inputs every time).
"$top/scripts/deps.sh" clang libclang-rt-14-dev
if [ ! -f "$top/build-fuzz/build.ninja" ]; then
  cmake -S "$top" -B "$top/build-fuzz" -G Ninja -DCMAKE_CXX_COMPILER=clang++ \
    -DTAVOLIN_FUZZ=ON -DBUILD_TESTING=OFF >/dev/null
fi
cmake --build "$top/build-fuzz" --target commandline_fuzz -- -j"$(nproc)"
found=$scratch/fuzz
mkdir "$found"
# Its long report goes to a log, shown only when it finds something.
if ! "$top/build-fuzz/fuzz/commandline_fuzz" -seed=1 -runs=20000 -artifact_prefix="$found/" \
  "$found" "$top/fuzz/corpus/commandline" >"$scratch/fuzz.log" 2>&1; then
  cat "$scratch/fuzz.log" >&2
  echo "test.sh: the command-line fuzz target found a fault" >&2
  exit 1
fi
echo "test.sh: command-line fuzz target: $(grep -Eo 'Done [0-9]+ runs.*' "$scratch/fuzz.log")"

"$top/scripts/build.sh" --tests
cd "$top/build"
ctest --output-on-failure -j"$(nproc)"
