#!/usr/bin/env bash
# quorvel-explorer.exe under Wine, its menus driven the way a person would:
# a click on File and the mnemonic S save a picture beside the program; a
# click on View and the arrows choose 2D plan, and Ctrl+S saves the changed
# view; a right click opens the context menu, whose third item turns the
# light off; Alt+F and X end the program with status 0. The pictures are
# checked as PNG files of the client area, each new and each different.
# Runs inside run_tests.sh (an X server, a Wine prefix and a wineserver are
# there).
# usage: explorer_wine.sh <installed windows bin dir>
set -u
BIN_DIR=$(cd "${1:?usage: explorer_wine.sh <installed windows bin dir>}" && pwd)
TITLE="Quorvel explorer"
WORK=$(mktemp -d)
DEMO_PID=""
failures=0
trap '[ -n "$DEMO_PID" ] && kill "$DEMO_PID" 2>/dev/null; rm -rf "$WORK"' EXIT

fail() { echo "FAIL: explorer: $*"; failures=$((failures + 1)); }
log() { echo "explorer_wine: $*"; }

source "$(dirname "$0")/wine_x11.sh"

# The pictures go beside the program: it runs from a copy of the folder.
cp -r "$BIN_DIR" "$WORK/bin"
(cd "$WORK/bin" && exec wine ./quorvel-explorer.exe) >"$WORK/out" 2>&1 &
DEMO_PID=$!
wait_for "$TITLE" || { fail "no window \"$TITLE\""; cat "$WORK/out"; exit 1; }
WID=$FOUND
# Wine's X window of a top-level window holds its client area and, below
# the caption, its menu bar: the bar's titles are at its top.
read -r _ _ width height <<<"$(geometry "$WID")"
log "window: ${width}x$height with the menu bar"
sleep 2 # a few frames

click() { # click <x> <y> <button>: in the X window
    xdotool mousemove --window "$WID" "$1" "$2"
    sleep 0.3
    xdotool click "$3"
    sleep 0.7
}
keys() { # keys <key>...: typed one after another into the focused program
    local k
    for k in "$@"; do
        press "$WID" "$k"
    done
    sleep 1
}

# picture <n>: explorer-<n>.png is a PNG as wide as the client area and
# lower than the window by the menu bar.
picture() {
    local file="$WORK/bin/explorer-$1.png" tries
    for tries in $(seq 25); do
        [ -s "$file" ] && break
        sleep 0.2
    done
    [ -s "$file" ] || { fail "no explorer-$1.png"; return 1; }
    [ "$(od -An -tx1 -N8 "$file" | tr -d ' \n')" = 89504e470d0a1a0a ] || fail "explorer-$1.png is no PNG"
    local w h
    w=$(od -An -tu1 -j16 -N4 "$file" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    h=$(od -An -tu1 -j20 -N4 "$file" | awk '{ print $1 * 16777216 + $2 * 65536 + $3 * 256 + $4 }')
    [ "$w" = "$width" ] && [ "$h" -lt "$height" ] && [ "$h" -gt $((height - 40)) ] ||
        fail "explorer-$1.png is ${w}x$h, not the client area below the bar of ${width}x$height"
    log "explorer-$1.png: ${w}x$h"
}

click 12 10 1 # File
keys s
picture 1

click 45 10 1 # View: opened by the mouse, nothing selected yet
keys Down Down Return
keys ctrl+s
picture 2 && cmp -s "$WORK/bin/explorer-1.png" "$WORK/bin/explorer-2.png" &&
    fail "2D plan from the View menu did not change the picture"

# The context menu: Isometric, 2D plan, a separator, Light on.
click 400 300 3
keys Down Down Down Return
keys ctrl+s
picture 3 && cmp -s "$WORK/bin/explorer-2.png" "$WORK/bin/explorer-3.png" &&
    fail "Light on from the context menu did not change the picture"

keys alt+f x
for tries in $(seq 50); do
    kill -0 "$DEMO_PID" 2>/dev/null || break
    sleep 0.2
done
if kill -0 "$DEMO_PID" 2>/dev/null; then
    fail "File, Exit did not end the program"
else
    wait "$DEMO_PID"
    status=$?
    DEMO_PID=""
    [ $status -eq 0 ] || fail "the program ended with status $status"
fi

if [ $failures -ne 0 ]; then
    sed 's/^/  /' "$WORK/out"
    exit 1
fi
echo "explorer_wine: ok"
