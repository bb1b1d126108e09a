#!/usr/bin/env bash
# Runs the Windows build's tests under Wine on a virtual X server: CTest's
# tests (framework, demo and conformance programs, each through
# wine_run.sh), the installed release folder and CMake package, then the
# end-to-end runs of the installed isometric.exe and quorvel-explorer.exe.
# One Wine prefix (in the build tree) and one wineserver serve the whole
# run, so Wine starts once instead of once per test.
# The end-to-end run compares with the Linux build's headless picture, so
# the Linux build (<source dir>/build) must exist.
# usage: run_tests.sh <build dir> <source dir> [ctest arguments...]
set -u
BUILD=$(cd "${1:?usage: run_tests.sh <build dir> <source dir>}" && pwd)
SOURCE=$(cd "${2:?usage: run_tests.sh <build dir> <source dir>}" && pwd)
shift 2
SCREEN="1280x1024x24"

if [ "${QUORVEL_WINE_INNER:-}" != 1 ]; then
    command -v xvfb-run >/dev/null || { echo "run_tests: xvfb-run is missing (./dev.sh deps)"; exit 1; }
    QUORVEL_WINE_INNER=1 exec xvfb-run -a -s "-screen 0 $SCREEN -nolisten tcp" \
        bash "$0" "$BUILD" "$SOURCE" "$@"
fi

export WINEPREFIX=$BUILD/wineprefix WINEDEBUG=-all WINEDLLOVERRIDES="mscoree,mshtml="
# Makes the prefix (once per build tree) and keeps one wineserver for the run.
"$SOURCE/tests/windows/wine_run.sh" --prefix "$WINEPREFIX" cmd /c exit 0 >/dev/null
wineserver -p
trap 'wineserver -k 2>/dev/null; wineserver -w 2>/dev/null' EXIT

# Tests of what the layer does differently from the Wine release here, left
# out under Wine (docs/ARCHITECTURE.md says why the layer keeps its way):
#   a top-down BMP: Wine loses its pixels;
#   a BMP whose pixels are cut short: Wine loads it, the layer refuses it.
WINE_DIFFERENCES='^TextureTest\.(UploadsATopDownPictureBottomRowAtTZero|APictureWithItsPixelsCutShortIsNotUploaded)$'

status=0
ctest --test-dir "$BUILD" --output-on-failure --parallel "$(nproc)" -E "$WINE_DIFFERENCES" "$@" ||
    status=1
# The end-to-end run uses the installed folder: it is what ships.
bash "$SOURCE/tests/windows/package_check.sh" "$BUILD" "$SOURCE" "$BUILD/install" || status=1
bash "$SOURCE/tests/windows/demo_wine.sh" "$BUILD/install/bin" "$SOURCE/build" \
    "$BUILD/isometric-wine.png" || status=1
bash "$SOURCE/tests/windows/explorer_wine.sh" "$BUILD/install/bin" || status=1
exit $status
