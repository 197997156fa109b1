# What the end-to-end scripts share: a fresh work folder, logging, waiting for
# states, a virtual display with a tray host, and private runs of the program.
# The sourcing script sets program and work (the folder, made afresh here) first,
# and log_name when its log is not "e2e.log".

work="$(realpath -m "$work")"
rm -rf "$work"
mkdir -p "$work"
log="$work/${log_name:-e2e.log}"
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

# Waits up to $1 tenths of a second for the command after it to succeed. The
# deadlines are generous: on a loaded machine a state can take seconds to come.
wait_for() {
    local tenths=$1 tenth; shift
    for ((tenth = 0; tenth < tenths; tenth++)); do
        if "$@" >/dev/null 2>&1; then return 0; fi
        sleep 0.1
    done
    return 1
}

# Waits until the file holds the text (a fixed string).
file_holds() { wait_for "${3:-300}" grep -qF -- "$2" "$1"; }

children=()
cleanup() {
    for pid in "${children[@]}"; do kill "$pid" 2>/dev/null; done
    wait 2>/dev/null
}
trap cleanup EXIT

# A display of its own: Xvfb takes a free number itself and says which once it
# listens, so two runs started together never pick the same one. A script that
# brings its own display sets no_xvfb first.
if [ -z "${no_xvfb:-}" ]; then
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >"$work/xvfb.log" 2>&1 &
    children+=($!)
    wait_for 100 grep -q '[0-9]' "$work/display" || { echo "Xvfb did not start"; exit 1; }
    export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
    wait_for 100 xdpyinfo || { echo "Xvfb did not answer on $DISPLAY"; exit 1; }
fi

# The tray host; one that does not come up (a loaded machine) is started again.
start_tray() {
    for ((attempt = 1; attempt <= 3; attempt++)); do
        trayer --edge top --align right --widthtype request --height 32 --SetDockType true \
            --SetPartialStrut true --transparent false --tint 0x808080 >"$work/trayer.log" 2>&1 &
        tray_pid=$!
        children+=($tray_pid)
        wait_for 150 xwininfo -name panel && return 0
        kill "$tray_pid" 2>/dev/null
    done
    fail "the tray host did not start"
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
    # The icon shows once start-up has read the clipboard, so what is copied from
    # now on is a change.
    wait_for 300 icon_shown || fail "no tray icon appeared"
}

icon_shown() { [ -n "$(tray_window)" ]; }

# The icon is the program's window inside the tray's panel; the program's other
# windows (menus, balloons, dialogs) are top-level.
tray_window() { xwininfo -root -tree | grep -E '^ {6,}0x[0-9a-f]+ "fernNest": \(' | awk '{print $1}' | head -n 1; }

open_menu() {
    # A balloon is a top-level window too: let it go first.
    wait_for 100 menus_open 0 || fail "a window of the program stayed open"
    xdotool mousemove --window "$(tray_window)" 11 15 click 3
    wait_for 50 menu_is_open && return 0
    # Right after a dialog closed, the press can go to the closing window: once more.
    xdotool mousemove --window "$(tray_window)" 11 15 click 3
    wait_for 100 menu_is_open
}
# Whether exactly $1 menus (0), or at least $1, are open.
menus_open() {
    local open
    # Menus are top-level windows of the program; the tray icon sits inside the panel.
    open=$(xwininfo -root -tree | grep -c '^     0x[0-9a-f]* "fernNest": ("fernNest" "fernNest")')
    if [ "$1" -eq 0 ]; then [ "$open" -eq 0 ]; else [ "$open" -ge "$1" ]; fi
}
menu_is_open() { menus_open 1; }

# Two machines of one script (its function machine switches to one) run a
# command at the same moment, each with a line on standard input; "@side@" in
# the line and the arguments stands for the machine's letter, A or B. Fails
# when either did not take it.
at_once() {
    local line=$1 first; shift
    machine a
    echo "${line//@side@/A}" | "$program" "${@//@side@/A}" >/dev/null &
    first=$!
    machine b
    echo "${line//@side@/B}" | "$program" "${@//@side@/B}" >/dev/null &
    wait "$first" && wait $!
}
