#!/usr/bin/env bash
# Installs what is missing, builds, and starts the program.
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
"$root/scripts/install-deps.sh"
"$root/scripts/build.sh"
build="${FERNNEST_BUILD_DIR:-$root/build}"
# Until the tray program exists this runs the smallest benchmark.
exec "$build/bench/ini_bench" --benchmark_filter='/1000/' "$@"
