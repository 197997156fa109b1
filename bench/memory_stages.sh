#!/usr/bin/env bash
# The real program's memory along what a user does first with a large library,
# under a virtual display with a tray: after each stage, the high-water mark of
# its resident memory (VmHWM) and its proportional set size (PSS), against the
# size of the library file. One fresh process goes through all the stages.
#   bench/memory_stages.sh <folder with fernNest and fernNest-tray> [entries]
# Needs Xvfb, trayer, dbus-daemon, xclip and xdotool (Debian packages), and
# bench/make_library from the build.
set -uo pipefail
bin="$(realpath "$1")"
entries="${2:-100000}"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
start_desktop

with_generated_library memory "$entries"
size=$(stat -c %s "$library")
printf '[Options]\r\nLastFile=%s\r\nNotify=0\r\nAutoSave=1\r\nCatcher=1\r\n[Keywords]\r\nCount=1\r\n1=memkw\r\n' \
    "$library" >"$XDG_CONFIG_HOME/Fern/fernNest.cfg"

wait_for() { # tenths of a second, then a command that must succeed
    local tenths=$1 tenth; shift
    for ((tenth = 0; tenth < tenths; tenth++)); do
        "$@" >/dev/null 2>&1 && return 0
        sleep 0.1
    done
    echo "timed out waiting for: $*" >&2
    return 1
}
holds() { grep -qF -- "$2" "$1"; }
menus_open() { # at least $1 top-level menus of the program, or none for 0
    local open
    open=$(xwininfo -root -tree | grep -c '^     0x[0-9a-f]* "fernNest": ("fernNest" "fernNest")')
    if [ "$1" -eq 0 ]; then [ "$open" -eq 0 ]; else [ "$open" -ge "$1" ]; fi
}
# Until the program's CPU time stops moving for a fifth of a second.
settled() {
    local before after
    before=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    sleep 0.2
    after=$(awk '{print $14 + $15}' "/proc/$pid/stat")
    [ "$before" = "$after" ]
}
report() {
    sleep 4 # the program gives freed memory back once quiet for 2 s after its work
    wait_for 300 settled
    local hwm pss
    hwm=$(awk '/^VmHWM:/ {print $2}' "/proc/$pid/status")
    pss=$(awk '/^Pss:/ {print $2}' "/proc/$pid/smaps_rollup")
    awk -v stage="$1" -v hwm="$hwm" -v pss="$pss" -v size="$size" 'BEGIN {
        printf "%-28s peak %6.1f MB (%.2f x)   PSS %6.1f MB (%.2f x)\n",
            stage, hwm * 1024 / 1e6, hwm * 1024 / size, pss * 1024 / 1e6, pss * 1024 / size }'
}

printf 'library: %d entries, %.1f MB\n' "$entries" "$(awk -v s="$size" 'BEGIN {print s / 1e6}')"
"$bin/fernNest" >"$work/program.log" 2>&1 &
pid=$!
wait_for 300 compgen -G "$XDG_RUNTIME_DIR/fernNest-*"
"$bin/fernNest" --search zzqqnothing >/dev/null # answered once the library is in
report "start-up, library in"

printf 'a first copied text' | xclip -selection clipboard
wait_for 100 sh -c "'$bin/fernNest' --history | grep -q 'a first copied text'"
report "first copy"
echo "a changed text" | "$bin/fernNest" --set "Entry 7 about the release" >/dev/null
wait_for 300 holds "$library" "ClipLine0=a changed text"
report "first change (edited, saved)"

# Each entry submenu by its access key, twice round: a kept submenu must not grow.
# "d" is Add New Entry's key too: the second press reaches Delete.
for round in first second; do
    for keys in e "d d" c x u; do
        "$bin/fernNest" --menu
        wait_for 100 menus_open 1
        xdotool key $keys
        wait_for 300 menus_open 2
        report "$round opening of menu '${keys: -1}'"
        xdotool key Escape Escape
        wait_for 100 menus_open 0
    done
done

"$bin/fernNest" --delete "Entry 8 about the clipboard" >/dev/null
wait_for 300 sh -c "! grep -qF 'Title=Entry 8 about the clipboard' '$library'"
report "delete and save"
# The library is full until then.
printf 'a memkw text to catch' | xclip -selection clipboard
wait_for 300 holds "$library" "ClipLine0=a memkw text to catch"
report "a copy caught and saved"
"$bin/fernNest" --search meeting >/dev/null
report "search for a common word"
"$bin/fernNest" --pick
wait_for 100 sh -c "xwininfo -root -tree | grep -q 'Pick and Paste'"
xdotool type --delay 20 "meeting"
report "picker, a word typed"
xdotool key Escape
wait_for 100 sh -c "! xwininfo -root -tree | grep -q 'Pick and Paste'"
report "picker closed"
kill "$pid"
wait "$pid" 2>/dev/null
