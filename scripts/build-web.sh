#!/usr/bin/env bash
# Builds the web build (preset web, build-web/): the bridge as build-web/site/nkb.js and nkb.wasm,
# beside the demo page and the browser tests' page. Under CI warnings are errors.
set -euo pipefail
cd "$(dirname "$0")/.."
source scripts/env-web.sh

scripts/setup.sh web
configure_args=()
if [[ -n "${CI:-}" ]]; then
    configure_args+=(-DNKB_WARNINGS_AS_ERRORS=ON)
fi
cmake --preset web "${configure_args[@]}" >/dev/null
cmake --build --preset web --parallel "${NKB_JOBS:-$(nproc)}"
