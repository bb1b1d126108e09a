# Shared by the end-to-end scripts that read a window's pixels back from an
# X server. Source it; it defines:
#   x11_under_xvfb SCRIPT ARGS...  re-runs SCRIPT inside a fresh Xvfb (once)
#   x11_shot WID FILE              the window's pixels into FILE: one line a
#                                  row, "RRGGBB" a pixel, separated by spaces
#   x11_at FILE X Y                the colour at (X, Y) of such a FILE
#   x11_escape_ends WID PID ERR    Escape typed into the window ends the
#                                  program (PID) with status 0 and no X error
#                                  in its standard error (ERR); otherwise
#                                  false, with the reason in x11_failure

x11_under_xvfb() {
  [ -n "${QV_E2E_UNDER_XVFB:-}" ] && return 0
  local t
  for t in xvfb-run xdotool xwd od awk; do
    command -v "$t" >/dev/null || { echo "missing $t (./dev.sh deps installs it)" >&2; exit 1; }
  done
  exec xvfb-run -a -s "-screen 0 1280x1024x24 -nolisten tcp" \
    env QV_E2E_UNDER_XVFB=1 bash "$@"
}

x11_shot() {
  local wid=$1 out=$2 f
  f=$(mktemp)
  xwd -silent -id "$wid" >"$f"
  # The XWD header is big-endian 32-bit words; rows of 32-bit pixels follow
  # the colour map (24-bit ones when windows of several visuals overlap the
  # window, as an open menu's does).
  word() { od -An -tu1 -j "$1" -N4 "$f" | awk '{print $1*16777216+$2*65536+$3*256+$4}'; }
  local header width height byte_order bpp bpl ncolors
  header=$(word 0); width=$(word 16); height=$(word 20); byte_order=$(word 28)
  bpp=$(word 44); bpl=$(word 48); ncolors=$(word 76)
  if [ "$bpp" != 32 ] && [ "$bpp" != 24 ]; then
    rm -f "$f"; echo "unexpected XWD depth $bpp" >&2; return 1
  fi
  od -An -v -tu1 -w"$bpl" -j $((header + ncolors * 12)) -N $((bpl * height)) "$f" |
    awk -v w="$width" -v lsb=$((byte_order == 0)) -v step=$((bpp / 8)) '{
      line = ""
      for (x = 0; x < w; x++) {
        i = 1 + step * x
        if (lsb) line = line sprintf("%02x%02x%02x ", $(i + 2), $(i + 1), $i)
        else line = line sprintf("%02x%02x%02x ", $(i + step - 3), $(i + step - 2), $(i + step - 1))
      }
      print line
    }' >"$out"
  rm -f "$f"
}

x11_at() { awk -v x="$2" -v y="$3" 'NR == y + 1 { print $(x + 1) }' "$1"; }

x11_escape_ends() {
  local wid=$1 pid=$2 err=$3 i rc=0
  xdotool windowfocus --sync "$wid"
  xdotool key Escape
  for i in $(seq 100); do
    kill -0 "$pid" 2>/dev/null || break
    sleep 0.1
  done
  if kill -0 "$pid" 2>/dev/null; then
    kill "$pid"
    x11_failure="Escape did not end the program"
    return 1
  fi
  wait "$pid" || rc=$?
  if [ "$rc" != 0 ]; then
    cat "$err" >&2
    x11_failure="exit status $rc"
    return 1
  fi
  if grep -Eiq 'X Error|BadWindow|BadDrawable|BadMatch|GLXBad' "$err"; then
    cat "$err" >&2
    x11_failure="X error on standard error"
    return 1
  fi
}
