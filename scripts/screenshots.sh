#!/usr/bin/env bash
# Renders every window of the desktop program into docs/screenshots/ (no display needed).
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
build/bin/desktop_screenshots docs/screenshots
