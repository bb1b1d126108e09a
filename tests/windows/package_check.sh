#!/usr/bin/env bash
# The Windows release folder: cmake --install of the Windows build gives a
# bin folder that needs no DLL but the system's own, and a CMake package
# that an ordinary application, cross-built with the same toolchain, uses.
# Runs inside run_tests.sh (Wine's prefix and server are there).
# usage: package_check.sh <windows build dir> <source dir> <install prefix>
set -u
BUILD=$1 SOURCE=$2 PREFIX=$3
fail() { echo "FAIL: package: $*"; exit 1; }

rm -rf "$PREFIX"
cmake --install "$BUILD" --prefix "$PREFIX" >/dev/null || fail "cmake --install failed"
for f in isometric.exe quorvel-textures.exe Floor04.bmp rock.bmp stoneblocks.bmp marmorizato.bmp; do
    [ -f "$PREFIX/bin/$f" ] || fail "bin/$f is not installed"
done
[ -f "$PREFIX/lib/cmake/Quorvel/QuorvelConfig.cmake" ] || fail "the CMake package is not installed"

# Every DLL a program imports is one that every Windows has.
SYSTEM_DLLS='^(KERNEL32|USER32|GDI32|OPENGL32|GLU32|COMCTL32|msvcrt|ADVAPI32|SHELL32)\.dll$'
for exe in "$PREFIX"/bin/*.exe; do
    x86_64-w64-mingw32-objdump -p "$exe" | awk '/DLL Name:/ { print $3 }' | while read -r dll; do
        echo "$dll" | grep -Eiq "$SYSTEM_DLLS" || echo "$(basename "$exe") needs $dll"
    done
done | grep . && fail "a program needs a DLL Windows does not have"

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
cmake -S "$SOURCE/tests/package/consumer" -B "$work" -G Ninja -DCMAKE_BUILD_TYPE=Release \
    -DCMAKE_TOOLCHAIN_FILE="$SOURCE/cmake/mingw-w64.cmake" -DQuorvel_DIR="$PREFIX/lib/cmake/Quorvel" \
    >/dev/null || fail "the consumer does not configure against the package"
cmake --build "$work" >/dev/null || fail "the consumer does not build against the package"
wine "$work/plain_c.exe" || fail "the plain C consumer fails under Wine"
wine "$work/framework_app.exe" || fail "the framework consumer fails under Wine"
echo "package: ok"
