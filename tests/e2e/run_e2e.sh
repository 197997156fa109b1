#!/usr/bin/env bash
# End-to-end tests of the real program under Xvfb with an XEmbed tray host.
#   run_e2e.sh <path to fernNest> <work folder>
# Every run gets its own HOME, XDG folders and TMPDIR. Screenshots of the open
# menus are left in the work folder for review.
set -uo pipefail

program="$(realpath "$1")"
work="$(realpath -m "$2")"
rm -rf "$work"
mkdir -p "$work"
log="$work/e2e.log"
failures=0

say() { echo "$*" | tee -a "$log"; }
fail() {
    say "FAIL: $*"
    failures=$((failures + 1))
    # What was on screen and what the program said, for whoever reads the log.
    { echo "--- windows:"; xwininfo -root -tree 2>&1 | grep -v '(has no name)'
      echo "--- program output:"; cat "${run:-/dev/null}/program.log" 2>/dev/null; } >>"$log"
}
pass() { say "ok: $*"; }

# Waits up to $1 tenths of a second for the command after it to succeed.
wait_for() {
    local tenths=$1; shift
    for ((i = 0; i < tenths; i++)); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

children=()
cleanup() {
    for pid in "${children[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT

# A free display number.
display=""
for n in $(seq 90 140); do
    if [ ! -e "/tmp/.X11-unix/X$n" ] && [ ! -e "/tmp/.X$n-lock" ]; then display=":$n"; break; fi
done
[ -n "$display" ] || { echo "no free X display"; exit 1; }
export DISPLAY="$display"
Xvfb "$DISPLAY" -screen 0 1280x800x24 -nolisten tcp >"$work/xvfb.log" 2>&1 &
children+=($!)
wait_for 100 xdpyinfo || { echo "Xvfb did not start"; exit 1; }

start_tray() {
    trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
        --SetPartialStrut true --transparent false --tint 0x808080 >"$work/trayer.log" 2>&1 &
    tray_pid=$!
    children+=($tray_pid)
    wait_for 300 xwininfo -name panel || fail "the tray host did not start"
}

# A private environment for one run of the program: $1 names it.
setup_run() {
    run="$work/$1"
    mkdir -p "$run/home/.config/Fern" "$run/runtime" "$run/tmp"
    chmod 700 "$run/runtime"
    export HOME="$run/home" XDG_CONFIG_HOME="$run/home/.config" XDG_RUNTIME_DIR="$run/runtime"
    export TMPDIR="$run/tmp"
    config="$XDG_CONFIG_HOME/Fern/fernNest.cfg"
}

start_program() {
    QT_LOGGING_RULES="qt.svg.warning=true" "$program" "$@" >"$run/program.log" 2>&1 &
    program_pid=$!
    children+=($program_pid)
    wait_for 300 xdotool search --onlyvisible --classname fernNest || fail "no tray icon appeared"
    sleep 1 # the first clipboard poll starts 750 ms after start-up
}

tray_window() { xdotool search --onlyvisible --classname fernNest | head -n 1; }

open_menu() {
    xdotool mousemove --window "$(tray_window)" 11 15 click 3
    wait_for 30 menu_is_open
}
menu_is_open() { xwininfo -root -tree | grep -q '"fernNest": ("fernNest" "fernNest")  [0-9]*x[0-9]*+[0-9]*+[0-9]*  +[0-9]*+[0-9]*$'; }

copy_text() {
    printf '%s' "$1" | xclip -selection clipboard >/dev/null 2>&1 &
    sleep 2.3 # three polls
}

# Exit through the program's own menu: the last item.
exit_program() {
    open_menu
    xdotool key Up Return
    for ((i = 0; i < 100; i++)); do
        kill -0 "$program_pid" 2>/dev/null || break
        # a zombie is gone for our purpose
        [ "$(ps -o stat= -p "$program_pid" 2>/dev/null | cut -c1)" = "Z" ] && break
        sleep 0.1
    done
    if kill -0 "$program_pid" 2>/dev/null && [ "$(ps -o stat= -p "$program_pid" | cut -c1)" != "Z" ]; then
        fail "the program did not end after Exit"
        kill "$program_pid"
    fi
    wait "$program_pid" 2>/dev/null
}

start_tray

# --- Run 1: first start, an address copied, the menu with its History submenu,
# then Exit: the configuration holds the collected address.
setup_run first
start_program
copy_text "Read this: http://example.org/page and more"
copy_text "a second text"
open_menu || fail "the tray menu did not open"
xdotool key h # the History submenu, by its access key
sleep 0.5
/usr/bin/import -window root "$work/menus.png"
[ -s "$work/menus.png" ] && pass "screenshot of the open menus: $work/menus.png"
xdotool key Escape Escape Escape
sleep 0.3
exit_program
if grep -q "^1=http://example.org/page" "$config" 2>/dev/null; then
    pass "the address was collected and written at Exit"
else
    fail "the configuration lacks the collected address"
fi

# --- Run 2: a keyword caught into the library (auto-save on), an auto change
# rewrite read back from the clipboard, and a second start handing over its library.
setup_run second
library="$HOME/work.fernNest"
other="$HOME/other.fernNest"
printf '[Contents]\r\nCount=0\r\n\r\n[AutoChange]\r\nCount=1\r\n1=teh|the|||\r\n' >"$library"
printf '[Contents]\r\nCount=0\r\n' >"$other"
printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\nAutoChange=1\r\n[Keywords]\r\nCount=1\r\n1=invoice\r\n' \
    "$library" >"$config"
start_program
copy_text "Invoice 42 for ACME"
if wait_for 50 grep -q "Title=Keyword: \[invoice\] Auto Added" "$library"; then
    pass "a keyword-caught entry was saved to the library"
else
    fail "the library lacks the caught entry"
fi
copy_text "teh cat sat"
clipboard_is() { [ "$(timeout 5 xclip -o -selection clipboard 2>/dev/null)" = "$1" ]; }
if wait_for 50 clipboard_is "the cat sat"; then
    pass "auto change rewrote the clipboard"
else
    fail "the clipboard reads '$(timeout 5 xclip -o -selection clipboard)' after auto change"
fi
started=$(date +%s%N)
timeout 10 "$program" "$other" >"$run/second.log" 2>&1
status=$?
elapsed=$(( ($(date +%s%N) - started) / 1000000 ))
if [ $status -eq 0 ]; then
    pass "a second start handed over and ended (${elapsed} ms)"
else
    fail "the second start ended with status $status"
fi
sleep 1 # the running instance looks for handovers every 250 ms
exit_program
if grep -q "^LastFile=$other" "$config"; then
    pass "the running instance loaded the handed-over library"
else
    fail "the handed-over library was not loaded"
fi

# --- Run 3: no tray at first: a warning, the clipboard still watched, and the
# icon shows once a tray appears.
kill "$tray_pid" 2>/dev/null
wait "$tray_pid" 2>/dev/null
wait_for 50 bash -c '! xwininfo -name panel' || fail "the tray host did not go"
sleep 0.5
setup_run notray
"$program" >"$run/program.log" 2>&1 &
program_pid=$!
children+=($program_pid)
if wait_for 100 xdotool search --onlyvisible --name '^fernNest$'; then
    pass "a warning says that there is no tray"
else
    fail "no warning about the missing tray"
fi
sleep 1
copy_text "http://no-tray.example.org"
# Dismiss the warning: focus it (there is no window manager) and press its Close button.
warning=$(xdotool search --onlyvisible --name '^fernNest$' | head -n 1)
[ -n "$warning" ] && xdotool windowfocus --sync "$warning" key Return
wait_for 30 bash -c '! xdotool search --onlyvisible --name "^fernNest\$"' || fail "the warning did not close"
start_tray
if wait_for 100 xdotool search --onlyvisible --classname fernNest; then
    pass "the icon appeared with the tray"
    exit_program
    grep -q "^1=http://no-tray.example.org" "$config" && pass "the clipboard was watched without a tray" \
        || fail "the address copied without a tray was not collected"
else
    fail "the icon did not appear when the tray came"
    kill "$program_pid"
fi

# --- Run 4: the configuration folder cannot be made (a file is in its way): Exit
# says so in a warning, asks, and ends when told to, without a crash.
setup_run noconfig
rm -rf "$XDG_CONFIG_HOME/Fern"
printf 'in the way' >"$XDG_CONFIG_HOME/Fern"
start_program
copy_text "something to keep"
open_menu
xdotool key Up Return
if wait_for 50 xdotool search --onlyvisible --name '^fernNest$'; then
    pass "Exit warns that the configuration cannot be written"
    warning=$(xdotool search --onlyvisible --name '^fernNest$' | head -n 1)
    xdotool windowfocus --sync "$warning" key Return
else
    fail "no warning when the configuration cannot be written"
fi
if wait_for 50 xdotool search --onlyvisible --name '^Question$'; then
    question=$(xdotool search --onlyvisible --name '^Question$' | head -n 1)
    xdotool windowfocus --sync "$question" key Return # Yes: exit anyway
else
    fail "no question whether to exit anyway"
fi
wait_for 50 bash -c "! kill -0 $program_pid 2>/dev/null || [ \"\$(ps -o stat= -p $program_pid | cut -c1)\" = Z ]" \
    || fail "the program did not end after the question"
wait "$program_pid"
status=$?
[ $status -eq 0 ] && pass "it ended normally" || fail "it ended with status $status"

say "$failures failure(s)"
[ $failures -eq 0 ]
