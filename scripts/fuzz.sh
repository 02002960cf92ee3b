#!/usr/bin/env bash
# Builds the session fuzzer (fuzz preset: clang-14 with AddressSanitizer and
# UndefinedBehaviorSanitizer) and runs it on top of its seed corpus (fuzz/corpus/session).
# Inputs it finds go to build-fuzz/found/ (removed afterwards), so the seed corpus stays as
# committed; a failing input is written to build-fuzz/crashes/ (the message names it).
#
# Usage: scripts/fuzz.sh [seconds]
#            explores: a random seed for that long (default 60); run it for longer, and again,
#            to look for new faults
#        scripts/fuzz.sh --runs N --seed S [--seed S...]
#            repeats: N inputs from each fixed seed, the same inputs on every machine and in
#            every run, so a result can be compared (scripts/test.sh runs this)
set -euo pipefail
cd "$(dirname "$0")/.."

seconds=60
runs=""
seeds=()
while [[ $# -gt 0 ]]; do
    case "$1" in
        --runs) runs="$2"; shift 2 ;;
        --seed) seeds+=("$2"); shift 2 ;;
        *) seconds="$1"; shift ;;
    esac
done
if [[ -n "$runs" && ${#seeds[@]} -eq 0 || -z "$runs" && ${#seeds[@]} -gt 0 ]]; then
    echo "fuzz: --runs and --seed go together" >&2
    exit 2
fi

scripts/setup.sh test  # clang-14 and its runtimes; the fuzz preset configures the tests too
cmake --preset fuzz >/dev/null
cmake --build --preset fuzz --parallel "${NKB_JOBS:-$(nproc)}" --target nkb_session_fuzzer

crashes=build-fuzz/crashes
found=build-fuzz/found
mkdir -p "$crashes"
trap 'rm -rf "$found"' EXIT

# Nothing in a run depends on the clock but its bound: no reloading of the corpus folders while
# it runs, and the simpler power schedule.
fuzz() {  # [command prefix...] -- libFuzzer options...
    local prefix=()
    while [[ "$1" != -- ]]; do
        prefix+=("$1")
        shift
    done
    shift
    rm -rf "$found"
    mkdir -p "$found"
    "${prefix[@]}" build-fuzz/fuzz/nkb_session_fuzzer -entropic=0 -reload=0 -timeout=10 \
        -print_final_stats=1 -artifact_prefix="$crashes/" "$@" "$found" fuzz/corpus/session
}

if [[ -z "$runs" ]]; then
    fuzz -- -max_total_time="$seconds"
    echo "fuzz: ${seconds} s on a random seed: passed"
    exit 0
fi
# The coverage that steers the fuzzer must be the same in every run, and some of the bridge's
# containers order by address: so no address randomisation, and the same environment everywhere
# (it lies on the stack).
same=(env -i PATH=/usr/lib/llvm-14/bin:/usr/bin:/bin setarch "$(uname -m)" --addr-no-randomize)
for seed in "${seeds[@]}"; do
    fuzz "${same[@]}" -- -seed="$seed" -runs="$runs"
    echo "fuzz: seed $seed, $runs inputs: passed"
done
