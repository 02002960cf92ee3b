#!/usr/bin/env bash
# Sets up what is missing, configures, builds and runs the whole test suite: the native suite
# (ctest), then with the default preset the browser suite (scripts/test-web.sh) and a minute of
# the session fuzzer on top of its seed corpus (scripts/fuzz.sh; NKB_FUZZ_SECONDS changes the
# minute, 0 skips it).
# Usage: scripts/test.sh [preset]   (default, asan, tsan or release; default: default)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"
scripts/build.sh "$preset"
ctest --preset "$preset" --parallel "${NKB_JOBS:-$(nproc)}"

# Then the browser suite, against the default build's emoji set, and the session fuzzer.
if [[ "$preset" == default ]]; then
    scripts/test-web.sh
    if [[ "${NKB_FUZZ_SECONDS:-60}" != 0 ]]; then
        scripts/fuzz.sh "${NKB_FUZZ_SECONDS:-60}"
    fi
fi
