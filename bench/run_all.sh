#!/usr/bin/env bash
# Every benchmark, one after the other: the Google Benchmark programs, then the
# whole-program measurements under virtual displays (each beside its reference
# where it has one). Figures are printed; nothing passes or fails on a time.
#   bench/run_all.sh [build folder]
# The whole-program scripts need the packages their own headers name.
set -uo pipefail
build="$(realpath "${1:-build}")"
here="$(dirname "$(realpath "${BASH_SOURCE[0]}")")"
export MAKE_LIBRARY="$build/bench/make_library"

for program in ini_bench library_bench branches_bench commands_bench menu_bench tools_bench \
    picker_bench pathological_bench; do
    echo "== $program"
    # The offscreen platform's notes on every window shown say nothing here.
    "$build/bench/$program" --benchmark_min_time=1 2>&1 | grep -v '^This plugin does not support'
done
echo "== start-up"
"$here/start_latency.sh" "$build" 100000 5
echo "== the read commands with no instance running"
"$here/read_latency.sh" "$build"
echo "== memory along a user's first steps"
"$here/memory_stages.sh" "$build"
echo "== the picker from a shortcut"
"$here/pick_latency.sh" "$build"
echo "== a copy noticed, idle cost"
"$here/clipboard_watch.sh" "$build/fernNest" "$build/tests/secret_copy"
echo "== CPU per copy"
"$here/copy_cost.sh" "$build/fernNest" 100
echo "== Wayland data control"
"$here/wayland_watch.sh" "$build"
