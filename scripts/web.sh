#!/usr/bin/env bash
# Builds the web build and serves its demo page on 127.0.0.1 with Python's http.server; open the
# printed address in Chromium (its device toolbar plays a phone) and tap a field.
# Usage: scripts/web.sh [port]   (default 8011)
set -euo pipefail
cd "$(dirname "$0")/.."

port="${1:-8011}"
scripts/build-web.sh
echo "nkb web demo: http://127.0.0.1:${port}/   (browser tests' page: /test/; Ctrl-C stops)"
exec python3 -m http.server "$port" --bind 127.0.0.1 --directory build-web/site
