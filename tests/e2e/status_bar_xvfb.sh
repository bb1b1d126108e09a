#!/usr/bin/env bash
# A framework window with a status bar on a real X server (Xvfb): the bar is
# in the X window's own pixels, read back with xwd: button face along the
# bottom 20 rows, sunken part edges at x = 200 and 500, the text of the
# first part drawn inside it, the GL picture above. Escape ends the program
# with status 0. Usage: status_bar_xvfb.sh <bin dir>
set -euo pipefail

bin=${1:?usage: status_bar_xvfb.sh <bin dir>}
app="$(cd "$bin" && pwd)/quorvel-status-bar"
[ -x "$app" ] || { echo "missing $app" >&2; exit 1; }

source "$(dirname "$0")/support/x11.sh"
x11_under_xvfb "$0" "$@"

unset QUORVEL_VIDEO WAYLAND_DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

shot() { x11_shot "$1" "$work/pixels" || fail "no picture of the window"; }
at() { x11_at "$work/pixels" "$1" "$2"; }
# How many pixels of rows y0..y1-1, columns x0..x1-1 differ from a colour.
differing() {
  awk -v x0="$1" -v x1="$2" -v y0="$3" -v y1="$4" -v c="$5" \
    'NR > y0 && NR <= y1 { for (x = x0 + 1; x <= x1; x++) if ($x != c) n++ } END { print n + 0 }' \
    "$work/pixels"
}

(cd "$work" && exec "$app") >"$work/out" 2>"$work/err" &
pid=$!
wid=""
for i in $(seq 200); do
  grep -q "first frame presented" "$work/out" 2>/dev/null &&
    wid=$(xdotool search --onlyvisible --name 'barra di stato' 2>/dev/null | head -n1) &&
    [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/err" >&2; fail "the program ended early"; }
  sleep 0.1
done
[ -n "$wid" ] || { kill "$pid"; cat "$work/err" >&2; fail "no window presented a frame"; }
sleep 0.5 # a few more frames: the window manager-less server has mapped it

geometry=$(xdotool getwindowgeometry "$wid" | awk '/Geometry/ {print $2}')
[ "$geometry" = "794x578" ] || fail "client area is $geometry"
shot "$wid"
# 20 rows: 2 of button face above the parts, then the parts' sunken edges.
top=558
face=$(at 150 $top)
[ "$(at 150 $((top + 1)))" = "$face" ] || fail "the bar's top rows differ"
[ "$(at 150 $((top - 1)))" != "$face" ] || fail "the bar starts above row $top"
shadow=$(at 0 568)
light=$(at 199 568)
[ "$shadow" != "$face" ] && [ "$light" != "$face" ] && [ "$shadow" != "$light" ] ||
  fail "no sunken edge: left $shadow, right $light, face $face"
[ "$(at 202 568)" = "$shadow" ] && [ "$(at 499 568)" = "$light" ] && [ "$(at 502 568)" = "$shadow" ] ||
  fail "the part edges are not at 200 and 500"
ink=$(differing 3 120 561 577 "$face")
[ "$ink" -gt 20 ] || fail "no text in the first part ($ink pixels)"
[ "$(differing 120 198 561 577 "$face")" = 0 ] || fail "the first part's text runs past its extent"
[ "$(differing 0 794 0 $top 000000)" -gt 1000 ] || fail "no GL picture above the bar"
echo "ok: the bar is on the X window (face $face, shadow $shadow, light $light, $ink text pixels)"

x11_escape_ends "$wid" "$pid" "$work/err" || fail "$x11_failure"
echo "ok: Escape ended the program"
