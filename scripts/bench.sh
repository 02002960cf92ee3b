#!/usr/bin/env bash
# Builds the optimised preset and runs the benchmarks; arguments go to each benchmark program
# (for example --benchmark_filter=Sentence).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh release
for bench in build-release/bench/nkb_validation_bench build-release/bench/nkb_key_press_bench; do
    echo "== $bench"
    "$bench" "$@"
done
