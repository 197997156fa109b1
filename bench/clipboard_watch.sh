#!/usr/bin/env bash
# How fast a clipboard manager notices a copy, and what watching costs it, in
# the real program under a virtual display; the same figures for another
# clipboard manager as a reference, in the same run.
#   bench/clipboard_watch.sh <fernNest> <secret_copy> [seconds of idle measurement]
# Needs Xvfb, trayer, xclip and copyq (Debian packages).
set -uo pipefail
program="$(realpath "$1")"
owner="$(realpath "$2")"
idle_seconds="${3:-60}"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
start_xvfb
trayer --edge top --align right --widthtype request --height 32 >/dev/null 2>&1 &

# Milliseconds from another program taking the clipboard to the watcher asking it
# for the text, over ten copies; prints the median.
latency() {
    local times=()
    for i in $(seq 10); do
        "$owner" --plain "latency trial $i $RANDOM" >"$work/owner.log" 2>/dev/null &
        local pid=$!
        for _ in $(seq 300); do grep -q "^asked for text" "$work/owner.log" && break; sleep 0.01; done
        times+=("$(awk '/^owned/ {o=$2} /^asked for text/ && !a {a=$NF} END {printf "%.1f", a-o}' "$work/owner.log")")
        kill "$pid"; wait "$pid" 2>/dev/null
        sleep 0.5
    done
    printf '%s\n' "${times[@]}" | sort -n | awk '{v[NR]=$1} END {print v[int((NR+1)/2)]}'
}

cpu_ticks() { # utime + stime of the processes, in clock ticks
    local total=0
    for pid in "$@"; do total=$((total + $(awk '{print $14 + $15}' "/proc/$pid/stat"))); done
    echo "$total"
}
switches() {
    local total=0
    for pid in "$@"; do
        total=$((total + $(awk '/ctxt_switches/ {s+=$2} END {print s}' "/proc/$pid/status")))
    done
    echo "$total"
}

# CPU milliseconds and wake-ups per second of the processes over the idle time,
# with a 20 MB text on the clipboard owned by another program.
idle_cost() {
    head -c $((20 * 1024 * 1024)) /dev/zero | tr '\0' 'a' | xclip -selection clipboard &
    sleep 10 # the change itself is handled first: a 20 MB text takes a while
    local c0 s0 c1 s1
    c0=$(cpu_ticks "$@"); s0=$(switches "$@")
    sleep "$idle_seconds"
    c1=$(cpu_ticks "$@"); s1=$(switches "$@")
    local hz; hz=$(getconf CLK_TCK)
    pkill -f "^xclip -selection clipboard$" 2>/dev/null
    echo "$(( (c1 - c0) * 1000 / hz )) ms CPU, $(( (s1 - s0) / idle_seconds )) wake-ups/s"
}

# Two copies 200 ms apart: how many of them the watcher kept.
two_copies() {
    printf '%s' "first of two kwz $RANDOM" | xclip -selection clipboard
    sleep 0.2
    printf '%s' "second of two kwz $RANDOM" | xclip -selection clipboard
    sleep 2
}

# --- fernNest
private_env fern
library="$HOME/watch.fernNest"
printf '[Contents]\r\nCount=0\r\n' >"$library"
printf '[Options]\r\nLastFile=%s\r\nAutoSave=1\r\nNotify=0\r\n[Keywords]\r\nCount=1\r\n1=kwz\r\n' \
    "$library" >"$XDG_CONFIG_HOME/Fern/fernNest.cfg"
"$program" >/dev/null 2>&1 &
fern_pid=$!
sleep 3
fern_latency=$(latency)
two_copies
fern_kept=$(grep -c "^ClipLine0=.*of two kwz" "$library")
fern_idle=$(idle_cost "$fern_pid")
kill "$fern_pid"; wait "$fern_pid" 2>/dev/null

# --- the reference
private_env reference
copyq >/dev/null 2>&1 &
for _ in $(seq 100); do copyq read 0 >/dev/null 2>&1 && break; sleep 0.1; done
sleep 2
ref_latency=$(latency)
two_copies
ref_kept=0
for row in 0 1 2; do copyq read "$row" 2>/dev/null | grep -q "of two kwz" && ref_kept=$((ref_kept + 1)); done
ref_pids=$(pgrep -u "$(id -u)" -f '^copyq' | tr '\n' ' ')
# shellcheck disable=SC2086
ref_idle=$(idle_cost $ref_pids)
copyq exit >/dev/null 2>&1

printf '%-28s %-14s %-14s\n' "" "fernNest" "reference"
printf '%-28s %-14s %-14s\n' "copy noticed after (median)" "${fern_latency} ms" "${ref_latency} ms"
printf '%-28s %-14s %-14s\n' "two copies 200 ms apart" "${fern_kept} of 2 kept" "${ref_kept} of 2 kept"
printf '%-28s %s | %s\n' "idle ${idle_seconds} s, 20 MB on clipboard" "$fern_idle" "$ref_idle"
