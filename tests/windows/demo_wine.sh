#!/usr/bin/env bash
# isometric.exe under Wine, driven the way a person would: the question box
# comes first; No ("n") gives the captioned window, whose frame is checked
# against the Linux headless picture and which Escape closes; Yes ("y")
# gives a window covering the screen, which Alt+F4 closes. Every end is
# status 0. Runs inside run_tests.sh (an X server, a Wine prefix and a
# wineserver are there).
# usage: demo_wine.sh <windows bin dir> <linux build dir> <screenshot.png>
set -u
USAGE="usage: demo_wine.sh <windows bin dir> <linux build dir> <screenshot.png>"
BIN_DIR=$(cd "${1:?$USAGE}" && pwd)
LINUX_BUILD=$(cd "${2:?$USAGE}" && pwd)
SHOT=${3:?$USAGE}
TITLE="Esempio di vista isometrica"
WORK=$(mktemp -d)
DEMO_PID=""
failures=0
trap 'stop_demo; rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
log() { echo "demo_wine: $*"; }

stop_demo() {
    [ -n "$DEMO_PID" ] && kill -0 "$DEMO_PID" 2>/dev/null && kill "$DEMO_PID" 2>/dev/null
    DEMO_PID=""
}

source "$(dirname "$0")/wine_x11.sh"

# press_until_gone <window> <keys> <name>: presses until no window has the
# name (a key that arrives while the window is still being set up is lost).
press_until_gone() {
    local attempt tries
    for attempt in 1 2 3; do
        press "$1" "$2"
        for tries in $(seq 25); do
            [ -z "$(windows_named "$3")" ] && return 0
            kill -0 "$DEMO_PID" 2>/dev/null || return 0
            sleep 0.2
        done
    done
    return 1
}

# close_with <window> <keys> <what>: presses the keys until the demo ends
# (again, a key that arrives before the window has the focus is lost) and
# checks that it ended with status 0.
close_with() {
    local attempt tries
    for attempt in 1 2 3; do
        press "$1" "$2"
        for tries in $(seq 40); do
            kill -0 "$DEMO_PID" 2>/dev/null || break 2
            sleep 0.2
        done
        log "$3: the demo still runs after $2 (attempt $attempt)"
    done
    if kill -0 "$DEMO_PID" 2>/dev/null; then
        fail "$3: the demo still runs"
        return
    fi
    wait "$DEMO_PID"
    local status=$?
    DEMO_PID=""
    [ $status -eq 0 ] || fail "$3: the demo ended with status $status"
}

start_demo() {
    (cd "$BIN_DIR" && exec wine ./isometric.exe) >"$WORK/$1.out" 2>&1 &
    DEMO_PID=$!
    if ! wait_for "Video!"; then
        fail "$1: no question box \"Video!\" appeared"
        return 1
    fi
    [ -z "$(windows_named "$TITLE")" ] || fail "$1: the main window exists before the answer"
    return 0
}

# ---- No: the captioned window, its frame, then Escape ------------------------

if start_demo no; then
    press_until_gone "$FOUND" n "Video!" || fail "no: \"n\" did not answer the box"
    if wait_for "$TITLE"; then
        read -r x y w h <<<"$(geometry "$FOUND")"
        log "captioned window: client area at ($x, $y), ${w}x$h"
        # A pop-up at CW_USEDEFAULT sits at (0, 0); its 800 by 600 frame has
        # 3-pixel sides and a caption whose height is the system's setting.
        if [ "$x" != 3 ] || [ "$w" != 794 ] || [ $((y + h)) != 597 ] || [ "$y" -lt 19 ]; then
            fail "no: the client area is at ($x, $y), ${w}x$h: not that of an 800 by 600 captioned window"
        fi
        sleep 2 # a few frames
        xwd -root -silent >"$WORK/screen.xwd"
        if (cd "$LINUX_BUILD/bin" && ./quorvel-snapshot --frames 3 --out "$WORK/linux.png" >/dev/null 2>&1); then
            "$LINUX_BUILD/tests/picture_compare" "$WORK/screen.xwd" "$x" "$y" "$w" "$h" \
                "$WORK/linux.png" "$SHOT" ||
                fail "no: the frame under Wine differs from the Linux picture"
            log "the frame under Wine is in $SHOT"
        else
            fail "no: the Linux reference picture could not be made"
        fi
        close_with "$FOUND" Escape no
    else
        fail "no: no window \"$TITLE\" after answering No"
    fi
fi
stop_demo

# ---- Yes: the full-screen window, then Alt+F4 --------------------------------

if start_demo yes; then
    press_until_gone "$FOUND" y "Video!" || fail "yes: \"y\" did not answer the box"
    if wait_for "$TITLE"; then
        read -r x y w h <<<"$(geometry "$FOUND")"
        read -r sw sh <<<"$(xwininfo -root | awk '/^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print w, h }')"
        log "full-screen window: client area at ($x, $y), ${w}x$h on ${sw}x$sh"
        # A one-pixel border may take a pixel on each side.
        if [ "$x" -gt 1 ] || [ "$y" -gt 1 ] || [ "$w" -lt $((sw - 2)) ] || [ "$h" -lt $((sh - 2)) ]; then
            fail "yes: the window does not cover the ${sw}x$sh screen"
        fi
        sleep 1
        close_with "$FOUND" alt+F4 yes
    else
        fail "yes: no window \"$TITLE\" after answering Yes"
    fi
fi
stop_demo

if [ $failures -ne 0 ]; then
    for f in "$WORK"/*.out; do
        echo "--- $(basename "$f" .out)"
        sed 's/^/  /' "$f"
    done
    exit 1
fi
echo "demo_wine: ok"
