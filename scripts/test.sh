#!/usr/bin/env bash
# Sets up what is missing, configures, builds and runs the whole test suite.
# Usage: scripts/test.sh [preset]   (default, asan, tsan or release; default: default)
set -euo pipefail
cd "$(dirname "$0")/.."

preset="${1:-default}"
scripts/build.sh "$preset"
ctest --preset "$preset" --parallel "${NKB_JOBS:-$(nproc)}"
