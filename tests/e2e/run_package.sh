#!/usr/bin/env bash
# The Debian package: unpacked into a fresh folder tree, its files are where its
# desktop entry says, and the installed program starts under a virtual display
# far enough to show its tray icon, and finds its help.
#   run_package.sh <build folder> <work folder>
set -uo pipefail

build="$(realpath "$1")"
work="$2"
log_name=package.log
source "$(dirname "${BASH_SOURCE[0]}")/lib.sh"

(cd "$build" && cpack -G DEB >"$work/cpack.log" 2>&1) || { echo "cpack failed"; cat "$work/cpack.log"; exit 1; }
deb=$(ls "$build"/fernnest_*.deb | head -n 1)
root="$work/root"
dpkg-deb -x "$deb" "$root" || { echo "the package does not unpack"; exit 1; }
program="$root/usr/bin/fernNest"

say "package: $(basename "$deb"), $(stat -c %s "$deb") bytes"
entry="$root/usr/share/applications/fernNest.desktop"
[ -f "$entry" ] && pass "the desktop entry is installed" || fail "no desktop entry"
exec_name=$(sed -n 's/^Exec=\([^ ]*\).*/\1/p' "$entry")
icon_name=$(sed -n 's/^Icon=//p' "$entry")
[ -x "$root/usr/bin/$exec_name" ] && pass "Exec names the installed program" \
    || fail "Exec names '$exec_name', which is not in /usr/bin"
[ -f "$root/usr/share/icons/hicolor/scalable/apps/$icon_name.svg" ] && pass "Icon names the installed icon" \
    || fail "Icon names '$icon_name', which is not in the hicolor theme"
[ -f "$root/usr/share/fernNest/Help/index.html" ] && pass "the help is installed" || fail "no help installed"
dpkg-deb -f "$deb" Depends | grep -q "libqt6widgets6" && pass "the package depends on Qt's widgets" \
    || fail "the package's dependencies lack Qt's widgets"

# Without a display, as from a script.
version=$(env -u DISPLAY "$program" --version) && [ -n "$version" ] && pass "--version prints '$version'" \
    || fail "--version failed"
env -u DISPLAY "$program" --help | grep -q -- "--search TERM" && pass "--help lists the commands" \
    || fail "--help failed"
env -u DISPLAY "$program" --no-such-option >/dev/null 2>"$work/usage.err"
status=$?
[ $status -eq 2 ] && grep -q "^Usage:" "$work/usage.err" && pass "an unknown option prints the usage and ends with 2" \
    || fail "an unknown option ended with $status"

start_tray
setup_run installed
printf '[Options]\r\nLastFile=%s/lib.fernNest\r\n' "$HOME" >"$config"
printf '[Contents]\r\nCount=0\r\n' >"$HOME/lib.fernNest"
start_program
icon_shown && pass "the installed program shows its tray icon"
# The help beside an installed program is in share/fernNest, found from bin/.
if open_menu; then
    xdotool key t
    wait_for 50 menus_open 2 || fail "the Tools submenu did not open"
    xdotool key c
    if wait_for 100 xdotool search --onlyvisible --name '^fernNest :: Help$'; then
        pass "the installed program opens its help"
    else
        fail "the installed program did not open its help"
    fi
else
    fail "the installed program's menu did not open"
fi
kill "$program_pid" 2>/dev/null

say "$failures failure(s)"
[ $failures -eq 0 ]
