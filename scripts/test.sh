#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. Then the tests that start neither
# LibreOffice nor Ghostscript once more under the sanitizers (scripts/sanitize.sh, leaks
# checked). Fuzzing the engine (scripts/fuzz.sh) is a step of its own in CI.
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
scripts/sanitize.sh
