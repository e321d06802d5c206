#!/usr/bin/env bash
# Renders every window of the desktop program into docs/screenshots/, at 100 % and (in
# docs/screenshots/200/) at 200 % scaling. No display is needed.
set -euo pipefail
cd "$(dirname "$0")/.."
bash scripts/build.sh >/dev/null
build/bin/desktop_screenshots docs/screenshots
QT_SCALE_FACTOR=2 build/bin/desktop_screenshots docs/screenshots/200
