#!/usr/bin/env bash
# Builds the session fuzzer (fuzz preset: clang-14 with AddressSanitizer and
# UndefinedBehaviorSanitizer; setup installs clang-14 and libclang-rt-14-dev) and runs it for a
# bounded time on top of its seed corpus (fuzz/corpus/session). Inputs it finds go to a temporary
# folder, so the seed corpus stays as committed; a failing input is left as crash-* in the
# current folder. Under CI the run takes a fixed seed, so that a run that passed here passes
# there (NKB_FUZZ_SEED chooses another).
# Usage: scripts/fuzz.sh [seconds]   (default 60)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds="${1:-60}"
export NKB_WITH_FUZZERS=1
scripts/setup.sh
cmake --preset fuzz
cmake --build --preset fuzz --parallel "${NKB_JOBS:-$(nproc)}" --target nkb_session_fuzzer

seed=()
if [[ -n "${CI:-}" || -n "${NKB_FUZZ_SEED:-}" ]]; then
    seed=(-seed="${NKB_FUZZ_SEED:-1}")
fi
found="$(mktemp -d)"
trap 'rm -rf "$found"' EXIT
build-fuzz/fuzz/nkb_session_fuzzer -entropic=0 -max_total_time="$seconds" -timeout=10 \
    -print_final_stats=1 "${seed[@]}" "$found" fuzz/corpus/session
