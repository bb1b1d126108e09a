#!/usr/bin/env bash
# Runs a Windows program under Wine, the real Win32 the Windows build is
# tested against: the build's texture generator, CTest's test programs.
# The prefix is the build tree's own and made once, on first use, by the
# first caller (parallel callers wait for it).
# usage: wine_run.sh --prefix <dir> <program.exe> [arguments...]
set -u
[ "${1:-}" = --prefix ] || { echo "usage: wine_run.sh --prefix <dir> <program> [args]" >&2; exit 2; }
export WINEPREFIX=${QUORVEL_WINEPREFIX:-$2}
shift 2
export WINEDEBUG=${WINEDEBUG:--all}
# No add-on runtimes: the programs need neither, and without this Wine asks
# to download them when it makes the prefix.
export WINEDLLOVERRIDES=${WINEDLLOVERRIDES:-mscoree,mshtml=}
WINE=${QUORVEL_WINE:-wine}
command -v "$WINE" >/dev/null || { echo "wine_run: $WINE is not installed (./dev.sh deps)" >&2; exit 1; }

mkdir -p "$(dirname "$WINEPREFIX")"
(
    flock 9
    if [ ! -f "$WINEPREFIX/system.reg" ]; then
        echo "wine_run: making the Wine prefix $WINEPREFIX" >&2
        # Without a display the first start shows no progress window.
        DISPLAY= "$WINE" wineboot --init >/dev/null 2>&1
        wineserver -w
    fi
) 9>"$WINEPREFIX.lock"

exec "$WINE" "$@"
