#!/usr/bin/env bash
# Sets up what is missing, configures, builds and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (default, asan, tsan or release; default: default)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"
jobs="${NKB_JOBS:-$(nproc)}"

scripts/setup.sh

configure_args=()
if [[ -n "${CI:-}" ]]; then
    configure_args+=(-DNKB_WARNINGS_AS_ERRORS=ON)
fi

cmake --preset "$preset" "${configure_args[@]}"
cmake --build --preset "$preset" --parallel "$jobs"
ctest --preset "$preset" --parallel "$jobs"
