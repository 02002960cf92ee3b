#!/usr/bin/env bash
# Sets up what is missing, configures, builds and runs the whole test suite: the native suite
# (ctest), then with the default preset the browser suite (scripts/test-web.sh).
# Usage: scripts/test.sh [preset]   (default, asan, tsan or release; default: default)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"
scripts/build.sh "$preset"
ctest --preset "$preset" --parallel "${NKB_JOBS:-$(nproc)}"

# Then the browser suite, against the default build's emoji set.
if [[ "$preset" == default ]]; then
    scripts/test-web.sh
fi
