#!/usr/bin/env bash
# Keeps the layers honest: only the host talks to SDL; the framework, the
# demo and the examples are written against Win32 alone, with no platform
# conditionals; and
# inside the portable layer every include points down, as the groups stack:
# comctl -> user -> gdi -> host, wgl -> user/gdi -> host, kernel -> host.
# usage: layering_check.sh <source dir>
set -u
cd "$1"
fail=0
report() { echo "layering: $1"; echo "$2" | sed 's/^/  /'; fail=1; }

hits=$(grep -rnE '#\s*include\s*[<"]SDL' platform framework demo examples tools 2>/dev/null | grep -v '^platform/win32/src/host/')
[ -z "$hits" ] || report "SDL is included outside platform/win32/src/host:" "$hits"

hits=$(grep -rnE '#\s*(if|ifdef|ifndef|elif).*\b(_WIN32|_WIN64|__linux__|__APPLE__|__unix__)\b' framework demo examples 2>/dev/null)
[ -z "$hits" ] || report "platform conditionals in the framework, the demo or the examples:" "$hits"

hits=$(grep -rnE '#\s*include\s*"(host|user|gdi|wgl|kernel|comctl|common)/' framework demo examples 2>/dev/null)
[ -z "$hits" ] || report "the framework, the demo or an example reaches into the layer's internals:" "$hits"

# The examples are applications: Win32's own headers, the framework's one
# header, GL and the standard library, nothing of the layer's test seam.
hits=$(grep -rnE '#\s*include\s*<(win32|quorvel)/' examples 2>/dev/null)
[ -z "$hits" ] || report "an example includes more than <windows.h> and <quorvel.h>:" "$hits"

# What each group of the layer may include besides its own folder. Every
# group may use common/ and kernel/ (the services all of Win32 stands on) and
# the host; the user group sees the GDI only through its internal header,
# the GDI never sees the user group, and WGL asks about windows only
# through user/window_internal.h.
src=platform/win32/src
allowed() {
  case $1 in
    common) echo 'common/' ;;
    host) echo 'host/|common/' ;;
    kernel) echo 'kernel/|host/|common/' ;;
    gdi) echo 'gdi/|kernel/|host/|common/' ;;
    user) echo 'user/|gdi/gdi_internal\.h|kernel/|host/|common/' ;;
    wgl) echo 'wgl/|user/window_internal\.h|gdi/|kernel/|host/|common/' ;;
    comctl) echo 'comctl/|user/|gdi/|kernel/|host/|common/' ;;
    *) echo '' ;;
  esac
}
for dir in "$src"/*/; do
  group=$(basename "$dir")
  ok=$(allowed "$group")
  if [ -z "$ok" ]; then
    report "a folder of $src that no rule covers:" "$group"
    continue
  fi
  hits=$(grep -rnE '#\s*include\s*"[a-z_]+/' "$dir" 2>/dev/null |
    grep -vE "#\s*include\s*\"($ok)" | sed "s|^$src/||")
  [ -z "$hits" ] || report "the $group group includes what it must not:" "$hits"
done

[ $fail -eq 0 ] && echo "layering: ok"
exit $fail
