#!/usr/bin/env bash
# Sets up what is missing, configures and builds. Under CI warnings are errors.
# Usage: scripts/build.sh [preset]   (default, asan, tsan, release or fuzz; default: default)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"
if [[ "$preset" == fuzz ]]; then
    export NKB_WITH_FUZZERS=1
fi
scripts/setup.sh

configure_args=()
if [[ -n "${CI:-}" ]]; then
    configure_args+=(-DNKB_WARNINGS_AS_ERRORS=ON)
fi
cmake --preset "$preset" "${configure_args[@]}"
cmake --build --preset "$preset" --parallel "${NKB_JOBS:-$(nproc)}"
