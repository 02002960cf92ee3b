#!/usr/bin/env bash
# Sets up what is missing, configures and builds. Under CI warnings are errors.
# Usage: scripts/build.sh [preset]   (default, demo, asan, tsan, release or fuzz; default: default)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"
# Every preset but demo builds the tests, and so needs all that they use.
need="test"
if [[ "$preset" == demo ]]; then
    need="native"
fi
scripts/setup.sh "$need"
source scripts/node.sh  # after setup, which may have installed it

configure_args=()
if [[ -n "${CI:-}" ]]; then
    configure_args+=(-DNKB_WARNINGS_AS_ERRORS=ON)
fi
cmake --preset "$preset" "${configure_args[@]}"
cmake --build --preset "$preset" --parallel "${NKB_JOBS:-$(nproc)}"
