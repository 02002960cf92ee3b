#!/usr/bin/env bash
# The main job: sets up what is missing (only what the host and the demo engine need: setup's
# need "native"), builds the application bundle (build/app/: the host nkb-host and the demo
# engine framework; the demo preset leaves the tests out) and runs the host playing the log-in
# scenario.
# Usage: scripts/demo.sh [host arguments]
#   (default: --scenario demo/scenarios/login.scenario; e.g. --help, or --scenario FILE)
set -euo pipefail
cd "$(dirname "$0")/.."

jobs="${NKB_JOBS:-$(nproc)}"

scripts/setup.sh native
cmake --preset demo >/dev/null
cmake --build --preset demo --target nkb-host --parallel "$jobs"

if [[ $# -eq 0 ]]; then
    set -- --scenario demo/scenarios/login.scenario
fi
echo "build/app/nkb-host $*"
exec build/app/nkb-host "$@"
