#!/usr/bin/env bash
# The session ending under the real demo on a real X server: the X server
# killed, or the demo's connection closed by the server, ends the demo with
# a message on standard error and a non-zero status, without hanging or
# crashing; SIGTERM and SIGINT end it as closing its window does, status 0.
# Each case has an X server of its own, so that one can be killed.
# usage: session_end_xvfb.sh <bin dir>
set -u

BIN_DIR=${1:?usage: session_end_xvfb.sh <bin dir>}
BIN_DIR=$(cd "$BIN_DIR" && pwd)
DEMO="$BIN_DIR/isometric"
TITLE="Esempio di vista isometrica"
LOST="quorvel: the connection to the display was lost"

if ! command -v Xvfb >/dev/null; then
    echo "session_end_xvfb: Xvfb is not installed; skipping"
    exit 0
fi
for tool in xdotool xwininfo xkill; do
    command -v "$tool" >/dev/null || { echo "session_end_xvfb: $tool is missing"; exit 1; }
done
[ -x "$DEMO" ] || { echo "session_end_xvfb: no demo binary at $DEMO"; exit 1; }

# The demo must find the display, not the headless driver.
unset QUORVEL_VIDEO SDL_VIDEODRIVER
WORK=$(mktemp -d)
X_PID="" DEMO_PID=""
failures=0

stop_all() {
    [ -n "$DEMO_PID" ] && kill -9 "$DEMO_PID" 2>/dev/null
    [ -n "$X_PID" ] && kill -9 "$X_PID" 2>/dev/null
    wait 2>/dev/null
    X_PID="" DEMO_PID=""
}
trap 'stop_all; rm -rf "$WORK"' EXIT

fail() { echo "FAIL: $*"; failures=$((failures + 1)); }
log() { echo "session_end_xvfb: $*"; }

# window_named <exact name>: the first window with that name (SDL's UTF-8
# names are read from the window tree; xdotool's search cannot see them).
window_named() {
    xwininfo -root -tree 2>/dev/null |
        awk -v want="\"$1\":" '{ i = index($0, want); if (i > 0 && $1 ~ /^0x/) { print $1; exit } }'
}

# wait_for_window <name>: sets FOUND, or fails after 20 seconds.
wait_for_window() {
    local tries=100
    FOUND=""
    while [ $tries -gt 0 ]; do
        FOUND=$(window_named "$1")
        [ -n "$FOUND" ] && return 0
        kill -0 "$DEMO_PID" 2>/dev/null || return 1
        sleep 0.2
        tries=$((tries - 1))
    done
    return 1
}

# start <case>: an X server of its own, then the demo on it, past the
# question (Escape: the captioned window); sets WINDOW.
start() {
    local fd_file="$WORK/$1.display"
    Xvfb -displayfd 3 -screen 0 1024x768x24 -nolisten tcp 3>"$fd_file" 2>/dev/null &
    X_PID=$!
    local tries=50
    while [ ! -s "$fd_file" ] && [ $tries -gt 0 ]; do sleep 0.1; tries=$((tries - 1)); done
    export DISPLAY=":$(head -n 1 "$fd_file")"
    (cd "$BIN_DIR" && exec "$DEMO") >"$WORK/$1.out" 2>"$WORK/$1.err" &
    DEMO_PID=$!
    wait_for_window "Video!" || { fail "$1: no question box"; return 1; }
    local attempt
    for attempt in 1 2 3; do
        xdotool windowfocus --sync "$FOUND" 2>/dev/null
        sleep 0.3
        xdotool key Escape
        wait_for_window "$TITLE" && break
    done
    [ -n "$FOUND" ] || { fail "$1: no window after the question"; return 1; }
    WINDOW=$FOUND
    sleep 1 # a few frames drawn
}

# ends_within <case> <seconds>: waits for the demo; sets STATUS (or
# "hang") and ELAPSED.
ends_within() {
    local start_ns tries=$(($2 * 20))
    start_ns=$(date +%s%N)
    STATUS=hang
    while [ $tries -gt 0 ]; do
        if ! kill -0 "$DEMO_PID" 2>/dev/null; then
            wait "$DEMO_PID"
            STATUS=$?
            DEMO_PID=""
            break
        fi
        sleep 0.05
        tries=$((tries - 1))
    done
    ELAPSED=$(( ($(date +%s%N) - start_ns) / 1000000 ))
    log "$1: status $STATUS after $ELAPSED ms"
}

# The display going away: a non-zero status (not a signal's), the message.
for how in server_killed connection_closed; do
    start "$how" || { stop_all; continue; }
    if [ "$how" = server_killed ]; then
        kill -9 "$X_PID"
        wait "$X_PID" 2>/dev/null
    else
        xkill -id "$WINDOW" >/dev/null
    fi
    ends_within "$how" 10
    if [ "$STATUS" = hang ]; then
        fail "$how: the demo did not end"
    elif [ "$STATUS" = 0 ] || [ "$STATUS" -ge 128 ]; then
        fail "$how: status $STATUS, expected a failure status of its own"
    fi
    grep -qF "$LOST" "$WORK/$how.err" || fail "$how: no message; stderr: $(cat "$WORK/$how.err")"
    stop_all
done

# SIGTERM and SIGINT: the window closes as the user would close it.
for signal in TERM INT; do
    start "sig$signal" || { stop_all; continue; }
    kill -"$signal" "$DEMO_PID"
    ends_within "SIG$signal" 10
    [ "$STATUS" = 0 ] || fail "SIG$signal: status $STATUS, expected 0"
    grep -qE 'ERROR: |runtime error' "$WORK/sig$signal.err" &&
        fail "SIG$signal: stderr: $(cat "$WORK/sig$signal.err")"
    stop_all
done

if [ $failures -gt 0 ]; then
    echo "session_end_xvfb: $failures failure(s)"
    exit 1
fi
echo "session_end_xvfb: all cases passed"
