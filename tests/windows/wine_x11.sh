# Shared by the scripts that drive a Windows program under Wine on an X
# server: finding its windows by their captions, their geometry, and keys
# typed into them. Source it after setting DEMO_PID to the program's
# process (wait_for gives up when it has ended).

# The ids of the X windows with this exact name (Wine names its X windows
# after the Win32 captions; the tree shows them however they are encoded).
windows_named() {
    xwininfo -root -tree 2>/dev/null |
        awk -v want="\"$1\":" 'index($0, want) > 0 && $1 ~ /^0x/ { print $1 }'
}

# wait_for <name>: sets FOUND to the first mapped window of that name.
FOUND=""
wait_for() {
    local tries=150 id
    FOUND=""
    while [ $tries -gt 0 ]; do
        for id in $(windows_named "$1"); do
            if xwininfo -id "$id" 2>/dev/null | grep -q IsViewable; then
                FOUND=$id
                return 0
            fi
        done
        kill -0 "$DEMO_PID" 2>/dev/null || return 1
        sleep 0.2
        tries=$((tries - 1))
    done
    return 1
}

# "x y width height" of a window on the screen; Wine's X window of a
# top-level window is its client area.
geometry() {
    xwininfo -id "$1" | awk '/Absolute upper-left X/ { x = $NF } /Absolute upper-left Y/ { y = $NF }
        /^ *Width:/ { w = $NF } /^ *Height:/ { h = $NF } END { print x, y, w, h }'
}

press() {
    xdotool windowfocus --sync "$1" 2>/dev/null || xdotool windowfocus "$1" 2>/dev/null
    sleep 0.3
    xdotool key --clearmodifiers "$2"
}
