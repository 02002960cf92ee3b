#!/usr/bin/env bash
# Guards the key press against the floor of its report: builds the release preset, runs a short
# set of key presses on 100,000-unit fields (bench/KeyPressBench.cpp, thread CPU time, medians of
# repeated runs) and fails when any median ratio of press to floor passes the bound. A key press
# whose work grows with the text again shows as a ratio of several times the floor; one that
# stays with its edit sits near 1 whatever the machine's load, since both sides are measured
# side by side in one run.
# Usage: scripts/bench-guard.sh [bound]   (default 3; NKB_GUARD_REPETITIONS: runs, default 5;
# NKB_GUARD_BUILT=1 when the release build is there already)
set -euo pipefail
cd "$(dirname "$0")/.."

bound="${1:-3}"
repetitions="${NKB_GUARD_REPETITIONS:-5}"
if [[ "${NKB_GUARD_BUILT:-0}" != 1 ]]; then
    scripts/build.sh release >/dev/null
fi

bench=build-release/bench/nkb_key_press_bench
filter='^keyPress/(None|Integer|Sentence|CustomOnePoint)/(end|middle)/(accepted|corrected)/100000/'
output="$(mktemp)"
names="$(mktemp)"
trap 'rm -f "$output" "$names"' EXIT
"$bench" --benchmark_filter="$filter" --benchmark_list_tests >"$names"
"$bench" --benchmark_filter="$filter" --benchmark_repetitions="$repetitions" \
    --benchmark_report_aggregates_only=true --benchmark_out="$output" \
    --benchmark_out_format=json >/dev/null

node - "$output" "$names" "$bound" <<'EOF'
const fs = require('fs');
const [file, namesFile, bound] = process.argv.slice(2);
const results = JSON.parse(fs.readFileSync(file, 'utf8')).benchmarks
    .filter((b) => b.aggregate_name === 'median');
// A key press that stopped with an error has no median: it fails the guard too.
const names = fs.readFileSync(namesFile, 'utf8').split('\n').filter((name) => name !== '');
let failed = names.length === 0;
if (failed) {
    console.log('bench-guard: no key press was measured');
}
for (const name of names) {
    if (!results.some((b) => b.run_name === name)) {
        console.log(`FAIL ${name}: no median (the benchmark stopped with an error)`);
        failed = true;
    }
}
for (const b of results) {
    if (b.error_occurred || typeof b.ratio !== 'number') {
        console.log(`FAIL ${b.run_name}: ${b.error_message || 'no ratio'}`);
        failed = true;
        continue;
    }
    const over = b.ratio > Number(bound);
    failed ||= over;
    console.log(`${over ? 'FAIL' : 'ok  '} ${b.run_name}: ${b.ratio.toFixed(2)} x the floor ` +
        `(press ${(b.press_ns / 1000).toFixed(1)} us, floor ${(b.floor_ns / 1000).toFixed(1)} us)`);
}
console.log(`bench-guard: median ratios of a key press to its report's floor, bound ${bound}: ` +
    (failed ? 'FAILED' : 'passed'));
process.exit(failed ? 1 : 0);
EOF
