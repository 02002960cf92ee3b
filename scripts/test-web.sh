#!/usr/bin/env bash
# The browser suite: builds the web build and plays the scenario files in three engines,
# headless Chromium, Firefox ESR and WebKitGTK (MiniBrowser under Xvfb), each through
# tests/web/run.mjs: every scenario through the C ABI and through the JavaScript module, and the
# sessions of the C++ game example and of the web demo, comparing the engine's callbacks with the
# expected transcripts; also compares the web build's emoji set with the native build's (build/,
# made by scripts/build.sh). Each engine ends with its own "ENGINE: N passed, N failed, N skipped";
# fails when a case fails in any.
# Then, with the native build's host (build/app/nkb-host), the differential run in each engine:
# NKB_DIFFERENTIAL_SESSIONS random sessions (0: none; by default 150) played on the simulated
# phone and in the browser, ending with "ENGINE-differential: N passed, N failed, N skipped".
# First, unless --engine or --filter picks a part, the web build's own ctest checks: the build
# installed and found by a game with find_package(nkb), and the npm package packed, installed
# into a scratch project, bundled (esbuild, Vite; pinned in tests/web/package) and played in
# Chromium (NKB_PACKAGE_CHECKS=0 leaves them out).
# Usage: scripts/test-web.sh [--engine chromium|firefox|webkit] [--filter TEXT]
set -euo pipefail
cd "$(dirname "$0")/.."

engines=(chromium firefox webkit)
args=()
while [[ $# -gt 0 ]]; do
    if [[ "$1" == --engine ]]; then
        engines=("$2")
        shift 2
    else
        args+=("$1")
        shift
    fi
done

scripts/setup.sh test  # the engines and node 20
source scripts/node.sh
scripts/build-web.sh
ranges=""
if [[ -x build/tests/web/nkb_emoji_ranges ]]; then
    ranges="$(mktemp)"
    trap 'rm -f "$ranges"' EXIT
    build/tests/web/nkb_emoji_ranges >"$ranges"
fi

status=0
if [[ ${#args[@]} -eq 0 && ${#engines[@]} -eq 3 && "${NKB_PACKAGE_CHECKS:-1}" != 0 ]]; then
    timeout 1800 ctest --test-dir build-web --output-on-failure || status=1
fi
for engine in "${engines[@]}"; do
    command=(node tests/web/run.mjs --engine "$engine"
        --site build-web/site --scenarios tests/scenarios --scenarios tests/web/scenarios
        --game-scenarios tests/web/cpp-game --demo-scenarios tests/web/demo
        ${ranges:+--emoji-ranges "$ranges"} "${args[@]}")
    if [[ "$engine" == chromium && -n "${NKB_CHROMIUM:-}" ]]; then
        command+=(--browser "$NKB_CHROMIUM")
    fi
    sessions="${NKB_DIFFERENTIAL_SESSIONS:-150}"
    differential=(node tests/web/differential.mjs
        --engine "$engine" --site build-web/site --host build/app/nkb-host --sessions "$sessions")
    display=()
    if [[ "$engine" == webkit ]]; then
        # WebKitGTK draws on an X display: a virtual one of its own.
        display=(xvfb-run --auto-servernum --server-args="-screen 0 1280x1024x24")
    fi
    # A bound on each run, so that a browser that hangs fails the run instead of holding it.
    timeout 900 "${display[@]}" "${command[@]}" || status=1
    if [[ -x build/app/nkb-host && "$sessions" != 0 ]]; then
        timeout 900 "${display[@]}" "${differential[@]}" || status=1
    fi
done
exit "$status"
