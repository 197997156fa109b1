#!/usr/bin/env bash
# Reading the library with no instance running, as whole processes: `--search`
# for a common word and for a word no entry holds, and `--list --json`, on a
# generated library; wall time, CPU and peak memory of each, beside the file's size.
#   bench/read_latency.sh [build folder] [entries] [runs]
# Needs bench/make_library from the build and GNU time (Debian package "time").
set -uo pipefail
build="$(realpath "${1:-build}")"
entries="${2:-100000}"
runs="${3:-5}"
source "$(dirname "${BASH_SOURCE[0]}")/session.sh"
MAKE_LIBRARY="${MAKE_LIBRARY:-$build/bench/make_library}"
with_generated_library read "$entries"
printf '[Options]\r\nLastFile=%s\r\n' "$library" >"$XDG_CONFIG_HOME/Fern/fernNest.cfg"
unset DISPLAY WAYLAND_DISPLAY
echo "library: $entries entries, $(awk -v b="$(stat -c %s "$library")" 'BEGIN { printf "%.1f MB", b / 1e6 }')"
cat "$library" >/dev/null # from the page cache, as the running desktop would have it

measure() {
    local label=$1
    shift
    for run in $(seq "$runs"); do
        /usr/bin/time -f '%e %U %S %M' -o "$work/time" "$build/fernNest" "$@" >"$work/out" 2>/dev/null
        read -r wall user sys peak <"$work/time"
        awk -v l="$label" -v r="$run" -v w="$wall" -v u="$user" -v s="$sys" -v p="$peak" \
            -v o="$(stat -c %s "$work/out")" \
            'BEGIN { printf "%-26s run %d: %4.0f ms, %4.0f ms CPU, peak %6.1f MB, %.1f MB written\n", l, r, w * 1000, (u + s) * 1000, p / 1024, o / 1e6 }'
    done
}
measure "--search meeting" --search meeting
measure "--search zzqqnothing" --search zzqqnothing
measure "--list --json" --list --json
