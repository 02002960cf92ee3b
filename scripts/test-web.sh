#!/usr/bin/env bash
# The browser suite: builds the web build and plays the scenario files in headless Chromium
# (tests/web/run.mjs), through the C ABI and through the JavaScript module, and the sessions of
# the C++ game example and of the web demo, comparing the engine's callbacks with the expected transcripts; also
# compares the web build's emoji set with the native build's (build/, made by scripts/build.sh).
# Ends with "N passed, N failed"; fails when a case fails.
# Usage: scripts/test-web.sh [--filter TEXT]
set -euo pipefail
cd "$(dirname "$0")/.."

scripts/build-web.sh
ranges=""
if [[ -x build/tests/web/nkb_emoji_ranges ]]; then
    ranges="$(mktemp)"
    trap 'rm -f "$ranges"' EXIT
    build/tests/web/nkb_emoji_ranges >"$ranges"
fi
# A bound on the whole suite, so that a browser that hangs fails the run instead of holding it.
timeout 900 node tests/web/run.mjs --site build-web/site \
    --scenarios tests/scenarios --scenarios tests/web/scenarios \
    --game-scenarios tests/web/cpp-game --demo-scenarios tests/web/demo \
    ${ranges:+--emoji-ranges "$ranges"} --browser "${NKB_CHROMIUM:-/usr/bin/chromium}" "$@"
