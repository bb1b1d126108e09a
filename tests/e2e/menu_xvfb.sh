#!/usr/bin/env bash
# A pop-up menu on a real X server (Xvfb): the explorer's context menu,
# opened by a right click in the scene, is its own override-redirect X
# window at the pointer, drawn in the menu colour, while the GL scene beside
# it stays as it was; a click on "2D plan" chooses it and switches the view,
# and the menu's window is gone. Escape then ends the program with status 0.
# Usage: menu_xvfb.sh <bin dir>
set -euo pipefail

bin=${1:?usage: menu_xvfb.sh <bin dir>}
bin="$(cd "$bin" && pwd)"
app="$bin/quorvel-explorer"
[ -x "$app" ] || { echo "missing $app" >&2; exit 1; }

source "$(dirname "$0")/support/x11.sh"
x11_under_xvfb "$0" "$@"

unset QUORVEL_VIDEO WAYLAND_DISPLAY
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "FAIL: $*" >&2; exit 1; }
# Columns 0..x1-1 of rows y0..y1-1 of a shot.
region() {
  awk -v x1="$2" -v y0="$3" -v y1="$4" 'NR > y0 && NR <= y1 { NF = x1; print }' "$work/$1"
}

# The mapped override-redirect windows on the screen, one "id x y w h" a line.
popups() {
  xwininfo -root -children | awk '/^ +0x/ {print $1}' | while read -r id; do
    info=$(xwininfo -all -id "$id" 2>/dev/null) || continue
    grep -q 'Override Redirect State: yes' <<<"$info" || continue
    grep -q 'Map State: IsViewable' <<<"$info" || continue
    awk -v id="$id" '/Absolute upper-left X/ {x = $NF} /Absolute upper-left Y/ {y = $NF}
      /^ +Width/ {w = $NF} /^ +Height/ {h = $NF} END {print id, x, y, w, h}' <<<"$info"
  done
}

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
[ -z "$(popups)" ] || fail "an override-redirect window before any menu opened"
x11_shot "$wid" "$work/before" || fail "no picture of the window"

# A right click in the scene opens the context menu where it was released.
eval "$(xdotool getwindowgeometry --shell "$wid")"
click_x=$((X + 300)) click_y=$((Y + 300))
xdotool mousemove "$click_x" "$click_y" click 3
menu=""
for i in $(seq 50); do
  menu=$(popups | head -n1)
  [ -n "$menu" ] && break
  sleep 0.1
done
[ -n "$menu" ] || fail "no override-redirect window for the menu"
read -r menu_id menu_x menu_y menu_w menu_h <<<"$menu"
[ "$menu_x" = "$click_x" ] && [ "$menu_y" = "$click_y" ] ||
  fail "the menu is at $menu_x,$menu_y, not at the click ($click_x,$click_y)"
[ "$menu_w" -gt 60 ] && [ "$menu_h" -gt 60 ] || fail "the menu is ${menu_w}x$menu_h"
sleep 0.3
x11_shot "$menu_id" "$work/menu" || fail "no picture of the menu"
face=$(x11_at "$work/menu" 8 $((menu_h - 5)))
[ "$face" = d4d0c8 ] || fail "the menu's face is $face"
echo "ok: the context menu is an override-redirect window of ${menu_w}x$menu_h at the click"
# The scene left of and above the menu, under the bar: the GL frame shown
# before the menu opened, presented again as the menu came.
x11_shot "$wid" "$work/open" || fail "no picture of the window"
[ "$(region before 290 30 290)" = "$(region open 290 30 290)" ] ||
  fail "the scene beside the open menu changed"
echo "ok: the GL frame beside the menu is unchanged"

# Its second item, "2D plan": 3 pixels of frame, then items of the font's
# cell and 6 (19 pixels with the default face).
xdotool mousemove $((menu_x + 30)) $((menu_y + 3 + 19 + 9))
sleep 0.3
xdotool click 1
for i in $(seq 50); do
  [ -z "$(popups)" ] && break
  sleep 0.1
done
[ -z "$(popups)" ] || fail "the menu's window stayed after the choice"
sleep 0.7
x11_shot "$wid" "$work/flat" || fail "no picture of the window"
[ "$(x11_at "$work/flat" 20 320)" != "$(x11_at "$work/before" 20 320)" ] ||
  fail "choosing 2D plan did not change the view"
echo "ok: choosing 2D plan switched the view and closed the menu"

x11_escape_ends "$wid" "$pid" "$work/err" || fail "$x11_failure"
echo "ok: Escape ended the program"
