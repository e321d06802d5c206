#!/usr/bin/env bash
# Sets up the machine, builds, and runs every test. Then the same code once more under the
# sanitizers (scripts/sanitize.sh: the tests that start neither LibreOffice nor Ghostscript,
# leaks checked) and a short run of the engine fuzzer (scripts/fuzz.sh).
set -euo pipefail
cd "$(dirname "$0")/.."
scripts/setup.sh
scripts/build.sh
(cd build && ctest --output-on-failure -j"$(nproc)")
scripts/sanitize.sh
scripts/fuzz.sh 60
