#!/usr/bin/env bash
# Sets up what is missing (everything the suite uses: setup's need "test"), configures, builds and
# runs the whole test suite: the native suite (ctest), then with the default preset the browser
# suite (scripts/test-web.sh) and the session fuzzer on fixed seeds (scripts/fuzz.sh --runs N
# --seed S: NKB_FUZZ_RUNS inputs from each of seeds 1 and 2, the same inputs on every machine;
# NKB_FUZZ_RUNS=0 skips it). Exploring with random seeds is scripts/fuzz.sh's own job.
# Usage: scripts/test.sh [preset]   (default, asan, tsan or release; default: default)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"
scripts/build.sh "$preset"
source scripts/node.sh  # the module's tests (tsc finds node on PATH)
ctest --preset "$preset" --parallel "${NKB_JOBS:-$(nproc)}"

# Then the browser suite, against the default build's emoji set, and the session fuzzer.
if [[ "$preset" == default ]]; then
    scripts/test-web.sh
    if [[ "${NKB_FUZZ_RUNS:-600}" != 0 ]]; then
        scripts/fuzz.sh --runs "${NKB_FUZZ_RUNS:-600}" --seed 1 --seed 2
    fi
fi
