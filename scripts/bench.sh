#!/usr/bin/env bash
# Builds the optimised preset and runs the benchmarks. Without arguments: validation by kind and
# length, then the key press against the floor of its report and the event queue against a
# mutex + deque queue, as medians of 9 runs, and the browser's key press against a plain <input>
# in headless Chromium (bench/web/keypress.mjs, on the web build). Arguments go to each native
# benchmark program instead (for example --benchmark_filter=Sentence).
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build.sh release
source scripts/node.sh  # the browser's key press runs on node 20
benches=(nkb_validation_bench nkb_key_press_bench nkb_queue_bench)
if [[ $# -gt 0 ]]; then
    for bench in "${benches[@]}"; do
        echo "== $bench"
        "build-release/bench/$bench" "$@"
    done
    exit 0
fi
echo "== nkb_validation_bench"
build-release/bench/nkb_validation_bench
for bench in nkb_key_press_bench nkb_queue_bench; do
    echo "== $bench (medians of 9 runs)"
    "build-release/bench/$bench" --benchmark_repetitions=9 --benchmark_report_aggregates_only=true |
        grep -v -E '_(mean|stddev|cv) '
done
echo "== browser key press (bench/web/keypress.mjs: medians of 500 keys a field)"
scripts/build-web.sh >/dev/null
node bench/web/keypress.mjs --site build-web/site
