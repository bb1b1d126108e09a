#!/usr/bin/env bash
# The explorer on a real X server (Xvfb), driven with xdotool the way a
# person would: the pointer over the 2D button shows its hover look in the
# X window's own pixels, a click on it switches to the plan view, the View
# menu's Isometric switches back, 2D plan in the context menu (a right
# click) switches again, and Escape ends the program with status 0.
# Usage: explorer_xvfb.sh <bin dir>
set -euo pipefail

bin=${1:?usage: explorer_xvfb.sh <bin dir>}
bin="$(cd "$bin" && pwd)"
app="$bin/quorvel-explorer"
[ -x "$app" ] || { echo "missing $app" >&2; exit 1; }

source "$(dirname "$0")/support/x11.sh"
x11_under_xvfb "$0" "$@"

unset QUORVEL_VIDEO WAYLAND_DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }

shot() { x11_shot "$1" "$work/$2" || fail "no picture of the window"; }
at() { x11_at "$work/$1" "$2" "$3"; }
# How many pixels of columns x0..x1-1, rows y0..y1-1 differ between shots.
changed() {
  paste -d'\n' "$work/$1" "$work/$2" |
    awk -v x0="$3" -v x1="$4" -v y0="$5" -v y1="$6" '
      NR % 2 == 1 { split($0, a, " "); next }
      { r = (NR / 2) - 1; if (r < y0 || r >= y1) next
        split($0, b, " "); for (x = x0 + 1; x <= x1; x++) if (a[x] != b[x]) n++ }
      END { print n + 0 }'
}

# The explorer reads its textures and buttons/ from its working folder.
(cd "$bin" && exec "$app") >"$work/out" 2>"$work/err" &
pid=$!
wid=""
for i in $(seq 200); do
  wid=$(xdotool search --onlyvisible --name 'Quorvel explorer' 2>/dev/null | head -n1) &&
    [ -n "$wid" ] && break
  kill -0 "$pid" 2>/dev/null || { cat "$work/err" >&2; fail "the program ended early"; }
  sleep 0.1
done
[ -n "$wid" ] || { kill "$pid"; cat "$work/err" >&2; fail "no window"; }
sleep 1 # a few frames

# The X window shows the menu bar above the client area: 19 pixels
# (SM_CYMENU), its titles File, View and Light from the left.
bar=19
# The 2D button: 40 by 40 at (56, 10) of the client area.
shot "$wid" before
corner=$(at before 57 $((bar + 11)))
[ "$corner" != ff00ff ] || fail "the magenta outside the button's shape shows"
xdotool mousemove --window "$wid" 76 $((bar + 30))
sleep 0.5
shot "$wid" hover
n=$(changed before hover 56 96 $((bar + 10)) $((bar + 50)))
[ "$n" -gt 300 ] || fail "the hover look does not show ($n pixels changed)"
[ "$(changed before hover 0 50 $((bar + 60)) 578)" = 0 ] || fail "the hover changed the scene"
echo "ok: the hover look shows ($n pixels of the button changed)"

# The plan: plain margins left of the floor, which starts near column 140.
is_plan() {
  local background
  background=$(at "$1" 20 300)
  [ "$(at "$1" 20 500)" = "$background" ] && [ "$(at "$1" 130 300)" = "$background" ] &&
    [ "$(at "$1" 150 300)" != "$background" ]
}

xdotool click 1
sleep 0.7
shot "$wid" flat
[ "$(at flat 20 300)" != "$(at before 20 300)" ] || fail "the view did not change"
is_plan flat || fail "no plan view after the 2D button"
echo "ok: the click switched to the plan view"

# A drop-down's items: below its 3-pixel edge, each at least 19 high.
xdotool mousemove --window "$wid" 45 9 click 1 # View
sleep 0.7
xdotool mousemove --window "$wid" 60 $((bar + 3 + 9)) click 1 # Isometric
sleep 0.7
shot "$wid" iso
[ "$(changed before iso 0 794 $((bar + 60)) 550)" = 0 ] ||
  fail "View, Isometric did not bring the isometric view back"
echo "ok: the View menu's Isometric switched back"

xdotool mousemove --window "$wid" 400 300 click 3
sleep 0.7
xdotool mousemove --window "$wid" 424 $((300 + 3 + 19 + 8)) click 1 # 2D plan
sleep 0.7
shot "$wid" context
is_plan context || fail "no plan view after 2D plan in the context menu"
echo "ok: 2D plan in the context menu switched to the plan view"

x11_escape_ends "$wid" "$pid" "$work/err" || fail "$x11_failure"
echo "ok: Escape ended the program"
