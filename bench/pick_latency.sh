#!/usr/bin/env bash
# The picker from a desktop shortcut, as whole processes under a virtual display
# with a window manager: milliseconds from running "fernNest --pick" to the
# picker's window mapped, with a 100,000-entry library and a full kept history
# (1,025 texts of 10 KB); and the command-line client's own start-up beside
# /bin/true and beside a reference manager's client (`copyq count`).
#   bench/pick_latency.sh [build folder] [runs]
# Needs Xvfb, openbox, trayer and copyq (Debian packages).
set -uo pipefail
build="$(realpath "${1:-build}")"
runs="${2:-20}"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
start_xvfb
openbox >/dev/null 2>&1 &
trayer --edge top --align right --widthtype request --height 32 >/dev/null 2>&1 &

private_env pick
mkdir -p "$XDG_STATE_HOME/fernNest"
library="$HOME/large.fernNest"
"$build/bench/make_library" 100000 "$library"
"$build/bench/make_library" --history "$XDG_STATE_HOME/fernNest/history"
printf '[Options]\r\nLastFile=%s\r\nNotify=0\r\nKeepHistory=1\r\nShowNotifiers=0\r\n' "$library" \
    >"$XDG_CONFIG_HOME/Fern/fernNest.cfg"
echo "library $(du -m "$library" | cut -f1) MB, history $(du -m "$XDG_STATE_HOME/fernNest/history" | cut -f1) MB"

program="$build/fernNest"
"$program" >"$work/program.log" 2>&1 &
for _ in $(seq 600); do
    "$program" --history 2>/dev/null | grep -q "history text 1024" && break
    sleep 0.1
done
"$program" --history 2>/dev/null | grep -q "history text 1024" || { echo "the program did not start"; exit 1; }

echo "--- fernNest --pick until the picker's window is mapped"
"$build/bench/window_latency" "fernNest :: Pick and Paste" "$runs" "$program" --pick

# Many starts in one loop, so the shell's own fork and wait are in every figure.
per_start() {
    local runs=$1 start end
    shift
    start=$(date +%s%N)
    for _ in $(seq "$runs"); do "$@" >/dev/null; done
    end=$(date +%s%N)
    awk -v ns=$((end - start)) -v runs="$runs" 'BEGIN { printf "%.2f ms", ns / runs / 1e6 }'
}
echo "--- start-up of the command-line client"
echo "/bin/true:          $(per_start 200 /bin/true) (200 runs)"
echo "fernNest --version: $(per_start 200 "$program" --version) (200 runs)"
echo "fernNest --history: $(per_start 200 "$program" --history) (200 runs, answered by the running program)"
if command -v copyq >/dev/null; then
    copyq >/dev/null 2>&1 &
    for _ in $(seq 100); do copyq count >/dev/null 2>&1 && break; sleep 0.1; done
    echo "copyq count:        $(per_start 50 copyq count) (50 runs, answered by its running server)"
    echo "peak memory of copyq count: $(/usr/bin/time -f %M copyq count 2>&1 >/dev/null) KB"
    copyq exit >/dev/null 2>&1
fi
echo "peak memory of fernNest --version: $(/usr/bin/time -f %M "$program" --version 2>&1 >/dev/null) KB," \
     "of /bin/true: $(/usr/bin/time -f %M /bin/true 2>&1 >/dev/null) KB"
"$program" --exit >/dev/null 2>&1 || true
