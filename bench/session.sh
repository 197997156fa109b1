# What the whole-program measurement scripts share: a work folder removed at the
# end with every program they started, a virtual X display, and private folders
# for a program, with a generated library where it needs one. Sourced; a script
# may define cleanup_more for its own leftovers.

bench_dir="$(cd "$(dirname "${BASH_SOURCE[0]}")" && pwd)"
work="$(mktemp -d)"
chmod 755 "$work"
# Only the script itself cleans up, not the subshells of $(...).
main_pid=$BASHPID
cleanup() {
    [ "$BASHPID" = "$main_pid" ] || return 0
    kill $(jobs -p) ${bus_pid:-} 2>/dev/null
    if declare -F cleanup_more >/dev/null; then cleanup_more; fi
    wait 2>/dev/null
    rm -rf "$work"
}
trap cleanup EXIT

# Xvfb on a free display, which it names itself once it listens.
start_xvfb() {
    Xvfb -displayfd 3 -screen 0 1280x800x24 -nolisten tcp 3>"$work/display" >/dev/null 2>&1 &
    for _ in $(seq 100); do grep -q '[0-9]' "$work/display" && break; sleep 0.1; done
    export DISPLAY=":$(tr -dc '0-9' <"$work/display")"
    for _ in $(seq 100); do xdpyinfo >/dev/null 2>&1 && break; sleep 0.1; done
}

# A desktop as at a login: the virtual display, a session bus (without one,
# Qt's tray looks for it first) and a tray.
start_desktop() {
    start_xvfb
    { read -r DBUS_SESSION_BUS_ADDRESS; read -r bus_pid; } \
        < <(dbus-daemon --session --fork --print-address=1 --print-pid=1)
    export DBUS_SESSION_BUS_ADDRESS
    trayer --edge top --align right --widthtype request --height 32 >/dev/null 2>&1 &
}

# A private run (see private_env) named $1, with a generated library of $2
# entries in $library, from bench/make_library of $MAKE_LIBRARY or build/.
with_generated_library() {
    private_env "$1"
    library="$work/$1.fernNest"
    "${MAKE_LIBRARY:-$bench_dir/../build/bench/make_library}" "$2" "$library" >/dev/null
}

# HOME and the XDG folders of a program's run of its own; $1 names it.
private_env() {
    export HOME="$work/$1" XDG_CONFIG_HOME="$work/$1/.config" XDG_RUNTIME_DIR="$work/$1/run"
    export XDG_DATA_HOME="$work/$1/.local/share" XDG_STATE_HOME="$work/$1/.local/state"
    export TMPDIR="$work/$1/tmp"
    mkdir -p "$XDG_CONFIG_HOME/Fern" "$XDG_RUNTIME_DIR" "$TMPDIR" "$XDG_DATA_HOME" "$XDG_STATE_HOME"
    chmod 700 "$XDG_RUNTIME_DIR"
}
