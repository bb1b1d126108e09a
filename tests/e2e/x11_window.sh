#!/usr/bin/env bash
# A real X11 window of the layer under Xvfb: it presents a frame (its pixels
# are read back from the X server), shows its Windows-1252 title correctly,
# and closes on Escape and, in a second run, on Alt+F4, with status 0 and no
# X error. Usage: x11_window.sh <bin dir>
set -euo pipefail

bin=${1:?usage: x11_window.sh <bin dir>}
tool="$bin/quorvel-plainwindow"
[ -x "$tool" ] || { echo "missing $tool" >&2; exit 1; }

source "$(dirname "$0")/support/x11.sh"
x11_under_xvfb "$0" "$@"

unset QUORVEL_VIDEO WAYLAND_DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
title=$'Quorvel: \xc3\xa8 una finestra semplice' # the title in UTF-8
fail() { echo "FAIL: $*" >&2; exit 1; }

# Reads one pixel of a window from the X server: prints RRGGBB.
pixel() {
  x11_shot "$1" "$work/pixels" || fail "no picture of the window"
  x11_at "$work/pixels" "$2" "$3"
}

run_once() {
  local keys=$1 out="$work/out" err="$work/err"
  (cd "$work" && exec "$tool") >"$out" 2>"$err" &
  local pid=$!

  local wid="" i
  for i in $(seq 200); do
    grep -q "first frame presented" "$out" 2>/dev/null && \
      wid=$(xdotool search --onlyvisible --name 'Quorvel' 2>/dev/null | head -n1) && [ -n "$wid" ] && break
    kill -0 "$pid" 2>/dev/null || { cat "$err" >&2; fail "the window's program ended early"; }
    sleep 0.1
  done
  [ -n "$wid" ] || { kill "$pid"; cat "$err" >&2; fail "no window presented a frame"; }

  [ "$(xdotool getwindowname "$wid")" = "$title" ] || fail "title is '$(xdotool getwindowname "$wid")'"
  local geometry
  geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')
  # The client area of the captioned 800 by 600 window: 6 narrower, 22 shorter.
  [ "$geometry" = "794x578" ] || fail "client area is $geometry"
  local colour
  colour=$(pixel "$wid" 100 100)
  # glClearColor(0.125, 0.375, 0.625): 0x20 0x60 0xa0, give or take rounding.
  case "$colour" in 20609f|2060a0|1f5f9f|1f609f|20609e) ;; *) fail "presented colour is $colour" ;; esac

  xdotool windowfocus --sync "$wid"
  xdotool key "$keys"
  for i in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then kill "$pid"; fail "$keys did not close the window"; fi
  local rc=0
  wait "$pid" || rc=$?
  [ "$rc" = 0 ] || { cat "$err" >&2; fail "$keys: exit status $rc"; }
  if grep -Eiq 'X Error|BadWindow|BadDrawable|BadMatch|GLXBad' "$err"; then
    cat "$err" >&2
    fail "$keys: X error on standard error"
  fi
  echo "ok: $keys closed the window"
}

run_once Escape
run_once alt+F4
