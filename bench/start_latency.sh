#!/usr/bin/env bash
# How soon the real program is usable after it starts, with a large library, under
# a virtual display with a tray: milliseconds from its start to the first answer
# on its channel (a `--menu` request, which needs no library), to the answer of
# a search (which waits for the library), and the CPU it spent until then.
#   bench/start_latency.sh <folder with fernNest and fernNest-tray> [entries] [runs]
# Needs Xvfb, trayer and dbus-daemon (Debian packages), and bench/make_library
# from the build.
set -uo pipefail
bin="$(realpath "$1")"
entries="${2:-100000}"
runs="${3:-5}"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
start_desktop

with_generated_library start "$entries"
printf '[Options]\r\nLastFile=%s\r\nNotify=0\r\n' "$library" >"$XDG_CONFIG_HOME/Fern/fernNest.cfg"
hz=$(getconf CLK_TCK)
now_ms() { date +%s%3N; }

for run in $(seq "$runs"); do
    cat "$library" >/dev/null # from the page cache, as at a login
    start=$(now_ms)
    "$bin/fernNest-tray" >/dev/null 2>&1 &
    pid=$!
    # Once it listens, a second start hands over instead of starting another.
    for _ in $(seq 5000); do compgen -G "$XDG_RUNTIME_DIR/fernNest-*" >/dev/null && break; sleep 0.001; done
    "$bin/fernNest" --menu >/dev/null 2>&1
    served=$(( $(now_ms) - start ))
    "$bin/fernNest" --search zzqqnothing >/dev/null 2>&1
    loaded=$(( $(now_ms) - start ))
    cpu=$(awk -v hz="$hz" '{print int(($14 + $15) * 1000 / hz)}' "/proc/$pid/stat")
    echo "run $run: channel answers after $served ms, library in after $loaded ms, $cpu ms CPU"
    kill "$pid"; wait "$pid" 2>/dev/null
    rm -f "$XDG_RUNTIME_DIR"/fernNest-*
done
