#!/usr/bin/env bash
# Builds the libFuzzer targets with clang and runs them.
#   scripts/fuzz.sh            run each target for $FUZZ_SECONDS (default 300) seconds
#   scripts/fuzz.sh --smoke    replay the stored corpus and fuzz briefly (the test run)
set -euo pipefail
root="$(cd "$(dirname "$0")/.." && pwd)"
build="$root/build-fuzz"
seconds="${FUZZ_SECONDS:-300}"
if [ "${1:-}" = "--smoke" ]; then seconds=20; fi

CXX=clang++ cmake -S "$root" -B "$build" -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo \
    -DFERNNEST_TESTS=OFF -DFERNNEST_BENCH=OFF -DFERNNEST_SHELL=OFF -DFERNNEST_FUZZ=ON >/dev/null
cmake --build "$build" --parallel "$(nproc)"

for target in "$build"/fuzz/*_fuzz; do
    name="$(basename "$target" _fuzz)"
    seeds="$root/tests/data/fuzz/$name"
    corpus="$root/fuzz-corpus/$name"
    mkdir -p "$corpus"
    echo "fuzzing $name for $seconds s"
    "$target" -max_total_time="$seconds" -max_len=4194304 -timeout=1 -rss_limit_mb=2048 \
        -print_final_stats=1 "$corpus" "$seeds" 2>&1 | tail -n 12
done
